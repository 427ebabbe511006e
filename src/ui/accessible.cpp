#include "accessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "count_label_widget.h"
#include "drive_list.h"

namespace ui {

namespace {

constexpr char RoleProperty[] = "quarvelAccessibleRole";
constexpr char SpokenProperty[] = "quarvelSpokenName";
constexpr char SpokenCaptionProperty[] = "quarvelSpokenCaption";   // the caption the spoken name was made with

// A count: a label whose value is the number its spoken name says, the
// caption last told (speakCountSoon), never one further on.
class SpokenCount : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit SpokenCount(QLabel *count) : QAccessibleWidget(count, QAccessible::StaticText) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return told();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override
    {
        bool ok = false;
        const double value = told().toDouble(&ok);
        return ok ? QVariant(value) : QVariant();
    }
    void setCurrentValue(const QVariant &) override {}   // shown, never set by the user
    QVariant minimumValue() const override { return 0.0; }
    QVariant maximumValue() const override { return std::numeric_limits<double>::max(); }   // no bound
    QVariant minimumStepSize() const override { return 1.0; }

private:
    QString told() const { return widget()->property(SpokenCaptionProperty).toString(); }
};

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
    if (auto *count = qobject_cast<CountLabelWidget *>(widget))
        return new SpokenCount(count);
    const QVariant role = widget->property(RoleProperty);
    if (role.isValid())
        return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
    return nullptr;
}

// The counts changed and not told yet, and when counts were last told.
struct Telling
{
    std::vector<QPointer<QLabel>> changed;
    QElapsedTimer sinceTold;
    QTimer tellLater;
};

Telling *made = nullptr;   // while the application lives

Telling &telling()
{
    if (made)
        return *made;
    made = new Telling;
    qAddPostRoutine([] {   // goes with the application, as its timer must
        delete made;
        made = nullptr;
    });
    made->tellLater.setSingleShot(true);
    made->tellLater.setTimerType(Qt::PreciseTimer);   // never early: the pace is a promise
    QObject::connect(&made->tellLater, &QTimer::timeout, [] { speakCountsNow(); });
    return *made;
}

void tell(QLabel *count)
{
    const QString caption = count->text();
    if (count->property(SpokenCaptionProperty).toString() == caption)
        return;   // told already
    speakCaption(count, caption);   // a name change, for what keeps names
    QAccessibleValueChangeEvent event(count, caption.toDouble());
    QAccessible::updateAccessibility(&event);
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
    if (!spoken.isValid())
        return;
    control->setProperty(SpokenCaptionProperty, caption);
    control->setAccessibleName(spoken.toString().arg(caption));
}

void speakCountSoon(QLabel *count)
{
    Telling &t = telling();
    if (std::find(t.changed.begin(), t.changed.end(), count) == t.changed.end())
        t.changed.emplace_back(count);
    if (!t.tellLater.isActive()) {
        const qint64 since = t.sinceTold.isValid() ? t.sinceTold.elapsed() : TellIntervalMs;
        t.tellLater.start(int(std::max<qint64>(0, TellIntervalMs - since)));
    }
}

void speakCountsNow()
{
    if (!made)
        return;   // no count changed yet
    made->tellLater.stop();
    if (made->changed.empty())
        return;
    for (const QPointer<QLabel> &count : std::exchange(made->changed, {})) {
        if (count)
            tell(count);
    }
    made->sinceTold.start();
}

} // namespace ui
