#include "toolkit_start.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

namespace ui {

namespace {

const char *const Settings[][2] = {
    // With shared-memory pictures, painting a spot the X server may still be
    // reading from waits for a round trip to the server first; every count
    // repaints the same spot, so that wait came at every boundary.
    {"QT_XCB_NO_MITSHM", "1"},
    // The plain event loop instead of GLib's: its state can be read without
    // a system call, so a yield with nothing pending can tell at once
    // (pending_events_exact.cpp).
    {"QT_NO_GLIB", "1"},
};

bool setByUs[std::size(Settings)] = {};

// Qt has read them once the application object is made; taking them out
// again keeps them from programs started from here, such as the browser.
void forgetSettings()
{
    for (size_t i = 0; i < std::size(Settings); ++i) {
        if (setByUs[i])
            qunsetenv(Settings[i][0]);
        setByUs[i] = false;
    }
}

} // namespace

void prepareToolkit()
{
    for (size_t i = 0; i < std::size(Settings); ++i) {
        if (!qEnvironmentVariableIsSet(Settings[i][0])) {
            qputenv(Settings[i][0], QByteArray(Settings[i][1]));
            setByUs[i] = true;
        }
    }
    qAddPreRoutine(forgetSettings);
}

} // namespace ui
