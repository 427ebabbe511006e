#include "browse_dirs.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "controls.h"
#include "dir_list.h"
#include "drive_list.h"
#include "file_list.h"

using ui::Kind;

BrowseDirs::BrowseDirs()
    : ui::Form({.caption = QStringLiteral("SeLecT dirREtorY"),
                .clientWidth = 5745,
                .clientHeight = 3945,
                .taskbar = false})
{
    setObjectName(QStringLiteral("BrowseDirs"));
    ui::buildControls(this, {
        {Kind::DirList, "dirBrowseDirs", 0, 120, 3315, 3405},
        {Kind::Button, "btnSelect", 3390, 3555, 975, 375, "&Select"},
        {Kind::Button, "btnCancel", 4740, 3555, 975, 375, "&Cancel"},
        {Kind::DriveList, "driveBrowseDrives", 0, 3585, 3345, 315},
        {Kind::FileList, "lstFiles", 3375, 120, 2325, 3375},
    });
    dirBrowseDirs = findChild<ui::DirList *>(QStringLiteral("dirBrowseDirs"));
    driveBrowseDrives = findChild<ui::DriveList *>(QStringLiteral("driveBrowseDrives"));
    lstFiles = findChild<ui::FileList *>(QStringLiteral("lstFiles"));
    auto *btnSelect = findChild<QPushButton *>(QStringLiteral("btnSelect"));
    auto *btnCancel = findChild<QPushButton *>(QStringLiteral("btnCancel"));

    connect(driveBrowseDrives, &ui::DriveList::Change, this, &BrowseDirs::driveBrowseDrives_Change);
    connect(dirBrowseDirs, &ui::DirList::Change, this, &BrowseDirs::dirBrowseDirs_Change);
    connect(lstFiles, &ui::FileList::DblClick, this, &BrowseDirs::lstFiles_DblClick);
    connect(btnSelect, &QPushButton::clicked, this, &BrowseDirs::btnSelect_Click);
    connect(btnCancel, &QPushButton::clicked, this, &BrowseDirs::btnCancel_Click);
    connect(dirBrowseDirs, &ui::DirList::failed, this, &BrowseDirs::unreadable);
    connect(lstFiles, &ui::FileList::failed, this, &BrowseDirs::unreadable);

    dirBrowseDirs->setFocus();
    Form_Load();
}

void BrowseDirs::Form_Load()
{
    centre();
    dirBrowseDirs_Change();
}

void BrowseDirs::driveBrowseDrives_Change()
{
    // Its Change runs the folder change step, so the file list follows too.
    dirBrowseDirs->setPath(driveBrowseDrives->drive());
}

void BrowseDirs::dirBrowseDirs_Change()
{
    lstFiles->setPath(dirBrowseDirs->path());
}

void BrowseDirs::lstFiles_DblClick()
{
    pick();
}

void BrowseDirs::btnSelect_Click()
{
    pick();
}

void BrowseDirs::btnCancel_Click()
{
    unload();
}

// Joined exactly as the lists give them: a root folder gives two separators
// in a row, and no selection gives the folder and one separator.
void BrowseDirs::pick()
{
    const QString text = lstFiles->path() + QDir::separator() + lstFiles->fileName();
    if (auto *box = ui::control<QLineEdit>(QStringLiteral("Quarvel"), QStringLiteral("txtFileName")))
        box->setText(text);
    unload();
}

// The lists have stayed on the last folder they could read; the drive list
// goes back to the drive that holds it.
void BrowseDirs::unreadable(const QString &message)
{
    driveBrowseDrives->setDrive(dirBrowseDirs->path());
    ui::showMessage(this, message);
}
