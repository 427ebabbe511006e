#include <QApplication>

#include "main_window.h"
#include "toolkit_start.h"

int main(int argc, char *argv[])
{
    ui::prepareToolkit();
    QApplication app(argc, argv);
    // Lets a Wayland desktop match the windows to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUARVEL_APP_ID));
    auto *window = new Quarvel;
    window->show();
    return app.exec();
}
