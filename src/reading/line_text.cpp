#include "line_text.h"

#include <cstring>

namespace {

constexpr qsizetype PieceBytes = 1 << 16;
constexpr qsizetype KeepBytes = 1 << 20;

// A byte order mark is kept as a character rather than silently dropped.
QStringDecoder utf8Decoder()
{
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
}

// Decodes into text, reusing its room. The decoder carries a character
// split between two calls over to the next.
void decodeInto(QStringDecoder &decoder, QByteArrayView bytes, QString &text)
{
    text.resize(decoder.requiredSpace(bytes.size()));
    const QChar *end = decoder.appendToBuffer(text.data(), bytes);
    text.truncate(end - text.constData());
}

} // namespace

LineText::LineText()
    : check_(utf8Decoder()), decoder_(utf8Decoder())
{
}

void LineText::letGoOfLongLine()
{
    if (bytes_.capacity() > KeepBytes)
        bytes_ = QByteArray();
}

void LineText::clear()
{
    letGoOfLongLine();
    bytes_.resize(0);
    taken_ = 0;
    utf8_ = true;
    check_ = utf8Decoder();
    decoder_ = utf8Decoder();
}

void LineText::append(QByteArrayView bytes)
{
    // Grown by resize, which lets the allocator extend the block in place;
    // append would copy a long line to a new block at every growth.
    const qsizetype at = bytes_.size();
    bytes_.resize(at + bytes.size());
    memcpy(bytes_.data() + at, bytes.data(), bytes.size());
    if (utf8_) {
        decodeInto(check_, bytes, checked_);
        utf8_ = !check_.hasError();
    }
}

void LineText::finish()
{
    // A character still unfinished at the line's end is not UTF-8; a byte
    // that can't continue one shows it.
    if (utf8_) {
        decodeInto(check_, QByteArrayView("\n", 1), checked_);
        utf8_ = !check_.hasError();
    }
}

QString LineText::toString() const
{
    if (!utf8_)
        return QString::fromLatin1(bytes_);
    QStringDecoder decoder = utf8Decoder();
    return decoder.decode(bytes_);
}

bool LineText::takeChars(QStringView &chars)
{
    if (taken_ >= bytes_.size()) {
        letGoOfLongLine();
        return false;
    }
    const QByteArrayView piece = QByteArrayView(bytes_).sliced(taken_, qMin(PieceBytes, bytes_.size() - taken_));
    taken_ += piece.size();
    if (utf8_) {
        decodeInto(decoder_, piece, chars_);
    } else {
        chars_.resize(piece.size());
        QChar *out = chars_.data();
        for (const char byte : piece)
            *out++ = QChar(uchar(byte));
    }
    chars = chars_;
    return true;
}
