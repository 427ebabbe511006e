// Hostile input files through the real windows: the path goes into the main
// window, stArt is pressed, and the click returns once the whole run is over.
// Each case then checks what the user was shown, and that the main window
// still does a good run afterwards.

#include "count_label.h"
#include "gui_test_base.h"
#include "memory_room.h"
#include "message_path.h"
#include "shared_state.h"

#include <sys/stat.h>
#include <unistd.h>

#ifndef LONG_LINE_MB
#define LONG_LINE_MB 50
#endif

namespace {

bool sameState(const SharedState &a, const SharedState &b)
{
    for (int i = 0; i < SharedState::TableSize; ++i) {
        if (a.Tokens[i] != b.Tokens[i] || a.Urls[i] != b.Urls[i])
            return false;
    }
    return a.TokenIndex == b.TokenIndex && a.TokenFresh == b.TokenFresh && a.UrlIndex == b.UrlIndex
           && a.PathJoined == b.PathJoined && a.SecondsElapsed == b.SecondsElapsed
           && a.ScreenHalfWidth == b.ScreenHalfWidth && a.ScreenHalfHeight == b.ScreenHalfHeight;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

enum class Make { File, Nothing, Folder, Locked, Fifo };

const QString Unnamed =
    "No input file is named. Type the path of a file into the box, or pick one with bRoWsE.";

} // namespace

Q_DECLARE_METATYPE(Make)

class TestHostileFiles : public GuiTestBase
{
    Q_OBJECT

    QTemporaryDir dir_;

    QString prepare(Make make, const QString &file, const QByteArray &bytes)
    {
        const QString path = file.isEmpty() ? QString() : dir_.filePath(file);
        switch (make) {
        case Make::File:
            QDir().mkpath(QFileInfo(path).path());
            writeFile(QFileInfo(path).path(), QFileInfo(path).fileName(), bytes);
            break;
        case Make::Nothing:
            break;
        case Make::Folder:
            QDir().mkpath(path);
            break;
        case Make::Fifo:
            if (mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
                qFatal("can't make the pipe %s", qPrintable(path));
            break;
        case Make::Locked:
            writeFile(dir_.path(), file, bytes);
            QFile::setPermissions(path, QFileDevice::WriteOwner);
            break;
        }
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void init() { newSession(); }

    void cleanup() { delete window_; }

    // Files that can't be opened: one message naming the path and the
    // reason, the status dialog goes, no filtering, nothing else changes.
    void unreadable_data()
    {
        QTest::addColumn<Make>("make");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");   // after the path; empty: no path given
        QTest::newRow("empty path") << Make::Nothing << QString() << QString();
        QTest::newRow("missing file") << Make::Nothing << "missing.txt" << "No such file or directory";
        QTest::newRow("missing, spaces and non-ASCII") << Make::Nothing << "no such/fïlé 名前.txt"
                                                       << "No such file or directory";
        QTest::newRow("a folder") << Make::Folder << "folder" << "it is a folder, not a file";
        QTest::newRow("no permission") << Make::Locked << "locked.txt" << "Permission denied";
        // Opening a pipe waits for a writer, and a device may never end.
        QTest::newRow("a named pipe") << Make::Fifo << "pipe" << "it is not a regular file";
        QTest::newRow("an endless device") << Make::Nothing << "/dev/zero" << "it is not a regular file";
    }

    void unreadable()
    {
        QFETCH(Make, make);
        QFETCH(QString, file);
        QFETCH(QString, reason);
        if (make == Make::Locked && geteuid() == 0)
            QSKIP("root reads every file");
        const QString path = prepare(make, file, "www.example.com z\n");
        const SharedState before = shared();

        const Run run = start(path);
        const QString expected = path.isEmpty() ? Unnamed : QString("Can't read \"%1\": %2.").arg(path, reason);
        QCOMPARE(run.messages, QStringList{expected});
        QCOMPARE(run.windows, QStringList{name::dlgWorking});   // no filter dialog
        QCOMPARE(run.lines, QString("0"));
        QVERIFY(!ui::form(name::dlgWorking));
        QCOMPARE(child<QLineEdit>(name::txtFileName)->text(), path);
        QVERIFY(listed().isEmpty());
        QVERIFY(!child<QListWidget>(name::lstSitesList)->isVisible());
        QVERIFY(sameState(shared(), before));

        goodRunAfterwards();
    }

    // A path of thousands of characters is named by its start and end, the
    // reason stays whole, and the box stays on the screen.
    void longPathInMessage()
    {
        QString path = dir_.path();
        while (path.size() < 5000)
            path += u'/' + QString(200, u'd');
        path += "/f.txt";
        const Run run = start(path);
        const QString shown = path.left(30) + QChar(0x2026) + path.right(49);
        QCOMPARE(run.messages, QStringList{QString("Can't read \"%1\": File name too long.").arg(shown)});
        QCOMPARE(run.fitted, QList<bool>{true});
        goodRunAfterwards();
    }

    // Names that would break a message's lines: what they hold is written
    // out and shortened, and the box stays on the screen.
    void hiddenCharactersInMessages_data()
    {
        QTest::addColumn<Make>("make");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("80 line separators") << Make::Nothing << QString(80, QChar(0x2028)) + ".txt"
                                             << "No such file or directory";
        QTest::newRow("a pipe named with 200 line feeds") << Make::Fifo << QString(200, u'\n')
                                                          << "it is not a regular file";
        QTest::newRow("120 next lines") << Make::Nothing << "a" + QString(120, QChar(0x0085))
                                        << "No such file or directory";
    }

    void hiddenCharactersInMessages()
    {
        QFETCH(Make, make);
        QFETCH(QString, file);
        QFETCH(QString, reason);
        const QString path = prepare(make, file, {});
        const Run run = start(path);
        QCOMPARE(run.messages, QStringList{QString("Can't read \"%1\": %2.").arg(messagePath(path), reason)});
        QVERIFY(!run.messages[0].contains(u'\n') && !run.messages[0].contains(QChar(0x2028))
                && !run.messages[0].contains(QChar(0x0085)));
        QCOMPARE(run.fitted, QList<bool>{true});
        goodRunAfterwards();
    }

    // Cut short while its second line is read: a message says the file
    // changed, and what was read is still filtered and listed.
    void fileChangesWhileRead()
    {
        const QByteArray text = "one.example.com z\n" + QByteArray(3'000'000, 'x') + "\ntwo.example.com z\n";
        const QString path = writeFile(dir_.path(), "changing.txt", text);
        QTimer shrink;
        shrink.setInterval(0);
        connect(&shrink, &QTimer::timeout, this, [&] {
            const QWidget *dialog = ui::form(name::dlgWorking);
            if (!dialog || caption(dialog, name::TotalLines) != "1")
                return;
            shrink.stop();
            QFile file(path);
            if (!file.open(QIODevice::ReadWrite) || !file.resize(20))
                qFatal("can't shrink %s", qPrintable(path));
        });
        shrink.start();
        const Run run = start(path);
        QCOMPARE(run.messages, QStringList{QString("The file \"%1\" changed while it was read.\n\n"
                                                   "The results may mix its old and new content.").arg(path)});
        QCOMPARE(run.windows, (QStringList{name::dlgWorking, name::dlgFilter}));
        QCOMPARE(run.lines, QString("2"));
        QCOMPARE(listed(), QStringList{"one.example.com"});
        goodRunAfterwards();
    }

    // A disk image: one line of 50 GB of NUL bytes, as a sparse file that
    // costs no disk. Memory follows the longest token, not the longest line:
    // while the first megabytes are read, the program holds no more than it
    // did. Reading all of it would take hours, so once half a million
    // characters are in the file is cut to 2 MiB, and the run ends there
    // saying the file changed.
    void sparseDiskImage()
    {
        const QString path = dir_.filePath("disk.img");
        {
            QFile image(path);
            if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(50) << 30))
                QSKIP("this file system takes no sparse file of 50 GB");
        }
        const qint64 before = residentBytes();
        if (before < 0)
            QSKIP("this system tells no resident memory");
        qint64 grown = 0;
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, this, [&] {
            const QWidget *dialog = ui::form(name::dlgWorking);
            if (!dialog)
                return;
            grown = qMax(grown, residentBytes() - before);
            if (countValue(caption(dialog, name::TotalStrings)) < 500'000 && grown < (200 << 20))
                return;
            watch.stop();
            QFile image(path);
            if (!image.open(QIODevice::ReadWrite) || !image.resize(2 << 20))
                qFatal("can't cut %s", qPrintable(path));
        });
        watch.start();
        const Run run = start(path);
#ifndef __SANITIZE_ADDRESS__
        QVERIFY2(grown < (50 << 20), qPrintable(QString("grew by %1 MB").arg(grown >> 20)));
#else
        // AddressSanitizer keeps freed memory aside for a while (a count's
        // caption at every boundary), so resident memory tells nothing here.
        Q_UNUSED(grown);
#endif
        QCOMPARE(run.messages, QStringList{QString("The file \"%1\" changed while it was read.\n\n"
                                                   "The results may mix its old and new content.").arg(path)});
        QCOMPARE(run.lines, QString("1"));
        QCOMPARE(run.strings, QString::number(2 << 20));   // every NUL byte a boundary
        QCOMPARE(run.sitez, QString("0"));
        QFile::remove(path);
        goodRunAfterwards();
    }

    // A file system that keeps a read waiting for seconds, as a network share
    // that goes away does: meanwhile the status dialog paints, its meter
    // ticks, the counts stay, and the run goes on, or fails with its message,
    // once the read is back.
    void stalledRead_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("lines");
        QTest::newRow("then fails") << "fail" << QStringList{"Reading \"PATH\" failed after line 8: Input/output error."
                                                            "\n\nThe results cover the lines read before it."}
                                    << "8";
        QTest::newRow("then goes on") << "give" << QStringList{} << "32";
    }

    void stalledRead()
    {
#ifndef FUSE_STALL
        QSKIP("built without FUSE (Debian: libfuse3-dev)");
#else
        QFETCH(QString, then);
        const QString mount = dir_.filePath("share");
        QVERIFY(QDir().mkpath(mount));
        QProcess share;
        share.start(FUSE_STALL, {mount, QString::number(256 << 10), "3000", then});
        const QString path = mount + "/stall.txt";
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path) || share.state() == QProcess::NotRunning, 5000);
        if (!QFileInfo::exists(path))
            QSKIP(qPrintable("no FUSE file system can be mounted here: " + share.readAllStandardError()));
        const auto unmount = qScopeGuard([&] {
            share.terminate();
            if (!share.waitForFinished(5000))
                QProcess::execute("fusermount3", {"-uz", mount});
        });

        // What the window does while the read waits, seen between the file
        // system's "stalling" and "returning".
        bool stalling = false;
        int ticks = 0, paints = 0;
        qint64 longestGap = 0;
        QSet<QString> seconds;
        QStringList lines;
        QElapsedTimer sinceTick;
        struct PaintCounter : QObject
        {
            int *paints;
            bool *stalling;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint && *stalling)
                    ++*paints;
                return false;
            }
        } counter;
        counter.paints = &paints;
        counter.stalling = &stalling;
        connect(&share, &QProcess::readyReadStandardOutput, this, [&] {
            const QByteArray said = share.readAllStandardOutput();
            if (said.contains("stalling")) {
                stalling = true;
                sinceTick.start();
                if (QWidget *dialog = ui::form(name::dlgWorking))
                    dialog->installEventFilter(&counter);
            }
            if (said.contains("returning"))
                stalling = false;
        });
        QTimer watch;
        watch.setInterval(20);
        connect(&watch, &QTimer::timeout, this, [&] {
            QWidget *dialog = ui::form(name::dlgWorking);
            if (!stalling || !dialog)
                return;
            ++ticks;
            longestGap = qMax(longestGap, sinceTick.restart());
            seconds << caption(dialog, name::TimeEleapsed);
            lines << caption(dialog, name::TotalLines);
            // One pixel: a paint all the same, and cheap enough that on a
            // slow machine the reading of what came before the stall goes on.
            dialog->update(QRect(0, 0, 1, 1));
        });
        watch.start();

        const Run run = start(path);
        QVERIFY2(ticks >= 50, qPrintable(QString("%1 turns in 3 s").arg(ticks)));
        QVERIFY2(longestGap < 1000, qPrintable(QString("no turn for %1 ms").arg(longestGap)));
        QVERIFY(paints > 0);
        QVERIFY2(seconds.size() >= 2, "the meter did not tick");
        // The lines before the stalled read, and then no more until it is back.
        QCOMPARE(lines.last(), QString("8"));
        for (const QString &count : lines)
            QVERIFY(count.toInt() <= 8);
        QFETCH(QStringList, messages);
        QCOMPARE(run.messages, messages.replaceInStrings("PATH", path));
        QTEST(run.lines, "lines");
        QCOMPARE(run.windows, (QStringList{name::dlgWorking, name::dlgFilter}));
#endif
    }

    // Files that open: the counts, the message if any, and the list.
    void readable_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("message");   // a part of the one message, or empty for none

        QTest::newRow("empty file") << "empty.txt" << QByteArray() << "0" << QStringList() << QString();
        QTest::newRow("only line breaks") << "breaks.txt" << QByteArray("\n\r\n\r\r\n\n") << "5"
                                          << QStringList() << QString();

        QByteArray binary;
        for (int b = 0; b < 256; ++b)
            binary += char(b);
        binary += QByteArray("\n\0\0www.example.com\0\1\2", 22);
        QTest::newRow("binary with NUL bytes") << "binary.bin" << binary << "4"
                                               << QStringList{"www.example.com"} << QString();

        // Bytes that are not UTF-8 keep one character each; UTF-8 is decoded.
        QTest::newRow("invalid UTF-8") << "latin1.txt"
                                       << QByteArray("one.example.com /caf\xe9\xff\ntwo.example.com /caf\xc3\xa9\n")
                                       << "2" << QStringList{QString::fromUtf8("one.example.com/café\u00ff"),
                                                             QString::fromUtf8("two.example.com/café")}
                                       << QString();
        QTest::newRow("CR-only line ends") << "cr.txt" << QByteArray("one.example.com z\r\rtwo.example.com z\r") << "3"
                                           << QStringList{"one.example.com", "two.example.com"} << QString();

        // Mostly one token, so the line costs a yield per character and little else.
        const QByteArray longLine = QByteArray(LONG_LINE_MB << 20, 'x') + " www.example.com z";
        QTest::newRow("one long line") << "long.txt" << longLine << "1" << QStringList{"www.example.com"} << QString();

        // Each line takes two slots, so the site of line 401 takes the last one.
        QByteArray million;
        million.reserve(20'000'000);
        QStringList first401;
        for (int i = 1; i <= 1'000'000; ++i) {
            const QByteArray host = "h" + QByteArray::number(i) + ".example.com";
            million += host + " x\n";
            if (i <= 401)
                first401 << host;
        }
        const QString fullPath = dir_.filePath("million.txt");
        QTest::newRow("a million short lines") << "million.txt" << million << "400" << first401
                                               << QString("Reading stopped at line 401 of \"%1\". The results cover "
                                                          "the lines before it and the first part of line 401.")
                                                      .arg(fullPath);

        QTest::newRow("spaces and non-ASCII in the path") << "a folder/ünï cödé 名前 x.txt"
                                                          << QByteArray("see www.example.com now\n") << "1"
                                                          << QStringList{"www.example.com"} << QString();
    }

    void readable()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = prepare(Make::File, file, bytes);

        const Run run = start(path);
        if (message.isEmpty()) {
            QCOMPARE(run.messages, QStringList());
        } else {
            QCOMPARE(run.messages.size(), 1);
            QVERIFY2(run.messages[0].contains(message), qPrintable(run.messages[0]));
        }
        QCOMPARE(run.windows, (QStringList{name::dlgWorking, name::dlgFilter}));
        QTEST(run.lines, "lines");
        QVERIFY(countValue(run.sitez) <= SharedState::TableLast);
        QFETCH(QStringList, items);
        QCOMPARE(sorted(listed()), sorted(items));
        QVERIFY(child<QListWidget>(name::lstSitesList)->isVisible());
        QVERIFY(!ui::form(name::dlgWorking));
        QVERIFY(!ui::form(name::dlgFilter));

        if (shared().TokenIndex > SharedState::TableLast) {
            // The table stays full for later runs, which say so at once...
            const Run more = start(writeFile(dir_.path(), "more.txt", "x.y.z w\n"));
            QCOMPARE(more.messages.size(), 1);
            QVERIFY(more.messages[0].contains("stopped at line 1 of"));
            // ...until Quarvel is restarted.
            shared() = SharedState{};
        }
        goodRunAfterwards();
    }

private:
    void goodRunAfterwards()
    {
        if (QTest::currentTestFailed())
            return;
        const QStringList before = listed();
        const Run run = start(writeFile(dir_.path(), "good.txt", "see good.example.org now\n"));
        QCOMPARE(run.messages, QStringList());
        QCOMPARE(run.windows, (QStringList{name::dlgWorking, name::dlgFilter}));
        QCOMPARE(run.lines, QString("1"));
        const QStringList after = listed();
        QCOMPARE(after.count("good.example.org"), 1);
        for (const QString &item : before)
            QVERIFY(after.contains(item));
    }
};

QTEST_MAIN(TestHostileFiles)
#include "test_hostile_files.moc"
