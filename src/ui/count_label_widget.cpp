#include "count_label_widget.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include "accessible.h"
#include "paint_at_once.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ui {

namespace {

bool drawnStraightAway = true;

// Every place of every length of count, several times over; a font whose
// digits differ in width may need more, and starts again.
constexpr qsizetype MostInks = 4096;

bool plainDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// x times a / 255, rounded, for the four bytes of a pixel at once: how the
// raster engine weighs a pixel by a coverage.
inline uint weigh(uint x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    return ((x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00) | t;
}

// Where two rectangles overlap (empty if they don't), worked out inline:
// it is asked several times per count.
inline QRect overlap(const QRect &a, const QRect &b)
{
    return QRect(QPoint(qMax(a.left(), b.left()), qMax(a.top(), b.top())),
                 QPoint(qMin(a.right(), b.right()), qMin(a.bottom(), b.bottom())));
}

QRectF inDevicePixels(const QRect &area, qreal ratio)
{
    return QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio);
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
    // With updates off, setText asks for no paint: the changed digits are painted below, at once.
    setAttribute(Qt::WA_UpdatesDisabled);
    setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    if (backdrop_.isNull() && isVisible())
        keepBackdrop();
    const bool digits = asDigits();
    const QRect area = changedArea(before, text, digits);
    if (drawnStraightAway && fit_ == Fit::Exact && digits)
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

// Whether the caption is drawn as digits: anything else, or a look the
// digits can't stand in for (disabled, an indent, a frame), is the plain
// label's. The digits' glyphs are looked up once per font.
bool CountLabelWidget::asDigits()
{
    if (!plainDigits(text()) || !isEnabled() || indent() > 0 || margin() != 0 || frameWidth() != 0
        || !(alignment() & Qt::AlignTop))
        return false;
    if (!digitsKnown_) {
        digitsKnown_ = true;
        QTextLayout layout(QStringLiteral("0123456789"), font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        digits_ = runs.size() == 1 && runs.front().glyphIndexes().size() == 10 ? runs.front() : QGlyphRun();
        const QList<QPointF> at = digits_.positions();
        for (int i = 0; i < 10 && !digits_.isEmpty(); ++i)
            advance_[i] = (i < 9 ? at[i + 1].x() : line.naturalTextWidth()) - at[i].x();
        ascent_ = line.ascent();
        slack_ = 2 + QFontMetrics(font()).averageCharWidth() / 2;   // ink past the advance, antialiasing
    }
    return !digits_.isEmpty();
}

QRect CountLabelWidget::room()
{
    if (room_.isEmpty())
        room_ = contentsRect();
    return room_;
}

qreal CountLabelWidget::widthOf(const QString &caption, qsizetype from) const
{
    qreal width = 0;
    for (qsizetype i = from; i < caption.size(); ++i)
        width += advance_[caption[i].unicode() - u'0'];
    return width;
}

// Where the first digit stands, as the label aligns its caption.
qreal CountLabelWidget::leftOf(const QString &caption)
{
    const qreal width = widthOf(caption);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    const QRect room = this->room();
    if (align & Qt::AlignRight)
        return room.left() + room.width() - width;
    return room.left() + (align & Qt::AlignHCenter ? (room.width() - width) / 2 : 0);
}

// Each digit whose ink may reach into the area (mostly the last one), and
// where it stands.
template <class Visit>
void CountLabelWidget::forEachDigitIn(const QRect &area, const QString &caption, Visit visit)
{
    qreal x = leftOf(caption);
    for (QChar c : caption) {
        const int digit = c.unicode() - u'0';
        if (x + advance_[digit] + slack_ > area.left() && x - slack_ < area.right() + 1)
            visit(digit, x);
        x += advance_[digit];
    }
}

// A count that rises mostly changes its last digit: right aligned and as
// long as before, only the digits from the first that differs need painting,
// as far as their ink reaches, before and after.
QRect CountLabelWidget::changedArea(const QString &before, const QString &after, bool digits)
{
    const QRect all = rect();
    if (backdrop_.isNull() || !digits || before.size() != after.size() || !plainDigits(before)
        || !(QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignRight))
        return all;
    const qsizetype first = std::mismatch(before.begin(), before.end(), after.begin()).first - before.begin();
    const qreal ratio = backdrop_.devicePixelRatio();
    int left = all.width();
    for (const QString *caption : {&before, &after}) {
        qreal x = room().right() + 1 - widthOf(*caption, first);
        for (qsizetype i = first; i < caption->size(); ++i) {
            const int digit = caption->at(i).unicode() - u'0';
            const QRect box = inkAt(digit, x).box;
            left = qMin(left, box.isEmpty() ? int(x) : int(std::floor(box.left() / ratio)));
            x += advance_[digit];
        }
    }
    left = qBound(0, fit_ == Fit::Exact ? left : left - 1, all.width());   // a pixel more for coloured fringes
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
    for (QWidget *w : under)
        w->render(&image, QPoint(), QRegion(QRect(mapTo(w, QPoint()), size())),
                  w->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    backdrop_ = image;
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CountLabelWidget::paintEvent(QPaintEvent *event)
{
    const QRect area = event->rect();
    QPainter painter(this);
    if (!backdrop_.isNull())
        painter.drawImage(area, backdrop_, inDevicePixels(area, backdrop_.devicePixelRatio()));
    if (!asDigits()) {
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    // The digits the area needs, as one glyph run placed from the first digit.
    const QString caption = text();
    const qreal left = leftOf(caption);
    QList<quint32> glyphs;
    QList<QPointF> positions;
    forEachDigitIn(area, caption, [&](int digit, qreal x) {
        glyphs.append(digits_.glyphIndexes()[digit]);
        positions.append(QPointF(x - left, 0));
    });
    QGlyphRun run = digits_;
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.setPen(QPen(palette().brush(foregroundRole()), 1));
    painter.drawGlyphRun(QPointF(left, room().top() + ascent_), run);
    if (fit_ == Fit::Unknown && event->region().rectCount() == 1)
        checkInk(painter, area);
}

// The digit alone at x, drawn white on black as paintEvent places it: where
// the engine blends a colour by a pixel's coverage, white on black comes out
// as that coverage in each channel.
const CountLabelWidget::Ink &CountLabelWidget::inkAt(int digit, qreal x)
{
    const qreal ratio = backdrop_.devicePixelRatio();
    const qint64 key = qRound64(x * ratio * 256) * 10 + digit;   // places are sums of advances: exact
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
    QRect box;
    for (int y = 0; y < alone.height(); ++y) {
        for (int i = 0; i < alone.width(); ++i) {
            const QRgb pixel = alone.pixel(i, y) & RGB_MASK;
            if (!pixel)
                continue;
            if (qGreen(pixel) != qRed(pixel) || qBlue(pixel) != qRed(pixel))
                fit_ = Fit::Differs;   // coloured subpixels: not one coverage per pixel
            box |= QRect(i, y, 1, 1);
        }
    }
    Ink ink{box, QByteArray(box.width() * box.height(), 0)};
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int i = box.left(); i <= box.right(); ++i)
            ink.coverage[(y - box.top()) * box.width() + i - box.left()] = char(qRed(alone.pixel(i, y)));
    }
    return *inks_.insert(key, ink);
}

// The area (the label's coordinates) into the window's picture, the label's
// top left corner at origin there: the backdrop, then each digit's ink laid
// over it as the engine lays a glyph's, one digit after another.
bool CountLabelWidget::drawInk(QImage &window, QPoint origin, const QRect &area)
{
    const qreal ratio = backdrop_.devicePixelRatio();
    const int whole = int(ratio);
    const QImage::Format format = window.format();
    const bool inkable = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
    if (!inkable || window.devicePixelRatio() != ratio || whole != ratio || backdrop_.isNull())
        return false;
    const QRect part = overlap(overlap(QRect(area.topLeft() * whole, area.size() * whole), backdrop_.rect()),
                               QRect(-origin, window.size()));
    uchar *const bits = window.bits();   // once: each scanLine() would ask whether to detach
    const qsizetype stride = window.bytesPerLine(), underStride = backdrop_.bytesPerLine();
    const auto pixels = [&](int y) { return reinterpret_cast<uint *>(bits + (origin.y() + y) * stride) + origin.x(); };
    const uchar *const under = backdrop_.constBits();
    for (int y = part.top(); y <= part.bottom(); ++y)
        std::memcpy(pixels(y) + part.left(), under + y * underStride + part.left() * 4, size_t(part.width()) * 4);
    forEachDigitIn(area, text(), [&](int digit, qreal x) {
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
    QPaintDevice *device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const QTransform t = painter.deviceTransform();
    if (!device || device->devType() != QInternal::Image || t.type() > QTransform::TxScale || t.m11() != t.m22()
        || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) || backdrop_.isNull())
        return;   // painted elsewhere: the next paint tells
    const QBrush brush = palette().brush(foregroundRole());
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque()) {
        fit_ = Fit::Differs;   // the ink is laid in one plain colour
        return;
    }
    const uint colour = brush.color().rgba();
    for (uint a = 0; a < 256; ++a)
        inked_[a] = weigh(colour, a);
    const auto &image = *static_cast<const QImage *>(device);
    const QPoint origin(int(t.dx()), int(t.dy()));
    const QRect painted = inDevicePixels(area, t.m11()).toAlignedRect().translated(origin) & image.rect();
    QImage inked = image.copy(painted);
    inked.setDevicePixelRatio(image.devicePixelRatio());
    fit_ = Fit::Exact;   // unless the ink itself says otherwise (inkAt)
    if (!drawInk(inked, origin - painted.topLeft(), area) || inked != image.copy(painted))
        fit_ = Fit::Differs;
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
        // What lies under it, or how it looks, may differ, and with them the ink.
        room_ = QRect();
        inks_.clear();
        fit_ = Fit::Unknown;
        if (!backdrop_.isNull()) {
            backdrop_ = QImage();
            setAttribute(Qt::WA_OpaquePaintEvent, false);
            update();
        }
        break;
    default:
        break;
    }
    return QLabel::event(event);
}

} // namespace ui
