#pragma once

#include <QString>

namespace ui {

// Why a folder can't be listed, as a message naming it, or empty when it can.
// Qt's listings come back empty rather than failing, so the lists ask first.
QString folderProblem(const QString &path);

} // namespace ui
