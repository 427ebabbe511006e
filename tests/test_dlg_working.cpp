/*
 * Drives the status dialog through whole reading runs and also inspects it at rest. A run goes
 * through read(): it puts a path into the main window's file name field, opens a DlgWorking
 * modally and copies the captions as the dialog unloads, so the checks work on text that outlives
 * it. The tokens and their index live in shared(), which outlasts a dialog and is reset before
 * each test. Tests of layout, closing and spoken text build a dialog directly, stop its timers so
 * that nothing changes under the checks, and delete it themselves.
 */
#include "dlg_working.h"
#include "gui_test_base.h"
#include "shared_state.h"

#include <QAccessible>

#include "accessible.h"

#include <unistd.h>

namespace {

// What is left of a run once its dialog is gone. Counts stay text, just as the labels held them,
// so a comparison also catches a wrong format.
struct Reading
{
    QString lines, strings, sitez;
    QStringList meter;   // lps, sps, zps, TimeEleapsed
    QStringList messages;
};

// Finds a timer by object name, and gives null when the dialog has no such timer.
QTimer *timer(const QWidget *dialog, const char *name)
{
    return dialog->findChild<QTimer *>(QString::fromUtf8(name));
}

} // namespace

// One main window and one temporary folder serve all the tests, so a path typed by one test stays
// in the field until the next read() replaces it. The helpers stay outside the private slots
// because QtTest runs every private slot without arguments as a test.
class TestDlgWorking : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QPointer<Quarvel> main_;

    // Needs the main window, so it can be called only between initTestCase() and
    // cleanupTestCase().
    QLineEdit *fileName() { return main_->findChild<QLineEdit *>(name::txtFileName); }

    // One reading phase through the real dialog, with the counts it ended on.
    Reading read(const QString &path)
    {
        fileName()->setText(path);
        Reading run;
        // Set up before the dialog exists so that it covers the whole run; its texts are collected
        // once the modal call is over.
        MessageCatcher catcher;
        auto *dialog = new DlgWorking;
        // Connected before showModal() because the signal comes during that call, the last moment
        // at which the labels can be read. Capturing run by reference works since read() is still
        // waiting in showModal() then. The dialog pointer must not be used after that call.
        connect(dialog, &ui::Form::unloadedNow, this, [&run, dialog] {
            run.lines = caption(dialog, name::TotalLines);
            run.strings = caption(dialog, name::TotalStrings);
            run.sitez = caption(dialog, name::TotalSitez);
            for (const char *label : {name::lps, name::sps, name::zps, name::TimeEleapsed})
                run.meter << caption(dialog, label);
        });
        ui::showModal(dialog, main_);
        run.messages = catcher.texts;
        return run;
    }

private slots:
    void initTestCase()
    {
        // A failure here makes QtTest skip all the tests, so none runs without a folder to write
        // in.
        QVERIFY(dir_.isValid());
        main_ = new Quarvel;
        main_->show();
    }
    void cleanupTestCase() { delete main_; }
    void init()
    {
        failOnMissingControls();
        // Runs before every data row as well as every test. Without it, tokens would pile up
        // across tests: after fullTableStopsReading() the table is full, and each later reading
        // would stop at its first line.
        shared() = SharedState{};
    }

    void design_data()
    {
        QTest::addColumn<DesignRow>("row");
        QTest::addColumn<bool>("rightAligned");
        // The object name doubles as the row's tag. A row with a box named in inside has its
        // position measured from that box: Label15 starts at 2235 although frmPerformance itself
        // starts at 3060.
        const auto row = [](const char *name, const char *kind, QRect twips, const char *caption,
                            const char *inside = "", bool right = false) {
            QTest::newRow(name) << DesignRow{name, kind, twips, caption, inside} << right;
        };
        const char *perf = "frmPerformance";
        const char *title = "frmTitle";
        row("frmPerformance", "QGroupBox", {3060, 2700, 2895, 1590}, "Performance");
        row("Label15", "QLabel", {2235, 360, 255, 195}, "sec", perf, true);
        row(name::TimeEleapsed, "QLabel", {1635, 360, 585, 210}, "0", perf, true);
        row("Label13", "QLabel", {360, 360, 1185, 225}, "Time eleapsed:", perf);
        row("Label12", "QLabel", {2235, 1230, 330, 195}, "/sec", perf, true);
        row("Label11", "QLabel", {2235, 930, 330, 195}, "/sec", perf, true);
        row("Label10", "QLabel", {2235, 630, 330, 195}, "/sec", perf, true);
        row(name::zps, "QLabel", {1635, 1230, 585, 195}, "0", perf, true);
        row(name::sps, "QLabel", {1635, 930, 585, 195}, "0", perf, true);
        row(name::lps, "QLabel", {1635, 630, 585, 195}, "0", perf, true);
        row("Label6", "QLabel", {360, 930, 1155, 240}, "Strings:", perf);
        row("Label5", "QLabel", {360, 1230, 855, 240}, "Sitez:", perf);
        row("Label4", "QLabel", {360, 630, 1095, 240}, "Lines:", perf);
        row("frmFileInfo", "QGroupBox", {75, 90, 5865, 2565}, "File Information");
        row("frmTitle", "QGroupBox", {60, 2700, 2895, 1590}, "Analisys Satus");
        row("Label1", "QLabel", {405, 360, 1095, 240}, "Analyzed lines:", title);
        row("Label2", "QLabel", {405, 960, 1050, 240}, "Possible Sitez:", title);
        row("Label3", "QLabel", {405, 660, 1155, 240}, "Possible strings:", title);
        row(name::TotalLines, "ui::CountLabelWidget", {1680, 360, 585, 195}, "0", title, true);
        row(name::TotalStrings, "ui::CountLabelWidget", {1680, 660, 585, 195}, "0", title, true);
        row(name::TotalSitez, "ui::CountLabelWidget", {1680, 960, 585, 195}, "0", title, true);
    }

    void design()
    {
        QFETCH(DesignRow, row);
        QFETCH(bool, rightAligned);
        auto *dialog = new DlgWorking;
        ui::stopTimers(dialog);
        checkDesignRow(dialog, row);
        // The group box rows find no QLabel of their name, so alignment is checked for labels
        // alone.
        if (auto *label = dialog->findChild<QLabel *>(row.name))
            QCOMPARE(bool(label->alignment() & Qt::AlignRight), rightAligned);
        QCOMPARE(dialog->windowTitle(), QString(name::Title));
        delete dialog;
    }

    void countsLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("final break") << QByteArray("one\ntwo\nthree\n");
        QTest::newRow("no final break") << QByteArray("one\ntwo\nthree");
        // Two words and an empty line: the second break ends "two" and the third ends a line with
        // nothing in it. That line still counts and still takes a slot, which gives 3 for both
        // checks.
        QTest::newRow("empty third line") << QByteArray("one\ntwo\n\n");
    }

    void countsLines()
    {
        QFETCH(QByteArray, bytes);
        const Reading run = read(writeFile(dir_.path(), "three.txt", bytes));
        QCOMPARE(run.lines, QString("3"));
        QCOMPARE(int(shared().TokenIndex), 3);   // each line took its slot
        QVERIFY(run.messages.isEmpty());
    }

    void countsStringsAndSites()
    {
        // The fixture gives three different counts, so a label filled from the wrong counter would
        // show up here.
        const Reading run = read(QFINDTESTDATA("fixtures/sites.txt"));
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
        // The first file leaves "a.b" and "c" in slots 0 and 1. The second run therefore starts at
        // slot 2, puts "d.e" and "f" in slots 2 and 3 and leaves the index at 4. The site count
        // follows the shared table and reaches 3, the number of the last slot filled, while lines
        // and strings start again with the new dialog.
        read(writeFile(dir_.path(), "first.txt", "a.b c\n"));
        const Reading run = read(writeFile(dir_.path(), "second.txt", "d.e f\n"));
        QCOMPARE(run.lines, QString("1"));   // a new dialog counts from "0"
        QCOMPARE(run.strings, QString("1"));
        QCOMPARE(run.sitez, QString("3"));
        QCOMPARE(shared().Tokens[2], QString("d.e"));
        QCOMPARE(shared().Tokens[3], QString("f"));
        QCOMPARE(int(shared().TokenIndex), 4);
    }

    void emptyFileIsZeroLines()
    {
        // With no bytes at all there is not even one empty line, and that is no error: no message
        // appears and no slot is taken.
        const Reading run = read(writeFile(dir_.path(), "empty.txt", ""));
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
        // Leaves the owner write permission only, so the file exists but opening it for reading
        // fails.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        QTest::newRow("no permission") << locked << "Permission denied";
    }

    void unreadableFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        // Root bypasses permission bits, so the file would open and no message would come. The tag
        // is wrapped in a QByteArray because comparing two char pointers would compare addresses,
        // not text.
        if (QByteArray(QTest::currentDataTag()) == "no permission" && geteuid() == 0)
            QSKIP("root reads every file");
        const Reading run = read(path);
        // A failed opening is told exactly once, with both the reason and the path, and the run
        // then ends by itself with nothing counted and no slot used.
        QCOMPARE(run.messages.size(), 1);
        QVERIFY2(run.messages[0].contains(reason), qPrintable(run.messages[0]));
        QVERIFY(run.messages[0].contains(path));
        QCOMPARE(fileName()->text(), path);   // the main window keeps what was typed
        QCOMPARE(int(shared().TokenIndex), 0);
        QCOMPARE(run.lines, QString("0"));
        QVERIFY(!ui::form(name::dlgWorking));
    }

    void fullTableStopsReading()
    {
        QByteArray bytes;
        for (int i = 1; i <= 850; ++i)
            bytes += "w" + QByteArray::number(i) + "\n";
        const Reading run = read(writeFile(dir_.path(), "long.txt", bytes));
        QCOMPARE(run.messages.size(), 1);
        QVERIFY2(run.messages[0].contains("stopped at line 802"), qPrintable(run.messages[0]));
        QVERIFY(run.messages[0].contains("cover the lines before it."));
        QCOMPARE(run.lines, QString("801"));
        QCOMPARE(shared().Tokens[800], QString("w801"));

        // The table stays full for a later run, which says so at its first line.
        const Reading again = read(writeFile(dir_.path(), "more.txt", "x.y z\n"));
        QCOMPARE(again.messages.size(), 1);
        QVERIFY(again.messages[0].contains("stopped at line 1 "));
        QCOMPARE(shared().Tokens[800], QString("w801"));
    }

    void centredLower()
    {
        auto *dialog = new DlgWorking;
        ui::stopTimers(dialog);
        const SharedState &s = shared();
        // Centred across but 500 twips below the middle of the screen, unlike the progress dialog,
        // which is centred both ways.
        QCOMPARE(dialog->topTwips(), s.ScreenHalfHeight - dialog->outerHeightTwips() / 2 + 500);
        QCOMPARE(dialog->leftTwips(), s.ScreenHalfWidth - dialog->outerWidthTwips() / 2);
        delete dialog;
    }

    // Nothing in the dialog lets the user stop or close a run.
    void refusesToClose()
    {
        // Tries both ways out, a close request and the Escape key, and then checks that the window
        // offers no system menu or close button. Only the code that owns the dialog ends it, as
        // the delete at the end does.
        QPointer<DlgWorking> dialog = new DlgWorking;
        ui::stopTimers(dialog);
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

    // A count is always shown whole: a label too narrow for its number grows
    // to the left into the room beside it, and past that its font gets
    // smaller, never over its caption.
    void countsShowWhole_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("count");
        for (const char *label : {name::TotalLines, name::TotalStrings, name::TotalSitez, name::lps, name::sps,
                                  name::zps, name::TimeEleapsed}) {
            QTest::addRow("%s 7 digits", label) << label << "1097255";
            // Sixteen digits are far more than the label's designed width holds, so this row tests
            // the shrinking font as well as the growth to the left.
            QTest::addRow("%s 16 digits", label) << label << "1234567890123456";
        }
    }

    void countsShowWhole()
    {
        QFETCH(QString, label);
        QFETCH(QString, count);
        auto *dialog = new DlgWorking;
        ui::stopTimers(dialog);
        auto *shown = dialog->findChild<QLabel *>(label);
        const QRect before = shown->geometry();
        ShownCountLabel counted(shown);
        // For 1097255 this sets 9, 99 and so on up to 999999, then the count itself. Growing in
        // steps, as in a run, shows that repeated resizing doesn't let the right edge drift.
        for (QString digits = "9"; digits.size() < count.size(); digits += '9')
            counted.setCaption(digits);   // the count rises digit by digit
        counted.setCaption(count);
        QCOMPARE(shown->text(), count);
        // The text must fit in the font the label has now, which may be smaller than at the start.
        // Right edge and top stay put, so any growth is to the left.
        QVERIFY(QFontMetrics(shown->font()).horizontalAdvance(count) <= shown->contentsRect().width());
        QCOMPARE(shown->geometry().right(), before.right());
        QCOMPARE(shown->geometry().top(), before.top());
        // Checks every label in the same group box, the caption on the left included, since
        // growing sideways could cover it.
        for (const QObject *child : shown->parentWidget()->children()) {
            const auto *other = qobject_cast<const QLabel *>(child);
            if (other && other != shown)
                QVERIFY2(!other->geometry().intersects(shown->geometry()), qPrintable(other->objectName()));
        }
        delete dialog;
    }

    // A meter's value is spoken with what it measures, and follows it.
    void meterSpokenWithWhatItMeasures_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("spoken");   // before the value
        QTest::newRow("lps") << name::lps << "Lines per second: ";
        QTest::newRow("sps") << name::sps << "Strings per second: ";
        QTest::newRow("zps") << name::zps << "Sites per second: ";
        QTest::newRow("TimeEleapsed") << name::TimeEleapsed << "Seconds elapsed: ";
    }

    void meterSpokenWithWhatItMeasures()
    {
        QFETCH(QString, label);
        QFETCH(QString, spoken);
        auto *dialog = new DlgWorking;
        ui::stopTimers(dialog);
        auto *shown = dialog->findChild<QLabel *>(label);
        // The interface belongs to Qt's accessibility cache, so it isn't deleted here. The same
        // pointer is asked again after the change, which shows that the name is worked out afresh.
        QAccessibleInterface *told = QAccessible::queryAccessibleInterface(shown);
        QCOMPARE(told->text(QAccessible::Name), spoken + "0");
        // Unlike the counts, a meter's new value is in its spoken name at once, without
        // speakCountsNow().
        ShownCountLabel(shown).setCaption(QStringLiteral("1234"));
        QCOMPARE(told->text(QAccessible::Name), spoken + "1234");
        QCOMPARE(shown->text(), QStringLiteral("1234"));   // the caption itself stays the number
        delete dialog;
    }

    // A count is named by what it counts and the number it shows, labelled
    // by the caption beside it, and that number is its value. A new number
    // is told at a human pace (test_spoken_counts), at once when asked.
    void countSpokenWithWhatItCounts_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("spoken");   // before the number
        QTest::addColumn<QString>("caption");  // the label beside it
        QTest::newRow("TotalLines") << name::TotalLines << "Analyzed lines: " << "Label1";
        QTest::newRow("TotalStrings") << name::TotalStrings << "Possible strings: " << "Label3";
        QTest::newRow("TotalSitez") << name::TotalSitez << "Possible sites: " << "Label2";
    }

    void countSpokenWithWhatItCounts()
    {
        QFETCH(QString, label);
        QFETCH(QString, spoken);
        QFETCH(QString, caption);
        auto *dialog = new DlgWorking;
        ui::stopTimers(dialog);
        auto *shown = dialog->findChild<QLabel *>(label);
        QAccessibleInterface *told = QAccessible::queryAccessibleInterface(shown);
        QCOMPARE(told->role(), QAccessible::StaticText);
        QCOMPARE(told->text(QAccessible::Name), spoken + "0");
        // Stops the test before the next line would use a null interface.
        QVERIFY(told->valueInterface());
        QCOMPARE(told->valueInterface()->currentValue(), QVariant(0.0));

        QStringList labelledBy;
        for (const auto &[other, relation] : told->relations(QAccessible::Label))
            labelledBy << other->object()->objectName();
        // The order of relations isn't part of the check, so the names are sorted. Capitals sort
        // before small letters, which puts the caption ahead of frmTitle, the group box that
        // labels the count too.
        labelledBy.sort();
        QCOMPARE(labelledBy, (QStringList{caption, "frmTitle"}));
        auto *beside = dialog->findChild<QLabel *>(caption);
        QCOMPARE(beside->buddy(), shown);

        // The screen text changes immediately, but the spoken name holds the old number until
        // speakCountsNow() brings name and value up to date together.
        ShownCountLabel(shown).setCaption(QStringLiteral("50588"));
        QCOMPARE(shown->text(), QStringLiteral("50588"));   // the caption itself stays the number
        QCOMPARE(told->text(QAccessible::Name), spoken + "0");   // not yet told
        ui::speakCountsNow();
        QCOMPARE(told->text(QAccessible::Name), spoken + "50588");
        QCOMPARE(told->text(QAccessible::Value), QStringLiteral("50588"));
        QCOMPARE(told->valueInterface()->currentValue(), QVariant(50588.0));
        delete dialog;
    }

    void timersRunFromCreation()
    {
        // The timers are left running here, unlike in the other tests of a bare dialog. No event
        // loop turns before the delete, so neither can fire. The 1000 ms interval is why a short
        // run in countsStringsAndSites() ends with its meter still at 0.
        auto *dialog = new DlgWorking;
        QVERIFY(timer(dialog, name::EventStarter)->isActive());
        QCOMPARE(timer(dialog, name::EventStarter)->interval(), 150);
        QVERIFY(timer(dialog, name::PerformanceMeter)->isActive());
        QCOMPARE(timer(dialog, name::PerformanceMeter)->interval(), 1000);
        delete dialog;
    }
};

// Creates the QApplication that widgets need before it builds the test object and runs its slots.
QTEST_MAIN(TestDlgWorking)
#include "test_dlg_working.moc"
