#include "railway/model/model.h"

namespace railway {

void ThrowListIndex(const char* list, long long index, std::size_t count) {
    throw ListIndexError(std::string("Индекс списка ") + list + " вне границ (" + std::to_string(index) +
                         " из " + std::to_string(count) + ")");
}

int Sort_Ocher(const TRec_Poezd& a, const TRec_Poezd& b) {
    return static_cast<int>(a.Poz_v_Ocheredi) - static_cast<int>(b.Poz_v_Ocheredi);
}

int Sort_Nom(const TRec_Poezd& a, const TRec_Poezd& b) {
    return static_cast<int>(a.Nomer) - static_cast<int>(b.Nomer);
}

}  // namespace railway
