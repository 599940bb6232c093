// The 4-bit and 1-bit bitmap readers on arbitrary bytes: they must refuse
// or read, never crash; what they read must survive a write and a second
// read unchanged.
#include "railway/scheme/bmp4.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    railway::Raster r;
    if (railway::ReadBmp4(bytes, r)) {
        railway::Raster again;
        if (!railway::ReadBmp4(railway::WriteBmp4(r), again)) std::abort();
        if (again.Pixels() != r.Pixels() || again.Palette != r.Palette) std::abort();
    }
    railway::Raster r1;
    if (railway::ReadBmp1(bytes, r1)) {
        railway::Raster again;
        if (!railway::ReadBmp1(railway::WriteBmp1(r1), again)) std::abort();
        if (again.Pixels() != r1.Pixels() || again.Palette != r1.Palette) std::abort();
    }
    return 0;
}
