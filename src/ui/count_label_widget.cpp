#include "count_label_widget.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include "accessible.h"
#include "paint_at_once.h"

namespace ui {

namespace {

bool drawnStraightAway = true;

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

CountLabelWidget::CountLabelWidget(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);   // a count is never rich text: no need to look
}

void CountLabelWidget::setCaption(const QString &text)
{
    const QString before = this->text();
    if (text == before)
        return;
    // With updates off, setText stores the caption and asks for nothing;
    // the changed digits are painted below, at once.
    setAttribute(Qt::WA_UpdatesDisabled);
    setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    if (backdrop_.isNull() && isVisible())
        keepBackdrop();
    const QRect area = changedArea(before, text);
    if (drawnStraightAway && drawnAsDigits())
        paintAtOnce(this, area, [this](QPainter &painter, const QRect &part) { draw(painter, part); });
    else
        paintAtOnce(this, area);
    speakCountSoon(this);   // told to assistive technology at a human pace
}

void CountLabelWidget::setDrawnStraightAway(bool straight)
{
    drawnStraightAway = straight;
}

qreal CountLabelWidget::captionWidth(const QString &caption, qsizetype from) const
{
    qreal width = 0;
    for (qsizetype i = from; i < caption.size(); ++i)
        width += advance_[caption[i].unicode() - u'0'];
    return width;
}

// A count that rises mostly changes its last digit: with the digits right
// aligned and as long as before, only the digits from the first that differs
// to the end need painting.
QRect CountLabelWidget::changedArea(const QString &before, const QString &after)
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
void CountLabelWidget::keepBackdrop()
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

void CountLabelWidget::forgetBackdrop()
{
    if (backdrop_.isNull())
        return;
    backdrop_ = QImage();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

bool CountLabelWidget::lookUpDigits()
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

bool CountLabelWidget::drawnAsDigits()
{
    // Anything but plain digits, or what the digits can't stand in for
    // (a disabled look, an indent, a frame), is drawn by the plain label.
    return plainDigits(text()) && isEnabled() && indent() <= 0 && margin() == 0 && frameWidth() == 0
        && (alignment() & Qt::AlignTop) && lookUpDigits();
}

void CountLabelWidget::paintEvent(QPaintEvent *event)
{
    if (drawnAsDigits()) {
        QPainter painter(this);
        draw(painter, event->rect());
        return;
    }
    if (!backdrop_.isNull()) {
        QPainter painter(this);
        const QRect area = event->rect();
        const qreal ratio = backdrop_.devicePixelRatio();
        painter.drawImage(area, backdrop_, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    }
    QLabel::paintEvent(event);
}

// What lies under the label, then the digits as one glyph run, placed as
// the label aligns its caption.
void CountLabelWidget::draw(QPainter &painter, const QRect &area)
{
    if (!backdrop_.isNull()) {
        const qreal ratio = backdrop_.devicePixelRatio();
        painter.drawImage(area, backdrop_, QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    }
    const QString caption = text();
    const QRect room = contentsRect();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    const qreal width = captionWidth(caption);
    qreal left = room.left();
    if (align & Qt::AlignRight)
        left += room.width() - width;
    else if (align & Qt::AlignHCenter)
        left += (room.width() - width) / 2;
    // Only the digits whose ink may reach into the area: mostly the last one.
    const QList<quint32> &known = digits_.glyphIndexes();
    glyphs_.clear();
    positions_.clear();
    qreal x = left;
    for (QChar c : caption) {
        const int digit = c.unicode() - u'0';
        if (x + advance_[digit] + slack_ > area.left() && x - slack_ < area.right() + 1) {
            glyphs_.append(known[digit]);
            positions_.append(QPointF(x - left, 0));
        }
        x += advance_[digit];
    }
    QGlyphRun run = digits_;
    run.setGlyphIndexes(glyphs_);
    run.setPositions(positions_);
    painter.setPen(QPen(palette().brush(foregroundRole()), 1));
    painter.drawGlyphRun(QPointF(left, room.top() + ascent_), run);
}

bool CountLabelWidget::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        digitsKnown_ = false;
        [[fallthrough]];
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
    case QEvent::Resize:
    case QEvent::Move:
        forgetBackdrop();   // what lies under it, or how it looks, may differ
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

} // namespace ui
