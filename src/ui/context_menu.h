#pragma once

#include <QKeySequence>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// A context menu for a control: the right button or the menu key opens it.
namespace ui {

struct MenuItem
{
    QString text;
    QKeySequence keys;                // also works on the control while it has the focus
    std::function<void()> run;
    std::function<bool()> enabled;    // asked as the menu opens; none: always
};

// The menu is made afresh each time it opens and is a child of the control
// while it is up, named "contextMenu".
void addContextMenu(QWidget *control, std::vector<MenuItem> items);

} // namespace ui
