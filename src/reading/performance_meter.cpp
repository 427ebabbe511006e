/*
 * Turns the counts shown in the dialog into averages over all seconds counted so far, with the
 * label captions themselves as input.
 */
#include "performance_meter.h"

#include <cmath>

#include "shared_state.h"

void PerformanceMeterTick(MeterLabels &labels)
{
    SharedState &s = shared();
    // Raised before dividing, so a first tick from 0 divides by 1; 25 lines at second 3 show 8.
    ++s.SecondsElapsed;

    const double seconds = s.SecondsElapsed;
    const double lines = countValue(labels.TotalLines.caption());
    const double strings = countValue(labels.TotalStrings.caption());
    const double sitez = countValue(labels.TotalSitez.caption());

    labels.lps.setCaption(countText(std::floor(lines / seconds)));
    labels.sps.setCaption(countText(std::floor(strings / seconds)));
    labels.zps.setCaption(countText(std::floor(sitez / seconds)));
    labels.TimeEleapsed.setCaption(countText(seconds));
}
