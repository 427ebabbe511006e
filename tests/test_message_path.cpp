/*
 * Checks how a path or list entry becomes text for a message: characters that would not show are
 * written as escapes, and a long result is cut in the middle around an ellipsis. Qt Test runs each
 * checking slot once per row of the _data slot that shares its name. The cases are plain string
 * comparisons with no shared state, so their order does not matter.
 */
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

        // The sizes sit on the cut's limits: 30 units of head, one ellipsis and 49 units of tail
        // make 80. A text of 80 units stays whole; one of 81 is cut.
        const QString head(30, u'h'), tail(49, u't');
        const QString ellipsis(QChar(0x2026));
        const QString pair = QString::fromUtf8("\xf0\x9f\x98\x80");   // one character, two 16-bit units
        QTest::newRow("short") << "/tmp/a b/ü.txt" << "/tmp/a b/ü.txt";
        QTest::newRow("longest kept whole") << head + u'm' + tail << head + u'm' + tail;
        QTest::newRow("one more is cut") << head + "mm" + tail << head + ellipsis + tail;
        QTest::newRow("5000 characters") << head + QString(4921, u'm') + tail << head + ellipsis + tail;
        // The pair fills units 30 and 31, across the head's limit. Half a pair is no character, so
        // the head ends at 29 units.
        QTest::newRow("pair at the head's cut") << head.left(29) + pair + QString(50, u'm') + tail
                                                << head.left(29) + ellipsis + tail;
        // Here the last 49 units would begin with the pair's second half, so the tail keeps only
        // 48.
        QTest::newRow("pair at the tail's cut") << head + QString(50, u'm') + pair + tail.left(48)
                                                << head + ellipsis + tail.left(48);
    }

    void shortened()
    {
        QFETCH(QString, path);
        QTEST(messagePath(path), "shown");
    }

    // What would not show as itself, or would break the message's lines, is
    // written out, and counts as what it shows when the text is cut: a
    // message never grows taller than a line or two per text it names.
    void madeVisible_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");

        const QString ellipsis(QChar(0x2026));
        QTest::newRow("line feed and tab") << "a\nb\tc" << "a\\u000Ab\\u0009c";
        QTest::newRow("carriage return, NUL and DEL") << QString::fromUtf8("a\rb\0c\x7f", 6) << "a\\u000Db\\u0000c\\u007F";
        QTest::newRow("next line") << "a\u0085b" << "a\\u0085b";
        QTest::newRow("line and paragraph separators") << "a\u2028b\u2029c" << "a\\u2028b\\u2029c";
        QTest::newRow("right-to-left override") << "evil\u202Etxt.exe" << "evil\\u202Etxt.exe";
        QTest::newRow("zero width and byte order mark") << "a\u200Bb\uFEFFc" << "a\\u200Bb\\uFEFFc";
        QTest::newRow("a format character past 16 bits") << QString("a") + QChar(0xDB40) + QChar(0xDC01) + "b"
                                                         << "a\\U000E0001b";
        QTest::newRow("half a pair") << QString("a") + QChar(0xD800) + "b" << "a\\uD800b";
        QTest::newRow("letters past ASCII stay") << QString::fromUtf8("fïlé 名前 \xf0\x9f\x98\x80") << QString::fromUtf8("fïlé 名前 \xf0\x9f\x98\x80");
        // An escape is six characters and is never split. "/tmp/" and four escapes make 29 of the
        // head's 30; eight escapes and the "x" make exactly 49 at the tail.
        QTest::newRow("100 line separators") << "/tmp/" + QString(100, QChar(0x2028)) + "x"
                                             << "/tmp/" + QString("\\u2028").repeated(4) + ellipsis
                                                    + QString("\\u2028").repeated(8) + "x";
        QTest::newRow("200 line feeds") << QString(200, u'\n') << QString("\\u000A").repeated(5) + ellipsis
                                                                      + QString("\\u000A").repeated(8);
        QTest::newRow("short once written out") << QString(13, u'\t') << QString("\\u0009").repeated(13);
    }

    void madeVisible()
    {
        QFETCH(QString, text);
        QTEST(messagePath(text), "shown");
        if (!messagePath(text).contains(QChar(0x2026)))
            QCOMPARE(visibleText(text), messagePath(text));
    }

    // A listed entry keeps its first and last 60 characters as shown, and only
    // its ends are looked at: it can be megabytes long.
    void entryShortened()
    {
        // Each end has room for 60: 10 characters and eight escapes make 58 at the head, nine
        // escapes and "end" make 57 at the tail. One more escape would pass the limit at either
        // end.
        const QString entry = "x.example/" + QString(5'000'000, QChar(0x0085)) + "end";
        const QString shown = messageEntry(entry);
        QCOMPARE(shown, "x.example/" + QString("\\u0085").repeated(8) + QChar(0x2026) + QString("\\u0085").repeated(9) + "end");
    }
};

QTEST_APPLESS_MAIN(TestMessagePath)
#include "test_message_path.moc"
