#pragma once

class QProgressBar;

namespace ui {

// A progress bar driven by Min, Max and Value. It repaints as soon as its
// value is set, since the work it follows may give the event loop no turn.
// An empty range (Min equal to Max) shows as a full bar rather than Qt's
// busy animation.
class ProgressBar
{
public:
    explicit ProgressBar(QProgressBar *bar = nullptr) : bar_(bar) {}
    void setMin(int value);
    void setMax(int value);
    void setValue(int value);

private:
    void show();

    QProgressBar *bar_;
    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
};

} // namespace ui
