#include "browse_dirs.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "controls.h"
#include "dir_list.h"
#include "drive_list.h"
#include "file_list.h"
#include "message_path.h"
#include "names.h"
#include "shared_state.h"

using ui::Kind;
using ui::bind;

BrowseDirs::BrowseDirs()
    : ui::Form({.caption = QStringLiteral("SeLecT dirREtorY"),
                .spokenCaption = QStringLiteral("Select directory"),
                .clientWidth = 5745,
                .clientHeight = 3945,
                .taskbar = false})
{
    setObjectName(QString::fromUtf8(name::BrowseDirs));
    QPushButton *btnSelect = nullptr;
    QPushButton *btnCancel = nullptr;
    ui::buildControls(this, {
        // kind, name, left, top, width, height, caption, spoken name, flags, frame, member
        {Kind::DirList,   name::dirBrowseDirs,        0,  120, 3315, 3405, "", "Folders", ui::None, nullptr,
         bind(dirBrowseDirs)},
        {Kind::Button,    name::btnSelect,         3390, 3555,  975,  375, "&Select", "Select", ui::None, nullptr,
         bind(btnSelect)},
        {Kind::Button,    name::btnCancel,         4740, 3555,  975,  375, "&Cancel", "Cancel", ui::None, nullptr,
         bind(btnCancel)},
        {Kind::DriveList, name::driveBrowseDrives,    0, 3585, 3345,  315, "", "Drive", ui::None, nullptr,
         bind(driveBrowseDrives)},
        {Kind::FileList,  name::lstFiles,          3375,  120, 2325, 3375, "", "Files", ui::None, nullptr, bind(lstFiles)},
    });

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
    centre(shared().ScreenHalfWidth, shared().ScreenHalfHeight);
    dirBrowseDirs_Change();
    // Said once the picker is on the screen, over it.
    if (ui::startFolderNotUtf8()) {
        QTimer::singleShot(0, this, [this] {
            ui::showMessage(this, QStringLiteral("The folder Quarvel was started in has a name that isn't valid "
                                                 "UTF-8, so Quarvel can't name it. The lists show %1 instead.")
                                      .arg(messagePath(dirBrowseDirs->path())));
        });
    }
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
    if (auto *box = ui::control<QLineEdit>(name::Quarvel, name::txtFileName))
        box->setText(text);
    unload();
}

// The lists have stayed on the last folder they could read; the drive list
// goes back to the drive that holds it.
void BrowseDirs::unreadable(const QString &folder, ui::FolderProblem why)
{
    using ui::FolderProblem;
    QString reason;
    switch (why) {
    case FolderProblem::None:
        return;
    case FolderProblem::NotNamed: reason = QStringLiteral("no folder was named"); break;
    case FolderProblem::Missing: reason = QStringLiteral("it does not exist, or its drive holds no medium"); break;
    case FolderProblem::NotAFolder: reason = QStringLiteral("it is not a folder"); break;
    case FolderProblem::NotReadable: reason = QStringLiteral("permission to read it is denied"); break;
    case FolderProblem::NotSearchable: reason = QStringLiteral("permission to open it is denied"); break;
    }
    driveBrowseDrives->setDrive(dirBrowseDirs->path());
    ui::showMessage(this, QStringLiteral("The folder %1 can't be read: %2.")
                              .arg(messagePath(QDir::toNativeSeparators(folder)), reason));
}
