// Bringing the status dialog up to date after one count changed: its
// repaint-now against repainting the whole dialog, and against the same
// count label painted through its paintEvent instead of drawn straight into
// the window (what drawing straight away earns). Then the filter pass of
// text (a)'s table: how often it paints the progress bar, against how many
// distinct pictures the bar shows.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QSet>
#include <QTimer>

#include <chrono>

#include "count_label.h"
#include "count_label_widget.h"
#include "dlg_filter.h"
#include "dlg_working.h"
#include "gui_bench.h"
#include "names.h"
#include "no_window.h"
#include "paint_counter.h"
#include "reading_loop.h"
#include "shared_state.h"
#include "shown_count_label.h"
#include "texts.h"

namespace {

template <class Repaint>
void afterOneCount(benchmark::State &state, Repaint repaint)
{
    DlgWorking *dialog = idleDialog();
    ShownCountLabel label(dialog->findChild<QLabel *>(QString(name::TotalStrings)));
    int count = 0;
    for (auto _ : state) {
        label.setCaption(countText(++count));
        repaint(dialog);
    }
}

void BM_RepaintNow(benchmark::State &state)
{
    afterOneCount(state, [](DlgWorking *d) { d->repaintNow(); });
}

// The count label's two ways of painting a new count, one after the other
// in turn, so that both see the same machine: drawn straight into the
// window, and through paintEvent. Each one's time per count is a counter.
void BM_RepaintNowBothWays(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    DlgWorking *dialog = idleDialog();
    ShownCountLabel label(dialog->findChild<QLabel *>(QString(name::TotalStrings)));
    int count = 0;
    Clock::duration ways[2] = {};
    for (auto _ : state) {
        for (int way = 0; way < 2; ++way) {
            ui::CountLabelWidget::setDrawnStraightAway(way == 0);
            const Clock::time_point start = Clock::now();
            label.setCaption(countText(++count));
            dialog->repaintNow();
            ways[way] += Clock::now() - start;
        }
    }
    ui::CountLabelWidget::setDrawnStraightAway(true);
    const auto us = [&state](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / double(state.iterations());
    };
    state.counters["straight_us"] = us(ways[0]);
    state.counters["paint_event_us"] = us(ways[1]);
}

void BM_RepaintFull(benchmark::State &state)
{
    // Every control marked first: repaint() alone leaves out the counts,
    // which paint all of their own area.
    afterOneCount(state, [](DlgWorking *d) {
        for (QWidget *w : d->findChildren<QWidget *>())
            w->update();
        d->repaint();
    });
}

// The distinct pictures a bar of that size and style shows for the values
// min to max, as a plain bar paints them.
int distinctPictures(const QProgressBar &like, int min, int max)
{
    QProgressBar bar;
    bar.setTextVisible(like.isTextVisible());
    bar.setFont(like.font());
    bar.resize(like.size());
    bar.setRange(min, max);
    QSet<size_t> seen;
    for (int value = min; value <= max; ++value) {
        bar.setValue(value);
        const QImage picture = bar.grab().toImage();
        seen.insert(qHashBits(picture.constBits(), size_t(picture.sizeInBytes())));
    }
    return int(seen.size());
}

void BM_FilterPaints(benchmark::State &state)
{
    // The token table as reading text (a) leaves it.
    NoWindow counting;
    shared() = SharedState{};
    ReadingLoop(textFile(addressText()), counting);
    DlgWorking *working = idleDialog();
    ShownCountLabel(working->findChild<QLabel *>(QString(name::TotalSitez))).setCaption(counting.sitez.caption());
    const SharedState table = shared();

    int paints = 0;
    int distinct = 0;
    for (auto _ : state) {
        shared() = table;
        auto *dialog = new DlgFilter;
        ui::stopTimers(dialog);
        auto *bar = dialog->findChild<QProgressBar *>(QString(name::pbFilter));
        PaintCounter counter;
        QTimer::singleShot(0, dialog, [&] {
            for (int i = 0; i < 10; ++i)   // shown and painted once
                QCoreApplication::processEvents();
            if (!distinct)
                distinct = distinctPictures(*bar, 0, qMin(int(countValue(counting.sitez.caption())), SharedState::TableLast));
            bar->installEventFilter(&counter);
            dialog->EventStarter_Timer();
        });
        ui::showModal(dialog, working);
        paints = counter.paints;
    }
    state.counters["paints"] = paints;
    state.counters["distinct"] = distinct;
    shared() = SharedState{};
}

} // namespace

BENCHMARK(BM_RepaintNow)->Name("repaint/now")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RepaintNowBothWays)->Name("repaint/both_ways")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RepaintFull)->Name("repaint/full")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FilterPaints)->Name("filter/pbFilter")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
