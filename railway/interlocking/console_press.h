#pragma once
// The press routines of the dispatcher console's controls: the station
// buttons' plain press, the route keypad, "Подсвет", the three route-entry
// mode buttons and the two departure permissions.  Every routine begins with
// the press latch, which makes a held key or button act once: a routine that
// finds the latch held does nothing, otherwise it takes it before its work,
// even when that work is then refused (clock stopped, no station selected).
// The console's releases clear it.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <cstdint>

namespace railway {

// Takes the press latch: false when it was already held.
bool VzyatZashchelku(std::uint8_t& Knopka_Najata);

// True when station n is one of the data set's stations.
bool StanzEst(const Sim& sim, int n);

// Plain press of station button n (1..12): selects the station while the
// clock runs.  A station beyond the data set's stations only takes the latch.
void NajatieStanz(Sim& sim, std::uint8_t& Knopka_Najata, int n);

// The route key code of keypad button n (1..16 without 4 and 9), 0 for any
// other number.
int KodMarshKnopki(int n);
// Press of keypad button n: hands its route key code to the route entry.
void NajatieMarshKnopki(Sim& sim, std::uint8_t& Knopka_Najata, int n);

// "Подсвет": the press shows the selected station's highlight while the
// clock runs; the release takes it back and frees the latch, whether or not
// the clock runs.
void NajatiePodsvet(Sim& sim, std::uint8_t& Knopka_Najata);
void OtpuskPodsvet(Sim& sim, std::uint8_t& Knopka_Najata);

// The route-entry mode buttons.  A press sets its mode (and clears the
// other two) only when a station is selected and the clock runs; pressing
// the mode already set sets it again.
enum class Rejim { BezSignala, Otmena, Manevr };
void NajatieRejim(Sim& sim, std::uint8_t& Knopka_Najata, Rejim r);

// "Разр. Ч" (odd = false) and "Разр. Н" (odd = true): with a station
// selected and the clock running, clears the modes; at a station with a
// duty officer on site whose fragment names the permission lamp, lights it
// white and starts the permission's 120-second countdown at the current
// tenth.  A new press while it runs starts it again.
void NajatieRazresh(Sim& sim, std::uint8_t& Knopka_Najata, bool odd);

// Seconds a departure permission lasts.
inline constexpr int kRazreshSek = 120;

}  // namespace railway
