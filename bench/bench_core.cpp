// The tokenizer and the filter pass alone: no window, so yield and
// repaint-now cost nothing and what is left is the core's own work.

#include <benchmark/benchmark.h>

#include "count_label.h"
#include "filter_pass.h"
#include "parse_line.h"
#include "shared_state.h"
#include "texts.h"

namespace {

struct NoWindows : ParseLineWindow, FilterWindows
{
    CountCaption strings, sitez;
    QStringList sites;

    CountLabel &TotalStrings() override { return strings; }
    CountLabel &TotalSitez() override { return sitez; }
    void repaintNow() override {}
    void yield() override {}

    QString siteCountCaption() const override { return sitez.caption(); }
    void setProgressMin(int) override {}
    void setProgressMax(int) override {}
    void setProgressValue(int) override {}
    void addSite(const QString &url) override { sites << url; }
    void showSiteList() override {}
    void showMakeList() override {}
    void showCallCute() override {}
};

void readAndFilter(benchmark::State &state, const QStringList &lines, int tokenIndexAfter)
{
    qsizetype chars = 0;
    for (const QString &line : lines)
        chars += line.size();

    for (auto _ : state) {
        state.PauseTiming();
        shared() = SharedState{};
        NoWindows windows;
        state.ResumeTiming();

        for (const QString &line : lines) {
            if (ParseLine(line, windows) != LineParsed::Whole) {
                state.SkipWithError("the token table filled: the text is not what this benchmark means to read");
                return;
            }
        }
        FilterPass(windows);
        benchmark::DoNotOptimize(windows.sites.size());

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
