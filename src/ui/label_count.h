#pragma once

#include <QLabel>

#include "count_label.h"

namespace ui {

// A count label shown on screen.
class LabelCount : public CountLabel
{
public:
    explicit LabelCount(QLabel *label) : label_(label) {}
    QString caption() const override { return label_->text(); }
    void setCaption(const QString &text) override { label_->setText(text); }

private:
    QLabel *label_;
};

} // namespace ui
