#include "parse_line.h"

#include "shared_state.h"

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

} // namespace

LineParsed ParseLine(const QString &line, ParseLineWindow &dialog)
{
    SharedState &s = shared();
    if (s.TokenIndex > SharedState::TableLast)
        return LineParsed::TableFull;

    s.TokenFresh = -1;
    TokenMarks marks;   // the slot at TokenIndex is always still empty

    const qsizetype length = line.size();
    for (qsizetype p = 0; p < length; ++p) {
        // A site stored in the last slot leaves no room for the rest of the line.
        if (s.TokenIndex > SharedState::TableLast)
            return LineParsed::TableFull;

        dialog.yield();
        const char16_t ch = line[p].unicode();
        QString &token = s.Tokens[s.TokenIndex];

        const bool boundary = !marks.separator && !isTokenChar(ch) && (s.TokenFresh != 0 || !token.isEmpty());
        if (!boundary) {
            s.TokenFresh = 0;
            token.append(QChar(ch));
            marks.add(ch);
            continue;
        }

        raiseCount(dialog.TotalStrings());
        dialog.repaintNow();

        // At a boundary the token holds no separator, so the dot alone makes it a site.
        if (marks.dot) {
            ++s.TokenIndex;
            s.TokenFresh = -1;
            // Past the last slot there is no "next slot" to name, and the
            // filter pass must never be sent beyond the table.
            dialog.TotalSitez().setCaption(countText(qMin<int>(s.TokenIndex, SharedState::TableLast)));
            dialog.repaintNow();
            marks = {};
        } else {
            token.clear();
            marks = {};
        }
    }

    // The token being built keeps its slot; a site stored in the last slot
    // has already moved the index past the table, and it goes no further.
    if (s.TokenIndex <= SharedState::TableLast)
        ++s.TokenIndex;
    return LineParsed::Whole;
}
