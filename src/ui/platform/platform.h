#pragma once

#include <QMarginsF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBackingStore;
class QRect;
class QWindow;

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

// Calls back, with the window's id, each time the window manager reports a
// frame for one of the program's windows, as when it first decorates it.
// Called once, with the one callback for the whole program.
void watchFrames(std::function<void(WId)> reported);

// Sends one painted rectangle of a window's backing store straight to the
// X server and flushes the connection: one small image, where the toolkit
// uploads it to a server-side copy of the whole store first and then copies
// it to the window. False, and nothing sent, where the store's picture is
// not laid out as the window's own pixels (or the platform is not X); the
// caller then flushes through the toolkit.
bool flushToX(QBackingStore *store, QWindow *window, const QRect &area);

// ---- The event loop

// True only when a full pass of the event loop would find nothing to do at
// this moment: no posted event, no timer due, no window-system event queued,
// no wake-up from another thread (the X connection's reader among them), no
// socket to look at. False whenever something is pending or it can't tell.
bool nothingPending();

// Whether this build can tell at all (else nothingPending() is always false).
bool pendingCheckBuilt();

} // namespace ui::platform
