#include "message_path.h"

namespace {

constexpr qsizetype PathHead = 30;
constexpr qsizetype PathTail = 49;
constexpr qsizetype EntryEnds = 60;

bool hidden(char32_t cp)
{
    switch (QChar::category(cp)) {
    case QChar::Other_Control:         // C0, DEL, C1 (the next line U+0085 among them)
    case QChar::Other_Format:          // bidirectional overrides, zero widths, the byte order mark
    case QChar::Other_Surrogate:       // half a pair
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// One character as a message shows it, and the 16-bit units it takes in the text.
struct Unit
{
    QString shown;
    qsizetype taken;
};

Unit shownAs(const QString &text, qsizetype at, qsizetype taken)
{
    const char32_t cp = taken == 2 ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
    if (!hidden(cp))
        return {text.mid(at, taken), taken};
    const bool wide = cp > 0xffff;
    return {(wide ? QStringLiteral("\\U") : QStringLiteral("\\u"))
                + QString::number(uint(cp), 16).toUpper().rightJustified(wide ? 8 : 4, u'0'),
            taken};
}

// The character that starts at i, or the one that ends at end.
Unit unitAt(const QString &text, qsizetype i)
{
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    return shownAs(text, i, pair ? 2 : 1);
}

Unit unitBefore(const QString &text, qsizetype end)
{
    const bool pair = text[end - 1].isLowSurrogate() && end >= 2 && text[end - 2].isHighSurrogate();
    return shownAs(text, end - (pair ? 2 : 1), pair ? 2 : 1);
}

} // namespace

QString visibleText(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size();) {
        const Unit unit = unitAt(text, i);
        shown += unit.shown;
        i += unit.taken;
    }
    return shown;
}

// Only as much of the text is looked at as the message shows: an entry can
// be megabytes long.
QString messageText(const QString &text, qsizetype head, qsizetype tail)
{
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size() && length <= head + 1 + tail;) {
        const Unit unit = unitAt(text, i);
        length += unit.shown.size();
        i += unit.taken;
    }
    if (length <= head + 1 + tail)
        return visibleText(text);

    QString start, end;
    qsizetype from = 0;
    while (true) {
        const Unit unit = unitAt(text, from);
        if (start.size() + unit.shown.size() > head)
            break;
        start += unit.shown;
        from += unit.taken;
    }
    for (qsizetype to = text.size(); to > from;) {
        const Unit unit = unitBefore(text, to);
        if (end.size() + unit.shown.size() > tail)
            break;
        end.prepend(unit.shown);
        to -= unit.taken;
    }
    return start + QChar(0x2026) + end;
}

QString messagePath(const QString &path)
{
    return messageText(path, PathHead, PathTail);
}

QString messageEntry(const QString &entry)
{
    return messageText(entry, EntryEnds, EntryEnds);
}
