#pragma once

#include <QLabel>

#include "controls.h"
#include "count_label.h"

// A count label shown on screen: its caption is the QLabel's text.
class LabelCount : public CountLabel
{
public:
    explicit LabelCount(QLabel *label = nullptr) : label_(label) {}
    QString caption() const override { return label_->text(); }
    void setCaption(const QString &text) override { ui::setWholeText(label_, text); }

private:
    QLabel *label_;
};
