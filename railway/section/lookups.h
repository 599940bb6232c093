#pragma once
// The look-ups that belong to the model lists: the switch and station of a
// switch section, a departure task at a throat, the count of moving trains,
// the train whose head is on a section and the train of a number.
//
// A look-up that finds nothing says so to its caller (std::nullopt or -1),
// so that no caller goes on with an index that does not exist.  Those that
// report a miss first pause the simulation, then show their message.  A
// train that has left the line while a walk over the list was in progress
// (kind kVidUdalen, freed when the walk ends) is found by none of them.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <cstdint>
#include <optional>
#include <string>

namespace railway {

// The switch number of the first switch-section record of the section
// (TStrel.VichNomStr).  A section that is no switch section pauses, shows
// "п/п Strel.VichNomStr - секция XXXXH не относится к стрелке" and gives
// nullopt (the old result 0: value_or(0)).
std::optional<std::uint8_t> VichNomStr(Sim& sim, std::uint16_t sekz);

// The station of that record (TStrel.VichNomStanz), with its own message.
std::optional<std::uint8_t> VichNomStanz(Sim& sim, std::uint16_t sekz);

// The first switch-section record of the section, or null; silent.
const TRec_Data_Str* DataStrSekz(const Model& m, std::uint16_t sekz);

// A departure task to the track exists at a throat of the station in the
// direction (TZadan_DSP.Est_Zadan_Otpr): Stanz, Napr, Put match and the
// task's parity equals the direction.
bool Est_Zadan_Otpr(const Model& m, std::uint8_t stanz, std::uint8_t napr, std::uint8_t put);

// The number of trains of kind 1..5 (flag 0: trains and shunting engines)
// or 1..4 (flag not 0: trains only) (TPoezd.Kol_Aktivnih).
int Kol_Aktivnih(const Model& m, int flag);

// The first train record whose head is on the section decides
// (TPoezd.Find_Gol): its index when mode 0 and its kind is 1..5, or mode 1
// and its kind is above 5; otherwise, and when no head is there, -1.
long long Find_Gol(const Model& m, std::uint16_t sekz, int mode);

// The index of the first record of kind other than 0 with the number
// (TPoezd.Find_index_nom_poezd); with tolko_poezda, of the first train on
// the line (kinds 1..5: standing cars keep the number of the train they
// were cut from).  None: pauses, shows
// "п/п Poezd.Find_index_nom_poezd - не найден номер поезда N" in the
// standard error dialog and gives nullopt.
std::optional<std::size_t> Find_index_nom_poezd(Sim& sim, std::uint16_t nomer, bool tolko_poezda = false);

}  // namespace railway
