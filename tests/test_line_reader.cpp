#include <QtTest>

#include "line_reader.h"

namespace {

// What reading a file gave: the lines read whole, and how it ended.
struct Read
{
    QStringList lines;
    bool cut = false;   // a line was cut short by a failed read
    QString error;
};

Read readAll(const QByteArray &bytes, LineReader::Reads reads = {})
{
    QTemporaryFile file;
    if (!file.open())
        qFatal("no temporary file");
    file.write(bytes);
    file.close();
    LineReader reader(reads);
    if (!reader.open(file.fileName()))
        qFatal("can't open the temporary file");
    Read read;
    LineText line;
    while (!reader.atEnd()) {
        if (!reader.readLine(line)) {
            read.cut = true;
            break;
        }
        read.lines << line.toString();
    }
    read.error = reader.error();
    return read;
}

} // namespace

class TestLineReader : public QObject
{
    Q_OBJECT
private slots:
    void lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");

        const QByteArray chunkEnd(65535, 'x');   // puts the next byte at the buffer's edge
        QTest::newRow("final break adds no line") << QByteArray("a\nb\nc\n") << QStringList{"a", "b", "c"};
        QTest::newRow("no final break") << QByteArray("a\nb\nc") << QStringList{"a", "b", "c"};
        QTest::newRow("empty third line") << QByteArray("a\nb\n\n") << QStringList{"a", "b", ""};
        QTest::newRow("only line breaks") << QByteArray("\n\n\r\n") << QStringList{"", "", ""};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("CR LF and lone CR") << QByteArray("a\r\nb\rc\r") << QStringList{"a", "b", "c"};
        QTest::newRow("CR LF split across reads") << chunkEnd + "\r\nz" << QStringList{QString(chunkEnd), "z"};
        QTest::newRow("CR at a read's end") << chunkEnd + "\rz" << QStringList{QString(chunkEnd), "z"};
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\n") << QStringList{QString::fromUtf8("caf\xc3\xa9")};
        QTest::newRow("invalid UTF-8 byte for byte")
            << QByteArray("ok\xc3\xa9\nbad\xe9\xff\n") << QStringList{QString::fromUtf8("ok\xc3\xa9"), QString::fromLatin1("bad\xe9\xff")};
        QTest::newRow("NUL bytes kept") << QByteArray("a\0b\n", 4) << QStringList{QString::fromLatin1("a\0b", 3)};
        QTest::newRow("four-byte character") << QByteArray("\xf0\x9f\x98\x80x\n")
                                             << QStringList{QString::fromUtf8("\xf0\x9f\x98\x80x")};
        QTest::newRow("character unfinished at the line's end")
            << QByteArray("ok\nab\xf0\x9f\x98\ncd") << QStringList{"ok", QString::fromLatin1("ab\xf0\x9f\x98"), "cd"};
        QTest::newRow("character unfinished at the file's end")
            << QByteArray("ab\xe2\x82") << QStringList{QString::fromLatin1("ab\xe2\x82")};
        QTest::newRow("byte order mark kept") << QByteArray("\xef\xbb\xbfx") << QStringList{QString(QChar(0xfeff)) + "x"};
    }

    // Read 64 KB at a time and also a few bytes at a time, so that every
    // line break and CR LF pair of the rows falls across reads somewhere.
    void lines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        for (const qint64 chunk : {qint64(1) << 16, qint64(1), qint64(2), qint64(3)}) {
            const Read read = readAll(bytes, {.chunkBytes = chunk});
            QCOMPARE(read.lines, lines);
            QCOMPARE(read.error, QString());
        }
    }

    // A read that fails part way: the lines read whole stay read, and a line
    // it cuts short is dropped, never handed on as if it were whole.
    void readFailure_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("failAt");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("cut");

        const QByteArray text("h1.example.com\nh2.example.com\r\nh3.example.com/docs/main\n");
        QTest::newRow("at the first byte") << text << qint64(0) << QStringList{} << false;
        QTest::newRow("inside the first line") << text << qint64(5) << QStringList{} << true;
        QTest::newRow("at a line's start") << text << qint64(15) << QStringList{"h1.example.com"} << false;
        QTest::newRow("between CR and LF") << text << qint64(30) << QStringList{"h1.example.com", "h2.example.com"}
                                           << false;
        QTest::newRow("inside the last line") << text << qint64(54) << QStringList{"h1.example.com", "h2.example.com"}
                                              << true;
        QTest::newRow("just before the last break") << text << qint64(text.size() - 1)
                                                    << QStringList{"h1.example.com", "h2.example.com"} << true;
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

    // A line longer than one read hands control back between its reads, and
    // a line within one read never does.
    void betweenReads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("calls");
        QTest::newRow("short line") << QByteArray("abc\n") << 0;
        QTest::newRow("ten reads, no break") << QByteArray(100, '\0') << 10;   // the last before the read that finds the end
        QTest::newRow("ten reads and a break") << QByteArray(99, 'x') + '\n' << 9;
    }

    void betweenReads()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(bytes);
        file.close();
        LineReader reader({.chunkBytes = 10});
        QVERIFY(reader.open(file.fileName()));
        int calls = 0;
        LineText line;
        QVERIFY(!reader.atEnd());
        QVERIFY(reader.readLine(line, [&] { ++calls; }));
        QTEST(calls, "calls");
        QCOMPARE(line.toString().size(), bytes.count('\n') ? bytes.size() - 1 : bytes.size());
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

        LineReader reader({.chunkBytes = 100});
        QVERIFY(reader.open(path));
        LineText line;
        for (int i = 0; i < 100; ++i)
            QVERIFY(!reader.atEnd() && reader.readLine(line));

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

        while (!reader.atEnd())
            QVERIFY(reader.readLine(line));
        QTEST(reader.changed(), "changed");
        QVERIFY(!reader.failed());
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
        QVERIFY(reader.atEnd());
    }
};

QTEST_APPLESS_MAIN(TestLineReader)
#include "test_line_reader.moc"
