#include "digit_label.h"

#include <QBackingStore>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QWindow>

#include <cstring>

#include "platform/platform.h"

namespace ui {

namespace {

// Enough for the last two digits of each count in every area it paints.
constexpr qsizetype MaxPictures = 400;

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
    painted_.clear();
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
            measureInk();
        }
    }
    return !digits_.isEmpty();
}

// How far each digit's ink reaches on either side of where it starts, as
// painted at a few fractions of a pixel: antialiasing and hinting make it
// more than the font's own figures say.
void DigitLabel::measureInk()
{
    const QList<quint32> &known = digits_.glyphIndexes();
    const int room = 4 * qCeil(QFontMetricsF(font()).height()) + 8;
    const int origin = room / 2;
    QImage paper(room, room, QImage::Format_ARGB32_Premultiplied);
    for (int digit = 0; digit < 10; ++digit) {
        int first = origin, last = origin;
        for (qreal fraction : {0.0, 0.25, 0.5, 0.75}) {
            paper.fill(Qt::white);
            QGlyphRun run = digits_;
            run.setGlyphIndexes({known[digit]});
            run.setPositions({QPointF(0, 0)});
            QPainter painter(&paper);
            painter.setPen(Qt::black);
            painter.drawGlyphRun(QPointF(origin + fraction, origin), run);
            painter.end();
            for (int y = 0; y < room; ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(paper.constScanLine(y));
                for (int x = 0; x < room; ++x) {
                    if (line[x] != qRgb(255, 255, 255)) {
                        first = qMin(first, x);
                        last = qMax(last, x + 1);
                    }
                }
            }
        }
        // A digit starting a fraction into a pixel may ink that pixel.
        inkLeft_[digit] = first - origin - 1;
        inkRight_[digit] = last - origin;
    }
}

bool DigitLabel::drawnAsDigits()
{
    // Anything but plain digits, or what the digits can't stand in for
    // (a disabled look, an indent, a frame), is drawn by the plain label.
    return plainDigits(text()) && isEnabled() && indent() <= 0 && margin() == 0 && frameWidth() == 0
        && (alignment() & Qt::AlignTop) && lookUpDigits();
}

// Where the caption's first digit starts, as the label aligns it.
qreal DigitLabel::digitsLeft(const QString &caption) const
{
    const QRect room = contentsRect();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    const qreal width = captionWidth(caption);
    qreal left = room.left();
    if (align & Qt::AlignRight)
        left += room.width() - width;
    else if (align & Qt::AlignHCenter)
        left += (room.width() - width) / 2;
    return left;
}

DigitLabel::Look DigitLabel::lookOf(const QRect &area) const
{
    const QString caption = text();
    Look look{area, 0, QString()};
    qreal x = digitsLeft(caption);
    qsizetype first = -1, end = 0;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const int digit = caption[i].unicode() - u'0';
        if (x + inkRight_[digit] > area.left() && x + inkLeft_[digit] < area.right() + 1) {
            if (first < 0) {
                first = i;
                look.left = x;
            }
            end = i + 1;
        }
        x += advance_[digit];
    }
    if (first >= 0)
        look.digits = caption.sliced(first, end - first);
    return look;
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
    const qreal left = digitsLeft(caption);
    painter.setPen(QPen(palette().brush(foregroundRole()), 1));
    painter.drawGlyphRun(QPointF(left, room.top() + ascent_), run);
}

// Paints the area straight into the window's backing store and shows it,
// which is what a repaint of this label alone comes to, without the round of
// the toolkit's repaint bookkeeping. Only for an opaque label of digits on a
// window on screen that may be drawn; false otherwise, and nothing is done.
bool DigitLabel::paintStraightAway(const QRect &area)
{
    QWidget *top = window();
    QBackingStore *store = top->backingStore();
    QWindow *handle = top->windowHandle();
    if (backdrop_.isNull() || !store || !handle || !handle->isExposed() || !top->updatesEnabled() || !isVisible()
        || !drawnAsDigits())
        return false;
    const QPoint offset = mapTo(top, QPoint());
    const QRect spot = area.translated(offset);
    const QRegion target(spot);
    store->beginPaint(target);
    // A count shows the same few pictures over and over (a last digit and
    // the ink of its neighbour): one painted before is copied, not painted.
    QPaintDevice *device = store->paintDevice();
    QImage *image = device->devType() == QInternal::Image ? static_cast<QImage *>(device) : nullptr;
    const bool reusable = image && image->depth() == 32 && image->devicePixelRatio() == 1.0
        && image->rect().contains(spot) && backdrop_.devicePixelRatio() == 1.0;
    const Look look = reusable ? lookOf(area) : Look{};
    const auto known = reusable ? painted_.constFind(look) : painted_.constEnd();
    if (known != painted_.constEnd() && known->format() == image->format()) {
        const auto rowBytes = size_t(spot.width()) * 4;
        for (int y = 0; y < spot.height(); ++y)
            std::memcpy(image->scanLine(spot.top() + y) + spot.left() * 4, known->constScanLine(y), rowBytes);
    } else {
        {
            QPainter painter(device);
            painter.translate(offset);
            painter.setClipRect(area);   // as a paint event's: a long count stays in its label
            drawDigits(painter, area);
        }
        if (reusable) {
            if (painted_.size() >= MaxPictures)
                painted_.clear();
            painted_.insert(look, image->copy(spot));
        }
    }
    store->endPaint();
    if (!platform::flushToX(store, handle, spot))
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
        painted_.clear();
        forgetBackdrop();
        break;
    case QEvent::ContentsRectChange:   // the digits may sit elsewhere in the same areas
        painted_.clear();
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
