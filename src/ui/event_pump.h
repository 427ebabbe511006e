#pragma once

namespace ui {

// Handles every pending event, timer ticks and paints included, then returns.
void yield();

} // namespace ui
