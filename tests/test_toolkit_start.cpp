#include <QtTest>

#include <QAbstractEventDispatcher>
#include <QApplication>

#include "toolkit_start.h"

// The program's start-up choices: the plain event loop and no MIT-SHM,
// unless the user chose otherwise, and neither left behind for programs it
// starts once Qt has read them.
int main(int argc, char *argv[])
{
    qunsetenv("QT_NO_GLIB");
    qputenv("QT_XCB_NO_MITSHM", "0");   // the user's own choice
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::prepareToolkit();
    QApplication app(argc, argv);

    int failed = 0;
    const auto check = [&failed](bool ok, const char *what) {
        std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what);
        failed += ok ? 0 : 1;
    };
    check(QAbstractEventDispatcher::instance()->inherits("QEventDispatcherUNIX"), "the plain event loop runs");
    check(!qEnvironmentVariableIsSet("QT_NO_GLIB"), "its setting is gone once Qt read it");
    check(qgetenv("QT_XCB_NO_MITSHM") == "0", "the user's own setting stays as it was");
    std::printf("%d passed, %d failed\n", 3 - failed, failed);
    return failed;
}
