#include <QApplication>

#include <cstdio>

#include "display.h"
#include "main_window.h"
#include "toolkit_start.h"

int main(int argc, char *argv[])
{
    const QString noDisplay = ui::chooseDisplay();
    if (!noDisplay.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(noDisplay));
        return 1;
    }
    // The program reads no command line: the toolkit gets only the program's
    // name, so none of its own options (-style, -platform, ...) apply.
    char fallbackName[] = "quarvel";
    int toolkitArgc = 1;
    char *toolkitArgv[] = {argc > 0 ? argv[0] : fallbackName, nullptr};
    ui::prepareToolkit();
    QApplication app(toolkitArgc, toolkitArgv);
    // Lets a Wayland desktop match the windows to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUARVEL_APP_ID));
    auto *window = new Quarvel;
    window->show();
    return app.exec();
}
