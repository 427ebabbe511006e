#include <QtTest>

#include <QLabel>
#include <QScreen>

#include "accessible.h"
#include "count_label_widget.h"
#include "dlg_working.h"
#include "gui_test_base.h"
#include "shown_count_label.h"
#include "names.h"
#include "paint_at_once.h"
#include "paint_counter.h"
#include "platform/platform.h"
#include "shared_state.h"

// The status dialog's counts are drawn by labels of their own: they must
// look exactly as plain labels would, a new count must be painted at once,
// and it must leave nothing queued for the next yield. Every case runs both
// ways a new count can be painted, and under the dialog's font and one whose
// digits' ink overlaps, where the order in which the ink is laid shows.
class TestCountLabelWidget : public QObject
{
    Q_OBJECT

    DlgWorking *dialog_ = nullptr;
    const QStringList counts_{name::TotalLines, name::TotalStrings, name::TotalSitez};

    QLabel *label(const QString &name) { return dialog_->findChild<QLabel *>(name); }

    // The dialog drawn with plain labels standing in for the counts.
    QImage withPlainLabels()
    {
        QList<QLabel *> plain;
        for (const QString &name : counts_) {
            QLabel *count = label(name);
            auto *stand = new QLabel(count->text(), count->parentWidget());
            stand->setGeometry(count->geometry());
            stand->setAlignment(count->alignment());
            stand->setFont(count->font());   // a long count may have shrunk it
            stand->show();
            count->hide();
            plain << stand;
        }
        const QImage image = dialog_->grab().toImage();
        for (const QString &name : counts_)
            label(name)->show();
        qDeleteAll(plain);
        return image;
    }

private slots:
    void initTestCase_data()
    {
        QTest::addColumn<bool>("straightAway");
        QTest::addColumn<bool>("overlappingInk");
        QTest::newRow("drawn straight away") << true << false;
        QTest::newRow("through paintEvent") << false << false;
        QTest::newRow("drawn straight away, overlapping ink") << true << true;
        QTest::newRow("through paintEvent, overlapping ink") << false << true;
    }

    void init()
    {
        QFETCH_GLOBAL(bool, straightAway);
        QFETCH_GLOBAL(bool, overlappingInk);
        ui::CountLabelWidget::setDrawnStraightAway(straightAway);
        shared() = SharedState{};
        dialog_ = new DlgWorking;
        ui::stopTimers(dialog_);
        if (overlappingInk) {
            // Bold digits half their width apart: each one's ink reaches
            // well into its neighbours'.
            for (const QString &name : counts_) {
                QFont font = label(name)->font();
                font.setBold(true);
                font.setLetterSpacing(QFont::PercentageSpacing, 50);
                label(name)->setFont(font);
            }
        }
        dialog_->move(40, 40);   // wholly on the screen, so that a grab shows all of it
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_));
        QCoreApplication::processEvents();
    }
    void cleanup() { delete dialog_; }

    void looksLikeAPlainLabel_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QColor>("window");   // a background of the dialog's own, or none
        QTest::newRow("zero") << "0" << QColor();
        QTest::newRow("one digit") << "7" << QColor();
        QTest::newRow("many digits") << "1234567890" << QColor();
        QTest::newRow("wider than the label") << "123456789012345" << QColor();
        QTest::newRow("empty") << "" << QColor();
        QTest::newRow("not only digits") << "12ab" << QColor();
        QTest::newRow("another background") << "4096" << QColor(200, 120, 40);
    }

    void looksLikeAPlainLabel()
    {
        QFETCH(QString, caption);
        QFETCH(QColor, window);
        // Shown once first, so the picture of what lies under them is kept.
        for (const QString &name : counts_)
            ShownCountLabel(label(name)).setCaption(QStringLiteral("1"));
        if (window.isValid()) {
            QPalette palette = dialog_->palette();
            palette.setColor(QPalette::Window, window);
            dialog_->setPalette(palette);
        }
        for (const QString &name : counts_)
            ShownCountLabel(label(name)).setCaption(caption);
        QCOMPARE(dialog_->grab().toImage(), withPlainLabels());
    }

    // Each new count is painted at once, the digits that changed painted
    // over whole (every last digit, carries, one digit more), and leaves no
    // event behind.
    void showsEachCountAtOnce()
    {
        // Nothing comes from outside offscreen; a real X server may send
        // events of its own at any moment, so there only the pixels count.
        // Each count comes once a send is due, so that it is sent at once,
        // and just after the counts were told to assistive technology, so
        // that the next telling is far off.
        const bool quiet = ui::platform::pendingCheckBuilt() && qEnvironmentVariableIsSet("QT_NO_GLIB")
            && QGuiApplication::platformName() == QLatin1String("offscreen");
        QElapsedTimer told, settled;
        const auto settle = [quiet, &told, &settled] {
            if (quiet) {
                QThread::msleep(ui::SendIntervalMs + 1);
                ui::speakCountsNow();
                told.start();
            }
            for (int i = 0; i < 100 && !(quiet && ui::platform::nothingPending()); ++i)
                QCoreApplication::processEvents();
            settled.start();
        };
        ShownCountLabel strings(label(name::TotalStrings));
        // Once through first, unchecked: a digit's ink at a new place is
        // measured once, and slowly.
        for (int i = 1; i <= 120; ++i)
            strings.raiseCount();
        strings.setCaption(QStringLiteral("0"));
        for (int i = 1; i <= 120; ++i) {
            settle();
            strings.raiseCount();
            // Judged only when the count came straight after: on a loaded
            // machine some other timer (a cursor's blink, the next telling)
            // may rightly fall due in between.
            if (quiet && settled.nsecsElapsed() < 2'000'000 && told.elapsed() < ui::TellIntervalMs / 2)
                QVERIFY(ui::platform::nothingPending());
            const QImage shown = painted(dialog_);
            repaintAll(dialog_);
            QCOMPARE(shown, painted(dialog_));
        }
        QCOMPARE(label(name::TotalStrings)->text(), QStringLiteral("120"));
    }

    // Where the digits' ink gives exactly what paintEvent paints (grey
    // antialiasing), a new count is drawn from it, with no paint event;
    // where it can't (fonts smoothed with coloured subpixels), through
    // paintEvent. Either way it is what a full repaint paints.
    void drawsFromTheInkWhereItFits()
    {
        QFETCH_GLOBAL(bool, straightAway);
        if (!straightAway)
            QSKIP("only a count drawn straight away may come from the ink");
        QLabel *strings = label(name::TotalStrings);
        ShownCountLabel count(strings);
        count.setCaption(QStringLiteral("8"));
        repaintAll(dialog_);
        const QImage look = strings->grab().toImage().convertToFormat(QImage::Format_RGB32);
        bool coloured = false;   // the dialog is grey and the digits black: colour comes from subpixels
        for (int y = 0; y < look.height(); ++y) {
            for (int x = 0; x < look.width(); ++x) {
                const QRgb pixel = look.pixel(x, y);
                coloured = coloured || qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel);
            }
        }
        QCOMPARE(QColor(look.pixel(0, 0)).saturation(), 0);
        PaintCounter paints;
        strings->installEventFilter(&paints);
        for (int i = 9; i <= 130; ++i) {
            count.setCaption(QString::number(i));
            dialog_->repaintNow();
        }
        strings->removeEventFilter(&paints);
        const QImage shown = painted(dialog_);
        repaintAll(dialog_);
        QCOMPARE(shown, painted(dialog_));
        if (coloured)
            QVERIFY(paints.paints > 0);
        else
            QCOMPARE(paints.paints, 0);
    }

    // The same counts again after the label's look changed: each is painted
    // in the new look, nothing painted in the old one comes back.
    void showsCountsAgainInANewLook_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("another background") << "window";
        QTest::newRow("another text colour") << "text";
        QTest::newRow("another font") << "font";
    }

    void showsCountsAgainInANewLook()
    {
        QFETCH(QString, change);
        ShownCountLabel strings(label(name::TotalStrings));
        const auto runThrough = [&] {
            for (int i = 1; i <= 25; ++i) {
                strings.setCaption(QString::number(i));
                dialog_->repaintNow();
                const QImage shown = painted(dialog_);
                repaintAll(dialog_);
                QCOMPARE(shown, painted(dialog_));
            }
        };
        runThrough();
        if (QTest::currentTestFailed())
            return;
        QLabel *count = label(name::TotalStrings);
        if (change == QLatin1String("font")) {
            QFont font = count->font();
            font.setPointSizeF(font.pointSizeF() * 1.5);
            count->setFont(font);
        } else {
            QWidget *changed = change == QLatin1String("window") ? static_cast<QWidget *>(dialog_) : count;
            QPalette palette = changed->palette();
            palette.setColor(change == QLatin1String("window") ? QPalette::Window : QPalette::WindowText,
                             QColor(200, 120, 40));
            changed->setPalette(palette);
        }
        repaintAll(dialog_);
        runThrough();
    }

    // Captions that aren't one more than the last: what is painted at once
    // is what a full repaint gives, and nothing spills out of the label.
    void showsAnyCaption_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("longer than the label") << QStringList{"5", "123456789012345"};
        QTest::newRow("shrinks") << QStringList{"1000", "7"};
        QTest::newRow("same length, first digit") << QStringList{"19", "29"};
        QTest::newRow("digits to text and back") << QStringList{"12", "n/a", "13"};
        QTest::newRow("empty") << QStringList{"3", ""};
    }

    void showsAnyCaption()
    {
        QFETCH(QStringList, captions);
        ShownCountLabel strings(label(name::TotalStrings));
        for (const QString &caption : captions) {
            strings.setCaption(caption);
            dialog_->repaintNow();
        }
        const QImage shown = painted(dialog_);
        repaintAll(dialog_);
        QCOMPARE(shown, painted(dialog_));
    }
};

QTEST_MAIN(TestCountLabelWidget)
#include "test_count_label_widget.moc"
