#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Reads a file as text lines. A line ends at LF, CR LF or a lone CR, and a
// line break at the very end of the file gives no further empty line. A line
// that is valid UTF-8 is read as such; any other line gets one character per
// byte, so no file fails to read and no byte is lost.
class LineReader
{
public:
    // False when the file can't be opened for reading; error() says why.
    bool open(const QString &path);
    void close();

    // True as soon as nothing is left behind the line just read, and at once
    // for an empty file.
    bool atEnd();

    // The next line, without its terminator.
    QString readLine();

    // The reason the last failure happened, or empty.
    QString error() const { return error_; }

    // True once reading the file failed part way; what was read stays read.
    bool failed() const { return !error_.isEmpty(); }

private:
    bool fill();   // more bytes into the buffer; false at the end of the file

    QFile file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    QString error_;
};
