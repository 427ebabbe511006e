#pragma once

#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QLabel>

namespace ui {

// A label that shows a count, a whole number in plain digits, and looks as
// a plain label on the same spot looks. The counts change at every token
// boundary, so it is made cheap to show a new one: the digits' glyphs are
// looked up once per font instead of laying the caption out at every paint,
// and what lies under the label is kept as a picture, so that a new caption
// repaints this label alone instead of the frame and window beneath it too.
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
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    bool lookUpDigits();
    void measureInk();
    bool drawnAsDigits();
    qreal digitsLeft(const QString &caption) const;
    void drawDigits(QPainter &painter, const QRect &area);
    bool paintStraightAway(const QRect &area);
    qreal captionWidth(const QString &caption, qsizetype from = 0) const;
    QRect changedArea(const QString &before, const QString &after);
    void keepBackdrop();
    void forgetBackdrop();

    bool digitsKnown_ = false;
    QGlyphRun digits_;       // "0" to "9", as a layout shapes them
    qreal advance_[10] = {};
    qreal ascent_ = 0;
    int slack_ = 0;          // pixels a digit's ink may reach past its advance
    qreal inkLeft_[10] = {}, inkRight_[10] = {};   // each digit's ink, from where it starts
    QImage backdrop_;        // what the window shows here without this label
    QList<quint32> glyphs_;  // kept between paints: no allocation per count
    QList<QPointF> positions_;

    // An area as painted, by what it shows: the area, where the first digit
    // whose ink reaches into it starts, and the digits from there that do.
    struct Look
    {
        QRect area;
        qreal left;
        QString digits;
        bool operator==(const Look &) const = default;
        friend size_t qHash(const Look &look, size_t seed = 0)
        {
            return qHashMulti(seed, look.area.x(), look.area.y(), look.area.width(), look.area.height(), look.left,
                              look.digits);
        }
    };
    Look lookOf(const QRect &area) const;
    QHash<Look, QImage> painted_;   // pictures of areas painted before, while the backdrop stands
};

} // namespace ui
