// The reading loop and the filter pass alone: no window, so yield and
// repaint-now cost nothing and what is left is the core's own work (with
// reading the file, which the page cache holds after the first run). Each
// text is also read by a plain reference loop that does the same work per
// character with the counts kept as integers, which the core is held against.

#include <benchmark/benchmark.h>

#include "count_label.h"
#include "filter_pass.h"
#include "no_window.h"
#include "reading_loop.h"
#include "reference_loop.h"
#include "shared_state.h"
#include "texts.h"

namespace {

bool coreLoop(const QString &path, NoWindow &window)
{
    const ReadingOutcome outcome = ReadingLoop(path, window);
    return outcome.opened && !outcome.tableFull && !outcome.readFailed;
}

template <bool Reference>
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

        if (!(Reference ? ReferenceLoop(path, window) : coreLoop(path, window))) {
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

template <bool Reference>
void BM_AddressText(benchmark::State &state)
{
    static const QStringList text = addressText();
    readAndFilter<Reference>(state, text, SharedState::TableSize);
}

template <bool Reference>
void BM_PathLine(benchmark::State &state)
{
    static const QStringList text{pathLine()};
    readAndFilter<Reference>(state, text, 1);
}

template <bool Reference>
void BM_WordsLine(benchmark::State &state)
{
    static const QStringList text{wordsLine()};
    readAndFilter<Reference>(state, text, 1);
}

} // namespace

BENCHMARK(BM_AddressText<false>)->Name("core/a_address_text")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AddressText<true>)->Name("core/a_reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PathLine<false>)->Name("core/b_path_line")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PathLine<true>)->Name("core/b_reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WordsLine<false>)->Name("core/c_words_line")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WordsLine<true>)->Name("core/c_reference")->Unit(benchmark::kMillisecond)->UseRealTime();
