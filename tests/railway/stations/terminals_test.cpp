// The terminal stations of the built-in section (build/run/data.dat): the
// receptions Сургут and Нижневартовск-I give themselves with their
// announcement or question, the exit routes for a train whose stop is over,
// and the uncoupling at the end of a run at Мегион, Лангепас and Ульт-Ягун.
#include "railway/interlocking/indication.h"
#include "railway/load.h"
#include "railway/trains/movement.h"
#include "railway/savefile/save.h"
#include "railway/state/sim.h"
#include "railway/step.h"
#include "railway/stations/terminals.h"
#include "railway/common/texts.h"
#include "railway/section/track_names.h"

#include "builtin_fixture.h"
#include "test_section.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace railway {
namespace {

using testing::Korobki;

struct Terminal {
    Sim sim;
    Korobki korobki;
    testing::FixedRandom rnd;
    explicit Terminal(int sluchai = 0) : rnd(sluchai) {
        sim.S.dialogs = &korobki;
        if (!LoadSectionFile(sim, std::string(MOLK_BINARY_DIR) + "/run")) throw std::runtime_error("data.dat");
        sim.S.random = &rnd;
        StartClock(sim);
    }
    TRec_Poezd& Poezd(int vid, int napr, int sekz, int nomer, int st_otpr, int st_nazn, int sostav = 60) {
        testing::NovyiPoezd n;
        n.vid = vid;
        n.napr = napr;
        n.sekz = sekz;
        n.nomer = nomer;
        n.st_otpr = st_otpr;
        n.st_nazn = st_nazn;
        n.sostav = sostav;
        n.do_konca = 300;
        TRec_Poezd& t = testing::PostavitPoezd(sim, n);
        t.Tip = vid == 1 ? 4 : vid == 4 ? 3 : 2;
        return t;
    }
    // One simulated second of the terminals alone, tenth by tenth.
    void Sekunda() {
        for (int k = 0; k < 10; ++k) {
            sim.Clock.Desyat_Sek = k;
            Konci_Uchastka(sim);
        }
    }
    // Seconds until the first box, at most n; -1 when none came.
    int DoKorobki(int n) {
        const std::size_t bylo = korobki.shown.size();
        for (int s = 1; s <= n; ++s) {
            Sekunda();
            if (korobki.shown.size() > bylo) return s;
        }
        return -1;
    }
    TRec_Zadan_DSP& Slot(int i) { return sim.M.Zadan_DSP.GetItem(i); }
    void Zanyat(std::initializer_list<int> sekcii) {
        for (int s : sekcii) UstSostSekz(sim, s, kSekzZanChet);
    }
    std::string Na(int put) { return Put_Str(sim, put, "на *-й"); }
    int Lamp(int l) const { return sim.M.Lamp.GetItem(l).Sost; }
};

// Every track of Сургут taken by something.
constexpr std::initializer_list<int> kPutiSurguta = {301, 302, 303, 304, 305, 306, 307, 308, 315, 316};

// The terminals' entries: the countdown of 5 to 10 seconds from the second
// the train is seen, the announcement of a train formed at the station or
// the question about any other, and the reception task given.
TEST(Terminals, EntriesAnnounceOrAskAndGiveTheirTask) {
    struct Case {
        const char* what;
        int sluchai;                // the random draw: countdown 5 + draw (at most 10), first free track
        int vid, napr, sekz, nomer, st_otpr;
        int slot, chetnost;
        int put;                    // the track chosen
        std::function<std::string(Terminal&)> tekst;
        BoxButtons knopki;
    };
    const Case cases[] = {
        {"Сургут, freight formed there", 0, 1, 0, 311, 2002, 12, 5, 0, 102,
         [](Terminal& t) {
             return "Диспетчер, по Сургуту выставляю \r" + ConvertTipSostav(4, t.korobki) + " " + t.Na(102) +
                    "\r\rДлина - 60 у.в., вес - 3600 т.";
         },
         BoxButtons::Ok},
        {"Сургут, passenger formed there", 5, 2, 0, 311, 602, 12, 5, 0, 101,
         [](Terminal& t) { return "Диспетчер, по Сургуту выставляю 602-й " + t.Na(101); }, BoxButtons::Ok},
        {"Сургут, light engine formed there", 0, 4, 0, 311, 4002, 12, 5, 0, 101,
         [](Terminal& t) { return "Диспетчер, по Сургуту выставляю локомотив " + t.Na(101); }, BoxButtons::Ok},
        {"Сургут, a train from outside: asked", 3, 1, 0, 311, 2002, 19, 5, 0, 111,
         [](Terminal& t) { return "Диспетчер, 2002-й на I-м пути по Сургуту, принимаю " + t.Na(111); },
         BoxButtons::OkCancel},
        {"Нижневартовск-I over 15, freight", 0, 1, 1, 15, 2001, 1, 7, 1, 7,
         [](Terminal& t) {
             return "Диспетчер, по Нижневартовску-I выставляю \r" + ConvertTipSostav(4, t.korobki) + " " + t.Na(7) +
                    "\r\rДлина - 60 у.в., вес - 3600 т.";
         },
         BoxButtons::Ok},
        {"Нижневартовск-I over 15, light engine", 0, 4, 1, 15, 4001, 1, 7, 1, 7,
         [](Terminal& t) { return "Диспетчер, по Нижневартовску-I выставляю \rлокомотив " + t.Na(7); },
         BoxButtons::Ok},
        {"Нижневартовск-I over 19, passenger", 2, 2, 1, 19, 601, 1, 6, 1, 102,
         [](Terminal& t) { return "Диспетчер, по Нижневартовску-I выставляю \rпассажирский №601 " + t.Na(102); },
         BoxButtons::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Terminal t(c.sluchai);
        t.Poezd(c.vid, c.napr, c.sekz, c.nomer, c.st_otpr, 1);
        EXPECT_EQ(t.DoKorobki(20), 5 + std::min(c.sluchai, 5)) << "the second of the box";
        ASSERT_EQ(t.korobki.shown.size(), 1u);
        const BoxRequest& b = t.korobki.shown[0];
        EXPECT_EQ(b.text, c.tekst(t));
        EXPECT_EQ(b.caption, "Селектор");
        EXPECT_EQ(b.buttons, c.knopki);
        const TRec_Zadan_DSP& z = t.Slot(c.slot);
        EXPECT_EQ(z.Put, c.put);
        EXPECT_EQ(z.Chetnost, c.chetnost);
        EXPECT_EQ(z.Taimer, 5 + std::min(c.sluchai, 15));
        EXPECT_EQ(z.Faza, std::min(c.sluchai, 9));
        EXPECT_EQ(z.Taimer_Avto, 0);
        // Nothing more while the task waits to be carried out.
        for (int s = 0; s < 30; ++s) t.Sekunda();
        EXPECT_EQ(t.korobki.shown.size(), 1u);
    }
}

// What keeps an entry from starting: the section behind the entry taken,
// its signal lit, a task already there, and at the near dead end 15 a
// passenger train of the even direction on stretch 1.
TEST(Terminals, AnEntryStartsOnlyWhenItsWayIsClear) {
    struct Case {
        const char* what;
        int sekz, napr, slot;
        std::function<void(Terminal&)> pomeha;
    };
    const Case cases[] = {
        {"Сургут, 310 occupied", 311, 0, 5, [](Terminal& t) { t.Zanyat({310}); }},
        {"Сургут, signal 611 lit", 311, 0, 5, [](Terminal& t) { UstLamp(t.sim, 611, 3); }},
        {"Сургут, a task in slot 5", 311, 0, 5, [](Terminal& t) { t.Slot(5).Put = 104; }},
        {"Нижневартовск-I over 15, 16 occupied", 15, 1, 7, [](Terminal& t) { t.Zanyat({16}); }},
        {"Нижневартовск-I over 15, an even passenger train on stretch 1", 15, 1, 7,
         [](Terminal& t) { t.Poezd(2, 0, 18, 602, 12, 1, 10); }},
        {"Нижневартовск-I over 19, 14 occupied", 19, 1, 6, [](Terminal& t) { t.Zanyat({14}); }},
        {"Нижневартовск-I over 19, signal 605 lit", 19, 1, 6, [](Terminal& t) { UstLamp(t.sim, 605, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Terminal t;
        t.Poezd(1, c.napr, c.sekz, 2001 + c.napr, 12, 1);
        c.pomeha(t);
        EXPECT_EQ(t.DoKorobki(30), -1);
        EXPECT_EQ(t.Slot(c.slot).Taimer_Avto, 0);
    }
    // With an odd passenger train on stretch 1 the near side starts.
    Terminal t;
    t.Poezd(1, 1, 15, 2001, 1, 12);
    t.Poezd(2, 1, 18, 601, 1, 12, 10);
    EXPECT_GT(t.DoKorobki(30), 0);
}

// Сургут: a refused track waits (253) until no track is free, then for a
// free one (254), and then asks again; with no free track the officer says
// so once; a refusal or a missing track is forgotten when the train leaves
// the entry.
TEST(Terminals, SurgutRefusalAndNoFreeTrack) {
    Terminal t;
    t.korobki.otvet = false;
    TRec_Poezd& p = t.Poezd(1, 0, 311, 2002, 19, 1);
    ASSERT_EQ(t.DoKorobki(20), 5);
    EXPECT_EQ(t.Slot(5).Put, 0) << "no task after Cancel";
    EXPECT_EQ(t.Slot(5).Taimer_Avto, kTerminalOtkaz);
    for (int s = 0; s < 30; ++s) t.Sekunda();
    EXPECT_EQ(t.korobki.shown.size(), 1u) << "not asked again while tracks are free";
    t.Zanyat({304, 305, 306, 307, 308, 315});
    t.Sekunda();
    EXPECT_EQ(t.Slot(5).Taimer_Avto, kTerminalNetPuti);
    UstSostSekz(t.sim, 307, kSekzSvobodna);
    t.Sekunda();
    EXPECT_EQ(t.Slot(5).Taimer_Avto, 5) << "a track is free again: the entry starts over";
    t.korobki.otvet = true;
    ASSERT_GT(t.DoKorobki(20), 0);
    EXPECT_EQ(t.korobki.shown.back().text, "Диспетчер, 2002-й на I-м пути по Сургуту, принимаю " + t.Na(111));
    EXPECT_EQ(t.Slot(5).Put, 111);

    Terminal n;
    n.Poezd(1, 0, 311, 2002, 19, 1);
    n.Zanyat({304, 305, 306, 307, 308, 315});
    ASSERT_EQ(n.DoKorobki(20), 5);
    EXPECT_EQ(n.korobki.shown[0].text, "Диспетчер, 2002-й на I-м пути по Сургуту, принимать некуда");
    EXPECT_EQ(n.korobki.shown[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(n.Slot(5).Taimer_Avto, kTerminalNetPuti);
    for (int s = 0; s < 60; ++s) n.Sekunda();
    EXPECT_EQ(n.korobki.shown.size(), 1u) << "said once";
    // The train is taken away over the entry: the state is forgotten.
    n.sim.M.Poezd.Delete(n.sim.M.Poezd.Count() - 1);
    UstSostSekz(n.sim, 311, kSekzSvobodna);
    n.Sekunda();
    EXPECT_EQ(n.Slot(5).Taimer_Avto, 0);
    (void)p;

    Terminal v;
    v.Poezd(4, 1, 15, 4001, 1, 12);
    v.Zanyat({2, 3, 4, 5, 6, 7});
    ASSERT_EQ(v.DoKorobki(20), 5);
    EXPECT_EQ(v.korobki.shown[0].text, "Диспетчер, локомотив по Нижневартовску-I выставлять некуда");
    for (int s = 0; s < 60; ++s) v.Sekunda();
    EXPECT_EQ(v.korobki.shown.size(), 1u);
}

// Steps run under the question: when the proposed track is taken meanwhile
// no task is given for it, and the entry is looked at anew.
TEST(Terminals, TheAnswerIsActedOnOnlyIfTheTrackIsStillFree) {
    Terminal t;
    t.korobki.pod_korobkoi = [&] { UstSostSekz(t.sim, 304, kSekzZanChet); };
    t.Poezd(1, 0, 311, 2002, 19, 1);
    ASSERT_EQ(t.DoKorobki(20), 5);
    EXPECT_EQ(t.korobki.shown[0].text, "Диспетчер, 2002-й на I-м пути по Сургуту, принимаю " + t.Na(102));
    EXPECT_EQ(t.Slot(5).Put, 0);
    EXPECT_NE(t.Slot(5).Taimer_Avto, kTerminalReshenie);
    t.korobki.pod_korobkoi = nullptr;
    ASSERT_GT(t.DoKorobki(20), 0);
    EXPECT_EQ(t.korobki.shown.back().text, "Диспетчер, 2002-й на I-м пути по Сургуту, принимаю " + t.Na(107));
    EXPECT_EQ(t.Slot(5).Put, 107);

    // The same when a task of Сургут's other throat takes the track meanwhile.
    Terminal z;
    z.korobki.pod_korobkoi = [&] {
        z.Slot(4).Put = 102;
        z.Slot(4).Chetnost = 1;
    };
    z.Poezd(1, 0, 311, 2002, 19, 1);
    ASSERT_EQ(z.DoKorobki(20), 5);
    EXPECT_EQ(z.korobki.shown[0].text, "Диспетчер, 2002-й на I-м пути по Сургуту, принимаю " + z.Na(102));
    EXPECT_EQ(z.Slot(5).Put, 0);
    EXPECT_NE(z.Slot(5).Taimer_Avto, kTerminalReshenie);
    ASSERT_GT(z.DoKorobki(20), 0);
    EXPECT_EQ(z.korobki.shown.back().text, "Диспетчер, 2002-й на I-м пути по Сургуту, принимаю " + z.Na(107));
    EXPECT_EQ(z.Slot(5).Put, 107);
}

// Steps go on under Сургут's question, the terminals' own among them: they
// leave the decision alone (the entry is neither counted down nor asked
// about again while the box is open), and the answer is acted on when it
// closes: OK gives the proposed track, Cancel keeps the refusal; a train
// that has left the entry meanwhile gets nothing and the entry is looked
// at anew.
TEST(Terminals, StepsUnderSurgutsQuestionLeaveTheDecisionToTheAnswer) {
    enum class Pod { Nichego, UshelSVhoda };
    struct Case {
        const char* what;
        bool otvet;
        Pod pod;
        int put;          // expected task, 0 none
        int taimer_avto;  // expected entry countdown after the box
    };
    const Case cases[] = {
        {"OK", true, Pod::Nichego, 102, 0},
        {"Cancel", false, Pod::Nichego, 0, kTerminalOtkaz},
        {"OK, the train taken off the entry meanwhile", true, Pod::UshelSVhoda, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Terminal t;
        t.korobki.otvet = c.otvet;
        t.Poezd(1, 0, 311, 2002, 19, 1);
        int glubina = 0;
        t.korobki.pod_korobkoi = [&] {
            if (glubina > 0) return;
            ++glubina;
            for (int s = 0; s < 30; ++s) t.Sekunda();
            if (c.pod == Pod::UshelSVhoda) {
                // Off the line as the program takes a train off: the walk
                // that asked still holds the record.
                UdalitPoezd(t.sim.M, t.sim.M.Poezd.Count() - 1);
                UstSostSekz(t.sim, 311, kSekzSvobodna);
            }
            EXPECT_EQ(t.Slot(5).Taimer_Avto, kTerminalReshenie) << "the decision changed under the box";
            --glubina;
        };
        ASSERT_EQ(t.DoKorobki(20), 5);
        ASSERT_EQ(t.korobki.shown.size(), 1u) << "asked again under the box: " << t.korobki.shown.back().text;
        EXPECT_EQ(t.korobki.shown[0].text, "Диспетчер, 2002-й на I-м пути по Сургуту, принимаю " + t.Na(102));
        EXPECT_EQ(t.Slot(5).Put, c.put);
        EXPECT_EQ(t.Slot(5).Taimer_Avto, c.taimer_avto);
        if (c.put != 0) {
            EXPECT_EQ(t.Slot(5).Chetnost, 0);
        }
        t.korobki.pod_korobkoi = nullptr;
        for (int s = 0; s < 30; ++s) t.Sekunda();
        EXPECT_EQ(t.korobki.shown.size(), 1u) << "asked again after the box";
    }
}

// The state saved while Сургут's question is open (a periodic save or the
// snapshot of a step run under the box) holds the decision state 255.  A
// run restored from it has no box open: the entry asks again, and OK gives
// the task, which the station's automation carries out.
TEST(Terminals, ARunRestoredFromASaveMadeUnderSurgutsQuestionAsksAgain) {
    Terminal t;
    t.Poezd(1, 0, 311, 2002, 19, 1);
    std::string sohr;
    t.korobki.pod_korobkoi = [&] {
        Takt(t.sim);  // a step under the box: the snapshot as the failure handler would write it
        const auto bytes = SostavitSohr(t.sim);
        ASSERT_TRUE(bytes);
        sohr = *bytes;
    };
    ASSERT_EQ(t.DoKorobki(20), 5);
    ASSERT_FALSE(sohr.empty());

    Terminal b;
    SohrObraz img;
    ASSERT_EQ(RazobratSohr(b.sim, sohr, img), RezultatChteniya::Ok);
    PrimenitSohr(b.sim, img);
    NachatIzZagolovka(b.sim);
    ASSERT_EQ(b.Slot(5).Taimer_Avto, kTerminalReshenie) << "the save holds the question open";
    ASSERT_GT(b.DoKorobki(20), 0) << "the restored run never asks";
    EXPECT_EQ(b.korobki.shown[0].text, "Диспетчер, 2002-й на I-м пути по Сургуту, принимаю " + b.Na(102));
    EXPECT_EQ(b.Slot(5).Put, 102);
    for (int i = 0; i < 10 * 30 && b.Lamp(611) != 3; ++i) Takt(b.sim);
    EXPECT_EQ(b.Lamp(611), 3) << "the entry route is set";
    EXPECT_EQ(b.Slot(5).Put, 0);
}

// The sweep goes over every train of the list in its own tenth of the
// second, whatever the trains before it came to: a train uncoupled at the
// end of its run, the required stops cleared away from the destination, the
// exits of the terminals for a freight train, a light engine and a
// passenger train; shunting engines and standing cars are left alone.
TEST(Terminals, TheSweepTakesEveryTrainInItsPhase) {
    Terminal t;
    struct Sluchai {
        const char* what;
        int vid, napr, sekz, nomer, st_nazn, faza;
        int stoyal, treb;
        std::function<bool(Terminal&, const TRec_Poezd&)> sdelano;  // what the sweep did
    };
    const Sluchai poezda[] = {
        {"a freight train at the end of its run at Лангепас", 1, 0, 114, 2012, 5, 1, 901, 20000,
         [](Terminal&, const TRec_Poezd& p) { return p.Vid == 6; }},
        {"a freight train at Ульт-Ягун on its way, in the tenth of that uncoupling", 1, 1, 189, 2003, 12, 1, 61, 60,
         [](Terminal&, const TRec_Poezd& p) { return p.Treb_Stoyanka == 0; }},
        {"a freight train at Лангепас on its way", 1, 1, 116, 2001, 12, 3, 61, 60,
         [](Terminal&, const TRec_Poezd& p) { return p.Treb_Stoyanka == 0; }},
        {"a light engine at Сургут, sent out over 313", 4, 1, 304, 4001, 12, 5, 61, 60,
         [](Terminal& s, const TRec_Poezd& p) { return p.Treb_Stoyanka == 0 && s.sim.M.Lamp.GetItem(612).Sost == 3; }},
        {"a passenger train at its end at Нижневартовск-I, out to the far dead end", 2, 0, 10, 602, 1, 7, 61, 60,
         [](Terminal& s, const TRec_Poezd& p) { return p.Treb_Stoyanka == 0 && s.sim.M.Lamp.GetItem(606).Sost == 3; }},
        {"a suburban train at Мегион on its way", 3, 1, 73, 961, 12, 9, 61, 60,
         [](Terminal&, const TRec_Poezd& p) { return p.Treb_Stoyanka == 0; }},
    };
    std::vector<TRec_Poezd*> p;
    for (const Sluchai& c : poezda) {
        TRec_Poezd& r = t.Poezd(c.vid, c.napr, c.sekz, c.nomer, 7, c.st_nazn, 10);
        r.Faza = static_cast<std::uint8_t>(c.faza);
        r.Stoyanka = static_cast<std::uint16_t>(c.stoyal);
        r.Treb_Stoyanka = static_cast<std::uint16_t>(c.treb);
        p.push_back(&r);
    }
    // A shunting engine and standing cars whose stops would be over.
    TRec_Poezd& manevr = t.Poezd(1, 1, 118, 9001, 7, 12, 10);
    manevr.Vid = 5;
    TRec_Poezd& vagony = t.Poezd(1, 0, 117, 2014, 7, 5, 10);
    vagony.Vid = 6;
    for (TRec_Poezd* r : {&manevr, &vagony}) {
        r->Faza = 3;
        r->Stoyanka = 5000;
        r->Treb_Stoyanka = 60;
    }
    const std::size_t bylo = t.sim.M.Poezd.Count();
    for (int k = 0; k < 10; ++k) {
        t.sim.Clock.Desyat_Sek = k;
        Konci_Uchastka(t.sim);
        for (std::size_t i = 0; i < p.size(); ++i)
            EXPECT_EQ(poezda[i].sdelano(t, *p[i]), poezda[i].faza <= k) << poezda[i].what << ", tenth " << k;
    }
    EXPECT_EQ(t.sim.M.Poezd.Count(), bylo + 1) << "one locomotive uncoupled";
    EXPECT_EQ(manevr.Treb_Stoyanka, 60) << "a shunting engine is no train of the sweep";
    EXPECT_EQ(vagony.Treb_Stoyanka, 60) << "standing cars are no train of the sweep";
    EXPECT_TRUE(t.korobki.shown.empty());
}

// The sweep over trains whose required stop is over: at a station that is
// not its destination the stop is cleared; at Сургут an odd train (or one
// that ends there, turned round first) and at Нижневартовск-I one that ends
// there get the exit route of their track.
TEST(Terminals, ExitRoutesWhenTheStopIsOver) {
    struct Case {
        const char* what;
        int vid, napr, sekz, nomer, st_nazn;
        int stoyal;                               // Stoyanka with Treb_Stoyanka 60
        std::function<void(Terminal&)> pomeha;    // may be null
        std::vector<std::pair<int, int>> baity;   // expected special states
        std::vector<int> zamknuty;                // expected locked sections
        int signal;                               // expected green, 0 none
        bool ochishcheno;                         // the required stop cleared
        int napr_posle;
    };
    const Case cases[] = {
        {"Сургут, odd, track 2А over 313", 1, 1, 304, 2001, 19, 61, nullptr, {{6, 102}, {5, 101}}, {313}, 612, true, 1},
        {"Сургут, odd, track 3А over 314", 1, 1, 302, 2001, 19, 61, nullptr, {{5, 103}, {7, 3}}, {314, 310}, 610, true, 1},
        {"Сургут, odd, 313 taken", 1, 1, 304, 2001, 19, 61, [](Terminal& t) { t.Zanyat({313}); }, {}, {}, 0, false, 1},
        {"Сургут, odd, 310 taken, 5 not set for a 310 track", 1, 1, 304, 2001, 19, 61,
         [](Terminal& t) { t.Zanyat({310}); }, {}, {}, 0, false, 1},
        {"Сургут, odd, 310 taken, 5 set for 104", 1, 1, 304, 2001, 19, 61,
         [](Terminal& t) {
             t.Zanyat({310});
             t.sim.M.Osob_Sost[5] = 104;
         },
         {{6, 102}, {5, 104}}, {313}, 612, true, 1},
        {"Сургут, even, not its destination: only cleared", 1, 0, 305, 2002, 1, 61, nullptr, {}, {}, 0, true, 0},
        {"Сургут, even, its destination: turned and sent out", 1, 0, 301, 2002, 12, 61, nullptr,
         {{5, 101}, {7, 3}}, {314, 310}, 610, true, 1},
        {"Сургут, the stop not over", 1, 1, 304, 2001, 19, 60, nullptr, {}, {}, 0, false, 1},
        {"Лангепас, not its destination: cleared", 1, 1, 114, 2001, 12, 61, nullptr, {}, {}, 0, true, 1},
        {"Лангепас, its destination: kept", 1, 1, 114, 2001, 5, 61, nullptr, {}, {}, 0, false, 1},
        {"Нижневартовск-I, its destination, track 5", 1, 0, 5, 2002, 1, 61, nullptr, {{8, 5}, {9, 104}}, {16, 15},
         608, true, 0},
        {"Нижневартовск-I, its destination, track IА", 2, 0, 10, 602, 1, 61, nullptr, {{10, 101}}, {19, 14}, 606, true,
         0},
        {"Нижневартовск-I, an even passenger train on stretch 1", 1, 0, 5, 2002, 1, 61,
         [](Terminal& t) { t.Poezd(2, 0, 17, 604, 12, 1, 10); }, {}, {}, 0, false, 0},
        {"Нижневартовск-I, 15 taken", 1, 0, 5, 2002, 1, 61, [](Terminal& t) { t.Zanyat({15}); }, {}, {}, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Terminal t;
        TRec_Poezd& p = t.Poezd(c.vid, c.napr, c.sekz, c.nomer, 7, c.st_nazn, 10);
        p.Treb_Stoyanka = 60;
        p.Stoyanka = static_cast<std::uint16_t>(c.stoyal);
        if (c.pomeha) c.pomeha(t);
        const auto baity = t.sim.M.Osob_Sost;
        t.sim.Clock.Desyat_Sek = p.Faza;
        Konci_Uchastka(t.sim);
        EXPECT_EQ(p.Treb_Stoyanka == 0, c.ochishcheno);
        EXPECT_EQ(p.Napr, c.napr_posle);
        auto ojid = baity;
        for (auto [i, v] : c.baity) ojid[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
        EXPECT_EQ(t.sim.M.Osob_Sost, ojid);
        for (int s : c.zamknuty) EXPECT_EQ(t.sim.M.Sekziya.GetItem(s).Sost, 2) << "section " << s;
        for (int l : {606, 608, 610, 612}) EXPECT_EQ(t.sim.M.Lamp.GetItem(l).Sost, l == c.signal ? 3 : 0) << "lamp " << l;
        EXPECT_TRUE(t.korobki.shown.empty());
    }
}

// At the end of its run at Мегион, Лангепас or Ульт-Ягун a train has its
// locomotive uncoupled once it has stood 15 minutes; nowhere else, and
// only where it can be done (no box).
TEST(Terminals, UncouplingAtTheEndOfARun) {
    struct Case {
        const char* what;
        int sekz, st_nazn, stoyal;
        bool dlinnyi;  // head and tail apart
        bool otcepka;
    };
    const Case cases[] = {
        {"Лангепас, 901 s", 114, 5, 901, false, true},  {"Лангепас, 900 s", 114, 5, 900, false, false},
        {"Мегион, 901 s", 73, 3, 901, false, true},     {"Ульт-Ягун, 901 s", 189, 7, 901, false, true},
        {"Лангепас, not its destination", 114, 12, 901, false, false},
        {"Сургут, its destination", 304, 12, 901, false, false},
        {"Лангепас, head and tail apart", 114, 5, 901, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Terminal t;
        TRec_Poezd& p = t.Poezd(1, 0, c.sekz, 2002, 12, c.st_nazn, 60);
        p.Stoyanka = static_cast<std::uint16_t>(c.stoyal);
        p.Treb_Stoyanka = 20000;
        if (c.dlinnyi) p.Sekz_Hv = static_cast<std::uint16_t>(c.sekz + 1);
        const std::size_t bylo = t.sim.M.Poezd.Count();
        t.sim.Clock.Desyat_Sek = p.Faza;
        Konci_Uchastka(t.sim);
        EXPECT_EQ(t.sim.M.Poezd.Count(), bylo + (c.otcepka ? 1 : 0));
        EXPECT_EQ(p.Vid, c.otcepka ? 6 : 1);
        if (c.otcepka) {
            const TRec_Poezd& e = t.sim.M.Poezd.GetItem(static_cast<long long>(bylo));
            EXPECT_EQ(e.Vid, 5);
            EXPECT_EQ(e.Dlina, 360);
            EXPECT_EQ(e.Sekz_Gol, c.sekz);
        }
        EXPECT_TRUE(t.korobki.shown.empty()) << t.korobki.shown.front().text;
        EXPECT_EQ(t.sim.S.defaultPause.count, 0);
    }
}

// With any other data set the terminal step does nothing.
TEST(Terminals, NothingWithAnotherDataSet) {
    Sim sim;
    RecordingDialogs d;
    sim.S.dialogs = &d;
    ASSERT_TRUE(testing::LoadTestSection(sim));
    testing::PostavitRuchnoi(sim, {1, 0, 1, 100, 1, 400, 300, 0}, 2002).Stoyanka = 5000;
    for (int k = 0; k < 10; ++k) {
        sim.Clock.Desyat_Sek = k;
        Konci_Uchastka(sim);
    }
    EXPECT_EQ(sim.M.Poezd.Count(), 1u);
    EXPECT_TRUE(d.shown.empty());
}

}  // namespace
}  // namespace railway
