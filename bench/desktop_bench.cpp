// The real program on an X server, timed from outside as a user meets it:
// from an X-level press of stArt (XTEST) to the filled list, with the list's
// items read back afterwards (select all, copy, read the clipboard) and held
// against what the program's own reading loop and filter pass give. Run in
// an X server of its own (bench.sh uses tests/with_xvfb.sh), first without a
// window manager, then under metacity.
//
//   quarvel_desktop_bench QUARVEL [RUNS]
//
// What the X server reports is all it goes by: the main window's every new
// height as the server applies it (the growth), the status dialog and the
// progress dialog mapped, and the progress dialog unmapped, which it does
// right after filling the list. The two designed 150 ms timers and the
// growth are shown apart from the rest.
//
//   quarvel_desktop_bench --screen-reader LISTENER QUARVEL [RUNS]
//
// times the 2 MB text with accessibility off and on, with and without a
// screen reader's listener (screen_reader.py) registered; it wants a session
// bus, on which the accessibility bus is started (bench.sh runs it under
// dbus-run-session).

#include <QCoreApplication>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "count_label.h"
#include "filter_pass.h"
#include "no_window.h"
#include "reading_loop.h"
#include "shared_state.h"
#include "texts.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

constexpr double TimersMs = 2 * 150;   // dlgWorking's and dlgFilter's EventStarter
constexpr int MainClientWidth = 6315 / 15;   // pixels at 96 dpi
constexpr char Title[] = "-= qUaRVeL =-";

// What the program lists for a file, by its own reading loop and filter pass.
QString expectedList(const QString &path)
{
    NoWindow window;
    shared() = SharedState{};
    ReadingLoop(path, window);
    QStringList found = FilterPass(countValue(window.sitez.caption()), window);
    std::sort(found.begin(), found.end());
    shared() = SharedState{};
    return found.join(u'\n');
}

class X
{
public:
    X() : c_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(c_)) {
            std::fprintf(stderr, "desktop_bench: no X display\n");
            std::exit(1);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        netWmName_ = atom("_NET_WM_NAME");
    }
    ~X() { xcb_disconnect(c_); }

    xcb_atom_t atom(const char *name)
    {
        auto *reply = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, false, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return a;
    }

    QByteArray property(xcb_window_t w, xcb_atom_t name)
    {
        auto *reply = xcb_get_property_reply(c_, xcb_get_property(c_, false, w, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                             nullptr);
        QByteArray value;
        if (reply)
            value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
        free(reply);
        return value;
    }

    // A viewable window of the program with that client width, at any depth
    // under the root (a window manager puts it in a frame).
    xcb_window_t find(int width, xcb_window_t under = XCB_WINDOW_NONE, int depth = 0)
    {
        if (under == XCB_WINDOW_NONE)
            under = root_;
        auto *tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, under), nullptr);
        xcb_window_t found = XCB_WINDOW_NONE;
        if (!tree)
            return found;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && found == XCB_WINDOW_NONE; ++i) {
            const xcb_window_t w = children[i];
            auto *attributes = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
            if (!viewable)
                continue;
            auto *geometry = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
            const int w_ = geometry ? geometry->width : 0;
            free(geometry);
            if (w_ == width && property(w, netWmName_) == Title)
                found = w;
            else if (depth < 2)
                found = find(width, w, depth + 1);
        }
        free(tree);
        return found;
    }

    QPoint onScreen(xcb_window_t w, int x, int y)
    {
        auto *reply = xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, int16_t(x), int16_t(y)),
                                                      nullptr);
        const QPoint at = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
        free(reply);
        return at;
    }

    void watch(xcb_window_t w, uint32_t mask)
    {
        xcb_change_window_attributes(c_, w, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
    }

    void click(QPoint at, Clock::time_point &pressed)
    {
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, int16_t(at.x()), int16_t(at.y()), 0);
        xcb_aux_sync();
        pressed = Clock::now();
        xcb_test_fake_input(c_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c_);
    }

    // The next event, or null after the timeout.
    xcb_generic_event_t *next(int timeoutMs)
    {
        if (auto *event = xcb_poll_for_event(c_))
            return event;
        pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0)
            return nullptr;
        return xcb_poll_for_event(c_);
    }

    void drain()
    {
        xcb_aux_sync();
        while (auto *event = xcb_poll_for_event(c_))
            free(event);
    }

    xcb_window_t root() const { return root_; }

private:
    void xcb_aux_sync() { free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    xcb_connection_t *c_;
    xcb_window_t root_;
    xcb_atom_t netWmName_;
};

// One run's moments, in ms from the press.
struct Timing
{
    double grown = 0;      // the main window's last new height
    double working = 0;    // dlgWorking mapped
    double filter = 0;     // dlgFilter mapped
    double listed = 0;     // dlgFilter unmapped: the list is filled
};

// How the program is started: with accessibility on, as with a screen
// reader running, or not; and how long the run may go without any news
// from the X server.
struct Start
{
    bool accessible = false;
    int quietMs = 30000;
};

bool run(X &x, const QString &quarvel, const QString &path, const QString &expected, Timing &timing,
         Start start = {})
{
    QProcess program;
    QTemporaryDir runtime;   // the program's XDG_RUNTIME_DIR, as a desktop gives one
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    if (start.accessible)
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    else
        env.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(quarvel, {});
    xcb_window_t main = XCB_WINDOW_NONE;
    for (int i = 0; i < 200 && main == XCB_WINDOW_NONE; ++i) {
        QThread::msleep(25);
        main = x.find(MainClientWidth);
    }
    if (main == XCB_WINDOW_NONE) {
        std::fprintf(stderr, "desktop_bench: the main window did not appear\n");
        return false;
    }
    const auto xdotool = [](const QStringList &args) { return QProcess::execute(QStringLiteral("xdotool"), args) == 0; };
    // The path into the box, where focus starts; then the pointer rests.
    const QPoint box = x.onScreen(main, 210 / 15 + 20, 480 / 15 + 10);
    xdotool({"mousemove", "--sync", QString::number(box.x()), QString::number(box.y()), "click", "1"});
    xdotool({"type", "--delay", "2", path});
    QThread::msleep(300);

    x.watch(main, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    x.watch(x.root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    x.drain();
    Clock::time_point pressed;
    x.click(x.onScreen(main, (210 + 795 / 2) / 15, (1050 + 345 / 2) / 15), pressed);

    std::vector<xcb_window_t> mapped;
    Clock::time_point grown = pressed, working, filter, listed;
    bool done = false;
    while (!done) {
        xcb_generic_event_t *event = x.next(start.quietMs);
        const Clock::time_point now = Clock::now();
        if (!event) {
            std::fprintf(stderr, "desktop_bench: the run did not end\n");
            return false;
        }
        switch (event->response_type & ~0x80) {
        case XCB_CONFIGURE_NOTIFY:
            if (reinterpret_cast<xcb_configure_notify_event_t *>(event)->window == main)
                grown = now;
            break;
        case XCB_MAP_NOTIFY: {
            const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
            if (reinterpret_cast<xcb_map_notify_event_t *>(event)->event == x.root() && w != main) {
                mapped.push_back(w);
                (mapped.size() == 1 ? working : filter) = now;
            }
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto *unmap = reinterpret_cast<xcb_unmap_notify_event_t *>(event);
            if (mapped.size() >= 2 && unmap->window == mapped[1]) {
                listed = now;
                done = true;
            }
            break;
        }
        default:
            break;
        }
        free(event);
    }
    x.watch(main, 0);
    x.watch(x.root(), 0);
    timing = {msSince(pressed, grown), msSince(pressed, working), msSince(pressed, filter), msSince(pressed, listed)};

    // The list's items read back: every one selected and copied.
    QThread::msleep(300);
    const QPoint list = x.onScreen(main, 210 / 15 + 20, 2235 / 15 + 8);
    xdotool({"mousemove", "--sync", QString::number(list.x()), QString::number(list.y()), "click", "1"});
    xdotool({"key", "ctrl+a", "ctrl+c"});
    QProcess clip;
    clip.start(QStringLiteral("xclip"), {"-o", "-selection", "clipboard"});
    clip.waitForFinished(5000);
    const QString copied = QString::fromUtf8(clip.readAllStandardOutput());
    program.terminate();
    program.waitForFinished(5000);
    x.drain();
    if (copied != expected) {
        std::fprintf(stderr, "desktop_bench: the list holds %lld lines, not the %lld expected\n",
                     qlonglong(copied.isEmpty() ? 0 : copied.count(u'\n') + 1),
                     qlonglong(expected.isEmpty() ? 0 : expected.count(u'\n') + 1));
        return false;
    }
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? NAN : values[values.size() / 2];
}

// A screen reader's listener (screen_reader.py), registered on the
// accessibility bus for as long as it runs.
class Listener
{
public:
    explicit Listener(const QString &script)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(script, {});
        ready_ = process_.waitForStarted() && line(30000) == QLatin1String("ready");
    }
    ~Listener()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    bool ready() const { return ready_; }

    // The events since it last counted, once they have stopped coming:
    // "<total> <kind>=<n> ...". A flood takes the listener a while.
    QString count()
    {
        process_.write("count\n");
        return line(30 * 60 * 1000);
    }

private:
    QString line(int timeoutMs)
    {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(timeoutMs))
                return {};
        }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

    QProcess process_;
    bool ready_ = false;
};

// The 2 MB text three ways, in turns: accessibility off; on, as with a
// screen reader running, with nothing registered for its events; and on
// with a listener registered, which then gets every event the program sends.
bool screenReaderTable(X &x, const QString &listenerScript, const QString &quarvel, int runs)
{
    struct Way
    {
        const char *name;
        bool accessible, listening;
        std::vector<double> total, reading;
        QString events;
    };
    Way ways[] = {{"accessibility off", false, false, {}, {}, {}},
                  {"on, no listener", true, false, {}, {}, {}},
                  {"on, a listener", true, true, {}, {}, {}}};
    const QString path = textFile(spacedText());
    const QString expected = expectedList(path);
    std::printf("\nThe real program with a screen reader listening: 2 MB text (400 lines padded with spaces),\n"
                "bare X, press of stArt to the filled list, median of %d runs, the ways in turns, ms\n", runs);
    std::printf("%-20s %9s %9s\n", "accessibility", "total", "reading*");
    for (int i = 0; i < runs; ++i) {
        for (Way &way : ways) {
            std::optional<Listener> listener;
            if (way.listening) {
                listener.emplace(listenerScript);
                if (!listener->ready()) {
                    std::fprintf(stderr, "desktop_bench: the listener did not register on the accessibility bus\n");
                    return false;
                }
            }
            Timing t;
            if (!run(x, quarvel, path, expected, t, {way.accessible, 30 * 60 * 1000}))
                return false;
            way.total.push_back(t.listed);
            way.reading.push_back(t.filter - t.working - 150);
            if (listener)
                way.events = listener->count();
        }
    }
    for (const Way &way : ways)
        std::printf("%-20s %9.0f %9.0f\n", way.name, median(way.total), median(way.reading));
    const double ratio = median(ways[2].total) / median(ways[0].total);
    std::printf("a listener against accessibility off: %.2f (against on, no listener: %.2f)  goal <= 1.2  %s\n",
                ratio, median(ways[2].total) / median(ways[1].total), ratio <= 1.2 ? "PASS" : "MISS");
    std::printf("events of the last run with a listener: %s\n",
                ways[2].events.isEmpty() ? "none counted" : qPrintable(ways[2].events));
    std::printf("* reading: from the status dialog mapped to the progress dialog mapped, less the start timer\n");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString listener;
    if (argc > 2 && qstrcmp(argv[1], "--screen-reader") == 0) {
        listener = QString::fromLocal8Bit(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: quarvel_desktop_bench [--screen-reader LISTENER] QUARVEL [RUNS]\n");
        return 2;
    }
    const QString quarvel = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    X x;
    if (!listener.isEmpty())
        return screenReaderTable(x, listener, quarvel, runs) ? 0 : 1;

    struct Text
    {
        const char *name;
        QStringList lines;
    };
    const Text texts[] = {
        {"(a) 64 KB of addresses", addressText()},
        {"1 MB text", megabyteText()},
        {"16 KB line of spaces", {separatorsLine(16 * 1024)}},
    };

    std::printf("\nThe real program, press of stArt to the filled list, median of %d runs, ms\n", runs);
    std::printf("%-24s %-9s %7s %7s %7s %7s %7s %7s %7s %9s\n", "text", "desktop", "total", "growth", "timers",
                "shown*", "reading*", "filter*", "rest", "goal");
    bool failed = false;
    QProcess wm;
    for (const char *desktop : {"bare X", "metacity"}) {
        if (qstrcmp(desktop, "metacity") == 0) {
            wm.start(QStringLiteral("metacity"), {});
            const xcb_atom_t check = x.atom("_NET_SUPPORTING_WM_CHECK");
            for (int i = 0; i < 100 && x.property(x.root(), check).isEmpty(); ++i)
                QThread::msleep(50);
        }
        for (const Text &text : texts) {
            const QString path = textFile(text.lines);
            const QString expected = expectedList(path);
            std::vector<double> total, growth, shown, reading, filtering, rest;
            for (int i = 0; i < runs; ++i) {
                Timing t;
                if (!run(x, quarvel, path, expected, t)) {
                    failed = true;
                    break;
                }
                total.push_back(t.listed);
                growth.push_back(t.grown);
                shown.push_back(t.working - t.grown);
                reading.push_back(t.filter - t.working - 150);
                filtering.push_back(t.listed - t.filter - 150);
                rest.push_back(t.listed - TimersMs - t.grown);
            }
            const bool judged = text.name[0] == '(' && qstrcmp(desktop, "metacity") == 0;
            const double r = median(rest);
            std::printf("%-24s %-9s %7.0f %7.0f %7.0f %7.0f %7.0f %7.0f %7.0f %9s %s\n", text.name, desktop,
                        median(total), median(growth), TimersMs, median(shown), median(reading), median(filtering), r,
                        judged ? "<= 60" : "",
                        judged ? (std::isnan(r) ? "n/a" : r <= 60 ? "PASS" : "MISS") : "");
            std::fflush(stdout);
        }
    }
    std::printf("* shown: from the last new height to the status dialog mapped; reading: from there to the\n"
                "  progress dialog mapped, less the start timer; filter: from there to the progress dialog\n"
                "  unmapped (the list filled), less its timer. rest: total less the timers and the growth\n");
    wm.terminate();
    wm.waitForFinished(3000);
    return failed ? 1 : 0;
}
