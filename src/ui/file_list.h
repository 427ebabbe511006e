#pragma once

#include <QListWidget>
#include <QString>

#include "folder_access.h"

namespace ui {

// Every file of one folder, hidden ones too, sorted by name; no name pattern
// leaves any out. Starts at startFolder().
class FileList : public QListWidget
{
    Q_OBJECT
public:
    explicit FileList(QWidget *parent = nullptr);

    // The folder listed, in native separators.
    QString path() const;

    // Lists the folder. A folder that can't be read leaves the list where it
    // was and raises failed() with the folder (clean and absolute) and why.
    void setPath(const QString &path);

    // The selected file's name, or empty when none is selected.
    QString fileName() const;

signals:
    void DblClick();   // a double-click on a file, or Enter
    void failed(const QString &path, ui::FolderProblem why);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill();

    QString path_;   // clean and absolute, in Qt's separators
};

} // namespace ui
