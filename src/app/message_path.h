#pragma once

#include <QString>

// A path as a message names it. A long one keeps its start and its end, the
// file's name, around an ellipsis: a message box wraps a path anywhere, so a
// path of thousands of characters would push its OK button off the screen.
QString messagePath(const QString &path);
