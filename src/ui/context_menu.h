#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// A context menu for a control: the right button, the Menu key or Shift+F10
// opens it.
namespace ui {

struct MenuItem
{
    QString text;
    QList<QKeySequence> keys;         // also work on the control while it has the focus; the menu shows the first
    std::function<void()> run;
    std::function<bool()> enabled;    // asked as the menu opens; none: always
};

// The menu is made afresh each time it opens and is a child of the control
// while it is up, named "contextMenu".
void addContextMenu(QWidget *control, std::vector<MenuItem> items);

// The keys that copy: this desktop's, and Ctrl+Insert on every desktop.
QList<QKeySequence> copyKeys();

} // namespace ui
