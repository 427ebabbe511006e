#pragma once

#include "folder_access.h"
#include "form.h"

namespace ui {
class DirList;
class DriveList;
class FileList;
}

// The file picker: the user picks the input file by drive, folder and name,
// and the file's full path goes into the main window's file-name box.
class BrowseDirs : public ui::Form
{
    Q_OBJECT
public:
    BrowseDirs();

private:
    void Form_Load();
    void driveBrowseDrives_Change();
    void dirBrowseDirs_Change();
    void lstFiles_DblClick();
    void btnSelect_Click();
    void btnCancel_Click();

    void pick();
    void unreadable(const QString &folder, ui::FolderProblem why);

    ui::DirList *dirBrowseDirs = nullptr;
    ui::DriveList *driveBrowseDrives = nullptr;
    ui::FileList *lstFiles = nullptr;
};
