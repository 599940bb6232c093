#pragma once
// The root of one running simulation: the model of the loaded section, the
// services it reaches the outside through, and the state of each part of
// the simulation.  Tests create one, load a section into it and drive it.
#include "railway/no_qt.h"

#include "railway/model.h"
#include "railway/raster.h"
#include "railway/services.h"

namespace railway {

struct Services {
    IDialogs* dialogs = &nullDialogs;
    ISound* sound = &nullSound;
    IRandom* random = &defaultRandom;
    IPause* pause = &defaultPause;

    NullDialogs nullDialogs;
    NullSound nullSound;
    LcgRandom defaultRandom;
    CountingPause defaultPause;
    Services() : dialogs(&nullDialogs), sound(&nullSound), random(&defaultRandom), pause(&defaultPause) {}
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
};

struct Sim {
    Model M;
    Services S;
    Raster Scheme;  // the mnemonic scheme, palette indexes

    // Indication: 1 during the on phase of lamp blinking (saved with the
    // clock); 1 while the highlight of the selected station is shown (not saved).
    std::uint8_t Mig_Vkl = 0;
    std::uint8_t Podsvet_Vkl = 0;
    // The station selected for control, 0 none.
    std::uint8_t Nom_Vibr_Stanz = 0;

    int Random(int n) { return S.random->Random(n); }
};

}  // namespace railway
