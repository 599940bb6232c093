// Builds the model lists from arbitrary values and block starts, with no
// reader in front of the building.  Input: 16-bit little-endian words, the
// first 25 the block starts, the rest the values of the file.  Nothing may
// crash, and the lists and messages must not depend on the words past the
// last value (built with zeros there and again with FFFFh, they agree).
#include "railway/section/model_build.h"
#include "railway/model/model_digest.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

using namespace railway;

namespace {

std::string Build(const DataFile& base, std::uint16_t pad) {
    Model m;
    m.Data = base;
    std::fill(m.Data.Mas_Data.begin() + static_cast<std::ptrdiff_t>(m.Data.ValueCount), m.Data.Mas_Data.end(), pad);
    RecordingDialogs dialogs;
    const bool ok = BuildModel(m, dialogs);
    if (ok != (m.Oshibka_Dannih == 0) || (!ok && dialogs.shown.empty())) __builtin_trap();
    std::string out = ok ? "ok|" : "error|";
    for (const BoxRequest& b : dialogs.shown) out += b.text + "|";
    return out + BuiltListsDigest(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t words = size / 2;
    if (words < kBlockCount || words > kBlockCount + 4000) return 0;
    auto word = [&](std::size_t i) { return static_cast<std::uint16_t>(data[2 * i] | (data[2 * i + 1] << 8)); };
    DataFile d;
    for (std::size_t k = 0; k < kBlockCount; ++k) d.Nach[k] = word(k);
    d.ValueCount = words - kBlockCount;
    d.Mas_Data.assign(140000, 0);
    for (std::size_t i = 0; i < d.ValueCount; ++i) d.Mas_Data[i] = word(kBlockCount + i);
    d.Tip_Uchastka = d.Mas_Data[0];
    if (Build(d, 0) != Build(d, 0xFFFF)) __builtin_trap();
    return 0;
}
