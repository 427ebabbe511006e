#include "toolkit_start.h"

#include <QCoreApplication>
#include <QList>
#include <QtGlobal>

#include <utility>

namespace ui {

namespace {

QList<QByteArray> &setByUs()
{
    static QList<QByteArray> names;
    return names;
}

// Qt has read them once the application object is made.
void forgetSettings()
{
    for (const QByteArray &name : std::as_const(setByUs()))
        qunsetenv(name.constData());
    setByUs().clear();
}

} // namespace

void prepareToolkit(const QByteArray &platform)
{
    const QList<std::pair<QByteArray, QByteArray>> settings = {
        // With shared-memory pictures, painting a spot the X server may still be
        // reading from waits for a round trip to the server first; every count
        // repaints the same spot, so that wait came at every boundary.
        {"QT_XCB_NO_MITSHM", "1"},
        // The plain event loop instead of GLib's: its state can be read without
        // a system call, so a yield with nothing pending can tell at once
        // (platform/pending_events_exact.cpp).
        {"QT_NO_GLIB", "1"},
        {"QT_QPA_PLATFORM", platform},
    };
    for (const auto &[name, value] : settings) {
        if (!value.isEmpty() && !qEnvironmentVariableIsSet(name.constData())) {
            qputenv(name.constData(), value);
            setByUs() << name;
        }
    }
    qAddPreRoutine(forgetSettings);
}

} // namespace ui
