#include <QtTest>

#include "line_reader.h"

#include <chrono>

namespace {

// What reading a file gave: the lines read whole, each as its pieces, and how it ended.
struct Read
{
    QList<QByteArray> lines;
    QList<int> pieces;   // how many pieces each line came in
    bool cut = false;    // a line was cut short by a failed read
    QString error;
    bool changed = false;
};

// Waiting with nothing to handle, counting how often it is asked to.
struct CountingWait : ReadWaiting
{
    int waits = 0;
    void waitForEvents() override { ++waits; }
};

Read readFile(const QString &path, LineReader::Reads reads = {}, CountingWait *wait = nullptr)
{
    CountingWait own;
    CountingWait &waiting = wait ? *wait : own;
    LineReader reader(reads);
    if (!reader.open(path))
        qFatal("can't open %s", qPrintable(path));
    Read read;
    while (!reader.atEnd(waiting)) {
        QByteArray line;
        int pieces = 0;
        LineReader::Piece piece = LineReader::Piece::Part;
        while (piece == LineReader::Piece::Part) {
            QByteArrayView bytes;
            piece = reader.next(bytes, waiting);
            line += bytes;
            ++pieces;
        }
        if (piece == LineReader::Piece::Failed) {
            read.cut = true;
            break;
        }
        read.lines << line;
        read.pieces << pieces;
    }
    read.error = reader.error();
    read.changed = reader.changed();
    return read;
}

Read readAll(const QByteArray &bytes, LineReader::Reads reads = {}, CountingWait *wait = nullptr)
{
    QTemporaryFile file;
    if (!file.open())
        qFatal("no temporary file");
    file.write(bytes);
    file.close();
    return readFile(file.fileName(), reads, wait);
}

using Lines = QList<QByteArray>;

} // namespace

class TestLineReader : public QObject
{
    Q_OBJECT
private slots:
    void lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Lines>("lines");

        const QByteArray chunkEnd(65535, 'x');   // puts the next byte at the buffer's edge
        QTest::newRow("final break adds no line") << QByteArray("a\nb\nc\n") << Lines{"a", "b", "c"};
        QTest::newRow("no final break") << QByteArray("a\nb\nc") << Lines{"a", "b", "c"};
        QTest::newRow("empty third line") << QByteArray("a\nb\n\n") << Lines{"a", "b", ""};
        QTest::newRow("only line breaks") << QByteArray("\n\n\r\n") << Lines{"", "", ""};
        QTest::newRow("empty file") << QByteArray() << Lines{};
        QTest::newRow("CR LF and lone CR") << QByteArray("a\r\nb\rc\r") << Lines{"a", "b", "c"};
        QTest::newRow("CR LF split across reads") << chunkEnd + "\r\nz" << Lines{chunkEnd, "z"};
        QTest::newRow("CR at a read's end") << chunkEnd + "\rz" << Lines{chunkEnd, "z"};
        QTest::newRow("CR, then LF at the file's end") << chunkEnd + "\r\n" << Lines{chunkEnd};
        QTest::newRow("bytes as they stand") << QByteArray("a\0b\xe9\n\xc3\xa9", 7)
                                             << Lines{QByteArray("a\0b\xe9", 4), "\xc3\xa9"};
    }

    // Read 64 KB at a time and also a few bytes at a time, so that every
    // line break and CR LF pair of the rows falls across reads somewhere.
    void lines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Lines, lines);
        for (const qint64 chunk : {qint64(1) << 16, qint64(1), qint64(2), qint64(3)}) {
            const Read read = readAll(bytes, {.chunkBytes = chunk});
            QCOMPARE(read.lines, lines);
            QCOMPARE(read.error, QString());
        }
    }

    // A read that fails part way: the lines read whole stay read, and a line
    // it cuts short is said to be, never handed on as if it were whole.
    void readFailure_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("failAt");
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<bool>("cut");

        const QByteArray text("h1.example.com\nh2.example.com\r\nh3.example.com/docs/main\n");
        QTest::newRow("at the first byte") << text << qint64(0) << Lines{} << false;
        QTest::newRow("inside the first line") << text << qint64(5) << Lines{} << true;
        QTest::newRow("at a line's start") << text << qint64(15) << Lines{"h1.example.com"} << false;
        QTest::newRow("between CR and LF") << text << qint64(30) << Lines{"h1.example.com", "h2.example.com"}
                                           << false;
        QTest::newRow("inside the last line") << text << qint64(54) << Lines{"h1.example.com", "h2.example.com"}
                                              << true;
        QTest::newRow("just before the last break") << text << qint64(text.size() - 1)
                                                    << Lines{"h1.example.com", "h2.example.com"} << true;
    }

    void readFailure()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, failAt);
        for (const qint64 chunk : {qint64(1) << 16, qint64(1), qint64(7)}) {
            const Read read = readAll(bytes, {.chunkBytes = chunk, .failAt = failAt});
            QTEST(read.lines, "lines");
            QTEST(read.cut, "cut");
            QCOMPARE(read.error, QString("Input/output error"));
        }
        // A failure set past the end never comes.
        const Read whole = readAll(bytes, {.chunkBytes = 7, .failAt = bytes.size() + 1});
        QCOMPARE(whole.lines.size(), 3);
        QCOMPARE(whole.error, QString());
    }

    // A line comes in one piece per read it spans, so it is never held whole.
    void pieces_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("pieces");
        QTest::newRow("short line") << QByteArray("abc\n") << QList<int>{1};
        QTest::newRow("ten reads, no break") << QByteArray(100, '\0') << QList<int>{11};   // and the end of the file
        QTest::newRow("ten reads and a break") << QByteArray(99, 'x') + '\n' << QList<int>{10};
        QTest::newRow("lines within one read") << QByteArray("ab\ncd\n") << QList<int>{1, 1};
    }

    void pieces()
    {
        QFETCH(QByteArray, bytes);
        const Read read = readAll(bytes, {.chunkBytes = 10});
        QTEST(read.pieces, "pieces");
    }

    // A read that keeps the file system waiting: the reader hands the window
    // its events meanwhile, and goes on when the read is back. Reads that
    // come at once never make it wait.
    void stalledRead_data()
    {
        QTest::addColumn<qint64>("stallAt");
        QTest::addColumn<bool>("waited");
        QTest::newRow("no stall") << qint64(-1) << false;
        QTest::newRow("at the first read") << qint64(0) << true;
        QTest::newRow("inside a line") << qint64(70'000) << true;
    }

    void stalledRead()
    {
        QFETCH(qint64, stallAt);
        const QByteArray text = QByteArray(100'000, 'a') + "\nb\n";
        CountingWait wait;
        const auto started = std::chrono::steady_clock::now();
        const Read read = readAll(text, {.stallAt = stallAt, .stallMs = 300}, &wait);
        const auto took = std::chrono::steady_clock::now() - started;
        QCOMPARE(read.lines, (Lines{QByteArray(100'000, 'a'), "b"}));
        QTEST(wait.waits > 0, "waited");
        if (stallAt >= 0)
            QVERIFY(took >= std::chrono::milliseconds(300));
    }

    // Changed between the first line and the end: the reader says so once it
    // reaches the end; an untouched file is not reported.
    void changedWhileRead_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("changed");
        QTest::newRow("untouched") << "none" << false;
        QTest::newRow("shrank below what was read") << "shrink" << true;
        QTest::newRow("emptied and rewritten longer") << "rewrite" << true;
        QTest::newRow("grew") << "append" << true;
        QTest::newRow("same size, new modification time") << "touch" << true;
    }

    void changedWhileRead()
    {
        QFETCH(QString, change);
        QTemporaryDir dir;
        const QString path = dir.filePath("input.txt");
        QByteArray bytes;
        for (int i = 0; i < 2000; ++i)
            bytes += "line " + QByteArray::number(i) + " of the old content\n";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();

        // Small reads, so that only the first of them are made ahead.
        LineReader reader({.chunkBytes = 100});
        QVERIFY(reader.open(path));
        CountingWait waiting;
        QByteArrayView piece;
        for (int i = 0; i < 100; ++i) {
            QVERIFY(!reader.atEnd(waiting));
            while (reader.next(piece, waiting) == LineReader::Piece::Part) {
            }
        }

        if (change != "none") {
            QVERIFY(file.open(change == "append" ? QIODevice::Append : QIODevice::ReadWrite));
            if (change == "shrink")
                QVERIFY(file.resize(1000));
            if (change == "rewrite")
                QVERIFY(file.resize(0) && file.write(bytes + "and some new lines\n") > 0);
            if (change == "append")
                QVERIFY(file.write("a new line\n") > 0);
            // Set by hand: the clock may not have moved since the file was written.
            if (change == "touch")
                QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
            file.close();
        }

        while (!reader.atEnd(waiting)) {
            while (reader.next(piece, waiting) == LineReader::Piece::Part) {
            }
        }
        QTEST(reader.changed(), "changed");
        QVERIFY(!reader.failed());
    }

    // The system's own files that say their size is 0 while they hold lines:
    // read whole, and not taken for files that changed. A regular file that
    // was empty when opened and is then written is still caught.
    void sizeZeroAtOpening_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("/proc/self/status") << "/proc/self/status";
        QTest::newRow("/proc/version") << "/proc/version";
        QTest::newRow("/proc/self/maps") << "/proc/self/maps";
    }

    void sizeZeroAtOpening()
    {
        QFETCH(QString, path);
        if (!QFileInfo::exists(path))
            QSKIP("this system has no /proc");
        QCOMPARE(QFileInfo(path).size(), 0);
        const Read read = readFile(path);
        QVERIFY(!read.lines.isEmpty());
        QVERIFY(!read.changed);
        QCOMPARE(read.error, QString());
    }

    void emptyFileWrittenWhileRead()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("empty.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        LineReader reader;
        QVERIFY(reader.open(path));
        // Old enough that the write gives it another time, whatever the clock.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        QVERIFY(file.write("new line\n") > 0 && file.flush());
        CountingWait waiting;
        while (!reader.atEnd(waiting)) {
            QByteArrayView piece;
            while (reader.next(piece, waiting) == LineReader::Piece::Part) {
            }
        }
        QVERIFY(reader.changed());
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty path") << QString() << "no file name was given";
        QTest::newRow("missing file") << "/nonexistent/quarvel-input.txt" << "No such file or directory";
        QTest::newRow("a folder") << QDir::tempPath() << "it is a folder, not a file";
        QTest::newRow("a device") << "/dev/zero" << "it is not a regular file";   // would never end
    }

    void openFailures()
    {
        QFETCH(QString, path);
        LineReader reader;
        QVERIFY(!reader.open(path));
        QTEST(reader.error(), "reason");
        CountingWait waiting;
        QVERIFY(reader.atEnd(waiting));
    }
};

QTEST_APPLESS_MAIN(TestLineReader)
#include "test_line_reader.moc"
