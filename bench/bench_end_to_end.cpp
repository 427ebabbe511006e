// The whole reading phase of the address text in the real status dialog,
// against its floor: as many yields and repaint-now calls in a bare loop on
// the same dialog, each repaint showing one changed count. What lies between
// the two is the reading itself.

#include <benchmark/benchmark.h>

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include <chrono>

#include "count_label.h"
#include "dlg_filter.h"
#include "dlg_working.h"
#include "gui_bench.h"
#include "main_window.h"
#include "names.h"
#include "reading_loop.h"
#include "shared_state.h"
#include "texts.h"

namespace {

using Clock = std::chrono::steady_clock;

// Stops at the moment the dialog hands over to the filter dialog: showing
// that one modally blocks this one. Installed on both runs alike.
class Stopwatch : public QObject
{
public:
    explicit Stopwatch(QObject *dialog) { dialog->installEventFilter(this); }
    void start() { start_ = Clock::now(); }
    void stop()
    {
        if (!stopped_)
            end_ = Clock::now();
        stopped_ = true;
    }
    double seconds() const { return std::chrono::duration<double>(end_ - start_).count(); }
    bool stopped() const { return stopped_; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowBlocked && !stopped_) {
            stop();
            // The filter pass follows untimed; no need to wait out its start.
            if (auto *filter = ui::form(QString(name::dlgFilter)))
                filter->findChild<QTimer *>(QString(name::EventStarter))->start(0);
        }
        return false;
    }

private:
    Clock::time_point start_, end_;
    bool stopped_ = false;
};

// What the reading loop asks of the dialog for the address text.
struct Calls
{
    qint64 yields = 0;
    qint64 repaints = 0;
};

Calls callsOfAddressText()
{
    struct Counting : ReadingWindow
    {
        CountCaption lines, strings, sitez;
        Calls calls;
        CountLabel &TotalLines() override { return lines; }
        CountLabel &TotalStrings() override { return strings; }
        CountLabel &TotalSitez() override { return sitez; }
        void repaintNow() override { ++calls.repaints; }
        void yield() override { ++calls.yields; }
    } counting;
    shared() = SharedState{};
    ReadingLoop(textFile(addressText()), counting);
    shared() = SharedState{};
    return counting.calls;
}

DlgWorking *newDialog()
{
    auto *dialog = new DlgWorking;
    ui::stopTimers(dialog);   // the benchmark starts the run itself
    return dialog;
}

void resetBetweenRuns()
{
    shared() = SharedState{};
    mainWindow()->findChild<QListWidget *>(QString(name::lstSitesList))->clear();
}

void BM_Reading(benchmark::State &state)
{
    mainWindow();
    for (auto _ : state) {
        resetBetweenRuns();
        DlgWorking *dialog = newDialog();
        Stopwatch watch(dialog);
        QTimer::singleShot(0, dialog, [&] {
            watch.start();
            dialog->EventStarter_Timer();
        });
        ui::showModal(dialog);
        if (!watch.stopped() || shared().TokenIndex != SharedState::TableSize) {
            state.SkipWithError("the run did not read the whole text");
            return;
        }
        state.SetIterationTime(watch.seconds());
    }
}

void BM_ReadingFloor(benchmark::State &state)
{
    mainWindow();
    static const Calls calls = callsOfAddressText();
    for (auto _ : state) {
        resetBetweenRuns();
        DlgWorking *dialog = newDialog();
        Stopwatch watch(dialog);
        QTimer::singleShot(0, dialog, [&] {
            // Each repaint-now shows one count that changed, as every one
            // in the run does: the floor is what showing the counts costs.
            auto *count = dialog->findChild<QLabel *>(QString(name::TotalStrings));
            watch.start();
            qint64 repainted = 0;
            for (qint64 i = 1; i <= calls.yields; ++i) {
                ui::yield();
                // Repaints spread evenly between the yields, as in the run.
                for (; repainted * calls.yields < i * calls.repaints; ++repainted) {
                    count->setText(countText(double(repainted + 1)));
                    dialog->repaintNow();
                }
            }
            watch.stop();
            dialog->unload();
        });
        ui::showModal(dialog);
        state.SetIterationTime(watch.seconds());
    }
    state.counters["yields"] = double(calls.yields);
    state.counters["repaints"] = double(calls.repaints);
}

} // namespace

BENCHMARK(BM_Reading)->Name("reading/dlgWorking")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.5);
BENCHMARK(BM_ReadingFloor)->Name("reading/floor")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.5);
