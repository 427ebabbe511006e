#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace ui {

// Files may be dropped anywhere on the window, over its controls too. A drop
// gives onFile the path of its first local file that exists and is no folder;
// a drag with none (folders, web links, text) is refused, so the pointer
// shows that it can't be dropped. A first file whose name isn't valid UTF-8
// can't be named by a path (Qt would give one with a replacement character,
// a different file), so onNotUtf8 gets that path, for a message, instead.
// Call it once the controls are built.
void acceptFileDrops(QWidget *window, std::function<void(const QString &path)> onFile,
                     std::function<void(const QString &path)> onNotUtf8);

} // namespace ui
