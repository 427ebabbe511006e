#include "line_text.h"

namespace {

// A byte order mark is kept as a character rather than silently dropped.
QStringDecoder utf8Decoder()
{
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
}

} // namespace

LineText::LineText()
    : check_(utf8Decoder()), decoder_(utf8Decoder())
{
}

void LineText::clear()
{
    pieces_.clear();
    taken_ = 0;
    utf8_ = true;
    check_ = utf8Decoder();
    decoder_ = utf8Decoder();
}

void LineText::append(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    pieces_.append(bytes.toByteArray());
    if (utf8_) {
        // The decoder carries a character split between pieces over to the next.
        (void)QString(check_.decode(bytes));
        utf8_ = !check_.hasError();
    }
}

void LineText::finish()
{
    // A character still unfinished at the line's end is not UTF-8; a byte
    // that can't continue one shows it.
    if (utf8_) {
        (void)QString(check_.decode(QByteArrayView("\n", 1)));
        utf8_ = !check_.hasError();
    }
}

QString LineText::toString() const
{
    QByteArray all;
    for (const QByteArray &piece : pieces_)
        all += piece;
    if (!utf8_)
        return QString::fromLatin1(all);
    QStringDecoder decoder = utf8Decoder();
    return decoder.decode(all);
}

bool LineText::takeChars(QString &chars)
{
    if (taken_ >= pieces_.size())
        return false;
    QByteArray piece = std::move(pieces_[taken_++]);
    chars = utf8_ ? QString(decoder_.decode(piece)) : QString::fromLatin1(piece);
    return true;
}
