#include <QtTest>

#include "message_path.h"

class TestMessagePath : public QObject
{
    Q_OBJECT
private slots:
    void shortened_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");

        const QString head(30, u'h'), tail(49, u't');
        const QString ellipsis(QChar(0x2026));
        const QString pair = QString::fromUtf8("\xf0\x9f\x98\x80");   // one character, two 16-bit units
        QTest::newRow("short") << "/tmp/a b/ü.txt" << "/tmp/a b/ü.txt";
        QTest::newRow("longest kept whole") << head + u'm' + tail << head + u'm' + tail;
        QTest::newRow("one more is cut") << head + "mm" + tail << head + ellipsis + tail;
        QTest::newRow("5000 characters") << head + QString(4921, u'm') + tail << head + ellipsis + tail;
        QTest::newRow("pair at the head's cut") << head.left(29) + pair + QString(50, u'm') + tail
                                                << head.left(29) + ellipsis + tail;
        QTest::newRow("pair at the tail's cut") << head + QString(50, u'm') + pair + tail.left(48)
                                                << head + ellipsis + tail.left(48);
    }

    void shortened()
    {
        QFETCH(QString, path);
        QTEST(messagePath(path), "shown");
    }
};

QTEST_APPLESS_MAIN(TestMessagePath)
#include "test_message_path.moc"
