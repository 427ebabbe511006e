/*
 * Feeds count captions to PerformanceMeterTick and checks the rates and seconds it writes back.
 * Each tick adds one second, and a rate is the count divided by the seconds so far, rounded down.
 * The seconds live in shared(), not in the dialog, so init() resets it before each test.
 */
#include <QtTest>

#include "performance_meter.h"
#include "shared_state.h"

namespace {

struct Dialog
{
    MemoryCountLabel lines, strings, sitez, lps, sps, zps, seconds;
    MeterLabels labels{lines, strings, sitez, lps, sps, zps, seconds};

    void tick(const char *l, const char *s, const char *z)
    {
        lines.setCaption(l);
        strings.setCaption(s);
        sitez.setCaption(z);
        PerformanceMeterTick(labels);
    }
    QStringList shown() const { return {lps.caption(), sps.caption(), zps.caption(), seconds.caption()}; }
};

} // namespace

class TestPerformanceMeter : public QObject
{
    Q_OBJECT
private slots:
    void init() { shared() = SharedState{}; }

    void ticks()
    {
        Dialog dialog;
        dialog.tick("250", "900", "261");
        QCOMPARE(dialog.shown(), (QStringList{"250", "900", "261", "1"}));
        // Rates average the whole run, not the last second: 999 strings over 2 seconds give 499,
        // while the change since the last tick is 99.
        dialog.tick("499", "999", "515");
        QCOMPARE(dialog.shown(), (QStringList{"249", "499", "257", "2"}));
        dialog.tick("500", "999", "515");
        QCOMPARE(dialog.shown(), (QStringList{"166", "333", "171", "3"}));
        dialog.tick("2", "3", "0");
        QCOMPARE(dialog.shown(), (QStringList{"0", "0", "0", "4"}));   // a rate is 0 until its count reaches the seconds
    }

    void secondRunContinuesTheSeconds()
    {
        Dialog first;
        for (int i = 0; i < 10; ++i)
            first.tick("10", "10", "10");
        Dialog second;   // a new dialog; the seconds carry on
        // The eleventh tick overall, so 110, 55 and 22 divide by 11.
        second.tick("110", "55", "22");
        QCOMPARE(second.shown(), (QStringList{"10", "5", "2", "11"}));
    }

    void longSessionNeverWraps()
    {
        // One tick below the point where a signed 16-bit count would turn negative; the next must
        // give 32768, and 32768 / 32768 lines is 1.
        shared().SecondsElapsed = 32767;
        Dialog dialog;
        dialog.tick("32768", "0", "0");
        QCOMPARE(dialog.shown(), (QStringList{"1", "0", "0", "32768"}));
    }
};

QTEST_APPLESS_MAIN(TestPerformanceMeter)
#include "test_performance_meter.moc"
