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

    NullDialogs nullDialogs;
    NullSound nullSound;
    LcgRandom defaultRandom;
    Services() : dialogs(&nullDialogs), sound(&nullSound), random(&defaultRandom) {}
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
};

struct Sim {
    Model M;
    Services S;
    Raster Scheme;  // the mnemonic scheme, palette indexes

    int Random(int n) { return S.random->Random(n); }
};

}  // namespace railway
