#pragma once
// The station automation of the built-in section (data set 1): the duty
// officers carry out the tasks of the twelve station throats, once a step,
// through the automatic reception and departure (railway/stations/reception_departure.h)
// with the fixed sections, lamps and special-state bytes of each throat.
// The routines it shares with the rest of the program are in
// railway/stations/automation.h.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

namespace railway {

// The throat slots of the built-in section ([Data_Gorl_Stanz] in file order).
inline constexpr int kSlotNV = 0;          // Нижневартовск-I towards stretch 1
inline constexpr int kSlotUYNijn = 1;      // Ульт-Ягун towards Нижневартовск (stretch 6)
inline constexpr int kSlotUYNoyab = 2;     // Ульт-Ягун towards Ингуягун / Ноябрьск (stretch 12)
inline constexpr int kSlotUYSurgut = 3;    // Ульт-Ягун towards Сургут (stretch 7)
inline constexpr int kSlotSurgut0 = 4;     // Сургут towards stretch 11
inline constexpr int kSlotSurgut1 = 5;     // Сургут, entry over 311
inline constexpr int kSlotNVTupik19 = 6;   // Нижневартовск-I, far dead end 19
inline constexpr int kSlotNVTupik15 = 7;   // Нижневартовск-I, near dead end 15
inline constexpr int kSlotMegion0 = 8;     // Мегион towards stretch 2
inline constexpr int kSlotMegion1 = 9;     // Мегион towards stretch 3
inline constexpr int kSlotLangepas0 = 10;  // Лангепас towards stretch 4
inline constexpr int kSlotLangepas1 = 11;  // Лангепас towards stretch 5

// The group bytes (Osob_Sost) of the built-in section's station throats:
// the byte whose track code the throat's switch group leads to.
inline constexpr int kGruppaMegion0 = 11;    // section 50, towards stretch 2
inline constexpr int kGruppaMegion1 = 12;    // section 51, towards stretch 3
inline constexpr int kGruppaManevr = 13;     // the shunting engine of Лангепас
inline constexpr int kGruppaLangepas0 = 14;  // section 112, towards stretch 4
inline constexpr int kGruppaLangepas1 = 15;  // section 128, towards stretch 5

// The automation step: called by the step only with data set 1.
void Avto_DSP(Sim& sim);

}  // namespace railway
