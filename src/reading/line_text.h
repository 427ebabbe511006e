#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringDecoder>

// One line as read: its bytes, kept in the pieces they were read in, and
// how they become characters. A line that is valid UTF-8 is read as such;
// any other line gets one character per byte, so no byte is lost. Held as
// bytes, a line costs one byte per byte until it is tokenized, and the
// tokenizer lets go of each piece as it takes its characters.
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

    // The next characters of the line, front first, and the bytes they came
    // from are let go. False once every character has been taken.
    bool takeChars(QString &chars);

private:
    QList<QByteArray> pieces_;
    qsizetype taken_ = 0;          // pieces handed out by takeChars
    bool utf8_ = true;
    QStringDecoder check_;         // UTF-8 validity, as the bytes come in
    QStringDecoder decoder_;       // characters for takeChars
};
