#pragma once

#include <QMarginsF>
#include <QWidget>

#include <functional>
#include <optional>

namespace ui {

// The border and title bar that the window system draws around a top-level
// window, in the toolkit's device-independent pixels, or nothing where no
// window system reports one (offscreen, or X11 without a window manager).
// Before the window is first shown this is the window manager's estimate
// where it gives one, else the frame of a window already on the screen.
std::optional<QMarginsF> reportedFrame(QWidget *window);

// Calls back, with the window's id, each time the window system reports a
// frame for one of the program's windows, as when it first decorates it.
// Called once, with the one callback for the whole program.
void watchFrames(std::function<void(WId)> reported);

} // namespace ui
