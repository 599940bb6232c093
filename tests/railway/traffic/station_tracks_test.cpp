// The routines that serve the built-in section's automation: the order of
// Ульт-Ягун's tracks, the jam check of the Ингуягун line and the choice of
// a free receiving track, on the built-in section (build/run/data.dat).
#include "railway/traffic/station_tracks.h"
#include "railway/interlocking/indication.h"
#include "railway/load.h"
#include "railway/state/sim.h"

#include "builtin_fixture.h"
#include "test_section.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace railway {
namespace {

struct Vstroennyi : testing::Vstroennyi {
    void Zanyat(int s, int napr = 0) { UstSostSekz(sim, s, napr == 0 ? kSekzZanChet : kSekzZanNechet); }
    // A train standing with its head and tail in one section.
    void Poezd(int s, int napr, int nomer = 2001) {
        testing::PostavitRuchnoi(sim, {1, napr, s, 100, s, 400, 300, 0}, nomer);
    }
    void Zadanie(int slot, int put, int chetnost) { testing::Zadanie(sim, slot, put, chetnost); }
};

TEST(Automation, OrderOfUltYagunTracks) {
    const int poryadok[] = {0, 5, 4, 7, 3, 6, 2, 8, 1, 0, 0};  // tracks 0..10
    for (int put = 0; put <= 10; ++put) {
        EXPECT_EQ(Poryadok_Puti(put), poryadok[put]) << "track " << put;
        if (poryadok[put] != 0) { EXPECT_EQ(Put_po_Poryadku(poryadok[put]), put) << "position " << poryadok[put]; }
    }
    for (int p : {-1, 0, 9, 255}) EXPECT_EQ(Put_po_Poryadku(p), 0) << "position " << p;
    EXPECT_EQ(Poryadok_Puti(-3), 0);
}

// The jam check counts the trains on the Ингуягун line by direction, the
// asking train among them: the line is jammed only when both directions
// then hold more than one train.
TEST(Automation, JamCheckOfTheIngyagunLine) {
    struct Case {
        const char* what;
        int flag;
        std::vector<std::pair<int, int>> poezda;  // (head section, direction)
        std::vector<int> zamknuty;                 // locked sections
        int slot2 = 0, slot2_chetnost = 0;
        bool svobodno;
    };
    const Case cases[] = {
        {"an empty line", 1, {}, {}, 0, 0, true},
        {"two even, one odd, asked as odd", 1, {{330, 0}, {340, 0}, {360, 1}}, {}, 0, 0, false},
        {"one even, one odd, asked as odd", 1, {{330, 0}, {360, 1}}, {}, 0, 0, true},
        {"two odd, asked as odd, no even", 1, {{360, 1}, {365, 1}}, {}, 0, 0, true},
        {"two even, one odd, asked as even", 0, {{330, 0}, {340, 0}, {360, 1}}, {}, 0, 0, true},
        {"one even, two odd, asked as even", 0, {{330, 0}, {360, 1}, {370, 1}}, {}, 0, 0, false},
        {"the even ends of the line: 321 and 350", 1, {{321, 0}, {350, 0}, {374, 1}}, {}, 0, 0, false},
        {"the odd ends: 379 and 322", 0, {{326, 0}, {379, 1}, {322, 1}}, {}, 0, 0, false},
        {"381 counts as odd", 0, {{326, 0}, {381, 1}, {360, 1}}, {}, 0, 0, false},
        {"352 counts as odd", 0, {{326, 0}, {352, 1}, {360, 1}}, {}, 0, 0, false},
        {"an odd train on 378 is not on the line yet", 0, {{326, 0}, {378, 1}, {360, 1}}, {}, 0, 0, true},
        {"an odd train on stretch 12 has passed Ингуягун", 0, {{326, 0}, {340, 1}, {360, 1}}, {}, 0, 0, true},
        {"an even train beyond 350 is not on the line", 1, {{330, 0}, {351, 0}, {360, 1}}, {}, 0, 0, true},
        {"a train of the other direction is not counted", 1, {{330, 0}, {340, 1}, {360, 1}}, {}, 0, 0, true},
        {"350 locked counts as an even train", 1, {{330, 0}, {360, 1}}, {350}, 0, 0, false},
        {"352 locked counts as an odd train", 0, {{330, 0}, {360, 1}}, {352}, 0, 0, false},
        {"an even departure task towards Ингуягун counts", 1, {{330, 0}, {360, 1}}, {}, 3, 0, false},
        {"an odd task of slot 2 does not", 1, {{330, 0}, {360, 1}}, {}, 3, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vstroennyi v;
        int nomer = 2001;
        for (auto [s, napr] : c.poezda) v.Poezd(s, napr, nomer += 2);
        for (int s : c.zamknuty) UstSostSekz(v.sim, s, kSekzZamknuta);
        v.Zadanie(2, c.slot2, c.slot2_chetnost);
        EXPECT_EQ(Prov_Zator_Ingu(v.sim, c.flag), c.svobodno);
    }
    // Only a section with a train's head on it counts: the tail of a
    // train reaching back over a second section is the same train.
    Vstroennyi v;
    testing::PostavitRuchnoi(v.sim, {1, 0, 331, 100, 330, 900, 1200, 0}, 2002);
    v.Poezd(360, 1, 2001);
    EXPECT_TRUE(Prov_Zator_Ingu(v.sim, 1)) << "one even train over 330 and 331, one odd";
    v.Poezd(345, 0, 2004);
    EXPECT_FALSE(Prov_Zator_Ingu(v.sim, 1)) << "a second even train";
    // Standing cars with their head on the line are no train.
    Vstroennyi w;
    w.Poezd(330, 0, 2002);
    testing::PostavitRuchnoi(w.sim, {6, 0, 340, 100, 340, 400, 300, 0}, 2004);
    w.Poezd(360, 1, 2001);
    EXPECT_TRUE(Prov_Zator_Ingu(w.sim, 1));
}

// The track choice: the station's free tracks whose code passes the
// filter and whose category suits the kind, not taken by a task of the
// station's throats; kind 2 takes the first (stations 1 and 12) or the last
// (elsewhere), the others one at random; kinds 3 and 5 try their second
// categories when the first give none.
TEST(Automation, TrackChoice) {
    struct Case {
        const char* what;
        int stanz, vid, filtr;
        int sluchai;               // the random draw (capped to the range)
        std::vector<int> zanyaty;  // sections occupied beforehand
        std::vector<std::pair<int, int>> zadaniya;  // (slot, track) tasks
        int put;
    };
    const Case cases[] = {
        // Сургут: 101 103 104 (passenger), 102 (both), 107..113 (freight), 115 (both), 117 (suburban).
        {"Сургут, passenger: the first", 12, 2, 0, 99, {}, {}, 101},
        {"Сургут, passenger, 101 taken: the next", 12, 2, 0, 0, {301}, {}, 103},
        {"Сургут, passenger, 101 in a task: the next", 12, 2, 0, 0, {}, {{5, 101}}, 103},
        {"Сургут, freight, first draw", 12, 1, 0, 0, {}, {}, 102},
        {"Сургут, freight, last draw", 12, 1, 0, 99, {}, {}, 115},
        {"Сургут, freight, second draw", 12, 1, 0, 1, {}, {}, 107},
        {"Сургут, freight, a task of slot 4 on 102", 12, 1, 0, 0, {}, {{4, 102}}, 107},
        {"Сургут, suburban: its own track", 12, 3, 0, 99, {}, {}, 117},
        {"Сургут, suburban, 117 taken: a passenger track", 12, 3, 0, 0, {316}, {}, 101},
        {"Сургут, light engine: any category up to 4", 12, 4, 0, 99, {}, {}, 117},
        {"Сургут, every freight track taken", 12, 1, 0, 0, {304, 305, 306, 307, 308, 315}, {}, 0},
        // Нижневартовск-I, rows 2А IА 3А 5А 7 6 5 4 3 2 I; I is given to no train.
        {"Нижневартовск-I, passenger, long tracks: the first", 1, 2, 1, 0, {}, {}, 102},
        {"Нижневартовск-I, passenger, any track: the first", 1, 2, 0, 0, {}, {}, 102},
        {"Нижневартовск-I, passenger, short tracks: 7", 1, 2, 2, 0, {}, {}, 7},
        {"Нижневартовск-I, freight, long tracks", 1, 1, 1, 99, {}, {}, 105},
        {"Нижневартовск-I, freight, short tracks, first", 1, 1, 2, 0, {}, {}, 7},
        {"Нижневартовск-I, freight, short tracks, last", 1, 1, 2, 99, {}, {}, 2},
        {"Нижневартовск-I, light engine, short tracks, last: not I", 1, 4, 2, 99, {}, {}, 2},
        {"Нижневартовск-I, suburban, long tracks", 1, 3, 1, 0, {}, {}, 103},
        {"Нижневартовск-I, freight, tasks of slots 0, 6, 7", 1, 1, 2, 0, {}, {{0, 7}, {6, 6}, {7, 5}}, 4},
        {"Нижневартовск-I, the dead end 15 is no track", 1, 4, 1, 99, {10, 11, 12, 13}, {}, 0},
        // Лангепас: 1-6 both, 7 and the sidings 8-10 the engines' (category 0).
        {"Лангепас, passenger: the last", 5, 2, 0, 0, {}, {}, 6},
        {"Лангепас, freight, slot 10 on track 1", 5, 1, 0, 0, {}, {{10, 1}}, 2},
        {"Лангепас, freight, slot 11 on track 6", 5, 1, 0, 99, {}, {{11, 6}}, 5},
        {"Лангепас, shunting: category 0 first", 5, 5, 0, 0, {}, {}, 7},
        {"Лангепас, shunting, last draw", 5, 5, 0, 99, {}, {}, 10},
        {"Лангепас, shunting, 7-10 taken: the others", 5, 5, 0, 0, {119, 120, 121, 122}, {}, 1},
        {"Лангепас, every track taken", 5, 4, 0, 0, {113, 114, 115, 116, 117, 118, 119, 120, 121, 122}, {}, 0},
        // Ульт-Ягун: 8 6 4 2 1 5 3 7 across the station.
        {"Ульт-Ягун, passenger: the last row", 7, 2, 0, 0, {}, {}, 7},
        {"Ульт-Ягун, freight, first", 7, 1, 0, 0, {}, {}, 8},
        {"Ульт-Ягун, freight, slots 1, 2, 3", 7, 1, 0, 0, {}, {{1, 8}, {2, 6}, {3, 4}}, 2},
        // Stations whose tracks are never given; kinds that get none.
        {"Мегион", 3, 1, 0, 0, {}, {}, 0},
        {"Н-Вартовск II", 2, 1, 0, 0, {}, {}, 0},
        {"Ингуягун", 13, 1, 0, 0, {}, {}, 0},
        {"standing cars", 12, 6, 0, 0, {}, {}, 0},
        {"a queued record", 12, 0, 0, 0, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vstroennyi v;
        testing::FixedRandom rnd(c.sluchai);
        v.sim.S.random = &rnd;
        for (int s : c.zanyaty) v.Zanyat(s);
        for (auto [slot, put] : c.zadaniya) v.Zadanie(slot, put, 0);
        EXPECT_EQ(Vibor_Puti(v.sim, c.stanz, c.vid, c.filtr), c.put);
    }
}

// Track I of Нижневартовск-I is the way to the long tracks: a shunting
// engine, the one kind whose second try takes its category, gets it only
// while no task of slot 0 runs over it to a long track.
TEST(Automation, TrackIOfNizhnevartovskAndTheLongTrackTask) {
    for (int zadanie : {0, 5, 101}) {
        SCOPED_TRACE(zadanie);
        Vstroennyi v;
        for (int s : {2, 3, 4, 5, 6, 7, 10, 11, 12, 13}) v.Zanyat(s);
        v.Zadanie(0, zadanie, 0);
        EXPECT_EQ(Vibor_Puti(v.sim, 1, 5, 0), zadanie > 100 ? 0 : 1);
    }
}

TEST(Automation, NoTrackChoiceWithAnotherDataSet) {
    Sim sim;
    ASSERT_TRUE(testing::LoadTestSection(sim));
    for (int st = 1; st <= 3; ++st)
        for (int vid = 1; vid <= 5; ++vid) EXPECT_EQ(Vibor_Puti(sim, st, vid, 0), 0) << st << "/" << vid;
}

}  // namespace
}  // namespace railway
