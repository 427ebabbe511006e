#include "drive_list.h"

#include "folder_access.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>

namespace ui {

namespace {

QStringList driveRoots()
{
    QStringList roots;
#ifdef Q_OS_WIN
    for (const QFileInfo &d : QDir::drives())
        roots << QDir::toNativeSeparators(d.absolutePath());
#else
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid())
            roots << QDir::toNativeSeparators(v.rootPath());
    roots << QDir::toNativeSeparators(QDir::rootPath());
#endif
    roots.removeDuplicates();
    roots.sort();
    return roots;
}

} // namespace

DriveList::DriveList(QWidget *parent)
    : QComboBox(parent)
{
    addItems(driveRoots());
    setDrive(startFolder());
    // activated, unlike currentIndexChanged, comes only from the user, but
    // also when the user picks the drive already shown, which is no change.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index == shown_)
            return;
        shown_ = index;
        emit Change();
    });
}

QString DriveList::drive() const
{
    return currentText();
}

void DriveList::setDrive(const QString &path)
{
    QString root = QStorageInfo(path).rootPath();
    if (root.isEmpty())
        root = QDir::rootPath();   // no mount covers it, as inside a chroot
    root = QDir::toNativeSeparators(root);
    int i = findText(root, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0) {
        // A volume the list missed, such as a bind mount: show it anyway.
        addItem(root);
        i = count() - 1;
    }
    setCurrentIndex(i);
    shown_ = i;
}

} // namespace ui
