#include "desktop.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace ui {

namespace {

// An opener that fails does so at once (xdg-open's "no method available");
// one that runs the browser itself may run for hours, and how that ends is
// the browser's business.
constexpr qint64 WatchMs = 15'000;

} // namespace

void copyText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    if (clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
}

qsizetype longestBrowserAddress()
{
#if defined(Q_OS_LINUX)
    // One argument may take 32 pages, its closing NUL included (MAX_ARG_STRLEN).
    return 32 * qsizetype(sysconf(_SC_PAGESIZE)) - 1;
#elif defined(Q_OS_UNIX)
    // Only all arguments and the environment together are bounded.
    return qsizetype(sysconf(_SC_ARG_MAX)) / 2;
#else
    return 32767;   // a command line
#endif
}

BrowserStart openInBrowser(const QUrl &url, QObject *context, std::function<void()> onFailed)
{
    const QByteArray address = url.toEncoded();
    if (address.size() > longestBrowserAddress())
        return BrowserStart::TooLong;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Not through Qt's desktop services, which tell only whether the opener
    // could be started, not whether it opened anything.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return BrowserStart::NoOpener;
    // No parent: a process object that goes kills its process, and a browser
    // the opener runs itself must outlive this program.
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({QString::fromLatin1(address)});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        const bool tooLong = process->errorString().contains(qt_error_string(E2BIG));
        delete process;
        return tooLong ? BrowserStart::TooLong : BrowserStart::NoOpener;
    }
    QElapsedTimer running;
    running.start();
    QObject::connect(process, &QProcess::finished, context,
                     [process, running, onFailed = std::move(onFailed)](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if ((status != QProcess::NormalExit || code != 0) && running.elapsed() < WatchMs)
                             onFailed();
                     });
    // Should the window go first, the process object still goes once it ends.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return BrowserStart::Started;
#else
    Q_UNUSED(context);
    Q_UNUSED(onFailed);
    return QDesktopServices::openUrl(url) ? BrowserStart::Started : BrowserStart::NoOpener;
#endif
}

} // namespace ui
