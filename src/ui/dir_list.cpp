#include "dir_list.h"

#include "folder_access.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>

namespace ui {

namespace {

constexpr int PathRole = Qt::UserRole;

} // namespace

DirList::DirList(QWidget *parent)
    : QListWidget(parent)
    , path_(startFolder())
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Opening on double-click only, whatever the desktop's single-click setting.
    connect(this, &QListWidget::itemDoubleClicked, this, &DirList::open);
    fill();
}

QString DirList::path() const
{
    return QDir::toNativeSeparators(path_);
}

void DirList::setPath(const QString &path)
{
    const QString target = cleanAbsolute(path);
    const FolderProblem problem = folderProblem(target);
    if (problem != FolderProblem::None) {
        emit failed(target, problem);
        return;
    }
    path_ = target;
    fill();
    emit Change();
}

void DirList::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        open(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirList::open(QListWidgetItem *item)
{
    if (item)
        setPath(item->data(PathRole).toString());
}

void DirList::fill()
{
    clear();

    // Root first. Each step goes up one folder, so there are never more
    // steps than the path has separators, whatever the file system answers.
    QStringList chain{path_};
    for (qsizetype up = path_.count(u'/'); up > 0 && !QDir(chain.first()).isRoot(); --up)
        chain.prepend(QFileInfo(chain.first()).absolutePath());

    const QString indentStep = QStringLiteral("  ");
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto add = [&](const QString &p, int depth, const QIcon &icon) {
        const QString name = QDir(p).isRoot() ? QDir::toNativeSeparators(p) : QFileInfo(p).fileName();
        auto *item = new QListWidgetItem(icon, indentStep.repeated(depth) + name, this);
        item->setData(PathRole, p);
        return item;
    };

    QListWidgetItem *current = nullptr;
    for (int depth = 0; depth < chain.size(); ++depth)
        current = add(chain[depth], depth, openIcon);

    const QDir dir(path_);
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                           QDir::Name | QDir::IgnoreCase);
    for (const QString &sub : subs)
        add(dir.filePath(sub), chain.size(), closedIcon);

    setCurrentItem(current);
}

} // namespace ui
