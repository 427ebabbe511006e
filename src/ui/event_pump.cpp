#include "event_pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include "platform/platform.h"

namespace ui {

void yield()
{
    // The reading loop yields before every character, and a full pass of the
    // event loop costs about a microsecond even when it finds nothing to do.
    if (platform::nothingPending())
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitForEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void wakeUp()
{
    if (QAbstractEventDispatcher *dispatcher = QCoreApplication::eventDispatcher())
        dispatcher->wakeUp();
}

} // namespace ui
