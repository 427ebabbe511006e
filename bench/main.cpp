// Runs every benchmark and prints the figures side by side with their goals.
// A process can use one window platform only, so this program runs itself
// once per platform: offscreen, then the X server that DISPLAY names (xcb),
// all under DejaVu Sans; then the count labels' benchmarks once more on each
// platform under Noto Sans. The font is chosen through fontconfig. Each run
// writes its figures as JSON; this one reads them into one table.
//
//   quarvel_bench [--platforms=offscreen,xcb] [Google Benchmark flags]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "dlg_working.h"
#include "gui_bench.h"
#include "main_window.h"
#include "names.h"
#include "texts.h"
#include "toolkit_start.h"

namespace {

// Both windows are made on first use, and null means not made yet. They are plain pointers rather
// than static objects because widgets have to be destroyed while the QApplication, a local of
// runOn(), still exists; closeBenchWindows() does that.
DlgWorking *idle = nullptr;
Quarvel *mainWin = nullptr;

// OnFlag and FontFlag pass between this program and its own children: runChild() adds them and
// main() strips them again. PlatformsFlag is read in runPlatforms() alone and isn't handed on.
constexpr char OnFlag[] = "--on=";
constexpr char FontFlag[] = "--font=";
constexpr char PlatformsFlag[] = "--platforms=";

// The fonts the count labels are measured under: the first for every
// benchmark; then the count labels' benchmarks under each, the fonts taking
// turns for a few rounds, so that a machine busier at one moment than at
// another weighs on both alike.
const char *const Fonts[] = {"DejaVu Sans", "Noto Sans"};
// A regular expression for --benchmark_filter, each branch tied to the start of a name. The
// two-font section of the table can show only what these branches select, so a new row there needs
// its benchmark added here, or its cells stay blank.
constexpr char CountLabelBenchmarks[] = "^repaint/now|^repaint/both_ways|^reading/dlgWorking|^reading/separators_line";
// An odd count gives medians() a true middle value. With two platforms, three rounds under two
// fonts start 3 * 2 * 2 = 12 children on top of the two full runs.
constexpr int FontRounds = 3;

// A fontconfig set-up that puts the font before every family asked for.
QString fontConfig(const QString &folder, const QString &font)
{
    // replace() changes the string it is called on, hence the copy of the name. "Noto Sans"
    // becomes "Noto_Sans.conf", so each font has its own file in the folder and a later run under
    // the same font writes that file afresh.
    const QString path = folder + u'/' + QString(font).replace(u' ', u'_') + QStringLiteral(".conf");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // The include keeps the system's own settings, and with them the directories where fonts
        // are found; the edit then puts our family at the head of every request. The font name
        // goes into the XML as it is, so it must hold no character that XML reserves, such as & or
        // <.
        file.write(QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="pattern">
    <edit name="family" mode="prepend_first" binding="strong"><string>%1</string></edit>
  </match>
</fontconfig>
)").arg(font).toUtf8());
    }
    return path;
}

// One platform's figures: real time in ns and the counters, by name.
struct Run
{
    double ns = NAN;
    std::map<QString, double> counters;
};
using Figures = std::map<QString, Run>;

// Turns one child's JSON into figures keyed by benchmark name. A file that can't be opened or
// parsed gives an empty map, which the table shows as blank cells and "n/a" verdicts.
Figures readFigures(const QString &path)
{
    Figures figures;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return figures;
    // Google Benchmark writes a figure it can't work out (the spread of a
    // counter that is 0 every time) as NaN, which JSON has no word for.
    QString text = QString::fromUtf8(file.readAll());
    // A value such as ": -nan" becomes ": null", keeping the colon and the spaces through \1.
    // Without this a single such figure would make the parser refuse the whole document. A counter
    // that has become null fails the isDouble() test below and is left out.
    text.replace(QRegularExpression(QStringLiteral("(:\\s*)-?(nan|inf|infinity)\\b"),
                                    QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral("\\1null"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        std::fprintf(stderr, "quarvel_bench: can't read the figures in %s: %s at %d\n", qPrintable(path),
                     qPrintable(error.errorString()), error.offset);
    const QJsonArray runs = document.object().value("benchmarks").toArray();
    // Factors to nanoseconds: a real_time of 2.5 with the unit "ms" is stored as 2.5e6. A unit not
    // listed here gives NAN rather than a figure of the wrong size.
    static const std::map<QString, double> toNs{{"ns", 1}, {"us", 1e3}, {"ms", 1e6}, {"s", 1e9}};
    // With repetitions, the median of each stands for it.
    std::map<QString, bool> fromMedian;
    for (const QJsonValue &value : runs) {
        const QJsonObject run = value.toObject();
        // With repetitions, Google Benchmark writes an entry for each repetition and then
        // aggregates such as mean, median and stddev. Only the plain iterations and the median get
        // past the next test.
        const bool median = run.value("run_type").toString() == "aggregate"
            && run.value("aggregate_name").toString() == "median";
        if ((!median && run.value("run_type").toString() != "iteration") || run.value("error_occurred").toBool())
            continue;
        // Names carry what the run was told ("/real_time", "/iterations:3"):
        // the table knows a benchmark by the name it was given.
        QStringList parts = run.value("run_name").toString().split(u'/');
        // "repaint/now/iterations:3/real_time" is cut to "repaint/now". This relies on names of
        // exactly two parts: two benchmarks that differed only in a third part would fall under
        // one name, and the later one would overwrite the earlier.
        while (parts.size() > 2)
            parts.removeLast();
        const QString name = parts.join(u'/');
        // Once a median is stored, a single repetition can't replace it, while a median replaces
        // whatever came before, so the order of the entries in the file doesn't matter. operator[]
        // gives false for a name not seen yet.
        if (fromMedian[name] && !median)
            continue;
        fromMedian[name] = median;
        Run &out = figures[name];
        const auto unit = toNs.find(run.value("time_unit").toString());
        out.ns = run.value("real_time").toDouble() * (unit == toNs.end() ? NAN : unit->second);
        // User counters stand in the same JSON object as the library's own keys, with nothing to
        // mark them. Any number under a key not in this list is therefore taken for a counter.
        static const QStringList fixed{"name", "run_name", "run_type", "aggregate_name", "aggregate_unit",
                                       "repetitions", "repetition_index",
                                       "threads", "iterations", "real_time", "cpu_time", "time_unit", "family_index",
                                       "per_family_instance_index", "error_occurred", "error_message"};
        for (auto it = run.begin(); it != run.end(); ++it) {
            if (!fixed.contains(it.key()) && it.value().isDouble())
                out.counters[it.key()] = it.value().toDouble();
        }
    }
    return figures;
}

// Each figure's median over several runs.
Figures medians(const std::vector<Figures> &runs)
{
    // Takes its list by value because it sorts it. Times of 12, 30 and 14 sort to 12, 14, 30, and
    // index 3 / 2 = 1 picks 14, so one slow round doesn't count. Of an even number of values it
    // picks the upper of the middle two.
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? NAN : v[v.size() / 2];
    };
    Figures out;
    if (runs.empty())
        return out;
    // The first run decides which names and counters appear in the result; the other runs only add
    // values to them. A run that lacks one is passed over, and the median is taken over those that
    // have it.
    for (const auto &[name, first] : runs.front()) {
        std::vector<double> times;
        for (const Figures &f : runs)
            if (auto it = f.find(name); it != f.end())
                times.push_back(it->second.ns);
        out[name].ns = median(times);
        for (const auto &[key, value] : first.counters) {
            std::vector<double> values;
            for (const Figures &f : runs)
                if (auto it = f.find(name); it != f.end() && it->second.counters.count(key))
                    values.push_back(it->second.counters.at(key));
            out[name].counters[key] = median(values);
        }
    }
    return out;
}

// The table: one column per platform, then the goal and whether it is met.
class Table
{
public:
    // Every benchmark under the first font, and the count labels' under
    // each font, taking turns.
    Table(const Figures &offscreen, const Figures &xcb, const Figures &dejaVuOffscreen, const Figures &dejaVuXcb,
          const Figures &notoOffscreen, const Figures &notoXcb)
        : off_(offscreen), xcb_(xcb), dejaVuOff_(dejaVuOffscreen), dejaVuXcb_(dejaVuXcb), notoOff_(notoOffscreen),
          notoXcb_(notoXcb) {}

    // Every figure is looked up by name and is NAN when it is absent. NAN carries through the
    // divisions, so a ratio with one missing side is blank too, and no row needs a check of its
    // own. The names and counter keys here must match those the benchmarks are registered under.
    void print() const
    {
        std::printf("\n%-50s %11s %11s %9s  %s\n", "Quarvel benchmarks", "offscreen", "xcb", "goal", "");

        // The core figures come from the offscreen run alone, since runPlatforms() leaves core/
        // out of the other platforms' full runs. Their rows pass NAN for xcb and are judged by
        // Judge::Offscreen.
        const double a = perChar(off_, "core/a_address_text"), ra = perChar(off_, "core/a_reference");
        const double b = perChar(off_, "core/b_path_line"), rb = perChar(off_, "core/b_reference");
        const double c = perChar(off_, "core/c_words_line"), rc = perChar(off_, "core/c_reference");
        heading("The core, no window: tokenizer and filter pass");
        // The bound is strict here, unlike the ratios: 4e8 ns over 8e6 characters is exactly 50
        // ns/char and a MISS.
        row("(a) address text, ns/char", a, NAN, "< 50", Judge::Offscreen, a < 50);
        row("    plain reference loop, ns/char", ra, NAN);
        row("    ratio (a)/reference", a / ra, NAN, "<= 1.2", Judge::Offscreen, a / ra <= 1.2);
        row("(b) 8 MB line with a path, ns/char", b, NAN);
        row("    plain reference loop, ns/char", rb, NAN);
        row("    ratio (b)/reference", b / rb, NAN, "<= 1.2", Judge::Offscreen, b / rb <= 1.2);
        row("(c) 8 MB line of words, ns/char", c, NAN);
        row("    plain reference loop, ns/char", rc, NAN);
        row("    ratio (c)/reference", c / rc, NAN, "<= 1.2", Judge::Offscreen, c / rc <= 1.2);
        row("    ratio (b)/(a)", b / a, NAN, "<= 1.5", Judge::Offscreen, b / a <= 1.5);
        row("    ratio (c)/(a)", c / a, NAN, "<= 1.5", Judge::Offscreen, c / a <= 1.5);

        heading("Yield with nothing pending");
        // The figures used for both columns are small functions of a Figures, so that ratioRow()
        // can apply them to each platform itself, and the two-font section below can use some of
        // them again.
        const auto yield = [](const Figures &f) { return ns(f, "yield/ours"); };
        const auto bare = [](const Figures &f) { return ns(f, "yield/full_pass"); };
        row("our yield, ns", yield(off_), yield(xcb_));
        row("a bare processEvents(), ns", bare(off_), bare(xcb_));
        ratioRow("    ratio", yield, bare, "<= 0.2", 0.2);
        row("    share of our yields that skip the pass", counter(off_, "yield/ours", "skipped"),
            counter(xcb_, "yield/ours", "skipped"));
        row("1000 ms tick handled late by, us: full pass*", counter(off_, "latency/tick_full_pass", "late_us"),
            counter(xcb_, "latency/tick_full_pass", "late_us"));
        row("                               our yield", counter(off_, "latency/tick_ours", "late_us"),
            counter(xcb_, "latency/tick_ours", "late_us"));
        row("X input event handled after, us: full pass*", NAN, counter(xcb_, "latency/x_input_full_pass", "after_us"));
        row("                                 our yield", NAN, counter(xcb_, "latency/x_input_ours", "after_us"));

        heading("Repaint-now of dlgWorking after one count changed");
        const auto now = [](const Figures &f) { return ns(f, "repaint/now") / 1e3; };
        const auto full = [](const Figures &f) { return ns(f, "repaint/full") / 1e3; };
        row("repaint-now, us", now(off_), now(xcb_));
        row("full repaint, us", full(off_), full(xcb_));
        ratioRow("    ratio now/full", now, full, "<= 0.1", 0.1);
        // This ratio compares the two platforms, so it has one value, shown in the xcb column.
        // Judge::Xcb keeps the blank offscreen cell from making the verdict "n/a".
        row("    ratio xcb/offscreen", NAN, now(xcb_) / now(off_), "<= 2", Judge::Xcb, now(xcb_) / now(off_) <= 2);
        const auto straight = [](const Figures &f) { return counter(f, "repaint/both_ways", "straight_us"); };
        const auto viaPaintEvent = [](const Figures &f) { return counter(f, "repaint/both_ways", "paint_event_us"); };
        // The share of the time saved: 6 us straight against 10 us through paintEvent gives 1 -
        // 6/10 = 0.4, which meets the goal of 0.2. The result is negative when drawing straight
        // away is the slower way.
        const auto saves = [&](const Figures &f) { return 1 - straight(f) / viaPaintEvent(f); };
        row("a count drawn straight away, us*", straight(off_), straight(xcb_));
        row("    the same through paintEvent, us*", viaPaintEvent(off_), viaPaintEvent(xcb_));
        row("    what drawing straight away saves", saves(off_), saves(xcb_), ">= 0.2", Judge::Both,
            saves(off_) >= 0.2 && saves(xcb_) >= 0.2);

        heading("The filter pass of text (a): paints of pbFilter");
        const auto paints = [](const Figures &f) { return counter(f, "filter/pbFilter", "paints"); };
        const auto distinct = [](const Figures &f) { return counter(f, "filter/pbFilter", "distinct"); };
        row("paints", paints(off_), paints(xcb_));
        row("distinct pictures the bar shows", distinct(off_), distinct(xcb_));
        ratioRow("    ratio", paints, distinct, "<= 1", 1);

        heading("Reading phase in dlgWorking, real file");
        const auto reading = [](const Figures &f) { return ns(f, "reading/dlgWorking") / 1e6; };
        const auto passes = [](const Figures &f) { return ns(f, "reading/bare_passes") / 1e6; };
        const auto floor = [](const Figures &f) { return ns(f, "reading/floor") / 1e6; };
        row("reading (a), ms", reading(off_), reading(xcb_));
        row("as many bare processEvents() as (a) has chars, ms", passes(off_), passes(xcb_));
        // Both platforms' ratios are shown, but only the one on xcb is held to the goal.
        const double rOff = reading(off_) / passes(off_), rXcb = reading(xcb_) / passes(xcb_);
        row("    ratio", rOff, rXcb, "<= 1.0", Judge::Xcb, rXcb <= 1.0);
        row("    ratio reading (a) xcb/offscreen", NAN, reading(xcb_) / reading(off_), "<= 1.3", Judge::Xcb,
            reading(xcb_) / reading(off_) <= 1.3);
        row("floor: our yields and repaint-now calls, ms", floor(off_), floor(xcb_));
        ratioRow("    ratio reading/floor", reading, floor, "<= 1.3", 1.3);
        // perChar() is in ns, so a line that takes 32 ms for 16000 characters is 2000 ns, or 2 us,
        // per character.
        const auto line = [](const Figures &f, const char *name) { return perChar(f, name) / 1e3; };
        // One 16 K line of each kind.
        row("a line with a path, us/char", line(off_, "reading/path_line"), line(xcb_, "reading/path_line"));
        row("a line of words, us/char", line(off_, "reading/words_line"), line(xcb_, "reading/words_line"));
        row("a line of separators, us/char", line(off_, "reading/separators_line"),
            line(xcb_, "reading/separators_line"), "<= 2", Judge::Xcb, line(xcb_, "reading/separators_line") <= 2);

        heading("Count labels under two fonts, taking turns");
        // The tuples hold pointers so that the maps aren't copied. These figures come from the
        // font rounds, not from the full runs, so the DejaVu Sans numbers here can differ from
        // those in the sections above.
        for (auto [font, off, xcb] : {std::tuple{Fonts[0], &dejaVuOff_, &dejaVuXcb_},
                                      std::tuple{Fonts[1], &notoOff_, &notoXcb_}}) {
            std::printf("  %s\n", font);
            row("  repaint-now, us", now(*off), now(*xcb));
            row("  a count drawn straight away, us*", straight(*off), straight(*xcb));
            row("      the same through paintEvent, us*", viaPaintEvent(*off), viaPaintEvent(*xcb));
            row("      what drawing straight away saves", saves(*off), saves(*xcb), ">= 0.2", Judge::Both,
                saves(*off) >= 0.2 && saves(*xcb) >= 0.2);
            row("  reading (a), ms", reading(*off), reading(*xcb));
            row("  a line of separators, us/char", line(*off, "reading/separators_line"),
                line(*xcb, "reading/separators_line"));
        }
        // Both sides come from the rounds in which the fonts took turns. Dividing by off_ or xcb_
        // instead would compare runs made at different times.
        const auto notoOverDejaVu = [](double noto, double dejaVu) { return noto / dejaVu; };
        row("  repaint-now, Noto Sans/DejaVu Sans", notoOverDejaVu(now(notoOff_), now(dejaVuOff_)),
            notoOverDejaVu(now(notoXcb_), now(dejaVuXcb_)), "<= 1.3", Judge::Both,
            now(notoOff_) / now(dejaVuOff_) <= 1.3 && now(notoXcb_) / now(dejaVuXcb_) <= 1.3);
        row("  reading (a), Noto Sans/DejaVu Sans", notoOverDejaVu(reading(notoOff_), reading(dejaVuOff_)),
            notoOverDejaVu(reading(notoXcb_), reading(dejaVuXcb_)));

        heading("A 5 MB entry among 800 in the result list: each action, ms");
        // One row for each action, its name paired with the text shown. Both platforms have to
        // stay within 100 ms, so a slow action on one of them makes the whole row a MISS.
        for (const auto &[name, what] : {std::pair{"list/add", "adding them, as a run does"},
                                         std::pair{"list/select", "selecting it"},
                                         std::pair{"list/scroll", "scrolling along it"},
                                         std::pair{"list/copy_all", "Copy all"},
                                         std::pair{"list/open", "opening it (refused: too long)"}}) {
            const double off = ns(off_, name) / 1e6, x = ns(xcb_, name) / 1e6;
            row(what, off, x, "<= 100", Judge::Both, off <= 100 && x <= 100);
        }

        heading("300 runs in one session");
        const auto soak = [](const Figures &f, const char *name, const char *key) { return counter(f, name, key); };
        row("empty file: resident MB after 100 runs", soak(off_, "soak/empty", "mb_at_100"),
            soak(xcb_, "soak/empty", "mb_at_100"));
        row("    after 300 runs", soak(off_, "soak/empty", "mb_at_300"), soak(xcb_, "soak/empty", "mb_at_300"));
        const double eOff = soak(off_, "soak/empty", "heap_per_run"), eXcb = soak(xcb_, "soak/empty", "heap_per_run");
        row("    heap in use per run, runs 100 to 300, bytes", eOff, eXcb, "<= 1024", Judge::Both,
            eOff <= 1024 && eXcb <= 1024);
        row("small file: resident MB after 100 runs", soak(off_, "soak/small", "mb_at_100"),
            soak(xcb_, "soak/small", "mb_at_100"));
        row("    after 300 runs", soak(off_, "soak/small", "mb_at_300"), soak(xcb_, "soak/small", "mb_at_300"));
        row("    items listed after 300 runs", soak(off_, "soak/small", "items"), soak(xcb_, "soak/small", "items"));
        row("    heap in use per item added, bytes", soak(off_, "soak/small", "heap_per_item"),
            soak(xcb_, "soak/small", "heap_per_item"));
        std::printf("* a full pass of the event loop at every yield, as the yield did before it could tell\n"
                    "  that nothing is pending; or, for a count, the two ways in turn, count after count\n");
    }

private:
    // Which columns have to hold a figure before a verdict is given. None prints no verdict,
    // whatever row() is told in met.
    enum class Judge { None, Offscreen, Xcb, Both };

    static double ns(const Figures &f, const char *name)
    {
        const auto it = f.find(QString::fromLatin1(name));
        return it == f.end() ? NAN : it->second.ns;
    }
    static double counter(const Figures &f, const char *name, const char *key)
    {
        const auto it = f.find(QString::fromLatin1(name));
        if (it == f.end())
            return NAN;
        const auto c = it->second.counters.find(QString::fromLatin1(key));
        return c == it->second.counters.end() ? NAN : c->second;
    }
    // Needs the benchmark to report a "chars" counter that covers the same stretch as its time;
    // without one the result is NAN.
    static double perChar(const Figures &f, const char *name) { return ns(f, name) / counter(f, name, "chars"); }

    static void heading(const char *what) { std::printf("%s\n", what); }

    // A missing figure still fills its 12 characters, so the columns stay in line. Large figures
    // drop their decimals: 250.4 prints as 250 and 3.14159 as 3.14. fabs() gives negative figures
    // the same treatment.
    static void cell(double v)
    {
        if (std::isnan(v))
            std::printf(" %11s", "");
        else
            std::printf(" %11.*f", std::fabs(v) >= 100 ? 0 : 2, v);
    }

    // A goal met on each platform it is judged on; a figure that is missing
    // there is "n/a", not a pass.
    static void row(const char *what, double off, double xcb, const char *goal = "", Judge judge = Judge::None,
                    bool met = true)
    {
        std::printf("  %-48s", what);
        cell(off);
        cell(xcb);
        // Any comparison with NAN is false, so met alone would call a missing figure a MISS. This
        // is why missing is tested before met below. Under Both, one missing platform is enough
        // for "n/a".
        const bool missing = judge == Judge::Offscreen ? std::isnan(off)
            : judge == Judge::Xcb                      ? std::isnan(xcb)
                                                       : std::isnan(off) || std::isnan(xcb);
        const char *verdict = judge == Judge::None ? "" : missing ? "n/a" : met ? "PASS" : "MISS";
        std::printf(" %9s  %s\n", goal, verdict);
    }

    // For goals of the form "at most". Unlike row(), it judges each platform by itself: ratios of
    // 0.08 and 0.15 against 0.1 print "PASS / MISS", and without xcb figures the verdict reads
    // "PASS / n/a".
    template <class F, class G>
    void ratioRow(const char *what, F top, G bottom, const char *goal, double most) const
    {
        const double off = top(off_) / bottom(off_), xcb = top(xcb_) / bottom(xcb_);
        std::printf("  %-48s", what);
        cell(off);
        cell(xcb);
        std::string verdict;
        for (const auto &[name, value] : {std::pair{"offscreen", off}, std::pair{"xcb", xcb}}) {
            const char *v = std::isnan(value) ? "n/a" : value <= most ? "PASS" : "MISS";
            verdict += verdict.empty() ? v : std::string(" / ") + v;
            (void)name;
        }
        std::printf(" %9s  %s\n", goal, verdict.c_str());
    }

    // The table holds references, not copies, so the maps handed to the constructor must live
    // until print() has returned.
    const Figures &off_;
    const Figures &xcb_;
    const Figures &dejaVuOff_;
    const Figures &dejaVuXcb_;
    const Figures &notoOff_;
    const Figures &notoXcb_;
};

// This program once per platform, then the table.
int runPlatforms(int argc, char **argv)
{
    // A core application is enough to start processes and find this program's own path. It opens
    // no window platform, so the parent runs without a display.
    QCoreApplication app(argc, argv);
    QStringList platforms{QStringLiteral("offscreen"), QStringLiteral("xcb")};
    QStringList passOn;
    bool filtered = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String(PlatformsFlag))) {
            platforms = arg.mid(int(qstrlen(PlatformsFlag))).split(u',', Qt::SkipEmptyParts);
        } else {
            // A filter from the command line switches off both the filter for core/ and the font
            // rounds below, because a filter added by runChild() would come after it and take its
            // place.
            filtered = filtered || arg.startsWith(QLatin1String("--benchmark_filter="));
            passOn << arg;
        }
    }

    QTemporaryDir out;
    bool failed = false;
    int runs = 0;
    // One run of this program on a platform under a font.
    const auto runChild = [&](const QString &platform, const char *font, const QStringList &extra) {
        std::printf("\n=== %s, %s ===\n", qPrintable(platform), font);
        // The child writes straight to the same output, so the heading has to leave our buffer
        // first, or it could appear after the child's lines.
        std::fflush(stdout);
        const QString json = out.filePath(QStringLiteral("run-%1.json").arg(++runs));
        QStringList args = passOn;
        // extra goes last, because Google Benchmark lets a later flag override an earlier one.
        // That is how the font rounds get one repetition even when the command line asked for
        // more.
        args << QLatin1String(OnFlag) + platform << QLatin1String(FontFlag) + QString::fromLatin1(font)
             << QStringLiteral("--benchmark_out=") + json << QStringLiteral("--benchmark_out_format=json") << extra;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Set for the child only. It has to be there before the child starts, as fontconfig reads
        // its set-up when fonts are first looked up.
        env.insert(QStringLiteral("FONTCONFIG_FILE"), fontConfig(out.path(), QString::fromLatin1(font)));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), args);
        // -1 waits without a time limit; the default of 30 seconds could cut off a long benchmark
        // run. Waiting here also keeps two children from running at once and disturbing each
        // other's times.
        child.waitForFinished(-1);
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::fprintf(stderr, "quarvel_bench: the %s run under %s failed\n", qPrintable(platform), font);
            failed = true;
            return Figures();
        }
        return readFigures(json);
    };
    // True for a DISPLAY that is unset as well as for an empty one. The platform is dropped rather
    // than tried, so the offscreen figures still make a table and the exit code stays 0 if they
    // succeed.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && platforms.contains(QLatin1String("xcb"))) {
        std::printf("quarvel_bench: no X display, so no xcb column (bench.sh starts an X server)\n");
        platforms.removeAll(QStringLiteral("xcb"));
    }

    std::map<QString, Figures> all;
    for (const QString &platform : platforms) {
        QStringList extra;
        // A filter that begins with a minus sign selects everything that doesn't match the rest.
        if (platform != QLatin1String("offscreen") && !filtered)
            extra << QStringLiteral("--benchmark_filter=-^core/");   // the core needs no window: once is enough
        all[platform] = runChild(platform, Fonts[0], extra);
    }
    std::map<QString, std::vector<Figures>> byFont;
    for (int round = 0; round < FontRounds && !filtered; ++round) {
        for (const QString &platform : platforms) {
            // The fonts are the innermost loop, so the two runs that get compared follow each
            // other directly on the same platform. With the fonts outermost, a slow change in the
            // machine's load would count as a difference between them.
            for (const char *font : Fonts) {
                byFont[platform + u'/' + QString::fromLatin1(font)].push_back(runChild(
                    platform, font,
                    {QStringLiteral("--benchmark_filter=") + QLatin1String(CountLabelBenchmarks),
                     QStringLiteral("--benchmark_repetitions=1")}));
            }
        }
    }
    std::map<QString, Figures> fonts;
    for (const auto &[key, runsOf] : byFont)
        fonts[key] = medians(runsOf);
    // Returns a copy, and operator[] makes an empty map for a pair that wasn't run. After a
    // filtered run all four are empty, and the two-font section has no figures.
    const auto of = [&fonts](const char *platform, const char *font) {
        return fonts[QString::fromLatin1(platform) + u'/' + QString::fromLatin1(font)];
    };
    // print() has to be called in this same statement: the maps that of() returns are temporaries,
    // which the Table only refers to and which are gone when the statement ends.
    Table(all[QStringLiteral("offscreen")], all[QStringLiteral("xcb")], of("offscreen", Fonts[0]), of("xcb", Fonts[0]),
          of("offscreen", Fonts[1]), of("xcb", Fonts[1]))
        .print();
    // Only a failed child run changes the exit code. A goal that was missed shows in the table and
    // nowhere else.
    return failed ? 1 : 0;
}

// The benchmarks on one platform, in this process.
int runOn(const QString &platform, const QString &font, int argc, char **argv)
{
    // The offscreen platform says so at every size change, hundreds of
    // thousands of times a run.
    static const QtMessageHandler passOn = qInstallMessageHandler(nullptr);
    // A handler has to be a plain function, so the lambda can't capture anything; it reaches
    // passOn because that is static. Installing nullptr above returned the handler that was in
    // place, and all other messages go on to it.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (message != QLatin1String("This plugin does not support propagateSizeHints()"))
            passOn(type, context, message);
    });
    ui::prepareToolkit();   // as the program starts
    // Qt reads this variable while the QApplication is constructed, so it has to be set before the
    // next line.
    qputenv("QT_QPA_PLATFORM", platform.toLocal8Bit());
    QApplication app(argc, argv);
    const QString used = QFontInfo(QApplication::font()).family();
    // fontconfig quietly substitutes another family for one that isn't there. Without this test
    // those figures would stand in the table under the wrong font's name. An empty font means none
    // was asked for.
    if (!font.isEmpty() && used != font) {
        std::fprintf(stderr, "quarvel_bench: %s is not installed (the font is %s)\n", qPrintable(font), qPrintable(used));
        return 1;
    }
    // QApplication has taken out Qt's arguments, and Initialize() now takes out its own. Whatever
    // is left is a mistake, such as a misspelt flag, and ends the run before anything is measured.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Has to come before RunSpecifiedBenchmarks(), which runs only what is registered by then.
    registerPlatformBenchmarks(platform);
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    // This reporter serves the console. The JSON that readFigures() reads is written by the
    // library itself, because of the --benchmark_out flags runChild() adds.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // app is destroyed when this function returns, and no widget may outlive it.
    closeBenchWindows();
    return 0;
}

} // namespace

Quarvel *mainWindow()
{
    if (!mainWin) {
        mainWin = new Quarvel;
        // The field is looked up by its object name, so the name in names.h and the one the window
        // gives the field have to agree.
        mainWin->findChild<QLineEdit *>(QString(name::txtFileName))->setText(textFile(addressText()));
        mainWin->show();
        QApplication::processEvents();
    }
    return mainWin;
}

DlgWorking *idleDialog()
{
    if (!idle) {
        mainWindow();   // its load measures the screen the dialog centres on
        idle = new DlgWorking;
        // Done before the event loop first turns below, so that no timer can fire during those
        // passes and start the dialog's work.
        ui::stopTimers(idle);
        idle->show();
        for (int i = 0; i < 10; ++i)   // let it be exposed and painted once
            QApplication::processEvents();
    }
    return idle;
}

void closeBenchWindows()
{
    // Deleting null does nothing, so this also serves a run whose filter needed no window. With
    // the pointers reset, a later call to mainWindow() or idleDialog() would build a new window
    // instead of returning a destroyed one.
    delete idle;
    delete mainWin;
    idle = nullptr;
    mainWin = nullptr;
}

int main(int argc, char **argv)
{
    // A run on one platform is asked for with --on=NAME (and --font=FAMILY),
    // which are taken out before Qt and Google Benchmark see the arguments.
    std::vector<char *> args(argv, argv + argc);
    QString platform, font;
    // "--font=Noto Sans" sets font to "Noto Sans" and drops that argument. Left in, these flags
    // would be refused by ReportUnrecognizedArguments(). The program's name in args[0] matches
    // neither flag and stays.
    std::erase_if(args, [&](const char *arg) {
        for (auto [flag, value] : {std::pair{OnFlag, &platform}, std::pair{FontFlag, &font}}) {
            if (qstrncmp(arg, flag, qstrlen(flag)) == 0) {
                *value = QString::fromLocal8Bit(arg + qstrlen(flag));
                return true;
            }
        }
        return false;
    });
    if (platform.isEmpty())
        return runPlatforms(argc, argv);
    int count = int(args.size());
    // argv ends with a null pointer by convention, which the copy above left out. It is added
    // after counting, so that count covers the real arguments only.
    args.push_back(nullptr);
    return runOn(platform, font, count, args.data());
}
