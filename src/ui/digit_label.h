#pragma once

#include <QGlyphRun>
#include <QLabel>

namespace ui {

// A label that shows a count, a whole number in plain digits, and is drawn
// as a plain label draws it. The counts change at every token boundary, so
// the digits' glyphs are looked up once per font instead of laying the
// caption out at every paint.
class DigitLabel : public QLabel
{
    Q_OBJECT
public:
    explicit DigitLabel(QWidget *parent);

    // The new caption, on screen when this returns. A plain label's setText
    // only asks for a repaint later, which leaves an event queued for the
    // next yield; this paints at once instead and leaves nothing queued.
    void setCaption(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool lookUpDigits();

    bool digitsKnown_ = false;
    QGlyphRun digits_;       // "0" to "9", as a layout shapes them
    qreal advance_[10] = {};
    qreal ascent_ = 0;
};

} // namespace ui
