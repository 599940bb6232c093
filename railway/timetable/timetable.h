#pragma once
// The normative timetable: the four blocks of train threads, read straight
// from Mas_Data, and the stop-time look-up of the movement step.
//
// A thread record: words 0-3 the train numbers that run on it (0 = empty
// place), word 4 its terminal station, words 5 and 6 the start and end
// decorations of the drawn thread, then stops of three words (station,
// arrival hhmm with 0 = passing, departure hhmm) in the order of travel up
// to the stop at the terminal station.  FFFFh in the place of a record's
// word 0 ends the block.
#include "railway/common/no_qt.h"

#include "railway/model/data_file.h"
#include "railway/state/sim.h"

#include <cstddef>
#include <cstdint>

namespace railway {

inline constexpr std::uint16_t kKonecBloka = 0xFFFF;

inline constexpr const char* kOshibkaKoncaGraf = "Ошибка в блоке данных [Data_Graf] - не найден конец блока";

// hhmm -> minutes of the day.
constexpr int MinutyHHMM(int hhmm) { return hhmm / 100 * 60 + hhmm % 100; }

struct GrafOstanovka {
    std::uint16_t Stanz = 0;
    std::uint16_t Prib = 0;  // arrival hhmm, 0 = the train passes
    std::uint16_t Otpr = 0;  // departure hhmm (the passing time when Prib is 0)

    // The time of the stop's first point: the arrival, else the passing time.
    int Vremya() const { return Prib != 0 ? Prib : Otpr; }
};

// One thread record of a timetable block, as positions in Mas_Data.
struct TRec_Data_Graf {
    std::size_t Nach = 0;  // index of word 0
    std::uint16_t Nomera[4]{};
    std::uint16_t Konech_Stanz = 0;
    std::uint16_t Ukrashenie_Nachala = 0;
    std::uint16_t Ukrashenie_Konca = 0;
    std::size_t Kol_Ostanovok = 0;  // stops, the terminal one included

    bool EstNomer(int nomer) const {
        return nomer != 0 && (Nomera[0] == nomer || Nomera[1] == nomer || Nomera[2] == nomer || Nomera[3] == nomer);
    }
    GrafOstanovka Ostanovka(const DataFile& d, std::size_t k) const {
        const std::size_t i = Nach + 7 + 3 * k;
        return {d.W(i), d.W(i + 1), d.W(i + 2)};
    }
};

enum class GrafShag : std::uint8_t {
    Zapis,       // a record was read
    Konec,       // the block's end mark
    NetKonca,    // the walk ran past the end of the block's room without its end mark
};

// Walks the records of one timetable block.  The block's room ends at the
// start of the block that follows it in the file, and always at the end of
// the values of the file.  When a record runs past the
// room, Next gives NetKonca with rec holding the stops of that record that
// lie within it (none when its header does not fit).  Allocates nothing.
class GrafWalker {
public:
    GrafWalker(const DataFile& d, Block b);
    GrafShag Next(TRec_Data_Graf& rec);
    GrafShag Last() const { return last_; }

private:
    const DataFile& d_;
    std::size_t pos_;
    std::size_t limit_;
    GrafShag last_ = GrafShag::Zapis;
};

// The timetable block of a train kind (1 freight, 2 passenger, 3 suburban)
// and number parity: even numbers in the ..._Ch blocks, odd in the ..._N ones.
Block BlokGrafa(int vid, int nomer);

// The first record of block b that lists the number; false when none does
// (also when the block ends without its end mark before one is found).
bool NaitiNitku(const DataFile& d, Block b, int nomer, TRec_Data_Graf& rec);

// The stop of the station in a record, searched up to the terminal stop.
bool NaitiOstanovku(const DataFile& d, const TRec_Data_Graf& rec, int stanz, GrafOstanovka& o);

// Every timetable block reaches its end mark within its room.
bool ProvKonecGrafov(const DataFile& d);

// The stop-time look-up.  kind is the train's Vid; query 0 gives the stop
// required at the station in minutes, 1 the train's scheduled time there in
// minutes of the day, 2 the minutes until its scheduled departure there.
// Uses the simulated clock and sim.Random.
int Vremya_Stoyanki(Sim& sim, int stanz, int vid, int nomer, int zapros);

}  // namespace railway
