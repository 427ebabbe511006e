#pragma once

#include <QLabel>

#include "controls.h"
#include "count_label.h"

// A count label on screen: its caption is the label's text.
class ShownCountLabel : public CountLabel
{
public:
    explicit ShownCountLabel(QLabel *label = nullptr) : label_(label) {}
    QString caption() const override { return label_->text(); }
    void setCaption(const QString &text) override { ui::setWholeText(label_, text); }

private:
    QLabel *label_;
};
