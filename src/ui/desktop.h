#pragma once

#include <QString>
#include <QUrl>

// What the desktop offers a program beyond its windows.
namespace ui {

// Puts the text on the clipboard, and into the primary selection where the
// window system has one (X11), so a middle click pastes it too.
void copyText(const QString &text);

// Hands the address to the desktop's browser. False when none could be started.
bool openInBrowser(const QUrl &url);

} // namespace ui
