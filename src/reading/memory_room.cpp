/*
 * Reads memory figures as text from /proc and /sys/fs/cgroup, afresh at each call and with no
 * state kept. Each source becomes a byte count, or -1 when it can't be read or sets no limit, and
 * the smallest known one is the room left. Outside Linux both public functions give -1.
 */
#include "memory_room.h"

#include <QByteArray>
#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A field of a /proc file such as "MemAvailable:   1234 kB", in bytes; -1 if absent.
qint64 procField(const QByteArray &text, const char *field)
{
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith(field)) {
            bool ok = false;
            // For "   1234 kB" the trimmed text splits into "1234" and "kB", giving 1234 * 1024 =
            // 1263616 bytes.
            const qint64 kb = line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong(&ok);
            return ok ? kb * 1024 : -1;
        }
    }
    return -1;
}

// A negative value means unknown and gives way to the other: least(-1, 500) is 500, and only two
// unknowns stay negative.
qint64 least(qint64 a, qint64 b)
{
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return qMin(a, b);
}

#ifdef Q_OS_UNIX
// What a limit leaves beyond what is in use; -1 when there is no limit.
qint64 leftUnder(int resource, qint64 used)
{
    struct rlimit limit {};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || used < 0)
        return -1;
    // Use beyond the limit must come out as 0, since a negative result would read as no limit.
    return qMax<qint64>(0, qint64(limit.rlim_cur) - used);
}
#endif

} // namespace

qint64 memoryRoom()
{
    qint64 room = -1;
#ifdef Q_OS_LINUX
    room = procField(contents(QStringLiteral("/proc/meminfo")), "MemAvailable:");
    const QByteArray status = contents(QStringLiteral("/proc/self/status"));
    room = least(room, leftUnder(RLIMIT_AS, procField(status, "VmSize:")));
    room = least(room, leftUnder(RLIMIT_DATA, procField(status, "VmData:")));
    // A control group of the unified hierarchy ("0::/its/path") may hold less.
    for (const QByteArray &line : contents(QStringLiteral("/proc/self/cgroup")).split('\n')) {
        if (!line.startsWith("0::"))
            continue;
        const QString group = QStringLiteral("/sys/fs/cgroup") + QString::fromUtf8(line.mid(3));
        bool limited = false, known = false;
        // Without a limit the file holds the word "max", which fails to parse and leaves limited
        // false, so the group is passed over.
        const qint64 max = contents(group + QStringLiteral("/memory.max")).trimmed().toLongLong(&limited);
        const qint64 current = contents(group + QStringLiteral("/memory.current")).trimmed().toLongLong(&known);
        if (limited && known)
            room = least(room, qMax<qint64>(0, max - current));
    }
#endif
    return room;
}

qint64 residentBytes(bool peak)
{
#ifdef Q_OS_LINUX
    return procField(contents(QStringLiteral("/proc/self/status")), peak ? "VmHWM:" : "VmRSS:");
#else
    Q_UNUSED(peak);
    return -1;
#endif
}
