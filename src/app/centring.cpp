#include "centring.h"

#include <cmath>
#include <limits>

qint32 screenHalf(double screenTwips)
{
    const double half = std::nearbyint(screenTwips / 2);   // the default rounding mode ties to even
    constexpr double most = std::numeric_limits<qint32>::max();
    if (!(half >= 0))
        return 0;
    return half > most ? std::numeric_limits<qint32>::max() : static_cast<qint32>(half);
}
