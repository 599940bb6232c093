// Trains of every kind run into track I of station 3, a dead end at its far
// end reached over the short switch section, and stop before the end: the
// driver brakes in time for the steps of the limit before the end (60, 20 and
// 5 km/h), never running too fast for it, and never leaves the track.  With a
// stopping mark near the end the train stops at the mark the same way.
#include "railway/interlocking/interlocking.h"
#include "railway/trains/movement.h"
#include "railway/step.h"
#include "railway/section/topology.h"

#include "test_section.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace railway {
namespace {

namespace ts = testing::ts;

// The odd line of the test section, switches normal: it ends in track I of
// station 3 (section 18, 850 m), after the last section of stretch 2 and the
// entry switch.
const std::vector<int> kLiniya = {1, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18};

struct Tupik {
    Sim sim;
    RecordingDialogs dialogs;
    testing::ZapisGrafikov grafiki;
    explicit Tupik(std::uint32_t seed, const std::string& text = testing::kTestSectionText) {
        if (!testing::LoadTestSectionText(sim, text))
            throw std::runtime_error("the test section does not load");
        sim.S.dialogs = &dialogs;
        sim.S.graphs = &grafiki;
        sim.CheckBox_Dokl = false;
        sim.S.defaultRandom.SetSeed(seed);
        UstVremya(sim.Clock, 8, 0, 0, 0);
        StartClock(sim);
    }
};

TEST(DeadEndRun, EveryKindStopsBeforeTheTrackEndWithoutRunningTooFast) {
    struct Case {
        const char* what;
        int vid, nomer, sostav;
        int sekz, do_konca;  // where the train is put; -1 = drawn
        int skor;            // its speed there, dm/s
        int metka;           // a stopping mark this many dm before the track end, 0 = none
    };
    const Case cases[] = {
        {"freight at 70 km/h", 1, 2001, 50, ts::Pereg2_First + 1, -1, 194, 0},
        {"freight at 80 km/h", 1, 2003, 71, ts::Pereg2_First + 1, -1, 222, 0},
        {"passenger at 70 km/h", 2, 601, 12, ts::Pereg2_First + 1, -1, 194, 0},
        {"passenger at 80 km/h", 2, 603, 8, ts::Pereg2_First + 1, -1, 222, 0},
        {"suburban at 70 km/h", 3, 6001, 6, ts::Pereg2_First + 1, -1, 194, 0},
        {"light engine at 80 km/h", 4, 4001, 0, ts::Pereg2_First + 1, -1, 222, 0},
        {"passenger entering the track at 40 km/h", 2, 605, 12, ts::Pereg2_Last, 600, 111, 0},
        {"shunting engine at 40 km/h on the track", 5, 8001, 0, ts::St3_I, 8000, 111, 0},
        {"shunting engine at 20 km/h near the end", 5, 8003, 0, ts::St3_I, 2500, 56, 0},
        {"passenger, mark 30 m before the end", 2, 607, 12, ts::Pereg2_First + 1, -1, 194, 300},
        {"passenger, mark 150 m before the end", 2, 609, 12, ts::Pereg2_First + 1, -1, 194, 1500},
        {"suburban, mark 60 m before the end", 3, 6003, 6, ts::Pereg2_First + 1, -1, 194, 600},
        {"suburban, mark 450 m before the end", 3, 6005, 6, ts::Pereg2_First + 1, -1, 194, 4500},
    };
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            Tupik p(seed);
            if (c.vid != 5) {
                // The reception on track I of station 3.
                VibrStanz(p.sim, 3);
                UstRejim(p.sim, false, false, false);
                NajatieKnopki(p.sim, 11);
                NajatieKnopki(p.sim, 21);
                for (int i = 0; i < 300; ++i) Takt(p.sim);
            }
            testing::ProverkaSostoyaniya proverka(p.sim, kLiniya);
            testing::NovyiPoezd n;
            n.vid = c.vid;
            n.nomer = c.nomer;
            n.sostav = c.sostav;
            n.napr = 1;
            n.sekz = c.sekz;
            n.do_konca = c.do_konca;
            n.skor = c.skor;
            TRec_Poezd& t = testing::PostavitPoezd(p.sim, n);
            // The distance from the head to the track end, and the mark.
            long long do_konca_puti = t.Do_Konca_Gol;
            for (unsigned s = SledSekz(p.sim, t.Sekz_Gol, 1); s != 0; s = SledSekz(p.sim, s, 1))
                do_konca_puti += DlinaSekz(p.sim, s);
            if (c.metka > 0) t.Do_Ostanovki = static_cast<std::uint16_t>(do_konca_puti - c.metka);

            long long stoit = 0;
            for (long long shag = 0; shag < 30 * 60 * 10 && stoit < 600; ++shag) {
                Takt(p.sim);
                if (p.sim.Clock.Desyat_Sek == 9) {
                    const std::string f = proverka.Proverit();
                    ASSERT_TRUE(f.empty()) << f;
                }
                stoit = t.Skor == 0 ? stoit + 1 : 0;
                ASSERT_TRUE(p.dialogs.shown.empty())
                    << p.dialogs.shown[0].text << " at " << t.Sekz_Gol << "/" << t.Do_Konca_Gol << " speed " << t.Skor;
            }
            ASSERT_EQ(stoit, 600) << "never came to a stand: at " << t.Sekz_Gol << "/" << t.Do_Konca_Gol;
            EXPECT_EQ(t.Sekz_Gol, ts::St3_I);
            EXPECT_EQ(p.sim.S.defaultPause.count, 0);
            if (c.metka > 0) {
                // At the mark, not past it and not far before it.
                EXPECT_GE(t.Do_Konca_Gol, c.metka);
                EXPECT_LE(t.Do_Konca_Gol, c.metka + 1000);
            }
            // Every second of the train against its limit.
            for (const auto& k : p.grafiki.tochki)
                if (k.skor > k.lim + 13) {
                    ADD_FAILURE() << "speed " << k.skor << " over the limit " << k.lim << " in section " << k.sekz;
                    break;
                }
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// Slower sections ahead are met at their start: with the switches of
// station 2 limited to 25 km/h (entry, section 10) and 15 km/h (exit,
// section 13), trains of every kind running through the station on track I
// from stretch 1 at 70 or 80 km/h are down to each limit when their head
// enters its section, and never run too fast for it.
TEST(DeadEndRun, SlowerSectionsAheadAreMetAtTheirStart) {
    std::string text = testing::kTestSectionText;
    for (auto [from, to] : {std::pair<std::string, std::string>{"0, 9, 0,    3, 11, 12,   50, 60,  0,  0,  60, 60, 40",
                                                               "0, 9, 0,    3, 11, 12,   50, 60,  0,  0,  25, 25, 25"},
                            {"4, 11, 12,  0, 14, 0,    50, 60,  0,  0,  60, 60, 40", "4, 11, 12,  0, 14, 0,    50, 60,  0,  0,  15, 15, 15"}}) {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    struct Case {
        const char* what;
        int vid, nomer, sostav, skor;
    };
    const Case cases[] = {
        {"freight at 70 km/h", 1, 2001, 50, 194},  {"freight at 80 km/h", 1, 2003, 71, 222},
        {"passenger at 80 km/h", 2, 601, 12, 222}, {"suburban at 70 km/h", 3, 6001, 6, 194},
        {"light engine at 80 km/h", 4, 4001, 0, 222},
    };
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            Tupik p(seed, text);
            // Through station 2 on track I.
            for (auto [k1, k2] : {std::pair{11, 21}, std::pair{31, 41}}) {
                VibrStanz(p.sim, 2);
                UstRejim(p.sim, false, false, false);
                NajatieKnopki(p.sim, k1);
                NajatieKnopki(p.sim, k2);
                for (int i = 0; i < 150; ++i) Takt(p.sim);
            }
            ASSERT_EQ(p.sim.M.Lamp.GetItem(ts::St2_Exit_Odd_I).Sost, 3);
            testing::NovyiPoezd n;
            n.vid = c.vid;
            n.nomer = c.nomer;
            n.sostav = c.sostav;
            n.napr = 1;
            n.sekz = ts::Pereg1_First + 1;
            n.skor = c.skor;
            TRec_Poezd& t = testing::PostavitPoezd(p.sim, n);
            bool proshel = false;
            for (long long shag = 0; shag < 30 * 60 * 10 && !proshel; ++shag) {
                Takt(p.sim);
                t.Treb_Stoyanka = 0;
                ASSERT_TRUE(p.dialogs.shown.empty())
                    << p.dialogs.shown[0].text << " at " << t.Sekz_Gol << "/" << t.Do_Konca_Gol << " speed " << t.Skor;
                proshel = t.Sekz_Hv == ts::Pereg2_First + 1;
            }
            ASSERT_TRUE(proshel) << "did not pass the station: at " << t.Sekz_Gol << "/" << t.Do_Konca_Gol;
            // The seconds with the head on a slow section: at most its limit
            // (what the driver aims at) plus the 5 km/h the check allows.
            int vidno = 0;
            for (const auto& k : p.grafiki.tochki) {
                if (k.sekz != ts::St2_Sw3 && k.sekz != ts::St2_Sw4) continue;
                ++vidno;
                const int ogr = k.sekz == ts::St2_Sw3 ? KmhToDms(25) : KmhToDms(15);
                EXPECT_LE(k.skor, ogr + 13) << "in section " << k.sekz;
            }
            EXPECT_GT(vidno, 0);
            EXPECT_EQ(p.sim.S.defaultPause.count, 0);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace railway
