// What each action on the result list costs with one huge entry in it (a
// 5 MB URL, as one long line of minified script gives): a window that does
// any of them holds up everything else for as long.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>

#include <chrono>

#include "browser_url.h"
#include "controls.h"
#include "desktop.h"
#include "gui_bench.h"
#include "main_window.h"
#include "names.h"
#include "sorted_list.h"

namespace {

using Clock = std::chrono::steady_clock;

// Built once and handed out by reference, so later calls don't build the five million characters
// again.
const QString &hugeEntry()
{
    static const QString entry = QStringLiteral("cdn.example.com/app.js?") + QString(5'000'000, u'x');
    return entry;
}

// 801 entries: 800 short ones of at most 33 characters, all different, and the huge one last.
QStringList entries()
{
    QStringList out;
    for (int i = 0; i < 800; ++i)
        out << QStringLiteral("www.site%1.example.com/page.html").arg(i);
    out << hugeEntry();
    return out;
}

// The list must be visible, because repaint() paints nothing on a hidden widget and settle() would
// then leave painting out of the time.
QListWidget *resultList()
{
    auto *list = mainWindow()->findChild<QListWidget *>(QString(name::lstSitesList));
    list->setVisible(true);
    return list;
}

// Told apart by length alone: 5,000,023 characters against 33 at most. The benchmarks use the
// result unchecked, so the list must hold entries() when this is called.
QListWidgetItem *hugeItem(QListWidget *list)
{
    for (int i = 0; i < list->count(); ++i) {
        if (ui::itemText(list->item(i)).size() == hugeEntry().size())
            return list->item(i);
    }
    return nullptr;
}

// Everything the action left for the event loop, painting included, is done
// before the clock stops.
void settle(QListWidget *list)
{
    QApplication::processEvents();
    list->viewport()->repaint();
}

// Fills the list once, off the clock, then times action plus settle() per iteration. The list
// isn't reset in between, so an action has to cope with the state its last run left.
template <class Action>
void timed(benchmark::State &state, Action action)
{
    QListWidget *list = resultList();
    list->clear();
    ui::addSortedItems(list, entries());
    settle(list);
    for (auto _ : state) {
        const auto start = Clock::now();
        action(list);
        settle(list);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    list->clear();
}

// Doesn't go through timed(), which fills the list before its clock starts. Here the emptying and
// its repaint are settled first, so only the adding counts.
void BM_Add(benchmark::State &state)
{
    QListWidget *list = resultList();
    const QStringList found = entries();
    for (auto _ : state) {
        list->clear();
        settle(list);
        const auto start = Clock::now();
        ui::addSortedItems(list, found);
        settle(list);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    list->clear();
}

void BM_Select(benchmark::State &state)
{
    timed(state, [](QListWidget *list) {
        // From the second iteration on the item would otherwise still be selected, with no new
        // selection to make.
        list->clearSelection();
        QListWidgetItem *item = hugeItem(list);
        list->setCurrentItem(item);
        list->scrollToItem(item);
    });
}

void BM_ScrollAlong(benchmark::State &state)
{
    timed(state, [](QListWidget *list) {
        list->scrollToItem(hugeItem(list));
        QScrollBar *bar = list->horizontalScrollBar();
        // Swaps between the two ends, since setting the maximum each time would move nothing after
        // the first iteration.
        bar->setValue(bar->value() == bar->maximum() ? 0 : bar->maximum());
    });
}

void BM_CopyAll(benchmark::State &state)
{
    timed(state, [](QListWidget *list) { ui::copyText(ui::itemTexts(list).join(u'\n')); });
}

void BM_Open(benchmark::State &state)
{
    timed(state, [](QListWidget *list) {
        // Only working out the address is timed; DoNotOptimize keeps the otherwise unused result
        // from being optimised away.
        benchmark::DoNotOptimize(browserUrl(ui::itemText(hugeItem(list)), ui::longestBrowserAddress()).refusal);
    });
}

} // namespace

// UseManualTime reports what SetIterationTime was given, so the untimed preparation stays out of
// the figure.
BENCHMARK(BM_Add)->Name("list/add")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Select)->Name("list/select")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ScrollAlong)->Name("list/scroll")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_CopyAll)->Name("list/copy_all")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Open)->Name("list/open")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
