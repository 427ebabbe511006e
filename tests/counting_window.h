#pragma once

#include "count_label.h"
#include "reading_loop.h"

// The status dialog as the reading loop and the tokenizer see it, counting
// what it is asked to do.
struct CountingWindow : ReadingWindow
{
    MemoryCountLabel lines, strings, sitez;
    qint64 repaints = 0;
    qint64 yields = 0;
    CountLabel &TotalLines() override { return lines; }
    CountLabel &TotalStrings() override { return strings; }
    CountLabel &TotalSitez() override { return sitez; }
    void repaintNow() override { ++repaints; }
    void yield() override { ++yields; }
};
