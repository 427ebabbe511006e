#pragma once

#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QLabel>

namespace ui {

// The widget that shows a count, plain digits, and looks as a plain label
// on the same spot looks. Counts change at every token boundary, so a new
// one is cheap: what lies under the label is kept as a picture, so the label
// paints alone, and only the digits that changed are painted. paintEvent
// paints that picture and one glyph run. A new count is laid from each
// digit's ink instead (how much of each pixel the glyph covers at that
// place), blended as the raster engine blends it, once that is found to give
// paintEvent's very pixels; until then, and where it doesn't (coloured
// subpixel smoothing), it is painted through paintEvent.
class CountLabelWidget : public QLabel
{
    Q_OBJECT
public:
    explicit CountLabelWidget(QWidget *parent);

    // Painted into the window before this returns and shown at the display's
    // pace (paint_at_once.h); nothing is left queued for the next yield.
    void setCaption(const QString &text);

    // Laid from the ink where it fits (the default), or always painted
    // through paintEvent, to measure and test the one against the other.
    static void setDrawnStraightAway(bool straight);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Ink   // one digit at one place: its box and coverage (0 to 255), in device pixels
    {
        QRect box;
        QByteArray coverage;
    };

    bool asDigits();
    QRect room();
    qreal widthOf(const QString &caption, qsizetype from = 0) const;
    qreal leftOf(const QString &caption);
    template <class Visit>
    void forEachDigitIn(const QRect &area, const QString &caption, Visit visit);
    QRect changedArea(const QString &before, const QString &after, bool digits);
    void keepBackdrop();
    const Ink &inkAt(int digit, qreal x);
    bool drawInk(QImage &window, QPoint origin, const QRect &area);
    void checkInk(QPainter &painter, const QRect &area);

    bool digitsKnown_ = false;
    QGlyphRun digits_;   // "0" to "9", as a layout shapes them
    qreal advance_[10] = {};
    qreal ascent_ = 0;
    int slack_ = 0;      // pixels a digit's ink may reach past its advance, either side
    QRect room_;         // contentsRect(), kept: it is asked for at every count
    QImage backdrop_;    // what the window shows here without this label
    enum class Fit { Unknown, Exact, Differs } fit_ = Fit::Unknown;   // the ink against paintEvent
    QHash<qint64, Ink> inks_;   // by place and digit
    uint inked_[256] = {};      // the text colour at each coverage, as the engine weighs it
};

} // namespace ui
