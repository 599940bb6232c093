#pragma once
// Routes on the built-in section for a state to be saved that holds both
// route tables: a departure set at Ульт-Ягун from track I (an established
// route once its 15 s have passed) and a reception entered at Н-Вартовск II
// a step before the state is taken (a pending command).  Used by the save
// tests and by the seeds of the save reader's fuzz target.
#include "railway/interlocking/interlocking.h"
#include "railway/state/sim.h"
#include "railway/step.h"

namespace railway::testing {

inline void MarshrutyDlyaSohraneniya(Sim& sim) {
    VibrStanz(sim, 7);
    NajatieKnopki(sim, 31);
    NajatieKnopki(sim, 41);
    for (int i = 0; i < 150; ++i) Takt(sim);
    VibrStanz(sim, 2);
    NajatieKnopki(sim, 11);
    NajatieKnopki(sim, 21);
    Takt(sim);
}

}  // namespace railway::testing
