#pragma once
// Rounding to the nearest whole number with exact halves going to the even
// neighbour (2.5 -> 2, 3.5 -> 4), the rounding every formula of the model
// uses.  Formulas that must round halves up add their own small constant
// (0.01, 0.001, 0.0001) before rounding.
#include "railway/no_qt.h"

#include <cmath>

namespace railway {

// Assumes the default floating-point rounding mode (to nearest, ties to even).
inline int Okrugl(double x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace railway
