#pragma once

class QBackingStore;
class QRect;
class QWindow;

namespace ui {

// Sends one painted rectangle of a window's backing store straight to the
// X server and flushes the connection: one small image, where the toolkit
// uploads it to a server-side copy of the whole store first and then copies
// it to the window. False, and nothing sent, where the store's picture is
// not laid out as the window's own pixels (or the platform is not X); the
// caller then flushes through the toolkit.
bool flushToX(QBackingStore *store, QWindow *window, const QRect &area);

} // namespace ui
