#include "railway/model/model.h"

namespace railway {

void ThrowListIndex(const char* list, long long index, std::size_t count) {
    throw ListIndexError(std::string("Индекс списка ") + list + " вне границ (" + std::to_string(index) +
                         " из " + std::to_string(count) + ")");
}

}  // namespace railway
