#pragma once
// The station tracks of the built-in section (data set 1) as train
// formation and the automation of its stations choose them: the order of
// Ульт-Ягун's tracks across the station, the jam check of the Ингуягун line
// and the choice of a free receiving track, which keeps off the tracks that
// the throats' tasks hold.
//
// Every number in here (sections, throat slots, stations) belongs to the
// built-in section's data set.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <array>

namespace railway {

// Ульт-Ягун's tracks in their order across the station: track 1..8 gives
// its position 5, 4, 7, 3, 6, 2, 8, 1; Put_po_Poryadku is the inverse.
// Any other value gives 0 both ways.
int Poryadok_Puti(int put);
int Put_po_Poryadku(int poryadok);

// Counters of trains by direction: [0] even, [1] odd.
using SchetPoezdov = std::array<int, 2>;
// Adds 1 to the counter of the direction when the section is occupied by a
// movement of that direction with a train's head on it.
void Uchet_Poezda(Sim& sim, int sekz, int napr, SchetPoezdov& schet);

// False when the Ингуягун line would be jammed: with the asking train
// counted as odd (flag 1) or even (flag 0), both directions then hold more
// than one train.
bool Prov_Zator_Ingu(Sim& sim, int flag);

// A free track of the station for a train of the kind (1 freight ..
// 5 shunting), filter 0 any track, 1 codes above 100, 2 codes below 100;
// its track code, or 0 when none (always 0 with any data set other than 1,
// and at stations other than 1, 5, 7 and 12).
int Vibor_Puti(Sim& sim, int stanz, int vid, int filtr);
// The track is reserved by a task of the station's throats (station 1:
// slots 0, 6, 7, and track 1 while slot 0 holds a long track; 5: 10, 11;
// 7: 1, 2, 3; 12: 4, 5), so that the choice above never gives it.
bool Put_Pod_Zadaniem(const Sim& sim, int stanz, int kod);

}  // namespace railway
