#pragma once
// The root of one running simulation: the model of the loaded section, the
// services it reaches the outside through, and the state of each part of
// the simulation.  Tests create one, load a section into it and drive it.
#include "railway/no_qt.h"

#include "railway/clock.h"
#include "railway/model.h"
#include "railway/raster.h"
#include "railway/services.h"
#include "railway/train_graphs.h"

namespace railway {

struct Services {
    IDialogs* dialogs = &nullDialogs;
    ISound* sound = &nullSound;
    IRandom* random = &defaultRandom;
    IPause* pause = &defaultPause;
    ITickSource* ticks = &steadyTicks;
    ITrainGraphs* graphs = &nullGraphs;  // the train graphs (railway/train_graphs.h)

    NullDialogs nullDialogs;
    NullSound nullSound;
    LcgRandom defaultRandom;
    CountingPause defaultPause;
    SteadyTicks steadyTicks;
    NullTrainGraphs nullGraphs;
    Services()
        : dialogs(&nullDialogs), sound(&nullSound), random(&defaultRandom), pause(&defaultPause), ticks(&steadyTicks),
          graphs(&nullGraphs) {}
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
};

struct Sim;
void Pause(Sim& sim);  // railway/step.h
class IPlanOcheredi;   // railway/plan.h
class IZadanDSP;       // railway/dispatcher.h

struct Sim {
    // The default pause hook stops this simulation's clock.
    Sim() { S.defaultPause.then = [this] { Pause(*this); }; }
    Sim(const Sim&) = delete;
    Sim& operator=(const Sim&) = delete;

    Model M;
    Services S;
    Raster Scheme;  // the mnemonic scheme, palette indexes
    SimClock Clock;       // simulated clock, pace and the step's own counters
    StationSelect Vibor;  // the route entry at the selected station and its lapse

    // Indication: 1 during the on phase of lamp blinking (saved with the
    // clock); 1 while the highlight of the selected station is shown (not saved).
    std::uint8_t Mig_Vkl = 0;
    std::uint8_t Podsvet_Vkl = 0;
    // The station selected for control, 0 none.
    std::uint8_t Nom_Vibr_Stanz = 0;
    // 1 when the console shows the scheme on the second of two full-HD
    // monitors; the dispatcher's message boxes then stay on the default desktop.
    std::uint8_t Dva_Monitora = 0;
    // Where the formation plan hands the trains it queues (the approach
    // queues); null until the queues are connected.
    IPlanOcheredi* PlanOcheredi = nullptr;
    // The duty-officer task dialog (closing it, its departure check); null
    // until the dialog is connected: nothing to close, no departure possible.
    IZadanDSP* ZadanDSP = nullptr;
    // Settings: the duty officers call with their voices (CheckBox_Golos)
    // and report arrivals, departures and passings (CheckBox_Dokl).
    bool CheckBox_Golos = true;
    bool CheckBox_Dokl = true;
    // The train step is moving its trains (railway/movement.h): a step run
    // nested inside one of its boxes moves none.
    bool Dvijenie_Idet = false;

    int Random(int n) { return S.random->Random(n); }
};

}  // namespace railway
