#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// What a reader needs while the file system keeps it waiting: the window's
// events handled as they come, and a way for the reading thread to end that
// wait once its read is back.
class ReadWaiting
{
public:
    virtual void waitForEvents() {}   // handles events as they come; returns after some, or after wake()
    virtual void wake() {}            // from any thread: makes waitForEvents() return

protected:
    ~ReadWaiting() = default;
};

// The blocking reads of one open file, made on a thread of their own a few
// reads ahead, so that a read that stalls (a network share that went away)
// never holds up the event loop's thread. That thread does nothing but read;
// everything done with what it reads is done on the event loop's thread.
class ReadAhead
{
public:
    struct Shape
    {
        qint64 chunkBytes;    // bytes asked for by each read
        qint64 failAt;        // the read that would reach this offset fails; -1: none
        qint64 stallAt;       // the first read from this offset on waits stallMs first; -1: none
        int stallMs;
    };

    // One read's outcome: bytes, the end of the file (no bytes), or a failure.
    struct Chunk
    {
        QByteArray bytes;
        QString error;
    };

    // Starts reading the open file behind fd (a descriptor of its own is
    // kept) or, where there are no descriptors, the file at path.
    ReadAhead(int fd, const QString &path, Shape shape);
    // Stops; a read still under way ends on its own, and its thread with it.
    ~ReadAhead();

    // The next read's outcome, waiting for it if needed. While the wait is
    // longer than a moment, the window gets its events.
    Chunk take(ReadWaiting &waiting);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};
