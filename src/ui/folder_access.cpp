/*
 * Tells why a folder can't be listed, and picks the folder the lists start in by taking the first
 * usable candidate, with the root as last resort.
 */
#include "folder_access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>

#include <climits>
#endif

namespace ui {

FolderProblem folderProblem(const QString &path)
{
    const QFileInfo info(path);
    // Tested before exists(), because an empty path doesn't exist either and would be reported as
    // Missing.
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

bool notUtf8(const QString &decoded, const QByteArray &bytes)
{
    // Encoding back exposes a lossy decoding: a byte FF becomes U+FFFD, which encodes as EF BF BD
    // and so differs.
    return QFile::encodeName(decoded) != bytes;
}

bool startFolderNotUtf8()
{
#ifdef Q_OS_UNIX
    char here[PATH_MAX];
    // If getcwd() fails there are no bytes to compare, and the answer is false.
    return ::getcwd(here, sizeof here) && notUtf8(QDir::currentPath(), QByteArray(here));
#else
    return false;
#endif
}

namespace {

bool homeNotUtf8()
{
#ifdef Q_OS_UNIX
    const QByteArray home = qgetenv("HOME");
    return !home.isEmpty() && notUtf8(QDir::homePath(), home);
#else
    return false;
#endif
}

} // namespace

QString startFolder()
{
    // A badly decoded name becomes an empty string, which the loop below skips.
    const QString current = startFolderNotUtf8() ? QString() : QDir::currentPath();
    const QString home = homeNotUtf8() ? QString() : QDir::homePath();
    // An empty current path would make every relative lookup meaningless.
    for (const QString &folder : {current, home}) {
        if (!folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir())
            return QDir::cleanPath(folder);
    }
    return QDir::rootPath();
}

} // namespace ui
