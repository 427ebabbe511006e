#pragma once

#include <QListWidget>
#include <QString>

namespace ui {

// Every file of one folder, hidden ones too, sorted by name; no name pattern
// leaves any out. Starts at the process's current folder.
class FileList : public QListWidget
{
    Q_OBJECT
public:
    explicit FileList(QWidget *parent = nullptr);

    // The folder listed, in native separators.
    QString path() const;

    // Lists the folder. A folder that can't be read leaves the list where it
    // was and raises failed() with a message naming it.
    void setPath(const QString &path);

    // The selected file's name, or empty when none is selected.
    QString fileName() const;

signals:
    void DblClick();
    void failed(const QString &message);

private:
    void fill();

    QString path_;   // clean and absolute, in Qt's separators
};

} // namespace ui
