#include <QtTest>

#include <QLabel>
#include <QLineEdit>

#include "dlg_working.h"
#include "gui_support.h"
#include "main_window.h"
#include "shared_state.h"

#include <unistd.h>

namespace {

struct Run
{
    QString lines, strings, sitez;
    QStringList meter;   // lps, sps, zps, TimeEleapsed
    QStringList messages;
};

QString caption(const QWidget *w, const char *name)
{
    return w->findChild<QLabel *>(name)->text();
}

} // namespace

class TestDlgWorking : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QPointer<Quarvel> main_;

    QLineEdit *fileName() { return main_->findChild<QLineEdit *>("txtFileName"); }

    // One reading phase through the real dialog, with the counts it ended on.
    Run read(const QString &path)
    {
        fileName()->setText(path);
        Run run;
        MessageCatcher catcher;
        auto *dialog = new DlgWorking;
        connect(dialog, &ui::Form::unloadedNow, this, [&run, dialog] {
            run.lines = caption(dialog, "TotalLines");
            run.strings = caption(dialog, "TotalStrings");
            run.sitez = caption(dialog, "TotalSitez");
            for (const char *name : {"lps", "sps", "zps", "TimeEleapsed"})
                run.meter << caption(dialog, name);
        });
        ui::showModal(dialog);
        run.messages = catcher.texts;
        return run;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        main_ = new Quarvel;
        main_->show();
    }
    void cleanupTestCase() { delete main_; }
    void init() { shared() = SharedState{}; }

    void countsLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("final break") << QByteArray("one\ntwo\nthree\n");
        QTest::newRow("no final break") << QByteArray("one\ntwo\nthree");
        QTest::newRow("empty third line") << QByteArray("one\ntwo\n\n");
    }

    void countsLines()
    {
        QFETCH(QByteArray, bytes);
        const Run run = read(writeFile(dir_.path(), "three.txt", bytes));
        QCOMPARE(run.lines, QString("3"));
        QCOMPARE(int(shared().TokenIndex), 3);   // each line took its slot
        QVERIFY(run.messages.isEmpty());
    }

    void countsStringsAndSites()
    {
        const Run run = read(QFINDTESTDATA("fixtures/sites.txt"));
        QCOMPARE(run.lines, QString("4"));
        QCOMPARE(run.strings, QString("8"));
        QCOMPARE(run.sitez, QString("5"));
        QCOMPARE(shared().Tokens[0], QString("ab.cd.ef"));
        // Read well within the meter's first second, so it never ticked.
        QCOMPARE(run.meter, (QStringList{"0", "0", "0", "0"}));
        QCOMPARE(shared().SecondsElapsed, 0);
    }

    void secondRunCarriesOn()
    {
        read(writeFile(dir_.path(), "first.txt", "a.b c\n"));
        const Run run = read(writeFile(dir_.path(), "second.txt", "d.e f\n"));
        QCOMPARE(run.lines, QString("1"));   // a new dialog counts from "0"
        QCOMPARE(run.strings, QString("1"));
        QCOMPARE(run.sitez, QString("3"));
        QCOMPARE(shared().Tokens[2], QString("d.e"));
        QCOMPARE(shared().Tokens[3], QString("f"));
        QCOMPARE(int(shared().TokenIndex), 4);
    }

    void emptyFileIsZeroLines()
    {
        const Run run = read(writeFile(dir_.path(), "empty.txt", ""));
        QCOMPARE(run.lines, QString("0"));
        QVERIFY(run.messages.isEmpty());
        QCOMPARE(int(shared().TokenIndex), 0);
    }

    void unreadableFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty path") << QString() << "No input file is named";
        QTest::newRow("no such file") << dir_.path() + "/missing.txt" << "No such file or directory";
        QTest::newRow("a folder") << dir_.path() << "it is a folder, not a file";
        const QString locked = writeFile(dir_.path(), "locked.txt", "a.b c\n");
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        QTest::newRow("no permission") << locked << "Permission denied";
    }

    void unreadableFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        if (QByteArray(QTest::currentDataTag()) == "no permission" && geteuid() == 0)
            QSKIP("root reads every file");
        const Run run = read(path);
        QCOMPARE(run.messages.size(), 1);
        QVERIFY2(run.messages[0].contains(reason), qPrintable(run.messages[0]));
        QVERIFY(run.messages[0].contains(path));
        QCOMPARE(fileName()->text(), path);   // the main window keeps what was typed
        QCOMPARE(int(shared().TokenIndex), 0);
        QCOMPARE(run.lines, QString("0"));
        QVERIFY(!ui::form("dlgWorking"));
    }

    void fullTableStopsReading()
    {
        QByteArray bytes;
        for (int i = 1; i <= 850; ++i)
            bytes += "w" + QByteArray::number(i) + "\n";
        const Run run = read(writeFile(dir_.path(), "long.txt", bytes));
        QCOMPARE(run.messages.size(), 1);
        QVERIFY2(run.messages[0].contains("stopped at line 802"), qPrintable(run.messages[0]));
        QVERIFY(run.messages[0].contains("cover the lines before it."));
        QCOMPARE(run.lines, QString("801"));
        QCOMPARE(shared().Tokens[800], QString("w801"));

        // The table stays full for a later run, which says so at its first line.
        const Run again = read(writeFile(dir_.path(), "more.txt", "x.y z\n"));
        QCOMPARE(again.messages.size(), 1);
        QVERIFY(again.messages[0].contains("stopped at line 1 "));
        QCOMPARE(shared().Tokens[800], QString("w801"));
    }

    void centredLower()
    {
        auto *dialog = new DlgWorking;
        dialog->EventStarter->stop();
        dialog->PerformanceMeter->stop();
        const SharedState &s = shared();
        QCOMPARE(dialog->Top(), s.ScreenHalfHeight - dialog->Height() / 2 + 500);
        QCOMPARE(dialog->Left(), s.ScreenHalfWidth - dialog->Width() / 2);
        delete dialog;
    }

    // Nothing in the dialog lets the user stop or close a run.
    void refusesToClose()
    {
        QPointer<DlgWorking> dialog = new DlgWorking;
        dialog->EventStarter->stop();
        dialog->PerformanceMeter->stop();
        dialog->show();
        QVERIFY(!dialog->close());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isUnloaded());
        QVERIFY(!(dialog->windowFlags() & Qt::WindowSystemMenuHint));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(dialog->cursor().shape(), Qt::BusyCursor);
        delete dialog;
    }

    void timersRunFromCreation()
    {
        auto *dialog = new DlgWorking;
        QVERIFY(dialog->EventStarter->isActive());
        QCOMPARE(dialog->EventStarter->interval(), 150);
        QVERIFY(dialog->PerformanceMeter->isActive());
        QCOMPARE(dialog->PerformanceMeter->interval(), 1000);
        delete dialog;
    }
};

QTEST_MAIN(TestDlgWorking)
#include "test_dlg_working.moc"
