#pragma once
// What the duty-officer task dialog does with the dispatcher's choice, apart
// from its window: the track code of each track button per station, the
// OK button's routing of an operation at a station to the task checks with
// the built-in section's fixed throat records, approach sections, switch
// groups and stretches (and the few checks of its own that come first), the
// Cancel button, and the text of the list of current tasks.
//
// The dialog is made for the stations 1, 3, 5, 7 and 12 of the built-in
// section whatever the data set; a fixed number that the loaded data lacks
// refuses the task as a data error.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <string>

namespace railway {

// The eleven track buttons, top to bottom (RadioButton8, 6, 4, 2, 1, 3, 5,
// 7, 9, 11, 13).
inline constexpr int kKnopokPuti = 11;

// The track code of track button `knopka` (0..10) at the dialog's station
// (Vspom1); 0 where the button gives no track.
int KodPutiKnopki(int stanz, int knopka);

// The six operations of the dialog.
enum class Operaciya { PriemCh, OtprCh, ProhCh, PriemNCh, OtprNCh, ProhNCh };

// OK: the operation at the station with the checked track; at Ульт-Ягун
// noyabrsk says the direction "на(с) Ноябрьск(а)" is checked rather than
// "на(с) Нижневартовск(а)".  An operation the station does not offer does
// nothing.
void ZadanieDSP(Sim& sim, int stanz, Operaciya op, bool noyabrsk, int put);

// Cancel: clears every task of the station's throats (with the direction
// request of its stretch that the task made) and says whether there were any.
void OtmenitZadaniya(Sim& sim, int stanz);

// The list of the station's current tasks, lines ended by LF CR, "нет"
// when there are none.  A reception and a departure on one track with one
// parity through the two throats are one pass-through line.
std::string TekushieZadaniya(Sim& sim, int stanz);

}  // namespace railway
