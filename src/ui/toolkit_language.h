#pragma once

namespace ui {

// Qt's own words, such as a message box's standard buttons, a text box's
// menu and the names of keys, in the user's language as Qt's translations
// for the locale in force give them; the program's own texts are not Qt's
// and stay as they are. Call it once the application object exists; called
// again, it follows the locale in force then.
void useToolkitLanguage();

} // namespace ui
