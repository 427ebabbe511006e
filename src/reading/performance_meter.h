#pragma once

#include "count_label.h"

// The labels of the status dialog that the meter reads and writes.
struct MeterLabels
{
    CountLabel &TotalLines;
    CountLabel &TotalStrings;
    CountLabel &TotalSitez;
    CountLabel &lps;
    CountLabel &sps;
    CountLabel &zps;
    CountLabel &TimeEleapsed;
};

// One tick of the meter: one more second elapsed, then each count per second,
// rounded down. The labels show the next time the dialog paints.
void PerformanceMeterTick(MeterLabels &labels);
