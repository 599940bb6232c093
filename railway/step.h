#pragma once
// The simulation step and its driver: one pass advances the simulated
// section by a tenth of a second, in one fixed order of routines; the
// driver runs passes against the real-time tick counter at the chosen
// speed-up.  The pace controls (faster, real speed, back to the remembered
// speed, pause) live here too, so that the console only calls them.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

namespace railway {

// Starts the clock (after start-up or the start-date dialog): both tick
// bases are set to the current tick count.
void StartClock(Sim& sim);

// The handler of every timer event.  Runs the due step with its speed-up
// passes, or nothing; returns the number of passes run.
int Timer1Timer(Sim& sim);

// One pass: a tenth of a second of the whole simulation.
void Takt(Sim& sim);

// Faster by one speed-up level (up to x 500); only while the clock runs.
void PaceFaster(Sim& sim);
// Back to real speed, remembering the speed-up for PaceBack and dropping the
// steps still owed; only while the clock runs and sped up.  Every dispatcher
// message calls it first.
void PaceReal(Sim& sim);
// Back to the speed-up that PaceReal remembered; only while running at real speed.
void PaceBack(Sim& sim);
// The pause key: pauses a running clock, resumes a paused one (at real
// speed, without making up the paused time).
void PauseToggle(Sim& sim);
// The pause that look-ups and internal errors call before their message:
// stops a running clock; a paused clock stays paused.
void Pause(Sim& sim);
// The steps still owed are dropped: the next one falls due 100 ms from now.
// The console calls it when the last box holding the steps is answered, so
// that the time the box held the section is not made up afterwards.
void DropOwedSteps(Sim& sim);

}  // namespace railway
