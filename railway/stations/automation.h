#pragma once
// The automation of the built-in section (data set 1): the duty officers
// of its staffed stations carrying out their throat tasks, the two exits of
// Ульт-Ягун kept from crossing, the shunting engine of Лангепас, and the
// passing loop Ингуягун with station 14 before it.  The three routines
// that serve it and train formation (the order of Ульт-Ягун's tracks
// across the station, the jam check of the Ингуягун line and the choice of
// a free receiving track) are in railway/traffic/station_tracks.h.
//
// Every number in here (sections, lamps, switches, throat slots, special
// state bytes) belongs to the built-in section's data set.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"
#include "railway/traffic/station_tracks.h"

namespace railway {

// ------------------------------------------------ parts of the automation

// The shunting engine of Лангепас, once a step: an engine uncoupled from
// cars on one of the station's tracks runs out onto the throat section 112,
// is given a free track, turns round after two minutes there and runs onto
// that track; a minute later it goes back over 112 for cars that wait on
// the station's tracks and couples onto their front, and they leave as an
// empty freight train towards Нижневартовск-I (railway/stations/langepas.cpp).
void Manevry_Langepas(Sim& sim);

// The passing loop Ингуягун and station 14's exits towards it, once a step:
// odd trains on the siding sent on towards Ульт-Ягун (process A), odd trains
// approaching from station 14 passed through or received (B), even trains
// sent out of the siding towards station 14 (C), even trains from Ульт-Ягун
// received on the siding (D), and station 14's odd departures (E); the
// dispatcher is asked where a duty officer would ask.
void Processy_Ingyagun(Sim& sim);

}  // namespace railway
