#pragma once
// The consistency of the trains with the track on the built-in section,
// checked again and again in long runs:
// - every record of kinds 1-6 reaches from its head back to its tail along
//   the track as it is set now, and the sections it covers add up to its
//   length exactly;
// - every section under a record is occupied, and every occupied section
//   lies under one;
// - under a train of kinds 1-4 the sections carry its direction, except
//   where a shunting movement or standing cars share them;
// - a train of kinds 1-4 with its head on a stretch runs in the stretch's
//   direction;
// - the head position of every record is the kilometre point of its head on
//   the line (the joints of the section walked once from Сургут);
// - no switch turns under a record: a record that lay on one of the
//   switch's own sections at the last check and lies there still has seen
//   no change of its position (exact when checked after every step).
#include "railway/state/sim.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace railway::testing {

class ProverkaVstroennogo {
public:
    // The kilometre points are taken from the built-in section's data file
    // (build/run/data.dat), loaded apart from the run they check.
    explicit ProverkaVstroennogo(Sim& sim);
    // The faults found, empty when none.
    std::string Proverit();

private:
    Sim& sim_;
    std::map<std::pair<int, int>, long> styki_;  // (section, next in direction 0) -> position
    // Per switch: its own sections, its position and the records on those
    // sections at the last check.
    struct Strelka {
        std::vector<int> sekcii;
        int polojenie = -1;
        std::set<std::pair<const TRec_Poezd*, int>> pod;  // (record, number)
    };
    std::map<int, Strelka> strelki_;
    long Styk(int a, int b) const;
    // Position of the end of section s in direction d, -1 when unknown.
    long Konec(int s, int d);
};

}  // namespace railway::testing
