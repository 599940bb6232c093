// One second of a train on the test section: head and tail over the
// sections, the sections they occupy and free, stops and reports, the
// turnaround by the plan, the faults reported once, leaving the line, and
// the train list under nested steps.
//
// Odd trains (direction 1) run 1 -> 5 (50 m) -> 6 7 8 9 -> 10 -> 11 ...
// -> 17 -> 18 (dead end); even trains back.
#include "railway/trains/movement.h"

#include "railway/state/clock.h"
#include "railway/load.h"
#include "railway/timetable/plan.h"
#include "railway/step.h"
#include "railway/timetable/timetable.h"
#include "railway/section/topology.h"

#include "test_section.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace railway {
namespace {

namespace ts = testing::ts;
using testing::FixedRandom;
using testing::ZapisGrafikov;

using testing::Mesto;

class Movement : public ::testing::Test {
protected:
    void SetUp() override { Zagruzit(testing::kTestSectionText); }
    void Zagruzit(const std::string& text) {
        sim = std::make_unique<Sim>();
        dialogs.shown.clear();
        ASSERT_TRUE(testing::LoadTestSectionText(*sim, text));
        sim->S.dialogs = &dialogs;
        sim->S.random = &rnd;
        sim->S.graphs = &grafiki;
        // The trains here are placed by hand: the plan queues none of its own.
        sim->PlanOcheredi = nullptr;
        UstVremya(sim->Clock, 8, 0, 0, 0);
    }
    // A record placed by hand, its sections occupied from head to tail.
    TRec_Poezd& Poezd(const Mesto& m, int nomer = 601) { return testing::PostavitRuchnoi(*sim, m, nomer); }
    int Sost(int s) { return sim->M.Sekziya.GetItem(s).Sost; }
    std::string Teksty() {
        std::string all;
        for (const auto& b : dialogs.shown) all += b.text + "|";
        return all;
    }

    std::unique_ptr<Sim> sim;
    RecordingDialogs dialogs;
    FixedRandom rnd{6};
    ZapisGrafikov grafiki;
};

TEST_F(Movement, HeadAndTailCrossEverySectionTheyPass) {
    struct Case {
        const char* what;
        Mesto m;
        int drugoi_gol;  // head section of another record (standing cars), 0 = none
        int gol, do_gol, hv, do_hv;
        std::vector<int> zanyaty, svobodny;
    };
    const Case cases[] = {
        {"55 dm/s, 30 dm before the end: into the next section", {2, 1, 7, 30, 7, 530, 500, 55}, 0,
         8, 14000 - 25, 7, 475, {7, 8}, {9}},
        {"staying in the section", {2, 1, 7, 3000, 7, 3500, 500, 55}, 0, 7, 2945, 7, 3445, {7}, {8}},
        {"the head over a 50 m section in one second", {2, 1, ts::St1_I, 30, ts::St1_I, 530, 500, 555}, 0,
         6, 30 - 555 + 500 + 15000, ts::St1_Sw1, 530 - 555 + 500, {ts::St1_Sw1, 6}, {ts::St1_I}},
        {"the tail over a 50 m section in one second", {2, 1, 6, 10000, ts::St1_I, 10, 5510, 555}, 0,
         6, 9445, 6, 10 - 555 + 500 + 15000, {6}, {ts::St1_I, ts::St1_Sw1}},
        {"the tail's section kept for the cars standing there", {2, 1, 8, 13000, 7, 100, 1100, 150}, 7,
         8, 12850, 8, 100 - 150 + 14000, {7, 8}, {}},
        {"an even train", {2, 0, 9, 40, 9, 540, 500, 100}, 0, 8, 14000 - 60, 9, 440, {8, 9}, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zagruzit(testing::kTestSectionText);
        if (c.drugoi_gol) Poezd({6, 1, c.drugoi_gol, 50, c.drugoi_gol, 1050, 1000, 0}, 0);
        TRec_Poezd& t = Poezd(c.m);
        ASSERT_EQ(SekundaPoezda(*sim, t, 1), IshodSekundy::Dalshe);
        EXPECT_EQ(t.Sekz_Gol, c.gol);
        EXPECT_EQ(t.Do_Konca_Gol, c.do_gol);
        EXPECT_EQ(t.Sekz_Hv, c.hv);
        EXPECT_EQ(t.Do_Konca_Hv, c.do_hv);
        EXPECT_EQ(t.Polog, c.m.napr == 0 ? c.m.skor : -c.m.skor);
        for (int s : c.zanyaty) EXPECT_EQ(Sost(s), 1) << "section " << s;
        for (int s : c.svobodny) EXPECT_EQ(Sost(s), 0) << "section " << s;
    }
}

TEST_F(Movement, PhaseWalksAtTenthZeroWithinItsRange) {
    struct Case {
        int faza, draw, expect;
    };
    const Case cases[] = {{9, 6, 9}, {0, 0, 0}, {4, 6, 7}, {4, 0, 1}, {5, 3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.faza) + " drawing " + std::to_string(c.draw));
        Zagruzit(testing::kTestSectionText);
        rnd.value = c.draw;
        TRec_Poezd& t = Poezd({2, 1, 7, 3000, 7, 3500, 500, 0});
        t.Faza = static_cast<std::uint8_t>(c.faza);
        sim->Clock.Desyat_Sek = 0;
        Dvijenie(*sim);
        EXPECT_EQ(t.Faza, c.expect);
        sim->Clock.Desyat_Sek = 3;  // other tenths leave the phase alone
        Dvijenie(*sim);
        EXPECT_EQ(t.Faza, c.expect);
    }
}

// The faults of a train are shown once, after the pause, and the record is
// put right; the trains after it wait for the next step.
TEST_F(Movement, FaultsAreReportedOnceAndTheRecordRepaired) {
    struct Case {
        const char* what;
        bool nabor1;
        Mesto m;
        std::int32_t polog;
        const char* text;
    };
    const Case cases[] = {
        {"dead end", false, {2, 1, ts::St3_I, 100, ts::St3_I, 600, 500, 150}, 0, "Выезд за пределы тупика поездом №601"},
        {"length", false, {2, 1, 7, 3000, 7, 3400, 500, 0}, 0, "Неверная длина поезда №601"},
        {"kilometre at the first station", true, {2, 0, ts::St1_I, 500, ts::St1_I, 1000, 500, 0}, 9141000 - 500 + 37,
         "Несоответствие километража на ст. Нижневартовск-I\n\rпоезд №601, разница 37 дм"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = testing::kTestSectionText;
        if (c.nabor1) text.replace(text.find("2, 3, 5, 21, 0, 10"), 1, "1");
        Zagruzit(text);
        StartClock(*sim);
        TRec_Poezd& t = Poezd(c.m);
        t.Polog = c.polog;
        t.Faza = 5;
        TRec_Poezd& next = Poezd({2, 1, 7, 12000, 7, 12500, 500, 50}, 603);
        next.Faza = 5;
        sim->Clock.Desyat_Sek = 5;
        sim->Clock.Sek = 1;
        Dvijenie(*sim);
        ASSERT_EQ(dialogs.shown.size(), 1u) << Teksty();
        EXPECT_EQ(dialogs.shown[0].text, c.text);
        EXPECT_EQ(dialogs.shown[0].caption, "Error");
        EXPECT_EQ(sim->S.defaultPause.count, 1);
        EXPECT_FALSE(sim->Clock.Running);
        EXPECT_EQ(next.Do_Konca_Gol, 12000) << "the train after the faulty one moved";
        if (t.Sekz_Gol == t.Sekz_Hv) { EXPECT_EQ(t.Do_Konca_Hv - t.Do_Konca_Gol, t.Dlina); }
        // A minute more: no box again.
        for (int i = 0; i < 600; ++i) Takt(*sim);
        EXPECT_EQ(dialogs.shown.size(), 1u) << Teksty();
    }
}

TEST_F(Movement, ArrivalDepartureAndRequiredStops) {
    struct Case {
        const char* what;
        int vid, nomer, skor, stoyanka, st_otpr, st_nazn;
        int dokl_vid;   // -1 = no report armed
        int treb;       // -1 = as the timetable gives, else this
    };
    const Case cases[] = {
        {"arrival at a station with a duty officer", 2, 601, 0, 0, 1, 3, 0, -1},
        {"no arrival report at the train's origin", 2, 601, 0, 0, 2, 3, -1, -1},
        {"a passenger train at its destination stands 20 minutes and more", 2, 601, 0, 0, 1, 2, 0, 1206},
        {"departure: the first second of moving", 2, 601, 30, 40, 1, 3, 1, 0},
        {"no departure report at the destination", 2, 601, 30, 40, 1, 2, -1, 0},
        {"no departure report from a running train", 2, 601, 30, 0, 1, 3, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zagruzit(testing::kTestSectionText);
        sim->Clock.Min = 7;
        TRec_Poezd& t = Poezd({c.vid, 1, ts::St2_I, 5000, ts::St2_I, 7180, 2180, c.skor}, c.nomer);
        t.Stoyanka = static_cast<std::uint16_t>(c.stoyanka);
        t.St_Otpr = static_cast<std::uint8_t>(c.st_otpr);
        t.St_Nazn = static_cast<std::uint8_t>(c.st_nazn);
        t.Do_Ostanovki = c.skor == 0 ? 40 : 0;
        const int treb = c.treb >= 0 ? c.treb : 60 * Vremya_Stoyanki(*sim, 2, c.vid, c.nomer, 0);
        SekundaPoezda(*sim, t, 1);
        if (c.dokl_vid < 0) {
            EXPECT_EQ(t.Dokl_Taimer, 0);
        } else {
            EXPECT_EQ(t.Dokl_Vid, c.dokl_vid);
            EXPECT_EQ(t.Dokl_Taimer, 6 + 5);
            EXPECT_EQ(t.Dokl_Min, 7);
        }
        EXPECT_EQ(t.Treb_Stoyanka, treb);
        if (c.skor == 0) {
            EXPECT_EQ(t.Do_Ostanovki, 0);
            EXPECT_EQ(t.Stoyanka, 1);
            EXPECT_EQ(t.Zapas_Torm, 0);
        } else {
            EXPECT_EQ(t.Stoyanka, 0);
        }
    }
}

// A passenger train standing at its destination takes the turnaround row
// of the plan: due within half an hour it turns now, later it waits for
// 25 minutes before the row's time, more than 18 hours away nothing happens.
TEST_F(Movement, TurnaroundByThePlan) {
    struct Case {
        const char* what;
        const char* due;  // hhmm of the row
        bool turns;
        int treb;
    };
    // At 08:30 train 601 stands at station 3, where it is due at 08:45.
    const Case cases[] = {
        {"due in 20 minutes", "850", true, 0},
        {"due in 3 hours", "1130", false, 60 * 160 + 1000},
        {"due in 19 hours", "350", false, 1206},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = testing::kTestSectionText;
        const std::string row = " 755,  601, 0, 0, 1, 3, 8,   0,    0, 0\n";
        text.insert(text.find(row) + row.size(), std::string(c.due) + ", 602, 1, 601, 3, 1, 8, 0, 0, 0\n");
        Zagruzit(text);
        UstVremya(sim->Clock, 8, 30, 0, 0);
        TRec_Poezd& t = Poezd({2, 1, ts::St3_I, 3000, ts::St3_I, 5180, 2180, 0});
        t.St_Otpr = 1;
        t.St_Nazn = 3;
        t.Stoyanka = 1000;
        t.Treb_Stoyanka = 1206;
        t.Polog = 1000000;
        SekundaPoezda(*sim, t, 1);
        if (c.turns) {
            EXPECT_EQ(t.Nomer, 602);
            EXPECT_EQ(t.Napr, 0);
            EXPECT_EQ(t.Stoyanka, 0);
            EXPECT_EQ(t.Treb_Stoyanka, 0);
            EXPECT_EQ(t.GID_Metka, 240);
            EXPECT_EQ(t.St_Otpr, 3);
            EXPECT_EQ(t.St_Nazn, 1);
            EXPECT_EQ(t.Polog, 1000000 + 2180);
        } else {
            EXPECT_EQ(t.Nomer, 601);
            EXPECT_EQ(t.Napr, 1);
            EXPECT_EQ(t.Stoyanka, 1001);
            EXPECT_EQ(t.Treb_Stoyanka, c.treb);
        }
    }
}

TEST_F(Movement, NextStation) {
    struct Case {
        int napr, s, st_nazn, expect;
    };
    const Case cases[] = {
        {1, 3, 0, 255}, {0, 1, 0, 255}, {0, 3, 0, 2}, {1, 1, 0, 2}, {1, 2, 2, 255}, {0, 2, 1, 1},
    };
    for (const Case& c : cases) {
        TRec_Poezd t;
        t.Napr = static_cast<std::uint8_t>(c.napr);
        t.St_Nazn = static_cast<std::uint8_t>(c.st_nazn);
        EXPECT_EQ(Sled_Stanz(*sim, t, c.s), c.expect) << c.napr << " " << c.s;
    }
}

// On the built-in section the next station follows the train's real way:
// the main line ends at Сургут in direction 1 and at Нижневартовск-I in
// direction 0; the branch runs from Ульт-Ягун over Ингуягун (13) to
// Покачево (14) in direction 0 and back.  Walking it as the driver order
// dialog lists the stations ahead gives each station once.
TEST(MovementBuiltin, NextStationAlongTheWay) {
    Sim sim;
    RecordingDialogs dialogs;
    sim.S.dialogs = &dialogs;
    ASSERT_TRUE(LoadSectionFile(sim, std::string(MOLK_BINARY_DIR) + "/run"));
    struct Case {
        const char* what;
        int napr, nazn, s;
        std::vector<int> put;  // the stations after s, until 255
    };
    const Case cases[] = {
        {"towards Сургут", 1, 19, 9, {10, 11, 12}},
        {"from the branch to Сургут", 1, 19, 14, {13, 7, 8, 9, 10, 11, 12}},
        {"towards Нижневартовск-I", 0, 1, 4, {3, 2, 1}},
        {"onto the branch at Ульт-Ягун", 0, 18, 8, {7, 13, 14}},
        {"the main line at Ульт-Ягун", 0, 1, 8, {7, 6, 5, 4, 3, 2, 1}},
        {"the destination ends the way", 1, 10, 8, {9, 10}},
        {"at the destination", 0, 5, 5, {}},
        {"at Сургут in direction 1", 1, 19, 12, {}},
        {"at Покачево in direction 0", 0, 18, 14, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRec_Poezd t;
        t.Napr = static_cast<std::uint8_t>(c.napr);
        t.St_Nazn = static_cast<std::uint8_t>(c.nazn);
        std::vector<int> put;
        for (int s = Sled_Stanz(sim, t, c.s); s != 255 && put.size() < 20; s = Sled_Stanz(sim, t, s)) put.push_back(s);
        EXPECT_EQ(put, c.put);
    }
}

// Station 2's odd stopping mark is at 106.1 km: a train 300 m before it.
TEST_F(Movement, StoppingMarkAhead) {
    struct Case {
        const char* what;
        int vid, chas, st_ostanovki;
        std::int32_t do_marki;
        int do_ostanovki, st_ostanovki_posle;
    };
    const Case cases[] = {
        {"a stop required ahead", 2, 8, 0, 3000, 3000, 0},
        {"the mark more than 5 km ahead", 2, 8, 0, 51000, 0, 0},
        {"the mark behind", 2, 8, 0, -100, 0, 0},
        {"the stop moved to another station", 2, 8, 3, 3000, 0, 3},
        {"the stop moved here, still due", 2, 8, 2, 3000, 3000, 2},
        {"the stop moved here, but the train is late", 2, 9, 2, 3000, 0, 0},
        {"a freight train keeps no stopping mark", 1, 8, 0, 3000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UstVremya(sim->Clock, c.chas, 0, 0, 0);
        TRec_Poezd t;
        t.Vid = static_cast<std::uint8_t>(c.vid);
        t.Napr = 1;
        t.Nomer = 601;
        t.Polog = 1061000 + c.do_marki;
        t.St_Ostanovki = static_cast<std::uint8_t>(c.st_ostanovki);
        Vich_Do_Ostanovki(*sim, t);
        EXPECT_EQ(t.Do_Ostanovki, c.do_ostanovki);
        EXPECT_EQ(t.St_Ostanovki, c.st_ostanovki_posle);
    }
}

class ZapisOcheredei final : public IPlanOcheredi {
public:
    std::vector<int> nomera;
    int Kol_Zatora(std::size_t) override { return 0; }
    void Dob_Poezd(std::size_t, std::uint16_t nomer, std::uint16_t, std::uint16_t, std::uint8_t, std::uint8_t,
                   std::uint8_t) override {
        nomera.push_back(nomer);
    }
};

// With data set 1 an even train whose tail is on section 15 leaves the line
// within 500 m of its head section's end: every section it held is freed,
// its band removed, its record freed, its turnaround working queued; the
// train behind it is moved in the same step with the band it moves up to.
TEST_F(Movement, LeavingTheLineFreesEverySectionItHeld) {
    struct Case {
        const char* what;
        bool nabor1;
        int do_gol;
        bool leaves;
    };
    const Case cases[] = {
        {"data set 1, within 500 m", true, 4000, true},
        {"data set 1, farther", true, 6000, false},
        {"other data sets keep their trains", false, 4000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = testing::kTestSectionText;
        if (c.nabor1) text.replace(text.find("2, 3, 5, 21, 0, 10"), 1, "1");
        const std::string row = " 755,  601, 0, 0, 1, 3, 8,   0,    0, 0\n";
        text.insert(text.find(row) + row.size(), " 850,  603, 1, 602, 3, 1, 8,   0,    0, 0\n");
        Zagruzit(text);
        ZapisOcheredei ocheredi;
        sim->PlanOcheredi = &ocheredi;
        grafiki = ZapisGrafikov{};
        // 602 with its head in 14, its tail in 15; a freight train behind it.
        TRec_Poezd& t = Poezd({2, 0, 14, c.do_gol, 15, 3000, 17000 - c.do_gol + 3000, 100}, 602);
        TRec_Poezd& szadi = Poezd({1, 0, 16, 8000, 16, 8500, 500, 30}, 2002);
        t.Faza = szadi.Faza = 5;
        sim->Clock.Desyat_Sek = 5;
        const TRec_Poezd* ushel = &t;
        Dvijenie(*sim);
        if (c.leaves) {
            EXPECT_EQ(sim->M.Poezd.Count(), 1u);
            EXPECT_EQ(Sost(14), 0);
            EXPECT_EQ(Sost(15), 0);
            ASSERT_EQ(grafiki.ubrano.size(), 1u);
            EXPECT_EQ(grafiki.ubrano[0], ushel);
            EXPECT_EQ(grafiki.ubrano_vid[0], 2);
            EXPECT_EQ(ocheredi.nomera, std::vector<int>{603});
            ASSERT_EQ(grafiki.tochki.size(), 1u);
            EXPECT_EQ(grafiki.tochki[0].band, 1);
        } else {
            EXPECT_EQ(sim->M.Poezd.Count(), 2u);
            EXPECT_EQ(Sost(15), 1);
            EXPECT_TRUE(grafiki.ubrano.empty());
            EXPECT_EQ(grafiki.tochki.size(), 2u);
        }
        EXPECT_EQ(szadi.Do_Konca_Gol, 8000 - 30) << "the train behind was not moved";
    }
}

// Message boxes run steps inside themselves.  A walk over the train list
// that shows a box keeps every record it holds: a train that leaves the line
// in a nested step is freed only when the walk ends.  A step nested in a box
// of the train step itself moves no train.
class VlojennyeShagi final : public IDialogs {
public:
    Sim* sim = nullptr;
    int shagov = 0;
    int pokazano = 0;
    bool Show(const BoxRequest&) override {
        ++pokazano;
        for (int i = 0; i < shagov; ++i) Takt(*sim);
        return true;
    }
};

TEST_F(Movement, NestedStepsNeverFreeARecordAWalkHolds) {
    std::string text = testing::kTestSectionText;
    text.replace(text.find("2, 3, 5, 21, 0, 10"), 1, "1");
    Zagruzit(text);
    VlojennyeShagi boxes;
    boxes.sim = sim.get();
    boxes.shagov = 30;
    sim->S.dialogs = &boxes;
    TRec_Poezd& uhodit = Poezd({2, 0, 14, 4000, 15, 3000, 16000, 100}, 602);
    uhodit.Faza = 3;
    TRec_Poezd& drugoi = Poezd({1, 1, 7, 9000, 7, 9500, 500, 0}, 2001);
    const std::size_t bylo = sim->M.Poezd.Count();
    {
        ObhodPoezdov obhod(sim->M);
        for (std::size_t i = 0; i < sim->M.Poezd.Count(); ++i) {
            TRec_Poezd& p = sim->M.Poezd.GetItem(static_cast<long long>(i));
            if (!Dvijetsya(p.Vid)) continue;
            BoxRequest box;
            box.text = "report";
            sim->S.dialogs->Show(box);
            p.Dokl_Taimer = 0;  // the record is still there to be written
        }
        EXPECT_EQ(uhodit.Vid, kVidUdalen);
        EXPECT_EQ(sim->M.Poezd.Count(), bylo);
        EXPECT_EQ(sim->M.Poezd.GetItem(1).Nomer, 2001);
    }
    EXPECT_EQ(sim->M.Poezd.Count(), bylo - 1);
    EXPECT_EQ(&sim->M.Poezd.GetItem(0), &drugoi);

    // An overspeed box of the train step: the steps inside it move nothing.
    drugoi.Skor = 300;
    drugoi.Faza = 3;
    sim->Clock.Desyat_Sek = 2;
    boxes.pokazano = 0;
    Takt(*sim);
    EXPECT_EQ(boxes.pokazano, 1);
    EXPECT_EQ(drugoi.Do_Konca_Gol, 9000 - 300) << "the train moved more than its second";
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// The graph duties of the step come before the trains: the day change of the
// executed graph and the speed charts' column of every whole second.
TEST(MovementGraphs, DayChangeAndSpeedChartColumn) {
    struct Case {
        int chas, min, sek, desyat;
        int arhiv;
        std::vector<int> pust;
        int kolonka;  // the column's growth
    };
    const Case cases[] = {
        {0, 0, 0, 0, 1, {1}, 1},
        {3, 0, 0, 0, 0, {2}, 1},
        {3, 0, 0, 1, 0, {}, 0},
        {0, 0, 1, 0, 0, {}, 1},
        {12, 0, 0, 0, 0, {}, 1},
    };
    for (const Case& c : cases) {
        Sim sim;
        ASSERT_TRUE(testing::LoadTestSection(sim));
        testing::ZapisGrafikov g;
        sim.S.graphs = &g;
        UstVremya(sim.Clock, c.chas, c.min, c.sek, c.desyat);
        const int kolonka = sim.Clock.Koord_Graf_Skor;
        Dvijenie(sim);
        EXPECT_EQ(g.arhiv, c.arhiv) << c.chas << ":" << c.min << ":" << c.sek << "." << c.desyat;
        EXPECT_EQ(g.pust, c.pust);
        EXPECT_EQ(sim.Clock.Koord_Graf_Skor - kolonka, c.kolonka);
    }
}

// A freight train of ten cars on stretch 1 (its limit 80 km/h, 222 dm/s),
// its head 1000 m before the end of section sekz, at speed skor (dm/s).
testing::NovyiPoezd GruzovoiNaPeregone1(int nomer, int sekz, int skor) {
    testing::NovyiPoezd n;
    n.vid = 1;
    n.nomer = nomer;
    n.sostav = 10;
    n.sekz = sekz;
    n.do_konca = 10000;
    n.skor = skor;
    return n;
}

// The overspeed check trips at more than 5 km/h (13.9 dm/s) over the
// limit: a freight train braking on stretch 1 (its limit 80 km/h, 222 dm/s)
// at 13 dm/s over it goes on, at 14 dm/s over it trips.  The brake builds up
// first, so the speed is the same after the second's speed control.
TEST(MovementGraphs, OverspeedThreshold) {
    for (int nad : {13, 14}) {
        SCOPED_TRACE(nad);
        Sim sim;
        ASSERT_TRUE(testing::LoadTestSection(sim));
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        testing::FixedRandom rnd{3};
        sim.S.random = &rnd;
        ZapisGrafikov grafiki;
        sim.S.graphs = &grafiki;
        testing::PostavitPoezd(sim, GruzovoiNaPeregone1(2001, 7, 222 + nad));
        sim.Clock.Desyat_Sek = 5;
        Dvijenie(sim);
        ASSERT_EQ(grafiki.tochki.size(), 1u);
        ASSERT_EQ(grafiki.tochki[0].lim, 222);
        ASSERT_EQ(grafiki.tochki[0].skor, 222 + nad);
        EXPECT_EQ(dialogs.shown.size(), nad == 14 ? 1u : 0u);
    }
}

// A train's age grows by one at second 0 of each simulated minute, in the
// train's own second, up to 255.
TEST(MovementGraphs, AgeInMinutes) {
    for (int nachalo : {0, 254}) {
        SCOPED_TRACE(nachalo);
        Sim sim;
        ASSERT_TRUE(testing::LoadTestSection(sim));
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        sim.PlanOcheredi = nullptr;
        sim.CheckBox_Dokl = false;
        testing::NovyiPoezd n;
        n.vid = 4;
        n.nomer = 4001;
        n.sekz = ts::St1_3;
        TRec_Poezd& t = testing::PostavitPoezd(sim, n);
        t.Vozrast = static_cast<std::uint8_t>(nachalo);
        UstVremya(sim.Clock, 8, 0, 30, 0);
        StartClock(sim);
        for (int i = 0; i < 10 * 30 - 1; ++i) Takt(sim);  // 08:00:59.9
        EXPECT_EQ(t.Vozrast, nachalo);
        for (int i = 0; i < 10; ++i) Takt(sim);  // 08:01:00.9
        EXPECT_EQ(t.Vozrast, nachalo + 1);
        for (int i = 0; i < 10 * 60 * 3; ++i) Takt(sim);  // 08:04:00.9
        EXPECT_EQ(t.Vozrast, std::min(nachalo + 4, 255));
    }
}

// An overspeed is shown after the pause, but the step goes on with the
// trains after the fast one.
TEST(MovementGraphs, OverspeedDoesNotEndTheStep) {
    Sim sim;
    ASSERT_TRUE(testing::LoadTestSection(sim));
    RecordingDialogs dialogs;
    sim.S.dialogs = &dialogs;
    testing::FixedRandom rnd{3};
    sim.S.random = &rnd;
    TRec_Poezd& bystryi = testing::PostavitPoezd(sim, GruzovoiNaPeregone1(2001, 7, 300));
    TRec_Poezd& sleduyushii = testing::PostavitPoezd(sim, GruzovoiNaPeregone1(2003, 9, 50));
    sim.Clock.Desyat_Sek = 5;
    Dvijenie(sim);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Превышение скорости больше чем на 5 км/ч. (поезд №2001)");
    EXPECT_EQ(sim.S.defaultPause.count, 1);
    EXPECT_EQ(bystryi.Do_Konca_Gol, 10000 - 300);
    EXPECT_EQ(sleduyushii.Do_Konca_Gol, 10000 - 50) << "the step ended at the overspeed";
}

}  // namespace
}  // namespace railway
