#pragma once

#include <functional>

class QImage;
class QPoint;
class QRect;
class QWidget;

// Painted at once, shown at the display's pace. A control's changed area is
// painted into its window's backing store before the call returns, through
// the control's own paintEvent; what was painted goes to the screen at most
// once every few milliseconds, and always before the event loop waits, before
// a modal window or a message opens and when a window unloads (sendPainted).
// A display shows at most one frame every 7 to 16 ms, so a user sees the same
// counts either way, while sending each one at once would wake the display
// server thousands of times a second.
namespace ui {

// The shortest time between two sends to the screen.
inline constexpr int SendIntervalMs = 4;

// How a control that paints all of its area writes a part of it (the
// control's coordinates) straight into its window's picture, with no
// painter: the picture and where the control's top left corner lies in it,
// in device pixels. False when it can't.
using Drawing = std::function<bool(QImage &window, QPoint origin, const QRect &area)>;

// Paints the area (the control's coordinates) now: through the control's
// paintEvent, or, for an opaque control that gives its drawing, by that
// drawing straight into the backing store, which skips opening a painter and
// the toolkit's round of paint-event bookkeeping. A window not on screen yet
// gets it from the toolkit when it is shown.
void paintAtOnce(QWidget *control, const QRect &area, const Drawing &drawing = {});

// Paints the area at the display's pace: at once when a send is due, so that
// it goes to the screen with it, and otherwise just before the next send.
// For a control whose pictures matter only on the screen and may change
// many times between two sends (a progress bar): what it shows on the screen
// is the same, and the pictures no send would carry are never painted.
void paintAtPace(QWidget *control, const QRect &area);

// Sends to the screen what was painted into windows and not sent yet, and
// what waited to be painted for the send: every window's, or the one
// window's.
void sendPainted();
void sendPainted(QWidget *window);

} // namespace ui
