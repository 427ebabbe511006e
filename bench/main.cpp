// Runs every benchmark offscreen, then prints the figures side by side with
// their goals.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "dlg_working.h"
#include "gui_bench.h"
#include "names.h"
#include "main_window.h"
#include "texts.h"

namespace {

DlgWorking *idle = nullptr;
Quarvel *mainWin = nullptr;
QTemporaryDir *files = nullptr;

// Keeps each run's figures for the table, besides the usual console output.
class TableReporter : public benchmark::ConsoleReporter
{
public:
    TableReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                runs_[run.run_name.function_name] = run;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printTable() const
    {
        const double a = nsPerChar("core/a_address_text");
        const double b = nsPerChar("core/b_path_line");
        const double c = nsPerChar("core/c_words_line");
        const double now = ns("repaint/now") / 1000;
        const double full = ns("repaint/full") / 1000;
        const double reading = ns("reading/dlgWorking") / 1e6;
        const double floor = ns("reading/floor") / 1e6;

        std::printf("\n%-40s %12s %12s  %s\n", "Quarvel benchmarks", "figure", "goal", "");
        row("(a) address text, ns/char", a, "< 50", a < 50);
        row("(b) 8 MB line with a path, ns/char", b, "", true, false);
        row("(c) 8 MB line of words, ns/char", c, "", true, false);
        row("    ratio b/a", b / a, "<= 1.5", b / a <= 1.5);
        row("    ratio c/a", c / a, "<= 1.5", c / a <= 1.5);
        row("repaint-now after one count, us", now, "", true, false);
        row("full repaint of the dialog, us", full, "", true, false);
        row("    ratio now/full", now / full, "<= 0.3", now / full <= 0.3);
        row("reading phase of (a), ms", reading, "", true, false);
        row("floor: bare yields and repaints, ms", floor, "", true, false);
        row("    ratio reading/floor", reading / floor, "<= 1.3", reading / floor <= 1.3);
    }

private:
    double ns(const std::string &name) const
    {
        const auto it = runs_.find(name);
        if (it == runs_.end())
            return NAN;
        const Run &run = it->second;
        return run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    double nsPerChar(const std::string &name) const
    {
        const auto it = runs_.find(name);
        if (it == runs_.end())
            return NAN;
        return ns(name) / it->second.counters.at("chars").value;
    }

    static void row(const char *what, double figure, const char *goal, bool met, bool judged = true)
    {
        const char *verdict = !judged ? "" : std::isnan(figure) ? "n/a" : met ? "PASS" : "MISS";
        std::printf("%-40s %12.2f %12s  %s\n", what, figure, goal, verdict);
    }

    std::map<std::string, Run> runs_;
};

} // namespace

DlgWorking *idleDialog()
{
    if (!idle) {
        idle = new DlgWorking;
        ui::stopTimers(idle);
        idle->show();
        for (int i = 0; i < 10; ++i)   // let it be exposed and painted once
            QApplication::processEvents();
    }
    return idle;
}

Quarvel *mainWindow()
{
    if (!mainWin) {
        files = new QTemporaryDir;
        const QString path = files->filePath(QStringLiteral("address-text.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("can't write %s", qPrintable(path));
        file.write(addressText().join(u'\n').toUtf8() + '\n');
        file.close();

        mainWin = new Quarvel;
        mainWin->findChild<QLineEdit *>(QString(name::txtFileName))->setText(path);
        mainWin->show();
        QApplication::processEvents();
    }
    return mainWin;
}

void closeBenchWindows()
{
    delete idle;
    delete mainWin;
    delete files;
    idle = nullptr;
    mainWin = nullptr;
    files = nullptr;
}

int main(int argc, char **argv)
{
    // The goals are for the offscreen platform, whatever display there is.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    TableReporter reporter;   // plain text: the table goes to logs as well as terminals
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable();
    benchmark::Shutdown();
    closeBenchWindows();
    return 0;
}
