// Without Qt's private headers nothing public tells whether events are
// pending, so every yield makes the full pass.
#include "pending_events.h"

namespace ui {

bool nothingPending()
{
    return false;
}

bool pendingCheckBuilt()
{
    return false;
}

} // namespace ui
