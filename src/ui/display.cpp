#include "display.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QString>

#include "platform/platform.h"

// X11 and Wayland are the window systems of the Unix desktops; elsewhere
// (Windows, macOS) the toolkit has one platform and always reaches it.
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#define QUARVEL_UNIX_DESKTOP 1
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#endif

namespace ui {

#ifdef QUARVEL_UNIX_DESKTOP

namespace {

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

// How long a compositor may take to answer, however busy.
constexpr int AnswerMs = 3000;

// Whether what listens on a connected socket speaks Wayland: asked to sync
// (a new callback, object 2, on the display, object 1), it answers with
// that callback's done event. Anything else that listens on a socket (an X
// server) closes it or says something else; the toolkit's own client would
// find that out only after it had started, or not at once.
bool answersAsCompositor(int fd)
{
    // A message: the object, its size (high 16 bits) and opcode, its arguments.
    const uint32_t sync[3] = {1, 12u << 16, 2};
    if (::send(fd, sync, sizeof sync, MSG_NOSIGNAL) != ssize_t(sizeof sync))
        return false;
    uint32_t header[2];
    size_t got = 0;
    while (got < sizeof header) {
        pollfd answer{fd, POLLIN, 0};
        if (::poll(&answer, 1, AnswerMs) <= 0)
            return false;
        const ssize_t n = ::recv(fd, reinterpret_cast<char *>(header) + got, sizeof header - got, 0);
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    return header[0] == 2 && (header[1] & 0xffff) == 0;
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
    bool reached = false, compositor = false;
    if (size_t(bytes.size()) < sizeof address.sun_path) {
        std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        reached = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        compositor = reached && answersAsCompositor(fd);
        if (fd >= 0)
            ::close(fd);
    }
    if (compositor)
        return {};
    if (name.isEmpty())
        return QStringLiteral("WAYLAND_DISPLAY is not set");
    return reached ? QStringLiteral("the Wayland display \"%1\" named by WAYLAND_DISPLAY is no Wayland compositor").arg(name)
                   : QStringLiteral("the Wayland display \"%1\" named by WAYLAND_DISPLAY could not be reached").arg(name);
}

bool waylandPluginInstalled()
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

} // namespace

DisplayChoice chooseDisplay()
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
            problems << platform::xDisplayProblem();
        if (wayland)
            problems << waylandProblem();
        return problems.contains(QString()) ? DisplayChoice{} : DisplayChoice{{}, problems};
    }

    // On a Wayland desktop with XWayland beside it, X11 comes first: there
    // the program places its own windows and the window manager honours
    // which title-bar buttons each window asks for, while a Wayland
    // compositor places every window itself and draws all three buttons.
    // The toolkit's Wayland client has also been seen to crash at frame
    // callbacks of the animated busy pointer.
    const QString x = platform::xDisplayProblem();
    if (x.isEmpty())
        return {"xcb", {}};
    const QString wayland = waylandProblem();
    if (!wayland.isEmpty())
        return {{}, {x, wayland}};
    if (!waylandPluginInstalled())
        return {{}, {x, QStringLiteral("a Wayland compositor is running, but the toolkit's Wayland plugin "
                                       "is not installed (on Debian: qt6-wayland)")}};
    return {"wayland", {}};
}

#else

DisplayChoice chooseDisplay()
{
    return {};
}

#endif

} // namespace ui
