// Runs every benchmark and prints the figures side by side with their goals.
// A process can use one window platform only, so this program runs itself
// once per platform: offscreen, then the X server that DISPLAY names (xcb).
// Each run writes its figures as JSON; this one reads them into one table.
//
//   quarvel_bench [--platforms=offscreen,xcb] [Google Benchmark flags]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "dlg_working.h"
#include "gui_bench.h"
#include "main_window.h"
#include "names.h"
#include "texts.h"
#include "toolkit_start.h"

namespace {

DlgWorking *idle = nullptr;
Quarvel *mainWin = nullptr;

constexpr char OnFlag[] = "--on=";
constexpr char PlatformsFlag[] = "--platforms=";

// One platform's figures: real time in ns and the counters, by name.
struct Run
{
    double ns = NAN;
    std::map<QString, double> counters;
};
using Figures = std::map<QString, Run>;

Figures readFigures(const QString &path)
{
    Figures figures;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return figures;
    const QJsonArray runs = QJsonDocument::fromJson(file.readAll()).object().value("benchmarks").toArray();
    static const std::map<QString, double> toNs{{"ns", 1}, {"us", 1e3}, {"ms", 1e6}, {"s", 1e9}};
    for (const QJsonValue &value : runs) {
        const QJsonObject run = value.toObject();
        if (run.value("run_type").toString() != "iteration" || run.value("error_occurred").toBool())
            continue;
        // Names carry what the run was told ("/real_time", "/iterations:3"):
        // the table knows a benchmark by the name it was given.
        QStringList parts = run.value("name").toString().split(u'/');
        while (parts.size() > 2)
            parts.removeLast();
        Run &out = figures[parts.join(u'/')];
        const auto unit = toNs.find(run.value("time_unit").toString());
        out.ns = run.value("real_time").toDouble() * (unit == toNs.end() ? NAN : unit->second);
        static const QStringList fixed{"name", "run_name", "run_type", "repetitions", "repetition_index",
                                       "threads", "iterations", "real_time", "cpu_time", "time_unit", "family_index",
                                       "per_family_instance_index", "error_occurred", "error_message"};
        for (auto it = run.begin(); it != run.end(); ++it) {
            if (!fixed.contains(it.key()) && it.value().isDouble())
                out.counters[it.key()] = it.value().toDouble();
        }
    }
    return figures;
}

// The table: one column per platform, then the goal and whether it is met.
class Table
{
public:
    Table(const Figures &offscreen, const Figures &xcb) : off_(offscreen), xcb_(xcb) {}

    void print() const
    {
        std::printf("\n%-50s %11s %11s %9s  %s\n", "Quarvel benchmarks", "offscreen", "xcb", "goal", "");

        const double a = perChar(off_, "core/a_address_text"), ra = perChar(off_, "core/a_reference");
        const double b = perChar(off_, "core/b_path_line"), rb = perChar(off_, "core/b_reference");
        const double c = perChar(off_, "core/c_words_line"), rc = perChar(off_, "core/c_reference");
        heading("The core, no window: tokenizer and filter pass");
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
        row("    ratio xcb/offscreen", NAN, now(xcb_) / now(off_), "<= 2", Judge::Xcb, now(xcb_) / now(off_) <= 2);

        heading("Reading phase in dlgWorking, real file");
        const auto reading = [](const Figures &f) { return ns(f, "reading/dlgWorking") / 1e6; };
        const auto passes = [](const Figures &f) { return ns(f, "reading/bare_passes") / 1e6; };
        const auto floor = [](const Figures &f) { return ns(f, "reading/floor") / 1e6; };
        row("reading (a), ms", reading(off_), reading(xcb_));
        row("as many bare processEvents() as (a) has chars, ms", passes(off_), passes(xcb_));
        const double rOff = reading(off_) / passes(off_), rXcb = reading(xcb_) / passes(xcb_);
        row("    ratio", rOff, rXcb, "<= 1.0", Judge::Xcb, rXcb <= 1.0);
        row("floor: our yields and repaint-now calls, ms", floor(off_), floor(xcb_));
        ratioRow("    ratio reading/floor", reading, floor, "<= 1.3", 1.3);
        const auto line = [](const Figures &f, const char *name) { return perChar(f, name) / 1e3; };
        // One 16 K line of each kind.
        row("a line with a path, us/char", line(off_, "reading/path_line"), line(xcb_, "reading/path_line"));
        row("a line of words, us/char", line(off_, "reading/words_line"), line(xcb_, "reading/words_line"));
        row("a line of separators, us/char", line(off_, "reading/separators_line"),
            line(xcb_, "reading/separators_line"));

        heading("A 5 MB entry among 800 in the result list: each action, ms");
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
                    "  that nothing is pending\n");
    }

private:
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
    static double perChar(const Figures &f, const char *name) { return ns(f, name) / counter(f, name, "chars"); }

    static void heading(const char *what) { std::printf("%s\n", what); }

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
        const double judged = judge == Judge::Offscreen ? off : xcb;
        const bool missing = std::isnan(judged) || (judge == Judge::Both && std::isnan(off));
        const char *verdict = judge == Judge::None ? "" : missing ? "n/a" : met ? "PASS" : "MISS";
        std::printf(" %9s  %s\n", goal, verdict);
    }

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

    const Figures &off_;
    const Figures &xcb_;
};

// This program once per platform, then the table.
int runPlatforms(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList platforms{QStringLiteral("offscreen"), QStringLiteral("xcb")};
    QStringList passOn;
    bool filtered = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String(PlatformsFlag))) {
            platforms = arg.mid(int(qstrlen(PlatformsFlag))).split(u',', Qt::SkipEmptyParts);
        } else {
            filtered = filtered || arg.startsWith(QLatin1String("--benchmark_filter="));
            passOn << arg;
        }
    }

    QTemporaryDir out;
    std::map<QString, Figures> figures;
    bool failed = false;
    for (const QString &platform : platforms) {
        if (platform == QLatin1String("xcb") && qEnvironmentVariableIsEmpty("DISPLAY")) {
            std::printf("quarvel_bench: no X display, so no xcb column (bench.sh starts an X server)\n");
            continue;
        }
        std::printf("\n=== %s ===\n", qPrintable(platform));
        std::fflush(stdout);
        const QString json = out.filePath(platform + QStringLiteral(".json"));
        QStringList args = passOn;
        args << QLatin1String(OnFlag) + platform << QStringLiteral("--benchmark_out=") + json
             << QStringLiteral("--benchmark_out_format=json");
        if (platform != QLatin1String("offscreen") && !filtered)
            args << QStringLiteral("--benchmark_filter=-^core/");   // the core needs no window: once is enough
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), args);
        child.waitForFinished(-1);
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            std::fprintf(stderr, "quarvel_bench: the %s run failed\n", qPrintable(platform));
            failed = true;
            continue;
        }
        figures[platform] = readFigures(json);
    }
    Table(figures[QStringLiteral("offscreen")], figures[QStringLiteral("xcb")]).print();
    return failed ? 1 : 0;
}

// The benchmarks on one platform, in this process.
int runOn(const QString &platform, int argc, char **argv)
{
    ui::prepareToolkit();   // as the program starts
    qputenv("QT_QPA_PLATFORM", platform.toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    registerPlatformBenchmarks(platform);
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    closeBenchWindows();
    return 0;
}

} // namespace

Quarvel *mainWindow()
{
    if (!mainWin) {
        mainWin = new Quarvel;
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
        ui::stopTimers(idle);
        idle->show();
        for (int i = 0; i < 10; ++i)   // let it be exposed and painted once
            QApplication::processEvents();
    }
    return idle;
}

void closeBenchWindows()
{
    delete idle;
    delete mainWin;
    idle = nullptr;
    mainWin = nullptr;
}

int main(int argc, char **argv)
{
    // A run on one platform is asked for with --on=NAME, which is taken out
    // before Qt and Google Benchmark see the arguments.
    std::vector<char *> args(argv, argv + argc);
    for (auto it = args.begin(); it != args.end(); ++it) {
        if (qstrncmp(*it, OnFlag, qstrlen(OnFlag)) == 0) {
            const QString platform = QString::fromLocal8Bit(*it + qstrlen(OnFlag));
            args.erase(it);
            int count = int(args.size());
            args.push_back(nullptr);
            return runOn(platform, count, args.data());
        }
    }
    return runPlatforms(argc, argv);
}
