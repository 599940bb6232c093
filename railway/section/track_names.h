#pragma once
// Station track names in the grammatical forms the texts need ("с 3-го
// пути", "на IА путь", "по 4-му пути") and the section of a station track.
#include "railway/common/no_qt.h"

#include "railway/model/model.h"
#include "railway/common/services.h"
#include "railway/state/sim.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace railway {

// Writes track code kod (1 "I", 2..100 numbered, 101 "IА", 102.. "2А"...)
// into the pattern: "с *-го", "на *-й", "*-й", "по *-му", or empty for the
// bare name.  Any other pattern is reported in a box and gives "".
std::string Put_Str(IDialogs& dialogs, int kod, std::string_view shablon);
inline std::string Put_Str(Sim& sim, int kod, std::string_view shablon) {
    return Put_Str(*sim.S.dialogs, kod, shablon);
}

// The section of the track with code kod at station stanz: the first
// [Data_Put] row (any category) with that station and code; 0 when the
// station has no such track.
std::uint16_t Konv_Put_Sekz(const Model& m, int stanz, int kod);
inline std::uint16_t Konv_Put_Sekz(const Sim& sim, int stanz, int kod) { return Konv_Put_Sekz(sim.M, stanz, kod); }

// [Data_Put] rows: 7 words, until a first word FFFFh.
inline constexpr unsigned kPutWords = 7;
inline constexpr unsigned kPutSekz = 0, kPutStanz = 3, kPutKod = 4, kPutKategoriya = 5;
inline constexpr std::uint16_t kPutNoTrackRow = 6;  // category of a row that is no station track

// The first [Data_Put] row (its Mas_Data index) for which match(row) holds,
// walking from the block's start to its end mark, and never past the values
// read should the end mark be missing; 0 when none.
template <class Match>
std::size_t NaitiStrokuPut(const DataFile& d, Match&& match) {
    const std::size_t start = d.Start(Block::Data_Put);
    if (start == 0) return 0;
    for (std::size_t row = start; row < d.ValueCount && d.W(row) != 0xFFFF; row += kPutWords)
        if (match(row)) return row;
    return 0;
}

}  // namespace railway
