#include "context_menu.h"

#include <QAbstractScrollArea>
#include <QMenu>
#include <QShortcut>

namespace ui {

void addContextMenu(QWidget *control, std::vector<MenuItem> items)
{
    // The keys of a control that takes the focus win over its own handling of
    // them (a list's Ctrl+C would copy its current item only).
    for (const MenuItem &item : items) {
        if (!item.keys.isEmpty())
            new QShortcut(item.keys, control, item.run, Qt::WidgetShortcut);
    }

    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, control, [control, items](QPoint at) {
        auto *menu = new QMenu(control);
        menu->setObjectName(QStringLiteral("contextMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const MenuItem &item : items) {
            QAction *action = menu->addAction(item.text, item.run);
            action->setShortcut(item.keys);   // shown, and live while the menu is up
            action->setEnabled(!item.enabled || item.enabled());
        }
        // A scroll area (a list box) gives the point within its viewport.
        auto *area = qobject_cast<QAbstractScrollArea *>(control);
        menu->popup((area ? area->viewport() : control)->mapToGlobal(at));
    });
}

} // namespace ui
