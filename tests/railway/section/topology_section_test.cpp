// The track look-ups over the small test section, with its switches, the
// switch group of the left throat of station 1 and the flag that leads to it.
#include "railway/section/topology.h"
#include "railway/section/track_names.h"
#include "test_section.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace railway {
namespace {

namespace ts = testing::ts;

enum class Fn { Sled, Dlina, Svetofor, Prov, Skorost };

struct Row {
    const char* what;
    Fn fn;
    int s;
    int arg;   // direction (Sled, Svetofor, Prov) or train kind (Skorost)
    int mode;  // Prov only
    std::vector<std::pair<int, int>> reverse;  // switches set reverse: (switch, 1)
    std::vector<std::pair<int, int>> osob;     // (byte, value)
    std::vector<std::pair<int, int>> lamps;    // (lamp, state)
    int want;
};

int Call(Sim& sim, const Row& r) {
    switch (r.fn) {
        case Fn::Sled: return SledSekz(sim, static_cast<unsigned>(r.s), r.arg);
        case Fn::Dlina: return DlinaSekz(sim, static_cast<unsigned>(r.s));
        case Fn::Svetofor: return SvetoforSekz(sim, static_cast<unsigned>(r.s), r.arg);
        case Fn::Prov: return ProvSvetofor(sim, static_cast<unsigned>(r.s), r.mode, r.arg) ? 1 : 0;
        case Fn::Skorost: return SkorostSekz(sim, static_cast<unsigned>(r.s), r.arg);
    }
    return -1;
}

TEST(TopologyTestSection, LookUpsWithSwitchesGroupsAndFlags) {
    const std::vector<std::pair<int, int>> none;
    const Row rows[] = {
        // Next sections: fixed, by switch, by flag, by group.
        {"stretch 1 towards station 1", Fn::Sled, 6, 0, 0, none, none, none, ts::St1_Sw1},
        {"stretch 1 onwards", Fn::Sled, 6, 1, 0, none, none, none, 7},
        {"switch 1 normal", Fn::Sled, ts::St1_Sw1, 0, 0, none, none, none, ts::St1_I},
        {"switch 1 reverse", Fn::Sled, ts::St1_Sw1, 0, 0, {{1, 1}}, none, none, ts::St1_Sw2},
        {"switch 1, the other direction", Fn::Sled, ts::St1_Sw1, 1, 0, {{1, 1}}, none, none, 6},
        {"switch 2 normal", Fn::Sled, ts::St1_Sw2, 0, 0, none, none, none, ts::St1_2},
        {"switch 2 reverse", Fn::Sled, ts::St1_Sw2, 0, 0, {{2, 1}}, none, none, ts::St1_3},
        {"switch 2 does not move switch 1", Fn::Sled, ts::St1_Sw1, 0, 0, {{2, 1}}, none, none, ts::St1_I},
        {"switch 3 normal, selector in direction 1", Fn::Sled, ts::St2_Sw3, 1, 0, none, none, none, ts::St2_I},
        {"switch 3 reverse", Fn::Sled, ts::St2_Sw3, 1, 0, {{3, 1}}, none, none, ts::St2_2},
        {"switch 3, direction 0", Fn::Sled, ts::St2_Sw3, 0, 0, {{3, 1}}, none, none, 9},
        {"switch 4 reverse", Fn::Sled, ts::St2_Sw4, 0, 0, {{4, 1}}, none, none, ts::St2_2},
        {"switch 5 reverse", Fn::Sled, ts::St3_Sw5, 1, 0, {{5, 1}}, none, none, ts::St3_2},
        {"edge of the section", Fn::Sled, ts::St3_I, 1, 0, none, none, none, 0},
        {"flag 1 clear: dead end", Fn::Sled, ts::St1_I, 0, 0, none, none, none, 0},
        {"flag 1 set: to the throat", Fn::Sled, ts::St1_I, 0, 0, none, {{1, 1}}, none, ts::St1_Left},
        {"any non-zero flag", Fn::Sled, ts::St1_3, 0, 0, none, {{1, 200}}, none, ts::St1_Left},
        {"another byte is no flag 1", Fn::Sled, ts::St1_2, 0, 0, none, {{0, 2}}, none, 0},
        {"group 0 clear: no route", Fn::Sled, ts::St1_Left, 1, 0, none, none, none, 0},
        {"group 0 on track I", Fn::Sled, ts::St1_Left, 1, 0, none, {{0, 1}}, none, ts::St1_I},
        {"group 0 on track 2", Fn::Sled, ts::St1_Left, 1, 0, none, {{0, 2}}, none, ts::St1_2},
        {"group 0 on track 3", Fn::Sled, ts::St1_Left, 1, 0, none, {{0, 3}}, none, ts::St1_3},
        {"group ignores the switches", Fn::Sled, ts::St1_Left, 1, 0, {{1, 1}, {2, 1}}, {{0, 2}}, none, ts::St1_2},
        {"throat towards the edge", Fn::Sled, ts::St1_Left, 0, 0, none, {{0, 2}, {1, 1}}, none, 0},
        // Lengths in decimetres.
        {"track I", Fn::Dlina, ts::St1_I, 0, 0, none, none, none, 8500},
        {"flag does not change a track's length", Fn::Dlina, ts::St1_I, 0, 0, none, {{1, 1}}, none, 8500},
        {"switch 2 normal", Fn::Dlina, ts::St1_Sw2, 0, 0, none, none, none, 500},
        {"switch 2 reverse", Fn::Dlina, ts::St1_Sw2, 0, 0, {{2, 1}}, none, none, 600},
        {"switch 1 reverse", Fn::Dlina, ts::St1_Sw1, 0, 0, {{1, 1}}, none, none, 550},
        {"switch 3 reverse, selector in direction 1", Fn::Dlina, ts::St2_Sw3, 0, 0, {{3, 1}}, none, none, 600},
        {"stretch section", Fn::Dlina, 7, 0, 0, none, none, none, 16000},
        {"left throat", Fn::Dlina, ts::St1_Left, 0, 0, none, none, none, 500},
        // Signals at the ends.
        {"exit of track I", Fn::Svetofor, ts::St1_I, 1, 0, none, none, none, ts::St1_Exit_I},
        {"no signal at the dead end", Fn::Svetofor, ts::St1_I, 0, 0, none, none, none, 0},
        {"entry of station 1", Fn::Svetofor, 6, 0, 0, none, none, none, ts::St1_Entry_Even},
        {"even exit of station 2 track I", Fn::Svetofor, ts::St2_I, 0, 0, none, none, none, ts::St2_Exit_Even_I},
        {"odd exit of station 2 track I", Fn::Svetofor, ts::St2_I, 1, 0, none, none, none, ts::St2_Exit_Odd_I},
        {"a direction other than 1 reads direction 0", Fn::Svetofor, ts::St2_2, 5, 0, none, none, none,
         ts::St2_Exit_Even_2},
        // Open signals.
        {"train, green, switch behind set", Fn::Prov, ts::St1_I, 1, 0, none, none, {{ts::St1_Exit_I, 3}}, 1},
        {"train, green, switch behind set for another track", Fn::Prov, ts::St1_I, 1, 0, {{1, 1}}, none,
         {{ts::St1_Exit_I, 3}}, 0},
        {"track 3 through both switches", Fn::Prov, ts::St1_3, 1, 0, {{2, 1}}, none, {{ts::St1_Exit_3, 3}}, 1},
        {"track 3 with switch 2 normal", Fn::Prov, ts::St1_3, 1, 0, none, none, {{ts::St1_Exit_3, 3}}, 0},
        {"train, white", Fn::Prov, ts::St1_I, 1, 0, none, none, {{ts::St1_Exit_I, 2}}, 0},
        {"train, red", Fn::Prov, ts::St1_I, 1, 0, none, none, {{ts::St1_Exit_I, 1}}, 0},
        {"shunting, white", Fn::Prov, ts::St1_I, 1, 1, none, none, {{ts::St1_Exit_I, 2}}, 1},
        {"shunting, open shunting signal", Fn::Prov, ts::St1_I, 1, 1, none, none, {{ts::St1_Exit_I, 4}}, 1},
        {"shunting, green", Fn::Prov, ts::St1_I, 1, 1, none, none, {{ts::St1_Exit_I, 3}}, 0},
        {"unknown mode", Fn::Prov, ts::St1_I, 1, 2, none, none, {{ts::St1_Exit_I, 3}}, 0},
        {"no signal", Fn::Prov, 7, 1, 0, none, none, none, 0},
        {"entry of station 1", Fn::Prov, 6, 0, 0, none, none, {{ts::St1_Entry_Even, 3}}, 1},
        {"odd exit of station 2, switch 4 normal", Fn::Prov, ts::St2_I, 1, 0, none, none,
         {{ts::St2_Exit_Odd_I, 3}}, 1},
        {"odd exit of station 2, switch 4 reverse", Fn::Prov, ts::St2_I, 1, 0, {{4, 1}}, none,
         {{ts::St2_Exit_Odd_I, 3}}, 0},
        {"odd exit of track 2, switch 4 reverse", Fn::Prov, ts::St2_2, 1, 0, {{4, 1}}, none,
         {{ts::St2_Exit_Odd_2, 3}}, 1},
        // Speed limits in dm/s.
        {"track, passenger", Fn::Skorost, ts::St1_I, 2, 0, none, none, none, 167},
        {"track with flag set: the diverging limit", Fn::Skorost, ts::St1_I, 2, 0, none, {{1, 1}}, none, 69},
        {"stretch, passenger", Fn::Skorost, 7, 2, 0, none, none, none, 278},
        {"stretch, freight", Fn::Skorost, 7, 1, 0, none, none, none, 222},
        {"stretch, suburban", Fn::Skorost, 7, 3, 0, none, none, none, 222},
        {"stretch, light engine", Fn::Skorost, 7, 4, 0, none, none, none, 278},
        {"stretch, shunting", Fn::Skorost, 7, 5, 0, none, none, none, 278},
        {"switch 2 normal", Fn::Skorost, ts::St1_Sw2, 2, 0, none, none, none, 167},
        {"switch 2 reverse", Fn::Skorost, ts::St1_Sw2, 2, 0, {{2, 1}}, none, none, 111},
        {"switch 3 reverse, selector in direction 1", Fn::Skorost, ts::St2_Sw3, 1, 0, {{3, 1}}, none, none, 111},
        {"group on the reference track", Fn::Skorost, ts::St1_Left, 2, 0, none, {{0, 1}}, none, 111},
        {"group on another track", Fn::Skorost, ts::St1_Left, 2, 0, none, {{0, 3}}, none, 69},
        {"group clear", Fn::Skorost, ts::St1_Left, 2, 0, none, none, none, 69},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        ASSERT_TRUE(testing::LoadTestSection(sim));
        for (auto [n, pos] : r.reverse) sim.M.Strel.GetItem(n).Polojenie = static_cast<std::uint8_t>(pos);
        for (auto [i, v] : r.osob) sim.M.Osob_Sost[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
        for (auto [l, st] : r.lamps) sim.M.Lamp.GetItem(l).Sost = static_cast<std::uint8_t>(st);
        EXPECT_EQ(Call(sim, r), r.want);
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_EQ(sim.S.defaultPause.count, 0);
    }
}

TEST(TopologyTestSection, BadIndexStopsTheLoading) {
    const std::string rec19 = "0, 17, 0,   0,  0, 0,   850,  0, 83,  0,  60, 60,  0   ; 19";
    const std::string rec20 = "0, 0, 0,  100,  1, 0,    50,  0,  0,  0,  40, 40, 25   ; 20";
    struct Row {
        const char* what;
        std::string from, to;
        const char* block;
    };
    const Row rows[] = {
        {"next section beyond the list", rec19, "0, 21, 0,   0,  0, 0,   850,  0, 83,  0,  60, 60,  0   ; 19",
         "Data_Sl_Sekz"},
        {"switch beyond the list", rec19, "0, 17, 0,   6, 17, 17,  850,  0, 83,  0,  60, 60,  0   ; 19",
         "Data_Sl_Sekz"},
        {"signal beyond the lamps", rec19, "0, 17, 0,   0,  0, 0,   850,  0, 97,  0,  60, 60,  0   ; 19",
         "Data_Sl_Sekz"},
        {"group beyond the special states", rec20, "0, 0, 0,  116,  1, 0,    50,  0,  0,  0,  40, 40, 25   ; 20",
         "Data_Sl_Sekz"},
        {"track on a section beyond the list", "19, 80, 2, 3, 2, 2, 0", "25, 80, 2, 3, 2, 2, 0", "Data_Put"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::string text = testing::kTestSectionText;
        const std::size_t at = text.find(r.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, r.from.size(), r.to);
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        EXPECT_FALSE(testing::LoadTestSectionText(sim, text));
        EXPECT_EQ(sim.M.Oshibka_Dannih, 1);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, std::string("Неверный формат блока данных ") + r.block + " в data.dat");
    }
}

TEST(TopologyTestSection, GroupOnATrackTheStationLacks) {
    Sim sim;
    RecordingDialogs dialogs;
    sim.S.dialogs = &dialogs;
    ASSERT_TRUE(testing::LoadTestSection(sim));
    sim.Clock.Running = true;
    sim.M.Osob_Sost[0] = 7;
    EXPECT_EQ(SledSekz(sim, ts::St1_Left, 1), 0);
    EXPECT_FALSE(sim.Clock.Running);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Неверное положение группы стрелкок №0");
    EXPECT_EQ(dialogs.shown[0].caption, "Программная ошибка!");
}

TEST(TopologyTestSection, StationTracks) {
    Sim sim;
    ASSERT_TRUE(testing::LoadTestSection(sim));
    struct Row {
        int s, station, kod;
    };
    const Row rows[] = {
        {ts::St1_I, 1, 1}, {ts::St1_3, 1, 3}, {ts::St2_2, 2, 2}, {ts::St3_I, 3, 1}, {ts::St3_2, 3, 2},
        {ts::St1_Left, 0, 0},  // category 6: no station track
        {ts::St2_Sw3, 0, 0},   {7, 0, 0}, {0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.s);
        EXPECT_EQ(Stanz_Put_Sekz(sim.M, static_cast<unsigned>(r.s), 1), r.station);
        EXPECT_EQ(Stanz_Put_Sekz(sim.M, static_cast<unsigned>(r.s), 2), r.kod);
        if (r.station != 0) {
            EXPECT_EQ(Konv_Put_Sekz(sim.M, r.station, r.kod), r.s);
        }
    }
    EXPECT_EQ(Konv_Put_Sekz(sim.M, 1, ts::St1_Left_Kod), ts::St1_Left);  // category 6 counts here
    EXPECT_EQ(Konv_Put_Sekz(sim.M, 2, 3), 0);
    EXPECT_EQ(Konv_Put_Sekz(sim.M, 3, ts::St1_Left_Kod), 0);
}

TEST(TopologyTestSection, EveryWalkEnds) {
    // From every section in both directions, with every switch either way,
    // the walk reaches the edge or comes back round within the section count.
    for (int sw = 0; sw < 32; ++sw) {
        Sim sim;
        ASSERT_TRUE(testing::LoadTestSection(sim));
        for (int n = 1; n <= ts::kSwitches; ++n)
            sim.M.Strel.GetItem(n).Polojenie = static_cast<std::uint8_t>((sw >> (n - 1)) & 1);
        for (int s = 1; s < ts::kSections; ++s)
            for (int d = 0; d < 2; ++d) {
                unsigned cur = static_cast<unsigned>(s);
                int steps = 0;
                while (cur != 0 && steps <= ts::kSections) {
                    const unsigned next = SledSekz(sim, cur, d);
                    ASSERT_LT(next, static_cast<unsigned>(ts::kSections));
                    cur = next;
                    ++steps;
                }
                EXPECT_EQ(cur, 0u) << "from " << s << " direction " << d << " switches " << sw;
            }
    }
}

}  // namespace
}  // namespace railway
