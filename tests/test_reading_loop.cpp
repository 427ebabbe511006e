// The reading loop without a window: what it counts, when it stops, and the
// message each way of stopping gives.

#include <QtTest>

#include "counting_window.h"
#include "reading_loop.h"
#include "shared_state.h"

namespace {

using FakeDialog = CountingWindow;

QString fileWith(QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath("input.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("can't write %s", qPrintable(path));
    return path;
}

} // namespace

Q_DECLARE_METATYPE(ReadingOutcome)

class TestReadingLoop : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void init() { shared() = SharedState{}; }

    void outcomes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("linesRead");
        QTest::addColumn<bool>("tableFull");
        QTest::addColumn<int>("stoppedAt");
        QTest::addColumn<bool>("begun");

        QByteArray shortLines, siteLast;
        for (int i = 1; i <= 850; ++i)
            shortLines += "w" + QByteArray::number(i) + "\n";
        for (int i = 1; i <= 400; ++i)
            siteLast += "h" + QByteArray::number(i) + ".abc.com x\n";
        siteLast += "last.abc.com more words\n";
        QTest::newRow("three lines") << QByteArray("a.b c\nd\n\n") << 3 << false << 0 << false;
        QTest::newRow("empty file") << QByteArray() << 0 << false << 0 << false;
        // 801 lines fill the table; line 802 finds no slot and is not read.
        QTest::newRow("table full at a line's start") << shortLines << 801 << true << 802 << false;
        // Line 401's site takes the last slot with more of its line to come.
        QTest::newRow("table full inside a line") << siteLast << 400 << true << 401 << true;
    }

    void outcomes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, linesRead);
        FakeDialog dialog;
        const ReadingOutcome outcome = ReadingLoop(fileWith(dir_, bytes), dialog);
        QVERIFY(outcome.opened);
        QCOMPARE(outcome.linesRead, qint64(linesRead));
        QCOMPARE(dialog.lines.caption(), QString::number(linesRead));
        QTEST(outcome.tableFull, "tableFull");
        QTEST(int(outcome.stoppedAt), "stoppedAt");
        QTEST(outcome.stoppedLineBegun, "begun");
        QVERIFY(!outcome.readFailed);
        QVERIFY(shared().TokenIndex <= SharedState::TableSize);
    }

    void messages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<ReadingOutcome>("outcome");
        QTest::addColumn<QString>("message");

        ReadingOutcome clean;
        clean.opened = true;
        clean.linesRead = 12;
        QTest::newRow("clean run") << "a.txt" << clean << QString();

        ReadingOutcome unopened;
        unopened.error = "No such file or directory";
        QTest::newRow("no file named") << QString() << unopened
            << "No input file is named. Type the path of a file into the box, or pick one with bRoWsE.";
        QTest::newRow("can't open") << "/x/a.txt" << unopened << "Can't read \"/x/a.txt\": No such file or directory.";

        ReadingOutcome full = clean;
        full.tableFull = true;
        full.stoppedAt = 13;
        full.stoppedLineBegun = true;
        QTest::newRow("table full")
            << "a.txt" << full
            << "The token table is full: all 801 slots are taken.\n\nReading stopped at line 13 of \"a.txt\". "
               "The results cover the lines before it and the first part of line 13.\n\n"
               "The table stays full for later runs, so restart Quarvel to read more.";

        ReadingOutcome failed = clean;
        failed.readFailed = true;
        failed.error = "Input/output error";
        QTest::newRow("read failed")
            << "a.txt" << failed
            << "Reading \"a.txt\" failed after line 12: Input/output error.\n\nThe results cover the lines read before it.";
    }

    void messages()
    {
        QFETCH(QString, path);
        QFETCH(ReadingOutcome, outcome);
        QTEST(ReadingMessage(path, outcome), "message");
    }
};

QTEST_APPLESS_MAIN(TestReadingLoop)
#include "test_reading_loop.moc"
