// The reading loop and the filter pass alone: no window, so yield and
// repaint-now cost nothing and what is left is the core's own work (with
// reading the file, which the page cache holds after the first run).

#include <benchmark/benchmark.h>

#include "count_label.h"
#include "filter_pass.h"
#include "reading_loop.h"
#include "shared_state.h"
#include "texts.h"

namespace {

struct NoWindow : ReadingWindow, ProgressSink
{
    CountCaption lines, strings, sitez;

    CountLabel &TotalLines() override { return lines; }
    CountLabel &TotalStrings() override { return strings; }
    CountLabel &TotalSitez() override { return sitez; }
    void repaintNow() override {}
    void yield() override {}

    void setRange(int, int) override {}
    void setValue(int) override {}
};

void readAndFilter(benchmark::State &state, const QStringList &lines, int tokenIndexAfter)
{
    const QString path = textFile(lines);
    qsizetype chars = 0;
    for (const QString &line : lines)
        chars += line.size();

    for (auto _ : state) {
        state.PauseTiming();
        shared() = SharedState{};
        NoWindow window;
        state.ResumeTiming();

        const ReadingOutcome outcome = ReadingLoop(path, window);
        if (!outcome.opened || outcome.tableFull || outcome.readFailed) {
            state.SkipWithError("the text did not read cleanly: it is not what this benchmark means to read");
            return;
        }
        const QStringList sites = FilterPass(countValue(window.sitez.caption()), window);
        benchmark::DoNotOptimize(sites.size());

        if (shared().TokenIndex != tokenIndexAfter) {
            state.SkipWithError("the text took an unexpected number of slots");
            return;
        }
    }
    state.counters["chars"] = double(chars);
}
void BM_Core_AddressText(benchmark::State &state)
{
    static const QStringList text = addressText();
    readAndFilter(state, text, SharedState::TableSize);
}

void BM_Core_PathLine(benchmark::State &state)
{
    static const QStringList text{pathLine()};
    readAndFilter(state, text, 1);
}

void BM_Core_WordsLine(benchmark::State &state)
{
    static const QStringList text{wordsLine()};
    readAndFilter(state, text, 1);
}

} // namespace

BENCHMARK(BM_Core_AddressText)->Name("core/a_address_text")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Core_PathLine)->Name("core/b_path_line")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Core_WordsLine)->Name("core/c_words_line")->Unit(benchmark::kMillisecond)->UseRealTime();
