#pragma once
// The root of one running simulation: the model of the loaded section, the
// services it reaches the outside through, and the state of each part of
// the simulation.  Tests create one, load a section into it and drive it.
#include "railway/common/no_qt.h"

#include "railway/state/clock.h"
#include "railway/model/model.h"
#include "railway/common/raster.h"
#include "railway/common/services.h"
#include "railway/state/train_graphs.h"

#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace railway {

struct Services {
    IDialogs* dialogs = &nullDialogs;
    ISound* sound = &nullSound;
    IRandom* random = &defaultRandom;
    IPause* pause = &defaultPause;
    ITickSource* ticks = &steadyTicks;
    ITrainGraphs* graphs = &nullGraphs;  // the train graphs (railway/state/train_graphs.h)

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
void Pause(Sim& sim);  // railway/state/pace.h
class IPlanOcheredi;   // railway/timetable/plan.h
class IZadanDSP;       // railway/state/messages.h
class IFormirovanie;   // railway/traffic/formation.h
// The approach queues' connection for the plan (railway/traffic/queues.cpp).
std::shared_ptr<IPlanOcheredi> SozdatPlanOcheredi(Sim& sim);

// The settings that the approach queues and the random formation read
// (the settings window's check box and spin edits).  Until the settings
// window is connected they live here; random formation is off by default,
// the others hold the settings window's defaults.
struct NastroikiPodhoda {
    bool Avtom_Formir = false;   // CheckBox_Avtom_Formir
    int Max_Opozd_Pass = 2;      // SpinEdit_Max_Opozd_Pass, hours
    int Max_Opozd_Gruz = 5;      // SpinEdit_Max_Opozd_Gruz, hours
    int Sr_Opozd_Pass = 2;       // SpinEdit_Sr_Opozd_Pass, approach delays per day and queue
    int Sr_Opozd_Gruz = 5;       // SpinEdit_Sr_Opozd_Gruz
    int Avt_Form_Nij = 2;        // SpinEdit_Avt_Form_Nij, pairs per day
    int Avt_Form_Sever = 5;      // SpinEdit_Avt_Form_Sever, pairs per day
};

// The settings the program starts with: the settings window makes its
// controls with these values, which are so also the defaults of a Molk.ini
// that lacks them; random formation is on.
inline constexpr NastroikiPodhoda kNastroikiProgrammy{true, 2, 5, 2, 5, 2, 5};

// The settings of the settings file that the simulation reads as it runs
// (the settings window's controls; the window writes them here).  The
// autosave interval lives in the clock (SimClock::Sohr_Kajd_Min), the two
// duty-officer settings in Sim (CheckBox_Golos, CheckBox_Dokl).
struct NastroikiFaila {
    bool Sohr_Kajd = true;   // CheckBox_Sohr_Kajd: numbered copies of the save file
    int Vsego_Zagr = 10;     // SpinEdit_Vsego_Zagr, 1..99: how many numbered copies
    bool Sohr_GID = true;    // CheckBox_Sohr_GID: daily archive of the executed graph
    int Vsego_File = 10;     // SpinEdit_Vsego_File, 1..99: how many daily graph files
};

class ISaveDisk;  // railway/savefile/save.h

// The saved state (railway/savefile/save.h): the save header of this run, the
// snapshot of the last whole simulated second, and where the files go.
struct SohrSostoyanie {
    // Sohr_Zagol: filled from "Save.sav" at start-up (zero without one),
    // refilled before every snapshot; bytes 19-25 carry the run settings.
    std::array<std::uint8_t, 26> Sohr_Zagol{};
    // Sohr_Potok: the snapshot of the last whole second; until the first
    // one is made, the file a restore read, or empty in a fresh run.
    std::string Sohr_Potok;
    // The folder of the save files and the graph pictures; empty = the
    // current directory.
    std::filesystem::path Papka;
    // How the save files reach the disk (the program puts the real disk
    // here); null: the saves stay in memory, as in headless runs and tests.
    ISaveDisk* Disk = nullptr;
    // The files whose failure to be written has been said (the state that
    // does not fit counts as "Save.sav"); a file leaves when a write of it
    // succeeds, so that each failure is said once, not at every autosave.
    std::set<std::string> Otkaz_Skazan;
    // Why the last snapshot is of an earlier second: the state now does
    // not fit the file's counts ("" when the snapshot is the last second's).
    std::string Ne_Pomeshaetsya;
    // The failure handler is at work (its box is open).
    bool V_AppError = false;
};

struct Sim {
    // The default pause hook stops this simulation's clock.
    Sim() {
        S.defaultPause.then = [this] { Pause(*this); };
        PlanOcheredi_Svyaz = SozdatPlanOcheredi(*this);
        PlanOcheredi = PlanOcheredi_Svyaz.get();
    }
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
    // queues); the simulation's own queues unless a test puts another here.
    IPlanOcheredi* PlanOcheredi = nullptr;
    // The duty-officer task dialog (closing it, its departure check); null
    // until the dialog is connected: nothing to close, no departure possible.
    IZadanDSP* ZadanDSP = nullptr;
    // Settings: the duty officers call with their voices (CheckBox_Golos)
    // and report arrivals, departures and passings (CheckBox_Dokl).
    bool CheckBox_Golos = true;
    bool CheckBox_Dokl = true;
    std::shared_ptr<IPlanOcheredi> PlanOcheredi_Svyaz;
    // What train formation asks of the console (track choice, the
    // destination dialog, announcements); null = the defaults of
    // railway/traffic/formation.h, which ask nobody.
    IFormirovanie* Formirovanie = nullptr;
    NastroikiPodhoda Nastroiki;
    NastroikiFaila Nastroiki_Faila;
    // Number of the last driver order (the driver order dialog); saved in
    // byte 18 of the save header.
    std::uint8_t Nom_Prikaza = 0;
    SohrSostoyanie Sohr;
    // The train step is moving its trains (railway/trains/movement.h): a step run
    // nested inside one of its boxes moves none.
    bool Dvijenie_Idet = false;

    int Random(int n) { return S.random->Random(n); }
};

}  // namespace railway
