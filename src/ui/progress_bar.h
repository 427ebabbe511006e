#pragma once

#include <QString>

#include <optional>

class QProgressBar;

namespace ui {

// A progress bar driven by Min, Max and Value. What it shows is painted at
// the display's pace (paintAtPace), since the work it follows may give the
// event loop no turn and may set hundreds of values between two frames: at
// once when a send to the screen is due, else just before the next send. A
// value that changes neither its filled width nor its text paints nothing,
// and one that does paints only the strip between the old and the new end
// of the fill.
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
    int fillEnd() const;

    QProgressBar *bar_;
    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
    struct Shown
    {
        int fillEnd;
        bool begun, full;
        QString text;
        bool operator==(const Shown &) const = default;
    };
    std::optional<Shown> shown_;   // as painted last
};

} // namespace ui
