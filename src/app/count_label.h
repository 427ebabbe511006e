#pragma once

#include <QString>

// A label whose caption holds a whole number as plain decimal digits. The
// counts of a run live only in such captions, so logic that needs no window
// reads and writes them through this interface.
class CountLabel
{
public:
    virtual QString caption() const = 0;
    virtual void setCaption(const QString &text) = 0;

protected:
    ~CountLabel() = default;
};

// A caption read as a number: leading spaces skipped, then an optional sign
// and digits; anything else ends the number, and no digits give 0.
double countValue(const QString &caption);

// A number written as a caption: decimal digits, no spaces.
QString countText(double value);

// Read the caption as a number, add one and write it back.
void raiseCount(CountLabel &label);

// A plain in-memory count label, for logic run without a window.
class CountCaption : public CountLabel
{
public:
    explicit CountCaption(QString text = QStringLiteral("0")) : text_(std::move(text)) {}
    QString caption() const override { return text_; }
    void setCaption(const QString &text) override { text_ = text; }

private:
    QString text_;
};
