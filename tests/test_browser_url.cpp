/*
 * Feeds entries to browserUrl() and checks both parts of the result, the address and the refusal.
 * entry() takes its rows from entry_data(): an empty url column marks an entry that must be
 * refused, while for the others the refusal must be empty and the address must match.
 * longEntryShortenedInMessage() raises the length limit, so that a huge entry is refused for its
 * content and the quoting in the message can be examined. The tests share no state and need no
 * application object.
 */
#include "browser_url.h"
#include "message_path.h"

#include <QTest>

class TestBrowserUrl : public QObject
{
    Q_OBJECT

private slots:
    void entry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("url");       // fully encoded; empty when refused
        QTest::addColumn<QString>("because");   // part of the refusal

        QTest::newRow("host") << "aa.bb.cc" << "http://aa.bb.cc" << "";
        QTest::newRow("host and path") << "aa.bb.cc/index.html" << "http://aa.bb.cc/index.html" << "";
        QTest::newRow("backslashes") << "x.example\\docs\\a.html" << "http://x.example/docs/a.html" << "";
        QTest::newRow("both separators") << "x.example/docs\\a.html" << "http://x.example/docs/a.html" << "";
        QTest::newRow("port") << "x.example:8080/a" << "http://x.example:8080/a" << "";
        QTest::newRow("query") << "x.example/find?q=a;b=c" << "http://x.example/find?q=a;b=c" << "";
        QTest::newRow("numbers") << "7.8.9.0" << "http://7.8.9.0" << "";
        QTest::newRow("letters past ASCII in the host") << "b\u00fccher.example" << "http://xn--bcher-kva.example" << "";
        // The path is percent-encoded as UTF-8, so U+00E9 becomes the two bytes C3 A9; the host in
        // the row before takes the xn-- form instead.
        QTest::newRow("letters past ASCII in the path") << "x.example/\u00e9t\u00e9" << "http://x.example/%C3%A9t%C3%A9" << "";
        QTest::newRow("an @ in the path") << "x.example/me@y.example" << "http://x.example/me@y.example" << "";
        QTest::newRow("an @ in the query") << "x.example?to=me@y.example" << "http://x.example?to=me@y.example" << "";

        QTest::newRow("a scheme of its own makes a bad port") << "javascript:alert.example" << "" << "Invalid port";
        QTest::newRow("file scheme") << "file:x.example" << "" << "Invalid port";
        QTest::newRow("path with no host") << "/docs/index.html" << "" << "it has no host name";
        QTest::newRow("network share") << "\\\\server\\share" << "" << "it has no host name";
        QTest::newRow("space") << "x.example/a b" << "" << "character ' ' not permitted";
        QTest::newRow("control character, made visible") << "x.example/a\x01" << ""
                                                         << "makes no valid web address. Invalid path (character "
                                                            "'\\u0001' not permitted)";
        QTest::newRow("stray percent") << "x.example/100%" << "" << "character '%' not permitted";
        QTest::newRow("angle brackets") << "x.example/<script>" << "" << "character '<' not permitted";
        QTest::newRow("host starting with a dash") << "-x.example" << "" << "Invalid hostname";
        QTest::newRow("empty label") << "x..example" << "" << "Invalid hostname";
        // What is shown is not what the browser would open.
        QTest::newRow("another host behind an @") << "evil.example@good.example" << ""
                                                  << "would be taken as a user name, and the browser would open "
                                                     "the host good.example, not what is shown";
        // The comma ends the expected text so that a longer host name can't match.
        QTest::newRow("a scheme as a user name") << "javascript:alert@x.example" << "" << "open the host x.example,";
        QTest::newRow("a user and a password") << "mailto:me@x.example" << "" << "open the host x.example,";
        QTest::newRow("nothing before the @") << "@x.example/a" << "" << "open the host x.example,";
        QTest::newRow("longest that can be handed over") << "x.example/" + QString(983, u'a')
                                                         << "http://x.example/" + QString(983, u'a') << "";
        // The space would be refused too, but the length has to be the reason given.
        QTest::newRow("plainly too long") << "x.example/" + QString(1'000'000, u'a') + " b" << ""
                                          << "its address is longer than the 1000 bytes a web browser can be handed";
        // As plain UTF-8 this would fit, 17 + 490 * 2 = 997 bytes; encoded, each letter takes six,
        // 17 + 490 * 6 = 2957.
        QTest::newRow("too long once encoded") << "x.example/" + QString(490, QChar(0xe9)) << ""
                                               << "its address is longer than the 1000 bytes";
        // The backslash counts as a slash before the host is told apart, so the host ends there.
        QTest::newRow("an @ behind a backslash is in the path") << "a.example\\@b.example"
                                                                << "http://a.example/@b.example" << "";
    }

    void entry()
    {
        QFETCH(QString, entry);
        QFETCH(QString, url);
        QFETCH(QString, because);

        const BrowserUrl result = browserUrl(entry, 1000);
        if (url.isEmpty()) {
            QVERIFY2(result.url.isEmpty(), qPrintable(result.url.toString()));
            // messageEntry() gives the entry as messages quote it, so the check also holds for the
            // row with a million letters.
            QVERIFY2(result.refusal.startsWith(QStringLiteral("Can't open \"%1\" in the browser: ").arg(messageEntry(entry))),
                     qPrintable(result.refusal));
            QVERIFY2(result.refusal.contains(because), qPrintable(result.refusal));
            // QUrl's own error text goes on to repeat its source after these words, which would
            // bring the whole entry back in.
            QVERIFY2(!result.refusal.contains(QLatin1String("source was")), qPrintable(result.refusal));
        } else {
            QVERIFY2(result.refusal.isEmpty(), qPrintable(result.refusal));
            QCOMPARE(result.url.scheme(), QStringLiteral("http"));
            QCOMPARE(result.url.toString(QUrl::FullyEncoded), url);
        }
    }

    // An entry runs to the end of its line, so it can be megabytes long.
    void longEntryShortenedInMessage()
    {
        const QString entry = QStringLiteral("x.example/") + QString(1'000'000, u'a') + QStringLiteral(" b");
        // The limit lies far above the entry's million or so characters, so the space at its end
        // is what gets it refused.
        const BrowserUrl result = browserUrl(entry, 10'000'000);
        QVERIFY(result.url.isEmpty());
        QVERIFY2(result.refusal.size() < 300, qPrintable(result.refusal.left(300)));
        QVERIFY(result.refusal.contains(QStringLiteral("\"x.example/aaa")));
        QVERIFY(result.refusal.contains(QStringLiteral("aaa b\"")));
        QVERIFY(result.refusal.contains(QStringLiteral("character ' ' not permitted")));
    }
};

QTEST_APPLESS_MAIN(TestBrowserUrl)
#include "test_browser_url.moc"
