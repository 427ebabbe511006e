#include "line_reader.h"

#include <QFileInfo>

#include <utility>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

bool LineReader::open(const QString &path)
{
    close();
    error_.clear();
    changed_ = false;
    ended_ = false;
    bytesRead_ = 0;
    if (path.isEmpty()) {
        error_ = QStringLiteral("no file name was given");
        return false;
    }
    const QFileInfo info(path);
    if (info.isDir()) {
        error_ = QStringLiteral("it is a folder, not a file");
        return false;
    }
    // Opening a named pipe waits for a writer and a device may never end, so
    // either would hang the run; only a plain file is read.
    if (info.exists() && !info.isFile()) {
        error_ = QStringLiteral("it is not a regular file");
        return false;
    }
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        error_ = file_.errorString();
        return false;
    }
    opened_ = stamp();
    ahead_ = std::make_unique<ReadAhead>(file_.handle(), path,
                                         ReadAhead::Shape{reads_.chunkBytes, reads_.failAt, reads_.stallAt,
                                                          reads_.stallMs});
    return true;
}

void LineReader::close()
{
    ahead_.reset();
    file_.close();
    buffer_.clear();
    pos_ = 0;
    afterCr_ = false;
}

// From the open file itself, so that a file renamed over its path meanwhile
// doesn't count: the bytes read all came from the one that was opened.
// Elsewhere it can only be asked by its path.
LineReader::Stamp LineReader::stamp() const
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::fstat(file_.handle(), &st) != 0)
        return {};
#ifdef Q_OS_LINUX
    const qint64 nanoseconds = st.st_mtim.tv_nsec;
#else
    const qint64 nanoseconds = 0;
#endif
    return {qint64(st.st_size), qint64(st.st_mtime) * 1'000'000'000 + nanoseconds};
#else
    const QFileInfo info(file_.fileName());
    return {info.size(), info.lastModified().toMSecsSinceEpoch() * 1'000'000};
#endif
}

bool LineReader::fill(ReadWaiting &waiting)
{
    if (!ahead_ || failed() || ended_)
        return false;
    ReadAhead::Chunk chunk = ahead_->take(waiting);
    buffer_ = std::move(chunk.bytes);
    pos_ = 0;
    if (!chunk.error.isEmpty()) {
        error_ = chunk.error;
        return false;
    }
    if (buffer_.isEmpty()) {
        ended_ = true;
        const Stamp now = stamp();
        // Files of /proc and /sys say 0 whatever they hold: only their time tells.
        const bool sizeTold = opened_.size != 0 || now.size != 0;
        changed_ = now.modifiedNs != opened_.modifiedNs || now.size != opened_.size
                   || (sizeTold && now.size < bytesRead_);
        return false;
    }
    bytesRead_ += buffer_.size();
    return true;
}

bool LineReader::atEnd(ReadWaiting &waiting)
{
    if (pos_ >= buffer_.size() && !fill(waiting))
        return true;
    // A CR may be followed by the LF of a CR LF pair, in this read or the next.
    // Should that read fail, the line has still ended at its CR.
    if (std::exchange(afterCr_, false) && buffer_[pos_] == '\n')
        ++pos_;
    return pos_ >= buffer_.size() && !fill(waiting);
}

LineReader::Piece LineReader::next(QByteArrayView &bytes, ReadWaiting &waiting)
{
    bytes = {};
    if (pos_ >= buffer_.size() && !fill(waiting))
        return failed() ? Piece::Failed : Piece::End;
    const char *data = buffer_.constData();
    const qsizetype size = buffer_.size();
    qsizetype end = pos_;
    while (end < size && data[end] != '\n' && data[end] != '\r')
        ++end;
    bytes = QByteArrayView(data + pos_, end - pos_);
    pos_ = end;
    if (end == size)
        return Piece::Part;
    afterCr_ = data[end] == '\r';
    ++pos_;
    return Piece::End;
}
