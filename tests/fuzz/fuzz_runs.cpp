// libFuzzer target: one input is one process session of successive runs.
// The input is cut at every "\n#next#\n" into files; each file goes through
// the program's own reading loop (LineReader, ParseLine, the lines count),
// and then the filter pass with the URL assembler runs, all on the one
// shared record, as runs of one session do. After every line and every run the
// invariants below are checked; a broken one aborts with its reason.
//
// A slot one past the table would still lie inside the shared record, where
// neither sanitizer sees it, so the fakes check the index at the moment each
// slot is used: the tokenizer yields just before it appends a character to
// Tokens(TokenIndex), and the pass sets the progress value once per slot.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "count_label.h"
#include "filter_pass.h"
#include "reading_loop.h"
#include "separators.h"
#include "shared_state.h"

namespace {

constexpr char Cut[] = "\n#next#\n";

[[noreturn]] void broken(const char *what, long long a = 0, long long b = 0)
{
    std::fprintf(stderr, "invariant broken: %s (%lld, %lld)\n", what, a, b);
    std::abort();
}

#define CHECK(cond, ...) do { if (!(cond)) broken(#cond __VA_OPT__(,) __VA_ARGS__); } while (0)

void checkSiteCount(const QString &caption);

// Checked after every whole line: the loop raises the lines count once per
// line it has handed to ParseLine in full.
struct LinesCount : CountLabel
{
    QString text = QStringLiteral("0");
    const CountCaption *sitez = nullptr;
    qint16 before = shared().TokenIndex;   // TokenIndex before the line

    QString caption() const override { return text; }
    void setCaption(const QString &t) override
    {
        text = t;
        CHECK(shared().TokenIndex > before, before);   // every line takes a slot
        before = shared().TokenIndex;
        checkSiteCount(sitez->caption());
    }
};

struct FakeDialog : ReadingWindow
{
    CountCaption strings, sitez;
    LinesCount lines;
    FakeDialog() { lines.sitez = &sitez; }
    CountLabel &TotalLines() override { return lines; }
    CountLabel &TotalStrings() override { return strings; }
    CountLabel &TotalSitez() override { return sitez; }
    void repaintNow() override {}
    void yield() override
    {
        const SharedState &s = shared();
        CHECK(s.TokenIndex >= 0 && s.TokenIndex <= SharedState::TableLast, s.TokenIndex);
    }
};

struct Progress : ProgressSink
{
    int min = 0, max = -1, last = -1;
    void setRange(int lo, int hi) override
    {
        min = lo;
        max = hi;
    }
    void setValue(int v) override
    {
        CHECK(v >= min && v <= max && v <= SharedState::TableLast, v, max);
        CHECK(shared().UrlIndex <= v, shared().UrlIndex, v);   // no entry above the slot examined
        last = v;
    }
};

// Where the path part of a URL entry starts; its length when it has none.
qsizetype pathStart(const QString &entry)
{
    for (qsizetype i = 0; i < entry.size(); ++i) {
        if (isPathSeparator(entry[i].unicode()))
            return i;
    }
    return entry.size();
}

// What the assembler may do to a stored path token: put a separator in front.
bool sameOrPrefixed(const QString &before, const QString &now)
{
    if (now == before)
        return true;
    const QChar sep = before.contains(u'/') ? u'/' : u'\\';
    return holdsPathSeparator(before) && !isPathSeparator(before.front().unicode()) && now == sep + before;
}

// Every token stored so far, as it must still stand.
std::vector<QString> stored;

void checkStored(bool afterPass)
{
    const SharedState &s = shared();
    CHECK(s.TokenIndex >= 0 && s.TokenIndex <= SharedState::TableSize, s.TokenIndex);
    CHECK(size_t(s.TokenIndex) >= stored.size(), s.TokenIndex, stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        const QString &now = s.Tokens[i];
        if (afterPass ? !sameOrPrefixed(stored[i], now) : now != stored[i])
            broken("a stored token changed", i);
        stored[i] = now;
    }
    for (int i = int(stored.size()); i < s.TokenIndex; ++i)
        stored.push_back(s.Tokens[i]);
    // After a whole line the slot at TokenIndex and all after it are untouched.
    for (int i = s.TokenIndex; i <= SharedState::TableLast; ++i)
        CHECK(s.Tokens[i].isEmpty(), i);
}

void checkSiteCount(const QString &caption)
{
    const double sitez = countValue(caption);
    CHECK(sitez >= 0 && sitez <= SharedState::TableLast, qint64(sitez));
    CHECK(caption == countText(sitez));   // plain digits
}

// One run: the reading loop of the status dialog, then the filter pass.
void run(const QString &path, const QByteArray &bytes)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        broken("can't write the run's file");
    out.close();

    FakeDialog dialog;
    const ReadingOutcome outcome = ReadingLoop(path, dialog);
    CHECK(outcome.opened);
    checkSiteCount(dialog.sitez.caption());
    checkStored(false);   // whole-table checks once a run: cheap enough to fuzz fast
    CHECK(!outcome.readFailed);
    // Without a full table each break (LF, CR LF, lone CR) ends one line,
    // and bytes after the last break make one more.
    const bool full = outcome.tableFull;
    if (!full) {
        const qsizetype breaks = bytes.count('\n') + bytes.count('\r') - bytes.count("\r\n");
        const bool finalBreak = bytes.endsWith('\n') || bytes.endsWith('\r');
        CHECK(outcome.linesRead == breaks + (finalBreak || bytes.isEmpty() ? 0 : 1), outcome.linesRead, breaks);
    }
    CHECK(countValue(dialog.lines.caption()) == outcome.linesRead, outcome.linesRead);

    Progress progress;
    const QString sitezCaption = dialog.sitez.caption();
    const QStringList items = FilterPass(countValue(sitezCaption), progress);
    const SharedState &s = shared();
    const int bound = int(countValue(sitezCaption));
    CHECK(progress.max == bound && progress.last == bound, progress.last, bound);
    CHECK(s.UrlIndex >= -1 && s.UrlIndex <= bound, s.UrlIndex, bound);
    checkStored(true);

    // Every item is a non-empty entry of Urls, in table order: a host with
    // at most its path, or a path alone (a second path in a row).
    qsizetype next = 0;
    for (const QString &item : items) {
        CHECK(!item.isEmpty());
        const qsizetype host = pathStart(item);
        CHECK(host == 0 || item.left(host).indexOf(u'.') >= 1, host);
        while (next <= s.UrlIndex && s.Urls[next] != item)
            ++next;
        CHECK(next <= s.UrlIndex, next);
        ++next;
    }
    for (int i = s.UrlIndex + 1; i <= SharedState::TableLast && i >= 0; ++i)
        CHECK(s.Urls[i].isEmpty(), i);
}

QString *filePath = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir;
    if (!dir.isValid())
        broken("no temporary folder");
    filePath = new QString(dir.filePath(QStringLiteral("run.txt")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    shared() = SharedState{};   // a fresh session per input
    stored.clear();
    const char *p = reinterpret_cast<const char *>(data);
    const char *end = p + size;
    const size_t cutLength = sizeof Cut - 1;
    for (;;) {
        const void *hit = memmem(p, end - p, Cut, cutLength);
        const char *stop = hit ? static_cast<const char *>(hit) : end;
        run(*filePath, QByteArray(p, stop - p));
        if (!hit)
            break;
        p = stop + cutLength;
    }
    return 0;
}
