#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

// What the desktop offers a program beyond its windows.
namespace ui {

// Puts the text on the clipboard, and into the primary selection where the
// window system has one (X11), so a middle click pastes it too.
void copyText(const QString &text);

// How handing an address to the desktop's browser went at once.
enum class BrowserStart {
    Started,    // the opener runs; it may still say that it could not open the address
    NoOpener,   // no opener could be started
    TooLong,    // the address is longer than a program can be handed
};

// Hands the address, as one argument, to the desktop's opener (xdg-open;
// Qt's desktop services where there is none such). When the opener soon
// exits saying it failed (no browser to start, say), onFailed runs in
// context's thread; a browser still running after that is on its own, and
// outlives this program.
BrowserStart openInBrowser(const QUrl &url, QObject *context, std::function<void()> onFailed);

// The longest address, in bytes, that the opener can be handed.
qsizetype longestBrowserAddress();

} // namespace ui
