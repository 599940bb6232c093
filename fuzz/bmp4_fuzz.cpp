// The 4-bit bitmap reader on arbitrary bytes: it must refuse or read, never
// crash; what it reads must survive a write and a second read unchanged.
#include "railway/bmp4.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    railway::Raster r;
    if (!railway::ReadBmp4(std::string_view(reinterpret_cast<const char*>(data), size), r)) return 0;
    railway::Raster again;
    if (!railway::ReadBmp4(railway::WriteBmp4(r), again)) std::abort();
    if (again.Pixels() != r.Pixels() || again.Palette != r.Palette) std::abort();
    return 0;
}
