#pragma once

#include <QByteArray>
#include <QString>

namespace ui {

// Chooses how the toolkit talks to the display, and on which platform (for
// QT_QPA_PLATFORM; empty leaves it to the toolkit). Call it before the
// application object exists; a choice the user made in the environment wins.
// Whatever it sets is taken out of the environment again once the toolkit
// has read it, so that programs started from here (the browser) don't
// inherit it.
void prepareToolkit(const QByteArray &platform = {});

// From now until toolkitStarted(), whatever the toolkit says is held back.
// Should it give up on the display before then (a fatal message, or an exit
// of its own), cannotStart gets the first thing it said, and the program
// ends with status 1, never with an abort. Held-back messages of a start
// that succeeds are passed on by toolkitStarted().
void watchToolkitStart(void (*cannotStart)(const QString &said));
void toolkitStarted();

} // namespace ui
