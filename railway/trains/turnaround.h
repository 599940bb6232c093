#pragma once
// Changing a standing train in place: turning it round (its tail becomes its
// head), uncoupling its locomotive, alone or with cars, from the front of
// the train (the front becomes a shunting engine, the rest standing cars),
// and coupling a locomotive back onto the front of standing cars.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

namespace railway {

// A car counts 140 dm, a locomotive 360 dm.
inline constexpr int kDlinaVagona = 140;
inline constexpr int kDlinaLokomotiva = 360;
// Consist kind of an uncoupled locomotive.
inline constexpr std::uint8_t kTipOtcep = 12;

// Turns a standing train round: the direction, the head and tail sections
// and their distances, the head position and the direction bytes of the
// sections under the train.  A moving train is refused with its error (the
// simulation pauses first) and stays as it was.
void Razvorot(Sim& sim, TRec_Poezd& t);

// Uncouples the locomotive with `cars` cars (0 = the locomotive alone) from
// the front of a standing train whose head and tail are in one section: the
// front becomes a new shunting engine appended to the train list, the rest
// standing cars.  Returns the new engine, or null when refused (a moving
// train, head and tail apart, a cut not shorter than the train), after the
// refusal's error; the train then stays as it was.
TRec_Poezd* Otcepka(Sim& sim, TRec_Poezd& t, int cars);

// Couples the shunting engine `lokomotiv` (a locomotive alone) onto the
// front of the standing cars `vagony`, undoing an uncoupling: the train
// takes the cars' place lengthened by the locomotive ahead of them, in the
// cars' direction, with the cars' consist and weight; the engine's and the
// cars' records leave the list and the train, a freight train with the
// number, origin and destination given, is appended with its speed-chart
// band, standing.  Returns the train, or null when it cannot be done (either
// moving, not a shunting engine of one locomotive and standing cars, the
// cars not wholly on one section, no room for the locomotive ahead of them
// on their section); nothing changes then.
TRec_Poezd* Scepka(Sim& sim, TRec_Poezd& vagony, TRec_Poezd& lokomotiv, int nomer, int st_otpr, int st_nazn);

}  // namespace railway
