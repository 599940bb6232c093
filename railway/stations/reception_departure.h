#pragma once
// The duty officer carrying out the task of one station throat: receive the
// next train on the task's track, or send the train on the track out onto
// the stretch.  Once a second, in the task's phase, the officer waits for
// the right moment, sets the route himself (sections locked, the special
// state that names the track, the signal opened), asks the dispatcher for a
// departure permission while there is none, and tells the dispatcher when
// a train cannot be taken as the task says.  The station automation calls
// these with the fixed sections and lamps of each throat.
//
// A task is done when its track, parity, countdown and phase are 0; a
// countdown of 255 suspends it until the dialog gives a new one.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <cstdint>

namespace railway {

// Countdown of a suspended task.
inline constexpr std::uint8_t kZadanieOtlojeno = 255;

// The reception of throat task `zadanie` (its record index).  a: the throat
// section behind the entry section through which the track is reached; b:
// the entry section just behind the entry signal (may be a itself); g: the
// Osob_Sost byte that selects the received track; pereg: the stretch before
// the entry (0 none); svetofor: the entry signal's lamp.  True when the
// reception route was set in this call.
bool Vip_Zadan_DSP_priem(Sim& sim, int zadanie, int a, int b, int g, int pereg, int svetofor);

// The departure of throat task `zadanie` over the throat's stretch.  True
// when the departure route was set in this call.
bool Vip_Zadan_DSP_otpr(Sim& sim, int zadanie);

// Clears a task (carried out or cancelled).
void SnyatZadanie(TRec_Zadan_DSP& z);

// The lamp of the station's departure permission for direction napr
// ([Data_Graph_Fragm] word 9 for 0, word 10 for 1); 0 none.
int LampaRazresheniya(const Sim& sim, int stanz, int napr);

}  // namespace railway
