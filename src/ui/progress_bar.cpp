#include "progress_bar.h"

#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include "paint_at_once.h"

namespace ui {

void ProgressBar::setMin(int value)
{
    min_ = value;
    show();
}

void ProgressBar::setMax(int value)
{
    max_ = value;
    show();
}

void ProgressBar::setValue(int value)
{
    value_ = value;
    show();
}

// Where the fill ends, in pixels, as the style works it out from the range
// and value: the share of the contents that the value has reached.
int ProgressBar::fillEnd() const
{
    QStyleOptionProgressBar option;
    option.initFrom(bar_);
    option.minimum = bar_->minimum();
    option.maximum = bar_->maximum();
    option.progress = bar_->value();
    const QRect contents = bar_->style()->subElementRect(QStyle::SE_ProgressBarContents, &option, bar_);
    const qint64 steps = qMax<qint64>(1, qint64(option.maximum) - option.minimum);
    return contents.left() + int((qint64(option.progress) - option.minimum) * contents.width() / steps);
}

void ProgressBar::show()
{
    const int before = shownEnd_;
    // With updates off the bar stores its range and value and paints
    // nothing; what changed is painted below.
    bar_->setAttribute(Qt::WA_UpdatesDisabled);
    if (max_ > min_) {
        bar_->setRange(min_, max_);
        bar_->setValue(qBound(min_, value_, max_));
    } else {
        bar_->setRange(0, 1);
        bar_->setValue(value_ >= max_ ? 1 : 0);
    }
    bar_->setAttribute(Qt::WA_UpdatesDisabled, false);

    const int end = fillEnd();
    const QString text = bar_->isTextVisible() ? bar_->text() : QString();
    shownEnd_ = end;
    if (before >= 0 && end == before && text == shownText_)
        return;
    QRect area = bar_->rect();
    if (before >= 0 && text == shownText_) {
        // Only the strip between the two ends of the fill, with the few
        // pixels a style draws around an end (an edge, a rounded corner).
        constexpr int EndPixels = 4;
        const int left = qMin(before, end) - EndPixels;
        const int right = qMax(before, end) + EndPixels;
        area = QRect(left, 0, right - left, area.height()) & area;
    }
    shownText_ = text;
    paintAtOnce(bar_, area);
}

} // namespace ui
