#include "read_ahead.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Reads ahead of what has been taken; the buffers are the only memory it costs.
constexpr size_t AheadChunks = 16;

// How long the event loop's thread waits for a read without handling events:
// long enough for any disk, short enough that no one sees the window stop.
constexpr auto QuietWait = std::chrono::milliseconds(20);
constexpr auto PollWait = std::chrono::milliseconds(1);

} // namespace

struct ReadAhead::Shared
{
    std::mutex mutex;
    std::condition_variable changed;   // a chunk came, one was taken, or stop
    std::deque<Chunk> chunks;
    bool stop = false;
    ReadWaiting *waiting = nullptr;    // set while the event loop's thread handles events

    Shape shape;
    int fd = -1;
    QString path;

    void deliver(Chunk chunk)
    {
        const std::lock_guard lock(mutex);
        chunks.push_back(std::move(chunk));
        if (waiting)
            waiting->wake();
        changed.notify_all();
    }

    void run()
    {
#ifndef Q_OS_UNIX
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            deliver({{}, file.errorString()});
            return;
        }
#endif
        qint64 offset = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [this] { return stop || chunks.size() < AheadChunks; });
                if (stop)
                    break;
            }
            qint64 want = shape.chunkBytes;
            if (shape.failAt >= 0) {
                const qint64 left = shape.failAt - offset;
                if (left <= 0) {
                    deliver({{}, qt_error_string(EIO)});
                    break;
                }
                want = qMin(want, left);
            }
            if (shape.stallAt >= 0 && offset >= shape.stallAt) {
                shape.stallAt = -1;
                std::this_thread::sleep_for(std::chrono::milliseconds(shape.stallMs));
            }
            QByteArray bytes(want, Qt::Uninitialized);
#ifdef Q_OS_UNIX
            qint64 got;
            do
                got = ::read(fd, bytes.data(), size_t(want));
            while (got < 0 && errno == EINTR);
            const QString error = got < 0 ? qt_error_string(errno) : QString();
#else
            const qint64 got = file.read(bytes.data(), want);
            const QString error = got < 0 ? file.errorString() : QString();
#endif
            if (got < 0) {
                deliver({{}, error});
                break;
            }
            bytes.truncate(got);
            offset += got;
            deliver({std::move(bytes), {}});
            if (got == 0)
                break;
        }
#ifdef Q_OS_UNIX
        ::close(fd);
#endif
    }
};

ReadAhead::ReadAhead(int fd, const QString &path, Shape shape)
    : shared_(std::make_shared<Shared>())
{
    shared_->shape = shape;
    shared_->path = path;
#ifdef Q_OS_UNIX
    shared_->fd = ::dup(fd);
    if (shared_->fd < 0) {
        shared_->chunks.push_back({{}, qt_error_string(errno)});
        return;
    }
#else
    Q_UNUSED(fd);
#endif
    // The thread keeps what it shares alive until its last read is back.
    std::thread([shared = shared_] { shared->run(); }).detach();
}

ReadAhead::~ReadAhead()
{
    const std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
    shared_->changed.notify_all();
}

ReadAhead::Chunk ReadAhead::take(ReadWaiting &waiting)
{
    Shared &s = *shared_;
    std::unique_lock lock(s.mutex);
    const auto ready = [&s] { return !s.chunks.empty(); };
    if (!s.changed.wait_for(lock, QuietWait, ready)) {
        // The file system keeps the read waiting: the window lives meanwhile.
        while (!ready()) {
            s.waiting = &waiting;
            lock.unlock();
            waiting.waitForEvents();
            lock.lock();
            s.waiting = nullptr;
            s.changed.wait_for(lock, PollWait, ready);
        }
    }
    Chunk chunk = std::move(s.chunks.front());
    s.chunks.pop_front();
    s.changed.notify_all();
    return chunk;
}
