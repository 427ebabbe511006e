#include "line_reader.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace {

constexpr qint64 ChunkBytes = 1 << 16;

// One line's bytes as characters: UTF-8 when valid, else one per byte.
QString decodeLine(const QByteArray &bytes)
{
    // Stateless, so every line is judged on its own; a byte order mark is
    // kept as a character rather than silently dropped.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

} // namespace

bool LineReader::open(const QString &path)
{
    close();
    error_.clear();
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
    return true;
}

void LineReader::close()
{
    file_.close();
    buffer_.clear();
    pos_ = 0;
}

bool LineReader::fill()
{
    if (!file_.isOpen() || failed())
        return false;
    buffer_ = file_.read(ChunkBytes);
    pos_ = 0;
    if (buffer_.isEmpty() && file_.error() != QFileDevice::NoError)
        error_ = file_.errorString();
    return !buffer_.isEmpty();
}

bool LineReader::atEnd()
{
    return pos_ >= buffer_.size() && !fill();
}

QString LineReader::readLine()
{
    QByteArray line;
    for (;;) {
        if (pos_ >= buffer_.size() && !fill())
            return decodeLine(line);
        const char *data = buffer_.constData();
        const qsizetype size = buffer_.size();
        qsizetype end = pos_;
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        line.append(data + pos_, end - pos_);
        pos_ = end;
        if (end == size)
            continue;
        const bool cr = data[end] == '\r';
        ++pos_;
        // A CR may be followed by the LF of a CR LF pair in the next chunk.
        if (cr && (pos_ < buffer_.size() || fill()) && buffer_[pos_] == '\n')
            ++pos_;
        return decodeLine(line);
    }
}
