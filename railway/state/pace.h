#pragma once
// The pace controls of the simulated clock: starting it, faster, real
// speed, back to the remembered speed-up, the pause, and the steps still
// owed dropped.  The step driver (railway/step.h) runs the passes at this
// pace; the console and every dispatcher message only call these.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <cstdint>

namespace railway {

// Behind by more than this, the driver catches up at one due step per
// kCatchUpMs.
inline constexpr std::uint32_t kLagLimitMs = 150;
inline constexpr std::uint32_t kCatchUpMs = 70;

// The steps still owed are dropped: the next one is due 100 ms after now.
void SbrosDolga(SimClock& c, std::uint32_t now);

// Starts the clock (after start-up or the start-date dialog): both tick
// bases are set to the current tick count.
void StartClock(Sim& sim);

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
