#pragma once

#include <QString>

namespace ui {

// Why a folder can't be listed. Qt's listings come back empty rather than
// failing, so the lists ask first.
enum class FolderProblem {
    None,
    NotNamed,       // the path is empty
    Missing,        // it does not exist, or its drive holds no medium
    NotAFolder,
    NotReadable,    // its names can't be read
    NotSearchable,  // its names can be read but not told apart (no search permission)
};

FolderProblem folderProblem(const QString &path);

// The path made absolute and clean, in Qt's separators.
QString cleanAbsolute(const QString &path);

// Where the lists open: the process's current folder, clean and absolute.
// When the system can't give it (the folder was deleted, or its path is too
// long), or its name isn't valid UTF-8, they open in the home folder, else
// in the root.
QString startFolder();

// True when the current folder's name isn't valid UTF-8. Qt gives such a
// name with a replacement character in it, which names another folder,
// maybe one that exists.
bool startFolderNotUtf8();

// True when a name, as Qt decoded it from the bytes, is not those bytes:
// they weren't valid UTF-8.
bool notUtf8(const QString &decoded, const QByteArray &bytes);

} // namespace ui
