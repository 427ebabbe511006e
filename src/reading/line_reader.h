#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <memory>

#include "read_ahead.h"

// Reads a file as text lines, a piece at a time, so that a line is never
// held whole. A line ends at LF, CR LF or a lone CR, and a line break at the
// very end of the file gives no further empty line. The reads themselves are
// made ahead, on a thread of their own (read_ahead.h).
class LineReader
{
public:
    // How the file is read. The program reads 64 KB at a time; tests and the
    // fuzz target read a few bytes at a time, so that lines and CR LF pairs
    // are split across reads, can make a read fail part way, and can make
    // one wait as a stalled file system would.
    struct Reads
    {
        qint64 chunkBytes = 1 << 16;
        qint64 failAt = -1;    // the read that would reach this offset fails; -1: none
        qint64 stallAt = -1;   // the first read from this offset on waits stallMs; -1: none
        int stallMs = 0;
    };

    LineReader() = default;
    explicit LineReader(Reads reads) : reads_(reads) {}

    // False when the file can't be opened for reading; error() says why.
    bool open(const QString &path);
    void close();

    // True as soon as nothing is left behind the line just read, and at once
    // for an empty file; also once reading has failed.
    bool atEnd(ReadWaiting &waiting);

    // How a piece of a line came.
    enum class Piece {
        Part,     // more of the line follows, after another read
        End,      // the line has ended with this piece
        Failed,   // a read failed before the line ended
    };

    // The next bytes of the line being read, without its terminator: up to
    // the line's end, or to the end of what one read gave. They stay valid
    // until the next call.
    Piece next(QByteArrayView &bytes, ReadWaiting &waiting);

    // The reason reading failed, or empty.
    QString error() const { return error_; }

    // True once reading the file failed part way; what was read stays read.
    bool failed() const { return !error_.isEmpty(); }

    // True once the end has been reached in a file that changed since it was
    // opened: its modification time differs, or its size does, or it is
    // shorter than what was read. A size of 0 at both ends is not trusted, as
    // files of /proc and /sys report it whatever they hold.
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

    bool fill(ReadWaiting &waiting);   // the next read's bytes; false at the end of the file or on failure

    Reads reads_;
    QFile file_;
    std::unique_ptr<ReadAhead> ahead_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
    bool afterCr_ = false;   // the last line ended at a CR: an LF right behind it is its pair
    bool ended_ = false;
    QString error_;
    Stamp opened_;
    qint64 bytesRead_ = 0;
    bool changed_ = false;
};
