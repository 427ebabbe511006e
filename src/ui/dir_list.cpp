#include "dir_list.h"

#include "folder_access.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

namespace ui {

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;

// Each folder is indented by its depth as it is painted, so that its text
// is its name alone: typing a name finds the folder, and a screen reader
// reads the name without the indentation.
class IndentedByDepth : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem indented(option);
        indented.rect.setLeft(option.rect.left() + indent(option, index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(option, index), 0);
    }

private:
    // Two spaces a step, as the folder lists of old indented their names.
    static int indent(const QStyleOptionViewItem &option, const QModelIndex &index)
    {
        return index.data(DepthRole).toInt() * option.fontMetrics.horizontalAdvance(QStringLiteral("  "));
    }
};

} // namespace

DirList::DirList(QWidget *parent)
    : QListWidget(parent)
    , path_(startFolder())
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new IndentedByDepth(this));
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

    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto add = [&](const QString &p, int depth, const QIcon &icon) {
        const QString name = QDir(p).isRoot() ? QDir::toNativeSeparators(p) : QFileInfo(p).fileName();
        auto *item = new QListWidgetItem(icon, name, this);
        item->setData(PathRole, p);
        item->setData(DepthRole, depth);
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
