#pragma once
// The kind of a train by its number.
#include "railway/common/no_qt.h"

#include <cstdint>

namespace railway {

// Below 950 passenger (2); 950-999, and over 6000 but under 7500, suburban
// (3); 4001-4999 light engine (4); every other number freight (1).
std::uint8_t Vid_Po_Nomeru(int nomer);

}  // namespace railway
