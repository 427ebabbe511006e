#include "accessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QVariant>
#include <QWidget>

#include "drive_list.h"

namespace ui {

namespace {

constexpr char RoleProperty[] = "quarvelAccessibleRole";
constexpr char SpokenProperty[] = "quarvelSpokenName";

// A combo box named by what it is for. Qt's own names a combo box by the item
// it shows on Linux ("/"), whatever its accessible name says. The item shown
// is its value, and its text too, read-only: where a screen reader looks for
// a combo box's value when no item of its list is selected, as none is in
// Qt's list while it is closed.
class NamedComboBox : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit NamedComboBox(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->currentText();
        return QAccessibleWidget::text(t);
    }

    // The item shown, as text that can't be selected or edited.
    QString text(int start, int end) const override { return box()->currentText().mid(start, end - start); }
    int characterCount() const override { return int(box()->currentText().size()); }
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

    int childCount() const override { return 1; }

    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == box()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return QAccessibleWidget::doAction(action);
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
};

// Asked for each class of the object, from the most derived one up; this
// answers at the first or not at all, so that Qt's own answer for the
// classes above stands otherwise.
QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType() || className != QLatin1StringView(object->metaObject()->className()))
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (auto *drives = qobject_cast<DriveList *>(widget))
        return new NamedComboBox(drives);
    const QVariant role = widget->property(RoleProperty);
    if (role.isValid())
        return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
    return nullptr;
}

} // namespace

void useAccessibleRoles()
{
    QAccessible::installFactory(factory);   // installing it twice adds nothing
}

void setAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    widget->setProperty(RoleProperty, int(role));
}

void setSpokenName(QWidget *control, const QString &spoken, const QString &caption)
{
    if (!spoken.contains(QLatin1StringView("%1"))) {
        control->setAccessibleName(spoken);
        return;
    }
    control->setProperty(SpokenProperty, spoken);
    speakCaption(control, caption);
}

void speakCaption(QWidget *control, const QString &caption)
{
    const QVariant spoken = control->property(SpokenProperty);
    if (spoken.isValid())
        control->setAccessibleName(spoken.toString().arg(caption));
}

} // namespace ui
