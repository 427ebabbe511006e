// A yield with nothing pending against a bare full pass of the event loop,
// and how promptly each hands over what does come: a 1000 ms timer tick and,
// on a real X server, a pointer motion from the server.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <chrono>

#include "dlg_working.h"
#include "event_pump.h"
#include "gui_bench.h"
#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

void fullPass()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Brings the idle dialog to rest: whatever its showing left queued is handled.
void settle()
{
    idleDialog();
    for (int i = 0; i < 20; ++i)
        fullPass();
}

void BM_YieldOurs(benchmark::State &state)
{
    settle();
    for (auto _ : state)
        ui::yield();
    int skipped = 0;
    for (int i = 0; i < 1000; ++i)
        skipped += ui::platform::nothingPending() ? 1 : 0;
    state.counters["skipped"] = skipped / 1000.0;
}

void BM_YieldFullPass(benchmark::State &state)
{
    settle();
    for (auto _ : state)
        fullPass();
}

// How long after it fell due a 1000 ms tick is handled. The timer is precise,
// so what is late is the yield's doing, not the timer's rounding.
template <void (*Yield)()>
void BM_TickLatency(benchmark::State &state)
{
    settle();
    double lateUs = 0;
    for (auto _ : state) {
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        Clock::time_point fired;
        bool done = false;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            fired = Clock::now();
            done = true;
        });
        const Clock::time_point due = Clock::now() + std::chrono::milliseconds(1000);
        timer.start(1000);
        while (!done)
            Yield();
        lateUs += std::chrono::duration<double, std::micro>(fired - due).count();
    }
    state.counters["late_us"] = lateUs / double(state.iterations());
}

// Notes when the window hears of a pointer motion.
class MotionWatch : public QObject
{
public:
    bool seen = false;
    Clock::time_point at;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove && !seen) {
            at = Clock::now();
            seen = true;
        }
        return false;
    }
};

// From moving the pointer over the dialog to its window handling the motion
// event the X server sends back.
template <void (*Yield)()>
void BM_XInputLatency(benchmark::State &state)
{
    settle();
    DlgWorking *dialog = idleDialog();
    MotionWatch watch;
    dialog->windowHandle()->installEventFilter(&watch);
    const QPoint spots[] = {dialog->mapToGlobal(QPoint(30, 30)), dialog->mapToGlobal(QPoint(60, 50))};
    double afterUs = 0;
    int n = 0;
    for (auto _ : state) {
        watch.seen = false;
        const Clock::time_point sent = Clock::now();
        QCursor::setPos(spots[n++ % 2]);
        while (!watch.seen) {
            Yield();
            if (Clock::now() - sent > std::chrono::seconds(2)) {
                state.SkipWithError("the X server sent no motion event");
                break;
            }
        }
        afterUs += std::chrono::duration<double, std::micro>(watch.at - sent).count();
        for (int i = 0; i < 50; ++i)   // the motion's aftermath (enter, hover) handled
            fullPass();
    }
    dialog->windowHandle()->removeEventFilter(&watch);
    state.counters["after_us"] = afterUs / double(state.iterations());
}

} // namespace

void registerPlatformBenchmarks(const QString &platform)
{
    if (platform != QLatin1String("xcb"))
        return;
    benchmark::RegisterBenchmark("latency/x_input_full_pass", BM_XInputLatency<fullPass>)
        ->Iterations(200)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark("latency/x_input_ours", BM_XInputLatency<ui::yield>)
        ->Iterations(200)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(BM_YieldOurs)->Name("yield/ours")->Unit(benchmark::kNanosecond)->UseRealTime();
BENCHMARK(BM_YieldFullPass)->Name("yield/full_pass")->Unit(benchmark::kNanosecond)->UseRealTime();
BENCHMARK(BM_TickLatency<fullPass>)->Name("latency/tick_full_pass")->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TickLatency<ui::yield>)->Name("latency/tick_ours")->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
