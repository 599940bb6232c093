// The duty officers' answers to the dispatcher's tasks on the built-in
// section: every refusal with its words, the questions after which a task
// on an occupied or locked track is accepted, and the throat records
// written for reception, departure and pass-through.
//
// Мегион (station 3): tracks 1, 2, 3, 4, 6, 8 on sections 72-77 between the
// throats 50 (towards stretch 2, group byte 11) and 51 (towards stretch 3,
// group byte 12); even trains come in over 79, 78, 51 and leave over 50,
// 71 onto stretch 2 (sections 52-70).  Throat records 8 (3, even, stretch 2)
// and 9 (3, odd, stretch 3).
#include "railway/stations/task_checks.h"

#include "railway/stations/throat_tasks.h"
#include "railway/interlocking/indication.h"
#include "railway/section/topology.h"

#include "builtin_fixture.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace railway {
namespace {

using testing::FixedRandom;

constexpr int kTrack2 = 73, kTrack3 = 74;  // Мегион's tracks 2 and 3
constexpr int kTrack1UY = 189;            // Ульт-Ягун's track I

struct Stend : testing::StendVstroennyi {
    Stend() : StendVstroennyi(99) {}  // every delay at the top of its range, phase 9
    void Zamknut(std::initializer_list<int> s) {
        for (int x : s) UstSostSekz(sim, x, kSekzZamknuta);
    }
    int Signal(int s, int d) { return SvetoforSekz(sim, static_cast<unsigned>(s), d); }
};

struct Okno {
    std::string caption, text;
    bool operator==(const Okno&) const = default;
};
void PrintTo(const Okno& o, std::ostream* os) { *os << "[" << o.caption << "] " << o.text; }
Okno Sel(std::string t) { return {"Селектор", std::move(t)}; }

struct Zapis {
    int i, put, chetnost, taimer, faza;
    int avto = 0;  // Taimer_Avto
};

struct Sluchai {
    const char* what;
    std::function<void(Stend&)> pered;
    std::function<bool(Sim&)> vyzov;
    std::vector<bool> otvety;  // OK / Cancel of the questions, in order
    std::vector<Okno> okna;    // every box, in order
    bool prinyato = false;
    std::vector<Zapis> zapisi = {};  // the records written when accepted
    bool pauza = false;              // a data fault paused the simulation
};

std::string Okna(const Stend& s) {
    std::string all;
    for (const auto& b : s.okna.shown) all += "\n  [" + b.caption + "] " + b.text;
    return all;
}

void Proverit(const std::vector<Sluchai>& cases) {
    for (const Sluchai& c : cases) {
        SCOPED_TRACE(c.what);
        Stend s;
        ASSERT_TRUE(s.ok) << "build/run/data.dat did not load";
        if (c.pered) c.pered(s);
        s.okna.shown.clear();
        s.okna.answers = c.otvety;
        std::vector<TRec_Zadan_DSP> bylo(s.sim.M.Zadan_DSP.begin(), s.sim.M.Zadan_DSP.end());
        const int pauz = s.sim.S.defaultPause.count;
        s.sim.Clock.Running = true;

        EXPECT_EQ(c.vyzov(s.sim), c.prinyato);

        std::vector<Okno> shown;
        for (const auto& b : s.okna.shown) shown.push_back({b.caption, b.text});
        EXPECT_EQ(shown, c.okna) << Okna(s);
        EXPECT_EQ(s.sim.S.defaultPause.count - pauz, c.pauza ? 1 : 0);
        for (const Zapis& z : c.zapisi) {
            SCOPED_TRACE("record " + std::to_string(z.i));
            TRec_Zadan_DSP& r = bylo[static_cast<std::size_t>(z.i)];
            r.Put = static_cast<std::uint8_t>(z.put);
            r.Chetnost = static_cast<std::uint8_t>(z.chetnost);
            r.Taimer = static_cast<std::uint8_t>(z.taimer);
            r.Faza = static_cast<std::uint8_t>(z.faza);
            r.Taimer_Avto = static_cast<std::uint8_t>(z.avto);
        }
        // Whatever is not written stays as it was; a refusal writes nothing.
        for (std::size_t i = 0; i < bylo.size(); ++i) {
            SCOPED_TRACE("record " + std::to_string(i));
            const TRec_Zadan_DSP& a = bylo[i];
            const TRec_Zadan_DSP& b = s.sim.M.Zadan_DSP.GetItem(static_cast<long long>(i));
            EXPECT_EQ(b.Put, a.Put);
            EXPECT_EQ(b.Chetnost, a.Chetnost);
            EXPECT_EQ(b.Taimer, a.Taimer);
            EXPECT_EQ(b.Faza, a.Faza);
            EXPECT_EQ(b.Taimer_Zaprosa, a.Taimer_Zaprosa);
            EXPECT_EQ(b.Taimer_Avto, a.Taimer_Avto);
        }
    }
}

// Even departure from Мегион (the dialog's "Отправить четный с").
bool OtprCh(Sim& sim, int put) { return Vsp_Zadan_DSP_otpr(sim, 3, 0, 0, kRejimDialog, put); }

TEST(TaskChecks, Departure) {
    const std::string s2 = "со 2-го пути";
    const std::vector<Sluchai> cases = {
        {"an empty track", nullptr, [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("Нечего отправлять " + s2)}},
        {"an empty track 3", nullptr, [](Sim& m) { return OtprCh(m, 3); }, {},
         {Sel("Нечего отправлять с 3-го пути")}},
        {"a shunting engine on it", [](Stend& s) { UstSostSekz(s.sim, kTrack2, kSekzZanManevr); },
         [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("2-й путь занят маневровым")}},
        {"cars without an engine", [](Stend& s) { s.Poezd(kTrack2, kTrack2, 0, 0, 6); },
         [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("2-й путь занят составом без локомотива")}},
        {"an odd train for an even departure", [](Stend& s) { s.Poezd(kTrack2, kTrack2, 1, 2001); },
         [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("2-й путь занят нечетным")}},
        {"an even train for an odd departure", [](Stend& s) { s.Poezd(kTrack2, kTrack2, 0, 2002); },
         [](Sim& m) { return Vsp_Zadan_DSP_otpr(m, 3, 1, 0, kRejimDialog, 2); }, {},
         {Sel("2-й путь занят четным")}},
        {"its exit signal open",
         [](Stend& s) {
             s.sim.M.Osob_Sost[11] = 2;  // the way behind the signal set for the track
             s.Poezd(kTrack2, kTrack2, 0, 2002);
             UstLamp(s.sim, s.Signal(kTrack2, 0), 3);
         },
         [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("Маршрут " + s2 + " уже открыт")}},
        {"the train already leaving",
         [](Stend& s) {
             s.sim.M.Osob_Sost[11] = 2;
             s.Poezd(50, kTrack2, 0, 2002);
         },
         [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("Поезд уже отправлен " + s2)}},
        {"locked, its signal open",
         [](Stend& s) {
             s.sim.M.Osob_Sost[11] = 2;
             s.Zamknut({kTrack2});
             UstLamp(s.sim, s.Signal(kTrack2, 0), 3);
         },
         [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("Маршрут " + s2 + " уже открыт")}},
        {"locked behind a train that has left it",
         [](Stend& s) {
             s.sim.M.Osob_Sost[11] = 2;
             s.Zamknut({kTrack2, 50});
         },
         [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("Нечего отправлять " + s2)}},
        {"locked for a train still approaching, which terminates here",
         [](Stend& s) {
             s.sim.M.Osob_Sost[12] = 2;
             s.Zamknut({kTrack2, 51, 78});
             s.Poezd(79, 79, 0, 2002, 1, 3, 150);
         },
         [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("2002-й прибывает на конечную станцию.")}},
        {"locked with no train's head behind it",
         [](Stend& s) {
             s.sim.M.Osob_Sost[12] = 2;
             s.Zamknut({kTrack2, 51, 78});
             UstSostSekz(s.sim, 79, kSekzZanChet);
         },
         [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("Нечего отправлять " + s2)}},
        {"a train at its destination", [](Stend& s) { s.Poezd(kTrack2, kTrack2, 0, 2002, 1, 3); },
         [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("2002-й находится на конечной станции.")}},
        {"an odd number for the even departure", [](Stend& s) { s.Poezd(kTrack2, kTrack2, 0, 2001); },
         [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("2001-й должен следовать в нечетном направлении.")}},
        {"an even number for the odd departure is sent", [](Stend& s) { s.Poezd(kTrack2, kTrack2, 1, 2002, 1, 12); },
         [](Sim& m) { return Vsp_Zadan_DSP_otpr(m, 3, 1, 0, kRejimDialog, 2); }, {}, {Sel("Задание принято")}, true,
         {{9, 2, 1, 20, 9}}},
        {"an odd train still on the stretch",
         [](Stend& s) {
             s.Poezd(kTrack2, kTrack2, 0, 2002);
             UstLamp(s.sim, s.sim.M.Pereg.GetItem(2).Lamp_Napr1, 1);
         },
         [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("Перегон занят нечетным")}},
        {"the odd train's arrow red while it enters the station is no refusal",
         [](Stend& s) {
             s.Poezd(kTrack2, kTrack2, 0, 2002);
             UstLamp(s.sim, s.sim.M.Pereg.GetItem(2).Lamp_Napr1, 1);
             UstSostSekz(s.sim, 71, kSekzZanNechet);
         },
         [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("Задание принято")}, true, {{8, 2, 0, 20, 9}}},
        {"an opposing route at the stretch's far end",
         [](Stend& s) {
             s.Poezd(kTrack2, kTrack2, 0, 2002);
             s.sim.M.Pereg.GetItem(2).Napr = 1;
             s.Zamknut({52});
         },
         [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("Перегон занят встречным маршрутом")}},
        {"a task at the throat already",
         [](Stend& s) {
             s.Poezd(kTrack2, kTrack2, 0, 2002);
             s.sim.M.Zadan_DSP.GetItem(8).Put = 4;
         },
         [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("Задание уже выполняется")}},
        {"accepted: 5 to 20 s, a random phase", [](Stend& s) { s.Poezd(kTrack2, kTrack2, 0, 2002); },
         [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("Задание принято")}, true, {{8, 2, 0, 20, 9}}},
        {"accepted for a train still approaching",
         [](Stend& s) {
             s.sim.M.Osob_Sost[12] = 2;
             s.Zamknut({kTrack2, 51, 78});
             s.Poezd(79, 79, 0, 2002, 1, 1, 150);
         },
         [](Sim& m) { return OtprCh(m, 2); }, {}, {Sel("Задание принято")}, true, {{8, 2, 0, 20, 9}}},
        // Ульт-Ягун's even departures towards Нижневартовск (stretch 6) and
        // towards Ингуягун (stretch 12).
        {"towards Нижневартовск a train for the north", [](Stend& s) { s.Poezd(kTrack1UY, kTrack1UY, 0, 2002, 1, 14); },
         [](Sim& m) { return Vsp_Zadan_DSP_otpr(m, 7, 0, 6, kRejimDialog, 1); }, {},
         {Sel("2002-й должен следовать на север.")}},
        {"towards Ингуягун a train for Нижневартовск", [](Stend& s) { s.Poezd(kTrack1UY, kTrack1UY, 0, 2002, 1, 3); },
         [](Sim& m) { return Vsp_Zadan_DSP_otpr(m, 7, 0, 12, kRejimDialog, 1); }, {},
         {Sel("2002-й должен следовать в сторону Нижневартовска.")}},
        {"towards Ингуягун while the line is congested",
         [](Stend& s) {
             s.Poezd(kTrack1UY, kTrack1UY, 0, 2002, 1, 14);
             s.Poezd(330, 330, 0, 2004, 1, 14);
             s.Poezd(360, 360, 1, 2005, 1, 1);
             s.Poezd(365, 365, 1, 2007, 1, 1);
         },
         [](Sim& m) { return Vsp_Zadan_DSP_otpr(m, 7, 0, 12, kRejimDialog, 1); }, {},
         {Sel("Невозможно отправить состав, т.к. \n\rна рзд Ингуягун образуется затор.")}},
        {"towards Ингуягун a train for the north", [](Stend& s) { s.Poezd(kTrack1UY, kTrack1UY, 0, 2002, 1, 14); },
         [](Sim& m) { return Vsp_Zadan_DSP_otpr(m, 7, 0, 12, kRejimDialog, 1); }, {}, {Sel("Задание принято")}, true,
         {{2, 1, 0, 20, 9}}},
    };
    Proverit(cases);
}

// The silent test and the store of the duty officers' departure questions,
// and the data faults of the departure check.
TEST(TaskChecks, DepartureTestAndStoreModes) {
    const std::vector<Sluchai> cases = {
        {"test: possible, nothing stored", [](Stend& s) { s.Poezd(kTrack2, kTrack2, 0, 2002); },
         [](Sim& m) { return Vsp_Zadan_DSP_otpr(m, 3, 0, 0, kRejimProverka, 2); }, {}, {}, true},
        {"test: the track is not looked at", nullptr,
         [](Sim& m) { return Vsp_Zadan_DSP_otpr(m, 3, 0, 0, kRejimProverka, 2); }, {}, {}, true},
        {"test: a task at the throat", [](Stend& s) { s.sim.M.Zadan_DSP.GetItem(8).Put = 4; },
         [](Sim& m) { return Vsp_Zadan_DSP_otpr(m, 3, 0, 0, kRejimProverka, 2); }, {}, {}, false},
        {"test: the stretch taken, silently",
         [](Stend& s) { UstLamp(s.sim, s.sim.M.Pereg.GetItem(2).Lamp_Napr1, 1); },
         [](Sim& m) { return Vsp_Zadan_DSP_otpr(m, 3, 0, 0, kRejimProverka, 2); }, {}, {}, false},
        {"store: no checks", [](Stend& s) { UstLamp(s.sim, s.sim.M.Pereg.GetItem(2).Lamp_Napr1, 1); },
         [](Sim& m) { return Vsp_Zadan_DSP_otpr(m, 3, 0, 0, kRejimZapis, 3); }, {}, {}, true, {{8, 3, 0, 20, 9}}},
        {"store: a different task given meanwhile is kept", [](Stend& s) { s.sim.M.Zadan_DSP.GetItem(8).Put = 4; },
         [](Sim& m) { return Vsp_Zadan_DSP_otpr(m, 3, 0, 0, kRejimZapis, 3); }, {}, {}, false},
        {"store: the same task is there already",
         [](Stend& s) {
             s.sim.M.Zadan_DSP.GetItem(8).Put = 3;
             s.sim.M.Zadan_DSP.GetItem(8).Taimer = 7;
         },
         [](Sim& m) { return Vsp_Zadan_DSP_otpr(m, 3, 0, 0, kRejimZapis, 3); }, {}, {}, true},
        {"a station without such a throat", nullptr,
         [](Sim& m) { return Vsp_Zadan_DSP_otpr(m, 4, 0, 0, kRejimProverka, 1); }, {},
         {{"Программная ошибка", "Vsp_Zadan_DSP_otpr - ошибка поиска индекса"}}, false, {}, true},
        {"a throat without a stretch", nullptr,
         [](Sim& m) { return Vsp_Zadan_DSP_otpr(m, 12, 1, 0, kRejimZapis, 101); }, {},
         {{"Ошибка данных", "Data_Gorl_Stanz нет указан номер перегона "}}, false, {}, true},
        {"a track the station does not have", nullptr,
         [](Sim& m) { return Vsp_Zadan_DSP_otpr(m, 3, 0, 0, kRejimDialog, 5); }, {},
         {{"Ошибка данных", "В data.dat у станции Мегион нет пути 5"}}, false, {}, true},
    };
    Proverit(cases);
}

// Even reception at Мегион through record 9 over the approach 79, 80.
bool PriemCh(Sim& sim, int put) { return Vsp_Zadan_DSP_priem(sim, 3, put, 9, 79, 80, 0); }

TEST(TaskChecks, Reception) {
    const std::string posle = "\r\nПринять состав после его освобождения?";
    const std::vector<Sluchai> cases = {
        {"a free track, no train near: 5 to 80 s", nullptr, [](Sim& m) { return PriemCh(m, 2); }, {},
         {Sel("Задание принято")}, true, {{9, 2, 0, 80, 9}}},
        {"a train on the approach: 5 to 20 s", [](Stend& s) { s.Poezd(79, 79, 0, 2002); },
         [](Sim& m) { return PriemCh(m, 2); }, {}, {Sel("Задание принято")}, true, {{9, 2, 0, 20, 9}}},
        {"the second approach section taken", [](Stend& s) { s.Zamknut({80}); }, [](Sim& m) { return PriemCh(m, 2); },
         {}, {Sel("Задание принято")}, true, {{9, 2, 0, 20, 9}}},
        {"no approach section given: 5 to 20 s", nullptr,
         [](Sim& m) { return Vsp_Zadan_DSP_priem(m, 12, 101, 5, 0, 0, 0); }, {}, {Sel("Задание принято")}, true,
         {{5, 101, 0, 20, 9}}},
        {"a shunting engine on it, OK", [](Stend& s) { UstSostSekz(s.sim, kTrack2, kSekzZanManevr); },
         [](Sim& m) { return PriemCh(m, 2); }, {true},
         {Sel("2-й путь занят маневровым" + posle), Sel("Задание принято")}, true, {{9, 2, 0, 80, 9}}},
        {"a shunting engine on it, Cancel", [](Stend& s) { UstSostSekz(s.sim, kTrack2, kSekzZanManevr); },
         [](Sim& m) { return PriemCh(m, 2); }, {false}, {Sel("2-й путь занят маневровым" + posle)}},
        {"a shunting engine running the other way, OK",
         [](Stend& s) {
             UstSostSekz(s.sim, kTrack2, kSekzZanManevr);
             s.sim.M.Sekziya.GetItem(kTrack2).Napr = 1;
         },
         [](Sim& m) { return PriemCh(m, 2); }, {true},
         {Sel("2-й путь занят маневровым" + posle), Sel("2-й путь занят нечетным")}},
        {"an even train on it, OK", [](Stend& s) { s.Poezd(kTrack2, kTrack2, 0, 2002); },
         [](Sim& m) { return PriemCh(m, 2); }, {true}, {Sel("2-й путь занят" + posle), Sel("Задание принято")}, true,
         {{9, 2, 0, 80, 9}}},
        {"an odd train on it", [](Stend& s) { s.Poezd(kTrack2, kTrack2, 1, 2001); },
         [](Sim& m) { return PriemCh(m, 2); }, {}, {Sel("2-й путь занят нечетным")}},
        {"an odd reception onto an even train", [](Stend& s) { s.Poezd(kTrack3, kTrack3, 0, 2002); },
         [](Sim& m) { return Vsp_Zadan_DSP_priem(m, 3, 3, 8, 69, 70, 1); }, {}, {Sel("3-й путь занят четным")}},
        {"locked, OK", [](Stend& s) { s.Zamknut({kTrack2}); }, [](Sim& m) { return PriemCh(m, 2); }, {true},
         {Sel("2-й путь под маршрутом" + posle), Sel("Задание принято")}, true, {{9, 2, 0, 80, 9}}},
        {"a task at the throat already", [](Stend& s) { s.sim.M.Zadan_DSP.GetItem(9).Put = 4; },
         [](Sim& m) { return PriemCh(m, 2); }, {}, {Sel("Задание уже выполняется")}},
        {"a throat record the data does not have", nullptr,
         [](Sim& m) { return Vsp_Zadan_DSP_priem(m, 3, 2, 12, 79, 80, 0); }, {},
         {{"Ошибка данных", "Data_Gorl_Stanz нет записи горловины №12"}}, false, {}, true},
        {"an approach section the data does not have", nullptr,
         [](Sim& m) { return Vsp_Zadan_DSP_priem(m, 3, 2, 9, 4000, 80, 0); }, {},
         {{"Ошибка данных", "В data.dat нет секции 0FA0H"}}, false, {}, true},
    };
    Proverit(cases);
}

// Even pass-through at Мегион: in through record 9, out through record 8,
// whose switch group (byte 11) leads out of the track towards stretch 2.
bool ProhCh(Sim& sim, int put) { return Vsp_Zadan_DSP_proh(sim, 3, put, 9, 8, 11, kNetGruppy, 2, 79, 80, 0); }

TEST(TaskChecks, PassThrough) {
    const std::string naprohod = "\r\nПринять состав напроход после его освобождения?";
    const std::vector<Sluchai> cases = {
        {"a free track: the receiving half with its delay, the departing half 5 s",
         [](Stend& s) { s.sim.M.Zadan_DSP.GetItem(9).Taimer_Avto = 7; }, [](Sim& m) { return ProhCh(m, 2); }, {},
         {Sel("Задание принято")}, true, {{9, 2, 0, 80, 9, 7}, {8, 2, 0, 5, 9}}},
        {"a train on the approach", [](Stend& s) { s.Poezd(80, 80, 0, 2002); }, [](Sim& m) { return ProhCh(m, 2); },
         {}, {Sel("Задание принято")}, true, {{9, 2, 0, 20, 9}, {8, 2, 0, 5, 9}}},
        {"an even train not yet leaving", [](Stend& s) { s.Poezd(kTrack2, kTrack2, 0, 2002); },
         [](Sim& m) { return ProhCh(m, 2); }, {}, {Sel("2-й путь занят")}},
        {"an even train leaving through the group",
         [](Stend& s) {
             s.sim.M.Osob_Sost[11] = 2;
             s.Poezd(50, kTrack2, 0, 2002);
         },
         [](Sim& m) { return ProhCh(m, 2); }, {true}, {Sel("2-й путь занят" + naprohod), Sel("Задание принято")},
         true, {{9, 2, 0, 80, 9}, {8, 2, 0, 5, 9}}},
        {"the group set to another track", [](Stend& s) {
             s.sim.M.Osob_Sost[11] = 3;
             s.Poezd(kTrack2, kTrack2, 0, 2002);
             s.Zamknut({50});
         },
         [](Sim& m) { return ProhCh(m, 2); }, {}, {Sel("2-й путь занят")}},
        {"an odd train on it", [](Stend& s) { s.Poezd(kTrack2, kTrack2, 1, 2001); }, [](Sim& m) { return ProhCh(m, 2); },
         {}, {Sel("2-й путь занят нечетным")}},
        {"a shunting engine on it, OK", [](Stend& s) { UstSostSekz(s.sim, kTrack2, kSekzZanManevr); },
         [](Sim& m) { return ProhCh(m, 2); }, {true},
         {Sel("2-й путь занят маневровым\r\nПринять состав после его освобождения?"), Sel("Задание принято")}, true,
         {{9, 2, 0, 80, 9}, {8, 2, 0, 5, 9}}},
        {"locked, no way out set", [](Stend& s) { s.Zamknut({kTrack2}); }, [](Sim& m) { return ProhCh(m, 2); }, {},
         {Sel("2-й путь под маршрутом")}},
        {"locked with the way out set, Cancel",
         [](Stend& s) {
             s.sim.M.Osob_Sost[11] = 2;
             s.Zamknut({kTrack2, 50});
         },
         [](Sim& m) { return ProhCh(m, 2); }, {false}, {Sel("2-й путь под маршрутом" + naprohod)}},
        {"an odd train out on the stretch beyond",
         [](Stend& s) { UstLamp(s.sim, s.sim.M.Pereg.GetItem(2).Lamp_Napr1, 1); },
         [](Sim& m) { return ProhCh(m, 2); }, {}, {Sel("Перегон занят нечетным")}},
        {"the departing half has a task", [](Stend& s) { s.sim.M.Zadan_DSP.GetItem(8).Put = 6; },
         [](Sim& m) { return ProhCh(m, 2); }, {}, {Sel("Задание уже выполняется")}},
        {"the departing half has a task: refused before any question",
         [](Stend& s) {
             s.sim.M.Zadan_DSP.GetItem(8).Put = 6;
             UstSostSekz(s.sim, kTrack2, kSekzZanManevr);
         },
         [](Sim& m) { return ProhCh(m, 2); }, {true}, {Sel("Задание уже выполняется")}},
        {"Ульт-Ягун towards Ингуягун while the line is congested",
         [](Stend& s) {
             s.Poezd(330, 330, 0, 2004, 1, 14);
             s.Poezd(360, 360, 1, 2005, 1, 1);
             s.Poezd(365, 365, 1, 2007, 1, 1);
         },
         [](Sim& m) { return Vsp_Zadan_DSP_proh(m, 7, 1, 3, 2, 1, 2, 12, 205, 206, 0); }, {},
         {Sel("Невозможно отправить состав, т.к. \n\rна рзд Ингуягун образуется затор.")}},
        {"a group byte beyond the special states", nullptr,
         [](Sim& m) { return Vsp_Zadan_DSP_proh(m, 3, 2, 9, 8, 16, kNetGruppy, 2, 79, 80, 0); }, {},
         {{"Ошибка данных", "Неверный номер группы стрелок №16"}}, false, {}, true},
        {"a stretch the data does not have", nullptr,
         [](Sim& m) { return Vsp_Zadan_DSP_proh(m, 3, 2, 9, 8, 11, kNetGruppy, 40, 79, 80, 0); }, {},
         {{"Ошибка данных", "В data.dat нет перегона №40"}}, false, {}, true},
    };
    Proverit(cases);
}

// Steps run under a question: a task given to the throat meanwhile is kept,
// and the one asked about is refused.
TEST(TaskChecks, ATaskGivenWhileTheQuestionIsOpenIsKept) {
    struct Case {
        const char* what;
        int zapis;  // the record given a task under the question
        std::function<bool(Sim&)> vyzov;
    };
    const Case cases[] = {
        {"reception", 9, [](Sim& m) { return PriemCh(m, 2); }},
        {"pass-through, its receiving half", 9, [](Sim& m) { return ProhCh(m, 2); }},
        {"pass-through, its departing half", 8, [](Sim& m) { return ProhCh(m, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stend s;
        ASSERT_TRUE(s.ok);
        UstSostSekz(s.sim, kTrack2, kSekzZanManevr);
        testing::Korobki korobki;
        s.sim.S.dialogs = &korobki;
        korobki.pod_korobkoi = [&] {
            if (korobki.shown.size() == 1) testing::Zadanie(s.sim, c.zapis, 4, 0);
        };
        EXPECT_FALSE(c.vyzov(s.sim));
        ASSERT_EQ(korobki.shown.size(), 2u);
        EXPECT_EQ(korobki.shown[0].buttons, BoxButtons::OkCancel) << korobki.shown[0].text;
        EXPECT_EQ(korobki.shown[1].text, "Задание уже выполняется");
        EXPECT_EQ(s.sim.M.Zadan_DSP.GetItem(c.zapis).Put, 4) << "the task given meanwhile stays";
        EXPECT_EQ(s.sim.M.Zadan_DSP.GetItem(c.zapis == 9 ? 8 : 9).Put, 0);
    }
}

}  // namespace
}  // namespace railway
