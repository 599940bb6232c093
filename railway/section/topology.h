#pragma once
// The track of the section as a chain of numbered sections: the next
// section in a direction (by the live switch positions and the special
// states), a section's length, the signal at its end and whether that signal
// is open, its speed limit, and the station track it belongs to.  These are
// the only ways the rest of the simulation walks the track.
//
// Every look-up reads the records of [Data_Sl_Sekz] straight from Mas_Data
// (13 words per section from section 1) and allocates nothing on its way;
// only the data-fault messages build a text.
//
// Directions: 0 even, 1 odd; any other value counts as 0.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <cstdint>

namespace railway {

// Words of a section's record in [Data_Sl_Sekz].
enum SlSekzWord : unsigned {
    kSlSelector0 = 0,  // selector towards direction 0
    kSlNext0 = 1,      // next section in direction 0 (straight / reference track)
    kSlSide0 = 2,      // next section in direction 0 on the diverging branch
    kSlSelector1 = 3,
    kSlNext1 = 4,
    kSlSide1 = 5,
    kSlLength = 6,      // metres, straight
    kSlSideLength = 7,  // metres on the diverging branch; 0 = no diverging branch
    kSlSignal0 = 8,     // lamp of the signal at the end in direction 0; 0 = none
    kSlSignal1 = 9,
    kSlSpeed = 10,        // km/h
    kSlSpeedFreight = 11, // km/h for freight and suburban trains
    kSlSpeedSide = 12,    // km/h on the diverging branch
};
inline constexpr unsigned kSlSekzWords = 13;

// Selector codes: 0 fixed; 1..99 a switch; 100 + i switch group i (the
// track chosen is Osob_Sost byte i); 200 + i flag i (Osob_Sost byte i).
inline constexpr unsigned kSelGroup = 100, kSelFlag = 200, kSelEnd = 300;

// Word k of section s's record; 0 for a section without a record (0 and
// numbers from Kol_Sekz on).
std::uint16_t SlSekz(const Model& m, unsigned s, unsigned k);

// The next section from s in direction d; 0 when the track ends there.
std::uint16_t SledSekz(Sim& sim, unsigned s, int d);
// Length of section s in decimetres; 0 for section 0 and after a data fault.
int DlinaSekz(Sim& sim, unsigned s);
// The same without the data fault's box: 0, and the fault's words after
// the section number in `oshibka` when given, where the data give the
// section no length as its switch or flag stands.
int DlinaSekz(const Model& m, unsigned s, const char** oshibka = nullptr);
// Lamp of the signal at the end of s in direction d; 0 = none.
std::uint16_t SvetoforSekz(const Sim& sim, unsigned s, int d);
// The signal at the end of s in direction d is open for a movement of the
// mode (0 train, 1 shunting) standing on s.
bool ProvSvetofor(Sim& sim, unsigned s, int mode, int d);
// Speed limit of s in dm/s for a train of the kind (TRec_Poezd::Vid).
int SkorostSekz(Sim& sim, unsigned s, int kind);
// what = 1: the station, otherwise the track code, of the station track on
// section s ([Data_Put] rows of category 6 left out); 0 when none.
int Stanz_Put_Sekz(const Model& m, unsigned s, int what);
inline int Stanz_Put_Sekz(const Sim& sim, unsigned s, int what) { return Stanz_Put_Sekz(sim.M, s, what); }

// km/h -> dm/s, to the nearest whole number.
constexpr int KmhToDms(unsigned kmh) { return static_cast<int>((kmh * 50u + 9u) / 18u); }

// Checks, when the model is built, every index that these look-ups read
// from data.dat: the sections, switches, groups, flags and signals of
// [Data_Sl_Sekz] and the sections and end of [Data_Put].  A bad one is a
// data error of its block ("Неверный формат блока данных Data_Sl_Sekz в
// data.dat"): shown, Oshibka_Dannih set, false returned.
bool ProvDannyeSekz(Model& m, IDialogs& dialogs);

}  // namespace railway
