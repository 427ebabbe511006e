#include <QtTest>

#include <QLabel>
#include <QScreen>

#include "count_label.h"
#include "dlg_working.h"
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
        dialog_->EventStarter->stop();
        dialog_->PerformanceMeter->stop();
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_));
        QCoreApplication::processEvents();   // the first paint is done
    }
    void cleanup() { delete dialog_; }

    void showsEverythingChanged_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("caption");
        QTest::newRow("one count") << QStringList{"TotalStrings"} << "1";
        QTest::newRow("count grows a digit") << QStringList{"TotalLines"} << "123456";
        QTest::newRow("all three counts") << QStringList{"TotalLines", "TotalStrings", "TotalSitez"} << "42";
        // The meter writes its labels without repainting; the next
        // repaint-now must bring them too, in the other frame.
        QTest::newRow("meter labels and a count")
            << QStringList{"lps", "sps", "zps", "TimeEleapsed", "TotalSitez"} << "9876";
        QTest::newRow("caption shrinks") << QStringList{"TotalStrings"} << "";
    }

    void showsEverythingChanged()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, caption);
        label("TotalStrings")->setText("1234567");
        dialog_->Form::repaintNow();
        const QImage before = onScreen(dialog_);

        for (const QString &name : names)
            label(name)->setText(caption);
        dialog_->Form::repaintNow();
        const QImage afterNow = onScreen(dialog_);
        QVERIFY(afterNow != before);   // the change is on screen

        dialog_->repaint();
        QCOMPARE(afterNow, onScreen(dialog_));
    }

    // Many small changes, each followed by repaint-now, as a run makes them.
    void keepsUpThroughARun()
    {
        ui::LabelCount strings(label("TotalStrings")), lines(label("TotalLines"));
        for (int i = 0; i < 200; ++i) {
            raiseCount(strings);
            dialog_->Form::repaintNow();
            if (i % 7 == 0) {
                raiseCount(lines);
                dialog_->Form::repaintNow();
            }
        }
        const QImage afterNow = onScreen(dialog_);
        dialog_->repaint();
        QCOMPARE(afterNow, onScreen(dialog_));
    }
};

QTEST_MAIN(TestRepaintNow)
#include "test_repaint_now.moc"
