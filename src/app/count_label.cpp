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

void raiseCount(CountLabel &label)
{
    label.setCaption(countText(countValue(label.caption()) + 1));
}
