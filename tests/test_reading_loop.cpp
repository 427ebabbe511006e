// The reading loop without a window: what it counts, when it stops, and the
// message each way of stopping gives.

#include <QtTest>

#include "counting_window.h"
#include "line_reader.h"
#include "reading_loop.h"
#include "shared_state.h"
#include "test_files.h"

using FakeDialog = CountingWindow;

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
            siteLast += "h" + QByteArray::number(i) + ".example.com x\n";
        siteLast += "last.example.com more words\n";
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
        const ReadingOutcome outcome = ReadingLoop(writeFile(dir_.path(), "input.txt", bytes), dialog);
        QVERIFY(outcome.opened);
        QCOMPARE(outcome.linesRead, qint64(linesRead));
        QCOMPARE(dialog.lines.caption(), QString::number(linesRead));
        QTEST(outcome.tableFull, "tableFull");
        QTEST(int(outcome.stoppedAt), "stoppedAt");
        QTEST(outcome.stoppedLineBegun, "begun");
        QVERIFY(!outcome.readFailed);
        QVERIFY(shared().TokenIndex <= SharedState::TableSize);
    }

    // A read that fails inside line 4: lines 1 to 3 are counted and in the
    // table, and nothing of line 4 is, so the message is exact.
    void readFailsInsideALine()
    {
        const QByteArray text("h1.example.com/a\nh2.example.com/b\nh3.example.com/c\nh4.example.com/docs/main\n");
        const qint64 failAt = text.indexOf("/docs/ma") + 8;
        for (const qint64 chunk : {qint64(1) << 16, qint64(5)}) {
            shared() = SharedState{};
            FakeDialog dialog;
            LineReader reader({.chunkBytes = chunk, .failAt = failAt});
            const ReadingOutcome outcome = ReadingLoop(writeFile(dir_.path(), "input.txt", text), dialog, reader);
            QVERIFY(outcome.readFailed);
            QCOMPARE(outcome.linesRead, qint64(3));
            QCOMPARE(dialog.lines.caption(), QString("3"));
            QCOMPARE(int(shared().TokenIndex), 3);
            QCOMPARE(shared().Tokens[2], QString("h3.example.com/c"));
            QVERIFY(shared().Tokens[3].isEmpty());
            QCOMPARE(ReadingMessage("in.txt", outcome),
                     "Reading \"in.txt\" failed after line 3: Input/output error.\n\n"
                     "The results cover the lines read before it.");
        }
    }

    // The file changes under the loop, at its first yield: what was read
    // stays counted, and the outcome says the file changed. The file is
    // larger than what a read buffers ahead, so the change is read too.
    void fileChangesWhileRead_data()
    {
        QTest::addColumn<qint64>("shrinkTo");   // -1: rewritten at the same size
        QTest::addColumn<int>("linesRead");
        QTest::newRow("shrank below what was read") << qint64(10) << 2;
        QTest::newRow("rewritten at its size") << qint64(-1) << 2;
    }

    void fileChangesWhileRead()
    {
        QFETCH(qint64, shrinkTo);
        const QByteArray text = "one.example.com\n" + QByteArray(40'000, 'x') + "\nsix.example.com\n";
        const QString path = writeFile(dir_.path(), "input.txt", text);
        struct ChangingWindow : FakeDialog
        {
            std::function<void()> change;
            void yield() override { if (change) std::exchange(change, {})(); }
        } dialog;
        dialog.change = [&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadWrite) || !file.resize(shrinkTo < 0 ? 0 : shrinkTo)
                || (shrinkTo < 0 && file.write(QByteArray(text.size(), 'z')) != text.size())
                || !file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime))
                qFatal("can't change %s", qPrintable(path));
        };
        LineReader reader({.chunkBytes = 16});
        const ReadingOutcome outcome = ReadingLoop(path, dialog, reader);
        QVERIFY(outcome.changed);
        QVERIFY(!outcome.readFailed);
        QTEST(int(outcome.linesRead), "linesRead");
        QCOMPARE(shared().Tokens[0], QString("one.example.com"));
    }

    // While a line longer than one read is gathered the window gets its
    // turns, before a single character of it reaches the table.
    void yieldsWhileGathering()
    {
        struct WatchingWindow : FakeDialog
        {
            int beforeFirstChar = 0;
            void yield() override
            {
                ++yields;
                if (shared().Tokens[0].isEmpty() && strings.caption() == "0")
                    ++beforeFirstChar;
            }
        } dialog;
        LineReader reader({.chunkBytes = 1000});
        const ReadingOutcome outcome = ReadingLoop(writeFile(dir_.path(), "input.txt", QByteArray(10'000, 'a')), dialog, reader);
        QCOMPARE(outcome.linesRead, qint64(1));
        QCOMPARE(shared().Tokens[0].size(), 10'000);
        // Ten reads give ten turns, then the tokenizer yields before the first character.
        QCOMPARE(dialog.beforeFirstChar, 11);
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
        QTest::newRow("read failed, a marker in the path")
            << "100%2.txt" << failed
            << "Reading \"100%2.txt\" failed after line 12: Input/output error.\n\nThe results cover the lines read before it.";

        ReadingOutcome changed = clean;
        changed.changed = true;
        QTest::newRow("changed while read")
            << "a.txt" << changed
            << "The file \"a.txt\" changed while it was read.\n\nThe results may mix its old and new content.";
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
