#include "progress_bar.h"

#include <QProgressBar>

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

void ProgressBar::show()
{
    if (max_ > min_) {
        bar_->setRange(min_, max_);
        bar_->setValue(qBound(min_, value_, max_));
    } else {
        bar_->setRange(0, 1);
        bar_->setValue(value_ >= max_ ? 1 : 0);
    }
    bar_->repaint();
}

} // namespace ui
