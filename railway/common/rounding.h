#pragma once
// Rounding to the nearest whole number with exact halves going to the even
// neighbour (2.5 -> 2, 3.5 -> 4), the rounding every formula of the model
// uses.  Formulas that must round halves up add their own small constant
// (0.01, 0.001, 0.0001) before rounding.
#include "railway/common/no_qt.h"

#include <cmath>

namespace railway {

// Assumes the default floating-point rounding mode (to nearest, ties to even).
inline int Okrugl(double x) { return static_cast<int>(std::nearbyint(x)); }

// The same for the quotient chislitel / znamenatel (znamenatel > 0) in whole
// numbers, where a quotient computed in floating point may miss an exact
// half (4060 / 7840 x 28 is 14.5, in double a little above).
constexpr long long OkruglDrob(long long chislitel, long long znamenatel) {
    long long q = chislitel / znamenatel, r = chislitel % znamenatel;
    if (r < 0) {
        q -= 1;
        r += znamenatel;
    }
    if (2 * r > znamenatel || (2 * r == znamenatel && q % 2 != 0)) q += 1;
    return q;
}

}  // namespace railway
