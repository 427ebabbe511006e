#include "line_reader.h"

#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

bool LineReader::open(const QString &path)
{
    close();
    error_.clear();
    changed_ = false;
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
    if (!file_.open(QIODevice::ReadOnly)) {
        error_ = file_.errorString();
        return false;
    }
    opened_ = stamp();
    return true;
}

void LineReader::close()
{
    file_.close();
    buffer_.clear();
    pos_ = 0;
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

bool LineReader::fill()
{
    if (!file_.isOpen() || failed())
        return false;
    qint64 want = reads_.chunkBytes;
    if (reads_.failAt >= 0) {
        const qint64 left = reads_.failAt - file_.pos();
        if (left <= 0) {
            error_ = qt_error_string(EIO);
            return false;
        }
        want = qMin(want, left);
    }
    // Into the same buffer each time: no allocation per read.
    buffer_.resize(want);
    const qint64 got = file_.read(buffer_.data(), want);
    buffer_.resize(qMax<qint64>(got, 0));
    pos_ = 0;
    bytesRead_ += buffer_.size();
    if (got > 0)
        return true;
    if (got < 0) {
        error_ = file_.errorString();
    } else {
        const Stamp now = stamp();
        changed_ = changed_ || now != opened_ || now.size < bytesRead_;
    }
    return false;
}

bool LineReader::atEnd()
{
    return pos_ >= buffer_.size() && !fill();
}

bool LineReader::readLine(LineText &line, const std::function<void()> &betweenReads)
{
    line.clear();
    for (bool first = true;; first = false) {
        if (pos_ >= buffer_.size()) {
            if (!first && betweenReads)
                betweenReads();
            if (!fill()) {
                if (failed()) {
                    line.clear();
                    return false;
                }
                line.finish();
                return true;
            }
        }
        const char *data = buffer_.constData();
        const qsizetype size = buffer_.size();
        qsizetype end = pos_;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        line.append(QByteArrayView(data + pos_, end - pos_));
        pos_ = end;
        if (end == size)
            continue;
        const bool cr = data[end] == '\r';
        ++pos_;
        // A CR may be followed by the LF of a CR LF pair in the next read.
        // Should that read fail, the line has still ended at its CR.
        if (cr && (pos_ < buffer_.size() || fill()) && buffer_[pos_] == '\n')
            ++pos_;
        line.finish();
        return true;
    }
}
