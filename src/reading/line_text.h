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
    // time. False once every character has been taken; the bytes are then
    // let go.
    bool takeChars(QString &chars);

private:
    QByteArray bytes_;
    qsizetype taken_ = 0;     // bytes handed out by takeChars
    bool utf8_ = true;
    QStringDecoder check_;    // UTF-8 validity, as the bytes come in
    QString checked_;         // where check_ puts its characters, reused
    QStringDecoder decoder_;  // characters for takeChars
};
