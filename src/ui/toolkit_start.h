#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace ui {

// Chooses how the toolkit talks to the display, and on which platform (for
// QT_QPA_PLATFORM; empty leaves it to the toolkit). Call it before the
// application object exists; a choice the user made in the environment wins.
// Whatever it sets is taken out of the environment again once the toolkit
// has read it, so that programs started from here (the browser) don't
// inherit it.
void prepareToolkit(const QByteArray &platform = {});

// From now until the first window is on the screen, whatever the toolkit
// says is held back. Should it give up on the display before then (a fatal
// message, or an exit of its own), cannotStart gets the first thing it said,
// and the program ends with status 1, never with an abort. A display the
// toolkit can't really use may fail only once the first window is made (a
// Wayland client talking to something else), so the watch lasts until
// then; the held-back messages of a start that succeeds are passed on.
void watchToolkitStart(void (*cannotStart)(const QString &said));
void toolkitStartedOnceShown(QWidget *window);

} // namespace ui
