#include <QtTest>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QUrl>

#include "desktop.h"
#include "fake_opener.h"
#include "toolkit_start.h"

// The program's start-up choices: the plain event loop, no MIT-SHM and the
// platform chosen for the display, unless the user chose otherwise; none of
// them left behind, once Qt has read them, for the programs it starts, such
// as the browser. Run on the platform its argument names (offscreen, or xcb
// in an X server of its own); only xcb can start a browser.
int main(int argc, char *argv[])
{
    const QByteArray platform = argc > 1 ? QByteArray(argv[1]) : QByteArray("offscreen");
    qunsetenv("QT_NO_GLIB");
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("QT_XCB_NO_MITSHM", "0");   // the user's own choice
    ui::prepareToolkit(platform);       // as the display check chooses a platform
    int toolkitArgc = 1;
    QApplication app(toolkitArgc, argv);

    int failed = 0, passed = 0;
    const auto check = [&](bool ok, const char *what) {
        std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what);
        (ok ? passed : failed) += 1;
    };
    check(QGuiApplication::platformName() == QLatin1String(platform), "the chosen platform runs");
    check(QAbstractEventDispatcher::instance()->inherits("QEventDispatcherUNIX"), "the plain event loop runs");
    check(!qEnvironmentVariableIsSet("QT_NO_GLIB") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"),
          "what was set for the toolkit is gone once Qt read it");
    check(qgetenv("QT_XCB_NO_MITSHM") == "0", "the user's own setting stays as it was");

    if (platform != "xcb") {
        std::printf("%d passed, %d failed\n", passed, failed);
        return failed;
    }

    // The browser, as the desktop starts it: a stand-in opener on the PATH
    // writes down the environment it was given.
    const FakeOpener opener;
    QObject context;
    const bool started =
        ui::openInBrowser(QUrl(QStringLiteral("http://example.com/")), &context, [] {}) == ui::BrowserStart::Started;
    check(started, "the opener was started");
    check(!opener.arguments().isEmpty(), "the opener ran");
    const QByteArray got = opener.environment();
    check(!got.isEmpty(), "the opener wrote down its environment");
    check(!got.contains("QT_NO_GLIB=") && !got.contains("QT_QPA_PLATFORM="),
          "the browser inherits nothing that was set for the toolkit");
    check(got.contains("QT_XCB_NO_MITSHM=0"), "the browser inherits the user's own settings");

    std::printf("%d passed, %d failed\n", passed, failed);
    return failed;
}
