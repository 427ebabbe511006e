#include "line_text.h"

namespace {

// A byte order mark is kept as a character rather than silently dropped.
QStringDecoder utf8Decoder()
{
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
}

// Widens bytes below 0x80, up to the first that is not; gives how many.
qsizetype widenAscii(QByteArrayView bytes, QString &into)
{
    into.resize(bytes.size());
    QChar *out = into.data();
    qsizetype n = 0;
    for (const char byte : bytes) {
        if (uchar(byte) >= 0x80)
            break;
        out[n++] = QChar(uchar(byte));
    }
    into.truncate(n);
    return n;
}

} // namespace

LineText::LineText()
    : decoder_(utf8Decoder())
{
}

void LineText::clear()
{
    decoder_ = utf8Decoder();
}

QStringView LineText::ascii(QByteArrayView bytes)
{
    widenAscii(bytes, ascii_);
    return ascii_;
}

bool LineText::utf8(QByteArrayView bytes, QStringView &chars)
{
    utf8_.resize(decoder_.requiredSpace(bytes.size()));
    const QChar *end = decoder_.appendToBuffer(utf8_.data(), bytes);
    utf8_.truncate(end - utf8_.constData());
    chars = decoder_.hasError() ? QStringView() : QStringView(utf8_);
    return !decoder_.hasError();
}

bool LineText::finishUtf8()
{
    // A byte that can't continue a character shows one left unfinished.
    QStringView ignored;
    return utf8(QByteArrayView("\n", 1), ignored);
}

QStringView LineText::latin1(QByteArrayView bytes)
{
    latin1_.resize(bytes.size());
    QChar *out = latin1_.data();
    for (const char byte : bytes)
        *out++ = QChar(uchar(byte));
    return latin1_;
}
