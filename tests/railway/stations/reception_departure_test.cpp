// The duty officer carrying out one throat task on the built-in section,
// second by second: when the reception route is set, when the departure
// waits (train, stop, permission, stretch) and what it tells the dispatcher.
#include "railway/stations/reception_departure.h"

#include "railway/stations/throat_tasks.h"
#include "railway/interlocking/indication.h"
#include "railway/section/topology.h"

#include "builtin_fixture.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace railway {
namespace {

using testing::FixedRandom;

constexpr int kTrack2 = 73;  // Мегион's track 2

struct Stend : testing::StendVstroennyi {
    explicit Stend(int r = 0) : StendVstroennyi(r) {
        sim.Clock.Running = true;
        sim.Clock.Desyat_Sek = 3;
    }
    // The task, due at tenth 3, with its countdown.
    TRec_Zadan_DSP& Zadanie(int slot, int put, int chetnost, int taimer) {
        StendVstroennyi::Zadanie(slot, put, chetnost);
        TRec_Zadan_DSP& z = sim.M.Zadan_DSP.GetItem(slot);
        z.Taimer = static_cast<std::uint8_t>(taimer);
        z.Faza = 3;
        return z;
    }
    // A train standing with its head and tail on one section.
    TRec_Poezd& Poezd(int sekz, int napr, int nomer, int vid = 1, int nazn = 1) {
        return StendVstroennyi::Poezd(sekz, sekz, napr, nomer, vid, nazn);
    }
    bool PriemMegion() { return Vip_Zadan_DSP_priem(sim, kSlotMegion1, 51, 78, kGruppaMegion1, 3, 289); }
};

// The reception at Мегион's odd throat record 9 (throat 51, entry 78,
// group byte 12, stretch 3, entry signal 289) of an even train.
TEST(ReceptionDeparture, ReceptionWaitsForItsMoment) {
    struct Case {
        const char* what;
        int poezd;  // the approaching train's head section, 0 none
        int taimer;
        std::function<void(Stend&)> pered;
        // expected
        bool route;
        int taimer_posle;
        bool gruppa = true;  // the group byte turned to the task's track
    };
    const Case cases[] = {
        {"a train four sections out: no countdown", 82, 7, nullptr, false, 7},
        {"a train three sections out: counted down", 81, 7, nullptr, false, 6},
        {"no train near", 0, 7, nullptr, false, 7},
        {"the countdown over: the route set", 80, 0, nullptr, true, 0},
        {"the entry signal lit already", 80, 0, [](Stend& s) { UstLamp(s.sim, 289, 3); }, false, 0},
        {"the entry section taken", 80, 0, [](Stend& s) { UstSostSekz(s.sim, 78, kSekzZamknuta); }, false, 0},
        {"the track occupied", 80, 0, [](Stend& s) { UstSostSekz(s.sim, kTrack2, kSekzZanManevr); }, false, 0},
        {"the stretch set for departures", 80, 0, [](Stend& s) { s.sim.M.Pereg.GetItem(3).Napr = 1; }, false, 0},
        {"the throat section taken", 80, 0, [](Stend& s) { UstSostSekz(s.sim, 51, kSekzZamknuta); }, false, 0, false},
        {"not its phase", 80, 0, [](Stend& s) { s.sim.Clock.Desyat_Sek = 4; }, false, 0, false},
        {"suspended", 80, 255, nullptr, false, 255, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stend s;
        ASSERT_TRUE(s.ok);
        TRec_Zadan_DSP& z = s.Zadanie(kSlotMegion1, 2, 0, c.taimer);
        if (c.poezd != 0) s.Poezd(c.poezd, 0, 2002);
        if (c.pered) c.pered(s);
        EXPECT_EQ(s.PriemMegion(), c.route);
        EXPECT_EQ(s.sim.M.Osob_Sost[kGruppaMegion1], c.gruppa ? 2 : 0);
        if (c.route) {
            EXPECT_EQ(z.Put, 0);
            EXPECT_EQ(s.Lamp(289), 3);
            for (int sekz : {78, 51, kTrack2}) EXPECT_EQ(s.Sost(sekz), 2) << sekz;
        } else {
            EXPECT_EQ(z.Put, 2);
            EXPECT_EQ(z.Taimer, c.taimer_posle);
            EXPECT_EQ(s.Sost(kTrack2) == 2 && s.Sost(78) == 2, false) << "a route was set";
        }
        EXPECT_TRUE(s.okna.shown.empty());
    }
}

// With a train within three sections the reception waits out the task's
// countdown, one second a call, and sets the route in the call after the
// one that brought it to 0.
TEST(ReceptionDeparture, ReceptionCountsItsDelayDown) {
    for (int taimer : {0, 1, 4}) {
        SCOPED_TRACE("countdown " + std::to_string(taimer));
        Stend s;
        ASSERT_TRUE(s.ok);
        TRec_Zadan_DSP& z = s.Zadanie(kSlotMegion1, 2, 0, taimer);
        s.Poezd(80, 0, 2002);
        for (int call = 1; call <= taimer; ++call) {
            EXPECT_FALSE(s.PriemMegion()) << "call " << call;
            EXPECT_EQ(z.Taimer, taimer - call);
            EXPECT_EQ(s.Lamp(289), 0);
        }
        EXPECT_TRUE(s.PriemMegion()) << "call " << taimer + 1;
        EXPECT_EQ(s.Lamp(289), 3);
        EXPECT_EQ(z.Put, 0);
    }
}

// Ульт-Ягун's reception from Сургут (record 3: throat 204, entry 193)
// refuses a train that could not go on the way the track leads.
TEST(ReceptionDeparture, UltYagunRefusesATrainForTheWrongWay) {
    struct Case {
        const char* what;
        int put, nazn;
        int slot_vyhoda;  // a departure task on the same track (1 or 2), 0 none
        std::string text;  // empty: received
    };
    const Case cases[] = {
        {"a train for the north on track 2", 2, 14, 0, "Диспетчер, 2002-й со 2-го пути на север не отправить."},
        {"a train for the north on track 1", 1, 14, 0, ""},
        {"a train for Ульт-Ягун itself on track 2", 2, 7, 0, ""},
        {"towards Нижневартовск a train for the north", 1, 14, 1, "Диспетчер, 2002-й должен следовать на север."},
        {"towards Ноябрьск a train for Нижневартовск", 1, 1, 2,
         "Диспетчер, 2002-й должен следовать в сторону Нижневартовска."},
        {"towards Ноябрьск a train for the north on track 2", 2, 14, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stend s;
        ASSERT_TRUE(s.ok);
        TRec_Zadan_DSP& z = s.Zadanie(kSlotUYSurgut, c.put, 0, 0);
        if (c.slot_vyhoda != 0) s.Zadanie(c.slot_vyhoda, c.put, 0, 9);
        s.Poezd(205, 0, 2002, 1, c.nazn);
        const bool route = Vip_Zadan_DSP_priem(s.sim, kSlotUYSurgut, 204, 193, 3, 7, 309);
        if (c.text.empty()) {
            EXPECT_TRUE(route);
            EXPECT_TRUE(s.okna.shown.empty());
            continue;
        }
        EXPECT_FALSE(route);
        EXPECT_EQ(s.Teksty(), std::vector<std::string>{c.text});
        EXPECT_EQ(z.Taimer, kZadanieOtlojeno);
        EXPECT_EQ(z.Put, c.put) << "the refused task stays until the dialog replaces it";
        EXPECT_EQ(s.Lamp(309), 0);
        EXPECT_FALSE(Vip_Zadan_DSP_priem(s.sim, kSlotUYSurgut, 204, 193, 3, 7, 309));
        EXPECT_EQ(s.okna.shown.size(), 1u) << "reported again";
    }
}

// The departure of Мегион's even throat record 8 (stretch 2: near end 70,
// section before it 71, exit section 50 with group byte 11).
TEST(ReceptionDeparture, DepartureWaitsForTheTrain) {
    struct Case {
        const char* what;
        std::function<void(Stend&)> pered;
        int stanz_slot = kSlotMegion0;
        int put = 2;
        // expected: the task's countdown after the call (the permission is
        // given and the stretch stands in direction 0, so a task that gets
        // past the train checks counts down from 9 to 8)
        int taimer;
        std::vector<std::string> teksty = {};
        int pauz = 0;
    };
    const Case cases[] = {
        {"an empty track", nullptr, kSlotMegion0, 2, 9},
        {"a shunting engine on it", [](Stend& s) { UstSostSekz(s.sim, kTrack2, kSekzZanManevr); }, kSlotMegion0, 2, 9},
        {"a train at its required stop",
         [](Stend& s) { s.Poezd(kTrack2, 0, 2002).Treb_Stoyanka = 60; }, kSlotMegion0, 2, 9},
        {"a train at its required stop, the departure given",
         [](Stend& s) {
             TRec_Poezd& t = s.Poezd(kTrack2, 0, 2002);
             t.Treb_Stoyanka = 60;
             t.Dokl_Vid = 4;
         },
         kSlotMegion0, 2, 8},
        {"a train ready", [](Stend& s) { s.Poezd(kTrack2, 0, 2002); }, kSlotMegion0, 2, 8},
        {"a train at its destination",
         [](Stend& s) { s.Poezd(kTrack2, 0, 2002, 1, 3); }, kSlotMegion0, 2, kZadanieOtlojeno,
         {"2002-й прибывает на конечную станцию."}},
        {"a train approaching over the locked route",
         [](Stend& s) {
             s.sim.M.Osob_Sost[kGruppaMegion1] = 2;
             for (int x : {kTrack2, 51, 78}) UstSostSekz(s.sim, x, kSekzZamknuta);
             s.Poezd(79, 0, 2002);
         },
         kSlotMegion0, 2, 8},
        {"a locked track and the train ten sections out: found",
         [](Stend& s) {
             s.sim.M.Osob_Sost[kGruppaMegion1] = 2;
             for (int x : {kTrack2, 51, 78, 79, 80, 81, 82, 83, 84, 85}) UstSostSekz(s.sim, x, kSekzZamknuta);
             s.Poezd(86, 0, 2002, 1, 3);
         },
         kSlotMegion0, 2, kZadanieOtlojeno, {"2002-й прибывает на конечную станцию."}},
        {"a locked track and the train eleven sections out: waited for",
         [](Stend& s) {
             s.sim.M.Osob_Sost[kGruppaMegion1] = 2;
             for (int x : {kTrack2, 51, 78, 79, 80, 81, 82, 83, 84, 85, 86}) UstSostSekz(s.sim, x, kSekzZamknuta);
             s.Poezd(87, 0, 2002);
         },
         kSlotMegion0, 2, 9},
        {"a locked track with no way back: reported once",
         [](Stend& s) { UstSostSekz(s.sim, 15, kSekzZamknuta); }, kSlotNVTupik15, 104, kZadanieOtlojeno,
         {"Ошибка поиска секции поезда на подходе к ст.(р-зду) Нижневартовск-I"}, 1},
        {"a freight train at Лангепас before its standard stop",
         [](Stend& s) { s.Poezd(114, 0, 2002); }, kSlotLangepas0, 2, 9},
        {"a freight train at Лангепас after it",
         [](Stend& s) { s.Poezd(114, 0, 2002).Stoyanka = 1; }, kSlotLangepas0, 2, 8},
        // The train walk finds the train the departure is for: on the track
        // or the nearest one approaching it over the locked route.
        {"a passenger train at Лангепас: no standard stop to wait for",
         [](Stend& s) { s.Poezd(114, 0, 2, 2); }, kSlotLangepas0, 2, 8},
        {"a freight train approaching Лангепас: held for its standard stop",
         [](Stend& s) {
             s.sim.M.Osob_Sost[kGruppaLangepas1] = 2;
             int x = 114;
             for (int k = 0; k < 3; ++k) {
                 UstSostSekz(s.sim, x, kSekzZamknuta);
                 x = SledSekz(s.sim, static_cast<unsigned>(x), 1);
             }
             s.Poezd(x, 0, 2002);
         },
         kSlotLangepas0, 2, 9},
        {"the nearest of two trains approaching is the one looked at",
         [](Stend& s) {
             s.sim.M.Osob_Sost[kGruppaMegion1] = 2;
             for (int x : {kTrack2, 51, 78}) UstSostSekz(s.sim, x, kSekzZamknuta);
             s.Poezd(79, 0, 2002);
             s.Poezd(82, 0, 2004, 1, 3);
         },
         kSlotMegion0, 2, 8},
        {"cars without an engine on the track, a train approaching behind: nothing to send",
         [](Stend& s) {
             s.Poezd(kTrack2, 0, 2002, 6);
             s.Poezd(79, 0, 2004);
         },
         kSlotMegion0, 2, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stend s;
        ASSERT_TRUE(s.ok);
        const TRec_Zadan_DSP& z = s.Zadanie(c.stanz_slot, c.put, s.sim.M.Zadan_DSP.GetItem(c.stanz_slot).Napr, 9);
        const int stanz = z.Stanz;
        UstLamp(s.sim, LampaRazresheniya(s.sim, stanz, z.Napr), 2);
        if (c.pered) c.pered(s);
        // Records 6 and 7 have no stretch; this one is given one for the walk.
        if (c.stanz_slot == kSlotNVTupik15) s.sim.M.Zadan_DSP.GetItem(kSlotNVTupik15).Pereg = 1;
        EXPECT_FALSE(Vip_Zadan_DSP_otpr(s.sim, c.stanz_slot));
        EXPECT_EQ(z.Taimer, c.taimer);
        EXPECT_EQ(s.Teksty(), c.teksty);
        EXPECT_EQ(s.sim.S.defaultPause.count, c.pauz);
        // A suspended task is left alone.
        EXPECT_FALSE(Vip_Zadan_DSP_otpr(s.sim, c.stanz_slot));
        EXPECT_EQ(s.okna.shown.size(), c.teksty.size());
    }
}

// Without the permission the officer withdraws the stretch's turn and asks
// 29 to 89 s after the first look, then every 30 to 90 s; a permission that
// comes while he waits starts his 5 to 20 s again; at its end the route is
// set with the stretch turned and the permission used up.
TEST(ReceptionDeparture, DeparturePermissionAndRoute) {
    for (int r : {0, 60}) {
        SCOPED_TRACE("Random gives " + std::to_string(r));
        Stend s(r);
        ASSERT_TRUE(s.ok);
        Sim& sim = s.sim;
        // A delay of 5 left over: below 6 it is drawn again while he waits.
        TRec_Zadan_DSP& z = s.Zadanie(kSlotMegion0, 2, 0, 5);
        s.Poezd(kTrack2, 0, 2002);
        TRec_Peregon& p = sim.M.Pereg.GetItem(2);
        p.Napr = 1;
        const int lamp_razr = LampaRazresheniya(sim, 3, 0);
        const int vyhodnoi = SvetoforSekz(sim, kTrack2, 0);
        ASSERT_NE(lamp_razr, 0);

        std::vector<int> voprosy;  // the calls after which the officer asked
        for (int call = 1; call <= 200; ++call) {
            p.Zapros_Napr = 0;  // a direction request for the departure
            EXPECT_FALSE(Vip_Zadan_DSP_otpr(sim, kSlotMegion0));
            EXPECT_EQ(p.Zapros_Napr, 2) << "the stretch's turn was not withdrawn";
            if (s.okna.shown.size() > voprosy.size()) voprosy.push_back(call);
        }
        ASSERT_GE(voprosy.size(), 2u);
        EXPECT_EQ(voprosy[0], 1 + 29 + r);
        EXPECT_EQ(voprosy[1] - voprosy[0], 30 + r);
        const std::string chet = " разрешение на отправление четного";
        for (const auto& b : s.okna.shown) {
            const bool forma = b.text == "Диспетчер, дайте" + chet + " по Мегиону" ||
                               b.text == "Диспетчер, дежурный Мегион, дайте" + chet + "." ||
                               b.text == "Диспетчер, жду" + chet + " по Мегиону" ||
                               b.text == "Диспетчер, дежурный Мегион, жду" + chet + ".";
            EXPECT_TRUE(forma) << b.text;
        }
        EXPECT_EQ(z.Taimer, 5 + std::min(r, 15)) << "the officer's delay while he waits";
        EXPECT_NE(z.Taimer_Zaprosa, 0);

        // The permission: his delay starts again; at 5 he asks the stretch
        // to turn, which it does; at 0 the route.
        UstLamp(sim, lamp_razr, 2);
        EXPECT_FALSE(Vip_Zadan_DSP_otpr(sim, kSlotMegion0));
        EXPECT_EQ(z.Taimer_Zaprosa, 0);
        EXPECT_EQ(z.Taimer, 5 + std::min(r, 15) - 1);
        int calls = 1;
        while (calls < 100 && !Vip_Zadan_DSP_otpr(sim, kSlotMegion0)) {
            ++calls;
            if (p.Zapros_Napr == 0) p.Napr = 0;  // the stretch turns
        }
        EXPECT_LT(calls, 100);
        EXPECT_EQ(p.Napr, 0);
        EXPECT_EQ(z.Put, 0) << "the task is not cleared";
        EXPECT_EQ(s.Lamp(vyhodnoi), 3);
        EXPECT_EQ(s.Lamp(lamp_razr), 0) << "the permission was not used up";
        EXPECT_EQ(sim.M.Osob_Sost[kGruppaMegion0], 2);
        for (int x : {50, 71, 70}) EXPECT_EQ(s.Sost(x), 2) << x;
    }
}

// A throat task without a stretch or with a track that its station lacks
// can never be carried out: it is reported once and suspended.
TEST(ReceptionDeparture, TaskThatCannotBeCarriedOut) {
    struct Case {
        const char* what;
        int slot, put;
        std::string text;
    };
    const Case cases[] = {
        {"no stretch", kSlotSurgut1, 101, "Data_Gorl_Stanz нет указан номер перегона "},
        {"no such track", kSlotMegion0, 5, "В data.dat у станции Мегион нет пути 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stend s;
        ASSERT_TRUE(s.ok);
        TRec_Zadan_DSP& z = s.Zadanie(c.slot, c.put, s.sim.M.Zadan_DSP.GetItem(c.slot).Napr, 9);
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(Vip_Zadan_DSP_otpr(s.sim, c.slot));
        EXPECT_EQ(s.Teksty(), std::vector<std::string>{c.text});
        EXPECT_EQ(s.okna.shown.at(0).caption, "Ошибка данных");
        EXPECT_EQ(s.sim.S.defaultPause.count, 1);
        EXPECT_EQ(z.Taimer, kZadanieOtlojeno);
    }
}

}  // namespace
}  // namespace railway
