#pragma once

#include <QString>

// A label whose caption holds a whole number as plain decimal digits. The
// counts of a run live only in such captions, so logic that needs no window
// reads and writes them through this interface. The names of the idea:
//   CountLabel            what the logic sees (this interface)
//   MemoryCountLabel      one held in memory, for logic run without a window
//   ShownCountLabel       one over a label on screen (shown_count_label.h)
//   ui::CountLabelWidget  the widget that shows a count (the adapter)
// and raising a count is raiseCount(), or raiseCaption() on a caption alone.
class CountLabel
{
public:
    virtual QString caption() const = 0;
    virtual void setCaption(const QString &text) = 0;

    // Reads the caption as a number, adds one and writes it back. A label
    // that holds its caption itself raises it in place (MemoryCountLabel).
    virtual void raiseCount();

protected:
    ~CountLabel() = default;
};

// A caption read as a number: leading spaces skipped, then an optional sign
// and digits; anything else ends the number, and no digits give 0.
double countValue(const QString &caption);

// A number written as a caption: decimal digits, no spaces.
QString countText(double value);

// Adds one to a caption in place, digit by digit, when that gives what the
// read-add-write gives: plain digits without a leading zero, few enough to
// be exact as a number. False, and the caption untouched, for any other.
bool raiseCaption(QString &caption);

// A count label held in memory, for logic run without a window.
class MemoryCountLabel : public CountLabel
{
public:
    explicit MemoryCountLabel(QString text = QStringLiteral("0")) : text_(std::move(text)) {}
    QString caption() const override { return text_; }
    void setCaption(const QString &text) override
    {
        text_ = text;
        plain_ = false;
    }
    void raiseCount() override;

private:
    QString text_;
    bool plain_ = false;   // text_ is known to be digits raiseCaption can raise
};
