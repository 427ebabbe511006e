#include "toolkit_start.h"

#include <QByteArray>
#include <QtGlobal>

namespace ui {

namespace {

void setUnlessSet(const char *name, const char *value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, QByteArray(value));
}

} // namespace

void prepareToolkit()
{
    // With shared-memory pictures, painting a spot the X server may still be
    // reading from waits for a round trip to the server first; every count
    // repaints the same spot, so that wait came at every boundary.
    setUnlessSet("QT_XCB_NO_MITSHM", "1");
    // The plain event loop instead of GLib's: its state can be read without
    // a system call, so a yield with nothing pending can tell at once
    // (pending_events_exact.cpp).
    setUnlessSet("QT_NO_GLIB", "1");
}

} // namespace ui
