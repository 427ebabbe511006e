#pragma once

#include <QComboBox>
#include <QString>

namespace ui {

// The machine's drives: its mounted volumes, or its drive letters on Windows.
// Each drive is named by its root folder ("/", "/home", "C:\"), which the
// directory list takes as a path. Starts at the drive of startFolder().
class DriveList : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveList(QWidget *parent = nullptr);

    // The current drive's root folder, in native separators.
    QString drive() const;

    // Shows the drive that holds the given path, without raising Change.
    void setDrive(const QString &path);

signals:
    void Change();   // the user picked another drive

private:
    int shown_ = -1;   // the drive the lists were last sent to
};

} // namespace ui
