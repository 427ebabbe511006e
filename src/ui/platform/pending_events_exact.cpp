// The one place that reads Qt's private state: the plain Unix event loop's
// own record of what it would look at in its next pass. Built only when the
// configure step compiles this very file against Qt's private headers
// (pending_events_generic.cpp otherwise), so a Qt whose internals moved
// falls back instead of failing to build. GLib's loop keeps the same facts
// inside GLib, so under it this says "can't tell" and the yield makes the
// full pass.
#include "platform.h"

#include <QtCore/private/qeventdispatcher_unix_p.h>
#include <QtCore/private/qthread_p.h>
#include <qpa/qwindowsysteminterface.h>

namespace ui::platform {

namespace {

// A posted event not yet delivered. Entries already delivered to a single
// receiver stay in the list, emptied, until the next full delivery.
bool eventPosted(QThreadData *data)
{
    QPostEventList &list = data->postEventList;
    QMutexLocker locker(&list.mutex);
    for (qsizetype i = list.startOffset; i < list.size(); ++i) {
        if (list.at(i).event)
            return true;
    }
    return false;
}

// A timer due now, asked as the loop's own pass asks it: the wait until the
// first timer that isn't firing already, rounded up to a millisecond, is
// zero only once that timer is due.
bool timerDue(QTimerInfoList &timers)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    const auto wait = timers.timerWait();
    return wait && *wait <= QTimerInfoList::Duration::zero();
#else
    timespec wait{};
    return timers.timerWait(wait) && wait.tv_sec == 0 && wait.tv_nsec == 0;
#endif
}

} // namespace

bool nothingPending()
{
    auto *dispatcher = qobject_cast<QEventDispatcherUNIX *>(QAbstractEventDispatcher::instance());
    if (!dispatcher)
        return false;
    auto *d = static_cast<QEventDispatcherUNIXPrivate *>(QObjectPrivate::get(dispatcher));

    // Every post, every window-system event queued from another thread and
    // every batch the X connection's reader thread queues wakes the loop up;
    // the flag stays set until a full pass has read the wake-up.
    if (d->threadPipe.wakeUps.loadAcquire() != 0 || d->interrupt.loadRelaxed() != 0)
        return false;
    // Sockets can only be asked with a system call: leave them to the pass.
    if (!d->socketNotifiers.isEmpty() || !d->pendingNotifiers.isEmpty())
        return false;
    if (!d->timerList.isEmpty() && timerDue(d->timerList))
        return false;
    if (eventPosted(d->threadData.loadRelaxed()))
        return false;
    return QWindowSystemInterface::windowSystemEventsQueued() == 0;
}

bool pendingCheckBuilt()
{
    return true;
}

} // namespace ui::platform
