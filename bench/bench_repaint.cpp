// Bringing the status dialog up to date on screen after one count changed:
// its repaint-now against repainting the whole dialog.

#include <benchmark/benchmark.h>

#include <QLabel>
#include <QTimer>

#include "count_label.h"
#include "dlg_working.h"
#include "gui_bench.h"
#include "shown_count_label.h"
#include "names.h"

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

} // namespace

BENCHMARK(BM_RepaintNow)->Name("repaint/now")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RepaintFull)->Name("repaint/full")->Unit(benchmark::kMicrosecond)->UseRealTime();
