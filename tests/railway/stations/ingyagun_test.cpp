// The branch beyond Ульт-Ягун (build/run/data.dat): the passing loop
// Ингуягун with station 14's exits towards it, process by process, then
// the whole branch run both ways; and the shunting engine of Лангепас.
#include "railway/stations/automation.h"
#include "railway/interlocking/indication.h"
#include "railway/interlocking/interlocking.h"
#include "railway/load.h"
#include "railway/state/sim.h"
#include "railway/step.h"
#include "railway/section/topology.h"
#include "railway/trains/turnaround.h"

#include "builtin_ways.h"
#include "section_checks.h"
#include "builtin_fixture.h"
#include "test_section.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace railway {
namespace {

using testing::Korobki;

// A freight train of 56 cars with its head 30 m before the end of the section.
testing::NovyiPoezd Gruzovoi(int sekz, int napr, int nomer) {
    testing::NovyiPoezd n;
    n.vid = 1;
    n.napr = napr;
    n.sekz = sekz;
    n.nomer = nomer;
    n.sostav = 56;
    n.do_konca = 300;
    return n;
}

struct Vetka {
    Sim sim;
    Korobki korobki;
    testing::FixedRandom rnd{0};
    Vetka() {
        sim.S.dialogs = &korobki;
        if (!LoadSectionFile(sim, std::string(MOLK_BINARY_DIR) + "/run")) throw std::runtime_error("data.dat");
        sim.S.random = &rnd;
        sim.PlanOcheredi = nullptr;
        StartClock(sim);
        // The first second settles the switches and stretch directions of a
        // freshly loaded section (no requests pending afterwards).
        for (int i = 0; i < 10; ++i) Takt(sim);
    }
    // A freight train (Gruzovoi) from station 14 to station 12.
    TRec_Poezd& Poezd(int sekz, int napr, int nomer = 2001) {
        testing::NovyiPoezd n = Gruzovoi(sekz, napr, nomer);
        n.st_otpr = 14;
        n.st_nazn = 12;
        return testing::PostavitPoezd(sim, n);
    }
    void Zanyat(int s, int napr = 0) { UstSostSekz(sim, s, napr == 0 ? kSekzZanChet : kSekzZanNechet); }
    void Sekunda() {
        for (int k = 0; k < 10; ++k) {
            sim.Clock.Desyat_Sek = k;
            Processy_Ingyagun(sim);
        }
    }
    int Sost(int s) { return sim.M.Sekziya.GetItem(s).Sost; }
    int Lampa(int l) { return sim.M.Lamp.GetItem(l).Sost; }
    int Strelka(int k) { return sim.M.Strel.GetItem(k).Polojenie; }
    TRec_Peregon& Pereg(int p) { return sim.M.Pereg.GetItem(p); }
};

// A run with trains of the test's own: the section loaded, no plan trains,
// no reports, the clock started.
bool NachatProgon(Sim& sim, IDialogs& dialogs) {
    sim.S.dialogs = &dialogs;
    if (!LoadSectionFile(sim, std::string(MOLK_BINARY_DIR) + "/run")) return false;
    sim.PlanOcheredi = nullptr;
    sim.CheckBox_Dokl = false;
    StartClock(sim);
    return true;
}

const std::vector<int> kSekcii = {319, 320, 321, 322, 323, 324, 325, 352, 374, 379, 380, 381};
const std::vector<int> kLampy = {609, 614, 615, 616, 617, 618, 619};

// What a process left: the sections it locked, the signals it lit, the
// switches it set.
struct Itog {
    std::vector<int> zamknuty;
    std::vector<int> zelenye;
    std::vector<std::pair<int, int>> strelki;
};
void Proverit(Vetka& v, const Itog& o) {
    for (int s : kSekcii) {
        const bool z = std::find(o.zamknuty.begin(), o.zamknuty.end(), s) != o.zamknuty.end();
        if (z) { EXPECT_EQ(v.Sost(s), 2) << "section " << s << " not locked"; }
        if (!z && v.Sost(s) == 2) ADD_FAILURE() << "section " << s << " locked";
    }
    for (int l : kLampy) {
        const bool g = std::find(o.zelenye.begin(), o.zelenye.end(), l) != o.zelenye.end();
        EXPECT_EQ(v.Lampa(l) == 3, g) << "lamp " << l;
    }
    for (auto [k, p] : o.strelki) EXPECT_EQ(v.Strelka(k), p) << "switch " << k;
}

const char* kGolova = "На подходе к Ингуягуну грузовой состав №2001\r\rДлина 56 у.в., вес 3400 т.\r\r";

// Process B: an odd train approaching over stretch 13 is asked about 5 to 59
// seconds after the way in can be set; passed through onto the siding's
// free track (322 first), or received on it (321 first) after a Cancel or
// when the way out towards Ульт-Ягун is not free.
TEST(Ingyagun, OddTrainApproachingFromStation14) {
    struct Case {
        const char* what;
        bool otvet;
        std::function<void(Vetka&)> podgotovka;  // may be null
        std::string tekst;
        BoxButtons knopki;
        Itog itog;
        int dokl_vid;
    };
    const Case cases[] = {
        {"through, OK", true, nullptr, std::string(kGolova) + "Отправить напроход до Ульт-Ягуна?", BoxButtons::OkCancel,
         {{322, 319, 320}, {619}, {{25, 0}}}, 14},
        {"received after Cancel", false, nullptr, std::string(kGolova) + "Отправить напроход до Ульт-Ягуна?",
         BoxButtons::OkCancel, {{321, 319, 320}, {619}, {{25, 1}}}, 16},
        {"way out taken by an even departure task: received with a note", true,
         [](Vetka& v) {
             v.sim.M.Zadan_DSP.GetItem(2).Put = 3;
             v.sim.M.Zadan_DSP.GetItem(2).Chetnost = 0;
         },
         std::string(kGolova) + "Принимаю на 2-й путь", BoxButtons::Ok, {{321, 319, 320}, {619}, {{25, 1}}}, 0},
        {"322 taken from the even side, trains behind: sent through with a note", true,
         [](Vetka& v) {
             v.Zanyat(322, 0);
             v.Poezd(360, 1, 2003);
         },
         std::string(kGolova) + "Необходимо отправить напроход до Ульт-Ягуна.", BoxButtons::Ok,
         {{321, 319, 320}, {619}, {{25, 1}}}, 14},
        {"322 taken from the even side, no train behind: asked", true, [](Vetka& v) { v.Zanyat(322, 0); },
         std::string(kGolova) + "Отправить напроход до Ульт-Ягуна?", BoxButtons::OkCancel,
         {{321, 319, 320}, {619}, {{25, 1}}}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vetka v;
        v.korobki.otvet = c.otvet;
        TRec_Poezd& t = v.Poezd(374, 1);
        if (c.podgotovka) c.podgotovka(v);
        int s = 0;
        while (v.korobki.shown.empty() && s < 100) {
            v.Sekunda();
            ++s;
        }
        EXPECT_EQ(s, 5) << "the question 5 s after the way in could be set (Random(55) + 5)";
        ASSERT_EQ(v.korobki.shown.size(), 1u);
        EXPECT_EQ(v.korobki.shown[0].text, c.tekst);
        EXPECT_EQ(v.korobki.shown[0].buttons, c.knopki);
        EXPECT_EQ(v.korobki.shown[0].caption, "Селектор");
        Proverit(v, c.itog);
        EXPECT_EQ(t.Dokl_Vid, c.dokl_vid);
        if (c.dokl_vid == 16) { EXPECT_EQ(t.Dokl_Taimer, 60) << "Random(60) + 60"; }
    }
}

// Process B asks nothing while the way in from stretch 13 cannot be set: an
// odd train stands on the siding with its way out not yet set, or the way
// in is set or taken already.
TEST(Ingyagun, OddTrainApproachingWaitsForTheWayIn) {
    struct Case {
        const char* what;
        std::function<void(Vetka&)> podgotovka;
        bool sprosheno;
    };
    const Case cases[] = {
        {"an odd train on 321, its exit dark", [](Vetka& v) { v.Poezd(321, 1, 2003); }, false},
        {"an odd train on 321, its exit green", [](Vetka& v) {
             v.Poezd(321, 1, 2003);
             UstLamp(v.sim, 615, 3);
         },
         true},
        {"an odd train on 322, its exit dark", [](Vetka& v) { v.Poezd(322, 1, 2003); }, false},
        {"the way in set already", [](Vetka& v) { UstLamp(v.sim, 619, 3); }, false},
        {"319 taken", [](Vetka& v) { v.Zanyat(319, 1); }, false},
        {"both siding tracks taken", [](Vetka& v) {
             v.Zanyat(321, 0);
             v.Zanyat(322, 0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vetka v;
        v.Pereg(12).Napr = 0;  // no way out towards Ульт-Ягун for the train on the siding
        v.Zanyat(325, 0);
        v.Poezd(374, 1);
        c.podgotovka(v);
        for (int s = 0; s < 70; ++s) v.Sekunda();
        bool sprosheno = false;
        for (const BoxRequest& b : v.korobki.shown) sprosheno = sprosheno || b.text.rfind(kGolova, 0) == 0;
        EXPECT_EQ(sprosheno, c.sprosheno);
    }
}

// The through train's way out is set once stretch 12 runs odd: until then
// its direction is asked for; the exit from the track that was locked for
// it, and never over a section that is not free.
TEST(Ingyagun, ThroughTrainGetsItsWayOut) {
    Vetka v;
    TRec_Poezd& t = v.Poezd(374, 1);
    for (int s = 0; s < 6; ++s) v.Sekunda();
    ASSERT_EQ(t.Dokl_Vid, 14);
    // Stretch 12 runs even: its direction is asked for.
    v.Sekunda();
    EXPECT_EQ(v.Pereg(12).Zapros_Napr, 1);
    EXPECT_EQ(v.Sost(323), 0);
    // Odd now, but 325 taken: it waits.
    v.Pereg(12).Napr = 1;
    v.Pereg(12).Zapros_Napr = 2;
    v.Zanyat(325, 0);
    v.Sekunda();
    EXPECT_EQ(t.Dokl_Vid, 14);
    Proverit(v, {{322, 319, 320}, {619}, {}});
    UstSostSekz(v.sim, 325, kSekzSvobodna);
    v.Sekunda();
    EXPECT_EQ(t.Dokl_Vid, 0);
    Proverit(v, {{322, 319, 320, 323, 324, 325}, {619, 617}, {{24, 0}, {25, 0}}});
    EXPECT_EQ(v.korobki.shown.size(), 1u);
}

// Steps run under the question: when the way in is taken meanwhile,
// nothing is set and the train is asked about again later.
TEST(Ingyagun, TheWayInTakenWhileTheQuestionIsOpen) {
    Vetka v;
    TRec_Poezd& t = v.Poezd(374, 1);
    v.korobki.pod_korobkoi = [&] { v.Zanyat(320, 1); };
    for (int s = 0; s < 6; ++s) v.Sekunda();
    ASSERT_EQ(v.korobki.shown.size(), 1u);
    Proverit(v, {{}, {}, {}});
    EXPECT_EQ(t.Dokl_Vid, 0);
    v.korobki.pod_korobkoi = nullptr;
    UstSostSekz(v.sim, 320, kSekzSvobodna);
    for (int s = 0; s < 6; ++s) v.Sekunda();
    EXPECT_EQ(v.korobki.shown.size(), 2u) << "asked again";
    Proverit(v, {{322, 319, 320}, {619}, {{25, 0}}});
}

// Steps run on while the question about an odd train approaching from
// station 14 is open, and the train runs on into the next section before
// it is answered: the answer holds for it where it is now.  An 80 m odd
// freight put on 371-373 at 15 m/s, at 17 places on each, with 0, 10 and
// 30 s of steps under the box: every one is received or passed through and
// leaves the approach.
TEST(Ingyagun, TheApproachingTrainRunsOnUnderItsQuestion) {
    Sim mera;
    ASSERT_TRUE(LoadSectionFile(mera, std::string(MOLK_BINARY_DIR) + "/run"));
    const testing::Joints km = testing::WalkKilometres(mera);
    struct Case {
        int sekund;  // of steps under each box
        bool otvet;
    };
    for (const Case c : {Case{0, true}, Case{10, true}, Case{30, true}, Case{30, false}}) {
        SCOPED_TRACE(std::to_string(c.sekund) + " s under the box, " + (c.otvet ? "OK" : "Cancel"));
        int vsego = 0, zastryali = 0, sprosheny = 0;
        for (int sekz : {371, 372, 373}) {
            const int dlina = DlinaSekz(mera, static_cast<unsigned>(sekz));
            for (int i = 0; i < 17; ++i) {
                Sim sim;
                Korobki korobki;
                ASSERT_TRUE(NachatProgon(sim, korobki));
                for (int k = 0; k < 10; ++k) Takt(sim);
                sim.M.Pereg.GetItem(13).Napr = 1;
                korobki.otvet = c.otvet;
                korobki.pod_korobkoi = testing::ShagiPodKorobkoi(sim, 10 * c.sekund);
                testing::NovyiPoezd n = Gruzovoi(sekz, 1, 2001);
                n.st_otpr = 14;
                n.st_nazn = 12;
                n.sostav = 6;
                n.skor = 150;
                n.do_konca = 10 + i * (dlina - 800 - 20) / 16;
                n.polog = static_cast<std::int32_t>(km.At(sekz + 1, sekz) + n.do_konca);
                TRec_Poezd& t = testing::PostavitPoezd(sim, n);
                t.Dlina = 800;
                t.Do_Konca_Hv = static_cast<std::uint16_t>(t.Do_Konca_Gol + 800);
                const TRec_Poezd* zapis = &t;
                auto na_podhode = [&] { return t.Sekz_Gol >= 371 && t.Sekz_Gol <= 374; };
                for (long long k = 0; k < 20LL * 60 * 10 && sim.M.Poezd.IndexOf(zapis) >= 0 && na_podhode(); ++k)
                    Takt(sim);
                ++vsego;
                if (sim.M.Poezd.IndexOf(zapis) >= 0 && na_podhode()) ++zastryali;
                if (!korobki.shown.empty()) ++sprosheny;
                for (const BoxRequest& b : korobki.shown) EXPECT_FALSE(testing::OshibkaKorobki(b)) << b.text;
            }
        }
        EXPECT_EQ(vsego, 51);
        EXPECT_EQ(zastryali, 0) << "of " << vsego << " trains " << zastryali << " stand before 619 for good";
        EXPECT_GT(sprosheny, 40) << "most trains were asked";
    }
}

// Steps run under the questions of processes A and B: the answer is taken
// for the train as it stands when the box closes.  One that has left its
// siding track or the approach meanwhile is looked at afresh (state 0)
// instead of waiting for good with its question gone; one that has run on
// along the approach gets the route it was answered.
TEST(Ingyagun, TheTrainMovesWhileItsQuestionIsOpen) {
    struct Case {
        const char* what;
        int sekz;    // the train's head when asked
        int potom;   // and when the box closes
        Itog itog;
        int dokl_vid;
    };
    const Case cases[] = {
        {"A: sent off its siding track by hand", 321, 323, {{}, {}, {}}, 0},
        {"B: off the approach onto the siding by hand", 374, 320, {{}, {}, {}}, 0},
        {"B: no longer on the approach, the way in free", 372, 371, {{}, {}, {}}, 0},
        {"B: run on from 373 to 374", 373, 374, {{322, 319, 320}, {619}, {{25, 0}}}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vetka v;
        TRec_Poezd& t = v.Poezd(c.sekz, 1);
        v.korobki.pod_korobkoi = [&] {
            UstSostSekz(v.sim, c.sekz, kSekzSvobodna);
            v.Zanyat(c.potom, 1);
            t.Sekz_Gol = t.Sekz_Hv = static_cast<std::uint16_t>(c.potom);
        };
        for (int s = 0; s < 6 && v.korobki.shown.empty(); ++s) v.Sekunda();
        ASSERT_EQ(v.korobki.shown.size(), 1u);
        EXPECT_EQ(v.korobki.shown[0].buttons, BoxButtons::OkCancel);
        v.korobki.pod_korobkoi = nullptr;
        Proverit(v, c.itog);
        EXPECT_EQ(t.Dokl_Vid, c.dokl_vid);
    }
}

// A train whose question was on the screen when the state was saved (its
// countdown at 0 in state 13, no box open after a restore) is asked again;
// while its box is open, the steps run under it never ask it a second time.
TEST(Ingyagun, AQuestionIsOnTheScreenOnceAndNeverLost) {
    struct Case {
        const char* what;
        int sekz;
        std::string tekst;
    };
    const Case cases[] = {
        {"A: on the siding", 321, "Отправить 2001-й со 2-го пути по Ингуягуну?"},
        {"B: approaching", 374, std::string(kGolova) + "Отправить напроход до Ульт-Ягуна?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            Vetka v;
            TRec_Poezd& t = v.Poezd(c.sekz, 1);
            t.Dokl_Vid = 13;
            t.Dokl_Taimer = 0;
            for (int s = 0; s < 70 && v.korobki.shown.empty(); ++s) v.Sekunda();
            ASSERT_EQ(v.korobki.shown.size(), 1u) << "asked again";
            EXPECT_EQ(v.korobki.shown[0].text, c.tekst);
        }
        {
            Vetka v;
            v.Poezd(c.sekz, 1);
            v.korobki.otvet = false;
            v.korobki.pod_korobkoi = testing::ShagiPodKorobkoi(v.sim, 10 * 90);
            for (int s = 0; s < 6 && v.korobki.shown.empty(); ++s) v.Sekunda();
            ASSERT_GE(v.korobki.shown.size(), 1u);
            EXPECT_EQ(v.korobki.shown.size(), 1u) << "asked again while its box was open: " << v.korobki.shown.back().text;
        }
    }
}

// Process A: an odd train standing on the siding is asked about while the
// way out towards Ульт-Ягун is free; sent on after OK, asked again 60 to
// 119 seconds after a Cancel; told to go when the siding's other track is
// taken from the even side and stretch 13 brings more odd trains.
TEST(Ingyagun, OddTrainOnTheSiding) {
    {
        Vetka v;
        v.Pereg(12).Napr = 1;
        TRec_Poezd& t = v.Poezd(321, 1);
        for (int s = 0; s < 5; ++s) v.Sekunda();
        ASSERT_EQ(v.korobki.shown.size(), 1u);
        EXPECT_EQ(v.korobki.shown[0].text, "Отправить 2001-й со 2-го пути по Ингуягуну?");
        // Sent in the same second: stretch 12 runs odd already.
        Proverit(v, {{323, 324, 325}, {615}, {{24, 1}}});
        EXPECT_EQ(t.Dokl_Vid, 0);
    }
    {
        Vetka v;
        v.korobki.otvet = false;
        TRec_Poezd& t = v.Poezd(322, 1);
        for (int s = 0; s < 5; ++s) v.Sekunda();
        ASSERT_EQ(v.korobki.shown.size(), 1u);
        EXPECT_EQ(v.korobki.shown[0].text, "Отправить 2001-й с 1-го пути по Ингуягуну?");
        EXPECT_EQ(t.Dokl_Vid, 16);
        for (int s = 0; s < 60; ++s) v.Sekunda();
        EXPECT_EQ(v.korobki.shown.size(), 1u);
        for (int s = 0; s < 6; ++s) v.Sekunda();
        EXPECT_EQ(v.korobki.shown.size(), 2u) << "asked again after 60 s";
        Proverit(v, {{}, {}, {}});
    }
    {
        Vetka v;
        v.Pereg(13).Napr = 1;
        v.Poezd(360, 1, 2003);
        v.Zanyat(321, 0);
        TRec_Poezd& t = v.Poezd(322, 1);
        for (int s = 0; s < 5; ++s) v.Sekunda();
        ASSERT_EQ(v.korobki.shown.size(), 1u);
        EXPECT_EQ(v.korobki.shown[0].text, "Необходимо отправить 2001-й с 1-го пути по Ингуягуну.");
        EXPECT_EQ(v.korobki.shown[0].buttons, BoxButtons::Ok);
        EXPECT_EQ(t.Dokl_Vid, 14);
    }
    {
        // Two odd trains on the siding sent on in the same step: one way out.
        Vetka v;
        v.Pereg(12).Napr = 1;
        TRec_Poezd& a = v.Poezd(321, 1, 2001);
        TRec_Poezd& b = v.Poezd(322, 1, 2003);
        a.Dokl_Vid = 14;
        b.Dokl_Vid = 14;
        v.sim.Clock.Desyat_Sek = 0;
        Processy_Ingyagun(v.sim);
        Proverit(v, {{323, 324, 325}, {615}, {{24, 1}}});
        EXPECT_EQ(a.Dokl_Vid, 0);
        EXPECT_EQ(b.Dokl_Vid, 14) << "the second waits for the way out";
    }
    {
        Vetka v;
        v.Zanyat(325, 0);  // the way out is not free
        TRec_Poezd& t = v.Poezd(321, 1);
        for (int s = 0; s < 20; ++s) v.Sekunda();
        EXPECT_TRUE(v.korobki.shown.empty());
        EXPECT_EQ(t.Dokl_Vid, 0);
    }
}

// Processes C, D and E: the even trains through the siding and station
// 14's odd departures.
TEST(Ingyagun, EvenTrainsAndStation14) {
    struct Case {
        const char* what;
        std::function<void(Vetka&)> podgotovka;
        Itog itog;
        int zapros12 = 2, zapros13 = 2;  // direction requests of the stretches
    };
    const Case cases[] = {
        {"C: an even train on 322, stretch 13 even",
         [](Vetka& v) {
             v.Pereg(13).Napr = 0;
             v.Poezd(322, 0, 2002);
         },
         {{320, 319, 374}, {616}, {{25, 0}}}},
        {"C: an even train on 321, stretch 13 odd and free: its direction asked",
         [](Vetka& v) {
             v.Pereg(13).Napr = 1;
             v.Poezd(321, 0, 2002);
         },
         {{}, {}, {}}, 2, 0},
        {"D: an even train approaching, the way out free: onto 322, then C asks stretch 13 to run even",
         [](Vetka& v) {
             v.Pereg(13).Napr = 1;
             v.Poezd(326, 0, 2002);
         },
         {{322, 323, 324}, {618}, {{24, 0}}}, 2, 0},
        {"D: the way out taken: onto 321",
         [](Vetka& v) {
             v.Zanyat(319, 1);
             v.Poezd(326, 0, 2002);
         },
         {{321, 323, 324}, {618}, {{24, 1}}}},
        {"D: both siding tracks taken", [](Vetka& v) {
             v.Zanyat(321, 1);
             v.Zanyat(322, 1);
             v.Poezd(326, 0, 2002);
         },
         {{}, {}, {}}},
        {"E: an odd train on 377, stretch 13 odd",
         [](Vetka& v) {
             v.Pereg(13).Napr = 1;
             v.Poezd(377, 1);
         },
         {{379, 380, 352}, {609}, {{26, 1}}}},
        {"E: an odd train on 377, stretch 13 even: its direction asked",
         [](Vetka& v) {
             v.Pereg(13).Napr = 0;
             v.Poezd(377, 1);
         },
         {{}, {}, {}}, 2, 1},
        {"E: the line jammed: it waits",
         [](Vetka& v) {
             v.Pereg(13).Napr = 1;
             v.Poezd(330, 0, 2002);
             v.Poezd(340, 0, 2004);
             v.Poezd(360, 1, 2003);
             v.Poezd(377, 1);
         },
         {{}, {}, {}}},
        // Its exit signal is the only one before the train ahead: opened,
        // it would let the train run onto the occupied section.
        {"E: an odd train standing on stretch 13's first section: the exit from 377 stays closed",
         [](Vetka& v) {
             v.Pereg(13).Napr = 1;
             v.Poezd(353, 1, 2001);
             v.Poezd(377, 1);
         },
         {{}, {}, {}}},
        {"E: an odd train on 378: 352 locked, 381 left free",
         [](Vetka& v) {
             v.Pereg(13).Napr = 1;
             v.sim.M.Strel.GetItem(26).Polojenie = 1;
             v.Poezd(378, 1);
         },
         {{352}, {}, {{26, 0}}}},
        {"E: nothing on 378, 380 free: switch 26 back to 378",
         [](Vetka& v) { v.sim.M.Strel.GetItem(26).Polojenie = 1; }, {{}, {}, {{26, 0}}}},
        {"E: 380 free, a train from 377 still on 352: switch 26 left under it",
         [](Vetka& v) {
             v.sim.M.Strel.GetItem(26).Polojenie = 1;
             v.Zanyat(352, 1);
         },
         {{}, {}, {{26, 1}}}},
        {"E: the dispatcher setting a route at station 14: switch 26 left alone",
         [](Vetka& v) {
             v.sim.M.Strel.GetItem(26).Polojenie = 1;
             v.sim.M.Komandi.push_back({14, 32, 41, 2, 0, 0, 0, 0});
         },
         {{}, {}, {{26, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vetka v;
        c.podgotovka(v);
        v.Sekunda();
        Proverit(v, c.itog);
        EXPECT_EQ(v.Pereg(12).Zapros_Napr, c.zapros12);
        EXPECT_EQ(v.Pereg(13).Zapros_Napr, c.zapros13);
        EXPECT_TRUE(v.korobki.shown.empty());
    }
}

// The section checker of long runs tells of a switch turned under a record
// on one of the switch's own sections (352 for switch 26), and of no other
// turn.
TEST(Ingyagun, TheCheckerSeesASwitchTurnedUnderATrain) {
    struct Case {
        const char* what;
        int vid;           // of the record on 352 at both checks, 0 none
        bool povernuta;    // switch 26 turned between the checks
        bool soobsheno;
    };
    const Case cases[] = {
        {"a train on it, turned", 1, true, true},
        {"standing cars on it, turned", 6, true, true},
        {"a train on it, not turned", 1, false, false},
        {"nothing on it, turned", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vetka v;
        if (c.vid != 0) testing::PostavitRuchnoi(v.sim, {c.vid, 1, 352, 100, 352, 400, 300, 0}, 2001);
        testing::ProverkaVstroennogo proverka(v.sim);
        const std::string do_ = proverka.Proverit();
        EXPECT_EQ(do_.find("switch"), std::string::npos) << do_;
        if (c.povernuta) v.sim.M.Strel.GetItem(26).Polojenie ^= 1;
        const std::string posle = proverka.Proverit();
        EXPECT_EQ(posle.find("switch 26 turned under record 2001") != std::string::npos, c.soobsheno) << posle;
    }
}

// The whole branch run both ways with the step: an odd freight train put on
// 376 at speed by the queue's rule (or standing on 378, whose way out has no
// signal and 352 locked ahead) runs over 378, 381 and 352 onto stretch 13,
// or standing on 377 out under its signal over 379, 380 and 352 (switch 26
// turned back only once the train has left 352), through Ингуягун and over
// stretch 12 up to Ульт-Ягун's entry signal;
// an even one from stretch 12 is received on the siding, sent out over
// stretch 13 and leaves the line over 378.  No error box, no overspeed, the
// trains and sections consistent all the way.
TEST(Ingyagun, TheBranchRunBothWays) {
    struct Case {
        const char* what;
        int sekz, napr, nomer, skor;
        std::int32_t polog;
        int do_sekz;  // the run ends with the head standing here, 0 = the train has left the line
    };
    const Case cases[] = {
        {"odd, from 376 to Ульт-Ягун", 376, 1, 2001, 194, 8092000 + 11000 + 300, 350},
        {"odd, standing on 378, to Ульт-Ягун", 378, 1, 2001, 0, 8092000 + 300, 350},
        {"odd, standing on 377, to Ульт-Ягун", 377, 1, 2001, 0, 8092000 + 300, 350},
        {"even, from stretch 12 out over 378", 340, 0, 2002, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        RecordingDialogs dialogs;
        ASSERT_TRUE(NachatProgon(sim, dialogs));
        testing::ProverkaVstroennogo proverka(sim);
        sim.M.Pereg.GetItem(12).Napr = static_cast<std::uint8_t>(c.napr);
        sim.M.Pereg.GetItem(13).Napr = static_cast<std::uint8_t>(c.napr);
        testing::NovyiPoezd n;
        n.vid = 1;
        n.napr = c.napr;
        n.sekz = c.sekz;
        n.nomer = c.nomer;
        n.sostav = 71;
        n.do_konca = 300;
        n.skor = c.skor;
        n.st_otpr = c.napr == 1 ? 15 : 12;
        n.st_nazn = c.napr == 1 ? 12 : 15;
        n.polog = c.polog;
        if (c.polog == 0) {
            // On stretch 12: the head 30 m before the end of 340 in direction 0.
            Sim mera;
            ASSERT_TRUE(LoadSectionFile(mera, std::string(MOLK_BINARY_DIR) + "/run"));
            n.polog = static_cast<std::int32_t>(testing::WalkKilometres(mera).At(340, 339) - 300);
        }
        TRec_Poezd& t = testing::PostavitPoezd(sim, n);
        const TRec_Poezd* zapis = &t;
        bool ushel = false, doshel = false;
        for (long long i = 0; i < 3LL * 3600 * 10 && !ushel && !doshel; ++i) {
            Takt(sim);
            if (sim.Clock.Desyat_Sek == 0) {
                const std::string f = proverka.Proverit();
                ASSERT_TRUE(f.empty()) << f;
            }
            ushel = sim.M.Poezd.IndexOf(zapis) < 0;
            doshel = !ushel && c.do_sekz != 0 && t.Sekz_Gol == c.do_sekz && t.Skor == 0 && t.Stoyanka > 30;
        }
        EXPECT_EQ(ushel, c.do_sekz == 0);
        EXPECT_EQ(doshel, c.do_sekz != 0);
        for (const BoxRequest& b : dialogs.shown) EXPECT_FALSE(testing::OshibkaKorobki(b)) << b.text;
        EXPECT_EQ(sim.S.defaultPause.count, 0);
    }
}

// Stretch 13 between Ингуягун and station 14 is one track: an odd train that
// station 14 sends towards Ингуягун and an even train that Ингуягун sends
// out are never sent onto it towards each other, whichever comes first; the
// one waits for the other, and both get through.
TEST(Ingyagun, NoTrainsSentTowardsEachOtherOverStretch13) {
    struct Case {
        const char* what;
        int chet;  // the even train's section: approaching over stretch 12, or ready on the siding
    };
    const Case cases[] = {
        {"station 14 first, an even train approaching Ингуягун meanwhile", 326},
        {"Ингуягун first, its even train ready on the siding", 321},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        RecordingDialogs dialogs;
        ASSERT_TRUE(NachatProgon(sim, dialogs));
        for (int i = 0; i < 10; ++i) Takt(sim);
        sim.M.Pereg.GetItem(13).Napr = 1;
        sim.M.Pereg.GetItem(12).Napr = 0;
        Sim mera;
        ASSERT_TRUE(LoadSectionFile(mera, std::string(MOLK_BINARY_DIR) + "/run"));
        const testing::Joints km = testing::WalkKilometres(mera);
        auto poezd = [&](int sekz, int napr, int nomer, std::int32_t polog) {
            testing::NovyiPoezd n = Gruzovoi(sekz, napr, nomer);
            n.st_otpr = napr == 1 ? 14 : 12;
            n.st_nazn = napr == 1 ? 12 : 14;
            n.polog = polog;
            return &testing::PostavitPoezd(sim, n);
        };
        const TRec_Poezd* chet =
            poezd(c.chet, 0, 2002, static_cast<std::int32_t>(km.At(c.chet, c.chet == 321 ? 320 : 325) - 300));
        const TRec_Poezd* nechet = poezd(377, 1, 2001, 8092000 + 300);
        testing::ProverkaVstroennogo proverka(sim);
        const TRec_Peregon& p13 = sim.M.Pereg.GetItem(13);
        bool ushel = false;
        for (long long i = 0; i < 60LL * 60 * 10 && !ushel; ++i) {
            Takt(sim);
            if (sim.Clock.Desyat_Sek != 0) continue;
            const bool k14 = sim.M.Lamp.GetItem(609).Sost == 3;
            const bool k13 = sim.M.Lamp.GetItem(614).Sost == 3 || sim.M.Lamp.GetItem(616).Sost == 3;
            ASSERT_FALSE(k14 && k13) << "both ends of stretch 13 open towards it";
            // An exit onto the stretch is open only while the stretch runs that way.
            if (k14) ASSERT_EQ(p13.Napr, 1) << "station 14's exit open with stretch 13 running even";
            if (k13) ASSERT_EQ(p13.Napr, 0) << "Ингуягун's exit open with stretch 13 running odd";
            for (const TRec_Poezd* t : {chet, nechet}) {
                if (sim.M.Poezd.IndexOf(t) < 0) continue;
                if (t->Sekz_Gol >= p13.Sekz_Perv && t->Sekz_Gol <= p13.Sekz_Posl)
                    ASSERT_EQ(t->Napr, p13.Napr) << "train " << t->Nomer << " against stretch 13 at " << t->Sekz_Gol;
            }
            const std::string f = proverka.Proverit();
            ASSERT_TRUE(f.empty()) << f;
            ushel = sim.M.Poezd.IndexOf(chet) < 0 && nechet->Sekz_Gol >= 325 && nechet->Sekz_Gol <= 350;
        }
        EXPECT_TRUE(ushel) << "the even train left at station 14 and the odd one is on its way to Ульт-Ягун";
        for (const BoxRequest& b : dialogs.shown) EXPECT_FALSE(testing::OshibkaKorobki(b)) << b.text;
        EXPECT_EQ(sim.S.defaultPause.count, 0);
    }
}

// The even freight train 2012 of 60 cars at the end of its run at Лангепас,
// standing on track 2 (section 114) 30 m short of its end towards 112, ten
// seconds before its locomotive is uncoupled.
TRec_Poezd& KonchaetVLangepase(Sim& sim) {
    testing::NovyiPoezd n;
    n.vid = 1;
    n.napr = 0;
    n.sekz = 114;
    n.nomer = 2012;
    n.sostav = 60;
    n.do_konca = 300;
    n.polog = 8406500 - 300;
    n.st_otpr = 19;
    n.st_nazn = 5;
    TRec_Poezd& t = testing::PostavitPoezd(sim, n);
    t.Stoyanka = 890;
    t.Treb_Stoyanka = 20000;
    return t;
}

// Лангепас's shunting engine: uncoupled from a freight train that ends its
// run there, it runs off the cars onto 112, is given a free engine track,
// turns round two minutes later and runs onto that track; the cars stay
// (until it comes back for them, below).
TEST(Langepas, TheShuntingEngineCycle) {
    for (int sluchai : {0, 1, 2}) {
        const bool pomeha = sluchai == 1, net_puti = sluchai == 2;
        SCOPED_TRACE(pomeha ? "an odd movement on stretch 4 next to the station"
                            : net_puti ? "no free track once it stands on 112" : "the way free");
        Sim sim;
        RecordingDialogs dialogs;
        ASSERT_TRUE(NachatProgon(sim, dialogs));
        testing::ProverkaVstroennogo proverka(sim);
        TRec_Poezd& t = KonchaetVLangepase(sim);
        if (pomeha) UstSostSekz(sim, 109, kSekzZanNechet);
        if (net_puti) {
            // Every track of Лангепас but the engine's way out is taken.
            for (int s : {113, 115, 116, 117, 118, 120, 121, 122}) UstSostSekz(sim, s, kSekzZanChet);
        }
        bool zanyal = false, vybran = false;
        int na_112 = 0, razvernut = 0;
        const TRec_Poezd* e = nullptr;
        for (long long i = 0; i < 15LL * 60 * 10; ++i) {
            Takt(sim);
            if (!e && t.Vid == 6) e = &sim.M.Poezd.GetItem(static_cast<long long>(sim.M.Poezd.Count()) - 1);
            if (net_puti && !zanyal && e && e->Sekz_Gol == 112 && e->Skor == 0) {
                UstSostSekz(sim, 119, kSekzZanChet);  // the last free track goes before one is picked
                zanyal = true;
            }
            if (e && e->Sekz_Gol == 112 && e->Napr == 0 && e->Skor == 0) ++na_112;
            // 10 s after it stands on 112 its track is picked and locked.
            if (e && e->Sekz_Gol == 112 && e->Napr == 0 && e->Skor == 0 && e->Stoyanka == 15)
                vybran = sim.M.Sekziya.GetItem(SledSekz(sim, 112, 1)).Sost == 2;
            if (e && razvernut == 0 && e->Napr == 1) razvernut = na_112;
            if (sim.Clock.Desyat_Sek == 0 && sim.Clock.Sek % 5 == 0 && !pomeha && !net_puti) {
                const std::string f = proverka.Proverit();
                ASSERT_TRUE(f.empty()) << f;
            }
            // Parked on its track: what follows is its way back (below).
            if (e && e->Napr == 1 && e->Skor == 0 && e->Stoyanka >= 30 && Stanz_Put_Sekz(sim, e->Sekz_Gol, 1) == 5)
                break;
        }
        ASSERT_NE(e, nullptr) << "the locomotive was uncoupled";
        EXPECT_EQ(e->Vid, 5);
        EXPECT_EQ(t.Vid, 6);
        EXPECT_EQ(t.Sekz_Gol, 114) << "the cars stay";
        if (pomeha) {
            EXPECT_EQ(e->Sekz_Gol, 114) << "the engine waits on the cars' track";
            EXPECT_EQ(sim.M.Sekziya.GetItem(112).Sost, 0);
        } else if (net_puti) {
            EXPECT_EQ(e->Sekz_Gol, 112) << "no track for it: it waits on 112";
            EXPECT_EQ(e->Napr, 0) << "and is not turned back onto the cars";
        } else {
            EXPECT_TRUE(vybran) << "a free track picked 10 s after it stood on 112";
            EXPECT_GT(razvernut, 100) << "turned round after two minutes on 112";
            const int put = Stanz_Put_Sekz(sim, e->Sekz_Gol, 0);
            EXPECT_EQ(Stanz_Put_Sekz(sim, e->Sekz_Gol, 1), 5);
            EXPECT_GE(put, 7) << "an engine track";
            EXPECT_EQ(e->Napr, 1);
            EXPECT_EQ(e->Skor, 0);
            EXPECT_LT(e->Do_Konca_Gol, 1000) << "at the track's far end";
            EXPECT_EQ(sim.M.Osob_Sost[13], 0);
        }
        for (const BoxRequest& b : dialogs.shown) ADD_FAILURE() << b.text;
        EXPECT_EQ(sim.S.defaultPause.count, 0);
    }
}

// Parked on its track, the engine goes back out over 112 for the cars it
// left, once the throat is clear, runs up to their front and couples on:
// the cars leave as an empty even freight train towards Нижневартовск-I,
// from where the train that brought them stood, and stand their stop at
// their origin first.  Nothing is left on the tracks or on 112.
TEST(Langepas, TheEngineTakesTheCarsOutAsATrain) {
    enum class Pomeha { Net, PoezdNaPodhode, ZadanieGorloviny };
    for (Pomeha pomeha : {Pomeha::Net, Pomeha::PoezdNaPodhode, Pomeha::ZadanieGorloviny}) {
        SCOPED_TRACE(pomeha == Pomeha::Net              ? "the way free"
                     : pomeha == Pomeha::PoezdNaPodhode ? "an odd movement on stretch 4 next to the station"
                                                        : "a task of the throat towards stretch 4");
        Sim sim;
        RecordingDialogs dialogs;
        ASSERT_TRUE(NachatProgon(sim, dialogs));
        testing::ProverkaVstroennogo proverka(sim);
        TRec_Poezd& t = KonchaetVLangepase(sim);
        const int dlina = t.Dlina;
        const TRec_Poezd* e = nullptr;
        const TRec_Poezd* novyi = nullptr;
        int stoyal = 0;         // seconds the parked engine stood with the throat taken
        bool pomeha_est = false;
        for (long long i = 0; i < 60LL * 60 * 10 && !novyi; ++i) {
            Takt(sim);
            // Coupled, the cars and the engine are freed: nothing more is
            // read of them.
            for (std::size_t k = 0; k < sim.M.Poezd.Count(); ++k) {
                const TRec_Poezd& r = sim.M.Poezd.GetItem(static_cast<long long>(k));
                if (r.Vid == 1 && &r != &t) novyi = &r;
            }
            if (novyi) break;
            if (!e && t.Vid == 6) e = &sim.M.Poezd.GetItem(static_cast<long long>(sim.M.Poezd.Count()) - 1);
            const bool stoit = e && e->Napr == 1 && e->Skor == 0 && Stanz_Put_Sekz(sim, e->Sekz_Gol, 1) == 5 &&
                               e->Sekz_Gol != 114;
            if (pomeha != Pomeha::Net && stoit && e->Stoyanka == 30 && !pomeha_est) {
                if (pomeha == Pomeha::PoezdNaPodhode) UstSostSekz(sim, 109, kSekzZanNechet);
                if (pomeha == Pomeha::ZadanieGorloviny) testing::Zadanie(sim, 10, 3, 0);
                pomeha_est = true;
            }
            if (pomeha_est && sim.Clock.Desyat_Sek == 0) {
                ASSERT_TRUE(stoit) << "the engine left while the throat was taken";
                if (++stoyal == 600) {
                    if (pomeha == Pomeha::PoezdNaPodhode) UstSostSekz(sim, 109, kSekzSvobodna);
                    if (pomeha == Pomeha::ZadanieGorloviny) sim.M.Zadan_DSP.GetItem(10).Put = 0;
                    pomeha_est = false;
                }
            }
            if (sim.Clock.Desyat_Sek == 0 && sim.Clock.Sek % 5 == 0 && !pomeha_est) {
                const std::string f = proverka.Proverit();
                ASSERT_TRUE(f.empty()) << f;
            }
        }
        ASSERT_NE(novyi, nullptr) << "the cars never left as a train; the engine is at "
                                  << (e ? e->Sekz_Gol : 0);
        if (pomeha != Pomeha::Net) { EXPECT_EQ(stoyal, 600); }
        ASSERT_EQ(sim.M.Poezd.Count(), 1u) << "the cars or the engine are left";
        const TRec_Poezd& p = *novyi;
        EXPECT_EQ(p.Napr, 0);
        EXPECT_EQ(p.Nomer % 2, 0) << "an even number";
        EXPECT_NE(p.Nomer, 2012);
        EXPECT_EQ(p.St_Otpr, 5);
        EXPECT_EQ(p.St_Nazn, 1);
        EXPECT_EQ(p.Tip, 1) << "empty";
        EXPECT_EQ(p.Sekz_Gol, 114);
        EXPECT_EQ(p.Sekz_Hv, 114);
        EXPECT_EQ(p.Do_Konca_Gol, 300) << "where the train that brought the cars stood";
        EXPECT_EQ(p.Dlina, dlina);
        EXPECT_EQ(p.Polog, 8406500 - 300);
        for (int s : {112, 119, 120, 121, 122}) EXPECT_EQ(sim.M.Sekziya.GetItem(s).Sost, 0) << "section " << s;
        EXPECT_EQ(sim.M.Sekziya.GetItem(114).Sost, 1);
        EXPECT_EQ(sim.M.Sekziya.GetItem(114).Manevr, 0);
        // Its first standing second: the stop of a freight train at its origin.
        for (int i = 0; i < 20; ++i) Takt(sim);
        EXPECT_GE(p.Treb_Stoyanka, 120 * 60);
        EXPECT_LT(p.Treb_Stoyanka, 180 * 60);
        EXPECT_EQ(proverka.Proverit(), "");
        for (const BoxRequest& b : dialogs.shown) ADD_FAILURE() << b.text;
        EXPECT_EQ(sim.S.defaultPause.count, 0);
    }
}

// An engine parked from before and a train that ends its run now: one of
// the two engines takes the cars out and the other parks; the parked one
// never goes for cars whose own engine still stands with them, so the two
// never meet on a track or on 112.
TEST(Langepas, TwoEnginesNeverMeet) {
    Sim sim;
    RecordingDialogs dialogs;
    ASSERT_TRUE(NachatProgon(sim, dialogs));
    testing::ProverkaVstroennogo proverka(sim);
    // Parked at the far end of track 9 (section 121, km 839.600 - 840.650).
    TRec_Poezd& staryi = testing::PostavitRuchnoi(sim, {5, 1, 121, 50, 121, 410, 360, 0}, 0);
    staryi.Polog = 8396000 + 50;
    staryi.Skor_Max = 167;
    staryi.Tip = kTipOtcep;
    staryi.Stoyanka = 1000;
    KonchaetVLangepase(sim);
    bool vyvezeny = false;
    for (long long i = 0; i < 60LL * 60 * 10 && !vyvezeny; ++i) {
        Takt(sim);
        if (sim.Clock.Desyat_Sek != 0) continue;
        // No two records on one section of the station's tracks or its throat
        // but the cars and the engine that comes up to them.
        for (int s : {112, 114, 119, 120, 121, 122}) {
            int zdes = 0, vagony = 0;
            for (std::size_t k = 0; k < sim.M.Poezd.Count(); ++k) {
                const TRec_Poezd& r = sim.M.Poezd.GetItem(static_cast<long long>(k));
                if (r.Sekz_Gol != s && r.Sekz_Hv != s) continue;
                ++zdes;
                vagony += r.Vid == 6;
            }
            ASSERT_LE(zdes - vagony, 1) << "two engines on section " << s;
        }
        if (sim.Clock.Sek % 5 == 0) {
            const std::string f = proverka.Proverit();
            ASSERT_TRUE(f.empty()) << f;
        }
        for (std::size_t k = 0; k < sim.M.Poezd.Count(); ++k) {
            const TRec_Poezd& r = sim.M.Poezd.GetItem(static_cast<long long>(k));
            vyvezeny = vyvezeny || (r.Vid == 1 && r.St_Otpr == 5);
        }
    }
    ASSERT_TRUE(vyvezeny) << "the cars never left";
    int dvijutsya = 0, vagonov = 0;
    for (std::size_t k = 0; k < sim.M.Poezd.Count(); ++k) {
        const TRec_Poezd& r = sim.M.Poezd.GetItem(static_cast<long long>(k));
        dvijutsya += r.Vid == 5;
        vagonov += r.Vid == 6;
    }
    EXPECT_EQ(dvijutsya, 1) << "one engine is left";
    EXPECT_EQ(vagonov, 0);
    for (const BoxRequest& b : dialogs.shown) ADD_FAILURE() << b.text;
    EXPECT_EQ(sim.S.defaultPause.count, 0);
}

// With any other data set neither part does anything.
TEST(Ingyagun, NothingWithAnotherDataSet) {
    Sim sim;
    RecordingDialogs d;
    sim.S.dialogs = &d;
    ASSERT_TRUE(testing::LoadTestSection(sim));
    testing::PostavitRuchnoi(sim, {5, 0, 1, 100, 1, 460, 360, 0}, 0);
    const auto baity = sim.M.Osob_Sost;
    for (int k = 0; k < 10; ++k) {
        sim.Clock.Desyat_Sek = k;
        Processy_Ingyagun(sim);
        Manevry_Langepas(sim);
    }
    EXPECT_EQ(sim.M.Osob_Sost, baity);
    EXPECT_TRUE(d.shown.empty());
}

}  // namespace
}  // namespace railway
