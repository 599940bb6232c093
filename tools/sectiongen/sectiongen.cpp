// Makes the built-in section's files from its readable description:
// data.dat (all 25 blocks), the panel bitmap Molk.bmp and the sounds under
// Sound/ (bells, message tones and the duty officers' call tones).
//   sectiongen <run folder> <description file>...
// The generated files are never edited by hand: change the description.
#include "description.h"
#include "font.h"
#include "wav.h"

#include "railway/scheme/bmp4.h"
#include "railway/common/raster.h"
#include "railway/scheme/scheme_palette.h"
#include "railway/section/track_names.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <iostream>
#include <set>
#include <sstream>

namespace sectiongen {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what) { throw DescError(what); }

// ---------------------------------------------------------------- text

// UTF-8 to code page 866, as data.dat stores station names.
std::string ToCp866(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        unsigned cp = 0;
        int len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            len = 2;
        } else {
            Fail("station name '" + utf8 + "': only ASCII and Cyrillic letters are written");
        }
        i += static_cast<std::size_t>(len);
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else if (cp >= 0x410 && cp <= 0x42F)
            out += static_cast<char>(0x80 + (cp - 0x410));
        else if (cp >= 0x430 && cp <= 0x43F)
            out += static_cast<char>(0xA0 + (cp - 0x430));
        else if (cp >= 0x440 && cp <= 0x44F)
            out += static_cast<char>(0xE0 + (cp - 0x440));
        else if (cp == 0x401)
            out += static_cast<char>(0xF0);
        else if (cp == 0x451)
            out += static_cast<char>(0xF1);
        else
            Fail("station name '" + utf8 + "': a letter code page 866 has not");
    }
    return out;
}

// ---------------------------------------------------------------- model of the output

struct SwitchSection {
    int section, switchNo, station;
    int common, plus, minus;
};

struct TrackRow {
    int section, firstLamp, count, station, code, category, gap;
};

struct Route {
    int from, to, blinkA, blinkB, start, last;
    std::vector<int> demands;  // position * 100 + switch
};

struct LampPlace {
    int x = 0, y = 0, shape = 0;
};

struct Fragment {
    int left = 0, top = 0, right = 0, bottom = 0, anchorX = 0, anchorY = 0;
};

class LampPool;

struct Built {
    Description d;
    std::shared_ptr<LampPool> pool;          // lamps still free, after the fixed ones
    int stations = 0;
    std::set<int> stretchSections;
    std::vector<SwitchSection> switchSections;
    std::vector<TrackRow> trackRows;
    std::map<int, int> singleLamp;           // section -> lamp ([Data_Sekz])
    std::map<int, std::vector<Route>> routes;  // station -> train routes
    std::map<int, int> routeDemandWords;     // station -> m
    std::vector<int> blinkLamps;             // [Data_Mig_Lamp]
    std::map<int, std::pair<int, int>> arrows;  // stretch -> arrow lamps (direction 0, direction 1)
    std::map<int, int> blockFirst;           // stretch -> first block lamp
    std::map<int, LampPlace> places;         // lamp -> place in Molk.bmp
    std::map<int, Fragment> fragments;       // station -> fragment
    std::map<int, std::map<int, std::pair<int, int>>> keyLamps;  // station -> route key -> (lamp, track section)
    std::vector<std::pair<int, int>> closePairs;
    railway::Raster panel;
};

// ---------------------------------------------------------------- lamps

class LampPool {
public:
    LampPool(int first, int count, const std::set<int>& taken) : first_(first), count_(count), taken_(taken) {}
    // n consecutive free lamp numbers; the first of them.
    int Take(int n) {
        for (int a = first_; a + n <= count_; ++a) {
            bool ok = true;
            for (int k = 0; k < n && ok; ++k) ok = taken_.count(a + k) == 0;
            if (ok) {
                for (int k = 0; k < n; ++k) taken_.insert(a + k);
                return a;
            }
        }
        Fail("no room for " + std::to_string(n) + " more lamps below the lamp count " + std::to_string(count_));
    }

private:
    int first_, count_;
    std::set<int> taken_;
};

void Resolve(LampRef& r, LampPool& pool) {
    if (r.automatic) {
        r.number = pool.Take(1);
        r.automatic = false;
    }
}

// ---------------------------------------------------------------- building

void ExpandStretches(Description& d, std::set<int>& stretchSections) {
    for (auto& [k, s] : d.stretches) {
        const int n = s.last - s.first + 1;
        if (n < 2) Fail("stretch " + std::to_string(k) + ": at least two block sections");
        if (s.length < n) Fail("stretch " + std::to_string(k) + ": length missing");
        for (int i = 0; i < n; ++i) {
            Section sec;
            sec.number = s.first + i;
            sec.length = s.length / n + (i < s.length % n ? 1 : 0);
            sec.lead[0].kind = Lead::Fixed;
            sec.lead[0].next = i == 0 ? s.join0 : sec.number - 1;
            if (sec.lead[0].next == 0) sec.lead[0].kind = Lead::None;
            sec.lead[1].kind = Lead::Fixed;
            sec.lead[1].next = i == n - 1 ? s.join1 : sec.number + 1;
            if (sec.lead[1].next == 0) sec.lead[1].kind = Lead::None;
            if (i == 0) sec.signal[0] = s.entry0;
            if (i == n - 1) sec.signal[1] = s.entry1;
            sec.speed = s.speed;
            sec.speedFreight = s.speedFreight;
            sec.speedSide = 0;
            sec.lamp = LampRef{};  // block lamps come from the stretch
            sec.line = s.line;
            if (!d.sections.emplace(sec.number, sec).second)
                Fail("stretch " + std::to_string(k) + ": section " + std::to_string(sec.number) + " is described twice");
            stretchSections.insert(sec.number);
        }
    }
}

// The lamp numbers that the description gives; a number given for two
// different uses (signals excepted, which tracks of one throat share) is an
// error of the description.
void CollectFixedLamps(const Description& d, std::set<int>& taken) {
    std::map<int, std::string> use;
    auto claim = [&](int lamp, const std::string& what) {
        if (lamp == 0) return;
        taken.insert(lamp);
        auto [it, fresh] = use.emplace(lamp, what);
        if (!fresh && it->second != what)
            Fail("lamp " + std::to_string(lamp) + " is given as " + it->second + " and as " + what);
    };
    auto add = [&](const LampRef& r, const std::string& what) {
        if (!r.automatic) claim(r.number, what);
    };
    for (auto& [n, s] : d.sections) {
        add(s.signal[0], "a signal");
        add(s.signal[1], "a signal");
        add(s.lamp, "the lamp of section " + std::to_string(n));
    }
    for (auto& [n, s] : d.stretches) {
        add(s.entry0, "a signal");
        add(s.entry1, "a signal");
        if (!s.firstLamp.automatic && s.firstLamp.number != 0)
            for (int i = 0; i <= s.last - s.first; ++i)
                claim(s.firstLamp.number + i, "a block lamp of stretch " + std::to_string(n));
        for (int k = 0; k < 2; ++k)
            if (!s.arrows[k].automatic && s.arrows[k].number != 0)
                for (int i = 0; i < 2; ++i)
                    claim(s.arrows[k].number + i, "an arrow lamp of stretch " + std::to_string(n));
    }
    for (auto& [n, s] : d.stations) {
        add(s.roch, "a permission lamp of station " + std::to_string(n));
        add(s.ron, "a permission lamp of station " + std::to_string(n));
    }
    for (auto& p : d.closePairs) claim(p.first, "a signal");
    for (auto& p : d.extraLamps) claim(p.first, "a signal");
}

bool IsSwitchSection(const Section& s) {
    return s.lead[0].kind == Lead::Switch || s.lead[1].kind == Lead::Switch;
}

// The sections that one may reach from s in direction dir, with the switch
// position each needs (0 for fixed leads); groups lead to every track of
// the station.
std::vector<std::pair<int, int>> Nexts(const Built& b, const Section& s, int dir) {
    const Lead& l = s.lead[dir];
    std::vector<std::pair<int, int>> out;
    switch (l.kind) {
        case Lead::None: break;
        case Lead::Fixed: out.push_back({l.next, -1}); break;
        case Lead::Switch:
            out.push_back({l.next, 0});
            out.push_back({l.side, 1});
            break;
        case Lead::Flag:
            out.push_back({l.next, -1});
            out.push_back({l.side, -1});
            break;
        case Lead::Group: {
            auto ref = b.d.sections.find(l.next);
            const int st = ref == b.d.sections.end() ? 0 : ref->second.station;
            for (auto& [n, t] : b.d.sections)
                if (t.isTrack && t.station == st) out.push_back({n, -1});
            break;
        }
    }
    return out;
}

void CheckReferences(const Description& d) {
    auto exists = [&](int n) { return n == 0 || d.sections.count(n) != 0; };
    for (auto& [n, s] : d.sections) {
        for (int dir = 0; dir < 2; ++dir) {
            const Lead& l = s.lead[dir];
            if (!exists(l.next) || !exists(l.side))
                Fail("section " + std::to_string(n) + " (line " + std::to_string(s.line) + "): direction " +
                     std::to_string(dir) + " leads to a section that is not described");
            if (l.kind == Lead::Switch && (l.number < 1 || l.number > 99 || l.number > d.switches))
                Fail("section " + std::to_string(n) + ": switch " + std::to_string(l.number) + " out of range");
            if ((l.kind == Lead::Group || l.kind == Lead::Flag) && (l.number < 0 || l.number > 15))
                Fail("section " + std::to_string(n) + ": special state byte out of range");
        }
        if (n <= 0 || n >= d.sectionItems) Fail("section " + std::to_string(n) + " beyond the section count");
        if (s.length <= 0) Fail("section " + std::to_string(n) + " has no length");
        if (s.sideLength != 0 && !IsSwitchSection(s) && s.lead[0].kind != Lead::Flag && s.lead[1].kind != Lead::Flag)
            Fail("section " + std::to_string(n) + ": a diverging length needs a switch");
    }
}

void AssignLamps(Built& b) {
    Description& d = b.d;
    std::set<int> taken;
    for (int i = 0; i < 8 * b.stations; ++i) taken.insert(i);  // the stations' own eight lamps
    CollectFixedLamps(d, taken);
    b.pool = std::make_shared<LampPool>(8 * b.stations, d.lampCount, taken);
    LampPool& pool = *b.pool;

    // Stretches: block lamps in one run, then the two arrow pairs.
    for (auto& [k, s] : d.stretches) {
        const int n = s.last - s.first + 1;
        b.blockFirst[k] = s.firstLamp.automatic || s.firstLamp.number == 0 ? pool.Take(n) : s.firstLamp.number;
        auto arrow = [&](const LampRef& r) { return r.automatic || r.number == 0 ? pool.Take(2) : r.number; };
        const int a0 = arrow(s.arrows[0]), a1 = arrow(s.arrows[1]);
        b.arrows[k] = {a0, a1};
        Resolve(s.entry0, pool);
        Resolve(s.entry1, pool);
        d.sections[s.first].signal[0] = s.entry0;
        d.sections[s.last].signal[1] = s.entry1;
    }
    for (auto& [n, st] : d.stations) {
        Resolve(st.roch, pool);
        Resolve(st.ron, pool);
    }
    for (auto& [n, s] : d.sections) {
        Resolve(s.signal[0], pool);
        Resolve(s.signal[1], pool);
        if (b.stretchSections.count(n)) continue;
        if (s.isTrack) {
            b.trackRows.push_back({n, s.stripLamps > 0 ? pool.Take(s.stripLamps) : 0, s.stripLamps, s.station,
                                   s.trackCode, s.category, 0});
        } else if (IsSwitchSection(s)) {
            const Lead& l = s.lead[0].kind == Lead::Switch ? s.lead[0] : s.lead[1];
            const int first = pool.Take(3);
            b.switchSections.push_back({n, l.number, s.station, first, first + 1, first + 2});
        } else {
            Resolve(s.lamp, pool);
            if (s.lamp.number != 0) b.singleLamp[n] = s.lamp.number;
        }
    }
    // Track rows of one station stand together, stations in order, within a
    // station the rows with a given place first; the graph gap stands on
    // each station's first row.
    auto place = [&](const TrackRow& r) {
        const int o = d.sections.at(r.section).rowOrder;
        return o >= 0 ? o : 1000000 + r.section;
    };
    std::stable_sort(b.trackRows.begin(), b.trackRows.end(), [&](const TrackRow& x, const TrackRow& y) {
        return x.station != y.station ? x.station < y.station : place(x) < place(y);
    });
    int prev = -1;
    for (auto& r : b.trackRows) {
        if (r.station != prev) r.gap = d.stations.count(r.station) ? d.stations.at(r.station).gap : 2;
        prev = r.station;
    }
}

int StretchTo(const Description& d, int station, bool left) {
    for (auto& [k, s] : d.stretches)
        if ((left ? s.right : s.left) == station) return k;
    return 0;
}

int BlinkEntry(Built& b, int lamp) {
    auto it = std::find(b.blinkLamps.begin(), b.blinkLamps.end(), lamp);
    if (it != b.blinkLamps.end()) return static_cast<int>(it - b.blinkLamps.begin());
    b.blinkLamps.push_back(lamp);
    if (b.blinkLamps.size() > 255) Fail("more than 255 blinking lamps");
    return static_cast<int>(b.blinkLamps.size() - 1);
}

// Finds the way from start (not included) to goal in direction dir over
// at most 10 sections, with the switch positions it needs.
bool FindWay(const Built& b, int start, int goal, int dir, std::vector<int>& demands) {
    std::function<bool(int, int)> walk = [&](int s, int depth) -> bool {
        if (depth > 10) return false;
        auto it = b.d.sections.find(s);
        if (it == b.d.sections.end()) return false;
        const Lead& l = it->second.lead[dir];
        if (l.kind == Lead::Group || l.kind == Lead::Flag || it->second.chosen[dir]) return false;
        for (auto [next, pos] : Nexts(b, it->second, dir)) {
            if (next == 0) continue;
            const std::size_t mark = demands.size();
            if (pos >= 0) demands.push_back(pos * 100 + l.number);
            // Running through a switch from its branch side: it must lie
            // towards the section the movement comes from.
            auto nt = b.d.sections.find(next);
            if (nt != b.d.sections.end() && nt->second.lead[1 - dir].kind == Lead::Switch) {
                const Lead& back = nt->second.lead[1 - dir];
                if (back.next == s)
                    demands.push_back(back.number);
                else if (back.side == s)
                    demands.push_back(100 + back.number);
            }
            if (next == goal || walk(next, depth + 1)) return true;
            demands.resize(mark);
        }
        return false;
    };
    return walk(start, 1);
}

void DeriveRoutes(Built& b) {
    const Description& d = b.d;
    for (auto& [stationNo, station] : d.stations) {
        // Plain names for the lambdas below (structured bindings cannot be
        // captured by every compiler we build with).
        const int n = stationNo;
        const auto& st = station;
        if (!st.autoRoutes) continue;
        const int leftStretch = StretchTo(d, n, true), rightStretch = StretchTo(d, n, false);
        if ((!leftStretch || !rightStretch) && !st.someRoutes)
            Fail("station " + std::to_string(n) + ": routes need stretches on both sides");
        const int leftOuter = leftStretch ? d.stretches.at(leftStretch).last : 0;
        const int rightOuter = rightStretch ? d.stretches.at(rightStretch).first : 0;
        auto& list = b.routes[n];
        std::size_t m = 1;
        for (auto& [sectionNo, s] : d.sections) {
            const int sn = sectionNo;
            if (!s.isTrack || s.station != n || s.trackCode < 1 || s.trackCode > 9) continue;
            const int k = s.trackCode;
            auto add = [&](int from, int to, int start, int last, int dir) {
                std::vector<int> dem;
                if (st.someRoutes && (start == 0 || last == 0 || d.sections.at(start).signal[dir].number == 0)) return;
                const bool found = FindWay(b, start, last, dir, dem);
                if (!found && st.someRoutes) return;
                if (!found)
                    Fail("station " + std::to_string(n) + ": no way for the route " + std::to_string(from) + "-" +
                         std::to_string(to));
                // A departure locks a section of the stretch it leaves onto:
                // a stretch with a locked section does not turn, so no two
                // stations can show green exits towards each other on it.
                if (to == 11 || to == 41) {
                    const auto& p = d.stretches.at(to == 11 ? leftStretch : rightStretch);
                    if (last < p.first || last > p.last)
                        Fail("station " + std::to_string(n) + ": the departure " + std::to_string(from) + "-" +
                             std::to_string(to) + " locks no section of its stretch");
                }
                const int sig = d.sections.at(start).signal[dir].number;
                if (sig == 0)
                    Fail("station " + std::to_string(n) + ": the route " + std::to_string(from) + "-" +
                         std::to_string(to) + " starts at section " + std::to_string(start) + " without a signal");
                // The key lamps of the route's two ends blink while it is being set.
                auto keyLamp = [&](int key) {
                    auto& slot = b.keyLamps[n][key];
                    if (slot.first == 0) slot = {b.pool->Take(1), key == 11 || key == 41 ? 0 : sn};
                    return slot.first;
                };
                list.push_back({from, to, BlinkEntry(b, keyLamp(from)), BlinkEntry(b, keyLamp(to)), start, last, dem});
                m = std::max(m, dem.size());
            };
            add(11, 20 + k, leftOuter, sn, 1);   // reception from the left
            add(20 + k, 11, sn, leftOuter, 0);   // departure to the left
            add(30 + k, 41, sn, rightOuter, 1);  // departure to the right
            add(41, 30 + k, rightOuter, sn, 0);  // reception from the right
        }
        if (list.empty()) Fail("station " + std::to_string(n) + ": no route the layout allows");
        b.routeDemandWords[n] = static_cast<int>(m);
    }
}

void AddClosePairs(Built& b) {
    b.closePairs = b.d.closePairs;
    std::set<int> listed;
    for (auto& p : b.closePairs) listed.insert(p.first);
    // Every other signal closes when the section behind it is occupied.
    for (auto& [n, s] : b.d.sections)
        for (int dir = 0; dir < 2; ++dir) {
            const int sig = s.signal[dir].number;
            if (sig == 0 || listed.count(sig)) continue;
            const Lead& l = s.lead[dir];
            if (l.kind != Lead::Fixed && l.kind != Lead::Switch) continue;
            b.closePairs.push_back({sig, l.next});
            listed.insert(sig);
        }
}

// ---------------------------------------------------------------- panel bitmap

// A cell is high enough for Ульт-Ягун's eight tracks under its branch band.
constexpr int kFragW = 170, kCellW = 180, kCellH = 185, kNamesH = 150, kPerRow = 5, kRowH = 12;
// Columns of a fragment, from its left edge: where the throat ladders leave
// the main band and where the tracks begin and end.
constexpr int kLadderStart = 16, kTrackLeft = 40, kTrackRight = 125, kLadderEnd = 149;

// Small glyphs, 3 x 5 pixels, for the track names under the tracks: the
// digits, the Latin I of the main track and the Cyrillic А of the tracks
// numbered above 100.
const char* const* SmallGlyph(char32_t c) {
    static const char* const kDigits[10][5] = {
        {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
        {"###", "..#", ".##", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
        {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
        {"###", "#.#", "###", "..#", "###"}};
    static const char* const kI[5] = {"###", ".#.", ".#.", ".#.", "###"};
    static const char* const kA[5] = {".#.", "#.#", "###", "#.#", "#.#"};
    if (c >= U'0' && c <= U'9') return kDigits[c - U'0'];
    if (c == U'I') return kI;
    if (c == U'А') return kA;
    return nullptr;
}

// The track's name as the texts write it (Put_Str with the bare pattern:
// I, 2, IА, 5А), centred under its band.
void DrawTrackName(railway::Raster& r, int code, int centreX, int top) {
    railway::NullDialogs none;
    const std::u32string text = Utf32(railway::Put_Str(none, code, ""));
    int x = centreX - (4 * static_cast<int>(text.size()) - 1) / 2;
    for (char32_t c : text) {
        const char* const* g = SmallGlyph(c);
        if (g == nullptr) Fail("track code " + std::to_string(code) + ": the small font has no letter for its name");
        for (int yy = 0; yy < 5; ++yy)
            for (int xx = 0; xx < 3; ++xx)
                if (g[yy][xx] == '#') r.Set(x + xx, top + yy, railway::kPalBlack);
        x += 4;
    }
}

// A text in the plate font, black on the background, from (x, top).
int TextWidth(const std::u32string& text) {
    int w = 0;
    for (char32_t c : text) w += static_cast<int>(Glyph(c)[0].size()) + 1;
    return w - 1;
}
void DrawText(railway::Raster& r, const std::u32string& text, int x, int top) {
    for (char32_t c : text) {
        const auto& g = Glyph(c);
        for (int yy = 0; yy < 7; ++yy)
            for (std::size_t xx = 0; xx < g[yy].size(); ++xx)
                if (g[yy][xx] == '#') r.Set(x + static_cast<int>(xx), top + yy, railway::kPalBlack);
        x += static_cast<int>(g[0].size()) + 1;
    }
}

// The nominative form of a station name: base + first form + suffix, "&" dropped.
std::string Nominative(const std::string& name) {
    std::string n;
    for (char c : name)
        if (c != '&') n += c;
    const auto open = n.find('('), close = n.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return n;
    const std::string group = n.substr(open + 1, close - open - 1);
    return n.substr(0, open) + group.substr(0, group.find('/')) + n.substr(close + 1);
}

void DrawLamp(railway::Raster& r, const LampPlace& p) {
    int w = p.shape, h = 3;
    if (p.shape >= 46 && p.shape <= 99) h = 9;
    r.FillRect(p.x, p.y, w, h, railway::kPalDarkGrey);
}

void LayOutPanel(Built& b) {
    const Description& d = b.d;
    const int rows = (b.stations + kPerRow - 1) / kPerRow;
    b.panel.Reset(kCellW * kPerRow, kNamesH + kCellH * rows, railway::kPalFon);
    b.panel.Palette = railway::DefaultSchemePalette();
    railway::Raster& r = b.panel;

    // Names: the nominative form in capitals, black on the plate's grey,
    // each row ended by a cyan column; pixel (0, 9) holds that colour.
    r.Set(0, 9, 15);
    for (auto& [n, st] : d.stations) {
        const int y0 = 10 * (n - 1);
        std::u32string text;
        for (char32_t c : Utf32(Nominative(st.name))) {
            if (c >= U'а' && c <= U'я') c -= 0x20;
            if (c == U'ё') c = U'Ё';
            if (Glyph(c).empty()) Fail("station " + std::to_string(n) + ": the plate font has no letter for its name");
            text += c;
        }
        int w = 2;
        for (char32_t c : text) w += static_cast<int>(Glyph(c)[0].size()) + 1;
        w += 1;
        if (w > 99) Fail("station " + std::to_string(n) + ": the name plate would be wider than 99 pixels");
        r.FillRect(0, y0, w, 9, railway::kPalDarkGrey);
        for (int row = 0; row < 9; ++row) r.Set(w, y0 + row, 15);
        int x = 2;
        for (char32_t c : text) {
            const auto& g = Glyph(c);
            for (int yy = 0; yy < 7; ++yy)
                for (std::size_t xx = 0; xx < g[yy].size(); ++xx)
                    if (g[yy][xx] == '#') r.Set(x + static_cast<int>(xx), y0 + 1 + yy, railway::kPalBlack);
            x += static_cast<int>(g[0].size()) + 1;
        }
    }

    std::vector<std::pair<int, int>> masts;  // top pixel of each signal's mast
    for (auto& [n, st] : d.stations) {
        const int col = (n - 1) % kPerRow, row = (n - 1) / kPerRow;
        Fragment f;
        f.left = col * kCellW;
        f.top = kNamesH + row * kCellH;
        f.right = f.left + kFragW - 1;
        f.bottom = f.top + kCellH - 11;
        f.anchorX = f.left + 85;
        // A branch band or a label above the main band takes room above it
        // in the cell.
        int above = st.branchDy < 0 ? 10 - st.branchDy : 0;
        for (auto& lab : d.labels)
            if (lab.station == n && lab.where != "branch") above = std::max(above, 12);
        f.anchorY = f.top + 10 + above;
        b.fragments[n] = f;

        // Track rows by code, main track first.
        std::vector<int> tracks;
        for (auto& [sn, s] : d.sections)
            if (s.isTrack && s.station == n) tracks.push_back(sn);
        std::stable_sort(tracks.begin(), tracks.end(), [&](int a, int c) {
            return d.sections.at(a).trackCode < d.sections.at(c).trackCode;
        });
        // The main band across the fragment, one band per track, and a
        // ladder in each throat that leads the tracks off the main band on
        // a diagonal; each track begins where the ladder crosses its row.
        r.FillRect(f.left, f.anchorY - 2, kFragW, 5, railway::kPalBlack);
        std::map<int, int> rowOf;
        const int y0 = f.anchorY, yLast = f.anchorY + kRowH * (static_cast<int>(tracks.size()) - 1);
        const int ladderL0 = f.left + kLadderStart, ladderL1 = f.left + kTrackLeft;
        const int ladderR0 = f.left + kLadderEnd, ladderR1 = f.left + kTrackRight;
        auto ladderX = [&](int side, int yy) {
            if (yLast == y0) return side == 0 ? ladderL1 : ladderR1;
            const int a = side == 0 ? ladderL0 : ladderR0, z = side == 0 ? ladderL1 : ladderR1;
            return a + (z - a) * (yy - y0) / (yLast - y0);
        };
        if (tracks.size() > 1) {
            // A band three pixels thick along each diagonal.
            const int steps = 4 * std::max(yLast - y0, ladderL1 - ladderL0);
            for (int k = 0; k <= steps; ++k)
                for (auto [a, z] : {std::pair{ladderL0, ladderL1}, std::pair{ladderR0, ladderR1}}) {
                    const int xx = a + (z - a) * k / steps, yy = y0 + (yLast - y0) * k / steps;
                    r.FillRect(xx - 1, yy - 1, 3, 3, railway::kPalBlack);
                }
        }
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const int y = f.anchorY + kRowH * static_cast<int>(i);
            rowOf[tracks[i]] = y;
            const int xl = ladderX(0, y), xr = ladderX(1, y);
            r.FillRect(xl, y - 2, xr - xl + 1, 5, railway::kPalBlack);
            // Insulating joints where the track section begins and ends.
            r.FillRect(f.left + kTrackLeft + 4, y - 1, 1, 3, railway::kPalFon);
            r.FillRect(f.left + kTrackRight - 4, y - 1, 1, 3, railway::kPalFon);
            // The track's name under its band, in the middle.
            DrawTrackName(r, d.sections.at(tracks[i]).trackCode, f.left + 83, y + 4);
        }
        auto place = [&](int lamp, int x, int y, int shape) {
            if (lamp == 0 || b.places.count(lamp)) return;
            b.places[lamp] = {x, y, shape};
        };
        // A signal: its lamp is the head, a mast beside it stands on the band;
        // direction 0 signals face left (mast on the right), direction 1 right.
        auto placeSignal = [&](int lamp, int x, int y, int dir) {
            if (lamp == 0 || b.places.count(lamp)) return;
            place(lamp, x, y, 4);
            masts.push_back({dir == 0 ? x + 5 : x - 2, y});
            masts.push_back({dir == 0 ? x + 4 : x - 1, -(y + 1)});  // the arm to the head
        };
        for (int sn : tracks) {
            const Section& s = d.sections.at(sn);
            const int y = rowOf[sn];
            for (auto& tr : b.trackRows)
                if (tr.section == sn && tr.count > 0) {
                    const int w = std::max(2, (56 - 2 * (tr.count - 1)) / tr.count);
                    for (int j = 0; j < tr.count; ++j) place(tr.firstLamp + j, f.left + 54 + j * (w + 2), y - 1, w);
                }
            placeSignal(s.signal[0].number, f.left + 46, y - 7, 0);
            placeSignal(s.signal[1].number, f.left + 116, y - 7, 1);
        }
        // Throat and entry sections: left of the tracks those reached in
        // direction 0, right those reached in direction 1.
        std::map<int, std::pair<int, int>> side;  // section -> (side 0 left / 1 right, distance)
        for (int dir = 0; dir < 2; ++dir) {
            std::vector<std::pair<int, int>> todo;
            for (int t : tracks) todo.push_back({t, 0});
            while (!todo.empty()) {
                auto [s, dist] = todo.back();
                todo.pop_back();
                for (auto [next, pos] : Nexts(b, d.sections.at(s), dir)) {
                    (void)pos;
                    auto it = d.sections.find(next);
                    if (it == d.sections.end() || it->second.station != n || it->second.isTrack) continue;
                    if (side.count(next) || dist >= 4) continue;
                    side[next] = {dir, dist + 1};
                    todo.push_back({next, dist + 1});
                }
            }
        }
        // Sections that no track reaches but that lead to the tracks (an
        // entry whose throat picks the track by a group) stand on the side
        // they lead in from.
        for (auto& [sn, s] : d.sections) {
            if (s.station != n || s.isTrack || side.count(sn)) continue;
            for (int dir = 0; dir < 2 && !side.count(sn); ++dir) {
                int at = sn;
                for (int k = 1; k <= 4 && at != 0; ++k) {
                    const auto nexts = Nexts(b, d.sections.at(at), dir);
                    bool track = false;
                    for (auto [next, pos] : nexts) {
                        (void)pos;
                        auto it = d.sections.find(next);
                        track = track || (it != d.sections.end() && it->second.isTrack && it->second.station == n);
                    }
                    if (track) {
                        side[sn] = {1 - dir, k};
                        break;
                    }
                    at = nexts.size() == 1 && d.sections.count(nexts[0].first) && d.sections.at(nexts[0].first).station == n
                             ? nexts[0].first
                             : 0;
                }
            }
        }
        // A second approach on the left comes in on a band of its own above
        // or below the main band, which joins the main band by a diagonal
        // just after the throat.
        const int branchY = st.branchDy != 0 ? f.anchorY + st.branchDy : 0;
        constexpr int kBranchEnd = 52, kBranchJoin = 64;
        if (branchY != 0) {
            r.FillRect(f.left, branchY - 2, kBranchEnd + 1, 5, railway::kPalBlack);
            const int dy = f.anchorY - branchY, steps = 4 * std::abs(dy);
            for (int k = 0; k <= steps; ++k)
                r.FillRect(f.left + kBranchEnd + (kBranchJoin - kBranchEnd) * k / steps - 1,
                           branchY + dy * k / steps - 1, 3, 3, railway::kPalBlack);
        }
        std::map<int, int> bandY;  // section -> the row of its band
        int spare = 0;
        std::map<std::pair<int, int>, int> slotUse;  // (side, distance) -> sections already there
        for (auto& [sn, s] : d.sections) {
            if (s.station != n || s.isTrack) continue;
            auto it = side.find(sn);
            int x, level = 0;
            if (it != side.end()) level = slotUse[it->second]++;
            if (it == side.end())
                x = f.left + 160 - 12 * (spare++ % 3);  // not reached from a track: beside the right end
            else if (it->second.first == 0)
                x = f.left + 50 - 13 * it->second.second;
            else
                x = f.left + 116 + 13 * (it->second.second - 1);
            x = std::max(f.left + 1, std::min(x, f.right - 11));
            // A second section at the same place goes on the branch band, or
            // one track row lower on a band of its own.
            const bool onBranch = level > 0 && branchY != 0 && it->second.first == 0;
            const int y = onBranch ? branchY - 1 : f.anchorY - 1 + kRowH * level;
            if (level > 0 && !onBranch)
                r.FillRect(it->second.first == 0 ? f.left : x - 2, y - 1,
                           it->second.first == 0 ? x + 14 - f.left : f.right - x + 3, 5, railway::kPalBlack);
            bandY[sn] = y + 1;
            bool isSwitch = false;
            for (auto& ss : b.switchSections)
                if (ss.section == sn && level == 0 && it != side.end() && it->second.second == 1 && tracks.size() > 1) {
                    // The switch where the ladder leaves the main band: the
                    // common lamp before the point, the straight branch on the
                    // main band after it, the diverging one on the ladder.
                    const int sd = it->second.first, px = sd == 0 ? ladderL0 : ladderR0;
                    place(ss.common, sd == 0 ? px - 8 : px + 4, y, 5);
                    place(ss.plus, sd == 0 ? px + 3 : px - 8, y, 5);
                    place(ss.minus, ladderX(sd, y0 + 6) - 2, y0 + 5, 5);
                    isSwitch = true;
                } else if (ss.section == sn) {
                    place(ss.common, x, y, 5);
                    place(ss.plus, x + 6, y, 5);
                    place(ss.minus, x + 6, y + 6, 5);
                    r.FillRect(x + 5, y + 2, 2, 6, railway::kPalBlack);
                    isSwitch = true;
                }
            if (!isSwitch) place(s.lamp.number, x, y, 10);
            placeSignal(s.signal[0].number, x, y - 7, 0);
            placeSignal(s.signal[1].number, x + 6, y - 7, 1);
        }
        // Route key lamps: the main lines at the fragment's edges, the track
        // ends beside the tracks.
        for (auto& [key, lampAndTrack] : b.keyLamps[n]) {
            const auto [lamp, track] = lampAndTrack;
            const int y = track != 0 && rowOf.count(track) ? rowOf[track] + 3 : f.anchorY + 3;
            const int x = key == 11 ? f.left + 1 : key == 41 ? f.right - 4 : key < 30 ? f.left + 41 : f.left + 121;
            place(lamp, x, y, 3);
        }
        int extra = 0;
        for (auto& [lamp, at] : d.extraLamps) {
            if (at != n) continue;
            if (d.branchLamps.count(lamp)) {
                if (branchY == 0) Fail("lamp " + std::to_string(lamp) + ": station " + std::to_string(n) + " has no branch band");
                placeSignal(lamp, f.left + kBranchEnd - 8, branchY - 7, 0);
            } else {
                place(lamp, f.left + 30 + 8 * extra++, f.bottom - 6, 4);
            }
        }
        // Labels where a line leaves the scheme or comes in.
        for (auto& lab : d.labels) {
            if (lab.station != n) continue;
            const std::u32string text = Utf32(lab.text);
            for (char32_t c : text)
                if (Glyph(c).empty()) Fail("label '" + lab.text + "': the plate font has no such letter");
            if (lab.where == "left") DrawText(r, text, f.left + 2, f.anchorY - 20);
            if (lab.where == "right") DrawText(r, text, f.right - 1 - TextWidth(text), f.anchorY - 20);
            if (lab.where == "branch") {
                if (branchY == 0) Fail("label '" + lab.text + "': station " + std::to_string(n) + " has no branch band");
                DrawText(r, text, f.left + 2, branchY - 16);
            }
        }
        // Entry signals that stand on the stretches' end sections.
        for (auto& [k, s] : d.stretches) {
            // On the band of the section the stretch joins.
            auto rowOfJoin = [&](int join) { return bandY.count(join) ? bandY[join] : f.anchorY; };
            if (s.right == n) placeSignal(s.entry1.number, f.left + 2, rowOfJoin(s.join1) - 7, 1);
            if (s.left == n) placeSignal(s.entry0.number, f.right - 5, rowOfJoin(s.join0) - 7, 0);
        }
    }
    for (auto [x, y] : masts) {
        if (y < 0)
            r.Set(x, -y, railway::kPalBlack);
        else
            r.FillRect(x, y + 1, 1, 5, railway::kPalBlack);  // from the head's middle down to the band
    }
    for (auto& [lamp, p] : b.places) DrawLamp(r, p);
}

// ---------------------------------------------------------------- data.dat

class Writer {
public:
    void Comment(const std::string& c) { out_ << "; " << c << "\n"; }
    void Marker(const std::string& name) { out_ << "\n[" << name << "]\n"; }
    void Row(const std::vector<int>& v, const std::string& comment = "") {
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i] < 0 || v[i] > 65535) Fail("value " + std::to_string(v[i]) + " does not fit a data word");
            out_ << (i ? ", " : "") << v[i];
        }
        if (!comment.empty()) out_ << "   ; " << comment;
        out_ << "\n";
    }
    void End() { out_ << "FFFFh\n"; }
    void Text(const std::string& t) { out_ << t << "\n"; }
    std::string Str() const { return out_.str(); }

private:
    std::ostringstream out_;
};

int Selector(const Lead& l) {
    switch (l.kind) {
        case Lead::Switch: return l.number;
        case Lead::Group: return 100 + l.number;
        case Lead::Flag: return 200 + l.number;
        default: return 0;
    }
}

int Offset(int v) { return v >= 0 ? v : 1000 - v; }

std::string DataDat(const Built& b) {
    const Description& d = b.d;
    Writer w;
    w.Comment("The built-in section, made by tools/sectiongen from data/builtin/*.txt; do not edit by hand.");
    w.Comment("Header: data set, stations, switches, section items, graph colours, graph scale");
    w.Row({d.dataSet, b.stations, d.switches, d.sectionItems, d.graphColours, d.graphScale});

    w.Marker("Data_Graph_Fragm");
    w.Comment("per station: fragment left, top, right, bottom; anchor x, y; duty officer; СУ; number; РОЧ; РОН; marker");
    for (auto& [n, st] : d.stations) {
        const Fragment& f = b.fragments.at(n);
        w.Row({f.left, f.top, f.right, f.bottom, f.anchorX, f.anchorY, st.dsp, st.su, st.plateNumber, st.roch.number,
               st.ron.number, st.marker},
              "station " + std::to_string(n));
    }

    w.Marker("Data_Graph_Vid");
    w.Row({1}, "one view");
    w.Row({d.viewWidth, d.viewHeight, d.clockX}, "width, screen height, clock x");
    for (auto& [n, st] : d.stations)
        w.Row({st.placeX, st.placeY, st.lift, st.separator}, "station " + std::to_string(n));

    w.Marker("Data_Graph_Peregon");
    w.Comment("left station, right station, end offsets, block sections drawn, arrows, first and last block lamp, first section");
    for (auto& [k, s] : d.stretches) {
        const int first = b.blockFirst.at(k);
        int right = s.right, dx = -86, dy = s.rightDy;
        if (s.plainRight) {
            // Measured from the left station: the right station's РОЧ lamp
            // then stands only at its other stretch.
            const Station& l = d.stations.at(s.left);
            const Station& rs = d.stations.at(s.right);
            right = s.left;
            dx = rs.placeX - 86 - l.placeX;
            dy = rs.placeY + s.rightDy - l.placeY;
        }
        w.Row({s.left, right, 86, Offset(s.leftDy), Offset(dx), Offset(dy), 1, b.arrows.at(k).first,
               b.arrows.at(k).second, first, first + s.last - s.first, s.first},
              "stretch " + std::to_string(k));
    }
    w.End();

    w.Marker("Data_Graph_Lamp");
    const int f0 = 8 * b.stations;
    w.Comment("first lamp, count, then x, y, shape per lamp in Molk.bmp");
    w.Row({f0, d.lampCount - f0});
    for (int lamp = f0; lamp < d.lampCount; ++lamp) {
        auto it = b.places.find(lamp);
        if (it == b.places.end())
            w.Row({0, 0, 0}, std::to_string(lamp));
        else
            w.Row({it->second.x, it->second.y, it->second.shape}, std::to_string(lamp));
    }

    w.Marker("Data_Sekz");
    for (auto& [s, lamp] : b.singleLamp) w.Row({s, lamp});
    w.End();

    w.Marker("Data_Stanz");
    w.Comment("voice, number of stretches, the stretches");
    for (auto& [n, st] : d.stations) {
        std::vector<int> row{st.voice, 0};
        for (auto& [k, s] : d.stretches)
            if (s.left == n || s.right == n) row.push_back(k);
        row[1] = static_cast<int>(row.size()) - 2;
        w.Row(row, "station " + std::to_string(n));
    }

    w.Marker("Data_Gorl_Stanz");
    w.Comment("throat slots: station, outbound direction, stretch");
    for (std::size_t i = 0; i < d.throats.size(); ++i)
        w.Row({d.throats[i][0], d.throats[i][1], d.throats[i][2]}, "slot " + std::to_string(i));
    w.End();

    w.Marker("Data_Put");
    w.Comment("section, first lamp, lamps, station, track code, category, graph gap");
    for (auto& r : b.trackRows) w.Row({r.section, r.firstLamp, r.count, r.station, r.code, r.category, r.gap});
    w.End();

    w.Marker("Data_Str");
    w.Row({1, 1, 1}, "common, plus and minus lamps per record");
    for (auto& s : b.switchSections) w.Row({s.section, s.switchNo, s.station, s.common, s.plus, s.minus});
    w.End();

    w.Marker("Data_Gr_Str");
    w.End();

    w.Marker("Data_Mig_Lamp");
    for (int lamp : b.blinkLamps) w.Row({lamp});
    w.End();

    for (const char* block : {"Data_Marsh_P", "Data_Marsh_M"}) {
        w.Marker(block);
        w.Comment("per station: switch words per record, records; from-key, to-key, blink A, B, start, last, switches");
        for (auto& [n, st] : d.stations) {
            auto it = b.routes.find(n);
            if (it == b.routes.end()) {
                w.Row({1, 0}, "station " + std::to_string(n));
                continue;
            }
            const int m = b.routeDemandWords.at(n);
            w.Row({m, static_cast<int>(it->second.size())}, "station " + std::to_string(n));
            for (auto& r : it->second) {
                std::vector<int> row{r.from, r.to, r.blinkA, r.blinkB, r.start, r.last};
                for (int i = 0; i < m; ++i) row.push_back(i < static_cast<int>(r.demands.size()) ? r.demands[i] : 0);
                w.Row(row);
            }
        }
    }

    w.Marker("Data_Zakr_Sv");
    for (auto& p : b.closePairs) w.Row({p.first, p.second});
    w.End();

    w.Marker("Data_Sl_Sekz");
    w.Comment("per section: selector, next, side next (direction 0); the same (direction 1); length, side length;");
    w.Comment("signals 0, 1; speed, freight speed, side speed");
    for (int n = 1; n < d.sectionItems; ++n) {
        auto it = d.sections.find(n);
        if (it == d.sections.end()) {
            w.Row(std::vector<int>(13, 0), std::to_string(n) + " unused");
            continue;
        }
        const Section& s = it->second;
        std::vector<int> row;
        for (int dir = 0; dir < 2; ++dir) {
            row.push_back(Selector(s.lead[dir]));
            row.push_back(s.lead[dir].next);
            row.push_back(s.lead[dir].side);
        }
        row.push_back(s.length);
        row.push_back(s.sideLength);
        row.push_back(s.signal[0].number);
        row.push_back(s.signal[1].number);
        row.push_back(s.speed);
        row.push_back(s.speedFreight);
        row.push_back(s.speedSide);
        w.Row(row, std::to_string(n));
    }

    w.Marker("Data_Ost_Lok");
    w.Comment("even stopping mark km, m; odd km, m; passenger stop, freight stop (minutes)");
    for (auto& [n, st] : d.stations)
        w.Row({st.markEvenKm, st.markEvenM, st.markOddKm, st.markOddM, st.stopPass, st.stopFreight},
              "station " + std::to_string(n));

    w.Marker("Data_Prov_Torm");
    w.Row({0});

    const char* graf[4][2] = {{"Data_Graf_Pass_Ch", "pass_even"},
                              {"Data_Graf_Pass_N", "pass_odd"},
                              {"Data_Graf_Gruz_Ch", "freight_even"},
                              {"Data_Graf_Gruz_N", "freight_odd"}};
    for (auto& g : graf) {
        w.Marker(g[0]);
        for (auto& t : d.threads) {
            if (t.block != g[1]) continue;
            std::vector<int> row;
            for (int i = 0; i < 4; ++i) row.push_back(i < static_cast<int>(t.numbers.size()) ? t.numbers[i] : 0);
            row.push_back(t.terminal);
            row.push_back(t.decoStart);
            row.push_back(t.decoEnd);
            w.Row(row);
            for (auto& s : t.stops) w.Row({s.station, s.arrival, s.departure});
        }
        w.End();
    }
    for (auto& t : d.threads) {
        bool known = false;
        for (auto& g : graf) known = known || t.block == g[1];
        if (!known) Fail("thread on line " + std::to_string(t.line) + ": unknown block " + t.block);
    }

    w.Marker("Data_Podhod_Form");
    w.Comment("station, direction, entry section, kind (1 approach, 2 local formation)");
    for (std::size_t i = 0; i < d.queues.size(); ++i)
        w.Row({d.queues[i][0], d.queues[i][1], d.queues[i][2], d.queues[i][3]}, "queue " + std::to_string(i));
    w.End();

    w.Marker("Data_Num_Poezd");
    w.Row(std::vector<int>(d.numberRanges.begin(), d.numberRanges.end()));

    w.Marker("Data_Plan_Form");
    w.Comment("due, number, queue, turned from, origin, destination, consist, first date, last date, periodicity[, n, list]");
    for (auto& p : d.plan) {
        std::vector<int> row{p.due, p.number, p.queue, p.from, p.origin, p.destination, p.consist,
                             p.firstDate, p.lastDate, p.period};
        if (p.period != 0) {
            row.push_back(static_cast<int>(p.list.size()));
            row.insert(row.end(), p.list.begin(), p.list.end());
        }
        w.Row(row);
    }
    w.End();

    w.Marker("Data_Stanz_Name");
    int last = b.stations;
    if (!d.extraNames.empty()) last = std::max(last, d.extraNames.rbegin()->first);
    for (int n = 1; n <= last; ++n) {
        std::string name;
        if (d.stations.count(n))
            name = d.stations.at(n).name;
        else if (d.extraNames.count(n))
            name = d.extraNames.at(n);
        else
            name = "-";
        if (name.find_first_of(",;[]") != std::string::npos) Fail("station name '" + name + "' holds , ; [ or ]");
        w.Text(ToCp866(name));
    }
    return w.Str();
}

// ---------------------------------------------------------------- sounds

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    if (!out) Fail("cannot write " + p.string());
}

void WriteSounds(const Built& b, const fs::path& run) {
    const int rate = 22050;
    {  // the approach bell: four strokes of a bell
        std::vector<double> s;
        for (int i = 0; i < 4; ++i) AppendTone(s, rate, 0.3, {{880, 1.0}, {2210, 0.5}, {3340, 0.25}}, 9.0);
        WriteFile(run / "Sound" / "Ring.wav", WavBytes(s, rate));
    }
    {  // a message: two short rising beeps
        std::vector<double> s;
        AppendTone(s, rate, 0.12, {{988, 1.0}}, 0);
        AppendSilence(s, rate, 0.05);
        AppendTone(s, rate, 0.16, {{1319, 1.0}}, 0);
        WriteFile(run / "Sound" / "Msg.wav", WavBytes(s, rate));
    }
    {  // an error: a low buzz
        std::vector<double> s;
        AppendTone(s, rate, 0.45, {{220, 1.0}, {660, 0.4}, {1100, 0.2}}, 1.5);
        WriteFile(run / "Sound" / "Err.wav", WavBytes(s, rate));
    }
    // Duty officers' call tones: a few files per station with a voice.
    for (auto& [n, st] : b.d.stations) {
        if (st.voice != 1 && st.voice != 2) continue;
        const double base = st.voice == 1 ? 660.0 : 392.0;
        char folder[3];
        std::snprintf(folder, sizeof folder, "%02d", n);
        for (int k = 1; k <= 3; ++k) {
            std::vector<double> s;
            for (int i = 0; i < k + 1; ++i) {
                AppendTone(s, rate, 0.1, {{base * (1.0 + 0.125 * ((i + n) % 3)), 1.0}, {base * 2, 0.3}}, 0);
                AppendSilence(s, rate, 0.04);
            }
            WriteFile(run / "Sound" / folder / (st.voice == 1 ? "woman" : "man") / ("disp" + std::to_string(k) + ".wav"),
                      WavBytes(s, rate));
        }
    }
}

void Build(Built& b) {
    Description& d = b.d;
    if (d.stations.empty()) Fail("no stations");
    b.stations = d.stations.rbegin()->first;
    for (int n = 1; n <= b.stations; ++n)
        if (!d.stations.count(n)) Fail("station " + std::to_string(n) + " is not described");
    if (d.lampCount <= 8 * b.stations) Fail("header: lamps must exceed the stations' own lamps");
    ExpandStretches(d, b.stretchSections);
    CheckReferences(d);
    AssignLamps(b);
    DeriveRoutes(b);
    AddClosePairs(b);
    LayOutPanel(b);
}

}  // namespace
}  // namespace sectiongen

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: sectiongen <run folder> <description file>...\n";
        return 2;
    }
    try {
        sectiongen::Built b;
        for (int i = 2; i < argc; ++i) sectiongen::ParseFile(argv[i], b.d);
        sectiongen::Build(b);
        const std::filesystem::path run = argv[1];
        sectiongen::WriteFile(run / "data.dat", sectiongen::DataDat(b));
        if (!railway::WriteBmp4File((run / "Molk.bmp").string(), b.panel)) {
            std::cerr << "sectiongen: cannot write " << (run / "Molk.bmp").string() << "\n";
            return 1;
        }
        sectiongen::WriteSounds(b, run);
    } catch (const std::exception& e) {
        std::cerr << "sectiongen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
