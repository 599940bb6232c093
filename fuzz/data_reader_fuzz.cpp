// Reads arbitrary bytes as data.dat and, when they read without error,
// builds the model from them.  Nothing may crash, hang or read outside the
// values; the only fault allowed to leave the reader is DataFault.
#include "railway/section/data_checks.h"
#include "railway/section/data_reader.h"
#include "railway/section/model_build.h"
#include "railway/common/texts.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace railway;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Model m;
    RecordingDialogs dialogs;
    bool ok = false;
    try {
        ok = ReadDataDat(bytes, m, dialogs);
    } catch (const DataFault&) {
        if (m.Oshibka_Dannih != 1) __builtin_trap();
        return 0;
    }
    // Exactly one message for an error, none for a good file.
    if (ok != (m.Oshibka_Dannih == 0) || dialogs.shown.size() != (ok ? 0u : 1u)) __builtin_trap();
    if (!ok) return 0;

    const DataFile& d = m.Data;
    if (d.ValueCount >= d.Mas_Data.size()) __builtin_trap();  // a zero word follows the last value
    for (std::size_t k = 0; k < kBlockCount; ++k)
        if (d.Nach[k] == 0 || d.Nach[k] > d.ValueCount) __builtin_trap();
    if (FirstBlockPastValues(d)) __builtin_trap();
    for (std::size_t s = 0; s <= d.Mas_Stanz_Name.size() + 1; ++s)
        for (int form = 0; form < 4; ++form) (void)Nazv_Stanz(d, static_cast<long long>(s), form);

    try {
        BuildModel(m, dialogs);
    } catch (const DataFault&) {
    }
    return 0;
}
