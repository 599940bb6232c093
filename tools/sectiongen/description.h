#pragma once
// The readable description of a section (data/builtin/*.txt) as the
// generator holds it, and its parser.
//
// The description is line based: '#' starts a comment, a line is a keyword
// followed by a number or two and key=value pairs; values with blanks are
// written in double quotes.  A number followed by '!' is fixed by the
// program's rules for this section (a section, signal, lamp or switch that
// the automation names); the '!' is kept only so that the description shows
// which numbers must not be moved.  "auto" leaves a lamp to the generator.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace sectiongen {

struct DescError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A lamp reference: a given number, or one the generator assigns.
struct LampRef {
    bool automatic = false;
    int number = 0;  // 0 = none (when not automatic)
    bool Present() const { return automatic || number != 0; }
};

// Where a section leads in one direction.
struct Lead {
    enum Kind { None, Fixed, Switch, Group, Flag } kind = None;
    int next = 0;     // Fixed: the next section; Switch/Flag: straight; Group: reference track
    int side = 0;     // Switch/Flag: diverging next section
    int number = 0;   // switch number, group or flag byte
};

struct Section {
    int number = 0;
    int station = 0;        // 0 = on a stretch
    int length = 0;         // metres, straight
    int sideLength = 0;     // metres on the diverging branch, 0 = none
    Lead lead[2];
    LampRef signal[2];
    bool chosen[2] = {false, false};  // the program picks the way in that direction by special states
    int speed = 80, speedFreight = 80, speedSide = 40;
    LampRef lamp;           // a single lamp ([Data_Sekz]); track rows and switch sections have their own
    // Station track ([Data_Put] row).
    bool isTrack = false;
    int trackCode = 0, category = 3, stripLamps = 2;
    // Place of the track's row among its station's rows (row=); rows without
    // one follow those with one, by section number.
    int rowOrder = -1;
    int line = 0;           // line of the description, for messages
};

struct Station {
    int number = 0;
    std::string name;         // UTF-8
    int voice = 0, dsp = 0, su = 0, plateNumber = 0, marker = 0;
    int stopPass = 0, stopFreight = 0;
    int markEvenKm = 0, markEvenM = 0, markOddKm = 0, markOddM = 0;
    int placeX = 0, placeY = 0, lift = 0, separator = 0, gap = 0;
    bool permissions = false;  // РОЧ/РОН lamps
    LampRef roch, ron;
    int branchDy = 0;          // drawing: the second approach on one side comes in on a band this far from the main band
    bool autoRoutes = false;   // train and shunting routes derived from the track layout
    bool someRoutes = false;   // only those routes that the layout allows (no error for the others)
};

struct Stretch {
    int number = 0;
    int left = 0, right = 0;   // stations at the ends (left = the first section's end)
    int first = 0, last = 0;   // sections
    int length = 0;            // metres, spread over the sections
    int join0 = 0, join1 = 0;  // section before the first in direction 0, after the last in direction 1
    LampRef entry0, entry1;    // signals at the first section's end in direction 0, last's in direction 1
    int speed = 80, speedFreight = 80;
    LampRef firstLamp;         // first block lamp (the others follow)
    LampRef arrows[2];         // first lamp of the arrow pair of direction 0 / 1 (its partner follows)
    int leftDy = 0, rightDy = 0;  // drawing: vertical offsets of the ends
    // drawing: the right end is measured from the left station's place, so
    // that the right station's РОЧ lamp is drawn at its other stretch only
    bool plainRight = false;
    int line = 0;
};

struct Thread {
    std::string block;  // pass_even, pass_odd, freight_even, freight_odd
    std::vector<int> numbers;
    int terminal = 0, decoStart = 0, decoEnd = 0;
    struct Stop {
        int station, arrival, departure;
    };
    std::vector<Stop> stops;
    int line = 0;
};

struct PlanRow {
    int due = 0, number = 0, queue = 0, from = 0, origin = 0, destination = 0, consist = 0;
    int firstDate = 0, lastDate = 0, period = 0;
    std::vector<int> list;
};

struct Description {
    int dataSet = 1, graphColours = 1, graphScale = 2;
    int viewWidth = 1880, viewHeight = 1000, clockX = 1700;
    int switches = 0;      // header word 2
    int sectionItems = 0;  // header word 3
    int lampCount = 0;     // Kol_Lamp
    std::map<int, Station> stations;
    std::map<int, std::string> extraNames;  // names of outside stations beyond the section's own
    std::map<int, Section> sections;
    std::map<int, Stretch> stretches;
    std::vector<std::array<int, 3>> throats;
    std::vector<std::array<int, 4>> queues;
    std::array<int, 12> numberRanges{};
    std::vector<std::pair<int, int>> closePairs;  // (signal, section)
    // Lamps on no section, placed on the station's fragment: (lamp, station);
    // those marked at=branch are signals on the station's branch band.
    std::vector<std::pair<int, int>> extraLamps;
    std::set<int> branchLamps;
    // Labels on the panel: where a line leaves the scheme or comes in.
    struct Label {
        int station = 0;
        std::string text;   // UTF-8, capitals of the plate font
        std::string where;  // left, right or branch
    };
    std::vector<Label> labels;
    std::vector<Thread> threads;
    std::vector<PlanRow> plan;
};

// Reads one description file into d (several files may be read in turn).
void ParseFile(const std::string& path, Description& d);

}  // namespace sectiongen
