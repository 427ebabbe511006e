#include <QtTest>

#include "count_label.h"

// A count raised digit by digit in place must give the very caption the
// read-add-write gives, and any caption it can't raise so must be left to
// the read-add-write, untouched.
class TestCountLabel : public QObject
{
    Q_OBJECT

    // A label that keeps its caption elsewhere: raised by read-add-write.
    struct Elsewhere : CountLabel
    {
        QString text;
        QString caption() const override { return text; }
        void setCaption(const QString &t) override { text = t; }
    };

private slots:
    void raiseCount_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("last digit") << "41" << true;
        QTest::newRow("carry") << "1299" << true;
        QTest::newRow("one digit more") << "999" << true;
        QTest::newRow("fifteen nines") << "999999999999999" << true;
        QTest::newRow("sixteen digits") << "1000000000000000" << false;
        QTest::newRow("past what a double holds") << "9007199254740993" << false;
        QTest::newRow("leading zero") << "007" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("leading space") << " 12" << false;
        QTest::newRow("sign") << "-3" << false;
        QTest::newRow("text after digits") << "12abc" << false;
        QTest::newRow("not a number") << "abc" << false;
    }

    void raiseCount()
    {
        QFETCH(QString, caption);
        const QString readAddWrite = countText(countValue(caption) + 1);

        QString digits = caption;
        QFETCH(bool, inPlace);
        QCOMPARE(raiseCaption(digits), inPlace);
        QCOMPARE(digits, inPlace ? readAddWrite : caption);

        MemoryCountLabel own(caption);
        own.raiseCount();
        QCOMPARE(own.caption(), readAddWrite);

        Elsewhere other;
        other.text = caption;
        other.raiseCount();
        QCOMPARE(other.text, readAddWrite);
    }

    // The in-place caption is the label's own: a copy taken before stays.
    void copiesStay()
    {
        MemoryCountLabel label(QStringLiteral("19"));
        const QString before = label.caption();
        label.raiseCount();
        QCOMPARE(before, QStringLiteral("19"));
        QCOMPARE(label.caption(), QStringLiteral("20"));
    }
};

QTEST_APPLESS_MAIN(TestCountLabel)
#include "test_count_label.moc"
