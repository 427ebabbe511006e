/*
 * Checks how lines are split into tokens in a shared table, and what the dialog's two labels show
 * meanwhile. A token with a dot is kept when a separator ends it, a plain word is dropped, and the
 * end of the line stores whatever is left. The table and its index live in global state and carry
 * on from line to line and from dialog to dialog, so each test starts by resetting them. The last
 * group feeds the same lines as raw bytes in pieces and expects the same final state as whole
 * decoded lines give.
 */
#include <QtTest>

#include <QStringDecoder>

#include "counting_window.h"
#include "parse_line.h"
#include "shared_state.h"

namespace {

using FakeDialog = CountingWindow;

// A line's characters as the rules read it: UTF-8 if it is valid UTF-8,
// one character per byte otherwise.
QString decoded(const QByteArray &line)
{
    // Stateless makes a sequence cut off at the end of the line an error instead of input held for
    // a later call. ConvertInitialBom keeps a leading byte order mark as a character.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The decoder returns a lazy result that is only converted on assignment to a QString. With
    // auto here, hasError() would be asked before anything had been decoded.
    const QString text = utf8.decode(line);
    return utf8.hasError() ? QString::fromLatin1(line) : text;
}

// What a run leaves: the table, its index and flag, and the two counts.
struct Left
{
    QStringList tokens;
    int tokenIndex, tokenFresh;
    QString strings, sitez;
    QList<LineParsed> parsed;
    bool operator==(const Left &) const = default;
};

Left left(const FakeDialog &dialog, const QList<LineParsed> &parsed)
{
    QStringList tokens;
    // The whole table is copied, not just the slots below the index, so text left behind in a
    // later slot makes the comparison fail too.
    for (const QString &t : shared().Tokens)
        tokens << t;
    return {tokens, shared().TokenIndex, shared().TokenFresh, dialog.strings.caption(), dialog.sitez.caption(), parsed};
}

char *toString(const Left &l)
{
    QStringList shown;
    for (int i = 0; i < l.tokens.size(); ++i) {
        if (!l.tokens[i].isEmpty())
            shown << QString::number(i) + ":" + l.tokens[i].left(40);
    }
    // QCOMPARE prints this text on failure and frees it with delete[], which is why it is
    // allocated by qstrdup.
    return qstrdup(qPrintable(QString("slots %1; index %2, fresh %3, strings %4, sitez %5")
                                  .arg(shown.join(u' ')).arg(l.tokenIndex).arg(l.tokenFresh).arg(l.strings, l.sitez)));
}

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
    // Qt Test calls this before every data row as well as every test function, so no row sees
    // tokens from the one before.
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
        // Once a word has been cleared, the next separator begins the new token instead of
        // counting as a boundary. In the row below, a third space then ends that one-space token
        // and counts again.
        QTest::newRow("second space appended") << L{"ab  cd"} << L{" cd"} << 1 << "1" << "0";
        QTest::newRow("third space clears again") << L{"ab   cd"} << L{"cd"} << 1 << "2" << "0";
        QTest::newRow("leading spaces are boundaries") << L{"  x.y"} << L{"x.y"} << 1 << "2" << "0";
        QTest::newRow("path takes the rest of the line") << L{"x.y/z w"} << L{"x.y/z w"} << 1 << "0" << "0";
        QTest::newRow("backslash path") << L{"a c:\\dir x.y z"} << L{"c:\\dir x.y z"} << 1 << "1" << "0";
        QTest::newRow("empty line") << L{""} << L{""} << 1 << "0" << "0";
        // Right after a stored site each further space is a boundary, so three spaces count three
        // and none gets into "cd".
        QTest::newRow("separators after a site") << L{"a.b   cd"} << L{"a.b", "cd"} << 2 << "3" << "1";
        QTest::newRow("site then trailing space") << L{"a.b "} << L{"a.b", ""} << 2 << "1" << "1";
        // The line's end takes a slot even with nothing in it: the "!" stores "x.y" in slot 1, and
        // the empty rest goes to slot 2, leaving the index at 3.
        QTest::newRow("punctuation") << L{"Go to ab.cd, or x.y!"} << L{"ab.cd", "x.y", ""} << 3 << "6" << "2";
        QTest::newRow("underscore separates") << L{"x_y.z"} << L{"y.z"} << 1 << "1" << "0";
        QTest::newRow("token may begin with a separator") << L{"ab ,x.y z"} << L{",x.y", "z"} << 2 << "2" << "1";
        // The path fills slot 0 at its line's end without touching the label. The site then goes
        // to slot 1 and the label shows the index after it, 2, though only one site was ended by a
        // separator.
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
        // Two spaces and one stored site make three. The 16 yields below are this line's 16
        // characters; the empty line adds none.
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
        // "d.e" goes to slot 2, after the first run's two tokens, so the label jumps from "0" to
        // "3".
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
        // The index after this site would be 801, so the label stops at the last slot, 800. "c.d"
        // has no slot left, hence TableFull.
        QCOMPARE(dialog.sitez.caption(), QString("800"));   // never a slot past the table
        QCOMPARE(shared().Tokens[SharedState::TableLast - 1], QString("w"));
    }

    void siteInLastSlotEndingItsLine()
    {
        FakeDialog dialog;
        for (int i = 0; i < SharedState::TableLast; ++i)
            ParseLine("w", dialog);
        // The trailing space would normally give the line's end an empty slot of its own. With
        // none left and no further characters to place, the line still counts as whole.
        QCOMPARE(ParseLine("a.b ", dialog), LineParsed::Whole);
        QCOMPARE(shared().Tokens[SharedState::TableLast], QString("a.b"));
        QCOMPARE(int(shared().TokenIndex), SharedState::TableSize);   // never further past the table
        QCOMPARE(ParseLine("c", dialog), LineParsed::TableFull);
        QCOMPARE(int(shared().TokenIndex), SharedState::TableSize);
    }

    // Bytes handed over a few at a time, as they are read, leave what the
    // line decoded whole leaves: valid UTF-8 read as such, anything else byte
    // for byte, however late in the line that shows. The table is first
    // filled up to the slot a row names, so that it may fill within the line.
    void bytesAsRead_data()
    {
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<int>("filledTo");

        using B = QList<QByteArray>;
        QTest::newRow("ASCII") << B{"see ab.cd.ef now", "x.y/z w"} << 0;
        QTest::newRow("UTF-8") << B{"caf\xc3\xa9.example x", "\xc3\xa9 \xc3\xa9t\xc3\xa9 a.b"} << 0;
        QTest::newRow("UTF-8 in a path") << B{"x.y/caf\xc3\xa9 \xe2\x82\xac z"} << 0;
        // The lone last byte turns the whole line into one character per byte, including the part
        // already read. The first accented letter then becomes two separators: one clears "caf",
        // the other begins the next token, so ".example" gains a character in front.
        QTest::newRow("not UTF-8 at the end") << B{"caf\xc3\xa9.example x.y ab \xc3\xa9 w.x/\xe9"} << 0;
        QTest::newRow("not UTF-8 at once") << B{"\xe9t\xe9 x.y"} << 0;
        QTest::newRow("not UTF-8 after sites") << B{"a.b \xc3\xa9\xc3\xa9 c.d e.f g\xff h.i"} << 0;
        QTest::newRow("four-byte character") << B{"\xf0\x9f\x98\x80x.y z \xf0\x9f\x98\x80"} << 0;
        // The next line must not supply the missing byte: "z" has to start clean.
        QTest::newRow("character unfinished at the line's end") << B{"ab.c \xc3\xa9 d.e \xf0\x9f\x98", "z"} << 0;
        QTest::newRow("byte order mark kept") << B{"\xef\xbb\xbfx.y z"} << 0;
        QTest::newRow("separators both ways") << B{"ab \xc3\xa9\xc3\xa9\xc3\xa9 cd", "ab \xc3\xa9\xc3\xa9\xc3\xa9 cd\x80"} << 0;
        // Slots 798 to 800 are free, enough for three sites; "g.h" finds the table full.
        QTest::newRow("table fills, UTF-8") << B{"a.b \xc3\xa9 c.d e.f g.h", "i"} << 798;
        QTest::newRow("table fills, not UTF-8") << B{"a.b \xc3\xa9 c.d e.f g.h \xff", "i"} << 798;
        QTest::newRow("table fills byte for byte only") << B{"a.b \xc3\xa9\xc3\xa9 c", "a.b.c \xe9 d"} << 799;
        QTest::newRow("table full at the start") << B{"\xc3\xa9", "x"} << 801;
    }

    void bytesAsRead()
    {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(int, filledTo);
        const auto prefill = [&](FakeDialog &dialog) {
            // The table is global, so each piece size has to rebuild the same starting point or it
            // would add to the previous pass.
            shared() = SharedState{};
            for (int i = 0; i < filledTo; ++i)
                ParseLine("w", dialog);
        };

        FakeDialog whole;
        prefill(whole);
        QList<LineParsed> parsed;
        for (const QByteArray &line : lines)
            parsed << ParseLine(decoded(line), whole);
        const Left expected = left(whole, parsed);

        // One byte at a time splits every multi-byte character; the last size exceeds every line,
        // so each arrives in a single call.
        for (const qsizetype piece : {1, 2, 3, 5, 1 << 16}) {
            FakeDialog dialog;
            prefill(dialog);
            LineParser parser(dialog, {});
            parsed.clear();
            for (const QByteArray &line : lines) {
                // One parser serves all the lines of a row, so nothing undecided from one line may
                // survive into the next.
                parser.begin();
                // Each piece answers Going, even with the table already full; the line's result
                // comes only from finish().
                for (qsizetype at = 0; at < line.size(); at += piece)
                    QCOMPARE(parser.add(QByteArrayView(line).sliced(at, qMin(piece, line.size() - at))),
                             LineParsed::Going);
                parsed << parser.finish();
            }
            QCOMPARE(left(dialog, parsed), expected);
        }
    }

    // A long path is appended without rescanning what it already holds.
    void longPathStaysOneToken()
    {
        FakeDialog dialog;
        const QString line = "go a.b/" + QString(200000, u'x') + " y.z";
        ParseLine(line, dialog);
        // mid(3) drops "go ", the one boundary counted. After the slash the space before "y.z" is
        // ordinary text.
        QCOMPARE(shared().Tokens[0], line.mid(3));
        QCOMPARE(dialog.strings.caption(), QString("1"));
    }
};

QTEST_APPLESS_MAIN(TestParseLine)
#include "test_parse_line.moc"
