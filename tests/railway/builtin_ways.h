#pragma once
// Walking every way of a loaded section with the topology look-ups: the
// next sections a movement can meet from a section (each switch position
// and special state the data set 1 rules can set), and the kilometre point
// of every joint between two sections reached from Сургут's tracks.  Used
// by the built-in section's consistency tests and by the checker of long
// runs on it.
#include "railway/state/sim.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace railway::testing {

// The station tracks of a station: (code, section), [Data_Put] rows of every category.
std::vector<std::pair<int, int>> TracksOf(const Model& m, int station);

struct Step {
    int next;    // 0 = the track ends
    int lengthDm;
};

// Every way on from section s in direction d for a movement that came from
// prev (0 = unknown): each switch position and special state the look-ups
// can meet, with the length of s on that way.  Leaves every switch normal
// and every special state 0.
std::vector<Step> Ways(Sim& sim, int s, int d, int prev);

// Kilometre points: every joint between two sections gets one position
// (dm from the line's zero) by walking every way from Сургут's tracks,
// whose ends in direction 1 lie at km 697.78.
struct Joints {
    std::map<std::pair<int, int>, long> at;  // (section, next in direction 0) -> position
    std::vector<std::string> faults;         // joints reached with two positions
    std::set<int> reached;
    long At(int a, int b) const {
        auto it = at.find({a, b});
        return it == at.end() ? -1 : it->second;
    }
};
Joints WalkKilometres(Sim& sim);

}  // namespace railway::testing
