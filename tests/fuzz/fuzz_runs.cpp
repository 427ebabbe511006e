// libFuzzer target: one input is one process session of successive runs.
// Its first three bytes shape the reads: byte 0 is the size of each read
// (0: the program's 64 KB), and bytes 1 and 2, when not both 0, make a read
// of the last run fail at an offset they give. The rest is cut at every
// "\n#next#\n" into files; each file goes through the program's own
// reading loop (LineReader, ParseLine, the lines count), and then the filter
// pass with the URL assembler runs, all on the one shared record, as runs of
// one session do.
//
// After every run the program is compared with a plain reference model
// (reference_model.h) run on the same bytes: every token slot, TokenIndex,
// TokenFresh, the three counts, how reading ended, every URL slot, UrlIndex,
// PathJoined and the items listed. Invariants are checked besides, after
// every line and every run; a broken one aborts with its reason.
//
// A slot one past the table would still lie inside the shared record, where
// neither sanitizer sees it, so the fakes check the index at the moment each
// slot is used: the tokenizer yields just before it appends a character to
// Tokens(TokenIndex), and the pass sets the progress value once per slot.
// (The reader yields too, between the reads of a long line, when the table
// may be full; a write past it would still show against the model.)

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
#include "line_reader.h"
#include "reading_loop.h"
#include "reference_model.h"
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
    const MemoryCountLabel *sitez = nullptr;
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
    MemoryCountLabel strings, sitez;
    LinesCount lines;
    FakeDialog() { lines.sitez = &sitez; }
    CountLabel &TotalLines() override { return lines; }
    CountLabel &TotalStrings() override { return strings; }
    CountLabel &TotalSitez() override { return sitez; }
    void repaintNow() override {}
    // The tokenizer yields only with a slot to build in. The reader also
    // yields between the reads of a long line, before the tokenizer has seen
    // it, so it may find the table already full.
    void yield() override
    {
        const SharedState &s = shared();
        CHECK(s.TokenIndex >= 0 && s.TokenIndex <= SharedState::TableSize, s.TokenIndex);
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

// The program's record against the model's, slot by slot.
void compareWithModel(const model::Session &m)
{
    const SharedState &s = shared();
    CHECK(s.TokenIndex == m.TokenIndex, s.TokenIndex, m.TokenIndex);
    CHECK(s.TokenFresh == m.TokenFresh, s.TokenFresh, m.TokenFresh);
    CHECK(s.UrlIndex == m.UrlIndex, s.UrlIndex, m.UrlIndex);
    CHECK(s.PathJoined == m.PathJoined, s.PathJoined, m.PathJoined);
    for (int i = 0; i < SharedState::TableSize; ++i) {
        if (s.Tokens[i] != m.Tokens[i])
            broken("a token differs from the model's", i, s.Tokens[i].size());
        if (s.Urls[i] != m.Urls[i])
            broken("a URL differs from the model's", i, s.Urls[i].size());
    }
}

// One run: the reading loop of the status dialog, then the filter pass.
void run(const QString &path, const QByteArray &bytes, LineReader::Reads reads, model::Session &m)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        broken("can't write the run's file");
    out.close();

    FakeDialog dialog;
    LineReader reader(reads);
    const ReadingOutcome outcome = ReadingLoop(path, dialog, reader);
    CHECK(outcome.opened);
    checkSiteCount(dialog.sitez.caption());
    checkStored(false);   // whole-table checks once a run: cheap enough to fuzz fast
    CHECK(!outcome.changed);

    const model::Reading expected = model::read(m, bytes, reads.failAt);
    CHECK(dialog.lines.caption() == expected.TotalLines, outcome.linesRead);
    CHECK(dialog.strings.caption() == expected.TotalStrings);
    CHECK(dialog.sitez.caption() == expected.TotalSitez);
    CHECK(outcome.tableFull == expected.tableFull, outcome.tableFull);
    // With a full table the loop stops before the read that would fail.
    if (!outcome.tableFull)
        CHECK(outcome.readFailed == expected.readFailed, outcome.readFailed);
    compareWithModel(m);

    // Without a full table or a failed read each break (LF, CR LF, lone CR)
    // ends one line, and bytes after the last break make one more.
    const bool full = outcome.tableFull;
    if (!full && !outcome.readFailed) {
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
    CHECK(progress.min == 0 && progress.max == bound && progress.last == bound, progress.last, bound);
    CHECK(s.UrlIndex >= -1 && s.UrlIndex <= bound, s.UrlIndex, bound);
    checkStored(true);

    CHECK(items == model::filter(m, sitezCaption), items.size());
    compareWithModel(m);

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
    if (size < 3)
        return -1;   // no shape for the reads: not worth keeping
    LineReader::Reads reads;
    if (data[0] != 0)
        reads.chunkBytes = data[0];
    const qint64 failure = data[1] << 8 | data[2];

    shared() = SharedState{};   // a fresh session per input
    model::Session m;
    stored.clear();
    const char *p = reinterpret_cast<const char *>(data) + 3;
    const char *end = reinterpret_cast<const char *>(data) + size;
    const size_t cutLength = sizeof Cut - 1;
    for (;;) {
        const void *hit = memmem(p, end - p, Cut, cutLength);
        const char *stop = hit ? static_cast<const char *>(hit) : end;
        const qint64 bytes = stop - p;
        // From 0 up to one past the end, where the read that finds the end fails.
        if (!hit && failure != 0)
            reads.failAt = (failure - 1) % (bytes + 1);
        run(*filePath, QByteArray(p, bytes), reads, m);
        if (!hit)
            break;
        p = stop + cutLength;
    }
    return 0;
}
