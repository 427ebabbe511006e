#include "count_label.h"

#include <cmath>

double countValue(const QString &caption)
{
    qsizetype i = 0;
    const qsizetype n = caption.size();
    while (i < n && (caption[i] == u' ' || caption[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (caption[i] == u'-' || caption[i] == u'+'))
        negative = caption[i++] == u'-';
    double value = 0;
    for (; i < n && caption[i] >= u'0' && caption[i] <= u'9'; ++i)
        value = value * 10 + (caption[i].unicode() - u'0');
    return negative ? -value : value;
}

QString countText(double value)
{
    return QString::number(value, 'f', 0);
}

namespace {

// Up to 15 digits a double holds every count and the one after it exactly.
constexpr qsizetype ExactDigits = 15;

bool raisable(const QString &caption)
{
    const qsizetype n = caption.size();
    if (n == 0 || n > ExactDigits || (n > 1 && caption[0] == u'0'))
        return false;
    for (QChar c : caption) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Raises a caption already known to be raisable; false when the sum has too
// many digits to be raised so again.
inline bool raiseRaisable(QString &caption)
{
    QChar *first = caption.data();
    QChar *digit = first + caption.size();
    while (digit != first) {
        --digit;
        if (*digit != u'9') {
            *digit = QChar(digit->unicode() + 1);
            return true;
        }
        *digit = u'0';
    }
    caption.prepend(u'1');   // all nines: one digit more
    return caption.size() <= ExactDigits;
}

} // namespace

bool raiseCaption(QString &caption)
{
    if (!raisable(caption))
        return false;
    raiseRaisable(caption);
    return true;
}

void CountLabel::raiseCount()
{
    QString text = caption();
    if (!raiseCaption(text))
        text = countText(countValue(text) + 1);
    setCaption(text);
}

void MemoryCountLabel::raiseCount()
{
    // Once known to be plain digits, the caption stays so as it rises.
    if (plain_ || raisable(text_)) {
        plain_ = raiseRaisable(text_);
        return;
    }
    text_ = countText(countValue(text_) + 1);
}
