#include <QtTest>

#include "line_reader.h"

namespace {

QStringList readAll(const QByteArray &bytes)
{
    QTemporaryFile file;
    if (!file.open())
        qFatal("no temporary file");
    file.write(bytes);
    file.close();
    LineReader reader;
    if (!reader.open(file.fileName()))
        qFatal("can't open the temporary file");
    QStringList lines;
    while (!reader.atEnd())
        lines << reader.readLine();
    return lines;
}

} // namespace

class TestLineReader : public QObject
{
    Q_OBJECT
private slots:
    void lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");

        const QByteArray chunkEnd(65535, 'x');   // puts the next byte at the buffer's edge
        QTest::newRow("final break adds no line") << QByteArray("a\nb\nc\n") << QStringList{"a", "b", "c"};
        QTest::newRow("no final break") << QByteArray("a\nb\nc") << QStringList{"a", "b", "c"};
        QTest::newRow("empty third line") << QByteArray("a\nb\n\n") << QStringList{"a", "b", ""};
        QTest::newRow("only line breaks") << QByteArray("\n\n\r\n") << QStringList{"", "", ""};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("CR LF and lone CR") << QByteArray("a\r\nb\rc\r") << QStringList{"a", "b", "c"};
        QTest::newRow("CR LF split across reads") << chunkEnd + "\r\nz" << QStringList{QString(chunkEnd), "z"};
        QTest::newRow("CR at a read's end") << chunkEnd + "\rz" << QStringList{QString(chunkEnd), "z"};
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\n") << QStringList{QString::fromUtf8("caf\xc3\xa9")};
        QTest::newRow("invalid UTF-8 byte for byte")
            << QByteArray("ok\xc3\xa9\nbad\xe9\xff\n") << QStringList{QString::fromUtf8("ok\xc3\xa9"), QString::fromLatin1("bad\xe9\xff")};
        QTest::newRow("NUL bytes kept") << QByteArray("a\0b\n", 4) << QStringList{QString::fromLatin1("a\0b", 3)};
        QTest::newRow("byte order mark kept") << QByteArray("\xef\xbb\xbfx") << QStringList{QString(QChar(0xfeff)) + "x"};
    }

    void lines()
    {
        QFETCH(QByteArray, bytes);
        QTEST(readAll(bytes), "lines");
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty path") << QString() << "no file name was given";
        QTest::newRow("missing file") << "/nonexistent/quarvel-input.txt" << "No such file or directory";
        QTest::newRow("a folder") << QDir::tempPath() << "it is a folder, not a file";
        QTest::newRow("a device") << "/dev/zero" << "it is not a regular file";   // would never end
    }

    void openFailures()
    {
        QFETCH(QString, path);
        LineReader reader;
        QVERIFY(!reader.open(path));
        QTEST(reader.error(), "reason");
        QVERIFY(reader.atEnd());
    }
};

QTEST_APPLESS_MAIN(TestLineReader)
#include "test_line_reader.moc"
