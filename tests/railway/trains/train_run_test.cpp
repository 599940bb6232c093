// Trains run over the test section by the whole simulation step, driven by
// the timer at its speed-up levels: they stop before a closed signal, start
// when it opens, turn round by the plan and are uncoupled, while the
// sections, lengths and positions stay consistent.
//
// Odd trains (direction 1) run 1 -> 5 -> 6 7 8 9 (stretch 1) -> 10 -> 11
// (station 2) -> 13 -> 14 15 16 (stretch 2) -> 17 -> 18 (station 3).  The
// entry signal of station 2 for them is lamp 58 at the end of section 9.
#include "railway/trains/dynamics.h"
#include "railway/interlocking/indication.h"
#include "railway/interlocking/interlocking.h"
#include "railway/trains/movement.h"
#include "railway/step.h"
#include "railway/section/topology.h"
#include "railway/trains/turnaround.h"

#include "test_section.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace railway {
namespace {

namespace ts = testing::ts;
using testing::NovyiPoezd;
using testing::PostavitPoezd;
using testing::ProverkaSostoyaniya;
using testing::ZapisGrafikov;

// The odd line of the test section, switches normal.
const std::vector<int> kLiniya = {1, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18};

// Drives the simulation by timer events of 100 ms at a speed-up level.
struct Progon {
    Sim sim;
    RecordingDialogs dialogs;
    ManualTicks ticks{1000};
    ZapisGrafikov grafiki;

    explicit Progon(const std::string& text = testing::kTestSectionText, std::uint32_t seed = 1) {
        if (!testing::LoadTestSectionText(sim, text)) throw std::runtime_error("the test section does not load");
        sim.S.dialogs = &dialogs;
        sim.S.ticks = &ticks;
        sim.S.graphs = &grafiki;
        // The duty officers' arrival and departure reports are not what these
        // runs look at: every box they show is a fault.
        sim.CheckBox_Dokl = false;
        sim.S.defaultRandom.SetSeed(seed);
        UstVremya(sim.Clock, 8, 0, 0, 0);
        StartClock(sim);
    }
    void Uroven(int u) {
        while (sim.Clock.Uskorenie < u) PaceFaster(sim);
    }
    // One timer event; the passes it ran.
    int Sobytie() {
        ticks.now += 100;
        return Timer1Timer(sim);
    }
    long long Vremya() const {
        const SimClock& c = sim.Clock;
        return ((c.Chas * 60LL + c.Min) * 60 + c.Sek) * 10 + c.Desyat_Sek;
    }
};

// Every kind at every speed-up level: a train running towards the closed
// entry signal of station 2 stops before it, never passes it and never
// runs too fast; when the signal opens it starts and passes it.  A
// shunting engine before the closed exit of station 1's track 2 does the
// same under its white signal (and, as a shunting engine stops its run when
// it stands, it is given a new run with the signal).
TEST(TrainRun, StopsBeforeAClosedSignalAndStartsWhenItOpens) {
    struct Vid {
        int vid, nomer, sostav;
    };
    const Vid vidy[] = {{1, 2001, 71}, {2, 601, 12}, {3, 6001, 6}, {4, 4001, 0}, {5, 8001, 0}};
    for (int u = 0; u < 500; ++u) {
        for (const Vid& v : vidy) {
            SCOPED_TRACE("speed-up level " + std::to_string(u) + ", kind " + std::to_string(v.vid));
            Progon p(testing::kTestSectionText, static_cast<std::uint32_t>(7 * u + v.vid));
            p.Uroven(u);
            const bool manevr = v.vid == 5;
            const bool s_hodu = (u % 2) == 1 && !manevr;  // odd levels: the train enters moving at 70 km/h
            NovyiPoezd n;
            n.vid = v.vid;
            n.nomer = v.nomer;
            n.sostav = v.sostav;
            n.napr = 1;
            n.sekz = manevr ? ts::St1_2 : 7;
            if (manevr) n.do_konca = 6000;
            n.skor = s_hodu ? 194 : 0;
            TRec_Poezd& t = PostavitPoezd(p.sim, n);
            // A shunting engine drops its run when it stands: it is given the
            // run once it has stood its first second, as the station does.
            if (manevr) {
                while (t.Stoyanka == 0) ASSERT_EQ(p.Sobytie(), u + 1);
            }
            if (manevr) t.Do_Ostanovki = 30000;
            const int signal = manevr ? ts::St1_Exit_2 : 58;
            // The sections before the signal.
            const std::vector<int> do_signala = manevr ? std::vector<int>{ts::St1_2} : std::vector<int>{7, 8, 9};
            auto do_signala_li = [&](int s) { return std::find(do_signala.begin(), do_signala.end(), s) != do_signala.end(); };

            // Closed: the train comes to a stand before the signal and stays.
            long long stoit_s = -1;
            for (int e = 0; e < 30000 && (stoit_s < 0 || p.Vremya() - stoit_s < 900); ++e) {
                // Every event runs the level's passes: the run is at that speed-up.
                ASSERT_EQ(p.Sobytie(), u + 1) << "the clock stopped or left its speed-up: "
                                              << (p.dialogs.shown.empty() ? "" : p.dialogs.shown.back().text) << " at "
                                              << t.Sekz_Gol << "/" << t.Do_Konca_Gol << " speed " << t.Skor;
                ASSERT_TRUE(do_signala_li(t.Sekz_Gol)) << "passed the closed signal";
                if (t.Skor == 0 && stoit_s < 0 && p.Vremya() > 50) stoit_s = p.Vremya();
                if (t.Skor > 0) stoit_s = -1;
            }
            ASSERT_GE(stoit_s, 0) << "never came to a stand";
            // Every second of the train, not only those the timer events end on.
            for (const auto& k : p.grafiki.tochki) ASSERT_TRUE(do_signala_li(k.sekz)) << "passed the closed signal";
            EXPECT_EQ(t.Sekz_Gol, manevr ? ts::St1_2 : 9);
            EXPECT_LT(t.Do_Konca_Gol, manevr ? 1000 : 2000) << "stopped far from the signal";

            // Open: the route is set (a shunting route from track 2 out to
            // switch 1, or the reception on track I of station 2); the train
            // starts and passes the signal.
            VibrStanz(p.sim, manevr ? 1 : 2);
            UstRejim(p.sim, false, manevr, false);
            NajatieKnopki(p.sim, manevr ? 32 : 11);
            NajatieKnopki(p.sim, manevr ? 41 : 21);
            if (manevr) t.Do_Ostanovki = 3000;
            bool proshel = false;
            for (int e = 0; e < 20000 && !proshel; ++e) {
                ASSERT_EQ(p.Sobytie(), u + 1) << "the clock stopped or left its speed-up";
                proshel = !do_signala_li(t.Sekz_Gol);
            }
            EXPECT_TRUE(proshel) << "did not start under the open signal: at " << t.Sekz_Gol << "/" << t.Do_Konca_Gol
                                 << " speed " << t.Skor << " target " << t.Skor_Cel << " control " << int(t.Uskor)
                                 << " delay " << int(t.Zaderjka) << " stop " << t.Treb_Stoyanka << " z "
                                 << Vich_Svob_Blok(p.sim, t, t.Sekz_Gol) << " lamp " << int(p.sim.M.Lamp.GetItem(signal).Sost);


            // Never too fast for the limit: no box, no pause.
            for (const auto& box : p.dialogs.shown) ADD_FAILURE() << box.text;
            EXPECT_EQ(p.sim.S.defaultPause.count, 0);
            for (std::size_t i = 0; i < p.grafiki.tochki.size(); ++i) {
                const auto& k = p.grafiki.tochki[i];
                if (k.skor > k.lim + 13) {
                    ADD_FAILURE() << "speed " << k.skor << " over the limit " << k.lim;
                    break;
                }
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// The route supervision runs before the train step: the exit signal of a
// departure closes in the step after the one in which the train's head
// entered the route's first section (this signal closes by the supervision
// alone; no closing pair names it).
TEST(TrainRun, TheSignalClosesInTheStepAfterTheHeadEntersTheRoute) {
    for (int vid : {1, 2, 4}) {
        SCOPED_TRACE(vid);
        Progon p;
        NovyiPoezd n;
        n.vid = vid;
        n.nomer = vid == 1 ? 2001 : vid == 2 ? 601 : 4001;
        n.sostav = vid == 1 ? 20 : 6;
        n.napr = 1;
        n.sekz = ts::St2_I;
        n.do_konca = 30;
        n.st_otpr = 2;
        n.st_nazn = 3;
        TRec_Poezd& t = PostavitPoezd(p.sim, n);
        p.sim.M.Stanz.GetItem(2).Est_DSP = 0;       // no duty officer to ask whether to send it
        for (int i = 0; i < 10; ++i) Takt(p.sim);  // the first second puts the stretches to direction 0
        VibrStanz(p.sim, 2);
        UstRejim(p.sim, false, false, false);
        NajatieKnopki(p.sim, 31);
        NajatieKnopki(p.sim, 41);
        long long zelenyi = -1, voshel = -1, pogas = -1;
        for (long long shag = 0; shag < 20000 && pogas < 0; ++shag) {
            Takt(p.sim);
            t.Treb_Stoyanka = 0;
            const int lampa = p.sim.M.Lamp.GetItem(ts::St2_Exit_Odd_I).Sost;
            if (zelenyi < 0 && lampa == 3) zelenyi = shag;
            if (voshel < 0 && t.Sekz_Gol == ts::St2_Sw4) voshel = shag;
            if (zelenyi >= 0 && pogas < 0 && lampa == 0) pogas = shag;
        }
        ASSERT_GE(zelenyi, 0) << "the route was never set";
        ASSERT_GE(voshel, 0) << "the train never entered the route";
        EXPECT_EQ(pogas, voshel + 1);
        for (const auto& box : p.dialogs.shown) ADD_FAILURE() << box.text;
    }
}

// A shunting engine leaves track 2 of station 1 under its white signal
// opened by hand while switch 1 lies for track I: it runs through the switch
// from its heel up to the stretch.  While it stands across the switch the
// walk back from its head leads to track I; the fault is reported once, with
// one pause, and the engine runs on under the limit of its own sections.
TEST(TrainRun, AShuntingEngineRunningThroughASwitchIsReportedOnce) {
    Progon p;
    NovyiPoezd n;
    n.vid = 5;
    n.nomer = 8001;
    n.napr = 1;
    n.sekz = ts::St1_2;
    n.do_konca = 6000;
    TRec_Poezd& t = PostavitPoezd(p.sim, n);
    while (t.Stoyanka == 0) ASSERT_GT(p.Sobytie(), 0);
    ASSERT_EQ(p.sim.M.Strel.GetItem(1).Polojenie, 0);
    t.Do_Ostanovki = 30000;
    UstLamp(p.sim, ts::St1_Exit_2, 2);
    bool cherez = false;  // a second with the head past switch 1's heel and the tail behind it
    long long stoit_s = -1;
    for (int e = 0; e < 6000 && (stoit_s < 0 || p.Vremya() - stoit_s < 600); ++e) {
        // The dispatcher resumes after a box has paused the simulation.
        if (p.Sobytie() == 0) {
            PauseToggle(p.sim);
            ASSERT_GT(p.Sobytie(), 0) << "the clock does not run";
        }
        if (t.Sekz_Gol == ts::St1_Sw1 && t.Sekz_Hv != ts::St1_Sw1) cherez = true;
        ASSERT_NE(t.Sekz_Gol, ts::Pereg1_First) << "ran onto the stretch";
        if (t.Skor == 0 && stoit_s < 0 && cherez) stoit_s = p.Vremya();
        if (t.Skor > 0) stoit_s = -1;
    }
    ASSERT_TRUE(cherez) << "never reached switch 1: at " << t.Sekz_Gol << "/" << t.Do_Konca_Gol;
    EXPECT_GE(stoit_s, 0) << "never came to a stand";
    ASSERT_EQ(p.dialogs.shown.size(), 1u);
    EXPECT_EQ(p.dialogs.shown[0].text, "Ошибка при вычислении следующей секции (поезд №8001, секция - 0001h)");
    EXPECT_EQ(p.sim.S.defaultPause.count, 1);
    for (const auto& k : p.grafiki.tochki) {
        if (k.skor > k.lim + 13) {
            ADD_FAILURE() << "speed " << k.skor << " over the limit " << k.lim;
            break;
        }
    }
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// The test section with a turnaround working: train 602 is formed from
// train 601 at station 3, due there at 08:50.
std::string SOborotom() {
    std::string text = testing::kTestSectionText;
    const std::string row = " 755,  601, 0, 0, 1, 3, 8,   0,    0, 0\n";
    const std::size_t at = text.find(row);
    if (at == std::string::npos) throw std::runtime_error("the plan row of 601 is not in the test section");
    text.insert(at + row.size(), " 850,  602, 1, 601, 3, 1, 8,   0,    0, 0\n");
    return text;
}

void Marshrut(Sim& sim, int stanz, int k1, int k2, bool manevr = false) {
    VibrStanz(sim, stanz);
    UstRejim(sim, false, manevr, false);
    NajatieKnopki(sim, k1);
    NajatieKnopki(sim, k2);
}

// Passenger train 601 runs from station 1 to station 3 with a stop at
// station 2, turns round there into 602 by the plan, runs back to station 2
// and has its locomotive uncoupled; the locomotive runs off to the switch
// under its shunting signal and turns round.  After every step the sections,
// lengths and positions are consistent.  The dispatcher's part (routes, the
// driver's order that ends a stop) is played by the test.
TEST(TrainRun, TurnaroundAndUncouplingKeepTheStateConsistent) {
    Progon p(SOborotom());
    ProverkaSostoyaniya proverka(p.sim, kLiniya);
    // The end of section 1 lies at km 112.9 of the line.
    NovyiPoezd n;
    n.vid = 2;
    n.nomer = 601;
    n.sostav = 8;
    n.napr = 1;
    n.sekz = ts::St1_I;
    n.do_konca = 500;
    n.polog = 1129000 + 500;
    n.st_otpr = 1;
    n.st_nazn = 3;
    TRec_Poezd* t = &PostavitPoezd(p.sim, n);
    ASSERT_EQ(proverka.Proverit(), "");
    Marshrut(p.sim, 2, 11, 21);

    enum Etap { K2, Na2, K3, Na3, Obratno, Obratno2, Otcep, LokUshel, Konec } etap = K2;
    TRec_Poezd* lok = nullptr;
    const char* nazv[] = {"to 2", "at 2", "to 3", "at 3", "back", "back at 2", "uncoupled", "engine off", "end"};
    for (long long shag = 0; shag < 200000 && etap != Konec; ++shag) {
        Takt(p.sim);
        const std::string err = proverka.Proverit();
        ASSERT_EQ(err, "") << "step " << shag << ", stage " << nazv[etap];
        ASSERT_TRUE(p.dialogs.shown.empty()) << p.dialogs.shown.front().text;
        const int st = Stanz_Put_Sekz(p.sim, t->Sekz_Gol, 1);
        switch (etap) {
        case K2:
            if (st == 2 && t->Skor == 0 && t->Stoyanka > 0) etap = Na2;
            break;
        case Na2:
            if (t->Stoyanka > 60) {  // the driver is told to go on
                t->Treb_Stoyanka = 0;
                Marshrut(p.sim, 2, 31, 41);
                Marshrut(p.sim, 3, 11, 21);
                etap = K3;
            }
            break;
        case K3:
            if (st == 3 && t->Skor == 0 && t->Stoyanka > 0) {
                EXPECT_GE(t->Treb_Stoyanka, 1200);
                EXPECT_LT(t->Treb_Stoyanka, 1500);
                etap = Na3;
            }
            break;
        case Na3:
            if (t->Nomer == 602) {
                EXPECT_EQ(t->Napr, 0);
                EXPECT_EQ(t->St_Otpr, 3);
                EXPECT_EQ(t->St_Nazn, 1);
                EXPECT_EQ(t->Treb_Stoyanka, 0);
                EXPECT_EQ(t->GID_Metka, 240);
                Marshrut(p.sim, 3, 21, 11);
                Marshrut(p.sim, 2, 41, 31);
                etap = Obratno;
            }
            break;
        case Obratno:
            if (st == 2 && t->Skor == 0 && t->Stoyanka > 60) etap = Obratno2;
            break;
        case Obratno2:
            ASSERT_EQ(t->Sekz_Gol, t->Sekz_Hv);
            lok = Otcepka(p.sim, *t, 0);
            ASSERT_NE(lok, nullptr);
            ASSERT_EQ(proverka.Proverit(), "");
            etap = Otcep;
            break;
        case Otcep:
            if (lok->Stoyanka > 0) {  // the engine is sent off under its white signal
                UstLamp(p.sim, ts::St2_Exit_Even_I, 2);
                lok->Do_Ostanovki = 2000;
                etap = LokUshel;
            }
            break;
        case LokUshel:
            if (lok->Sekz_Hv == ts::St2_Sw3 && lok->Skor == 0 && lok->Stoyanka > 5) {
                EXPECT_EQ(p.sim.M.Sekziya.GetItem(ts::St2_I).Sost, 1) << "the cars' section was freed";
                Razvorot(p.sim, *lok);
                ASSERT_EQ(proverka.Proverit(), "");
                etap = Konec;
            }
            break;
        case Konec:
            break;
        }
    }
    EXPECT_EQ(etap, Konec) << "stuck at stage " << nazv[etap];
    EXPECT_EQ(t->Vid, 6);
}

}  // namespace
}  // namespace railway
