#pragma once

#include <QString>

#include "count_label.h"
#include "separators.h"

// What the tokenizer needs of the status dialog it runs in.
class ParseLineWindow
{
public:
    virtual CountLabel &TotalStrings() = 0;
    virtual CountLabel &TotalSitez() = 0;
    virtual void repaintNow() = 0;   // the dialog is up to date on screen when this returns
    virtual void yield() = 0;        // pending events are handled, then this returns

protected:
    ~ParseLineWindow() = default;
};

enum class LineParsed {
    Whole,       // the line went into the token table
    TableFull,   // the table has no slot left; the line stopped there
};

// Splits one line into tokens, built directly in the shared token table.
// Nothing is ever written past the table's last slot: when the line needs a
// slot beyond it, the call stops and says so, and every token already stored
// keeps its slot.
LineParsed ParseLine(const QString &line, ParseLineWindow &dialog);

// A character that can belong to a host name or a path.
constexpr bool isTokenChar(char16_t ch)
{
    return (ch >= u'-' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || isPathSeparator(ch);
}
