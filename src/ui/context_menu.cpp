#include "context_menu.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QShortcut>

namespace ui {

void addContextMenu(QWidget *control, std::vector<MenuItem> items)
{
    // The keys of a control that takes the focus win over its own handling of
    // them (a list's Ctrl+C, and Ctrl+Insert, would copy its current item only).
    for (const MenuItem &item : items) {
        if (!item.keys.isEmpty()) {
            auto *shortcut = new QShortcut(control);
            shortcut->setKeys(item.keys);
            shortcut->setContext(Qt::WidgetShortcut);
            QObject::connect(shortcut, &QShortcut::activated, control, item.run);
        }
    }

    // Shift+F10 asks for the menu as the Menu key does: at the control's
    // cursor, which in a list is its current item.
    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), control);
    menuKey->setContext(Qt::WidgetShortcut);
    QObject::connect(menuKey, &QShortcut::activated, control, [control] {
        const QPoint at = control->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, control->mapToGlobal(at));
        QCoreApplication::sendEvent(control, &event);
    });

    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, control, [control, items](QPoint at) {
        auto *menu = new QMenu(control);
        menu->setObjectName(QStringLiteral("contextMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const MenuItem &item : items) {
            QAction *action = menu->addAction(item.text, item.run);
            action->setShortcuts(item.keys);   // shown, and live while the menu is up
            action->setEnabled(!item.enabled || item.enabled());
        }
        // A scroll area (a list box) gives the point within its viewport.
        auto *area = qobject_cast<QAbstractScrollArea *>(control);
        menu->popup((area ? area->viewport() : control)->mapToGlobal(at));
    });
}

QList<QKeySequence> copyKeys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Copy);
    const QKeySequence ctrlInsert(Qt::CTRL | Qt::Key_Insert);
    if (!keys.contains(ctrlInsert))
        keys << ctrlInsert;
    return keys;
}

} // namespace ui
