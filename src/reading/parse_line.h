#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>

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
    Going,          // the line goes on
    Whole,          // the line went into the token table
    TableFull,      // the table has no slot left; the line stopped there
    TokenTooLong,   // a token would outgrow what the machine can hold; the line stopped there
};

// How many more bytes the process can take, or -1 when nothing tells.
using MemoryRoom = std::function<qint64()>;

// Splits one line into tokens, built directly in the shared token table.
// Nothing is ever written past the table's last slot: when the line needs a
// slot beyond it, the call stops and says so, and every token already stored
// keeps its slot.
LineParsed ParseLine(const QString &line, ParseLineWindow &dialog);

// The same over a line's bytes as they are read, so that a line is never
// held whole: what it costs is its tokens. A line that is valid UTF-8 is
// read as such and any other one byte for byte (line_text.h); while a line
// may still be either, it is tokenized as UTF-8 and, on the side, byte for
// byte, and the reading the line's end decides is the one kept.
class LineParser
{
public:
    // A token grows only while room says the machine can hold it, its URL
    // and the rest; an empty room never stops one.
    LineParser(ParseLineWindow &dialog, MemoryRoom room);
    ~LineParser();

    void begin();                            // a new line
    LineParsed add(QByteArrayView bytes);    // its next bytes: Going, or TokenTooLong
    LineParsed finish();                     // its end: Whole or TableFull

    // The line was cut short: the table and the counts are as before it began.
    void undo();

    // The characters of the token that grew too long, when it had to stop.
    qsizetype tooLongChars() const;

private:
    friend LineParsed ParseLine(const QString &line, ParseLineWindow &dialog);
    class Impl;
    std::unique_ptr<Impl> d_;
};

// A character that can belong to a host name or a path.
constexpr bool isTokenChar(char16_t ch)
{
    return (ch >= u'-' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || isPathSeparator(ch);
}
