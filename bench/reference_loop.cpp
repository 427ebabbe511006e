// The plain reference loop the core benchmarks hold the core against. It
// lives in a file of its own, as the tokenizer does, so that the compiler
// sees no window here and its calls to the window stay real calls.

#include "reference_loop.h"

#include "count_label.h"
#include "line_reader.h"
#include "line_text.h"
#include "shared_state.h"

namespace {

struct Counts
{
    qint64 lines = 0;
    qint64 strings = 0;
    int sitez = 0;
};

// The tokenizer's steps written plainly over the line's pieces as they are
// read: the same calls to the window, the same slots, but integer counts and
// a cleared slot that keeps its memory. The texts are ASCII, so each piece
// is its characters.
LineParsed referenceLine(LineReader &file, LineText &text, ReadingWindow &window, Counts &counts)
{
    SharedState &s = shared();
    s.TokenFresh = -1;
    bool path = false, dot = false;
    LineReader::Piece piece = LineReader::Piece::Part;
    while (piece == LineReader::Piece::Part) {
        QByteArrayView bytes;
        piece = file.next(bytes, window);
        const QStringView chars = text.ascii(bytes);
        if (piece == LineReader::Piece::Failed || chars.size() != bytes.size())
            return LineParsed::TableFull;   // not what the reference reads
        for (const QChar c : chars) {
            if (s.TokenIndex > SharedState::TableLast)
                return LineParsed::TableFull;
            window.yield();
            const char16_t ch = c.unicode();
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
        if (piece == LineReader::Piece::Part)
            window.yield();
    }
    if (s.TokenIndex <= SharedState::TableLast)
        ++s.TokenIndex;
    return LineParsed::Whole;
}

} // namespace

bool ReferenceLoop(const QString &path, ReadingWindow &window)
{
    LineReader file;
    if (!file.open(path))
        return false;
    Counts counts;
    LineText text;
    while (!file.atEnd(window)) {
        if (referenceLine(file, text, window, counts) != LineParsed::Whole)
            return false;
        ++counts.lines;
        window.repaintNow();
    }
    window.TotalLines().setCaption(countText(double(counts.lines)));
    window.TotalStrings().setCaption(countText(double(counts.strings)));
    window.TotalSitez().setCaption(countText(counts.sitez));
    return !file.failed();
}
