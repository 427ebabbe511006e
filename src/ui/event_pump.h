#pragma once

namespace ui {

// Handles every pending event, timer ticks and paints included, then returns.
void yield();

// Waits until an event comes, or until wakeUp() is called, handles what is
// pending, then returns.
void waitForEvents();

// Makes a waitForEvents() on the event loop's thread return. Safe to call
// from any thread.
void wakeUp();

} // namespace ui
