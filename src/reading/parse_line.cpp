#include "parse_line.h"

#include "shared_state.h"

#include <utility>

namespace {

// What the token being built holds, kept up to date as characters are
// appended so that a line of many megabytes is never rescanned.
struct TokenMarks
{
    bool separator = false;   // "/" or "\"
    bool dot = false;

    void add(char16_t ch)
    {
        separator = separator || isPathSeparator(ch);
        dot = dot || ch == u'.';
    }
};

// The steps of one line, over its characters as nextPiece hands them out.
template <class NextPiece>
LineParsed parseLine(NextPiece nextPiece, ParseLineWindow &dialog)
{
    SharedState &s = shared();
    if (s.TokenIndex > SharedState::TableLast)
        return LineParsed::TableFull;

    // The token being built, the slot at TokenIndex, is kept at hand, and
    // TokenFresh is written only when it changes: the loop runs once per
    // character, and these change only at a boundary or the first append.
    s.TokenFresh = -1;
    bool fresh = true;        // TokenFresh is -1
    QString *token = &s.Tokens[s.TokenIndex];   // null once a site takes the last slot
    TokenMarks marks;         // the slot at TokenIndex is always still empty
    CountLabel &strings = dialog.TotalStrings();

    QStringView piece;
    while (nextPiece(piece)) {
        const qsizetype length = piece.size();
        const QChar *chars = piece.data();
        for (qsizetype p = 0; p < length; ++p) {
            // A site stored in the last slot leaves no room for the rest of the line.
            if (!token)
                return LineParsed::TableFull;

            dialog.yield();
            const char16_t ch = chars[p].unicode();

            const bool boundary = !marks.separator && !isTokenChar(ch) && (fresh || !token->isEmpty());
            if (!boundary) {
                if (fresh) {
                    fresh = false;
                    s.TokenFresh = 0;
                }
                token->append(QChar(ch));
                marks.add(ch);
                continue;
            }

            strings.raiseCount();
            dialog.repaintNow();

            // At a boundary the token holds no separator, so the dot alone makes it a site.
            if (marks.dot) {
                ++s.TokenIndex;
                fresh = true;
                s.TokenFresh = -1;
                // Past the last slot there is no "next slot" to name, and the
                // filter pass must never be sent beyond the table.
                dialog.TotalSitez().setCaption(countText(qMin<int>(s.TokenIndex, SharedState::TableLast)));
                dialog.repaintNow();
                token = s.TokenIndex > SharedState::TableLast ? nullptr : &s.Tokens[s.TokenIndex];
            } else {
                token->resize(0);   // empty, and the slot keeps its memory for the next token
            }
            marks = {};
        }
    }

    // The token being built keeps its slot; a site stored in the last slot
    // has already moved the index past the table, and it goes no further.
    if (s.TokenIndex <= SharedState::TableLast)
        ++s.TokenIndex;
    return LineParsed::Whole;
}

} // namespace

LineParsed ParseLine(const QString &line, ParseLineWindow &dialog)
{
    bool given = false;
    return parseLine([&](QStringView &piece) {
        piece = line;
        return !std::exchange(given, true);
    }, dialog);
}

LineParsed ParseLine(LineText &line, ParseLineWindow &dialog)
{
    return parseLine([&](QStringView &piece) { return line.takeChars(piece); }, dialog);
}
