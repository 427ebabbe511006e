#include <QtTest>

#include "counting_window.h"
#include "parse_line.h"
#include "shared_state.h"

namespace {

using FakeDialog = CountingWindow;

QStringList slotsUpTo(int end)
{
    QStringList out;
    for (int i = 0; i < end; ++i)
        out << shared().Tokens[i];
    return out;
}

} // namespace

class TestParseLine : public QObject
{
    Q_OBJECT
private slots:
    void init() { shared() = SharedState{}; }

    void lines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<int>("tokenIndex");
        QTest::addColumn<QString>("strings");
        QTest::addColumn<QString>("sitez");

        using L = QStringList;
        QTest::newRow("site between words") << L{"see ab.cd.ef now"} << L{"ab.cd.ef", "now"} << 2 << "2" << "1";
        QTest::newRow("word cleared") << L{"ab cd"} << L{"cd"} << 1 << "1" << "0";
        QTest::newRow("second space appended") << L{"ab  cd"} << L{" cd"} << 1 << "1" << "0";
        QTest::newRow("third space clears again") << L{"ab   cd"} << L{"cd"} << 1 << "2" << "0";
        QTest::newRow("leading spaces are boundaries") << L{"  x.y"} << L{"x.y"} << 1 << "2" << "0";
        QTest::newRow("path takes the rest of the line") << L{"x.y/z w"} << L{"x.y/z w"} << 1 << "0" << "0";
        QTest::newRow("backslash path") << L{"a c:\\dir x.y z"} << L{"c:\\dir x.y z"} << 1 << "1" << "0";
        QTest::newRow("empty line") << L{""} << L{""} << 1 << "0" << "0";
        QTest::newRow("separators after a site") << L{"a.b   cd"} << L{"a.b", "cd"} << 2 << "3" << "1";
        QTest::newRow("site then trailing space") << L{"a.b "} << L{"a.b", ""} << 2 << "1" << "1";
        QTest::newRow("punctuation") << L{"Go to ab.cd, or x.y!"} << L{"ab.cd", "x.y", ""} << 3 << "6" << "2";
        QTest::newRow("underscore separates") << L{"x_y.z"} << L{"y.z"} << 1 << "1" << "0";
        QTest::newRow("token may begin with a separator") << L{"ab ,x.y z"} << L{",x.y", "z"} << 2 << "2" << "1";
        QTest::newRow("sitez shows a table index")
            << L{"ab://c.d/e f", "Ab.CD; xy"} << L{"ab://c.d/e f", "Ab.CD;", "xy"} << 3 << "1" << "2";
        QTest::newRow("capitals and an empty line") << L{"A.B", "", "c d"} << L{"A.B", "", "d"} << 3 << "1" << "0";
        QTest::newRow("accented letter separates") << L{"caf\u00e9.example x"} << L{".example", "x"} << 2 << "2" << "1";
        QTest::newRow("one path") << L{"ab.cd/ef"} << L{"ab.cd/ef"} << 1 << "0" << "0";
    }

    void lines()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, tokens);
        FakeDialog dialog;
        qsizetype characters = 0;
        for (const QString &line : lines) {
            QCOMPARE(ParseLine(line, dialog), LineParsed::Whole);
            characters += line.size();
        }
        QTEST(int(shared().TokenIndex), "tokenIndex");
        QTEST(dialog.strings.caption(), "strings");
        QTEST(dialog.sitez.caption(), "sitez");
        QCOMPARE(slotsUpTo(shared().TokenIndex), tokens);
        QVERIFY(shared().Tokens[shared().TokenIndex].isEmpty());
        QCOMPARE(dialog.yields, characters);   // one yield before every character
    }

    // A repaint at every boundary and at every stored site, nothing batched.
    void repaintsAtBoundariesAndSites()
    {
        FakeDialog dialog;
        ParseLine("see ab.cd.ef now", dialog);
        QCOMPARE(dialog.repaints, 3);
        ParseLine("", dialog);
        QCOMPARE(dialog.yields, 16);
    }

    void secondRunCarriesOn()
    {
        FakeDialog first;
        ParseLine("a.b c", first);
        QCOMPARE(int(shared().TokenIndex), 2);

        FakeDialog second;   // a new dialog starts its labels at "0"
        ParseLine("d.e f", second);
        QCOMPARE(slotsUpTo(4), (QStringList{"a.b", "c", "d.e", "f"}));
        QCOMPARE(int(shared().TokenIndex), 4);
        QCOMPARE(second.strings.caption(), QString("1"));
        QCOMPARE(second.sitez.caption(), QString("3"));
    }

    // Every line takes a slot; once the last one is used nothing more is written.
    void fullTableStopsAtLineStart()
    {
        FakeDialog dialog;
        for (int i = 0; i <= SharedState::TableLast; ++i)
            QCOMPARE(ParseLine(QString::number(i), dialog), LineParsed::Whole);
        QCOMPARE(int(shared().TokenIndex), SharedState::TableSize);
        QCOMPARE(ParseLine("x.y z", dialog), LineParsed::TableFull);
        QCOMPARE(ParseLine("", dialog), LineParsed::TableFull);
        QCOMPARE(int(shared().TokenIndex), SharedState::TableSize);
        QCOMPARE(shared().Tokens[SharedState::TableLast], QString("800"));
        QCOMPARE(dialog.strings.caption(), QString("0"));
    }

    void siteInLastSlotStopsTheLine()
    {
        FakeDialog dialog;
        for (int i = 0; i < SharedState::TableLast; ++i)
            ParseLine("w", dialog);
        QCOMPARE(ParseLine("a.b c.d", dialog), LineParsed::TableFull);
        QCOMPARE(shared().Tokens[SharedState::TableLast], QString("a.b"));
        QCOMPARE(dialog.sitez.caption(), QString("800"));   // never a slot past the table
        QCOMPARE(shared().Tokens[SharedState::TableLast - 1], QString("w"));
    }

    void siteInLastSlotEndingItsLine()
    {
        FakeDialog dialog;
        for (int i = 0; i < SharedState::TableLast; ++i)
            ParseLine("w", dialog);
        QCOMPARE(ParseLine("a.b ", dialog), LineParsed::Whole);
        QCOMPARE(shared().Tokens[SharedState::TableLast], QString("a.b"));
        QCOMPARE(int(shared().TokenIndex), SharedState::TableSize);   // never further past the table
        QCOMPARE(ParseLine("c", dialog), LineParsed::TableFull);
        QCOMPARE(int(shared().TokenIndex), SharedState::TableSize);
    }

    // A long path is appended without rescanning what it already holds.
    void longPathStaysOneToken()
    {
        FakeDialog dialog;
        const QString line = "go a.b/" + QString(200000, u'x') + " y.z";
        ParseLine(line, dialog);
        QCOMPARE(shared().Tokens[0], line.mid(3));
        QCOMPARE(dialog.strings.caption(), QString("1"));
    }
};

QTEST_APPLESS_MAIN(TestParseLine)
#include "test_parse_line.moc"
