#pragma once
// The values of data.dat as the rest of the program reads them: the flat
// word array Mas_Data, the block table and the station names.
#include "railway/common/no_qt.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace railway {

// The 25 blocks, in the order in which the reader tests their presence.
enum class Block : std::uint8_t {
    Data_Graph_Fragm,
    Data_Graph_Vid,
    Data_Graph_Peregon,
    Data_Graph_Lamp,
    Data_Sekz,
    Data_Stanz,
    Data_Gorl_Stanz,
    Data_Put,
    Data_Str,
    Data_Gr_Str,
    Data_Mig_Lamp,
    Data_Marsh_P,
    Data_Marsh_M,
    Data_Zakr_Sv,
    Data_Sl_Sekz,
    Data_Ost_Lok,
    Data_Prov_Torm,
    Data_Graf_Pass_Ch,
    Data_Graf_Pass_N,
    Data_Graf_Gruz_Ch,
    Data_Graf_Gruz_N,
    Data_Podhod_Form,
    Data_Num_Poezd,
    Data_Plan_Form,
    Data_Stanz_Name,
};
inline constexpr std::size_t kBlockCount = 25;

// Block name without brackets, as written in data.dat ("Data_Stanz").
std::string_view BlockName(Block b);

struct DataFile {
    // Every numeric value of the file in file order.  Grows in steps of
    // 1000 zero words, so at least one zero word follows the last value.
    std::vector<std::uint16_t> Mas_Data = std::vector<std::uint16_t>(1000, 0);
    // Number of values actually read (words beyond it are padding zeros).
    std::size_t ValueCount = 0;
    // Start index of each block in Mas_Data; 0 = not found.  For
    // Data_Stanz_Name it is the value count at the marker.
    std::array<std::uint16_t, kBlockCount> Nach{};
    // Station names, UTF-8; entry k is station k + 1's name.
    std::vector<std::string> Mas_Stanz_Name;
    int Tip_Uchastka = 0;  // copy of header word 0

    std::uint16_t Start(Block b) const { return Nach[static_cast<std::size_t>(b)]; }
    // Word i of Mas_Data; 0 past the array (never reads out of bounds).
    std::uint16_t W(std::size_t i) const { return i < Mas_Data.size() ? Mas_Data[i] : 0; }
    // Word k of block b.
    std::uint16_t W(Block b, std::size_t k) const { return W(std::size_t{Start(b)} + k); }
};

// The name of station s (1-based) in one of its forms (0 nominative,
// 1 after "по", 2 after "на", 3 nominative with "&" kept), by the rule of
// NameForm (railway/common/texts.h).  A station outside the names gives an
// empty text.
std::string Nazv_Stanz(const DataFile& d, long long s, int form);

}  // namespace railway
