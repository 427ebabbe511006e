#pragma once

#include <QLabel>

#include "count_label.h"
#include "digit_label.h"

// A count label shown on screen: its caption is the QLabel's text.
class LabelCount : public CountLabel
{
public:
    explicit LabelCount(QLabel *label = nullptr) : label_(label), digits_(qobject_cast<ui::DigitLabel *>(label)) {}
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
    ui::DigitLabel *digits_;
};
