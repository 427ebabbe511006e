// Saves what a real X server shows in a rectangle of its screen, and fails
// when the rectangle holds fewer distinct colours than asked for, which is
// how an unpainted or blank window looks.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: x11_grab OUT.png X Y WIDTH HEIGHT MIN_COLOURS\n");
        return 2;
    }
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, args[2].toInt(), args[3].toInt(), args[4].toInt(), args[5].toInt())
                            .toImage();
    if (shot.isNull() || !shot.save(args[1])) {
        std::fprintf(stderr, "x11_grab: could not grab or save %s\n", qPrintable(args[1]));
        return 1;
    }
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            colours.insert(shot.pixel(x, y));
    std::printf("x11_grab: %dx%d, %lld colours\n", shot.width(), shot.height(), qlonglong(colours.size()));
    return colours.size() >= args[6].toInt() ? 0 : 1;
}
