// The whole reading phase in the real status dialog, reading a real file,
// against what it is made of: as many bare full passes of the event loop as
// the text has characters (one yield per character is the design's floor),
// and as many of our yields and repaint-now calls in a bare loop on the same
// dialog, each repaint showing one changed count.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <chrono>

#include "count_label.h"
#include "dlg_filter.h"
#include "dlg_working.h"
#include "event_pump.h"
#include "gui_bench.h"
#include "shown_count_label.h"
#include "main_window.h"
#include "names.h"
#include "reading_loop.h"
#include "shared_state.h"
#include "texts.h"

namespace {

using Clock = std::chrono::steady_clock;

// Stops at the moment the dialog hands over to the filter dialog: as that
// one is shown. Installed on every run alike.
class Stopwatch : public QObject
{
public:
    Stopwatch() { qApp->installEventFilter(this); }
    ~Stopwatch() override { qApp->removeEventFilter(this); }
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
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !stopped_ && object->objectName() == QLatin1String(name::dlgFilter)) {
            stop();
            // The filter pass follows untimed; no need to wait out its start.
            static_cast<QWidget *>(object)->findChild<QTimer *>(QString(name::EventStarter))->start(0);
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
        MemoryCountLabel lines, strings, sitez;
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

void resetBetweenRuns(const QString &path)
{
    shared() = SharedState{};
    mainWindow()->findChild<QListWidget *>(QString(name::lstSitesList))->clear();
    mainWindow()->findChild<QLineEdit *>(QString(name::txtFileName))->setText(path);
}

// One reading phase of the file through the real dialog per iteration.
void readFile(benchmark::State &state, const QString &path, const QStringList &lines, int tokenIndexAfter)
{
    qsizetype chars = 0;
    for (const QString &line : lines)
        chars += line.size();
    for (auto _ : state) {
        resetBetweenRuns(path);
        DlgWorking *dialog = newDialog();
        Stopwatch watch;
        QTimer::singleShot(0, dialog, [&] {
            watch.start();
            dialog->EventStarter_Timer();
        });
        ui::showModal(dialog);
        if (!watch.stopped() || shared().TokenIndex != tokenIndexAfter) {
            state.SkipWithError("the run did not read the whole text");
            return;
        }
        state.SetIterationTime(watch.seconds());
    }
    state.counters["chars"] = double(chars);
    resetBetweenRuns(QString());
}

// Runs body inside a modal dialog, as the reading loop runs, and times it.
template <class Body>
void inModalDialog(benchmark::State &state, Body body)
{
    for (auto _ : state) {
        resetBetweenRuns(QString());
        DlgWorking *dialog = newDialog();
        Stopwatch watch;
        QTimer::singleShot(0, dialog, [&] {
            watch.start();
            body(dialog);
            watch.stop();
            dialog->unload();
        });
        ui::showModal(dialog);
        state.SetIterationTime(watch.seconds());
    }
}

void BM_Reading(benchmark::State &state)
{
    static const QStringList text = addressText();
    static const QString path = textFile(text);
    readFile(state, path, text, SharedState::TableSize);
}

void BM_BarePasses(benchmark::State &state)
{
    static const Calls calls = callsOfAddressText();
    inModalDialog(state, [](DlgWorking *) {
        for (qint64 i = 0; i < calls.yields; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    });
    state.counters["passes"] = double(calls.yields);
}

void BM_ReadingFloor(benchmark::State &state)
{
    static const Calls calls = callsOfAddressText();
    inModalDialog(state, [](DlgWorking *dialog) {
        // Each repaint-now shows one count that changed, as every one in the
        // run does: the floor is what showing the counts costs.
        ShownCountLabel count(dialog->findChild<QLabel *>(QString(name::TotalStrings)));
        qint64 repainted = 0;
        for (qint64 i = 1; i <= calls.yields; ++i) {
            ui::yield();
            // Repaints spread evenly between the yields, as in the run.
            for (; repainted * calls.yields < i * calls.repaints; ++repainted) {
                count.setCaption(countText(double(repainted + 1)));
                dialog->repaintNow();
            }
        }
    });
    state.counters["yields"] = double(calls.yields);
    state.counters["repaints"] = double(calls.repaints);
}

// One line of each kind, short enough for a run to take a moment.
constexpr qsizetype LineChars = 16 * 1024;

void BM_PathLine(benchmark::State &state)
{
    static const QStringList text{pathLine(LineChars)};
    static const QString path = textFile(text);
    readFile(state, path, text, 1);
}

void BM_WordsLine(benchmark::State &state)
{
    static const QStringList text{wordsLine(LineChars)};
    static const QString path = textFile(text);
    readFile(state, path, text, 1);
}

void BM_SeparatorsLine(benchmark::State &state)
{
    static const QStringList text{separatorsLine(LineChars)};
    static const QString path = textFile(text);
    readFile(state, path, text, 1);
}

} // namespace

BENCHMARK(BM_Reading)->Name("reading/dlgWorking")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.5);
BENCHMARK(BM_BarePasses)->Name("reading/bare_passes")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.5);
BENCHMARK(BM_ReadingFloor)->Name("reading/floor")->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.5);
BENCHMARK(BM_PathLine)->Name("reading/path_line")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_WordsLine)->Name("reading/words_line")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SeparatorsLine)->Name("reading/separators_line")->Unit(benchmark::kMillisecond)->UseManualTime();
