// The reading loop and the filter pass alone: no window, so yield and
// repaint-now cost nothing and what is left is the core's own work (with
// reading the file, which the page cache holds after the first run). Each
// text is also read by a plain reference loop that does the same work per
// character with the counts kept as integers, which the core is held against.

#include <benchmark/benchmark.h>

#include "count_label.h"
#include "filter_pass.h"
#include "line_reader.h"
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

struct Counts
{
    qint64 lines = 0;
    qint64 strings = 0;
    int sitez = 0;
};

// The tokenizer's steps written plainly: the same calls to the window, the
// same slots, but integer counts and a cleared slot that keeps its memory.
LineParsed referenceLine(const QString &line, ParseLineWindow &window, Counts &counts)
{
    SharedState &s = shared();
    s.TokenFresh = -1;
    bool path = false, dot = false;
    for (qsizetype p = 0; p < line.size(); ++p) {
        if (s.TokenIndex > SharedState::TableLast)
            return LineParsed::TableFull;
        window.yield();
        const char16_t ch = line[p].unicode();
        QString &token = s.Tokens[s.TokenIndex];
        if (path || isTokenChar(ch) || (s.TokenFresh == 0 && token.isEmpty())) {
            s.TokenFresh = 0;
            token.append(QChar(ch));
            path = path || isPathSeparator(ch);
            dot = dot || ch == u'.';
            continue;
        }
        ++counts.strings;
        window.repaintNow();
        if (dot) {
            ++s.TokenIndex;
            s.TokenFresh = -1;
            counts.sitez = qMin<int>(s.TokenIndex, SharedState::TableLast);
            window.repaintNow();
        } else {
            token.resize(0);
        }
        path = dot = false;
    }
    if (s.TokenIndex <= SharedState::TableLast)
        ++s.TokenIndex;
    return LineParsed::Whole;
}

// The reading loop's steps with the same reader, counting lines as an integer.
bool referenceLoop(const QString &path, NoWindow &window)
{
    LineReader file;
    if (!file.open(path))
        return false;
    Counts counts;
    while (!file.atEnd()) {
        if (referenceLine(file.readLine(), window, counts) != LineParsed::Whole)
            return false;
        ++counts.lines;
        window.repaintNow();
    }
    window.lines.setCaption(countText(double(counts.lines)));
    window.strings.setCaption(countText(double(counts.strings)));
    window.sitez.setCaption(countText(counts.sitez));
    return !file.failed();
}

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

        if (!(Reference ? referenceLoop(path, window) : coreLoop(path, window))) {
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
