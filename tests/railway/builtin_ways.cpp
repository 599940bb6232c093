#include "builtin_ways.h"

#include "railway/section/topology.h"
#include "railway/section/track_names.h"

#include <algorithm>

namespace railway::testing {

namespace {

bool IsSwitch(unsigned sel) { return sel >= 1 && sel < kSelGroup; }

}  // namespace

std::vector<std::pair<int, int>> TracksOf(const Model& m, int station) {
    std::vector<std::pair<int, int>> out;
    const std::size_t start = m.Data.Start(Block::Data_Put);
    for (std::size_t r = start; m.Data.W(r) != 0xFFFF && r < m.Data.ValueCount; r += kPutWords)
        if (m.Data.W(r + kPutStanz) == station) out.push_back({m.Data.W(r + kPutKod), m.Data.W(r)});
    return out;
}

std::vector<Step> Ways(Sim& sim, int s, int d, int prev) {
    Model& m = sim.M;
    std::vector<Step> out;
    const unsigned sel0 = SlSekz(m, s, kSlSelector0), sel1 = SlSekz(m, s, kSlSelector1);
    const unsigned selHere = d == 0 ? sel0 : sel1, selBack = d == 0 ? sel1 : sel0;
    const unsigned sw = IsSwitch(sel0) ? sel0 : (IsSwitch(sel1) ? sel1 : 0);

    std::vector<int> positions{0};
    if (sw != 0) {
        positions = {0, 1};
        // With prev known, a position that does not lead back to it is discarded; if neither does,
        // the result is empty.
        if (IsSwitch(selBack) && prev != 0) {
            // The switch lies behind: its position is the one that leads back to prev.
            positions.clear();
            for (int p : {0, 1}) {
                m.Strel.GetItem(sw).Polojenie = static_cast<std::uint8_t>(p);
                if (SledSekz(sim, s, 1 - d) == prev) positions.push_back(p);
            }
        }
    }
    // Special states for the selector ahead and the fixed rules of the section.
    std::vector<std::map<int, int>> states{{}};
    if (selHere >= kSelGroup && selHere < kSelFlag) {
        states.clear();
        const int ref = SlSekz(m, s, d == 0 ? kSlNext0 : kSlNext1);
        // The tracks of the group: those of the station that lead back to s.
        for (auto [code, sec] : TracksOf(m, Stanz_Put_Sekz(m, ref, 1))) {
            bool back = false;
            // This nested call overwrites switches and special states, which is harmless here
            // because the final loop sets its own before each look-up.
            for (const Step& w : Ways(sim, sec, 1 - d, 0)) back = back || w.next == s;
            // The selector's offset picks the byte: kSelGroup + 3 with track code 4 gives
            // Osob_Sost[3] = 4.
            if (back) states.push_back({{static_cast<int>(selHere - kSelGroup), code}});
        }
    } else if (selHere >= kSelFlag && selHere < kSelEnd) {
        states = {{{static_cast<int>(selHere - kSelFlag), 0}}, {{static_cast<int>(selHere - kSelFlag), 1}}};
    }
    // The fixed rules below replace whatever states the selector produced. Here code 1 gives bytes
    // 1 and 2 the values 1 and 2, while code 3 gives 3 and 1.
    if (d == 0 && s >= 185 && s <= 192) {
        const int code = Stanz_Put_Sekz(m, s, 0);
        states = {{}, {{1, code}, {2, code == 1 ? 2 : 1}}};
    }
    if (d == 1 && s == 310) states = {{}, {{7, 1}}, {{7, 3}}};
    if (d == 1 && ((s >= 304 && s <= 308) || s == 315 || s == 316))
        states = {{{6, 0}}, {{6, Stanz_Put_Sekz(m, s, 0)}}};

    for (int p : positions)
        for (auto& st : states) {
            if (sw != 0) m.Strel.GetItem(sw).Polojenie = static_cast<std::uint8_t>(p);
            m.Osob_Sost.fill(0);
            for (auto [byte, v] : st) m.Osob_Sost[byte] = static_cast<std::uint8_t>(v);
            Step w{SledSekz(sim, s, d), DlinaSekz(sim, s)};
            // Equal next sections with different lengths both stay, so the walk can detect
            // conflicting positions.
            if (std::none_of(out.begin(), out.end(), [&](const Step& o) { return o.next == w.next && o.lengthDm == w.lengthDm; }))
                out.push_back(w);
        }
    if (sw != 0) m.Strel.GetItem(sw).Polojenie = 0;
    m.Osob_Sost.fill(0);
    return out;
}

Joints WalkKilometres(Sim& sim) {
    Joints j;
    struct Todo {
        int prev, s, d;
        long pos;  // position of the joint where s is entered
    };
    std::vector<Todo> todo;
    auto seed = [&](int a, int b, int d, long pos) {
        // The key is ordered along direction 0, so a joint met from either side shares one entry.
        const auto k = d == 0 ? std::make_pair(a, b) : std::make_pair(b, a);
        auto [it, fresh] = j.at.emplace(k, pos);
        if (!fresh && it->second != pos)
            j.faults.push_back("joint " + std::to_string(k.first) + "/" + std::to_string(k.second) + " at " +
                               std::to_string(it->second) + " and at " + std::to_string(pos) + " dm");
        // Only a new joint is queued, once for each side, which ends the walk even on loops.
        if (fresh) {
            todo.push_back({a, b, d, pos});
            todo.push_back({b, a, 1 - d, pos});
        }
    };
    for (auto [code, sec] : TracksOf(sim.M, 12))
        if (sec != 311) seed(sec, SledSekz(sim, sec, 1), 1, 6977800);
    while (!todo.empty()) {
        const Todo t = todo.back();
        todo.pop_back();
        if (t.s == 0) continue;
        j.reached.insert(t.s);
        // Direction 0 adds the length: entering at 6977800 with 500 dm puts the next joint at
        // 6978300; direction 1 would give 6977300.
        for (const Step& w : Ways(sim, t.s, t.d, t.prev))
            if (w.next != 0) seed(t.s, w.next, t.d, t.pos + (t.d == 0 ? w.lengthDm : -w.lengthDm));
    }
    return j;
}


}  // namespace railway::testing
