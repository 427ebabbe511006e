/*
 * Lists one folder's files and reports picks and failures by signals. A new path is made absolute
 * and checked before it replaces path_, so a refused one changes nothing.
 */
#include "file_list.h"

#include "folder_access.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

namespace ui {

FileList::FileList(QWidget *parent)
    : QListWidget(parent)
    , path_(startFolder())
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The item argument is dropped on the way, so a listener asks fileName() which file was
    // picked.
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

void FileList::keyPressEvent(QKeyEvent *event)
{
    // Enter picks the file at the cursor, as a double-click on it does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        // Ctrl+click can leave the cursor on an unselected item; fileName() reads the selection,
        // so it must be set before the signal goes out.
        currentItem()->setSelected(true);
        emit DblClick();
        return;
    }
    QListWidget::keyPressEvent(event);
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
