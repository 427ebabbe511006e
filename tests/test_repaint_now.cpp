#include <QtTest>

#include <QLabel>
#include <QScreen>

#include "dlg_working.h"
#include "gui_test_base.h"
#include "label_count.h"
#include "names.h"
#include "shared_state.h"

namespace {

// What the window shows on screen: the backing store, not a fresh render.
QImage onScreen(QWidget *w)
{
    return w->screen()->grabWindow(w->winId()).toImage();
}

} // namespace

// After repaint-now the window on screen must be what a full repaint gives:
// every change made before the call is shown by the time it returns.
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
        const QImage before = onScreen(dialog_);

        for (const QString &name : names)
            label(name)->setText(caption);
        dialog_->repaintNow();
        const QImage afterNow = onScreen(dialog_);
        QVERIFY(afterNow != before);   // the change is on screen

        repaintAll(dialog_);
        QCOMPARE(afterNow, onScreen(dialog_));
    }

    // Many small changes, each followed by repaint-now, as a run makes them.
    void keepsUpThroughARun()
    {
        LabelCount strings(label(name::TotalStrings)), lines(label(name::TotalLines));
        for (int i = 0; i < 200; ++i) {
            raiseCount(strings);
            dialog_->repaintNow();
            if (i % 7 == 0) {
                raiseCount(lines);
                dialog_->repaintNow();
            }
        }
        const QImage afterNow = onScreen(dialog_);
        repaintAll(dialog_);
        QCOMPARE(afterNow, onScreen(dialog_));
    }
};

QTEST_MAIN(TestRepaintNow)
#include "test_repaint_now.moc"
