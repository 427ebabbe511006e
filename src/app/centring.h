#pragma once

#include <QtGlobal>

// Half a screen extent in twips, rounded to the nearest whole twip with a
// half going to the even neighbour.
qint32 screenHalf(double screenTwips);

// Where a window's edge goes so that it is centred on the screen half:
// the half minus half the window's outer extent, all in twips.
double centredEdge(qint32 screenHalf, double outerTwips);
