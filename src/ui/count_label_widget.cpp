#include "count_label_widget.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include "accessible.h"
#include "paint_at_once.h"

#include <cmath>
#include <cstring>

namespace ui {

namespace {

bool drawnStraightAway = true;

// Enough for every place of every length of count several times over; a
// font whose digits differ in width may need more, and starts again.
constexpr qsizetype MostInks = 4096;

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

// x times a / 255, rounded, for the four bytes of a pixel at once: how the
// raster engine weighs a pixel by a coverage.
inline uint weigh(uint x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

// Where two rectangles overlap (empty if they don't), worked out here: it
// is asked several times per count.
inline QRect overlap(const QRect &a, const QRect &b)
{
    return QRect(QPoint(qMax(a.left(), b.left()), qMax(a.top(), b.top())),
                 QPoint(qMin(a.right(), b.right()), qMin(a.bottom(), b.bottom())));
}

// The pictures whose pixels the ink is blended into as the engine blends it.
bool inkable(const QImage &image)
{
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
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
    if (drawnStraightAway && inkFits_ == Fit::Exact && drawnAsDigits())
        paintAtOnce(this, area, [this](QImage &window, QPoint origin, const QRect &part) {
            return drawInk(window, origin, part);
        });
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

// Where the first digit stands, as the label aligns its caption.
qreal CountLabelWidget::captionLeft(const QString &caption)
{
    const QRect room = this->room();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    const qreal width = captionWidth(caption);
    if (align & Qt::AlignRight)
        return room.left() + room.width() - width;
    if (align & Qt::AlignHCenter)
        return room.left() + (room.width() - width) / 2;
    return room.left();
}

// The contents rectangle, asked for at every count and dearer than the
// digits' arithmetic: kept until the label's size or margins change.
QRect CountLabelWidget::room()
{
    if (!roomKnown_) {
        room_ = contentsRect();
        roomKnown_ = true;
    }
    return room_;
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
    int left = all.width();
    if (inkFits_ == Fit::Exact) {
        // Exactly as far as those digits' ink reaches, before and after.
        const qreal ratio = backdrop_.devicePixelRatio();
        for (const QString *caption : {&before, &after}) {
            qreal x = room().right() + 1 - captionWidth(*caption, first);
            for (qsizetype i = first; i < caption->size(); ++i) {
                const int digit = caption->at(i).unicode() - u'0';
                const QRect box = inkAt(digit, x).box;
                left = qMin(left, box.isEmpty() ? int(x) : int(std::floor(box.left() / ratio)));
                x += advance_[digit];
            }
        }
    } else {
        // The old and new tails are the same width only with equal advances.
        const qreal tail = qMax(captionWidth(before, first), captionWidth(after, first));
        left = int(room().right() + 1 - tail) - slack_;
    }
    left = qBound(0, left, all.width());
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

// A new look: what lies under the label, its colour, font, size or margins
// may differ, and with them the ink.
void CountLabelWidget::forgetBackdrop()
{
    roomKnown_ = false;
    inks_.clear();
    inkFits_ = Fit::Unknown;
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
        if (inkFits_ == Fit::Unknown && event->region().rectCount() == 1)
            checkInk(painter, event->rect());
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

// Each digit whose ink may reach into the area (mostly the last one), and
// where it stands, from the first digit at left.
template <class Visit>
void CountLabelWidget::forEachDigitIn(const QRect &area, const QString &caption, qreal left, Visit visit)
{
    qreal x = left;
    for (QChar c : caption) {
        const int digit = c.unicode() - u'0';
        if (x + advance_[digit] + slack_ > area.left() && x - slack_ < area.right() + 1)
            visit(digit, x);
        x += advance_[digit];
    }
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
    const qreal left = captionLeft(caption);
    const QList<quint32> &known = digits_.glyphIndexes();
    glyphs_.clear();
    positions_.clear();
    forEachDigitIn(area, caption, left, [&](int digit, qreal x) {
        glyphs_.append(known[digit]);
        positions_.append(QPointF(x - left, 0));
    });
    QGlyphRun run = digits_;
    run.setGlyphIndexes(glyphs_);
    run.setPositions(positions_);
    painter.setPen(QPen(palette().brush(foregroundRole()), 1));
    painter.drawGlyphRun(QPointF(left, room().top() + ascent_), run);
}

// The digit alone at x, drawn white on black as draw() places it: where the
// engine blends a colour by a pixel's coverage, each channel of white on
// black comes out as that coverage.
const CountLabelWidget::Ink &CountLabelWidget::inkAt(int digit, qreal x)
{
    const qreal ratio = backdrop_.devicePixelRatio();
    // Places are sums of advances, in 64ths of a pixel: exact as keys.
    const qint64 key = qRound64(x * ratio * 256) * 10 + digit;
    if (const auto found = inks_.constFind(key); found != inks_.cend())
        return *found;
    if (inks_.size() >= MostInks)
        inks_.clear();
    QImage alone(backdrop_.size(), QImage::Format_RGB32);
    alone.setDevicePixelRatio(ratio);
    alone.fill(Qt::black);
    QPainter painter(&alone);
    painter.setPen(Qt::white);
    QGlyphRun run = digits_;
    run.setGlyphIndexes({digits_.glyphIndexes()[digit]});
    run.setPositions({QPointF()});
    painter.drawGlyphRun(QPointF(x, room().top() + ascent_), run);
    painter.end();
    int left = alone.width(), right = -1, top = alone.height(), bottom = -1;
    for (int y = 0; y < alone.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(alone.constScanLine(y));
        for (int i = 0; i < alone.width(); ++i) {
            if (!qRed(line[i]))
                continue;
            if (line[i] != qRgb(qRed(line[i]), qRed(line[i]), qRed(line[i])))
                inkFits_ = Fit::Differs;   // coloured subpixel ink: not one coverage per pixel
            left = qMin(left, i), right = qMax(right, i), top = qMin(top, y), bottom = qMax(bottom, y);
        }
    }
    Ink ink{QRect(QPoint(left, top), QPoint(right, bottom)), {}};
    ink.coverage.resize(ink.box.isEmpty() ? 0 : ink.box.width() * ink.box.height());
    for (int y = ink.box.top(); y <= ink.box.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(alone.constScanLine(y));
        for (int i = ink.box.left(); i <= ink.box.right(); ++i)
            ink.coverage[(y - top) * ink.box.width() + i - left] = char(qRed(line[i]));
    }
    return *inks_.insert(key, ink);
}

// The area (the label's coordinates) into the window's picture, its
// top left corner at origin there: the backdrop, then each digit's ink laid
// over it as the engine lays a glyph's, one digit after another.
bool CountLabelWidget::drawInk(QImage &window, QPoint origin, const QRect &area)
{
    const qreal ratio = backdrop_.devicePixelRatio();
    const int whole = int(ratio);
    if (!inkable(window) || window.devicePixelRatio() != ratio || whole != ratio || backdrop_.isNull())
        return false;
    const QRect part = overlap(overlap(QRect(area.topLeft() * whole, area.size() * whole), backdrop_.rect()),
                               QRect(-origin, window.size()));
    uchar *const bits = window.bits();
    const qsizetype stride = window.bytesPerLine();
    const auto pixels = [&](int y) { return reinterpret_cast<uint *>(bits + (origin.y() + y) * stride) + origin.x(); };
    const uchar *const under = backdrop_.constBits();
    const qsizetype underStride = backdrop_.bytesPerLine();
    for (int y = part.top(); y <= part.bottom(); ++y)
        std::memcpy(pixels(y) + part.left(), under + y * underStride + part.left() * 4, size_t(part.width()) * 4);
    const QString caption = text();
    forEachDigitIn(area, caption, captionLeft(caption), [&](int digit, qreal x) {
        const Ink &ink = inkAt(digit, x);
        const QRect here = overlap(ink.box, part);
        for (int y = here.top(); y <= here.bottom(); ++y) {
            uint *to = pixels(y);
            const auto *covered = reinterpret_cast<const uchar *>(ink.coverage.constData())
                + (y - ink.box.top()) * ink.box.width() - ink.box.left();
            for (int i = here.left(); i <= here.right(); ++i) {
                if (const uint a = covered[i])
                    to[i] = inked_[a] + weigh(to[i], 255 - a);
            }
        }
    });
    return true;
}

// Whether the ink gives exactly what paintEvent has just painted into an
// area: drawn from the ink into a copy of those pixels, and compared.
void CountLabelWidget::checkInk(QPainter &painter, const QRect &area)
{
    const QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    const QTransform t = painter.deviceTransform();
    const QBrush brush = palette().brush(foregroundRole());
    if (!device || device->devType() != QInternal::Image || t.type() > QTransform::TxScale || t.m11() != t.m22()
        || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) || backdrop_.isNull())
        return;   // painted elsewhere: the next paint tells
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque()) {
        inkFits_ = Fit::Differs;
        return;
    }
    const uint colour = brush.color().rgba();
    for (uint a = 0; a < 256; ++a)
        inked_[a] = weigh(colour, a);
    const auto &image = *static_cast<const QImage *>(device);
    const QPoint origin(int(t.dx()), int(t.dy()));
    const qreal ratio = t.m11();
    const QRect painted = QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect()
                              .translated(origin) & image.rect();
    QImage inked = image.copy(painted);
    inked.setDevicePixelRatio(image.devicePixelRatio());
    inkFits_ = Fit::Exact;   // unless the ink itself says otherwise (inkAt)
    if (!drawInk(inked, origin - painted.topLeft(), area) || inked != image.copy(painted))
        inkFits_ = Fit::Differs;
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
    case QEvent::ContentsRectChange:
    case QEvent::Move:
        forgetBackdrop();   // what lies under it, or how it looks, may differ
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

} // namespace ui
