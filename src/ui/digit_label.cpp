#include "digit_label.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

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
}

void DigitLabel::setCaption(const QString &text)
{
    if (text == this->text())
        return;
    // With updates off, setText stores the caption and asks for nothing;
    // the repaint below is synchronous.
    setAttribute(Qt::WA_UpdatesDisabled);
    setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    repaint();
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
        }
    }
    return !digits_.isEmpty();
}

void DigitLabel::paintEvent(QPaintEvent *event)
{
    const QString caption = text();
    // Anything but plain digits, or what the digits can't stand in for
    // (a disabled look, an indent, a frame), is drawn by the plain label.
    if (!plainDigits(caption) || !isEnabled() || indent() > 0 || margin() != 0 || frameWidth() != 0
        || !(alignment() & Qt::AlignTop) || !lookUpDigits()) {
        QLabel::paintEvent(event);
        return;
    }

    const QList<quint32> known = digits_.glyphIndexes();
    QList<quint32> glyphs(caption.size());
    QList<QPointF> positions(caption.size());
    qreal width = 0;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const int digit = caption[i].unicode() - u'0';
        glyphs[i] = known[digit];
        positions[i] = QPointF(width, 0);
        width += advance_[digit];
    }
    QGlyphRun run;
    run.setRawFont(digits_.rawFont());
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);

    const QRect room = contentsRect();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    qreal left = room.left();
    if (align & Qt::AlignRight)
        left += room.width() - width;
    else if (align & Qt::AlignHCenter)
        left += (room.width() - width) / 2;

    QPainter painter(this);
    painter.setPen(QPen(palette().brush(foregroundRole()), 1));
    painter.drawGlyphRun(QPointF(left, room.top() + ascent_), run);
}

void DigitLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        digitsKnown_ = false;
    QLabel::changeEvent(event);
}

} // namespace ui
