#pragma once

#include <QString>

namespace ui {

// Picks the window system before the toolkit starts, which would otherwise
// abort with a core dump when it finds none. Gives an empty text when a
// display can be reached, else one line saying what is missing.
QString chooseDisplay();

} // namespace ui
