#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace ui {

// Files may be dropped anywhere on the window, over its controls too. A drop
// gives onFile the path of its first local file that exists and is no folder;
// a drag with none (folders, web links, text) is refused, so the pointer
// shows that it can't be dropped. Call it once the controls are built.
void acceptFileDrops(QWidget *window, std::function<void(const QString &path)> onFile);

} // namespace ui
