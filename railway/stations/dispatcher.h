#pragma once
// The duty officers' routine reports (the dispatcher's messages they go
// through: railway/state/messages.h).
//
// Doklady_DSP is the duty officers' routine work, every step right after the
// train step: a short while after a train arrives at, leaves or passes a
// staffed station the officer reports it; five minutes before a standing
// train's required stop ends the officer reports it ready and asks whether
// to send it, and on a yes gives the departure task.
#include "railway/common/no_qt.h"

#include "railway/state/messages.h"
#include "railway/state/sim.h"

#include <cstdint>
#include <string>

namespace railway {

// The duty officers' reports and questions, every 100-ms step after the
// train step; each train is served once a second, in its phase.
void Doklady_DSP(Sim& sim);

}  // namespace railway
