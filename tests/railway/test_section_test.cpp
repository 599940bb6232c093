// The test section is a consistent little railway: every link of the track
// leads back, every lamp exists, every route can be walked.  These checks
// guard the shared fixture when its blocks are extended.
#include "test_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace railway {
namespace {

namespace ts = testing::ts;

struct Section {
    Sim sim;
    Section() { EXPECT_TRUE(testing::LoadTestSection(sim)); }
    const DataFile& D() const { return sim.M.Data; }
    // Word k of the track record of section s.
    int Sl(int s, int k) const { return D().W(Block::Data_Sl_Sekz, 13 * (s - 1) + k); }
    // The sections that can follow s in direction d (either branch; for a
    // switch group, any station track of the station of its reference track).
    std::set<int> Next(int s, int d) const {
        std::set<int> n;
        const int sel = Sl(s, 3 * d);
        if (sel >= 100 && sel < 200) {
            const int ref = Sl(s, 1 + 3 * d);
            int station = 0;
            for (std::size_t i = D().Start(Block::Data_Put); D().W(i) != 0xFFFF; i += 7)
                if (D().W(i) == ref && D().W(i + 5) != 6) station = D().W(i + 3);
            for (std::size_t i = D().Start(Block::Data_Put); D().W(i) != 0xFFFF; i += 7)
                if (D().W(i + 3) == station && D().W(i + 5) != 6) n.insert(D().W(i));
            return n;
        }
        for (int k : {1 + 3 * d, 2 + 3 * d})
            if (Sl(s, k) != 0) n.insert(Sl(s, k));
        return n;
    }
};

// A block name in brackets is a marker even inside a comment, and the later
// marker wins: each must stand in the text exactly once.
TEST(TestSection, EveryBlockMarkerStandsOnce) {
    const std::string text = testing::kTestSectionText;
    for (std::size_t b = 0; b < kBlockCount; ++b) {
        const std::string marker = "[" + std::string(BlockName(static_cast<Block>(b))) + "]";
        const std::size_t first = text.find(marker);
        EXPECT_NE(first, std::string::npos) << marker;
        EXPECT_EQ(text.find(marker, first + 1), std::string::npos) << marker;
    }
}

TEST(TestSection, EveryTrackLinkLeadsBack) {
    Section t;
    for (int s = 1; s < ts::kSections; ++s)
        for (int d = 0; d < 2; ++d)
            for (int n : t.Next(s, d)) {
                SCOPED_TRACE(::testing::Message() << "section " << s << " direction " << d << " next " << n);
                ASSERT_GT(n, 0);
                ASSERT_LT(n, ts::kSections);
                EXPECT_TRUE(t.Next(n, 1 - d).count(s));
            }
}

// A switch selector belongs to a switch section of that switch, which has a
// diverging length; every switch section is thrown by its own selector.
TEST(TestSection, SwitchSectionsMatchTheirSelectors) {
    Section t;
    std::map<int, int> switchOf;
    for (const TRec_Data_Str& r : t.sim.M.Mas_Data_Str) switchOf[r.Sekz] = r.Nom_Strel;
    std::set<int> thrown;
    for (int s = 1; s < ts::kSections; ++s)
        for (int d = 0; d < 2; ++d) {
            const int sel = t.Sl(s, 3 * d);
            if (sel == 0 || sel >= 100) continue;
            SCOPED_TRACE(s);
            EXPECT_EQ(switchOf[s], sel);
            EXPECT_GT(t.Sl(s, 7), 0);
            EXPECT_LE(sel, ts::kSwitches);
            thrown.insert(s);
        }
    EXPECT_EQ(thrown.size(), switchOf.size());
}

TEST(TestSection, EveryLampNumberExists) {
    Section t;
    const DataFile& d = t.D();
    std::vector<int> lamps;
    for (std::size_t i = d.Start(Block::Data_Put); d.W(i) != 0xFFFF; i += 7)
        for (int k = 0; k < d.W(i + 2); ++k) lamps.push_back(d.W(i + 1) + k);
    for (std::size_t i = d.Start(Block::Data_Sekz); d.W(i) != 0xFFFF; i += 2) lamps.push_back(d.W(i + 1));
    for (std::size_t i = d.Start(Block::Data_Mig_Lamp); d.W(i) != 0xFFFF; ++i) lamps.push_back(d.W(i));
    for (std::size_t i = d.Start(Block::Data_Zakr_Sv); d.W(i) != 0xFFFF; i += 2) lamps.push_back(d.W(i));
    for (const TRec_Data_Str& r : t.sim.M.Mas_Data_Str) {
        lamps.insert(lamps.end(), r.Lamp_Obsh.begin(), r.Lamp_Obsh.end());
        lamps.insert(lamps.end(), r.Lamp_Plus.begin(), r.Lamp_Plus.end());
        lamps.insert(lamps.end(), r.Lamp_Minus.begin(), r.Lamp_Minus.end());
    }
    for (std::size_t p = 1; p < t.sim.M.Pereg.Count(); ++p) {
        const TRec_Peregon& r = t.sim.M.Pereg.GetItem(static_cast<long long>(p));
        lamps.insert(lamps.end(), {r.Lamp_Napr0, r.Lamp_Napr0 + 1, r.Lamp_Napr1, r.Lamp_Napr1 + 1, r.Lamp_Posl});
        EXPECT_EQ(r.Sekz_Posl - r.Sekz_Perv, r.Lamp_Posl - r.Lamp_Perv);
    }
    for (int s = 1; s < ts::kSections; ++s) lamps.insert(lamps.end(), {t.Sl(s, 8), t.Sl(s, 9)});
    for (int n = 0; n < ts::kStations; ++n)
        lamps.insert(lamps.end(), {d.W(Block::Data_Graph_Fragm, 12 * n + 9), d.W(Block::Data_Graph_Fragm, 12 * n + 10)});
    for (std::size_t k = 0; k < lamps.size(); ++k) EXPECT_LT(lamps[k], ts::kLamps) << "item " << k;

    // The lamps of the panel fragments lie inside a fragment.
    const int f0 = d.W(Block::Data_Graph_Lamp, 0);
    EXPECT_EQ(f0, ts::kFirstFragmentLamp);
    for (int i = 0; i < d.W(Block::Data_Graph_Lamp, 1); ++i) {
        const int x = d.W(Block::Data_Graph_Lamp, 2 + 3 * i), y = d.W(Block::Data_Graph_Lamp, 3 + 3 * i);
        bool inside = false;
        for (int n = 0; n < ts::kStations; ++n) {
            auto f = [&](int k) { return d.W(Block::Data_Graph_Fragm, 12 * n + k); };
            inside = inside || (f(0) <= x && x <= f(2) && f(1) <= y && y <= f(3));
        }
        EXPECT_TRUE(inside) << "lamp " << f0 + i;
    }
}

// Every route walks from its start section to its last section with the
// switches as it demands them, within ten steps; a train route starts at a
// signal.  The route blocks end where the next block begins.
TEST(TestSection, EveryRouteCanBeWalked) {
    Section t;
    const DataFile& d = t.D();
    for (Block b : {Block::Data_Marsh_P, Block::Data_Marsh_M}) {
        std::size_t i = d.Start(b);
        for (int st = 1; st <= ts::kStations; ++st) {
            const int m = d.W(i), count = d.W(i + 1);
            i += 2;
            for (int r = 0; r < count; ++r, i += m + 6) {
                SCOPED_TRACE(::testing::Message() << BlockName(b) << " station " << st << " route " << d.W(i)
                                                  << "->" << d.W(i + 1));
                const int dir = (d.W(i) / 10) % 2;
                std::map<int, int> pos;
                for (int k = 0; k < m; ++k)
                    if (int w = d.W(i + 6 + k); w % 100) pos[w % 100] = w / 100;
                EXPECT_LT(d.W(i + 2), t.sim.M.Mig_Sost.size());
                EXPECT_LT(d.W(i + 3), t.sim.M.Mig_Sost.size());
                const int start = d.W(i + 4), last = d.W(i + 5);
                if (b == Block::Data_Marsh_P) { EXPECT_NE(t.Sl(start, 8 + dir), 0); }
                int s = start, steps = 0;
                while (s != last && s != 0 && steps++ < 10) {
                    const int sel = t.Sl(s, 3 * dir);
                    s = t.Sl(s, (sel != 0 && pos[sel] == 1) ? 2 + 3 * dir : 1 + 3 * dir);
                }
                EXPECT_EQ(s, last);
            }
        }
        std::size_t next = d.ValueCount;
        for (std::size_t k = 0; k < kBlockCount; ++k)
            if (d.Nach[k] > d.Start(b) && d.Nach[k] < next) next = d.Nach[k];
        EXPECT_EQ(i, next) << BlockName(b);
    }
}

// Stations, throats, tracks and queues refer to one another consistently.
TEST(TestSection, StationsThroatsTracksAndQueuesAgree) {
    Section t;
    const Model& m = t.sim.M;
    const DataFile& d = t.D();
    for (const TRec_Zadan_DSP& z : m.Zadan_DSP) {
        const auto& per = m.Stanz.GetItem(z.Stanz).Peregony;
        EXPECT_NE(std::find(per.begin(), per.end(), z.Pereg), per.end()) << int(z.Stanz);
    }
    std::map<int, int> stationOfTrack;
    for (std::size_t i = d.Start(Block::Data_Put); d.W(i) != 0xFFFF; i += 7) stationOfTrack[d.W(i)] = d.W(i + 3);
    for (const TOchered_Form& q : m.Ocheredi) EXPECT_EQ(stationOfTrack[q.Sekz_Vhoda], q.Stanz);
    // Stretch sections run from the first to the last in direction 1.
    for (std::size_t p = 1; p < m.Pereg.Count(); ++p) {
        const TRec_Peregon& r = m.Pereg.GetItem(static_cast<long long>(p));
        for (int s = r.Sekz_Perv; s < r.Sekz_Posl; ++s) EXPECT_EQ(t.Sl(s, 4), s + 1);
    }
    // Each timetable thread ends at its terminal station, before the plan.
    for (Block b : {Block::Data_Graf_Pass_Ch, Block::Data_Graf_Pass_N, Block::Data_Graf_Gruz_Ch,
                    Block::Data_Graf_Gruz_N}) {
        std::size_t i = d.Start(b);
        while (d.W(i) != 0xFFFF && i < d.Start(Block::Data_Plan_Form)) {
            std::size_t e = i + 7;
            while (d.W(e) != d.W(i + 4) && e < d.Start(Block::Data_Plan_Form)) e += 3;
            i = e + 3;
        }
        EXPECT_EQ(d.W(i), 0xFFFF) << BlockName(b);
    }
    // Plan rows name existing queues.
    for (std::size_t i = d.Start(Block::Data_Plan_Form); d.W(i) != 0xFFFF;
         i += d.W(i + 9) == 0 ? 10 : 11 + d.W(i + 10))
        EXPECT_LT(d.W(i + 2), m.Ocheredi.size());
}

}  // namespace
}  // namespace railway
