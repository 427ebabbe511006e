// The progress bar as the filter pass drives it (Min, then Max, then every
// Value in order): what goes to the screen after any value is what a full
// repaint of the bar paints, the bar paints no more often than the picture
// it shows changes, and it moves on the screen while the pass gives the
// event loop no turn.

#include "gui_test_base.h"

#include <QProgressBar>
#include <QSet>

#include "paint_at_once.h"
#include "paint_counter.h"
#include "progress_bar.h"

class TestProgressBar : public QObject
{
    Q_OBJECT

private slots:
    void paintsWhatItShows_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("width");   // pixels
        QTest::newRow("a full table, as pbFilter") << 0 << 800 << 282;
        QTest::newRow("many values to a pixel") << 0 << 20000 << 100;
        QTest::newRow("many pixels to a value") << 0 << 7 << 282;
        QTest::newRow("not from zero") << 40 << 90 << 200;
        QTest::newRow("empty range") << 0 << 0 << 282;
    }

    void paintsWhatItShows()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, width);
        QWidget window;
        window.resize(width + 40, 40);
        auto *bar = new QProgressBar(&window);
        bar->setTextVisible(false);
        bar->setGeometry(20, 12, width, 16);
        ui::ProgressBar progress(bar);
        progress.setMin(0);   // as the dialog sets it up before it is shown
        progress.setMax(100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();

        PaintCounter counter;
        bar->installEventFilter(&counter);
        const QRect spot = bar->geometry();
        const auto shows = [&] {
            counter.counting = false;
            const QImage picture = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
            counter.counting = true;
            return picture;
        };
        QSet<size_t> pictures;
        progress.setMin(min);
        progress.setMax(max);
        for (int value = min; value <= max; ++value) {
            progress.setValue(value);
            const QImage full = shows();
            pictures.insert(qHashBits(full.constBits(), size_t(full.sizeInBytes())));
            if (value % 97 == 0 || value == max) {
                ui::sendPainted();
                QCOMPARE(painted(&window).copy(spot), full);
            }
        }
        // One more for the new range, which repaints the whole bar.
        QVERIFY2(counter.paints <= pictures.size() + 1,
                 qPrintable(QStringLiteral("%1 paints, %2 pictures").arg(counter.paints).arg(pictures.size())));
    }

    // Values far enough apart that a send is due at each: each is painted
    // and sent as it is set, with no turn of the event loop in between.
    void movesWithoutTheEventLoop()
    {
        QWidget window;
        window.resize(322, 40);
        auto *bar = new QProgressBar(&window);
        bar->setTextVisible(false);
        bar->setGeometry(20, 12, 282, 16);
        ui::ProgressBar progress(bar);
        progress.setMin(0);
        progress.setMax(10);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        for (int value = 1; value <= 10; ++value) {
            QThread::msleep(ui::SendIntervalMs + 1);
            progress.setValue(value);
            QCOMPARE(painted(&window).copy(bar->geometry()), bar->grab().toImage().convertToFormat(QImage::Format_RGB32));
        }
    }
};

QTEST_MAIN(TestProgressBar)
#include "test_progress_bar.moc"
