#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

namespace ui {

// Adds texts to a sorted list. An item shows at most its first ShownChars
// characters, then an ellipsis: laying out or painting a text of megabytes
// would hold the window up for seconds. Its whole text stays with it and
// decides its place, so the list keeps the order of the whole texts'
// character codes, and copying and opening use the whole text.
void addSortedItems(QListWidget *list, const QStringList &texts);

inline constexpr qsizetype ShownChars = 200;

// An item's whole text, as added.
QString itemText(const QListWidgetItem *item);

} // namespace ui
