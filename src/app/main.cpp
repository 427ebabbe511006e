#include <QApplication>
#include <QIcon>

#include <cstdio>

#include "display.h"
#include "main_window.h"
#include "toolkit_language.h"
#include "toolkit_start.h"

int main(int argc, char *argv[])
{
    const ui::DisplayChoice display = ui::chooseDisplay();
    if (!display.problems.isEmpty()) {
        std::fprintf(stderr,
                     "quarvel: no display to open windows on: %s. Quarvel is a desktop program; "
                     "start it from a graphical session.\n",
                     qPrintable(display.problems.join(QStringLiteral(", and "))));
        return 1;
    }
    // The program reads no command line: the toolkit gets only the program's
    // name, so none of its own options (-style, -platform, ...) apply.
    char fallbackName[] = "quarvel";
    int toolkitArgc = 1;
    char *toolkitArgv[] = {argc > 0 ? argv[0] : fallbackName, nullptr};
    ui::prepareToolkit(display.platform);
    QApplication app(toolkitArgc, toolkitArgv);
    ui::useToolkitLanguage();
    // Every window carries the one icon, message boxes too.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quarvel.ico")));
    // Lets a Wayland desktop match the windows to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUARVEL_APP_ID));
    auto *window = new Quarvel;
    window->show();
    return app.exec();
}
