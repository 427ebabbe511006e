/*
 * Checks that half a screen size in twips is rounded to the nearest whole number, a tie going to
 * the even one: 9601.5 gives 9602.
 */
#include <QtTest>

#include "centring.h"

class TestCentring : public QObject
{
    Q_OBJECT
private slots:
    void screenHalf_data()
    {
        QTest::addColumn<double>("screenTwips");
        QTest::addColumn<qint32>("half");
        QTest::newRow("even") << 19200.0 << 9600;
        QTest::newRow("odd rounds down to even") << 19201.0 << 9600;
        QTest::newRow("odd rounds up to even") << 19203.0 << 9602;
        QTest::newRow("fraction") << 19204.6 << 9602;
        QTest::newRow("past 16 bits, no wrap") << 115200.0 << 57600;   // a 7680-pixel screen
    }

    void screenHalf()
    {
        QFETCH(double, screenTwips);
        // Without the leading :: the name would mean this slot, which hides the function under
        // test.
        QTEST(::screenHalf(screenTwips), "half");
    }
};

QTEST_APPLESS_MAIN(TestCentring)
#include "test_centring.moc"
