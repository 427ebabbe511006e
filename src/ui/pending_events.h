#pragma once

namespace ui {

// True only when a full pass of the event loop would find nothing to do at
// this moment: no posted event, no timer due, no window-system event queued,
// no wake-up from another thread (the X connection's reader among them), no
// socket to look at. False whenever something is pending or it can't tell.
bool nothingPending();

// Whether this build can tell at all (else nothingPending() is always false).
bool pendingCheckBuilt();

} // namespace ui
