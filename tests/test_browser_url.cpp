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
        QTest::newRow("backslashes") << "x.com\\docs\\a.html" << "http://x.com/docs/a.html" << "";
        QTest::newRow("both separators") << "x.com/docs\\a.html" << "http://x.com/docs/a.html" << "";
        QTest::newRow("port") << "x.com:8080/a" << "http://x.com:8080/a" << "";
        QTest::newRow("query") << "x.com/find?q=a;b=c" << "http://x.com/find?q=a;b=c" << "";
        QTest::newRow("numbers") << "7.8.9.0" << "http://7.8.9.0" << "";
        QTest::newRow("letters past ASCII in the host") << "b\u00fccher.de" << "http://xn--bcher-kva.de" << "";
        QTest::newRow("letters past ASCII in the path") << "x.de/\u00e9t\u00e9" << "http://x.de/%C3%A9t%C3%A9" << "";
        QTest::newRow("an @ in the path") << "x.com/me@y.com" << "http://x.com/me@y.com" << "";
        QTest::newRow("an @ in the query") << "x.com?to=me@y.com" << "http://x.com?to=me@y.com" << "";

        QTest::newRow("a scheme of its own makes a bad port") << "javascript:alert.com" << "" << "Invalid port";
        QTest::newRow("file scheme") << "file:x.com" << "" << "Invalid port";
        QTest::newRow("path with no host") << "/docs/index.html" << "" << "it has no host name";
        QTest::newRow("network share") << "\\\\server\\share" << "" << "it has no host name";
        QTest::newRow("space") << "x.com/a b" << "" << "character ' ' not permitted";
        QTest::newRow("control character, made visible") << "x.com/a\x01" << ""
                                                         << "makes no valid web address. Invalid path (character "
                                                            "'\\u0001' not permitted)";
        QTest::newRow("stray percent") << "x.com/100%" << "" << "character '%' not permitted";
        QTest::newRow("angle brackets") << "x.com/<script>" << "" << "character '<' not permitted";
        QTest::newRow("host starting with a dash") << "-x.com" << "" << "Invalid hostname";
        QTest::newRow("empty label") << "x..com" << "" << "Invalid hostname";
        // What is shown is not what the browser would open.
        QTest::newRow("another host behind an @") << "evil.com@good.com" << ""
                                                  << "would be taken as a user name, and the browser would open "
                                                     "the host good.com, not what is shown";
        QTest::newRow("a scheme as a user name") << "javascript:alert@x.com" << "" << "open the host x.com,";
        QTest::newRow("a user and a password") << "mailto:me@x.com" << "" << "open the host x.com,";
        QTest::newRow("nothing before the @") << "@x.com/a" << "" << "open the host x.com,";
        QTest::newRow("longest that can be handed over") << "x.com/" + QString(987, u'a')
                                                         << "http://x.com/" + QString(987, u'a') << "";
        QTest::newRow("plainly too long") << "x.com/" + QString(1'000'000, u'a') + " b" << ""
                                          << "its address is longer than the 1000 bytes a web browser can be handed";
        QTest::newRow("too long once encoded") << "x.com/" + QString(490, QChar(0xe9)) << ""
                                               << "its address is longer than the 1000 bytes";
        QTest::newRow("an @ behind a backslash is in the path") << "a.com\\@b.com" << "http://a.com/@b.com" << "";

    }

    void entry()
    {
        QFETCH(QString, entry);
        QFETCH(QString, url);
        QFETCH(QString, because);

        const BrowserUrl result = browserUrl(entry, 1000);
        if (url.isEmpty()) {
            QVERIFY2(result.url.isEmpty(), qPrintable(result.url.toString()));
            QVERIFY2(result.refusal.startsWith(QStringLiteral("Can't open \"%1\" in the browser: ").arg(messageEntry(entry))),
                     qPrintable(result.refusal));
            QVERIFY2(result.refusal.contains(because), qPrintable(result.refusal));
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
        const QString entry = QStringLiteral("x.com/") + QString(1'000'000, u'a') + QStringLiteral(" b");
        const BrowserUrl result = browserUrl(entry, 10'000'000);
        QVERIFY(result.url.isEmpty());
        QVERIFY2(result.refusal.size() < 300, qPrintable(result.refusal.left(300)));
        QVERIFY(result.refusal.contains(QStringLiteral("\"x.com/aaa")));
        QVERIFY(result.refusal.contains(QStringLiteral("aaa b\"")));
        QVERIFY(result.refusal.contains(QStringLiteral("character ' ' not permitted")));
    }
};

QTEST_APPLESS_MAIN(TestBrowserUrl)
#include "test_browser_url.moc"
