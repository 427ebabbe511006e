#pragma once

#include <QListWidget>
#include <QString>

#include "folder_access.h"

namespace ui {

// A folder list: the folders from the root down to the current one, each
// indented one step further, then the current folder's subfolders (hidden
// ones too), sorted by name. Each item's text is the folder's name alone, so
// typing a name goes to it. Starts at startFolder().
class DirList : public QListWidget
{
    Q_OBJECT
public:
    explicit DirList(QWidget *parent = nullptr);

    // The current folder, in native separators.
    QString path() const;

    // Moves to the folder and raises Change. A folder that can't be read
    // leaves the list where it was and raises failed() with the folder (clean and
    // absolute) and why.
    void setPath(const QString &path);

signals:
    void Change();
    void failed(const QString &path, ui::FolderProblem why);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void open(QListWidgetItem *item);
    void fill();

    QString path_;   // clean and absolute, in Qt's separators
};

} // namespace ui
