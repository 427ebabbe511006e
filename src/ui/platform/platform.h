#pragma once

#include <QMarginsF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// The one place where the adapter goes below Qt's public interface: to the
// X server directly, and into Qt's own private state. Each half has two
// implementations, and the build picks one of each when it is configured, by
// compiling the very file that needs the X headers or Qt's private ones:
//
//   window system   platform_x11.cpp (xcb)          or platform_generic.cpp
//   pending events  pending_events_exact.cpp (Qt's   or pending_events_generic.cpp
//                   private headers)
//
// The generic ones are what every other platform gets (Windows, macOS,
// Wayland alone), and what a build without the X headers or Qt's private
// headers falls back to; both are built and tested in every build.
namespace ui::platform {

// ---- The window system

// Whether this build talks to the X server itself.
bool x11Built();

// Empty when the X display that DISPLAY names can be opened, else why not.
// The generic build can't try it, and leaves it to the toolkit.
QString xDisplayProblem();

// The border and title bar that the window manager draws around a top-level
// window, in the toolkit's device-independent pixels, or nothing where none
// is reported (offscreen, no window manager, the generic build). Before the
// window is first shown this is the window manager's estimate where it gives
// one, else the frame of a window already on the screen.
std::optional<QMarginsF> reportedFrame(QWidget *window);

// Tells the window manager, before the window is first shown, what the user
// may do with it: move it, and close it where closable; never resize,
// minimise, maximise or make it fullscreen. The toolkit's own hints always
// allow resizing, and say nothing about decorations for a window with a
// title and no buttons, which some window managers take for no frame at all.
void setWindowActions(QWidget *window, bool closable);

// Whether showFirst() can have the window manager centre the frame it draws
// on the client area: X11 only.
bool canCentreFrames();

// Shows a window that is not on the screen (`show` does it). With
// `centreFrame`, where canCentreFrames(), the window manager is asked to draw
// its frame centred on the client area instead of around the client area
// where it was placed (window gravity Center instead of Static), for a
// window whose frame is only assumed: placed by the centre of its assumed
// outer size, it lands there whatever frame it gets.
void showFirst(QWidget *window, bool centreFrame, const std::function<void()> &show);

// Whether the window manager's active window is another program's: true
// when it is, false when it is one of this program's (one already gone
// included) or none at all, nothing where no window manager says (no window
// manager, the generic build).
std::optional<bool> otherProgramActive();

// Calls back, with the window's id, each time the window manager reports a
// frame for one of the program's windows, as when it first decorates it.
// Called once, with the one callback for the whole program.
void watchFrames(std::function<void(WId)> reported);


// ---- The event loop

// True only when a full pass of the event loop would find nothing to do at
// this moment: no posted event, no timer due, no window-system event queued,
// no wake-up from another thread (the X connection's reader among them), no
// socket to look at. False whenever something is pending or it can't tell.
bool nothingPending();

// Whether this build can tell at all (else nothingPending() is always false).
bool pendingCheckBuilt();

} // namespace ui::platform
