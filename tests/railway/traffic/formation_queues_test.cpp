// Train formation and the approach queues: the size and number of a new
// train, its placement on the entry section, the per-minute approach with
// its headway, stops and overtaking, and entry onto a free entry section;
// then whole runs where the plan's trains enter the line.
#include "railway/stations/dispatcher.h"
#include "railway/traffic/formation.h"
#include "railway/interlocking/indication.h"
#include "railway/interlocking/interlocking.h"
#include "railway/load.h"
#include "railway/trains/movement.h"
#include "railway/traffic/queues.h"
#include "railway/common/rounding.h"
#include "railway/step.h"
#include "railway/section/topology.h"
#include "railway/model/train_kind.h"

#include "builtin_fixture.h"
#include "test_section.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace railway {
namespace {

namespace ts = testing::ts;
using testing::FixedRandom;

// Draws the scripted values in order (capped to the range), then `dalee`;
// records the range of every draw.
class ScriptRandom final : public IRandom {
public:
    std::deque<int> values;
    int dalee = 0;
    std::vector<int> ranges;
    int Random(int n) override {
        ranges.push_back(n);
        if (n <= 0) return 0;
        int v = dalee;
        if (!values.empty()) {
            v = values.front();
            values.pop_front();
        }
        return v < n ? v : n - 1;
    }
};

struct Uchastok {
    Sim sim;
    RecordingDialogs dialogs;
    testing::ZapisGrafikov grafiki;
    explicit Uchastok(const std::string& text = testing::kTestSectionText) {
        if (!testing::LoadTestSectionText(sim, text)) throw std::runtime_error("the test section does not load");
        sim.S.dialogs = &dialogs;
        sim.S.graphs = &grafiki;
        sim.CheckBox_Dokl = false;
        sim.Nastroiki.Sr_Opozd_Pass = 0;  // no random approach stops unless a test asks for them
        sim.Nastroiki.Sr_Opozd_Gruz = 0;
    }
};

// A queued record's size, weight and consist by kind and consist.
TEST(Formation, SizeWeightAndConsistOfAQueuedTrain) {
    struct Case {
        const char* what;
        int vid, sostav;
        std::vector<int> draws;
        int dlina, ves, tip;
    };
    const Case cases[] = {
        {"71 loaded tank cars", 1, 4, {15, 5}, 71 * 140, 60, 4},            // R(71 * 84 / 100) = R(59.64)
        {"56 empty cars", 1, 1, {0, 10}, 56 * 140, 25, 1},
        {"crushed stone", 1, 5, {10, 0}, 66 * 140, 37, 5},                   // R(66 * 56 / 100) = R(36.96)
        {"pipes", 1, 6, {0, 5}, 56 * 140, 35, 6},                            // R(56 * 62 / 100) = R(34.72)
        {"empty tank train", 1, 7, {4}, 60 * 140, 14, 7},                    // R(14.4)
        {"empty flat cars", 1, 8, {6}, 62 * 140, 13, 8},      // R(13.02)
        {"empty gondolas", 1, 9, {9}, 65 * 140, 14, 9},                      // R(14.3)
        {"loaded, any other code", 1, 11, {0, 33}, 56 * 140, 63, 11},
        {"passenger 10 cars stays 10", 2, 10, {}, 2680, 6, 2},              // R(6.4)
        {"passenger 12 cars, fewest", 2, 12, {0}, 250 * 10 + 180, 6, 2},
        {"passenger 12 cars, most", 2, 12, {4}, 250 * 14 + 180, 8, 2},
        {"suburban 6 cars", 3, 6, {}, 1680, 4, 2},                           // R(4.4)
        {"light engine", 4, 3, {}, 360, 0, 3},
        {"shunting engine", 5, 0, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Uchastok u;
        ScriptRandom rnd;
        rnd.values.assign(c.draws.begin(), c.draws.end());
        u.sim.S.random = &rnd;
        TRec_Poezd* t = Formir_Poezd(u.sim, 1, c.vid, 1, c.sostav, 1, 3, 1234, kFormOchered, nullptr);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Vid, 0) << "a queued train";
        EXPECT_EQ(t->Dlina, c.dlina);
        EXPECT_EQ(t->Ves, c.ves);
        EXPECT_EQ(t->Tip, c.tip);
        EXPECT_EQ(t->Nomer, 1234);
        EXPECT_EQ(t->St_Otpr, 1);
        EXPECT_EQ(t->St_Nazn, 3);
        EXPECT_EQ(u.sim.M.Poezd.Count(), 1u);
        EXPECT_TRUE(rnd.values.empty()) << "fewer draws than the consist needs";
    }
}

// The free number: the range by kind and direction, its parity, numbers
// used by the plan and by the train list left out, and the next ten when
// the range is full.
TEST(Formation, FreeTrainNumber) {
    std::string text = testing::kTestSectionText;
    text.replace(text.find("2002, 2998, 2001, 2999"), 22, "2002, 2010, 2001, 2011");
    struct Case {
        const char* what;
        int vid, napr;
        std::vector<int> used;
        std::set<int> allowed;
    };
    const Case cases[] = {
        {"odd freight, all but 2007 used (2001 by the plan)", 1, 1, {2003, 2005, 2009, 2011}, {2007}},
        {"odd freight range full: the next ten", 1, 1, {2003, 2005, 2007, 2009, 2011}, {2013, 2015, 2017, 2019, 2021}},
        {"even freight, 2002 used by the plan", 1, 0, {2004, 2006, 2008}, {2010}},
        {"odd light engine", 4, 1, {}, {4001, 4003, 4005, 4007, 4009, 4011}},
        {"even shunting engine", 5, 0, {8002, 8004}, {8006, 8008, 8010, 8012, 8014, 8016}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int draw = 0; draw < 6; ++draw) {
            Uchastok u(text);
            FixedRandom rnd(draw);
            u.sim.S.random = &rnd;
            for (int n : c.used) u.sim.M.Poezd.Add(std::make_unique<TRec_Poezd>()).Nomer = static_cast<std::uint16_t>(n);
            const int nomer = Nov_Nom_Poezd(u.sim, c.vid, c.napr);
            EXPECT_TRUE(c.allowed.count(nomer)) << nomer;
        }
    }
}

// A queued train put on the line of the test section: on its queue's entry
// section, its head as far short of the station's stopping mark as of the
// section's end, standing, with its speed band,
// driver parameters and dynamics; moved to the end of the train list,
// the entry section occupied in its direction and a speed-chart band added.
// Only where it fits: wholly within the section (the head moved up to the
// section's end when the tail would stand beyond its start), at a station
// with a stopping mark; otherwise it stays queued and nothing is occupied.
TEST(Formation, AQueuedTrainIsPutOnItsEntrySection) {
    struct Case {
        const char* what;
        int ochered, vid, nomer, sostav;
        std::vector<int> draws;  // size, then distance, Zapas_Par, Zaderjka
        int d, zapas, zaderjka;
        bool postavlen = true;
        bool bez_metki = false;  // station 1 without its odd stopping mark
    };
    const Case cases[] = {
        {"passenger, odd", 0, 2, 601, 8, {0, 7, 3}, 50, 12, 13},
        {"freight, even", 1, 1, 2002, 1, {0, 0, 20, 17, 19}, 250, 22, 29},
        // 60 cars (8400 dm) in the 8500 dm of track I: the drawn 250 dm would
        // put the tail 150 dm beyond the section's start.
        {"60-car freight: its head moved up so that it fits", 0, 1, 2001, 0, {4, 0, 20, 3, 0}, 100, 8, 10},
        {"71-car freight: longer than the section, stays queued", 0, 1, 2001, 0, {15, 0, 3, 0, 0}, 0, 0, 0, false},
        {"no stopping mark: no position, stays queued", 0, 2, 601, 8, {0, 7, 3}, 0, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = testing::kTestSectionText;
        if (c.bez_metki) text.replace(text.find("114,   0, 113, 250,"), 19, "114,   0,   0,   0,");
        Uchastok u(text);
        ScriptRandom rnd;
        u.sim.S.random = &rnd;
        rnd.values.assign(c.draws.begin(), c.draws.end());
        const TOchered_Form& q = u.sim.M.Ocheredi[static_cast<std::size_t>(c.ochered)];
        TRec_Poezd* t = Formir_Poezd(u.sim, q.Stanz, c.vid, q.Napr, c.sostav, q.Stanz, 2, c.nomer, kFormOchered, nullptr);
        ASSERT_NE(t, nullptr);
        // Another record after it: the train must move to the end.
        u.sim.M.Poezd.Add(std::make_unique<TRec_Poezd>()).Nomer = 9999;
        const int dlina = t->Dlina;
        std::string soobshenie;
        int ist = 0;
        const bool postavlen = Postavit_Iz_Ocheredi(u.sim, q.Stanz, q.Napr, *t, q.Sekz_Vhoda, soobshenie, ist);
        ASSERT_EQ(postavlen, c.postavlen);
        if (!postavlen) {
            EXPECT_EQ(t->Vid, 0);
            EXPECT_EQ(u.sim.M.Sekziya.GetItem(q.Sekz_Vhoda).Sost, 0);
            EXPECT_EQ(u.grafiki.dobavleno, 0);
            EXPECT_TRUE(u.dialogs.shown.empty()) << "a queued train waits without a box";
            continue;
        }
        EXPECT_LE(c.d + dlina, DlinaSekz(u.sim, q.Sekz_Vhoda)) << "the tail within the section";
        EXPECT_EQ(&u.sim.M.Poezd.GetItem(1), t);
        EXPECT_EQ(t->Vid, c.vid);
        EXPECT_EQ(t->Napr, q.Napr);
        EXPECT_EQ(t->Sekz_Gol, q.Sekz_Vhoda);
        EXPECT_EQ(t->Sekz_Hv, q.Sekz_Vhoda);
        EXPECT_EQ(t->Do_Konca_Gol, c.d);
        EXPECT_EQ(t->Do_Konca_Hv, c.d + dlina);
        EXPECT_EQ(t->Skor, 0);
        EXPECT_EQ(t->Skor_Max, 222);
        EXPECT_EQ(t->Zapas_Par, c.zapas);
        EXPECT_EQ(t->Ogr_Par, c.zapas);
        EXPECT_EQ(t->Zaderjka, c.zaderjka);
        EXPECT_EQ(t->Faza, 5);
        EXPECT_EQ(t->Rejim, 2);
        EXPECT_GT(t->Torm_Max, 0) << "the dynamics are set";
        EXPECT_GT(t->Shag_Torm, 0);
        const TRec_Stanz& st = u.sim.M.Stanz.GetItem(q.Stanz);
        EXPECT_EQ(t->Polog, q.Napr == 0 ? 10 * st.Ost_Chet - c.d : 10 * st.Ost_Nechet + c.d) << "d short of the mark";
        const TRec_Sekziya& s = u.sim.M.Sekziya.GetItem(q.Sekz_Vhoda);
        EXPECT_EQ(s.Sost, 1);
        EXPECT_EQ(s.Napr, q.Napr);
        EXPECT_EQ(u.grafiki.dobavleno, 1);
        EXPECT_TRUE(soobshenie.empty());
    }
}

// The approach queue, minute by minute.
struct Ochered {
    Uchastok u;
    FixedRandom rnd{0};
    Ochered() { u.sim.S.random = &rnd; }
    TOchered_Form& q() { return u.sim.M.Ocheredi[0]; }
    // A queued train with the approach fields as given.
    TRec_Poezd* V(std::uint16_t nomer, std::uint16_t minuty, std::uint8_t sost = 0, std::uint16_t stoyanka = 0,
                  std::uint16_t ojid = 0) {
        Dob_Poezd(u.sim, 0, nomer, ojid, minuty, 3, 3, 8, nullptr);
        TRec_Poezd* t = nullptr;
        for (TRec_Poezd* p : q().Poezda)
            if (p->Nomer == nomer) t = p;
        t->Sost_Podhoda = sost;
        t->Vrem_Stoyanki = stoyanka;
        t->Vrem_Podhoda = minuty;
        t->Sek_Obnovl = 7;
        return t;
    }
    void Minuta() {
        u.sim.Clock.Sek = 7;
        u.sim.Clock.Desyat_Sek = 0;
        Sdvig_Ocheredi(u.sim, 0);
    }
    std::vector<int> Nomera() {
        std::vector<int> r;
        for (TRec_Poezd* p : q().Poezda) r.push_back(p->Nomer);
        return r;
    }
};

TEST(Queues, InsertionKeepsArrivalOrderAndTheHeadway) {
    struct Case {
        const char* what;
        int pered_min, pered_sost, pered_stoyanka;
        int minuty, ojid;
        int ojid_min, ojid_sost;
        std::vector<int> poryadok;
    };
    const Case cases[] = {
        {"20 behind a train due in 15: held at 23", 15, 0, 0, 20, 0, 23, 3, {1, 2}},
        {"20 behind a train due in 10: keeps 20", 10, 0, 0, 20, 0, 20, 0, {1, 2}},
        {"20 behind one due in 12, exactly the headway", 12, 0, 0, 20, 0, 20, 3, {1, 2}},
        {"20 behind a train stopped in state 1 at 15: not held", 15, 1, 5, 20, 0, 20, 0, {1, 2}},
        {"20 behind one stopped in state 2, 15 + 9 later: goes in front", 15, 2, 9, 20, 0, 20, 0, {2, 1}},
        {"20 behind one stopped in state 2 at 15 + 5: behind, held", 15, 2, 5, 20, 0, 23, 3, {1, 2}},
        {"due earlier: goes in front", 30, 0, 0, 20, 0, 20, 0, {2, 1}},
        {"waiting trains go behind the approaching ones", 30, 0, 0, 20, 5, 20, 0, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ochered o;
        o.V(1, static_cast<std::uint16_t>(c.pered_min), static_cast<std::uint8_t>(c.pered_sost),
            static_cast<std::uint16_t>(c.pered_stoyanka));
        Dob_Poezd(o.u.sim, 0, 2, static_cast<std::uint16_t>(c.ojid), static_cast<std::uint16_t>(c.minuty), 3, 3, 8,
                  nullptr);
        EXPECT_EQ(o.Nomera(), c.poryadok);
        const TRec_Poezd* t = nullptr;
        for (TRec_Poezd* p : o.q().Poezda)
            if (p->Nomer == 2) t = p;
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Vrem_Podhoda, c.ojid_min);
        EXPECT_EQ(t->Sost_Podhoda, c.ojid_sost);
        EXPECT_EQ(t->Ojidanie, c.ojid);
        EXPECT_EQ(t->Vid, 0);
        EXPECT_EQ(o.u.sim.M.Poezd.Count(), 2u) << "the queue's records are in the train list";
    }
}

TEST(Queues, MinuteByMinute) {
    struct Case {
        const char* what;
        // first train: minutes, state, stop left, wait; second the same (minutes 0 = none)
        int m1, s1, st1, o1, m2, s2, st2;
        bool zanyata;  // the entry section is in use
        int ojid_m1, ojid_s1, ojid_m2, ojid_s2;
        std::vector<int> poryadok;
        int sost_vhoda = kSekzZanNechet;  // how the entry section is in use
        int ojid_st1 = -1;                // the first train's stop left afterwards; -1 = not looked at
    };
    const Case cases[] = {
        {"approaching: one minute closer", 5, 0, 0, 0, 0, 0, 0, false, 4, 0, 0, 0, {1}},
        {"at 0 on an occupied entry section: back to 8, held", 0, 0, 0, 0, 0, 0, 0, true, 8, 3, 0, 0, {1}},
        {"at 0 on a locked entry section: back to 8, held", 0, 0, 0, 0, 0, 0, 0, true, 8, 3, 0, 0, {1}, kSekzZamknuta},
        {"at 3 on an occupied entry section: 8, held", 3, 0, 0, 0, 0, 0, 0, true, 8, 3, 0, 0, {1}},
        {"at 3 on a locked entry section: 8, held", 3, 0, 0, 0, 0, 0, 0, true, 8, 3, 0, 0, {1}, kSekzZamknuta},
        {"at 8 on an occupied entry section: held at 8", 8, 0, 0, 0, 0, 0, 0, true, 8, 3, 0, 0, {1}},
        {"at 9 on an occupied entry section: one minute closer", 9, 0, 0, 0, 0, 0, 0, true, 8, 0, 0, 0, {1}},
        {"at 12 on an occupied entry section: still closer", 12, 3, 0, 0, 0, 0, 0, true, 11, 0, 0, 0, {1}},
        {"follower within the headway: held 8 behind", 5, 0, 0, 0, 10, 0, 0, false, 4, 0, 12, 3, {1, 2}},
        {"follower far behind: closer, leaves the hold", 5, 0, 0, 0, 15, 3, 0, false, 4, 0, 14, 0, {1, 2}},
        // The first train is updated first: 4 minutes, then the follower.
        {"follower exactly 8 behind: held", 5, 0, 0, 0, 12, 0, 0, false, 4, 0, 12, 3, {1, 2}},
        {"follower 9 behind: closer", 5, 0, 0, 0, 13, 0, 0, false, 4, 0, 12, 0, {1, 2}},
        {"held follower, 8 behind once closer: still held", 5, 0, 0, 0, 13, 3, 0, false, 4, 0, 12, 3, {1, 2}},
        {"stopped: the time stands, the stop counts down", 5, 2, 3, 0, 0, 0, 0, false, 5, 2, 0, 0, {1}},
        {"stop over: moving again", 5, 2, 1, 0, 0, 0, 0, false, 5, 0, 0, 0, {1}},
        {"stopped in state 1, follower due as soon: overtaken, its stop counted once", 20, 1, 5, 0, 20, 0, 0, false, 20,
         1, 0, 0, {2, 1}, kSekzZanNechet, 4},
        {"stopped in state 2: not overtaken", 20, 2, 5, 0, 20, 0, 0, false, 20, 2, 0, 0, {1, 2}},
        {"waiting: counts down", 30, 0, 0, 4, 0, 0, 0, false, 30, 0, 0, 0, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ochered o;
        TRec_Poezd* a = o.V(1, static_cast<std::uint16_t>(c.m1), static_cast<std::uint8_t>(c.s1),
                            static_cast<std::uint16_t>(c.st1), static_cast<std::uint16_t>(c.o1));
        TRec_Poezd* b = nullptr;
        if (c.m2 > 0) {
            b = o.V(2, 30, 0, 0);
            // Put it behind the first whatever its time, then set its fields.
            o.q().Poezda = {a, b};
            b->Vrem_Podhoda = static_cast<std::uint16_t>(c.m2);
            b->Sost_Podhoda = static_cast<std::uint8_t>(c.s2);
            b->Vrem_Stoyanki = static_cast<std::uint16_t>(c.st2);
        }
        if (c.zanyata) UstSostSekz(o.u.sim, o.q().Sekz_Vhoda, c.sost_vhoda);
        o.Minuta();
        EXPECT_EQ(o.Nomera(), c.poryadok);
        if (c.ojid_st1 >= 0) { EXPECT_EQ(a->Vrem_Stoyanki, c.ojid_st1); }
        EXPECT_EQ(a->Vid, 0) << "did not enter";
        EXPECT_EQ(a->Vrem_Podhoda, c.ojid_m1);
        EXPECT_EQ(a->Sost_Podhoda, c.ojid_s1);
        if (c.o1 > 0) { EXPECT_EQ(a->Ojidanie, c.o1 - 1); }
        if (b) {
            if (c.ojid_m2 > 0) { EXPECT_EQ(b->Vrem_Podhoda, c.ojid_m2); }
            if (c.ojid_m2 > 0) { EXPECT_EQ(b->Sost_Podhoda, c.ojid_s2); }
        }
        // Other seconds and tenths leave the queue alone.
        const auto m = a->Vrem_Podhoda;
        o.u.sim.Clock.Sek = 8;
        Sdvig_Ocheredi(o.u.sim, 0);
        o.u.sim.Clock.Sek = 7;
        o.u.sim.Clock.Desyat_Sek = 1;
        Sdvig_Ocheredi(o.u.sim, 0);
        EXPECT_EQ(a->Vrem_Podhoda, m);
    }
}

// A waiting train whose wait runs out joins the approaching trains in
// arrival order.
TEST(Queues, AWaitingTrainJoinsInArrivalOrder) {
    Ochered o;
    TRec_Poezd* w = o.V(1, 10, 0, 0, 1);
    o.q().Poezda.clear();
    o.V(2, 5);
    o.V(3, 40);
    o.q().Poezda.push_back(w);
    o.Minuta();
    EXPECT_EQ(o.Nomera(), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(w->Ojidanie, 0);
    EXPECT_EQ(w->Vrem_Podhoda, 12) << "due in 10, held 8 minutes behind train 2 (now due in 4)";
}

// The first train enters only at 0 with the entry section free: it waits at
// the headway while the section is occupied, counts down again once it is
// free, and enters; the next train then becomes first in the same step.
TEST(Queues, EntryOnlyWhenTheEntrySectionIsFree) {
    Ochered o;
    TRec_Poezd* a = o.V(601, 1);
    TRec_Poezd* b = o.V(2001, 9);
    UstSostSekz(o.u.sim, o.q().Sekz_Vhoda, kSekzZanNechet);
    o.Minuta();
    EXPECT_EQ(a->Vrem_Podhoda, 8);
    EXPECT_EQ(a->Sost_Podhoda, 3);
    UstSostSekz(o.u.sim, o.q().Sekz_Vhoda, kSekzSvobodna);
    for (int m = 7; m >= 0; --m) {
        o.Minuta();
        ASSERT_EQ(a->Vid, 0) << "entered early at minute " << m;
        EXPECT_EQ(a->Vrem_Podhoda, m);
    }
    o.Minuta();
    EXPECT_EQ(a->Vid, 2) << "entered";
    EXPECT_EQ(a->Sekz_Gol, o.q().Sekz_Vhoda);
    EXPECT_EQ(a->Vrem_Podhoda, 0);
    EXPECT_EQ(a->Sek_Obnovl, 0);
    EXPECT_EQ(o.Nomera(), (std::vector<int>{2001}));
    // Train 2001, first now, found the entry section taken by 601.
    EXPECT_EQ(b->Vrem_Podhoda, 8);
    EXPECT_EQ(b->Sost_Podhoda, 3);
    EXPECT_EQ(o.u.sim.M.Sekziya.GetItem(o.q().Sekz_Vhoda).Sost, 1);
    EXPECT_TRUE(o.u.dialogs.shown.empty());
}

// A train being put on the line (FFFFh) is left alone by steps nested in a
// box, and a train queued meanwhile goes behind it, held at the headway.
TEST(Queues, ATrainBeingPutOnTheLineIsLeftAlone) {
    Ochered o;
    TRec_Poezd* a = o.V(601, 0);
    a->Vrem_Podhoda = kStavitsya;
    Dob_Poezd(o.u.sim, 0, 2001, 0, 4, 3, 1, 0, nullptr);
    ASSERT_EQ(o.Nomera(), (std::vector<int>{601, 2001}));
    TRec_Poezd* b = o.q().Poezda[1];
    b->Sek_Obnovl = 7;
    EXPECT_EQ(b->Vrem_Podhoda, 8);
    EXPECT_EQ(b->Sost_Podhoda, 3);
    o.Minuta();
    EXPECT_EQ(a->Vrem_Podhoda, kStavitsya);
    EXPECT_EQ(a->Vid, 0);
    EXPECT_EQ(b->Vrem_Podhoda, 8);
    EXPECT_EQ(Kol_Zatora(o.q()), 0) << "the first train is not held";
}

// The random approach stop: the draw counts the train itself, and a hit
// stops it for a length drawn from the lateness allowance.
TEST(Queues, RandomApproachStop) {
    struct Case {
        const char* what;
        int tip, st_otpr;
        std::vector<int> draws;
        int ojid_stoyanka, ojid_sost;
        int diapazon;  // the range of the stop draw; 0 = no draw
    };
    // Train 9 is not in the plan: Vich_Opozd_Plan gives 1, so the allowance is
    // 60 x hours - 1.
    const Case cases[] = {
        {"passenger hit, overtakable", 2, 3, {1, 3, 1, 1}, 3 * 3 + 1 + 10, 1, 1440},
        {"freight hit, not overtaken", 1, 3, {4, 2, 0, 0}, 2 * 2 + 0 + 10, 2, 1440},
        {"passenger miss", 2, 3, {2}, 0, 0, 1440},
        {"from the queue's own station: never", 2, 1, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ochered o;
        o.u.sim.Nastroiki.Sr_Opozd_Pass = 2;
        o.u.sim.Nastroiki.Sr_Opozd_Gruz = 5;
        TRec_Poezd* t = o.V(9, 30);
        t->Tip = static_cast<std::uint8_t>(c.tip);
        t->St_Otpr = static_cast<std::uint8_t>(c.st_otpr);
        ScriptRandom rnd;
        rnd.values.assign(c.draws.begin(), c.draws.end());
        o.u.sim.S.random = &rnd;
        o.Minuta();
        EXPECT_EQ(t->Vrem_Podhoda, 29);
        EXPECT_EQ(t->Vrem_Stoyanki, c.ojid_stoyanka);
        EXPECT_EQ(t->Sost_Podhoda, c.ojid_sost);
        if (c.diapazon == 0) {
            EXPECT_TRUE(rnd.ranges.empty());
        } else {
            ASSERT_FALSE(rnd.ranges.empty());
            EXPECT_EQ(rnd.ranges[0], c.diapazon);
            if (c.ojid_stoyanka > 0) { EXPECT_EQ(rnd.ranges[1], Okrugl(std::sqrt(60.0 * (c.tip == 2 ? 2 : 5) - 1))); }
        }
    }
}

TEST(Queues, StopLength) {
    struct Case {
        int x, draw, min, max;
    };
    const Case cases[] = {{-5, 0, 10, 10}, {-1, 9, 10, 10}, {0, 0, 10, 11}, {100, 0, 10, 11}, {100, 9, 91, 92}, {100, 99, 91, 92}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Sim sim;
        FixedRandom rnd(c.draw);
        sim.S.random = &rnd;
        const int d = Vich_Dlit_Opozd(sim, c.x);
        EXPECT_GE(d, c.min);
        EXPECT_LE(d, c.max);
    }
    Sim sim;
    for (int i = 0; i < 500; ++i) {
        const int d = Vich_Dlit_Opozd(sim, 100);
        ASSERT_GE(d, 10);
        ASSERT_LE(d, 92);
    }
}

TEST(Queues, CountsAndPositions) {
    Ochered o;
    TRec_Poezd* a = o.V(1, 5, 3);
    TRec_Poezd* b = o.V(2, 13, 3);
    TRec_Poezd* c = o.V(3, 40, 0);
    o.q().Poezda = {a, b, c};
    a->Tip = 2;
    b->Tip = 1;
    c->Tip = 2;
    EXPECT_EQ(Kol_Poezdov(o.q(), 1), 2);
    EXPECT_EQ(Kol_Poezdov(o.q(), 0), 1);
    EXPECT_EQ(Kol_Zatora(o.q()), 2);
    a->Sost_Podhoda = 0;
    EXPECT_EQ(Kol_Zatora(o.q()), 0) << "counted from the first only";
    b->Vid = 2;  // not a queued record any more: not stamped
    Zapis_Nomerov(o.q(), 4);
    EXPECT_EQ(a->Nom_Ocheredi, 4);
    EXPECT_EQ(a->Poz_v_Ocheredi, 0);
    EXPECT_EQ(b->Nom_Ocheredi, 0);
    EXPECT_EQ(c->Nom_Ocheredi, 4);
    EXPECT_EQ(c->Poz_v_Ocheredi, 2);
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// The whole step on the test section: at 07:40 the plan queues train 601
// (due at 07:55 at station 1, bound for station 3); it enters track I of
// station 1 when its approach time has run out, and, with the routes set
// before it, runs over station 2 (where it is sent on after its stop) to
// station 3 and stops there.
TEST(QueuesRun, APlanTrainEntersAndRunsToItsDestination) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Uchastok u;
        u.sim.S.defaultRandom.SetSeed(seed);
        UstVremya(u.sim.Clock, 7, 40, 0, 0);
        StartClock(u.sim);
        testing::ProverkaSostoyaniya proverka(u.sim, {1, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18});
        auto takt = [&] { Takt(u.sim); };
        for (int i = 0; i < 2; ++i) takt();  // 07:40:00.2: the plan has been checked
        ASSERT_EQ(u.sim.M.Ocheredi[0].Poezda.size(), 2u) << "601 and 2001 from station 1";
        TRec_Poezd* t = u.sim.M.Ocheredi[0].Poezda[0];
        ASSERT_EQ(t->Nomer, 601);
        EXPECT_TRUE(t->Vrem_Podhoda == 12 || t->Vrem_Podhoda == 13) << t->Vrem_Podhoda;
        const int vhod = (7 * 60 + 40) + t->Vrem_Podhoda;  // the minute it may enter
        long long shag = 0;
        while (t->Vid == 0 && shag < 20 * 60 * 10) {
            takt();
            ++shag;
        }
        ASSERT_EQ(t->Vid, 2) << "did not enter";
        const int minuta = u.sim.Clock.Chas * 60 + u.sim.Clock.Min;
        EXPECT_GE(minuta, vhod);
        EXPECT_LE(minuta, vhod + 1);
        EXPECT_EQ(t->Sekz_Gol, ts::St1_I);
        EXPECT_EQ(t->St_Nazn, 3);
        EXPECT_EQ(u.sim.M.Ocheredi[0].Poezda.size(), 1u);
        EXPECT_EQ(u.grafiki.dobavleno, 1);

        // The routes: out of station 1 from track I, through station 2 on
        // track I, into station 3 on track I.
        const int marshruty[][3] = {{1, 31, 41}, {2, 11, 21}, {2, 31, 41}, {3, 11, 21}};
        for (const auto& m : marshruty) {
            VibrStanz(u.sim, m[0]);
            UstRejim(u.sim, false, false, false);
            NajatieKnopki(u.sim, m[1]);
            NajatieKnopki(u.sim, m[2]);
            for (int i = 0; i < 300; ++i) takt();  // the switches, directions and signals settle
        }
        bool pribyl = false;
        long long korob_do_st3 = -1;  // boxes shown before the head reached station 3's track
        for (shag = 0; shag < 60 * 60 * 10 && !pribyl; ++shag) {
            takt();
            if (u.sim.Clock.Desyat_Sek == 9) {
                const std::string f = proverka.Proverit();
                ASSERT_TRUE(f.empty()) << f;
            }
            // Station 2 has no duty officer to send it on: once its stop is
            // served the dispatcher's order to go clears it, as a driver's
            // order does.
            if (t->Sekz_Gol == ts::St2_I && t->Skor == 0 && t->Treb_Stoyanka > 0 && t->Stoyanka > t->Treb_Stoyanka)
                t->Treb_Stoyanka = 0;
            pribyl = t->Sekz_Gol == ts::St3_I && t->Skor == 0 && t->Sekz_Hv == ts::St3_I;
            if (t->Sekz_Gol == ts::St3_I && korob_do_st3 < 0) korob_do_st3 = static_cast<long long>(u.dialogs.shown.size());
        }
        EXPECT_TRUE(pribyl) << "at " << t->Sekz_Gol << "/" << t->Do_Konca_Gol << " speed " << t->Skor << " stood "
                            << t->Stoyanka << " of " << t->Treb_Stoyanka << ", exit signal "
                            << int(u.sim.M.Lamp.GetItem(ts::St2_Exit_Odd_I).Sost) << " time " << u.sim.Clock.Chas << ":"
                            << u.sim.Clock.Min;
        // From entry over station 2 up to station 3's track, and while it
        // brakes for the dead end of that track and stops, no box comes up.
        ASSERT_GE(korob_do_st3, 0);
        for (const auto& box : u.dialogs.shown) ADD_FAILURE() << box.caption << ": " << box.text;
        EXPECT_EQ(u.sim.S.defaultPause.count, 0);
    }
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// Which trains the built-in section's queues put on the line.
class ZapisVhoda final : public ITrainGraphs {
public:
    explicit ZapisVhoda(Sim& sim) : sim_(sim) {}
    struct Vhod {
        int nomer, napr, sekz, chas, min;
    };
    std::vector<Vhod> vhody;
    void Dob_setki_poezda() override {
        const TRec_Poezd& t = sim_.M.Poezd.GetItem(static_cast<long long>(sim_.M.Poezd.Count()) - 1);
        vhody.push_back({t.Nomer, t.Napr, t.Sekz_Gol, sim_.Clock.Chas, sim_.Clock.Min});
    }

private:
    Sim& sim_;
};

// A simulated day on the built-in section, headless at full speed from
// midnight: the plan queues its trains, they enter the line from the queues
// at both ends in both directions, and no error box comes up.
TEST(QueuesRun, ADayOnTheBuiltinSection) {
    Sim sim;
    RecordingDialogs dialogs;
    sim.S.dialogs = &dialogs;
    testing::BezAvtomatiki bez_avtomatiki;
    sim.Formirovanie = &bez_avtomatiki;
    sim.CheckBox_Dokl = false;
    ASSERT_TRUE(LoadSectionFile(sim, std::string(MOLK_BINARY_DIR) + "/run"));
    ZapisVhoda vhod(sim);
    sim.S.graphs = &vhod;
    UstVremya(sim.Clock, 0, 0, 0, 0);
    StartClock(sim);
    for (long long i = 0; i < 24LL * 3600 * 10; ++i) Takt(sim);

    std::set<int> napravleniya;
    std::set<int> sekcii;
    std::string kto;
    for (const auto& v : vhod.vhody) {
        napravleniya.insert(v.napr);
        sekcii.insert(v.sekz);
        kto += std::to_string(v.nomer) + " on " + std::to_string(v.sekz) + " at " + std::to_string(v.chas) + ":" +
               std::to_string(v.min) + "; ";
    }
    EXPECT_EQ(napravleniya, (std::set<int>{0, 1})) << kto;
    EXPECT_TRUE(sekcii.count(312)) << kto;
    EXPECT_TRUE(sekcii.count(15) || sekcii.count(19)) << kto;
    EXPECT_GE(vhod.vhody.size(), 4u) << kto;
    for (const auto& box : dialogs.shown) {
        EXPECT_FALSE(testing::OshibkaKorobki(box)) << box.caption << ": " << box.text;
    }
    EXPECT_EQ(sim.S.defaultPause.count, 0);
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

using testing::Vstroennyi;

// The placement of queued trains at the built-in section's entry points.
TEST(Formation, BuiltinSectionPlacement) {
    struct Case {
        const char* what;
        int ochered, nomer, st_otpr;
        int zanyata;  // a section occupied beforehand, 0 none
        int sekz, skor;
        bool soobshenie;
        int kak = kSekzZanChet;  // how the section is occupied
    };
    const Case cases[] = {
        {"Сургут, approach, 311 free: moving", 3, 2002, 19, 0, 312, 153, false},
        {"Сургут, approach, 311 occupied: standing, announced", 3, 2002, 19, 311, 312, 0, true},
        {"Сургут, formed there", 2, 602, 12, 0, 311, 0, false},
        {"Нижневартовск-I, freight: near side", 1, 2001, 1, 0, 15, 0, false},
        {"Нижневартовск-I, passenger: far side", 0, 601, 1, 0, 19, 0, false},
        {"Нижневартовск-I, passenger, far side taken: its queue's near side", 1, 601, 1, 19, 15, 0, false},
        {"the branch, all free: moving", 5, 605, 15, 0, 376, 194, false},
        {"the branch, 378 occupied: standing", 5, 605, 15, 378, 377, 0, false},
        {"the branch, an even train on stretch 13 (its arrow 644 red): standing", 5, 605, 15, 365, 377, 0, false},
        // The first block signal of the stretch stands red too close for a
        // train entering at 70 km/h to stop before it.
        {"the branch, an odd train on stretch 13's first section: standing", 5, 605, 15, 353, 377, 0, false,
         kSekzZanNechet},
        {"the branch, an odd train further on stretch 13: moving", 5, 605, 15, 354, 376, 194, false, kSekzZanNechet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vstroennyi v;
        FixedRandom rnd(3);
        v.sim.S.random = &rnd;
        // Odd trains run over stretch 13 while it is set for them.
        if (c.kak == kSekzZanNechet) v.sim.M.Pereg.GetItem(13).Napr = 1;
        if (c.zanyata) UstSostSekz(v.sim, c.zanyata, c.kak);
        const TOchered_Form& q = v.sim.M.Ocheredi[static_cast<std::size_t>(c.ochered)];
        TRec_Poezd* t = Formir_Poezd(v.sim, q.Stanz, Vid_Po_Nomeru(c.nomer), q.Napr, 8, c.st_otpr, 1, c.nomer,
                                     kFormOchered, nullptr);
        ASSERT_NE(t, nullptr);
        std::string soobshenie;
        int ist = -1;
        ASSERT_TRUE(Postavit_Iz_Ocheredi(v.sim, q.Stanz, q.Napr, *t, q.Sekz_Vhoda, soobshenie, ist));
        EXPECT_EQ(t->Sekz_Gol, c.sekz);
        EXPECT_EQ(t->Skor, c.skor);
        const int d = t->Do_Konca_Gol;
        EXPECT_EQ(d, 80) << "10 x (Random(95) + 5)";
        std::int32_t polog = 0;
        switch (c.sekz) {
        case 312: polog = 6988000 - d - v.L(303) - v.L(310) - v.L(311); break;
        case 311: polog = 6988000 - d - v.L(303) - v.L(310); break;
        case 15: polog = 9131000 + v.L(1) + d + v.L(16); break;
        case 19: polog = 9131000 + v.L(1) + d + v.L(16) + v.L(11) + v.L(14); break;
        case 376: polog = d + 8092000 + v.L(378); break;
        case 377: polog = d + 8092000; break;
        }
        EXPECT_EQ(t->Polog, polog);
        EXPECT_EQ(v.sim.M.Sekziya.GetItem(c.sekz).Sost, 1);
        if (c.soobshenie) {
            EXPECT_EQ(soobshenie, std::to_string(c.nomer) + "-й у входного по Сургуту");
            EXPECT_EQ(ist, 12);
        } else {
            EXPECT_TRUE(soobshenie.empty()) << soobshenie;
        }
        EXPECT_TRUE(v.dialogs.shown.empty());
    }
}

// What the formation menu asks, answered by the test.
class Otvety final : public IFormirovanie {
public:
    int put = 1, nazn = 0;
    int sprosheno = 0;
    // put -1: the section's own choice.
    int Vibor_Puti(Sim& sim, int s, int v, int f) override {
        return put < 0 ? IFormirovanie::Vibor_Puti(sim, s, v, f) : put;
    }
    int Stanz_Nazn(Sim&) override {
        ++sprosheno;
        return nazn;
    }
};

// A menu formation at Сургут: refused while the approach is taken, made
// nothing when the destination dialog is cancelled, formed and announced
// otherwise; with the section's own track choice it is refused when every
// freight track of Сургут is taken, and asks for the destination otherwise.
TEST(Formation, MenuFormationAtSurgut) {
    struct Case {
        const char* what;
        bool hook;
        int put, nazn, zanyata;
        std::string otkaz;  // the refusal's text, empty = none
        bool poezd;
        int sprosheno;
        bool vse_puti = false;  // every track of Сургут occupied
    };
    const Case cases[] = {
        {"destination cancelled", true, 1, 0, 0, "", false, 1},
        {"destination chosen", true, 1, 5, 0, "", true, 1},
        {"approach taken", true, 1, 5, 312, "Формирование невозможно, т.к. занят подход", false, 0},
        {"no free track", true, 0, 5, 0,
         "Формирование невозможно, т.к. на станции\n\rнет свободного пути для данного типа ПС", false, 0},
        {"own track choice, every track taken", false, 0, 0, 0,
         "Формирование невозможно, т.к. на станции\n\rнет свободного пути для данного типа ПС", false, 0, true},
        {"own track choice, a track free: the destination is asked", true, -1, 0, 0, "", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vstroennyi v;
        Otvety o;
        o.put = c.put;
        o.nazn = c.nazn;
        if (c.hook) v.sim.Formirovanie = &o;
        if (c.zanyata) UstSostSekz(v.sim, c.zanyata, kSekzZanChet);
        if (c.vse_puti)
            for (int s : {301, 302, 303, 304, 305, 306, 307, 308, 315, 316}) UstSostSekz(v.sim, s, kSekzZanChet);
        const std::size_t bylo = v.sim.M.Poezd.Count();
        EXPECT_EQ(Formir_Poezd(v.sim, 12, 1, 0, 0, 19, 0, 0, kFormMenu, nullptr), nullptr);
        EXPECT_EQ(o.sprosheno, c.sprosheno);
        if (c.otkaz.empty()) {
            EXPECT_TRUE(v.dialogs.shown.empty() || c.poezd);
        } else {
            ASSERT_EQ(v.dialogs.shown.size(), 1u);
            EXPECT_EQ(v.dialogs.shown[0].text, c.otkaz);
            EXPECT_EQ(v.dialogs.shown[0].caption, "Ошибка!");
            EXPECT_TRUE(v.dialogs.shown[0].systemModal);
        }
        EXPECT_EQ(v.sim.M.Poezd.Count(), bylo + (c.poezd ? 1 : 0));
        if (c.poezd) {
            const TRec_Poezd& t = v.sim.M.Poezd.GetItem(0);
            EXPECT_EQ(t.Vid, 1);
            EXPECT_EQ(t.St_Nazn, 5);
            EXPECT_EQ(t.Nomer % 2, 0) << "an even number";
            EXPECT_GE(t.Nomer, 2002);
            EXPECT_EQ(t.Sekz_Gol, 312);
        }
        EXPECT_EQ(v.sim.S.defaultPause.count, 0) << "refusals do not pause";
    }
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// Random formation: four draws a second against the daily rates; each hit
// queues a freight train due in 720 minutes with a consist (and, towards
// the north, a station) drawn after it.  Off, or at other tenths, nothing.
TEST(Queues, RandomFormationOfExtraFreightTrains) {
    // Draws by their range: the rate draws (86400) and the draws of four
    // (consist, station) as scripted, every other draw 0.
    class PoDiapazonu final : public IRandom {
    public:
        std::deque<int> stavki, chetyre;
        std::vector<int> ranges;
        int Random(int n) override {
            ranges.push_back(n);
            std::deque<int>* d = n == 86400 ? &stavki : n == 4 ? &chetyre : nullptr;
            if (!d) return 0;
            if (d->empty()) return n - 1;
            const int v = d->front();
            d->pop_front();
            return v;
        }
    };
    struct Case {
        const char* what;
        bool vkl;
        int desyat;
        std::vector<int> stavki, chetyre;
        struct Ojid {
            int ochered, tip, st_otpr, st_nazn;
        };
        std::vector<Ojid> ojid;
    };
    const Case cases[] = {
        {"all four hit", true, 0, {0, 1, 2, 4}, {1, 2, 3, 2, 3, 0},
         {{1, 4, 1, 19}, {3, 5, 19, 1}, {5, 9, 17, 19}, {3, 6, 19, 14}}},
        {"only the second, at the rate's edge", true, 0, {2, 1, 5, 5}, {0}, {{3, 0, 19, 1}}},
        {"switched off", false, 0, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {}},
        {"not at tenth 0", true, 3, {0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vstroennyi v;
        v.sim.Nastroiki.Avtom_Formir = c.vkl;
        v.sim.Nastroiki.Avt_Form_Nij = 2;
        v.sim.Nastroiki.Avt_Form_Sever = 5;
        v.sim.Clock.Desyat_Sek = c.desyat;
        PoDiapazonu rnd;
        rnd.stavki.assign(c.stavki.begin(), c.stavki.end());
        rnd.chetyre.assign(c.chetyre.begin(), c.chetyre.end());
        v.sim.S.random = &rnd;
        Avto_Formir(v.sim);
        std::vector<Case::Ojid> bylo;
        for (std::size_t q = 0; q < v.sim.M.Ocheredi.size(); ++q)
            for (const TRec_Poezd* t : v.sim.M.Ocheredi[q].Poezda) {
                bylo.push_back({static_cast<int>(q), t->Tip, t->St_Otpr, t->St_Nazn});
                EXPECT_EQ(t->Vid, 0);
                EXPECT_EQ(Vid_Po_Nomeru(t->Nomer), 1) << t->Nomer;
                // Due in 720 minutes; a second train in the same queue is held
                // 8 minutes behind the first.
                EXPECT_EQ(t->Vrem_Podhoda, t == v.sim.M.Ocheredi[q].Poezda[0] ? 720 : 728);
                EXPECT_EQ(t->Ojidanie, 0);
            }
        ASSERT_EQ(bylo.size(), c.ojid.size());
        for (const Case::Ojid& o : c.ojid) {
            bool est = false;
            for (const Case::Ojid& b : bylo)
                est = est || (b.ochered == o.ochered && b.tip == o.tip && b.st_otpr == o.st_otpr && b.st_nazn == o.st_nazn);
            EXPECT_TRUE(est) << "queue " << o.ochered << " consist " << o.tip << " from " << o.st_otpr << " to "
                             << o.st_nazn;
        }
        if (c.vkl && c.desyat == 0) {
            ASSERT_GE(rnd.ranges.size(), 1u);
            EXPECT_EQ(rnd.ranges[0], 86400);
        } else {
            EXPECT_TRUE(rnd.ranges.empty());
        }
    }
}

// Random formation sends no extra train towards an approach that does not
// take its trains: while a queue's first train is held at the headway
// before its entry section, that queue gets none of the draws that hit
// (both of Сургут's draws), the other queues get theirs, and the draws are
// made all the same.
TEST(Queues, RandomFormationKeepsItsTrainsWhileTheApproachIsHeldUp) {
    struct Case {
        const char* what;
        std::uint8_t sost_pervogo;  // the state of Сургут's first queued train
        std::size_t v_surgute;      // trains in Сургут's queue afterwards
    };
    const Case cases[] = {
        {"the first train held at the entry", kPodhodInterval, 1},
        {"the first train approaching", kPodhodDvijetsya, 3},
        {"the first train stopped on the approach", kPodhodStoitObgon, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vstroennyi v;
        v.sim.Nastroiki.Avtom_Formir = true;
        v.sim.Nastroiki.Avt_Form_Nij = 2;
        v.sim.Nastroiki.Avt_Form_Sever = 5;
        v.sim.Clock.Desyat_Sek = 0;
        testing::FixedRandom rnd(0);  // every draw hits
        v.sim.S.random = &rnd;
        Dob_Poezd(v.sim, 3, 2002, 0, 8, 19, 1, 0, nullptr);
        TRec_Poezd& pervyi = *v.sim.M.Ocheredi[3].Poezda.front();
        pervyi.Sost_Podhoda = c.sost_pervogo;
        if (c.sost_pervogo == kPodhodStoitObgon) pervyi.Vrem_Stoyanki = 30;
        Avto_Formir(v.sim);
        EXPECT_EQ(v.sim.M.Ocheredi[3].Poezda.size(), c.v_surgute);
        EXPECT_EQ(v.sim.M.Ocheredi[3].Poezda.front(), &pervyi);
        EXPECT_EQ(v.sim.M.Ocheredi[1].Poezda.size(), 1u) << "towards Тюмень from Нижневартовск-I";
        EXPECT_EQ(v.sim.M.Ocheredi[5].Poezda.size(), 1u) << "down the branch";
    }
}

// Steps that run inside the announcement's box while a queued train enters
// at Сургут: the train has left its queue before the box opens, the next
// train is held behind it, and no record is lost or entered twice.
class VlojennyeShagi final : public IDialogs {
public:
    Sim* sim = nullptr;
    int shagov = 0;
    std::vector<BoxRequest> shown;
    bool Show(const BoxRequest& box) override {
        shown.push_back(box);
        for (int i = 0; i < shagov; ++i) Takt(*sim);
        return true;
    }
};

TEST(QueuesRun, StepsInsideTheAnnouncementBox) {
    Vstroennyi v;
    VlojennyeShagi boxes;
    boxes.sim = &v.sim;
    boxes.shagov = 1200;  // two simulated minutes
    v.sim.S.dialogs = &boxes;
    v.sim.Nastroiki.Sr_Opozd_Pass = 0;
    v.sim.Nastroiki.Sr_Opozd_Gruz = 0;
    UstVremya(v.sim.Clock, 10, 0, 0, 0);
    UstSostSekz(v.sim, 311, kSekzZanChet);  // Сургут's approach beyond 312 is taken: the train enters standing
    Dob_Poezd(v.sim, 3, 2002, 0, 0, 19, 1, 0, nullptr);
    Dob_Poezd(v.sim, 3, 2004, 0, 2, 19, 1, 0, nullptr);
    TOchered_Form& q = v.sim.M.Ocheredi[3];
    ASSERT_EQ(q.Poezda.size(), 2u);
    TRec_Poezd* a = q.Poezda[0];
    TRec_Poezd* b = q.Poezda[1];
    EXPECT_EQ(b->Vrem_Podhoda, 8) << "held behind the first";
    a->Sek_Obnovl = 0;
    b->Sek_Obnovl = 0;
    v.sim.Clock.Sek = 0;
    v.sim.Clock.Desyat_Sek = 0;
    Sdvig_Ocheredi(v.sim, 3);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Диспетчер, 2002-й у входного по Сургуту");
    EXPECT_EQ(a->Vid, 1);
    EXPECT_EQ(a->Sekz_Gol, 312);
    ASSERT_EQ(q.Poezda.size(), 1u);
    EXPECT_EQ(q.Poezda[0], b);
    EXPECT_EQ(b->Vid, 0);
    EXPECT_EQ(b->Vrem_Podhoda, 8) << "held while 312 is taken";
    EXPECT_EQ(b->Sost_Podhoda, 3);
    std::size_t poezdov = 0;
    for (std::size_t i = 0; i < v.sim.M.Poezd.Count(); ++i) {
        const TRec_Poezd& t = v.sim.M.Poezd.GetItem(static_cast<long long>(i));
        if (t.Nomer == 2002 || t.Nomer == 2004) ++poezdov;
    }
    EXPECT_EQ(poezdov, 2u);
}

// While a walk over the train list is open (a step nested in one of its
// boxes), the first train does not enter; it tries again a minute later.
TEST(Queues, NoEntryWhileAWalkOverTheTrainListIsOpen) {
    Ochered o;
    TRec_Poezd* a = o.V(601, 0);
    {
        ObhodPoezdov obhod(o.u.sim.M);
        o.Minuta();
        EXPECT_EQ(a->Vid, 0);
        EXPECT_EQ(o.q().Poezda.size(), 1u);
    }
    o.Minuta();
    EXPECT_EQ(a->Vid, 2);
    EXPECT_TRUE(o.q().Poezda.empty());
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// A menu formation at Ингуягун: the track it gets, its announcement by kind,
// and the refusals.
TEST(Formation, MenuFormationAtIngyagun) {
    struct Case {
        const char* what;
        int vid, sostav;
        std::vector<int> zanyaty;  // sections occupied beforehand
        int sekz;                  // 0 = refused
        std::string tekst;         // the announcement or the refusal
    };
    // FixedRandom(0): a freight train of 56 cars; consist 0 weighs 30; the
    // first free odd number (2001 is the plan's).
    const Case cases[] = {
        {"freight, all free: track 1", 1, 0, {}, 322,
         "На 1-м пути по Ингуягуну грузовой состав №2003\r\rДлина 56 у.в., вес 3000 т."},
        {"passenger, track 1 taken: track 2", 2, 8, {322}, 321, "На 2-м пути по Ингуягуну пассажирский поезд №"},
        {"suburban, 321 taken: track 1", 3, 6, {321}, 322, "На 1-м пути по Ингуягуну пригородный поезд №"},
        {"light engine, 324 taken: track 2", 4, 3, {324}, 321, "На 2-м пути по Ингуягуну локомотив резервом №"},
        {"both tracks taken", 1, 0, {321, 322}, 0,
         "Невозможно сформировать состав, т.к.\n\rоба пути на рзд Ингуягун заняты."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vstroennyi v;
        FixedRandom rnd(0);
        v.sim.S.random = &rnd;
        for (int s : c.zanyaty) UstSostSekz(v.sim, s, kSekzZanChet);
        const std::size_t bylo = v.sim.M.Poezd.Count();
        EXPECT_EQ(Formir_Poezd(v.sim, 13, c.vid, 1, c.sostav, 13, 19, 0, kFormMenu, nullptr), nullptr);
        ASSERT_EQ(v.dialogs.shown.size(), 1u);
        const BoxRequest& box = v.dialogs.shown[0];
        if (c.sekz == 0) {
            EXPECT_EQ(box.text, c.tekst);
            EXPECT_EQ(box.caption, "Ошибка!");
            EXPECT_EQ(v.sim.M.Poezd.Count(), bylo);
            continue;
        }
        ASSERT_EQ(v.sim.M.Poezd.Count(), bylo + 1);
        const TRec_Poezd& t = v.sim.M.Poezd.GetItem(static_cast<long long>(bylo));
        EXPECT_EQ(t.Sekz_Gol, c.sekz);
        EXPECT_EQ(t.Skor, 0);
        EXPECT_EQ(t.Polog, t.Do_Konca_Gol + (c.sekz == 322 ? 7843100 : 7842600));
        EXPECT_EQ(box.caption, "Селектор");
        EXPECT_EQ(box.text.substr(0, c.tekst.size()), c.tekst);
        if (c.vid != 1) { EXPECT_EQ(box.text, c.tekst + std::to_string(t.Nomer)); }
    }
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// The task dialog: counts its closings.
class ZakrytieZadaniya final : public IZadanDSP {
public:
    int zakryto = 0;
    void Zakrit() override { ++zakryto; }
    void Obnovit() override {}
};

class Zvuki final : public ISound {
public:
    std::vector<std::string> played;
    std::set<std::string> files;
    int WaveOutDevices() override { return 1; }
    void Play(const std::string& path) override { played.push_back(path); }
    bool FileExists(const std::string& path) override { return files.count(path) != 0; }
};

// The formation's announcements are dispatcher messages like any other: the
// pace back to real speed, the message sound or the station's voice, the
// form of address of their source (Сургут's duty officer speaks as station
// 12, Ингуягун's announcement has none), a system-modal note on the
// selector under which the steps go on, and the task dialog closed.  A kind
// without an announcement still closes the dialog.
TEST(Formation, AnnouncementsGoThroughTheMessageRoutine) {
    struct Case {
        const char* what;
        bool surgut;  // a queued train entering Сургут standing, else a menu formation at Ингуягун
        int vid;
        bool golos;
        std::string tekst;   // empty: no box
        std::string zvuk;    // the sound's start
    };
    const Case cases[] = {
        {"Ингуягун, freight", false, 1, true, "На 1-м пути по Ингуягуну грузовой состав №2003\r\rДлина 56 у.в., вес 3000 т.",
         "Sound/Msg.wav"},
        {"Ингуягун, shunting engine: no announcement", false, 5, true, "", ""},
        {"Сургут, voices off", true, 1, false, "Диспетчер, 2002-й у входного по Сургуту", "Sound/Msg.wav"},
        {"Сургут, voices on", true, 1, true, "Диспетчер, 2002-й у входного по Сургуту", "Sound/12/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vstroennyi v;
        FixedRandom rnd(0);
        v.sim.S.random = &rnd;
        Zvuki zvuki;
        for (const char* g : {"woman", "man"}) zvuki.files.insert(std::string("Sound/12/") + g + "/disp1.wav");
        v.sim.S.sound = &zvuki;
        ZakrytieZadaniya zadanie;
        v.sim.ZadanDSP = &zadanie;
        v.sim.CheckBox_Golos = c.golos;
        v.sim.Nastroiki.Sr_Opozd_Pass = 0;
        v.sim.Nastroiki.Sr_Opozd_Gruz = 0;
        StartClock(v.sim);
        for (int i = 0; i < 9; ++i) PaceFaster(v.sim);
        if (c.surgut) {
            UstSostSekz(v.sim, 311, kSekzZanChet);
            Dob_Poezd(v.sim, 3, 2002, 0, 0, 19, 1, 0, nullptr);
            v.sim.M.Ocheredi[3].Poezda[0]->Sek_Obnovl = 0;
            v.sim.Clock.Sek = 0;
            v.sim.Clock.Desyat_Sek = 0;
            Sdvig_Ocheredi(v.sim, 3);
            ASSERT_TRUE(v.sim.M.Ocheredi[3].Poezda.empty()) << "entered";
        } else {
            const std::size_t bylo = v.sim.M.Poezd.Count();
            Formir_Poezd(v.sim, 13, c.vid, 1, 0, 13, 19, 0, kFormMenu, nullptr);
            ASSERT_EQ(v.sim.M.Poezd.Count(), bylo + 1) << "formed";
        }
        EXPECT_EQ(zadanie.zakryto, 1);
        if (c.tekst.empty()) {
            EXPECT_TRUE(v.dialogs.shown.empty());
            EXPECT_TRUE(zvuki.played.empty());
            continue;
        }
        ASSERT_EQ(v.dialogs.shown.size(), 1u);
        const BoxRequest& box = v.dialogs.shown[0];
        EXPECT_EQ(box.text, c.tekst);
        EXPECT_EQ(box.caption, "Селектор");
        EXPECT_EQ(box.icon, BoxIcon::Information);
        EXPECT_EQ(box.buttons, BoxButtons::Ok);
        EXPECT_TRUE(box.systemModal);
        EXPECT_TRUE(box.stepsRunUnder);
        ASSERT_EQ(zvuki.played.size(), 1u);
        EXPECT_EQ(zvuki.played[0].rfind(c.zvuk, 0), 0u) << zvuki.played[0];
        EXPECT_EQ(v.sim.Clock.Uskorenie, 0) << "back to real speed";
    }
}

// Steps run inside a box, as the console runs them under a dispatcher's
// message; after each one the test's probe looks at the model.
class ShagiVKorobke final : public IDialogs {
public:
    Sim* sim = nullptr;
    int shagov = 0;
    std::function<void()> probe;
    std::vector<BoxRequest> shown;
    bool Show(const BoxRequest& box) override {
        shown.push_back(box);
        if (!box.stepsRunUnder) return true;
        for (int i = 0; i < shagov; ++i) {
            Takt(*sim);
            if (probe) probe();
        }
        return true;
    }
};

long long Mig(const SimClock& c) { return ((c.Chas * 60LL + c.Min) * 60 + c.Sek) * 10 + c.Desyat_Sek; }

// After a box under which steps ran, the pass that opened it does nothing
// more at the clock those steps left: a queued train is updated once at
// each of its minutes, random formation draws four times at each second.
TEST(QueuesRun, NothingIsDoneTwiceAfterStepsInsideABox) {
    // Every draw against a daily rate misses and is counted by the clock;
    // the phase walk of trains stays put; every other draw is 0.
    class Schet final : public IRandom {
    public:
        const Sim* sim = nullptr;
        std::map<long long, int> stavki;
        int Random(int n) override {
            if (n == 86400) {
                ++stavki[Mig(sim->Clock)];
                return n - 1;
            }
            if (n == 7) return 3;
            return 0;
        }
    };
    for (const char* otkuda : {"the announcement of a train entering Сургут", "a duty officer's report"}) {
        SCOPED_TRACE(otkuda);
        const bool doklad = otkuda[0] == 'a';
        Vstroennyi v;
        ShagiVKorobke korobka;
        korobka.sim = &v.sim;
        korobka.shagov = 1200;  // two simulated minutes, ending at a tenth 0
        v.sim.S.dialogs = &korobka;
        Schet rnd;
        rnd.sim = &v.sim;
        v.sim.S.random = &rnd;
        v.sim.Nastroiki.Sr_Opozd_Pass = 0;
        v.sim.Nastroiki.Sr_Opozd_Gruz = 0;
        v.sim.Nastroiki.Avtom_Formir = true;
        v.sim.CheckBox_Dokl = true;
        UstVremya(v.sim.Clock, 9, 59, 59, 9);
        StartClock(v.sim);
        // A train of the branch's queue, walked after Сургут's: due in 30
        // minutes, updated at second 0 of each minute.
        Dob_Poezd(v.sim, 5, 2011, 0, 30, 15, 19, 0, nullptr);
        TRec_Poezd* c = v.sim.M.Ocheredi[5].Poezda[0];
        c->Sek_Obnovl = 0;
        if (doklad) {
            // A light engine on stretch 1 whose arrival report falls due now.
            testing::Mesto m;
            m.vid = 4;
            m.gol = m.hv = 17;
            m.do_gol = 100;
            m.do_hv = 460;
            m.dlina = 360;
            TRec_Poezd& t = testing::PostavitRuchnoi(v.sim, m, 4003);
            t.Faza = 0;
            t.Dokl_Taimer = 1;
            t.Dokl_Vid = 0;
        } else {
            UstSostSekz(v.sim, 311, kSekzZanChet);
            Dob_Poezd(v.sim, 3, 2002, 0, 0, 19, 1, 0, nullptr);
            v.sim.M.Ocheredi[3].Poezda[0]->Sek_Obnovl = 0;
        }
        std::map<long long, int> minuty;  // the approach time after each step, by the clock
        korobka.probe = [&] { minuty[Mig(v.sim.Clock)] = c->Vrem_Podhoda; };
        Takt(v.sim);  // 10:00:00.0
        ASSERT_EQ(korobka.shown.size(), 1u);
        EXPECT_EQ(Mig(v.sim.Clock), Mig(v.sim.Clock) / 1200 * 1200) << "the nested steps end at a minute";
        EXPECT_EQ(c->Vrem_Podhoda, minuty[Mig(v.sim.Clock)]) << "updated again after the box";
        EXPECT_EQ(minuty[(10 * 60 + 1) * 600LL], minuty[(10 * 60 + 1) * 600LL - 1] - 1);
        for (const auto& [mig, n] : rnd.stavki) EXPECT_LE(n, 4) << "draws at " << mig;
    }
}

// Nothing is put onto a section in use: a queued train waits for it (at
// Сургут the track chosen by its origin, on the branch the entry at speed),
// a menu formation where the layout has no rule of its own is refused.
TEST(Formation, NothingIsPutOntoASectionInUse) {
    struct Case {
        const char* what;
        bool builtin;
        int ochered;  // -1: a menu formation at station 1 of the test section
        int nomer, st_otpr;
        int zanyata, sost;  // the section in use and its state (mode of UstSostSekz)
        bool postavlen;
    };
    const Case cases[] = {
        {"menu, entry section free", false, -1, 0, 1, 0, 0, true},
        {"menu, entry section occupied", false, -1, 0, 1, ts::St1_I, kSekzZanNechet, false},
        {"menu, entry section locked", false, -1, 0, 1, ts::St1_I, kSekzZamknuta, false},
        {"Сургут's approach queue, a train formed at Сургут: 311 occupied", true, 3, 2002, 12, 311, kSekzZanChet, false},
        {"Сургут's own queue, a train from outside: 312 occupied", true, 2, 2002, 19, 312, kSekzZanChet, false},
        {"the branch: 376 occupied: the train waits", true, 5, 605, 15, 376, kSekzZanChet, false},
        {"the branch: 376 locked", true, 5, 605, 15, 376, kSekzZamknuta, false},
        {"the branch: all free", true, 5, 605, 15, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Vstroennyi> v;
        std::unique_ptr<Uchastok> u;
        Sim* sim;
        RecordingDialogs* dialogs;
        if (c.builtin) {
            v = std::make_unique<Vstroennyi>();
            sim = &v->sim;
            dialogs = &v->dialogs;
        } else {
            u = std::make_unique<Uchastok>();
            sim = &u->sim;
            dialogs = &u->dialogs;
        }
        FixedRandom rnd(0);
        sim->S.random = &rnd;
        if (c.zanyata) UstSostSekz(*sim, c.zanyata, c.sost);
        const std::size_t bylo = sim->M.Poezd.Count();
        bool postavlen = false;
        int sekz = 0;
        if (c.ochered < 0) {
            Formir_Poezd(*sim, 1, 1, 1, 0, 1, 3, 0, kFormMenu, nullptr);
            postavlen = sim->M.Poezd.Count() == bylo + 1;
            if (postavlen) sekz = sim->M.Poezd.GetItem(static_cast<long long>(bylo)).Sekz_Gol;
            if (!postavlen) {
                ASSERT_EQ(dialogs->shown.size(), 1u);
                EXPECT_EQ(dialogs->shown[0].text, "Формирование невозможно, т.к. занят подход");
                EXPECT_EQ(dialogs->shown[0].caption, "Ошибка!");
            }
        } else {
            const TOchered_Form& q = sim->M.Ocheredi[static_cast<std::size_t>(c.ochered)];
            TRec_Poezd* t = Formir_Poezd(*sim, q.Stanz, Vid_Po_Nomeru(c.nomer), q.Napr, 8, c.st_otpr, 1, c.nomer,
                                         kFormOchered, nullptr);
            ASSERT_NE(t, nullptr);
            std::string soobshenie;
            int ist = 0;
            postavlen = Postavit_Iz_Ocheredi(*sim, q.Stanz, q.Napr, *t, q.Sekz_Vhoda, soobshenie, ist);
            sekz = t->Sekz_Gol;
            EXPECT_EQ(t->Vid, postavlen ? Vid_Po_Nomeru(c.nomer) : 0);
            EXPECT_TRUE(dialogs->shown.empty());
        }
        EXPECT_EQ(postavlen, c.postavlen);
        if (postavlen) {
            EXPECT_NE(sekz, 0);
            EXPECT_EQ(sim->M.Sekziya.GetItem(sekz).Sost, 1);
            EXPECT_TRUE(dialogs->shown.empty());
        } else if (c.zanyata) {
            EXPECT_EQ(sim->M.Sekziya.GetItem(c.zanyata).Sost, c.sost == kSekzZamknuta ? 2 : 1) << "left as it was";
        }
        EXPECT_EQ(sim->S.defaultPause.count, 0) << "no \"Повторное замыкание\"";
    }
}

// When no number of the kind is free the formation is refused with a box:
// no train is numbered 0, none gets a number of another kind (the odd
// freight range 3993-3999 full does not move on into the light engines').
TEST(Formation, NoFreeNumber) {
    std::string text = testing::kTestSectionText;
    text.replace(text.find("2002, 2998, 2001, 2999"), 22, "2002, 2998, 3993, 3999");
    const char* const kOtkaz = "Формирование невозможно, т.к. нет свободного номера поезда";
    enum Kak { kNomer, kMenu, kOchered };
    for (Kak kak : {kNomer, kMenu, kOchered}) {
        SCOPED_TRACE(kak == kNomer ? "the free number" : kak == kMenu ? "a menu formation" : "a queued train");
        Uchastok u(text);
        FixedRandom rnd(0);
        u.sim.S.random = &rnd;
        for (int n : {3993, 3995, 3997, 3999}) u.sim.M.Poezd.Add(std::make_unique<TRec_Poezd>()).Nomer = static_cast<std::uint16_t>(n);
        const std::size_t bylo = u.sim.M.Poezd.Count();
        if (kak == kNomer) {
            EXPECT_EQ(Nov_Nom_Poezd(u.sim, 1, 1), 0);
            EXPECT_NE(Nov_Nom_Poezd(u.sim, 1, 0), 0) << "the even range has numbers";
            continue;
        }
        if (kak == kMenu)
            Formir_Poezd(u.sim, 1, 1, 1, 0, 1, 3, 0, kFormMenu, nullptr);
        else
            Dob_Poezd(u.sim, 0, 0, 0, 20, 1, 3, 0, nullptr);
        EXPECT_EQ(u.sim.M.Poezd.Count(), bylo) << "no train made";
        EXPECT_TRUE(u.sim.M.Ocheredi[0].Poezda.empty());
        ASSERT_EQ(u.dialogs.shown.size(), 1u);
        EXPECT_EQ(u.dialogs.shown[0].text, kOtkaz);
        EXPECT_EQ(u.dialogs.shown[0].caption, "Ошибка!");
    }
}

}  // namespace
}  // namespace railway
