#pragma once
// The simulation step and its driver: one pass advances the simulated
// section by a tenth of a second, in one fixed order of routines; the
// driver runs passes against the real-time tick counter at the pace that
// the pace controls set (railway/state/pace.h, included here: the console
// calls both).
#include "railway/common/no_qt.h"

#include "railway/state/pace.h"
#include "railway/state/sim.h"

namespace railway {

// The handler of every timer event.  Runs the due step with its speed-up
// passes, or nothing; returns the number of passes run.
int Timer1Timer(Sim& sim);

// One pass: a tenth of a second of the whole simulation.
void Takt(Sim& sim);

}  // namespace railway
