#include "railway/model/train_kind.h"

namespace railway {

std::uint8_t Vid_Po_Nomeru(int nomer) {
    if (nomer < 950) return 2;
    if (nomer <= 999 || (nomer > 6000 && nomer < 7500)) return 3;
    if (nomer >= 4001 && nomer <= 4999) return 4;
    return 1;
}

}  // namespace railway
