#pragma once

#include "form.h"

class QLineEdit;
class QListWidget;
class QPushButton;

// The start window: names the input file, starts a run, lists what was found.
class Quarvel : public ui::Form
{
    Q_OBJECT
public:
    Quarvel();

    static constexpr int ShortHeight = 1910;   // twips: just the file-name row
    static constexpr int FullHeight = 5280;
    static constexpr int ClientHeight = 4875;  // twips, at the full height

    void Form_Load();
    void btnStart_Click();
    void btnBrowse_Click();
    void btnClose_Click();

    // Using what was found: its context menu, Ctrl+C, and double-click or Enter.
    void lstSitesList_Copy();
    void lstSitesList_CopyAll();
    void lstSitesList_Open();
    // A file dropped on the window names the input file; nothing starts.
    void Form_FileDropped(const QString &path);
    // ...unless its name isn't valid UTF-8: then it is refused, and said so.
    void Form_DroppedNameNotUtf8(const QString &path);

private:
    QLineEdit *txtFileName = nullptr;
    QPushButton *btnBrowse = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnStart = nullptr;
    QListWidget *lstSitesList = nullptr;
};
