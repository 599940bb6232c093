#pragma once
// The program's own error boxes, shared by every part of the simulation.
#include "railway/no_qt.h"

#include "railway/sim.h"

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

}  // namespace railway
