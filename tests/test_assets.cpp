// The icon and the background picture are checked byte by byte against the
// sizes and depths the windows rely on, and then loaded the way Qt will load them.
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>

#include <cstring>

namespace {

QByteArray readAsset(const char *name)
{
    QFile file(QStringLiteral(ASSETS_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A little-endian field of the file; past its end it reads as 0, so a short
// file fails its checks instead of being read out of bounds.
template <class T>
T field(const QByteArray &data, qsizetype at)
{
    T value = 0;
    if (at >= 0 && at + qsizetype(sizeof(T)) <= data.size())
        std::memcpy(&value, data.constData() + at, sizeof(T));
    return qFromLittleEndian(value);
}

quint16 u16(const QByteArray &data, qsizetype at) { return field<quint16>(data, at); }
quint32 u32(const QByteArray &data, qsizetype at) { return field<quint32>(data, at); }
qint32 i32(const QByteArray &data, qsizetype at) { return field<qint32>(data, at); }

// Bytes per row of a DIB, rows padded to whole dwords.
int stride(int width, int bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

} // namespace

class TestAssets : public QObject
{
    Q_OBJECT

private slots:
    void icoDirectory();
    void icoImage_data();
    void icoImage();
    void bmpHeaders();
    void qtLoadsIcon();
    void qtLoadsBackground();
    void desktopIcon_data();
    void desktopIcon();
};

void TestAssets::icoDirectory()
{
    const QByteArray ico = readAsset("quarvel.ico");
    QVERIFY2(ico.size() >= 6 + 2 * 16, "quarvel.ico is missing or too short for two directory entries");
    QCOMPARE(u16(ico, 0), quint16(0));
    QCOMPARE(u16(ico, 2), quint16(1)); // 1 = icon, 2 = cursor
    QCOMPARE(u16(ico, 4), quint16(2));
}

void TestAssets::icoImage_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("side");
    QTest::newRow("32x32") << 0 << 32;
    QTest::newRow("16x16") << 1 << 16;
}

void TestAssets::icoImage()
{
    QFETCH(int, entry);
    QFETCH(int, side);
    const QByteArray ico = readAsset("quarvel.ico");
    QVERIFY(ico.size() >= 6 + 2 * 16);

    const qsizetype dir = 6 + 16 * entry;
    QCOMPARE(int(quint8(ico[dir])), side);
    QCOMPARE(int(quint8(ico[dir + 1])), side);
    QCOMPARE(int(quint8(ico[dir + 2])), 16); // colours in the palette
    QCOMPARE(u16(ico, dir + 4), quint16(1)); // planes
    QCOMPARE(u16(ico, dir + 6), quint16(4)); // bits per pixel
    const quint32 bytes = u32(ico, dir + 8);
    const quint32 offset = u32(ico, dir + 12);
    QVERIFY2(quint64(offset) + bytes <= quint64(ico.size()), "image data runs past the end of the file");

    // The entry is a DIB: header, 16-colour palette, 4 bpp colours, then the 1 bpp AND mask.
    QCOMPARE(u32(ico, offset), quint32(40));
    QCOMPARE(i32(ico, offset + 4), side);
    QCOMPARE(i32(ico, offset + 8), 2 * side); // colour rows plus mask rows
    QCOMPARE(u16(ico, offset + 12), quint16(1));
    QCOMPARE(u16(ico, offset + 14), quint16(4));
    QCOMPARE(u32(ico, offset + 16), quint32(0)); // uncompressed
    const quint32 colours = u32(ico, offset + 32);
    QVERIFY(colours == 0 || colours == 16);
    QCOMPARE(bytes, quint32(40 + 16 * 4 + (stride(side, 4) + stride(side, 1)) * side));
}

void TestAssets::bmpHeaders()
{
    const QByteArray bmp = readAsset("background.bmp");
    QVERIFY2(bmp.size() >= 14 + 40, "background.bmp is missing or too short for its headers");
    QCOMPARE(bmp.left(2), QByteArray("BM"));
    QCOMPARE(bmp.size(), 128280);
    QCOMPARE(u32(bmp, 2), quint32(bmp.size()));

    QCOMPARE(u32(bmp, 14), quint32(40)); // BITMAPINFOHEADER
    QCOMPARE(i32(bmp, 18), 420);
    QCOMPARE(i32(bmp, 22), 305); // positive: rows stored bottom-up
    QCOMPARE(u16(bmp, 26), quint16(1));
    QCOMPARE(u16(bmp, 28), quint16(8));
    QCOMPARE(u32(bmp, 30), quint32(0)); // uncompressed
    QCOMPARE(u32(bmp, 46), quint32(31));

    const quint32 pixels = u32(bmp, 10);
    QCOMPARE(pixels, quint32(14 + 40 + 31 * 4));
    const qsizetype rowBytes = stride(420, 8);
    QVERIFY2(qint64(pixels) + rowBytes * 305 <= qint64(bmp.size()), "pixel data runs past the end of the file");

    // A pixel pointing past the 31 palette entries would draw in an undefined colour.
    for (int y = 0; y < 305; ++y) {
        for (int x = 0; x < 420; ++x) {
            const int index = quint8(bmp[pixels + y * rowBytes + x]);
            if (index >= 31)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) of stored row order uses palette index %3")
                                     .arg(x).arg(y).arg(index)));
        }
    }
}

void TestAssets::qtLoadsIcon()
{
    const QString path = QStringLiteral(ASSETS_DIR "/quarvel.ico");
    QImageReader reader(path);
    QCOMPARE(reader.imageCount(), 2);

    const QIcon icon(path);
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY2(sizes.contains(QSize(32, 32)), "no 32x32 image in the icon");
    QVERIFY2(sizes.contains(QSize(16, 16)), "no 16x16 image in the icon");

    // The AND mask must leave the corners clear and the middle solid.
    const QImage big = icon.pixmap(QSize(32, 32)).toImage();
    QCOMPARE(big.size(), QSize(32, 32));
    QCOMPARE(qAlpha(big.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(big.pixel(10, 16)), 255);
}

void TestAssets::qtLoadsBackground()
{
    QImage image;
    QVERIFY(image.load(QStringLiteral(ASSETS_DIR "/background.bmp")));
    QCOMPARE(image.size(), QSize(420, 305));
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(image.colorCount(), 31);

    // Black label text sits in the top-left corner, so it has to stay light there.
    QVERIFY2(qGray(image.pixel(20, 20)) > 180, "top-left of the background is too dark for black text");
}

void TestAssets::desktopIcon_data()
{
    QTest::addColumn<int>("side");
    for (int side : {16, 32, 48, 256})
        QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(side))) << side;
}

// The icon theme picks a file by its size, so each must be that size, with alpha.
void TestAssets::desktopIcon()
{
    QFETCH(int, side);
    QImage image;
    QVERIFY(image.load(QStringLiteral(ASSETS_DIR "/icon-%1.png").arg(side), "PNG"));
    QCOMPARE(image.size(), QSize(side, side));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(side * 10 / 32, side / 2)), 255);   // on the page
}

QTEST_MAIN(TestAssets)
#include "test_assets.moc"
