#pragma once

#include <QByteArray>

namespace ui {

// Chooses how the toolkit talks to the display, and on which platform (for
// QT_QPA_PLATFORM; empty leaves it to the toolkit). Call it before the
// application object exists; a choice the user made in the environment wins.
// Whatever it sets is taken out of the environment again once the toolkit
// has read it, so that programs started from here (the browser) don't
// inherit it.
void prepareToolkit(const QByteArray &platform = {});

} // namespace ui
