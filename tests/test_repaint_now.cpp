#include <QtTest>

#include <QLabel>
#include <QScreen>

#include "dlg_working.h"
#include "gui_test_base.h"
#include "shown_count_label.h"
#include "names.h"
#include "shared_state.h"

#include "paint_at_once.h"

// After repaint-now the window must be painted as a full repaint paints it:
// every change made before the call is painted by the time it returns, and
// on screen once what was painted is sent.
class TestRepaintNow : public QObject
{
    Q_OBJECT

    DlgWorking *dialog_ = nullptr;

    QLabel *label(const QString &name) { return dialog_->findChild<QLabel *>(name); }

private slots:
    void init()
    {
        shared() = SharedState{};
        dialog_ = new DlgWorking;
        ui::stopTimers(dialog_);
        dialog_->move(40, 40);   // wholly on the screen: a real X server shows no more
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_));
        QCoreApplication::processEvents();   // the first paint is done
    }
    void cleanup() { delete dialog_; }

    void showsEverythingChanged_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("caption");
        QTest::newRow("one count") << QStringList{name::TotalStrings} << "1";
        QTest::newRow("count grows a digit") << QStringList{name::TotalLines} << "123456";
        QTest::newRow("all three counts") << QStringList{name::TotalLines, name::TotalStrings, name::TotalSitez} << "42";
        // The meter writes its labels without repainting; the next
        // repaint-now must bring them too, in the other frame.
        QTest::newRow("meter labels and a count")
            << QStringList{name::lps, name::sps, name::zps, name::TimeEleapsed, name::TotalSitez} << "9876";
        QTest::newRow("caption shrinks") << QStringList{name::TotalStrings} << "";
    }

    void showsEverythingChanged()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, caption);
        label(name::TotalStrings)->setText("1234567");
        dialog_->repaintNow();
        const QImage before = painted(dialog_);

        for (const QString &name : names)
            label(name)->setText(caption);
        dialog_->repaintNow();
        const QImage afterNow = painted(dialog_);
        QVERIFY(afterNow != before);   // the change is painted

        repaintAll(dialog_);
        QCOMPARE(afterNow, painted(dialog_));
    }

    // Many small changes, each followed by repaint-now, as a run makes them.
    void keepsUpThroughARun()
    {
        ShownCountLabel strings(label(name::TotalStrings)), lines(label(name::TotalLines));
        for (int i = 0; i < 200; ++i) {
            strings.raiseCount();
            dialog_->repaintNow();
            if (i % 7 == 0) {
                lines.raiseCount();
                dialog_->repaintNow();
            }
        }
        const QImage afterNow = painted(dialog_);
        ui::sendPainted();
        QCOMPARE(onScreen(dialog_), afterNow);
        repaintAll(dialog_);
        QCOMPARE(afterNow, painted(dialog_));
    }
};

QTEST_MAIN(TestRepaintNow)
#include "test_repaint_now.moc"
