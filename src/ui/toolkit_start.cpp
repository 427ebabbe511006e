#include "toolkit_start.h"

#include <QCoreApplication>
#include <QList>
#include <QtGlobal>

#include <cstdlib>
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

struct HeldMessage
{
    QtMsgType type;
    const char *category;   // the toolkit's categories live as long as the program
    QString text;
};

struct StartWatch
{
    bool starting = false;
    void (*cannotStart)(const QString &) = nullptr;
    QtMessageHandler previous = nullptr;
    QList<HeldMessage> held;
};

StartWatch &startWatch()
{
    static StartWatch watch;
    return watch;
}

[[noreturn]] void giveUp()
{
    StartWatch &w = startWatch();
    w.starting = false;
    w.cannotStart(w.held.isEmpty() ? QString() : w.held.first().text.section(u'\n', 0, 0));
    std::_Exit(1);
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    StartWatch &w = startWatch();
    if (!w.starting) {
        w.previous(type, context, text);
        return;
    }
    w.held.append({type, context.category, text});
    // Its Wayland client ends the program (_exit) right after saying that
    // the connection broke.
    if (type == QtFatalMsg || text.contains(QLatin1String("Wayland connection")))
        giveUp();
}

// Any other end the toolkit makes of the program while it starts.
void exitWhileStarting()
{
    if (startWatch().starting)
        giveUp();
}

} // namespace

void watchToolkitStart(void (*cannotStart)(const QString &said))
{
    StartWatch &w = startWatch();
    w.cannotStart = cannotStart;
    w.starting = true;
    w.previous = qInstallMessageHandler(holdMessage);
    std::atexit(exitWhileStarting);
}

void toolkitStarted()
{
    StartWatch &w = startWatch();
    w.starting = false;
    qInstallMessageHandler(w.previous);
    for (const HeldMessage &m : std::as_const(w.held))
        w.previous(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category), m.text);
    w.held.clear();
}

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
