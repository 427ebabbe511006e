#pragma once

#include <functional>

class QPainter;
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

// How a control that paints all of its area paints a part of it, with a
// painter in its own coordinates: the drawing its paintEvent does.
using Drawing = std::function<void(QPainter &painter, const QRect &area)>;

// Paints the area (the control's coordinates) now: through the control's
// paintEvent, or, for an opaque control that gives its drawing, by that
// drawing straight into the backing store, which skips the toolkit's round of
// paint-event bookkeeping (several microseconds, more than the drawing takes).
// A window not on screen yet gets it from the toolkit when it is shown.
void paintAtOnce(QWidget *control, const QRect &area, const Drawing &drawing = {});

// Sends to the screen what was painted into windows and not sent yet: every
// window's, or the one window's.
void sendPainted();
void sendPainted(QWidget *window);

} // namespace ui
