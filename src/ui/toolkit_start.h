#pragma once

namespace ui {

// Chooses how the toolkit talks to the display. Call it before the
// application object exists; a choice the user made in the environment wins.
void prepareToolkit();

} // namespace ui
