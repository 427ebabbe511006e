#include "file_list.h"

#include "folder_access.h"

#include <QDir>
#include <QFileInfo>

namespace ui {

FileList::FileList(QWidget *parent)
    : QListWidget(parent)
    , path_(startFolder())
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, &FileList::DblClick);
    fill();
}

QString FileList::path() const
{
    return QDir::toNativeSeparators(path_);
}

void FileList::setPath(const QString &path)
{
    const QString target = cleanAbsolute(path);
    const FolderProblem problem = folderProblem(target);
    if (problem != FolderProblem::None) {
        emit failed(target, problem);
        return;
    }
    path_ = target;
    fill();
}

QString FileList::fileName() const
{
    const QList<QListWidgetItem *> picked = selectedItems();
    return picked.isEmpty() ? QString() : picked.first()->text();
}

void FileList::fill()
{
    clear();
    addItems(QDir(path_).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase));
}

} // namespace ui
