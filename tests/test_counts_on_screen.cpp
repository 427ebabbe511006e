// The counts as the X server shows them. Counts are painted at once but sent
// to the screen at the display's pace, so what matters is that nothing is
// left unsent when it would show: when the event loop waits (a pause in the
// middle of a run) and when a modal window opens (the progress dialog after
// the run). There the status dialog's pixels, read back from the X server,
// must show exactly the counts its labels hold.

#include "gui_test_base.h"

#include <QEventLoop>

namespace {

const char *const Counts[] = {name::TotalLines, name::TotalStrings, name::TotalSitez};

// Every count label's spot as the X server shows it, against the same spot
// of the dialog painted afresh from what the labels hold. Empty when they
// agree, else which count differs and what it holds.
QString differences(QWidget *dialog)
{
    const QImage shown = onScreen(dialog);
    const qreal ratio = dialog->devicePixelRatioF();   // the X server counts device pixels
    QString found;
    for (const char *count : Counts) {
        auto *label = dialog->findChild<QLabel *>(QString::fromUtf8(count));
        const QRect spot(label->mapTo(dialog, QPoint()), label->size());
        QImage held = dialog->grab(spot).toImage().convertToFormat(QImage::Format_RGB32);
        held.setDevicePixelRatio(1);
        QImage there = shown.copy(QRect((QPointF(spot.topLeft()) * ratio).toPoint(), held.size()));
        there.setDevicePixelRatio(1);
        if (there != held)
            found += QStringLiteral("%1 holds \"%2\" but shows otherwise; ").arg(count, label->text());
    }
    return found;
}

// Looks at the status dialog once a run has counted some lines: pauses the
// run in the middle (the reading loop is in a yield, and a nested event loop
// waits), then reads the screen back.
class MidRunLook : public QObject
{
public:
    explicit MidRunLook(int afterLines)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(2);
        connect(&timer_, &QTimer::timeout, this, [this, afterLines] {
            ui::Form *dialog = ui::form(QString::fromUtf8(name::dlgWorking));
            if (looked || !dialog || caption(dialog, name::TotalLines).toInt() < afterLines)
                return;
            looked = true;
            QEventLoop pause;
            QTimer::singleShot(50, &pause, &QEventLoop::quit);
            pause.exec();
            linesThen = caption(dialog, name::TotalLines);
            seen = differences(dialog);
        });
        timer_.start();
    }

    bool looked = false;
    QString linesThen;
    QString seen;

private:
    QTimer timer_;
};

// Looks at the status dialog as the progress dialog opens in front of it,
// with the run's final counts.
class AfterRunLook : public QObject
{
public:
    AfterRunLook() { qApp->installEventFilter(this); }
    ~AfterRunLook() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show && object->objectName() == QLatin1String(name::dlgFilter) && !looked) {
            looked = true;
            if (ui::Form *dialog = ui::form(QString::fromUtf8(name::dlgWorking))) {
                linesThen = caption(dialog, name::TotalLines);
                seen = differences(dialog);
            }
        }
        return false;
    }

    bool looked = false;
    QString linesThen;
    QString seen;
};

} // namespace

class TestCountsOnScreen : public GuiTestBase
{
    Q_OBJECT

private slots:
    void init() { newSession(); }
    void cleanup() { delete window_; }

    void showsTheCountsHeld()
    {
        // Long enough that a run takes a while, short enough to fill no table.
        QStringList lines;
        for (int i = 0; i < 400; ++i)
            lines << QStringLiteral("see the notes at www.site%1.org and more of them here").arg(i);
        QTemporaryDir dir;
        const QString path = writeFile(dir.path(), QStringLiteral("notes.txt"), (lines.join(u'\n') + u'\n').toUtf8());

        MidRunLook during(100);
        AfterRunLook after;
        const Run run = start(path);
        QCOMPARE(run.lines, QStringLiteral("400"));

        QVERIFY(during.looked);
        QVERIFY2(during.linesThen.toInt() >= 100 && during.linesThen.toInt() < 400, qPrintable(during.linesThen));
        QVERIFY2(during.seen.isEmpty(), qPrintable(during.seen));
        QVERIFY(after.looked);
        QCOMPARE(after.linesThen, QStringLiteral("400"));
        QVERIFY2(after.seen.isEmpty(), qPrintable(after.seen));
    }
};

QTEST_MAIN(TestCountsOnScreen)
#include "test_counts_on_screen.moc"
