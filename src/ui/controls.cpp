#include "controls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStylePainter>
#include <QStyleOptionGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "dir_list.h"
#include "drive_list.h"
#include "file_list.h"
#include "form.h"

namespace ui {

namespace {

// A frame that draws itself once and then copies from that picture. Count
// labels on it are transparent, so every change of a count repaints the frame
// under the label; the style's frame drawing costs far more than the label.
// The picture is transparent wherever the frame draws nothing, so what lies
// under the frame still shows through.
class Frame : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const qreal ratio = devicePixelRatioF();
        if (picture_.isNull() || picture_.size() != size() * ratio) {
            picture_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
            picture_.setDevicePixelRatio(ratio);
            picture_.fill(Qt::transparent);
            QStylePainter painter(&picture_, this);   // the frame's own font, palette and style
            QStyleOptionGroupBox option;
            initStyleOption(&option);
            painter.drawComplexControl(QStyle::CC_GroupBox, option);
        }
        QPainter painter(this);
        const QRect area = event->rect();
        painter.drawImage(area, picture_, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    }

    void changeEvent(QEvent *event) override
    {
        picture_ = QImage();   // title, font, palette, style or state changed
        QGroupBox::changeEvent(event);
    }

private:
    QImage picture_;
};

QWidget *make(const Control &row, QWidget *parent)
{
    const QString caption = QString::fromUtf8(row.caption);
    switch (row.kind) {
    case Kind::Label: {
        auto *label = new QLabel(caption, parent);
        label->setAlignment(((row.flags & AlignRight) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        return label;
    }
    case Kind::TextBox: {
        auto *box = new QLineEdit(parent);
        box->setText(caption);
        return box;
    }
    case Kind::Button: {
        auto *button = new QPushButton(caption, parent);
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
        return new Frame(caption, parent);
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
    for (const Control &row : rows) {
        QWidget *parent = row.inside ? form->findChild<QWidget *>(QString::fromUtf8(row.inside)) : form;
        Q_ASSERT_X(parent, row.name, "frame not built yet");
        QWidget *w = make(row, parent);
        w->setObjectName(QString::fromUtf8(row.name));
        w->setGeometry(toPixels(row.left), toPixels(row.top), toPixels(row.width), toPixels(row.height));
        if (row.flags & Hidden)
            w->hide();
        if (row.bound.assign)
            row.bound.assign(row.bound.slot, w);
        if (w->focusPolicy() != Qt::NoFocus) {
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
}

void buildLines(QWidget *form, std::initializer_list<Line> lines)
{
    for (const Line &line : lines) {
        auto *w = new QWidget(form);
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
