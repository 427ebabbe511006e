#include "count_label.h"
#include "filter_pass.h"
#include "shared_state.h"

#include <QTest>

namespace {

// Stands in for the progress bar; it records every call in order.
class ProgressRecorder : public ProgressSink
{
public:
    QStringList calls;

    void setRange(int min, int max) override { calls << QString("min %1").arg(min) << QString("max %1").arg(max); }
    void setValue(int v) override { calls << QString("value %1").arg(v); }
};

// One pass over the table with the site count read from a caption, as the
// progress dialog reads it: the progress calls, then one "add" per entry
// to list, in the order given.
QStringList pass(const QString &caption)
{
    ProgressRecorder progress;
    const QStringList found = FilterPass(countValue(caption), progress);
    QStringList calls = progress.calls;
    for (const QString &url : found)
        calls << "add " + url;
    return calls;
}

// The calls of a whole pass that examines slots 0..max and lists the items.
QStringList passCalls(int max, const QStringList &items)
{
    QStringList calls{"min 0", QString("max %1").arg(max)};
    for (int i = 0; i <= max; ++i)
        calls << QString("value %1").arg(i);
    for (const QString &item : items)
        calls << "add " + item;
    return calls;
}

QStringList added(const QStringList &calls)
{
    QStringList items;
    for (const QString &call : calls) {
        if (call.startsWith("add "))
            items << call.mid(4);
    }
    return items;
}

void putTokens(const QStringList &tokens)
{
    for (int i = 0; i < tokens.size(); ++i)
        shared().Tokens[i] = tokens[i];
}

} // namespace

class TestFilterPass : public QObject
{
    Q_OBJECT

private slots:
    void init() { shared() = SharedState{}; }

    // A host in slot 0 and the token in slot 1: a host gets an entry of its
    // own, a path is joined to the host, a skipped token leaves the host alone.
    void singleToken_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QStringList>("items");

        const QString h = "aa.bb.cc";
        const auto host = [&](const QString &t) { QTest::newRow(qPrintable("host " + t)) << t << QStringList{h, t}; };
        const auto skipped = [&](const QString &t) { QTest::newRow(qPrintable("skipped " + t)) << t << QStringList{h}; };
        const auto path = [&](const QString &t, const QString &joined) {
            QTest::newRow(qPrintable("path " + t)) << t << QStringList{h + joined};
        };

        host("aa.bb.cc");
        host("xcomy.ab");
        host("agovb.cd");
        host("7.8.9.0");
        host("1.2.");
        host("x.netz");
        host("ab.org");
        host("Z.9.x");        // only the after text is a digit
        skipped("readme.txt");
        skipped("x9.y");
        skipped("a..b");
        skipped("aa.Bb.cc");
        skipped("AB.CD.EF");
        skipped(".ab.cd");
        skipped("comment.");
        skipped("network");
        skipped("");
        skipped("xNETy.ab");  // the four words match case and all
        skipped(QStringLiteral("ä.b.c"));    // lowercase, but not a to z
        skipped(QStringLiteral("x.\u0663.y")); // a digit, but not 0 to 9
        path("img/", "/img/");
        path("dir\\file", "\\dir\\file");
        path("c:\\dir", "\\c:\\dir");
        path("/x.y.z", "/x.y.z");
    }

    void singleToken()
    {
        QFETCH(QString, token);
        QFETCH(QStringList, items);

        putTokens({"aa.bb.cc", token});
        QCOMPARE(added(pass("1")), items);
    }

    void wholePass_data()
    {
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("urlIndex");

        QTest::newRow("count 3 examines four slots")
            << QStringList{"", "", "", "aa.bb.cc", "dd.ee.ff"} << "3"
            << passCalls(3, {"aa.bb.cc"}) << 0;
        QTest::newRow("count 0 still examines slot 0")
            << QStringList{"aa.bb.cc", "dd.ee.ff"} << "0"
            << passCalls(0, {"aa.bb.cc"}) << 0;
        QTest::newRow("one line with a site")
            << QStringList{"ab.cd.ef", "now"} << "1"
            << passCalls(1, {"ab.cd.ef"}) << 0;
        QTest::newRow("five slots")
            << QStringList{"aa.bb.cc", "/index.html", "readme.txt", "ab.netz", ""} << "4"
            << passCalls(4, {"aa.bb.cc/index.html", "ab.netz"}) << 1;
        QTest::newRow("nothing handed on")
            << QStringList{"readme.txt", "network"} << "1"
            << passCalls(1, {}) << -1;
        QTest::newRow("last token a path")
            << QStringList{"aa.bb.cc", "/index.html"} << "1"
            << passCalls(1, {"aa.bb.cc/index.html"}) << 1;
        QTest::newRow("two paths in a row")
            << QStringList{"aa.bb.cc", "/a", "/b"} << "2"
            << passCalls(2, {"aa.bb.cc/a", "/b"}) << 2;
        QTest::newRow("negative count")
            << QStringList{"aa.bb.cc", "dd.ee.ff"} << "-5"
            << passCalls(0, {"aa.bb.cc"}) << 0;
        QTest::newRow("caption not a number")
            << QStringList{"aa.bb.cc", "dd.ee.ff"} << "x7"
            << passCalls(0, {"aa.bb.cc"}) << 0;
    }

    void wholePass()
    {
        QFETCH(QStringList, tokens);
        QFETCH(QString, caption);
        QFETCH(QStringList, calls);
        QFETCH(int, urlIndex);

        putTokens(tokens);
        QCOMPARE(pass(caption), calls);
        QCOMPARE(shared().UrlIndex, urlIndex);
    }

    // A count that names a slot past the table ends the pass at the last
    // slot, with the bar's range to match.
    void countPastTable_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("801") << "801";
        QTest::newRow("past 16 bits") << "40000";
        QTest::newRow("past a double") << QString(400, u'9');
    }

    void countPastTable()
    {
        QFETCH(QString, caption);

        shared().Tokens[799] = "aa.bb.cc";
        shared().Tokens[800] = "/last";
        QCOMPARE(pass(caption), passCalls(SharedState::TableLast, {"aa.bb.cc/last"}));
    }

    // The list keeps the first run's items; the second run neither glues a
    // path onto an old URL nor lists an old URL again.
    void secondRun()
    {
        putTokens({"aa.bb.cc", "/a", "/b", "dd.ee.ff"});
        QStringList items = added(pass("3"));
        QCOMPARE(items, (QStringList{"aa.bb.cc/a", "/b", "dd.ee.ff"}));

        putTokens({"xx.yy.zz", "/c", "/d"});
        items += added(pass("2"));   // the list keeps what it had

        QCOMPARE(items,
                 (QStringList{"aa.bb.cc/a", "/b", "dd.ee.ff", "xx.yy.zz/c", "/d"}));
        QCOMPARE(shared().UrlIndex, 2);
    }
};

QTEST_APPLESS_MAIN(TestFilterPass)
#include "test_filter_pass.moc"
