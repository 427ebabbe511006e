// Peak memory and the longest time without a yield while the program's own
// reading loop reads a file of one huge line: NUL bytes, short words, and
// one long token. Each case runs in a child process of its own, so that its
// peak is its own.
//
//   quarvel_line_memory [MiB]     the line's size, 512 by default
//
// Goals: memory follows the longest token, not the line. A line of NUL bytes
// or of words peaks under 50 MB whatever its length; one long token costs
// its two bytes per character, so at most 2 bytes per byte plus 50 MB.

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "count_label.h"
#include "memory_room.h"
#include "reading_loop.h"
#include "shared_state.h"

namespace {

using Clock = std::chrono::steady_clock;

// The status dialog without a window; it notes the longest stretch between
// two of its turns, which is how long a real window would stay frozen.
struct Window : ReadingWindow
{
    MemoryCountLabel lines, strings, sitez;
    Clock::time_point last = Clock::now();
    double longestGap = 0;
    CountLabel &TotalLines() override { return lines; }
    CountLabel &TotalStrings() override { return strings; }
    CountLabel &TotalSitez() override { return sitez; }
    void repaintNow() override {}
    void yield() override
    {
        const Clock::time_point now = Clock::now();
        longestGap = std::max(longestGap, std::chrono::duration<double>(now - last).count());
        last = now;
    }
};

// The child: reads the file and prints its peak and its longest gap.
int child(const QString &path)
{
    Window window;
    const qint64 before = residentBytes();
    const ReadingOutcome outcome = ReadingLoop(path, window);
    window.yield();   // the stretch after the last character counts too
    if (!outcome.opened || outcome.linesRead != 1)
        return 1;
    std::printf("%lld %lld %.3f\n", residentBytes(true), before, window.longestGap);
    return 0;
}

bool writeLine(const QString &path, const QByteArray &pattern, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block = pattern.repeated((1 << 20) / pattern.size());
    for (qint64 left = bytes; left > 0; left -= block.size()) {
        if (file.write(block.constData(), qMin<qint64>(left, block.size())) < 0)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--child"))
        return child(args[2]);

    const qint64 mib = args.size() > 1 ? args[1].toLongLong() : 512;
    const qint64 bytes = mib << 20;
    QTemporaryDir dir;

    struct Case
    {
        const char *what;
        QByteArray pattern;   // repeated to fill the line; 1 MiB holds it whole
        double limit;         // bytes
    };
    const Case cases[] = {
        {"NUL bytes", QByteArray(1, '\0'), 50e6},
        {"words", QByteArray("see the mirror at www docs for more "), 50e6},
        {"one long token", QByteArray("a"), 2.0 * bytes + 50e6},
    };

    const QByteArray title = "one line of " + QByteArray::number(mib) + " MiB";
    std::printf("\n%-40s %12s %12s  %s\n", title.constData(), "figure", "goal", "");
    for (const auto &[what, pattern, limit] : cases) {
        const QString path = dir.filePath(QStringLiteral("line.bin"));
        if (!writeLine(path, pattern, bytes)) {
            std::fprintf(stderr, "can't write %s\n", qPrintable(path));
            return 1;
        }
        QProcess reader;
        reader.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), path});
        if (!reader.waitForFinished(-1) || reader.exitCode() != 0) {
            std::fprintf(stderr, "reading the %s failed\n", what);
            return 1;
        }
        const QList<QByteArray> figures = reader.readAllStandardOutput().trimmed().split(' ');
        const double peak = figures.value(0).toDouble();
        const double before = figures.value(1).toDouble();
        const double gap = figures.value(2).toDouble();
        const bool met = peak <= limit;
        std::printf("%-40s %12.0f %12.0f  %s\n", (QByteArray(what) + ": peak memory, MB").constData(), peak / 1e6,
                    limit / 1e6, met ? "PASS" : "MISS");
        std::printf("%-40s %12.0f %12s\n", "    of which before reading, MB", before / 1e6, "");
        std::printf("%-40s %12.2f %12s\n", "    the rest, bytes per byte of the line", (peak - before) / bytes, "");
        std::printf("%-40s %12.1f %12s\n", "    longest stretch without a yield, ms", gap * 1000, "");
        QFile::remove(path);
    }
    return 0;
}
