#include "display.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QStringList>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <xcb/xcb.h>

namespace ui {

namespace {

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

// Empty when the X display opens, else why not.
QString xProblem()
{
    const QString display = env("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("DISPLAY is not set");
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return failed ? QStringLiteral("the X display \"%1\" named by DISPLAY could not be opened").arg(display) : QString();
}

// Empty when a Wayland compositor answers on its socket, else why not.
QString waylandProblem()
{
    if (!env("WAYLAND_SOCKET").isEmpty())
        return {};   // handed over already connected
    const QString name = env("WAYLAND_DISPLAY");
    const QString socketName = name.isEmpty() ? QStringLiteral("wayland-0") : name;
    QString path = socketName;
    if (!QDir::isAbsolutePath(path)) {
        const QString runtime = env("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return name.isEmpty() ? QStringLiteral("WAYLAND_DISPLAY is not set")
                                  : QStringLiteral("XDG_RUNTIME_DIR, where the Wayland socket lies, is not set");
        path = runtime + '/' + socketName;
    }
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    bool reached = false;
    if (size_t(bytes.size()) < sizeof address.sun_path) {
        std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        reached = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    if (reached)
        return {};
    return name.isEmpty() ? QStringLiteral("WAYLAND_DISPLAY is not set")
                          : QStringLiteral("the Wayland display \"%1\" named by WAYLAND_DISPLAY could not be reached").arg(name);
}

bool waylandPluginInstalled()
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

QString desktopOnly(const QStringList &problems)
{
    return QStringLiteral("quarvel: no display to open windows on: %1. Quarvel is a desktop program; "
                          "start it from a graphical session.")
        .arg(problems.join(QStringLiteral(", and ")));
}

} // namespace

QString chooseDisplay()
{
    const QString named = env("QT_QPA_PLATFORM");
    if (!named.isEmpty()) {
        // A list such as "wayland;xcb", each name perhaps with options after
        // a colon. Any other platform (offscreen, vnc, ...) needs no display.
        bool x = false, wayland = false, other = false;
        for (const QString &entry : named.split(';', Qt::SkipEmptyParts)) {
            const QString platform = entry.section(':', 0, 0);
            if (platform == QLatin1String("xcb"))
                x = true;
            else if (platform.startsWith(QLatin1String("wayland")))
                wayland = true;
            else
                other = true;
        }
        if (other || (!x && !wayland))
            return {};
        QStringList problems;
        if (x)
            problems << xProblem();
        if (wayland)
            problems << waylandProblem();
        return problems.contains(QString()) ? QString() : desktopOnly(problems);
    }

    // On a Wayland desktop with XWayland beside it, X11 comes first: there
    // the program places its own windows and the window manager honours
    // which title-bar buttons each window asks for, while a Wayland
    // compositor places every window itself and draws all three buttons.
    // The toolkit's Wayland client has also been seen to crash at frame
    // callbacks of the animated busy pointer.
    const QString x = xProblem();
    if (x.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return {};
    }
    const QString wayland = waylandProblem();
    if (!wayland.isEmpty())
        return desktopOnly({x, wayland});
    if (!waylandPluginInstalled())
        return desktopOnly({x, QStringLiteral("a Wayland compositor is running, but the toolkit's Wayland plugin "
                                              "is not installed (on Debian: qt6-wayland)")});
    qputenv("QT_QPA_PLATFORM", "wayland");
    return {};
}

} // namespace ui
