#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

// One line as read: its bytes, and how they become characters. A line that
// is valid UTF-8 is read as such; any other line gets one character per
// byte, so no byte is lost. Held as bytes, a line costs one byte per byte
// while it is gathered and tokenized, not the two of its characters.
class LineText
{
public:
    LineText();

    void clear();
    void append(QByteArrayView bytes);   // the next bytes of the line
    void finish();                       // all its bytes are in

    bool isUtf8() const { return utf8_; }

    // The whole line as characters.
    QString toString() const;

    // The next characters of the line, front first, a few thousand at a
    // time; they stay valid until the next call. False once every character
    // has been taken; a long line's bytes are then let go.
    bool takeChars(QStringView &chars);

private:
    void letGoOfLongLine();

    // The room of these is kept from line to line, unless a long line made
    // it large.
    QByteArray bytes_;
    QString checked_;         // where check_ puts its characters
    QString chars_;           // what takeChars hands out

    qsizetype taken_ = 0;     // bytes handed out by takeChars
    bool utf8_ = true;
    QStringDecoder check_;    // UTF-8 validity, as the bytes come in
    QStringDecoder decoder_;  // characters for takeChars
};
