// Orders to drivers at a station without a duty officer, on the built-in
// section: the trains listed near a station, every refusal of the order in
// its order, the radio conversation with its numbered written order, the
// stop moved, a train that leaves the line or becomes another train while a
// radio box is open, and one order given to a timetable train of the
// built-in section as it runs, which then stops where the order says.
#include "railway/stations/driver_order.h"
#include "railway/state/clock.h"
#include "railway/step.h"
#include "railway/common/texts.h"
#include "railway/section/topology.h"

#include "builtin_fixture.h"
#include "scripted_dispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace railway {
namespace {

// Station 2 (Н-Вартовск II): stopping marks 904.600 km (even) and 903.650 km
// (odd), their midpoint 9041250 dm.
constexpr int kSt = 2;
constexpr std::int32_t kMarkChet = 9046000, kMarkNechet = 9036500, kSeredina = 9041250;

// Records the boxes; may run something while box k (from 0) is open.
class Raciya final : public IDialogs {
public:
    std::vector<BoxRequest> shown;
    int k = -1;
    std::function<void()> vnutri;
    bool Show(const BoxRequest& box) override {
        shown.push_back(box);
        if (vnutri && static_cast<int>(shown.size()) - 1 == k) vnutri();
        return true;
    }
};

struct Uchastok {
    Sim sim;
    Raciya dialogs;
    Uchastok() {
        if (!testing::LoadBuiltinSection(sim)) throw std::runtime_error("built-in section");
        sim.S.dialogs = &dialogs;
        UstVremya(sim.Clock, 7, 5, 0, 0);
    }
    TRec_Poezd& Poezd(int vid, int nomer, std::int32_t polog, int napr = 1) {
        auto r = std::make_unique<TRec_Poezd>();
        r->Vid = static_cast<std::uint8_t>(vid);
        r->Nomer = static_cast<std::uint16_t>(nomer);
        r->Napr = static_cast<std::uint8_t>(napr);
        r->Polog = polog;
        r->St_Nazn = napr == 1 ? 12 : 1;
        return sim.M.Poezd.Add(std::move(r));
    }
    PoezdVSpiske V(const TRec_Poezd& t) const { return {&t, t.Nomer}; }
};

// Near means within 5 km of the midpoint of the stopping marks, 5 km itself
// not; trains of kinds 1-4 by ascending number, shunting engines apart,
// queued trains and standing cars left out.
TEST(DriverOrder, TrainsNearTheStation) {
    Uchastok u;
    u.Poezd(1, 4444, kSeredina + 49999);
    u.Poezd(2, 11, kSeredina - 49999);
    u.Poezd(2, 601, kSeredina + 50000);  // 5 km: not near
    u.Poezd(2, 603, kSeredina - 50000);
    u.Poezd(4, 222, kSeredina);
    u.Poezd(5, 8001, kSeredina + 100);
    u.Poezd(6, 2001, kSeredina);
    u.Poezd(0, 2003, kSeredina);
    u.Poezd(5, 8003, kSeredina - 100);
    const SpisokUStanzii s = Spisok_Poezdov(u.sim, kSt);
    std::vector<int> nomera, manevr;
    for (const PoezdVSpiske& p : s.poezda) nomera.push_back(p.nomer);
    for (const PoezdVSpiske& p : s.manevr) manevr.push_back(p.nomer);
    EXPECT_EQ(nomera, (std::vector<int>{11, 222, 4444}));
    EXPECT_EQ(manevr, (std::vector<int>{8001, 8003}));
    EXPECT_TRUE(Spisok_Poezdov(u.sim, 5).poezda.empty());
}

// The refusals in their order, each changing nothing; and the orders that
// pass them.
TEST(DriverOrder, RefusalsAndAcceptedOrders) {
    struct Sluchai {
        const char* chto;
        int vid, nomer, napr;
        std::int32_t polog;
        int treb, st_ost, vibor;
        const char* otkaz;  // nullptr: the order is carried out
    };
    const std::int32_t pered = kMarkNechet + 1000;  // an odd train before the odd mark
    const Sluchai sl[] = {
        {"freight", 1, 2001, 1, pered, 120, 0, 3,
         "У грузовых поездов и локомотивов резервом\rнет промежуточных тех. стоянок."},
        {"light engine", 4, 4001, 1, pered, 120, 0, 3,
         "У грузовых поездов и локомотивов резервом\rнет промежуточных тех. стоянок."},
        {"suburban by number", 3, 6001, 1, pered, 120, 0, 3, "У пригородных поездов нет\rпромежуточных тех. стоянок."},
        {"above 900", 3, 901, 1, pered, 120, 0, 3, "У пригородных поездов нет\rпромежуточных тех. стоянок."},
        {"900 is a passenger train here", 2, 900, 1, pered, 120, 0, 3, nullptr},
        {"stop moved elsewhere already", 2, 601, 1, pered, 120, 5, 3, "Приказ на отмену тех. стоянки уже дан."},
        {"stop moved here: moved on", 2, 601, 1, pered, 0, kSt, 3, nullptr},
        {"odd train past the odd mark", 2, 601, 1, kMarkNechet - 1, 120, 0, 3,
         "601-й уже проследовал стоянку по Н-Вартовску II"},
        {"odd train at the odd mark", 2, 601, 1, kMarkNechet, 120, 0, 3, nullptr},
        {"even train past the even mark", 2, 602, 0, kMarkChet + 1, 120, 0, 1,
         "602-й уже проследовал стоянку по Н-Вартовску II"},
        {"even train, stop moved to station 1", 2, 602, 0, kMarkChet, 120, 0, 1, nullptr},
        {"no stop here (601 passes station 2)", 2, 601, 1, pered, 0, 0, 3,
         "У 601-го нет тех. стоянки по Н-Вартовску II\rили поезд опаздывает"},
        {"no station chosen", 2, 601, 1, pered, 120, 0, 0, "Необходимо выбрать станцию."},
        {"this station", 2, 601, 1, pered, 120, 0, kSt, "Указанной станции нет по ходу движения поезда"},
        {"a station behind", 2, 601, 1, pered, 120, 0, 1, "Указанной станции нет по ходу движения поезда"},
        {"beyond the destination", 2, 601, 1, pered, 120, 0, 13, "Указанной станции нет по ходу движения поезда"},
        {"over a timetable stop at Мегион", 2, 601, 1, pered, 120, 0, 4,
         "Неверно выбрана станция для переноса тех. стоянки,\rт.к. есть графиковая стоянка по Мегиону"},
    };
    for (const Sluchai& s : sl) {
        SCOPED_TRACE(s.chto);
        Uchastok u;
        TRec_Poezd& t = u.Poezd(s.vid, s.nomer, s.polog, s.napr);
        t.Treb_Stoyanka = static_cast<std::uint16_t>(s.treb);
        t.St_Ostanovki = static_cast<std::uint8_t>(s.st_ost);
        t.Do_Ostanovki = 777;
        u.sim.Nom_Prikaza = 41;
        const bool vipolnen = Prikaz_Mashinistu(u.sim, kSt, u.V(t), s.vibor);
        if (s.otkaz) {
            EXPECT_FALSE(vipolnen);
            ASSERT_EQ(u.dialogs.shown.size(), 1u);
            EXPECT_EQ(u.dialogs.shown[0].text, s.otkaz);
            EXPECT_EQ(u.dialogs.shown[0].caption, "Ошибка!");
            EXPECT_EQ(u.dialogs.shown[0].icon, BoxIcon::Error);
            EXPECT_TRUE(u.dialogs.shown[0].systemModal);
            EXPECT_EQ(u.sim.Nom_Prikaza, 41);
            EXPECT_EQ(t.St_Ostanovki, s.st_ost);
            EXPECT_EQ(t.Treb_Stoyanka, s.treb);
            EXPECT_EQ(t.Do_Ostanovki, 777);
        } else {
            EXPECT_TRUE(vipolnen);
            EXPECT_EQ(u.dialogs.shown.size(), 5u);
            EXPECT_EQ(u.sim.Nom_Prikaza, 42);
            EXPECT_EQ(t.St_Ostanovki, s.vibor);
            EXPECT_EQ(t.Treb_Stoyanka, 0);
            EXPECT_EQ(t.Do_Ostanovki, 0);
        }
    }
}

// The conversation word for word: the dispatcher's radio boxes and the
// driver's answers, all on the radio, the order numbered one above the last
// (255 wraps to 0), the hour without and the minute with a leading zero.
TEST(DriverOrder, RadioConversationWithTheNumberedOrder) {
    for (const int posl : {0, 255}) {
        SCOPED_TRACE(posl);
        Uchastok u;
        TRec_Poezd& t = u.Poezd(2, 601, kMarkNechet + 1000);
        t.Treb_Stoyanka = 60;
        u.sim.Nom_Prikaza = static_cast<std::uint8_t>(posl);
        ASSERT_TRUE(Prikaz_Mashinistu(u.sim, kSt, u.V(t), 3));
        const std::string nom = posl == 0 ? "1" : "0";
        const std::string prikaz = "Время 7 час. 05 мин. Машинисту поезда №601, приказ №" + nom +
                                   ". Технологическая стоянка по Н-Вартовску II отменяется. Переносится на Мегион. "
                                   "ДНЦ ___________.";
        const std::vector<std::string> ozhid = {"Машинист поезда №601!", "Слушаю машинист 601-го.",
                                                "Запишите приказ. " + prikaz, "Понятно. " + prikaz,
                                                "Верно. Выполняйте."};
        ASSERT_EQ(u.dialogs.shown.size(), ozhid.size());
        for (std::size_t i = 0; i < ozhid.size(); ++i) {
            EXPECT_EQ(u.dialogs.shown[i].text, ozhid[i]) << i;
            EXPECT_EQ(u.dialogs.shown[i].caption, "Рация") << i;
            EXPECT_TRUE(u.dialogs.shown[i].systemModal) << i;
            EXPECT_TRUE(u.dialogs.shown[i].stepsRunUnder) << i;
        }
        // The dispatcher's boxes carry the exclamation icon, the driver's the note's.
        EXPECT_EQ(u.dialogs.shown[0].icon, BoxIcon::Warning);
        EXPECT_EQ(u.dialogs.shown[1].icon, BoxIcon::Information);
        EXPECT_EQ(u.sim.Nom_Prikaza, posl == 0 ? 1 : 0);
        EXPECT_EQ(t.St_Ostanovki, 3);
    }
}

// The train runs on under the radio boxes.  Past this station's stop
// meanwhile, the order still moves the stop on; past the station the stop
// is moved to, it would be moved behind the train (and every stop further
// on would be lost): the order ends with a refusal and the train keeps its
// stops.
TEST(DriverOrder, ATrainThatRunsOnUnderTheBoxes) {
    struct Sluchai {
        const char* chto;
        int k;          // the box under which it runs on
        int kuda;       // 0 past this station's odd mark, 1 past Мегион's
        bool prikaz;    // the order is carried out
    };
    const Sluchai sl[] = {
        {"past this station's stop under the call", 0, 0, true},
        {"past Мегион under the last box", 4, 1, false},
        {"past Мегион under the dictation", 2, 1, false},
    };
    for (const Sluchai& s : sl) {
        SCOPED_TRACE(s.chto);
        Uchastok u;
        TRec_Poezd& t = u.Poezd(2, 601, kMarkNechet + 1000);
        t.Treb_Stoyanka = 60;
        const std::int32_t megion = u.sim.M.Stanz.GetItem(3).Ost_Nechet * 10;
        u.dialogs.k = s.k;
        u.dialogs.vnutri = [&] { t.Polog = s.kuda == 0 ? kMarkNechet - 1 : megion - 1; };
        EXPECT_EQ(Prikaz_Mashinistu(u.sim, kSt, u.V(t), 3), s.prikaz);
        ASSERT_EQ(u.dialogs.shown.size(), s.prikaz ? 5u : 6u);
        if (s.prikaz) {
            EXPECT_EQ(t.St_Ostanovki, 3);
            EXPECT_EQ(t.Treb_Stoyanka, 0);
        } else {
            EXPECT_EQ(u.dialogs.shown.back().text, "601-й уже проследовал стоянку по Мегиону");
            EXPECT_EQ(u.dialogs.shown.back().caption, "Ошибка!");
            EXPECT_EQ(t.St_Ostanovki, 0);
            EXPECT_EQ(t.Treb_Stoyanka, 60);
        }
    }
}

// The train is taken from the list made when the dialog was shown: one
// that has left the line since, become standing cars, turned round into
// another train in the same record, or done so while a radio box was open
// is refused and nothing is written to freed memory or to the other train.
// The order number is spent once the order has been dictated.
TEST(DriverOrder, TrainGoneBeforeOrDuringTheOrder) {
    enum Kak { Ushel, Stoyashie, Drugoi };  // left the line; standing cars; another number
    struct Sluchai {
        const char* chto;
        int k;              // the box open when the train goes; -1 before OK
        Kak kak;
        int korobok;        // boxes shown, the refusal included
        int nom_prikaza;
    };
    const Sluchai sl[] = {
        {"left before OK", -1, Ushel, 1, 7},
        {"standing cars before OK", -1, Stoyashie, 1, 7},
        {"turned round into another train before OK", -1, Drugoi, 1, 7},
        {"left under the call", 0, Ushel, 2, 7},
        {"left under the driver's answer", 1, Ushel, 3, 7},
        {"turned round under the driver's answer", 1, Drugoi, 3, 7},
        {"left under the dictation", 2, Ushel, 4, 8},
        {"cut off under the repetition", 3, Stoyashie, 5, 8},
        {"turned round under the last box", 4, Drugoi, 6, 8},
        {"left under the last box", 4, Ushel, 6, 8},
    };
    for (const Sluchai& s : sl) {
        SCOPED_TRACE(s.chto);
        Uchastok u;
        u.Poezd(1, 2001, kSeredina);
        TRec_Poezd& t = u.Poezd(2, 601, kMarkNechet + 1000);
        t.Treb_Stoyanka = 60;
        u.sim.Nom_Prikaza = 7;
        const PoezdVSpiske v = Spisok_Poezdov(u.sim, kSt).poezda.at(0);  // 601 before 2001
        ASSERT_EQ(v.poezd, &t);
        auto uhod = [&] {
            if (s.kak == Stoyashie)
                u.sim.M.Poezd.GetItem(1).Vid = 6;
            else if (s.kak == Drugoi)
                u.sim.M.Poezd.GetItem(1).Nomer = 602;
            else
                u.sim.M.Poezd.Delete(1);
        };
        if (s.k < 0)
            uhod();
        else {
            u.dialogs.k = s.k;
            u.dialogs.vnutri = uhod;
        }
        EXPECT_FALSE(Prikaz_Mashinistu(u.sim, kSt, v, 3));
        ASSERT_EQ(static_cast<int>(u.dialogs.shown.size()), s.korobok);
        EXPECT_EQ(u.dialogs.shown.back().text, "Поезда №601 больше нет на участке.");
        EXPECT_EQ(u.dialogs.shown.back().caption, "Ошибка!");
        EXPECT_EQ(u.sim.Nom_Prikaza, s.nom_prikaza);
        if (s.kak != Ushel) {
            EXPECT_EQ(u.sim.M.Poezd.GetItem(1).St_Ostanovki, 0);
            EXPECT_EQ(u.sim.M.Poezd.GetItem(1).Treb_Stoyanka, 60);
        }
    }
}

// The built-in section's own timetable and plan on 2 January: 614 comes
// from Сургут with a technical stop at Почекуйка (12:19-12:21) and passes
// Сурмятин at 12:32.  The scripted dispatcher sets the routes.  As 614
// comes near Почекуйка the dispatcher orders its driver to make the stop at
// Сурмятин instead: the radio conversation with order number 1, and the
// train runs through Почекуйка and stands at Сурмятин until its time there.
// Without the order it stops at Почекуйка and runs through Сурмятин.
TEST(DriverOrder, AnOrderToATimetableTrainOfTheBuiltInSection) {
    constexpr int kPochekuika = 10, kSurmyatin = 9, kVachYagun = 8;
    for (const bool prikaz : {true, false}) {
        SCOPED_TRACE(prikaz ? "the order given" : "no order");
        Sim sim;
        ASSERT_TRUE(testing::LoadBuiltinSection(sim));
        testing::Dispetcher d(sim);
        sim.S.defaultRandom.SetSeed(1);
        // No delays on the approach: 614 enters on time.
        sim.Nastroiki.Sr_Opozd_Pass = 0;
        sim.Nastroiki.Sr_Opozd_Gruz = 0;
        sim.Clock.Den = 2;
        sim.Clock.Mesyac = 1;
        UstVremya(sim.Clock, 11, 30, 0, 0);
        StartClock(sim);

        // Until 614 is listed near Почекуйка.
        PoezdVSpiske v;
        for (long long i = 0; i < 2 * 36000 && !v.poezd; ++i) {
            d.Shag();
            for (const PoezdVSpiske& p : Spisok_Poezdov(sim, kPochekuika).poezda)
                if (p.nomer == 614) v = p;
        }
        ASSERT_NE(v.poezd, nullptr) << "614 never came near Почекуйка";
        ASSERT_EQ(NaitiPoezd(sim, v)->Vid, 2);

        if (prikaz) {
            const std::size_t bylo = d.korobki.size();
            const std::string vremya = "Время " + std::to_string(sim.Clock.Chas) + " час. " +
                                       Dop_Sleva(std::to_string(sim.Clock.Min), "0", 2) + " мин. ";
            ASSERT_TRUE(Prikaz_Mashinistu(sim, kPochekuika, v, kSurmyatin));
            const std::string tekst = vremya +
                                      "Машинисту поезда №614, приказ №1. Технологическая стоянка по Почекуйке "
                                      "отменяется. Переносится на Сурмятин. ДНЦ ___________.";
            const std::vector<std::string> ozhid = {"Машинист поезда №614!", "Слушаю машинист 614-го.",
                                                    "Запишите приказ. " + tekst, "Понятно. " + tekst,
                                                    "Верно. Выполняйте."};
            std::vector<std::string> teksty;
            for (std::size_t k = bylo; k < d.korobki.size(); ++k) teksty.push_back(d.korobki[k].text);
            EXPECT_EQ(teksty, ozhid);
            EXPECT_EQ(sim.Nom_Prikaza, 1);
            EXPECT_EQ(NaitiPoezd(sim, v)->St_Ostanovki, kSurmyatin);
        }

        // On until its head reaches Вач - Ягун: where it stood, and when it
        // left Сурмятин.
        int stoyal10 = 0, stoyal9 = 0, ushel9 = -1;
        for (long long i = 0; i < 36000; ++i) {
            d.Shag();
            const TRec_Poezd* t = NaitiPoezd(sim, v);
            ASSERT_NE(t, nullptr);
            if (sim.Clock.Desyat_Sek != 0) continue;
            const int st = Stanz_Put_Sekz(sim, t->Sekz_Gol, 1);
            if (st == kVachYagun) break;
            if (t->Skor == 0) {
                stoyal10 += st == kPochekuika;
                stoyal9 += st == kSurmyatin;
            } else if (st == kSurmyatin && stoyal9 > 0 && ushel9 < 0) {
                ushel9 = 60 * sim.Clock.Chas + sim.Clock.Min;
            }
        }
        if (prikaz) {
            EXPECT_EQ(stoyal10, 0) << "614 stood at Почекуйка";
            EXPECT_GT(stoyal9, 60) << "614 did not stop at Сурмятин";
            EXPECT_GE(ushel9, 12 * 60 + 32) << "614 left Сурмятин before its time";
            EXPECT_EQ(NaitiPoezd(sim, v)->St_Ostanovki, 0);
        } else {
            EXPECT_GT(stoyal10, 30) << "614 made no stop at Почекуйка";
            EXPECT_EQ(stoyal9, 0) << "614 stood at Сурмятин";
            EXPECT_EQ(sim.Nom_Prikaza, 0);
        }
        for (const std::string& o : d.Oshibki()) ADD_FAILURE() << o;
    }
}

}  // namespace
}  // namespace railway
