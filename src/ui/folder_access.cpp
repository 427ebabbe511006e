#include "folder_access.h"

#include "message_path.h"

#include <QDir>
#include <QFileInfo>

namespace ui {

QString folderProblem(const QString &path)
{
    const QFileInfo info(path);
    QString reason;
    if (path.isEmpty())
        reason = QStringLiteral("no folder was named");
    else if (!info.exists())
        reason = QStringLiteral("it does not exist, or its drive holds no medium");
    else if (!info.isDir())
        reason = QStringLiteral("it is not a folder");
    else if (!info.isReadable())
        reason = QStringLiteral("permission to read it is denied");
#ifndef Q_OS_WIN
    // Without search permission the names can be read but not told apart.
    else if (!info.isExecutable())
        reason = QStringLiteral("permission to open it is denied");
#endif
    if (reason.isEmpty())
        return {};
    return QStringLiteral("The folder %1 can't be read: %2.")
        .arg(messagePath(QDir::toNativeSeparators(path)), reason);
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
