#include "digit_label.h"

#include <QBackingStore>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QWindow>

#include "x_flush.h"

namespace ui {

namespace {

bool plainDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

DigitLabel::DigitLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);   // a count is never rich text: no need to look
}

void DigitLabel::setCaption(const QString &text)
{
    const QString before = this->text();
    if (text == before)
        return;
    // With updates off, setText stores the caption and asks for nothing;
    // the label is painted and shown below, at once.
    setAttribute(Qt::WA_UpdatesDisabled);
    setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    if (backdrop_.isNull() && isVisible())
        keepBackdrop();
    const QRect area = changedArea(before, text);
    if (!paintStraightAway(area))
        repaint(area);
}

qreal DigitLabel::captionWidth(const QString &caption, qsizetype from) const
{
    qreal width = 0;
    for (qsizetype i = from; i < caption.size(); ++i)
        width += advance_[caption[i].unicode() - u'0'];
    return width;
}

// A count that rises mostly changes its last digit: with the digits right
// aligned and as long as before, only the digits from the first that differs
// to the end need painting, and less goes to the display.
QRect DigitLabel::changedArea(const QString &before, const QString &after)
{
    const QRect all = rect();
    if (backdrop_.isNull() || before.size() != after.size() || !plainDigits(before) || !plainDigits(after)
        || !(QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignRight) || !lookUpDigits())
        return all;
    qsizetype first = 0;
    while (before[first] == after[first])
        ++first;
    // The old and new tails are the same width only with equal advances.
    const qreal tail = qMax(captionWidth(before, first), captionWidth(after, first));
    const int left = qMax(0, int(contentsRect().right() + 1 - tail) - slack_);
    return QRect(left, 0, all.width() - left, all.height());
}

// Paints, without their children, every widget this label lies on, from the
// window down, as the window paints them. Nothing else overlaps a count.
void DigitLabel::keepBackdrop()
{
    const qreal ratio = devicePixelRatioF();
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QList<QWidget *> under;
    for (QWidget *w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        under.prepend(w);
    for (QWidget *w : under) {
        const QRect here(mapTo(w, QPoint()), size());
        w->render(&image, QPoint(), QRegion(here),
                  w->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
    backdrop_ = image;
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DigitLabel::forgetBackdrop()
{
    if (backdrop_.isNull())
        return;
    backdrop_ = QImage();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

bool DigitLabel::lookUpDigits()
{
    if (!digitsKnown_) {
        digitsKnown_ = true;
        QTextLayout layout(QStringLiteral("0123456789"), font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        digits_ = QGlyphRun();
        if (runs.size() == 1 && runs.front().glyphIndexes().size() == 10) {
            digits_ = runs.front();
            const QList<QPointF> at = digits_.positions();
            for (int i = 0; i < 10; ++i)
                advance_[i] = (i < 9 ? at[i + 1].x() : line.naturalTextWidth()) - at[i].x();
            ascent_ = line.ascent();
            slack_ = 2 + QFontMetrics(font()).averageCharWidth() / 2;   // ink past the advance, antialiasing
        }
    }
    return !digits_.isEmpty();
}

bool DigitLabel::drawnAsDigits()
{
    // Anything but plain digits, or what the digits can't stand in for
    // (a disabled look, an indent, a frame), is drawn by the plain label.
    return plainDigits(text()) && isEnabled() && indent() <= 0 && margin() == 0 && frameWidth() == 0
        && (alignment() & Qt::AlignTop) && lookUpDigits();
}

// What lies under the label, then the digits, in the label's coordinates.
void DigitLabel::drawDigits(QPainter &painter, const QRect &area)
{
    if (!backdrop_.isNull()) {
        const qreal ratio = backdrop_.devicePixelRatio();
        painter.drawImage(area, backdrop_, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    }

    const QString caption = text();
    const QList<quint32> &known = digits_.glyphIndexes();
    glyphs_.resize(caption.size());
    positions_.resize(caption.size());
    qreal width = 0;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const int digit = caption[i].unicode() - u'0';
        glyphs_[i] = known[digit];
        positions_[i] = QPointF(width, 0);
        width += advance_[digit];
    }
    QGlyphRun run = digits_;
    run.setGlyphIndexes(glyphs_);
    run.setPositions(positions_);

    const QRect room = contentsRect();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    qreal left = room.left();
    if (align & Qt::AlignRight)
        left += room.width() - width;
    else if (align & Qt::AlignHCenter)
        left += (room.width() - width) / 2;

    painter.setPen(QPen(palette().brush(foregroundRole()), 1));
    painter.drawGlyphRun(QPointF(left, room.top() + ascent_), run);
}

// Paints the area straight into the window's backing store and shows it,
// which is what a repaint of this label alone comes to, without the round of
// the toolkit's repaint bookkeeping. Only for an opaque label of digits on a
// window on screen; false otherwise, and nothing is done.
bool DigitLabel::paintStraightAway(const QRect &area)
{
    QWidget *top = window();
    QBackingStore *store = top->backingStore();
    QWindow *handle = top->windowHandle();
    if (backdrop_.isNull() || !store || !handle || !handle->isExposed() || !isVisible() || !drawnAsDigits())
        return false;
    const QPoint offset = mapTo(top, QPoint());
    const QRegion target(area.translated(offset));
    store->beginPaint(target);
    {
        QPainter painter(store->paintDevice());
        painter.translate(offset);
        painter.setClipRect(area);   // as a paint event's: a long count stays in its label
        drawDigits(painter, area);
    }
    store->endPaint();
    if (!flushToX(store, handle, area.translated(offset)))
        store->flush(target, handle);
    return true;
}

void DigitLabel::paintEvent(QPaintEvent *event)
{
    if (!drawnAsDigits()) {
        if (!backdrop_.isNull()) {
            QPainter painter(this);
            const QRect area = event->rect();
            const qreal ratio = backdrop_.devicePixelRatio();
            painter.drawImage(area, backdrop_, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
        }
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawDigits(painter, event->rect());
}

void DigitLabel::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        digitsKnown_ = false;
        forgetBackdrop();
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
        forgetBackdrop();
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}

void DigitLabel::resizeEvent(QResizeEvent *event)
{
    forgetBackdrop();
    QLabel::resizeEvent(event);
}

void DigitLabel::moveEvent(QMoveEvent *event)
{
    forgetBackdrop();
    QLabel::moveEvent(event);
}

} // namespace ui
