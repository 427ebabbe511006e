// Without Qt's private headers, or on a Qt whose internals differ from those
// pending_events_exact.cpp reads, nothing tells whether events are pending,
// so every yield makes the full pass.
#include "platform.h"

namespace ui::platform {

bool nothingPending()
{
    return false;
}

bool pendingCheckBuilt()
{
    return false;
}

} // namespace ui::platform
