#pragma once
// What the values of a save file may be.  The file carries no checksum and
// no lengths of its own, so a damaged byte, or a save of other data whose
// sizes happen to fit, reads like any other: before the model takes it,
// every value the simulation uses as an index, a state, a direction, a
// phase, a position or a speed is checked against what the loaded section
// allows, and the trains against the track as the saved switches set it.
// A save that passes puts the model in a state the simulation itself could
// have reached there, so running on from it raises no data error.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace railway {

// The records of blocks 2 to 11 as a file holds them: copies of the loaded
// model's lists (for their lengths and the fields that come from data.dat)
// with the saved fields read from the file.
struct SohrBloki {
    TLamp Lamp;
    TStrel Strel;
    TSekziya Sekziya;
    TPereg Pereg;
    std::vector<std::uint8_t> Mig_Sost;
    std::vector<TKomanda> Komandi;
    std::vector<TUst_Marsh> Ust_Marsh;
    TStanz Stanz;
    TZadan_DSP Zadan_DSP;
    std::array<std::uint8_t, 16> Osob_Sost{};
};

// The first value of the save that the section does not allow, in words
// for the tests and the error output ("" when every value is allowed):
// the header, blocks 2 to 11 in `bloki`, the trains of block 12.  The
// model is left as it was (the walks over the track borrow the saved
// switch positions and special states for their time).
std::string ProveritZnacheniya(Sim& sim, const std::array<std::uint8_t, 26>& zagol, const SohrBloki& bloki,
                               const std::vector<TRec_Poezd>& poezda);

}  // namespace railway
