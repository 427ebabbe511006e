#pragma once

#include <QListWidget>
#include <QString>

namespace ui {

// A folder list: the folders from the root down to the current one, each
// indented one step further, then the current folder's subfolders (hidden
// ones too), sorted by name. Starts at the process's current folder.
class DirList : public QListWidget
{
    Q_OBJECT
public:
    explicit DirList(QWidget *parent = nullptr);

    // The current folder, in native separators.
    QString path() const;

    // Moves to the folder and raises Change. A folder that can't be read
    // leaves the list where it was and raises failed() with a message naming it.
    void setPath(const QString &path);

signals:
    void Change();
    void failed(const QString &message);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void open(QListWidgetItem *item);
    void fill();

    QString path_;   // clean and absolute, in Qt's separators
};

} // namespace ui
