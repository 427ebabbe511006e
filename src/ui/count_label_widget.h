#pragma once

#include <QGlyphRun>
#include <QImage>
#include <QLabel>

namespace ui {

// The widget that shows a count, a whole number in plain digits, and looks
// as a plain label on the same spot looks. Counts change at every token
// boundary, so a new one is cheap to show: the digits' glyphs are looked up
// once per font, what lies under the label is kept as a picture (so the
// label paints alone, not the frame and window beneath it), and only the
// digits that changed are painted. It paints only in paintEvent.
class CountLabelWidget : public QLabel
{
    Q_OBJECT
public:
    explicit CountLabelWidget(QWidget *parent);

    // The new caption, painted into the window before this returns and
    // shown at the display's pace (paint_at_once.h). Nothing is left queued
    // for the next yield, as a plain label's setText would leave.
    void setCaption(const QString &text);

    // Whether a new caption is drawn straight into the window (the default)
    // or painted through paintEvent, for measuring and testing the one
    // against the other.
    static void setDrawnStraightAway(bool straight);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool lookUpDigits();
    bool drawnAsDigits();
    void draw(QPainter &painter, const QRect &area);
    qreal captionWidth(const QString &caption, qsizetype from = 0) const;
    QRect changedArea(const QString &before, const QString &after);
    void keepBackdrop();
    void forgetBackdrop();

    bool digitsKnown_ = false;
    QGlyphRun digits_;       // "0" to "9", as a layout shapes them
    qreal advance_[10] = {};
    qreal ascent_ = 0;
    int slack_ = 0;          // pixels a digit's ink may reach past its advance, either side
    QImage backdrop_;        // what the window shows here without this label
    QList<quint32> glyphs_;  // kept between paints: no allocation per count
    QList<QPointF> positions_;
};

} // namespace ui
