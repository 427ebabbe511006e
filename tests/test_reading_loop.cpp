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

    // The file changes under the loop once its second line is being read:
    // what was read stays counted, and the outcome says the file changed.
    // The file is larger than what is read ahead, so the change is read too.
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
            void yield() override
            {
                if (change && !shared().Tokens[1].isEmpty())
                    std::exchange(change, {})();
            }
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

    // A line is tokenized as it is read: while a read inside it keeps the
    // file system waiting, what came before is in the table already, the
    // window handles its events, and the counts stay as they are.
    void tokenizedWhileRead()
    {
        struct WaitingWindow : FakeDialog
        {
            QList<qsizetype> tokenDuringWait;
            QStringList linesDuringWait;
            void waitForEvents() override
            {
                tokenDuringWait << shared().Tokens[0].size();
                linesDuringWait << lines.caption();
            }
        } dialog;
        LineReader reader({.chunkBytes = 1000, .stallAt = 5000, .stallMs = 200});
        const QString path = writeFile(dir_.path(), "input.txt", QByteArray(10'000, 'a') + "\nb\n");
        const ReadingOutcome outcome = ReadingLoop(path, dialog, reader);
        QCOMPARE(outcome.linesRead, qint64(2));
        QCOMPARE(shared().Tokens[0].size(), 10'000);
        // On a busy machine it may wait for the reads before too, briefly.
        QVERIFY(dialog.tokenDuringWait.contains(5000));
        for (const qsizetype size : dialog.tokenDuringWait)
            QVERIFY(size <= 5000);
        QCOMPARE(dialog.linesDuringWait, QStringList(dialog.linesDuringWait.size(), "0"));
    }

    // A line cut short by a failed read leaves the table and the counts as
    // the lines before it left them, however far it had got: the same as a
    // file that ends before it.
    void cutLineUndone_data()
    {
        QTest::addColumn<QByteArray>("before");   // whole lines
        QTest::addColumn<QByteArray>("cut");      // the line the read cuts short, its bytes up to the failure

        QByteArray siteLast;
        for (int i = 1; i <= 400; ++i)
            siteLast += "h" + QByteArray::number(i) + ".example.com x\n";
        QTest::newRow("words and sites") << QByteArray("a.b c\nd.e f\n") << QByteArray("g.h i.j k.l m");
        QTest::newRow("a path") << QByteArray("a.b c\n") << QByteArray("x.y/z w v");
        QTest::newRow("UTF-8 so far") << QByteArray("a.b c\n") << QByteArray("caf\xc3\xa9.example x.y caf\xc3\xa9");
        QTest::newRow("not UTF-8") << QByteArray("a.b c\n") << QByteArray("caf\xe9.example x.y z");
        QTest::newRow("the table filled in it") << siteLast << QByteArray("last.example.com more words");
    }

    void cutLineUndone()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, cut);
        for (const qint64 chunk : {qint64(1) << 16, qint64(3)}) {
            shared() = SharedState{};
            FakeDialog whole;
            ReadingLoop(writeFile(dir_.path(), "whole.txt", before), whole);
            const SharedState expected = shared();

            shared() = SharedState{};
            FakeDialog dialog;
            LineReader reader({.chunkBytes = chunk, .failAt = before.size() + cut.size()});
            const ReadingOutcome outcome =
                ReadingLoop(writeFile(dir_.path(), "cut.txt", before + cut + "and more\n"), dialog, reader);
            QVERIFY(outcome.readFailed);
            QVERIFY(!outcome.tableFull);
            QCOMPARE(outcome.linesRead, qint64(before.count('\n')));
            for (int i = 0; i < SharedState::TableSize; ++i)
                QCOMPARE(shared().Tokens[i], expected.Tokens[i]);
            QCOMPARE(shared().TokenIndex, expected.TokenIndex);
            QCOMPARE(shared().TokenFresh, expected.TokenFresh);
            QCOMPARE(dialog.lines.caption(), whole.lines.caption());
            QCOMPARE(dialog.strings.caption(), whole.strings.caption());
            QCOMPARE(dialog.sitez.caption(), whole.sitez.caption());
        }
    }

    // A token that would outgrow the machine stops the run at its line: the
    // lines before it and the tokens stored before it in its line stay, the
    // token itself goes. Here the machine "has" 75 MB, so a token may not
    // grow past 2 Mi characters.
    void tokenTooLong_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("kept");   // slots from 2 on
        QTest::newRow("a path") << "g.h x.y/" + QByteArray(3'000'000, 'p') << QStringList{"g.h"};
        QTest::newRow("a path, UTF-8 so far") << "g.h x.y/caf\xc3\xa9" + QByteArray(3'000'000, 'p')
                                              << QStringList{"g.h"};
        QTest::newRow("a path, not UTF-8") << "g.h x.y/caf\xe9" + QByteArray(3'000'000, 'p') << QStringList{"g.h"};
        QTest::newRow("a word") << "g.h " + QByteArray(3'000'000, 'w') << QStringList{"g.h"};
    }

    void tokenTooLong()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, kept);
        FakeDialog dialog;
        LineReader reader;
        const QString path = writeFile(dir_.path(), "input.txt", "a.b.c d\n" + line + "\ne.f.g h\n");
        const ReadingOutcome outcome = ReadingLoop(path, dialog, reader, [] { return qint64(75) << 20; });
        QVERIFY(outcome.tokenTooLong);
        QCOMPARE(outcome.stoppedAt, qint64(2));
        QVERIFY(outcome.stoppedLineBegun);
        QCOMPARE(outcome.linesRead, qint64(1));
        QCOMPARE(outcome.tokenChars, qsizetype(2) << 20);
        QVERIFY(outcome.stoppedLineBytes > 2 << 20 && outcome.stoppedLineBytes <= line.size());
        QCOMPARE(shared().Tokens[0], QString("a.b.c"));
        QCOMPARE(shared().Tokens[1], QString("d"));
        for (int i = 0; i < kept.size(); ++i)
            QCOMPARE(shared().Tokens[2 + i], kept[i]);
        QCOMPARE(int(shared().TokenIndex), 2 + int(kept.size()));
        QVERIFY(shared().Tokens[shared().TokenIndex].isEmpty());   // the token went, and its memory
        QCOMPARE(shared().Tokens[shared().TokenIndex].capacity(), 0);
        QCOMPARE(dialog.lines.caption(), QString("1"));
        QCOMPARE(ReadingMessage("in.txt", outcome),
                 QString("A single token of line 2 of \"in.txt\" grew too long for this machine's memory: "
                         "2097152 characters, %1 bytes into the line.\n\n"
                         "Reading stopped there. The results cover the lines before it and the first part of line 2.")
                     .arg(outcome.stoppedLineBytes));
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
