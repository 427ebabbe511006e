#pragma once

#include <QLabel>

#include "count_label.h"
#include "digit_label.h"

namespace ui {

// A count label shown on screen.
class LabelCount : public CountLabel
{
public:
    explicit LabelCount(QLabel *label) : label_(label), digits_(qobject_cast<DigitLabel *>(label)) {}
    QString caption() const override { return label_->text(); }
    void setCaption(const QString &text) override
    {
        if (digits_)
            digits_->setCaption(text);   // on screen at once, nothing queued
        else
            label_->setText(text);       // shown when the event loop next paints
    }

private:
    QLabel *label_;
    DigitLabel *digits_;
};

} // namespace ui
