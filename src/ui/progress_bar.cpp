#include "progress_bar.h"

#include <QProgressBar>
#include <QStyle>
#include <QStyleOptionProgressBar>

#include "paint_at_once.h"

#include <utility>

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

    // What the bar shows: where the fill ends, whether there is any fill at
    // all and whether it is full (a style may draw either end apart), and
    // its text.
    const Shown now{fillEnd(), bar_->value() > bar_->minimum(), bar_->value() >= bar_->maximum(),
                    bar_->isTextVisible() ? bar_->text() : QString()};
    const std::optional<Shown> before = std::exchange(shown_, now);
    if (before == now)
        return;
    QRect area = bar_->rect();
    if (before && before->begun == now.begun && before->full == now.full && before->text == now.text) {
        // Only the strip between the two ends of the fill, with the few
        // pixels a style draws around an end (an edge, a rounded corner).
        constexpr int EndPixels = 4;
        const int left = qMin(before->fillEnd, now.fillEnd) - EndPixels;
        const int right = qMax(before->fillEnd, now.fillEnd) + EndPixels;
        area = QRect(left, 0, right - left, area.height()) & area;
    }
    paintAtPace(bar_, area);
}

} // namespace ui
