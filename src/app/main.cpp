#include <QApplication>
#include <QIcon>

#include <cstdio>

#include "display.h"
#include "main_window.h"
#include "toolkit_language.h"
#include "toolkit_start.h"

namespace {

void noDisplay(const QString &why)
{
    std::fprintf(stderr,
                 "quarvel: no display to open windows on: %s. Quarvel is a desktop program; "
                 "start it from a graphical session.\n",
                 qPrintable(why));
}

QByteArray chosenPlatform;

// The display passed the checks, but the toolkit could not use it.
void toolkitCannotStart(const QString &said)
{
    QString which = QStringLiteral("the display");
    if (chosenPlatform == "xcb")
        which = QStringLiteral("the X display \"%1\"").arg(qEnvironmentVariable("DISPLAY"));
    else if (chosenPlatform == "wayland")
        which = QStringLiteral("the Wayland display \"%1\"").arg(qEnvironmentVariable("WAYLAND_DISPLAY"));
    noDisplay(QStringLiteral("the toolkit could not connect to %1%2")
                  .arg(which, said.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(said.trimmed())));
}

} // namespace

int main(int argc, char *argv[])
{
    const ui::DisplayChoice display = ui::chooseDisplay();
    if (!display.problems.isEmpty()) {
        noDisplay(display.problems.join(QStringLiteral(", and ")));
        return 1;
    }
    chosenPlatform = display.platform;
    // The program reads no command line: the toolkit gets only the program's
    // name, so none of its own options (-style, -platform, ...) apply.
    char fallbackName[] = "quarvel";
    int toolkitArgc = 1;
    char *toolkitArgv[] = {argc > 0 ? argv[0] : fallbackName, nullptr};
    ui::prepareToolkit(display.platform);
    ui::watchToolkitStart(toolkitCannotStart);
    QApplication app(toolkitArgc, toolkitArgv);
    ui::toolkitStarted();
    ui::useToolkitLanguage();
    // Every window carries the one icon, message boxes too.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quarvel.ico")));
    // Lets a Wayland desktop match the windows to the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUARVEL_APP_ID));
    auto *window = new Quarvel;
    window->show();
    return app.exec();
}
