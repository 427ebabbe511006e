#pragma once

#include <QtGlobal>

// Half a screen extent in twips, rounded to the nearest whole twip with a
// half going to the even neighbour.
qint32 screenHalf(double screenTwips);
