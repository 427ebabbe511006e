#include "controls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "accessible.h"
#include "count_label_widget.h"
#include "dir_list.h"
#include "drive_list.h"
#include "file_list.h"
#include "form.h"
#include "sorted_list.h"

namespace ui {

namespace {

// Alt with a letter is an access key or nothing: it never types the letter.
class TextBox : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->modifiers() & Qt::AltModifier) && !event->text().isEmpty() && event->text().at(0).isPrint()) {
            event->ignore();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

// Enter presses the focused button as Space does. No button is a default
// button, so Enter anywhere else presses nothing.
class Button : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!event->isAutoRepeat())   // holding Enter presses once
                click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// The room a right-aligned label may grow into on its left: up to its
// nearest neighbour on the same row, or the edge of what holds it.
int leftmostEdge(const QLabel *label)
{
    constexpr int Gap = 2;
    const QRect own = label->geometry();
    int edge = 0;
    for (const QObject *child : label->parentWidget()->children()) {
        const auto *w = qobject_cast<const QWidget *>(child);
        if (!w || w == label)
            continue;
        const QRect other = w->geometry();
        if (other.right() < own.left() && other.top() <= own.bottom() && other.bottom() >= own.top())
            edge = qMax(edge, other.right() + 1 + Gap);
    }
    return edge;
}

QWidget *make(const Control &row, QWidget *parent)
{
    const QString caption = QString::fromUtf8(row.caption);
    switch (row.kind) {
    case Kind::Label: {
        auto *label = new QLabel(caption, parent);
        label->setAlignment(((row.flags & AlignRight) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        return label;
    }
    case Kind::CountLabel: {
        auto *label = new CountLabelWidget(parent);
        label->setText(caption);
        label->setAlignment(((row.flags & AlignRight) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        return label;
    }
    case Kind::TextBox: {
        auto *box = new TextBox(parent);
        box->setText(caption);
        return box;
    }
    case Kind::Button: {
        auto *button = new Button(caption, parent);
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    }
    case Kind::SortedList: {
        auto *list = new QListWidget(parent);
        list->setSortingEnabled(true);
        return list;
    }
    case Kind::Frame:
        return new QGroupBox(caption, parent);
    case Kind::ProgressBar: {
        auto *bar = new QProgressBar(parent);
        bar->setTextVisible(false);
        return bar;
    }
    case Kind::DriveList:
        return new DriveList(parent);
    case Kind::DirList:
        return new DirList(parent);
    case Kind::FileList:
        return new FileList(parent);
    }
    qFatal("control %s: kind not built here", row.name);
}

// The designs were laid out for an 8-point system font narrower than the
// fonts Qt finds today, which would cut captions off at their designed widths.
// So each window's font is squeezed sideways until the tightest label caption
// of its design fits the width the design gives it, whatever font the machine
// has.
void fitFont(QWidget *form, std::initializer_list<Control> rows)
{
    QFont font = QApplication::font();
    font.setPointSizeF(8);
    for (int stretch = 100; stretch >= 70; stretch -= 2) {
        font.setStretch(stretch);
        const QFontMetrics metrics(font);
        bool fits = true;
        for (const Control &row : rows) {
            if (row.kind == Kind::Label && *row.caption)
                fits = fits && metrics.horizontalAdvance(QString::fromUtf8(row.caption)) <= toPixels(row.width) - 2;
        }
        if (fits)
            break;
    }
    form->setFont(font);
}

} // namespace

void buildControls(QWidget *form, std::initializer_list<Control> rows)
{
    fitFont(form, rows);
    QWidget *previous = nullptr;
    QList<std::pair<QWidget *, const char *>> labelled;   // a control and the name of its label
    for (const Control &row : rows) {
        QWidget *parent = row.inside ? form->findChild<QWidget *>(QString::fromUtf8(row.inside)) : form;
        Q_ASSERT_X(parent, row.name, "frame not built yet");
        QWidget *w = make(row, parent);
        w->setObjectName(QString::fromUtf8(row.name));
        w->setGeometry(toPixels(row.left), toPixels(row.top), toPixels(row.width), toPixels(row.height));
        // A count's new caption then asks its frame for no new layout.
        if (row.kind == Kind::CountLabel)
            w->setFixedSize(w->size());
        if (row.flags & Hidden)
            w->hide();
        if (auto *list = qobject_cast<QListWidget *>(w); list && (row.flags & MultiSelect))
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        if (row.spoken)
            setSpokenName(w, QString::fromUtf8(row.spoken), QString::fromUtf8(row.caption));
        if (row.labelledBy)
            labelled.append({w, row.labelledBy});
        if (row.bound.assign)
            row.bound.assign(row.bound.slot, w);
        if (w->focusPolicy() != Qt::NoFocus) {
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
    // Once all are built: a label may come after what it names in the design.
    for (const auto &[w, labelName] : labelled) {
        auto *label = w->parentWidget()->findChild<QLabel *>(QString::fromUtf8(labelName), Qt::FindDirectChildrenOnly);
        Q_ASSERT_X(label, labelName, "no such label beside the control it names");
        if (label)
            label->setBuddy(w);   // what assistive technology reports as "labelled by"
    }
}

void setWholeText(QLabel *label, const QString &text)
{
    const qsizetype before = label->text().size();
    if (auto *count = qobject_cast<CountLabelWidget *>(label))
        count->setCaption(text);   // painted at once, nothing queued
    else {
        label->setText(text);      // shown when the event loop next paints
        speakCaption(label, text);
    }
    // Digits share one width in the toolkit's fonts, so a count outgrows its
    // label only by getting longer; that keeps the measuring off the path of
    // every count raised.
    if (text.size() <= before)
        return;
    const int needed = QFontMetrics(label->font()).horizontalAdvance(text);
    QRect area = label->geometry();
    if (needed <= area.width())
        return;
    if (label->alignment() & Qt::AlignRight) {
        area.setLeft(qMax(leftmostEdge(label), area.right() + 1 - needed));
        if (label->minimumSize() == label->maximumSize())
            label->setFixedSize(area.size());   // a count's size is fixed (buildControls)
        label->setGeometry(area);
    }
    if (needed > area.width() && label->font().pointSizeF() > 0) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * area.width() / needed);
        while (QFontMetrics(font).horizontalAdvance(text) > area.width() && font.pointSizeF() > 1)
            font.setPointSizeF(font.pointSizeF() * 0.95);
        label->setFont(font);
    }
}

QStringList itemTexts(const QListWidget *list, bool selectedOnly)
{
    // Not selectedItems(): that gives them in the order they were selected.
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem *item = list->item(row);
        if (!selectedOnly || item->isSelected())
            texts << itemText(item);
    }
    return texts;
}

void buildLines(QWidget *form, std::initializer_list<Line> lines)
{
    for (const Line &line : lines) {
        auto *w = new QWidget(form);
        setAccessibleRole(w, QAccessible::Separator);
        w->setObjectName(QString::fromUtf8(line.name));
        const int x1 = toPixels(line.x1), x2 = toPixels(line.x2);
        const int y1 = toPixels(line.y1), y2 = toPixels(line.y2);
        w->setGeometry(qMin(x1, x2), qMin(y1, y2), qMax(1, qAbs(x2 - x1)), qMax(1, qAbs(y2 - y1)));
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, line.colour);
        w->setPalette(palette);
        w->setAutoFillBackground(true);
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

} // namespace ui
