#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>

// How the bytes of one line become characters, as they are read. A line that
// is valid UTF-8 is read as such; any other line gets one character per
// byte, so no byte is lost. Only a line's end can tell for sure that it is
// UTF-8, so until then its bytes can be read both ways; ASCII bytes give the
// same characters either way.
class LineText
{
public:
    LineText();

    // A new line begins.
    void clear();

    // The leading ASCII bytes as characters; the bytes taken are
    // chars.size(). The characters stay valid until the next call.
    QStringView ascii(QByteArrayView bytes);

    // The next bytes of the line read as UTF-8, a character split between
    // two calls coming out with the second. False, and no characters, once
    // these bytes show that the line isn't UTF-8.
    bool utf8(QByteArrayView bytes, QStringView &chars);

    // The line has ended: false if it left a character unfinished, which
    // makes it no UTF-8 either.
    bool finishUtf8();

    // The bytes, one character each.
    QStringView latin1(QByteArrayView bytes);

private:
    QString ascii_;     // the room of each is kept from piece to piece
    QString utf8_;
    QString latin1_;
    QStringDecoder decoder_;
};
