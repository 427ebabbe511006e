#pragma once

#include "count_label.h"
#include "filter_pass.h"
#include "reading_loop.h"

// The status dialog and the progress bar with no window: the counts live in
// memory, and repaint-now, yield and progress cost nothing.
struct NoWindow : ReadingWindow, ProgressSink
{
    MemoryCountLabel lines, strings, sitez;

    CountLabel &TotalLines() override { return lines; }
    CountLabel &TotalStrings() override { return strings; }
    CountLabel &TotalSitez() override { return sitez; }
    void repaintNow() override {}
    void yield() override {}

    void setRange(int, int) override {}
    void setValue(int) override {}
};
