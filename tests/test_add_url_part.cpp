/*
 * Checks how AddUrlPart builds the URL table out of host and path tokens. Each row resets the
 * shared tables, feeds its tokens in one at a time and then reads the outcome straight from the
 * shared state, so no row depends on the one before. The checks cover which slot a part lands in,
 * where UrlIndex and PathJoined end up, and how a path token is rewritten on the way.
 */
#include "add_url_part.h"
#include "shared_state.h"

#include <QTest>

class TestAddUrlPart : public QObject
{
    Q_OBJECT

private:
    // A pass over fresh tables: the tokens sit in slots 0.. and are handed
    // over in ascending order, as the filter pass does.
    static void runCalls(const QStringList &tokens)
    {
        shared() = SharedState{};
        // With -1 as the start, the first host is expected in slot 0.
        shared().UrlIndex = -1;
        shared().PathJoined = 0;
        for (qint16 i = 0; i < tokens.size(); ++i) {
            shared().Tokens[i] = tokens[i];
            AddUrlPart(i);
        }
    }

    // Reads slots 0 to last inclusive; a last of -1 gives an empty list, which the row with a lone
    // path relies on.
    static QStringList urlsUpTo(int last)
    {
        QStringList urls;
        for (int i = 0; i <= last; ++i)
            urls << shared().Urls[i];
        return urls;
    }

private slots:
    void callSequence_data()
    {
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("urls");   // slots 0.., the rest stay empty
        QTest::addColumn<int>("urlIndex");
        QTest::addColumn<int>("pathJoined");

        // In these rows UrlIndex ends on the last filled slot while PathJoined is 0 and one past
        // it when PathJoined is 1: H1 ends at 0, H1 P1 fills the same slot but ends at 1.
        const QString h1 = "aa.bb.cc", h2 = "dd.ee.ff", p1 = "/p1", p2 = "/p2";
        QTest::newRow("H1") << QStringList{h1} << QStringList{h1} << 0 << 0;
        QTest::newRow("H1 H2") << QStringList{h1, h2} << QStringList{h1, h2} << 1 << 0;
        QTest::newRow("H1 P1") << QStringList{h1, p1} << QStringList{h1 + p1} << 1 << 1;
        QTest::newRow("H1 P1 P2 H2") << QStringList{h1, p1, p2, h2}
                                     << QStringList{h1 + p1, p2, h2} << 2 << 0;
        QTest::newRow("H1 P1 H2 P2") << QStringList{h1, p1, h2, p2}
                                     << QStringList{h1 + p1, h2 + p2} << 2 << 1;
        QTest::newRow("H1 H2 P1") << QStringList{h1, h2, p1} << QStringList{h1, h2 + p1} << 2 << 1;
        QTest::newRow("P1") << QStringList{p1} << QStringList{} << -1 << 0;
        QTest::newRow("P1 H1 P2") << QStringList{p1, h1, p2} << QStringList{h1 + p2} << 1 << 1;
        QTest::newRow("texts") << QStringList{"aa.bb.cc", "docs/", "/index.html", "dd.ee.ff"}
                               << QStringList{"aa.bb.cc/docs/", "/index.html", "dd.ee.ff"} << 2 << 0;
    }

    void callSequence()
    {
        QFETCH(QStringList, calls);
        QFETCH(QStringList, urls);
        QFETCH(int, urlIndex);
        QFETCH(int, pathJoined);

        runCalls(calls);

        QCOMPARE(urlsUpTo(urls.size() - 1), urls);
        // The rest of the table is checked too, so a part written to a wrong slot can't go unseen.
        for (int i = urls.size(); i < SharedState::TableSize; ++i)
            QVERIFY2(shared().Urls[i].isEmpty(), qPrintable(QString("Urls(%1)").arg(i)));
        QCOMPARE(shared().UrlIndex, urlIndex);
        QCOMPARE(shared().PathJoined, pathJoined);
    }

    void leadingSeparator_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("writtenBack");

        // A token without a separator in front gets one: a slash if it holds a slash anywhere,
        // otherwise a backslash.
        QTest::newRow("slash at the end") << "docs/" << "/docs/";
        QTest::newRow("backslash inside") << "dir\\file" << "\\dir\\file";
        QTest::newRow("drive") << "c:\\dir" << "\\c:\\dir";
        QTest::newRow("both, slash wins") << "a\\b/c" << "/a\\b/c";
        QTest::newRow("slash first") << "/x" << "/x";
        QTest::newRow("backslash first") << "\\x" << "\\x";
    }

    // The rewrite lands in the token table and is what gets joined.
    void leadingSeparator()
    {
        QFETCH(QString, token);
        QFETCH(QString, writtenBack);

        runCalls({"aa.bb.cc", token});

        QCOMPARE(shared().Tokens[1], writtenBack);
        QCOMPARE(shared().Urls[0], "aa.bb.cc" + writtenBack);
    }

    void droppedPathIsStillRewritten()
    {
        // The path comes before any host, so it has nothing to join, yet its token must still
        // change.
        runCalls({"docs/", "aa.bb.cc"});

        QCOMPARE(shared().Tokens[0], QString("/docs/"));
        QCOMPARE(shared().Urls[0], QString("aa.bb.cc"));
        QCOMPARE(shared().UrlIndex, 0);
    }
};

QTEST_APPLESS_MAIN(TestAddUrlPart)
#include "test_add_url_part.moc"
