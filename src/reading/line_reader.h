#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

#include "line_text.h"

// Reads a file as text lines. A line ends at LF, CR LF or a lone CR, and a
// line break at the very end of the file gives no further empty line.
class LineReader
{
public:
    // How the file is read. The program reads 64 KB at a time; tests and the
    // fuzz target read a few bytes at a time, so that lines and CR LF pairs
    // are split across reads, and can make a read fail part way.
    struct Reads
    {
        qint64 chunkBytes = 1 << 16;
        qint64 failAt = -1;   // the read that would reach this offset fails; -1: none
    };

    LineReader() = default;
    explicit LineReader(Reads reads) : reads_(reads) {}

    // False when the file can't be opened for reading; error() says why.
    bool open(const QString &path);
    void close();

    // True as soon as nothing is left behind the line just read, and at once
    // for an empty file; also once reading has failed.
    bool atEnd();

    // Reads the next line, without its terminator, into line. A line longer
    // than one read calls betweenReads after each read, so that the window
    // stays live while a long line is gathered. False when reading failed
    // before the line ended: what was read of it is dropped.
    bool readLine(LineText &line, const std::function<void()> &betweenReads = {});

    // The reason reading failed, or empty.
    QString error() const { return error_; }

    // True once reading the file failed part way; what was read stays read.
    bool failed() const { return !error_.isEmpty(); }

    // True once the end has been reached in a file that changed since it was
    // opened: it is shorter than what was read, or its size or modification
    // time differ. What was read may mix old and new content.
    bool changed() const { return changed_; }

private:
    // Size and modification time of the open file.
    struct Stamp
    {
        qint64 size = -1;
        qint64 modifiedNs = -1;
        bool operator==(const Stamp &) const = default;
    };
    Stamp stamp() const;

    bool fill();   // more bytes into the buffer; false at the end of the file or on failure

    Reads reads_;
    QFile file_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    QString error_;
    Stamp opened_;
    qint64 bytesRead_ = 0;
    bool changed_ = false;
};
