#pragma once
// The duty officers' routine reports (the dispatcher's messages they go
// through: railway/state/messages.h).
//
// Doklady_DSP is the duty officers' routine work, every step right after the
// train step: a short while after a train arrives at, leaves or passes a
// staffed station the officer reports it; five minutes before a standing
// train's required stop ends the officer reports it ready and asks whether
// to send it, and on a yes gives the departure task.
//
// While an officer's question is on the screen the station is busy
// (VoprosNaEkrane); the automation's questions count on the same mark.
#include "railway/common/no_qt.h"

#include "railway/state/messages.h"
#include "railway/state/sim.h"

#include <cstdint>
#include <string>

namespace railway {

// A question of a station's duty officer is on the screen while one of
// these lives: the station's busy count `Zanyat_DSP` (not saved) counts the
// open boxes, which nest when steps run under a box.  A state that means
// "asked, waiting for the answer" found while the count is 0 belongs to a
// run restored from a save made under the box: nobody is asked any more,
// and the question must be put again.
class VoprosNaEkrane {
public:
    VoprosNaEkrane(Sim& sim, int stanz)
        : st_(sim.M.Stanz.Has(stanz) && stanz > 0 ? &sim.M.Stanz.GetItem(stanz) : nullptr) {
        if (st_) ++st_->Zanyat_DSP;
    }
    ~VoprosNaEkrane() {
        if (st_ && st_->Zanyat_DSP > 0) --st_->Zanyat_DSP;
    }
    VoprosNaEkrane(const VoprosNaEkrane&) = delete;
    VoprosNaEkrane& operator=(const VoprosNaEkrane&) = delete;
    static bool Est(const Sim& sim, int stanz) {
        return sim.M.Stanz.Has(stanz) && stanz > 0 && sim.M.Stanz.GetItem(stanz).Zanyat_DSP != 0;
    }

private:
    TRec_Stanz* st_;
};

// The duty officers' reports and questions, every 100-ms step after the
// train step; each train is served once a second, in its phase.
void Doklady_DSP(Sim& sim);

}  // namespace railway
