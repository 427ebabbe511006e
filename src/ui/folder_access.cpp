#include "folder_access.h"

#include <QDir>
#include <QFileInfo>

namespace ui {

FolderProblem folderProblem(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty())
        return FolderProblem::NotNamed;
    if (!info.exists())
        return FolderProblem::Missing;
    if (!info.isDir())
        return FolderProblem::NotAFolder;
    if (!info.isReadable())
        return FolderProblem::NotReadable;
#ifndef Q_OS_WIN
    if (!info.isExecutable())
        return FolderProblem::NotSearchable;
#endif
    return FolderProblem::None;
}

QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString startFolder()
{
    // An empty current path would make every relative lookup meaningless.
    for (const QString &folder : {QDir::currentPath(), QDir::homePath()}) {
        if (!folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir())
            return QDir::cleanPath(folder);
    }
    return QDir::rootPath();
}

} // namespace ui
