#pragma once
// The two terminal stations of the built-in section (data set 1), Сургут
// (12) and Нижневартовск-I (1), and the end of a train's run at Мегион,
// Лангепас and Ульт-Ягун.  Their duty officers put a train that arrives on
// the terminal's entry onto a free station track by a reception task of
// their own (the automation then sets the route), announcing it or asking
// the dispatcher first; send a train whose stop is over out along a fixed
// exit route; and uncouple the locomotive of a train that has stood 15
// minutes at its destination among stations 3, 5 and 7.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <cstdint>

namespace railway {

// Terminal countdown of a throat slot (TRec_Zadan_DSP::Taimer_Avto).
inline constexpr std::uint8_t kTerminalOtkaz = 253;      // the dispatcher refused the track (Сургут)
inline constexpr std::uint8_t kTerminalNetPuti = 254;    // no free track
inline constexpr std::uint8_t kTerminalReshenie = 255;   // the decision is being made

// The terminal step, after the automation; called only with data set 1.
void Konci_Uchastka(Sim& sim);

}  // namespace railway
