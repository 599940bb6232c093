// The driver model on the test section: free blocks ahead and one second of
// speed control.
//
// Odd trains (direction 1) run 1 -> 5 -> 6 7 8 9 (stretch 1, all over 1 km)
// -> 10 -> 11 (1050 m) -> 13 -> 14 15 16 (stretch 2) -> 17 -> 18 (dead end).
// Signals in direction 1: 58 at the end of 9, 68 of 11, 74 of 16; in
// direction 0: 57 at the end of 6.
#include "railway/trains/dynamics.h"

#include "test_section.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace railway {
namespace {

namespace ts = testing::ts;

using testing::FixedRandom;

struct Lampa {
    int lamp, sost;
};

class SpeedControl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::LoadTestSection(sim));
        sim.S.dialogs = &dialogs;
        sim.S.random = &rnd;
    }
    void Zanyat(const std::vector<int>& sekcii) {
        for (int s : sekcii) sim.M.Sekziya.GetItem(s).Sost = 1;
    }
    void Lampy(const std::vector<Lampa>& lampy) {
        for (const Lampa& l : lampy) sim.M.Lamp.GetItem(l.lamp).Sost = static_cast<std::uint8_t>(l.sost);
    }
    static TRec_Poezd Poezd(int vid, int napr, int gol, int hv, int do_konca) {
        TRec_Poezd t;
        t.Vid = static_cast<std::uint8_t>(vid);
        t.Napr = static_cast<std::uint8_t>(napr);
        t.Nomer = 12;
        t.Sekz_Gol = static_cast<std::uint16_t>(gol);
        t.Sekz_Hv = static_cast<std::uint16_t>(hv);
        t.Do_Konca_Gol = static_cast<std::uint16_t>(do_konca);
        t.Dlina = 500;
        t.Skor_Max = 222;
        t.Zapas_Par = 10;
        t.Uskor_Max = 3;
        t.Shag_Uskor = 2;
        t.Torm_Max = 2;
        t.Shag_Torm = 2;
        t.Zapas_Torm = 20;
        return t;
    }

    Sim sim;
    RecordingDialogs dialogs;
    FixedRandom rnd{0};
};

TEST_F(SpeedControl, FreeBlocksAhead) {
    struct Case {
        const char* what;
        int vid, napr, s;
        std::vector<int> zanyaty;
        std::vector<Lampa> lampy;
        int expect;
    };
    const Case cases[] = {
        {"two blocks without signals", 1, 1, 7, {}, {}, 2},
        {"next block occupied", 1, 1, 7, {8}, {}, 0},
        {"second block occupied", 1, 1, 7, {9}, {}, 1},
        {"second block ends at a closed signal", 1, 1, 8, {}, {}, 1},
        {"second block ends at an open signal", 1, 1, 8, {}, {{58, 3}}, 2},
        {"closed signal at the end of the section", 1, 1, 9, {}, {}, 0},
        {"white is no signal for a train", 1, 1, 9, {}, {{58, 2}}, 0},
        {"open, then short sections to a closed one", 1, 1, 9, {}, {{58, 3}}, 1},
        {"open, then short sections to an open one", 1, 1, 9, {}, {{58, 3}, {68, 3}}, 2},
        {"short station track is passed over", 1, 1, ts::St1_I, {}, {}, 2},
        {"dead end", 1, 1, ts::St3_I, {}, {}, 0},
        {"open signal, then the track ends", 1, 1, 16, {}, {{74, 3}}, 1},
        {"even train before the entry signal", 2, 0, 7, {}, {}, 1},
        {"even train through the entry signal to the dead end", 2, 0, 6, {}, {{57, 3}}, 1},
        {"no section", 1, 1, 0, {}, {}, 0},
        {"shunting: closed signal", 5, 1, ts::St1_2, {}, {}, 0},
        {"shunting: white signal", 5, 1, ts::St1_2, {}, {{55, 2}}, 3},
        {"shunting: open shunting signal state", 5, 1, ts::St1_2, {}, {{55, 4}}, 3},
        {"shunting: green is no shunting signal", 5, 1, ts::St1_2, {}, {{55, 3}}, 0},
        {"shunting: on without a signal", 5, 1, ts::St1_Sw2, {}, {}, 3},
        {"shunting: never onto the first section of a stretch", 5, 1, ts::St1_Sw1, {}, {}, 0},
        {"shunting: never onto the last section of a stretch", 5, 0, ts::St2_Sw3, {}, {}, 0},
        {"shunting: dead end", 5, 0, ts::St1_I, {}, {}, 0},
        {"standing cars count as shunting", 6, 1, ts::St1_Sw2, {}, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t s = 0; s < sim.M.Sekziya.Count(); ++s) sim.M.Sekziya.GetItem(static_cast<long long>(s)).Sost = 0;
        for (auto& l : sim.M.Lamp) l.Sost = 0;
        Zanyat(c.zanyaty);
        Lampy(c.lampy);
        const TRec_Poezd t = Poezd(c.vid, c.napr, c.s, c.s, 100);
        EXPECT_EQ(Vich_Svob_Blok(sim, t, static_cast<unsigned>(c.s)), c.expect);
    }
}

TEST_F(SpeedControl, CurrentLimitBeforeAClosedSignal) {
    struct Case {
        const char* what;
        int vid, gol, do_konca;
        std::vector<Lampa> lampy;
        int lim;
    };
    const Case cases[] = {
        {"80 m before a closed signal", 2, 9, 800, {}, 14},
        {"150 m before", 2, 9, 1500, {}, 56},
        {"450 m before", 2, 9, 4500, {}, 167},
        {"signal open: the train's own limit", 2, 9, 800, {{58, 3}}, 222},
        {"shunting engine 80 m before its signal", 5, ts::St1_2, 800, {}, 14},
        {"shunting engine on to the stretch's edge", 5, ts::St1_2, 800, {{55, 2}}, 56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& l : sim.M.Lamp) l.Sost = 0;
        Lampy(c.lampy);
        TRec_Poezd t = Poezd(c.vid, 1, c.gol, c.gol, c.do_konca);
        const int z = Vich_Svob_Blok(sim, t, t.Sekz_Gol);
        EXPECT_EQ(UpravlenieSkorostyu(sim, t, z), c.lim);
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

TEST_F(SpeedControl, OwnSectionsWalkMustReachTheTail) {
    struct Case {
        const char* what;
        int gol, hv;
        const char* msg;
        int lim;
    };
    // 60 km/h of the station tracks and switches on the way governs, and
    // 40 km/h of track 3 for a freight train standing on it.
    const Case cases[] = {
        {"ten steps back reach the tail", ts::St3_I, 7, nullptr, 167},
        // A long train over many short sections: the walk is bounded by the
        // number of sections, not by ten steps.
        {"eleven steps back reach the tail too", ts::St3_I, 6, nullptr, 167},
        // Head on the stretch (80 km/h for freight), tail on switch 1 (60 km/h).
        {"the tail's section governs", ts::Pereg1_First, ts::St1_Sw1, nullptr, 167},
        // Back from the head, switch 1 leads to track I; the train came
        // from track 3, and from its tail forward its sections are found.
        {"the track ends before the tail", 9, ts::St1_3,
         "Ошибка при вычислении следующей секции (поезд №12, секция - 0001h)", 111},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDialogs rec;
        sim.S.dialogs = &rec;
        const int pauses = sim.S.defaultPause.count;
        TRec_Poezd t = Poezd(1, 1, c.gol, c.hv, 4000);
        const int lim = UpravlenieSkorostyu(sim, t, 2);
        EXPECT_EQ(lim, c.lim);
        if (c.msg) {
            ASSERT_EQ(rec.shown.size(), 1u);
            EXPECT_EQ(rec.shown[0].text, c.msg);
            EXPECT_EQ(rec.shown[0].caption, "Error");
            EXPECT_EQ(rec.shown[0].icon, BoxIcon::Error);
            EXPECT_EQ(sim.S.defaultPause.count, pauses + 1);
        } else {
            EXPECT_TRUE(rec.shown.empty());
        }
    }
}

// A train standing across switch 1 set the other way (it came from track 3
// and ran through the switch from its heel): the walk back from its head
// leads to track I and ends there.  The fault is reported once, with one
// pause, not every second; the limit is that of the train's own sections
// (40 km/h of switch 2 thrown for track 3).  Once the walk reaches the tail
// again, a new fault is reported anew.
TEST_F(SpeedControl, OwnSectionsWalkFaultIsReportedOnce) {
    struct Sekunda {
        const char* what;
        int strelka1;  // position of switch 1: 0 for track I, 1 the engine's way
        std::size_t boxes;  // boxes shown so far
    };
    const Sekunda sekundy[] = {
        {"across switch 1 set the other way", 0, 1},
        {"the next second", 0, 1},
        {"and the one after", 0, 1},
        {"switch 1 set for the train's way", 1, 1},
        {"set the other way again", 0, 2},
        {"and the next second", 0, 2},
    };
    sim.M.Strel.GetItem(2).Polojenie = 1;
    TRec_Poezd t = Poezd(2, 1, ts::Pereg1_First, ts::St1_Sw2, 14000);
    const int pauses = sim.S.defaultPause.count;
    for (const Sekunda& c : sekundy) {
        SCOPED_TRACE(c.what);
        sim.M.Strel.GetItem(1).Polojenie = static_cast<std::uint8_t>(c.strelka1);
        EXPECT_EQ(UpravlenieSkorostyu(sim, t, 2), 111);
        ASSERT_EQ(dialogs.shown.size(), c.boxes);
        EXPECT_EQ(dialogs.shown.back().text, "Ошибка при вычислении следующей секции (поезд №12, секция - 0001h)");
        EXPECT_EQ(sim.S.defaultPause.count, pauses + static_cast<int>(c.boxes));
    }
}

TEST_F(SpeedControl, StandingTrainStartsAfterTheSignalOpensAndItsDelay) {
    TRec_Poezd t = Poezd(1, 1, 9, 9, 800);
    t.Zaderjka = 3;
    t.Zapas_Torm = 0;  // cleared by the stop
    for (int sec = 0; sec < 5; ++sec) {
        const int z = Vich_Svob_Blok(sim, t, t.Sekz_Gol);
        ASSERT_EQ(z, 0);
        UpravlenieSkorostyu(sim, t, z);
        EXPECT_EQ(t.Skor_Cel, 0);
        EXPECT_EQ(t.Uskor, 0);
        EXPECT_EQ(t.Skor, 0);
        EXPECT_EQ(t.Zaderjka, 3);
    }
    Lampy({{58, 3}});
    std::vector<int> zaderjka, uskor;
    int pervaya_skor = -1;
    for (int sec = 0; sec < 12; ++sec) {
        const int z = Vich_Svob_Blok(sim, t, t.Sekz_Gol);
        ASSERT_EQ(z, 1);
        UpravlenieSkorostyu(sim, t, z);
        zaderjka.push_back(t.Zaderjka);
        uskor.push_back(t.Uskor);
        if (pervaya_skor < 0 && t.Skor > 0) pervaya_skor = sec;
    }
    EXPECT_EQ(t.Skor_Cel, 212);  // 80 km/h less the margin
    EXPECT_EQ((std::vector<int>{zaderjka.begin(), zaderjka.begin() + 4}), (std::vector<int>{2, 1, 0, 0}));
    EXPECT_EQ((std::vector<int>{uskor.begin(), uskor.begin() + 6}), (std::vector<int>{0, 0, 0, 2, 4, 6}));
    EXPECT_EQ(pervaya_skor, 5);  // traction 6 gives the first 1 dm/s
    EXPECT_EQ(t.Zapas_Torm, 5);  // a reserve of 5..48 m is drawn once it moves (the draw answers 0)
}

TEST_F(SpeedControl, OneSecondDecisions) {
    struct Case {
        const char* what;
        int gol, do_konca, skor, uskor, do_ostanovki;
        std::vector<Lampa> lampy;
        int cel, uskor_after, skor_after;
    };
    const Case cases[] = {
        {"free line: accelerate", 7, 10000, 100, 0, 0, {}, 212, 2, 100},
        {"stopping mark far enough", 7, 10000, 100, 0, 6000, {}, 212, 2, 100},
        {"stopping mark within the braking distance: brake", 7, 10000, 100, 0, 2700, {}, 0, 130, 100},
        {"traction runs into a closed block: aim at 60 km/h", 8, 150, 100, 10, 0, {}, 159, 12, 101},
        {"traction into an open block keeps 80 km/h", 8, 150, 100, 10, 0, {{58, 3}}, 212, 12, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& l : sim.M.Lamp) l.Sost = 0;
        Lampy(c.lampy);
        TRec_Poezd t = Poezd(1, 1, c.gol, c.gol, c.do_konca);
        t.Skor = static_cast<std::uint16_t>(c.skor);
        t.Uskor = static_cast<std::uint8_t>(c.uskor);
        t.Do_Ostanovki = static_cast<std::uint16_t>(c.do_ostanovki);
        const int z = Vich_Svob_Blok(sim, t, t.Sekz_Gol);
        EXPECT_EQ(UpravlenieSkorostyu(sim, t, z), 222);
        EXPECT_EQ(t.Skor_Cel, c.cel);
        EXPECT_EQ(t.Uskor, c.uskor_after);
        EXPECT_EQ(t.Skor, c.skor_after);
        EXPECT_EQ(t.Ogr_Pred, 222);
    }
}

}  // namespace
}  // namespace railway
