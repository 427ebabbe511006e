#pragma once

#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QLabel>

namespace ui {

// The widget that shows a count, a whole number in plain digits, and looks
// as a plain label on the same spot looks. Counts change at every token
// boundary, so a new one is cheap to show: the digits' glyphs are looked up
// once per font, what lies under the label is kept as a picture (so the
// label paints alone, not the frame and window beneath it), and only the
// digits that changed are painted.
//
// paintEvent paints the backdrop and one glyph run. A new count is drawn
// without a painter instead, where that gives the very same pixels: the ink
// of each digit at each place it stands (what the raster engine covers of
// each pixel) is kept, and laid over the backdrop with the engine's own
// blend. A count has a few places per length, so the same few pictures
// serve every count under any font. Whether they give what paintEvent
// paints is checked on paintEvent's own pixels, once per look; until then,
// and where they don't (a display with coloured subpixel smoothing), a new
// count is painted through paintEvent.
class CountLabelWidget : public QLabel
{
    Q_OBJECT
public:
    explicit CountLabelWidget(QWidget *parent);

    // The new caption, painted into the window before this returns and
    // shown at the display's pace (paint_at_once.h). Nothing is left queued
    // for the next yield, as a plain label's setText would leave.
    void setCaption(const QString &text);

    // Whether a new caption is drawn from the digits' ink (the default,
    // where it gives paintEvent's pixels) or painted through paintEvent,
    // for measuring and testing the one against the other.
    static void setDrawnStraightAway(bool straight);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // One digit's ink at one place: how much of each pixel of the box
    // (device pixels of the label) the glyph covers, 0 to 255.
    struct Ink
    {
        QRect box;
        QByteArray coverage;
    };

    bool lookUpDigits();
    bool drawnAsDigits();
    void draw(QPainter &painter, const QRect &area);
    qreal captionWidth(const QString &caption, qsizetype from = 0) const;
    qreal captionLeft(const QString &caption);
    QRect room();
    template <class Visit>
    void forEachDigitIn(const QRect &area, const QString &caption, qreal left, Visit visit);
    QRect changedArea(const QString &before, const QString &after);
    void keepBackdrop();
    void forgetBackdrop();
    const Ink &inkAt(int digit, qreal x);
    bool drawInk(QImage &window, QPoint origin, const QRect &area);
    void checkInk(QPainter &painter, const QRect &area);

    bool digitsKnown_ = false;
    QGlyphRun digits_;       // "0" to "9", as a layout shapes them
    qreal advance_[10] = {};
    qreal ascent_ = 0;
    int slack_ = 0;          // pixels a digit's ink may reach past its advance, either side
    QRect room_;             // contentsRect(), while roomKnown_
    bool roomKnown_ = false;
    QImage backdrop_;        // what the window shows here without this label
    QList<quint32> glyphs_;  // kept between paints: no allocation per count
    QList<QPointF> positions_;

    enum class Fit { Unknown, Exact, Differs } inkFits_ = Fit::Unknown;   // the ink against paintEvent
    QHash<qint64, Ink> inks_;   // by digit and place
    uint inked_[256] = {};      // the text colour at each coverage, as the engine scales it
};

} // namespace ui
