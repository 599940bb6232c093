#pragma once
// The program's own error boxes, shared by every part of the simulation.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <string>

namespace railway {

// A number as four upper-case hexadecimal digits ("00AB"), as section
// numbers stand in the messages.
std::string Hex4(unsigned v);

// A system-modal error box with the caption and the error icon.
BoxRequest ErrorBox(std::string text, std::string caption);

// A fault found while the simulation runs: the simulation is paused first
// (a paused one stays paused), then the system-modal error box is shown.
void PauseAndShowError(Sim& sim, std::string text, std::string caption);

// A box that the dispatcher's own action raises (a refusal of his order or
// formation, his words on the radio, every dispatcher's message): the
// section first returns to real speed, remembering the speed-up for
// Backspace, so that it never runs on unseen at x 500 while he reads; it
// then runs on under the box at real speed.  True for OK or Yes.
bool PokazatDispetcheru(Sim& sim, BoxRequest box);

// The refusal of a dispatcher's action: such a box, the system-modal error
// box captioned "Ошибка!".
void Otkaz_Dispetcheru(Sim& sim, std::string text);

}  // namespace railway
