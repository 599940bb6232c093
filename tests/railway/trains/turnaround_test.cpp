// Turning a standing train round and uncoupling its locomotive, on the test
// section.  Section 4 (switch 2) is 50 m long; 7 and 8 are stretch sections
// of 1600 and 1400 m.
#include "railway/trains/turnaround.h"

#include "railway/interlocking/indication.h"
#include "railway/section/topology.h"

#include "test_section.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace railway {
namespace {

namespace ts = testing::ts;

class Turnaround : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::LoadTestSection(sim));
        sim.S.dialogs = &dialogs;
        sim.S.random = &rnd;
        sim.S.graphs = &grafiki;
    }
    TRec_Poezd& Poezd(int napr, int gol, int do_gol, int hv, int do_hv, int dlina) {
        auto r = std::make_unique<TRec_Poezd>();
        r->Vid = 2;
        r->Nomer = 601;
        r->Napr = static_cast<std::uint8_t>(napr);
        r->Sekz_Gol = static_cast<std::uint16_t>(gol);
        r->Do_Konca_Gol = static_cast<std::uint16_t>(do_gol);
        r->Sekz_Hv = static_cast<std::uint16_t>(hv);
        r->Do_Konca_Hv = static_cast<std::uint16_t>(do_hv);
        r->Dlina = static_cast<std::uint16_t>(dlina);
        r->Polog = 500000;
        return sim.M.Poezd.Add(std::move(r));
    }

    Sim sim;
    RecordingDialogs dialogs;
    testing::FixedRandom rnd{4};
    testing::ZapisGrafikov grafiki;
};

TEST_F(Turnaround, TheTrainIsMeasuredFromItsOtherEnd) {
    struct Case {
        const char* what;
        int napr, gol, do_gol, hv, do_hv, dlina;
        int gol2, do_gol2, hv2, do_hv2;
        std::int32_t polog2;
        std::vector<int> mezhdu;  // the sections between head and tail
    };
    const Case cases[] = {
        {"100 dm in a 500 dm section", 1, ts::St1_Sw2, 20, ts::St1_Sw2, 120, 100, ts::St1_Sw2, 380, ts::St1_Sw2, 480,
         500000 + 100, {}},
        {"an even train", 0, ts::St1_Sw2, 20, ts::St1_Sw2, 120, 100, ts::St1_Sw2, 380, ts::St1_Sw2, 480, 500000 - 100, {}},
        {"over two sections", 1, 8, 13000, 7, 2000, 3000, 7, 14000, 8, 1000, 500000 + 3000, {}},
        // 1000 dm in 8, all of 7 (16000 dm), 2000 dm of 6.
        {"over three sections", 1, 8, 13000, 6, 2000, 19000, 6, 13000, 8, 1000, 500000 + 19000, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& s : sim.M.Sekziya) s.Napr = static_cast<std::uint8_t>(c.napr);
        TRec_Poezd& t = Poezd(c.napr, c.gol, c.do_gol, c.hv, c.do_hv, c.dlina);
        Razvorot(sim, t);
        EXPECT_EQ(t.Napr, 1 - c.napr);
        EXPECT_EQ(t.Sekz_Gol, c.gol2);
        EXPECT_EQ(t.Do_Konca_Gol, c.do_gol2);
        EXPECT_EQ(t.Sekz_Hv, c.hv2);
        EXPECT_EQ(t.Do_Konca_Hv, c.do_hv2);
        EXPECT_EQ(t.Polog, c.polog2);
        EXPECT_EQ(sim.M.Sekziya.GetItem(c.gol).Napr, 1 - c.napr);
        EXPECT_EQ(sim.M.Sekziya.GetItem(c.hv).Napr, 1 - c.napr);
        for (int s : c.mezhdu) EXPECT_EQ(sim.M.Sekziya.GetItem(s).Napr, 1 - c.napr) << "section " << s;
        EXPECT_EQ(sim.M.Sekziya.GetItem(9).Napr, c.napr) << "a section beyond the train was flipped";
        EXPECT_TRUE(dialogs.shown.empty());
        sim.M.Poezd.Clear();
    }
}

TEST_F(Turnaround, RefusalsLeaveTheTrainAsItWas) {
    struct Case {
        const char* what;
        int skor, gol, hv;
        const char* text;
        bool changes;
    };
    const Case cases[] = {
        {"moving", 10, 8, 8, "п/п Razvorot - попытка развернуть поезд №601 на скорости", false},
        {"tail not behind the head", 0, 8, ts::St2_I,
         "п/п Razvorot - Ошибка при вычислении следующей секции (поезд №601, секция - 000Bh)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        const int pauses = sim.S.defaultPause.count;
        TRec_Poezd& t = Poezd(1, c.gol, 1000, c.hv, 2000, 500);
        t.Skor = static_cast<std::uint16_t>(c.skor);
        Razvorot(sim, t);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, c.text);
        EXPECT_EQ(sim.S.defaultPause.count, pauses + 1);
        EXPECT_EQ(t.Napr, c.changes ? 0 : 1);
        sim.M.Poezd.Clear();
    }
}

TEST_F(Turnaround, UncouplingTheLocomotive) {
    struct Case {
        const char* what;
        int dlina, ves, cars;
        int lok_dlina, lok_ves, lok_skor_max, vagony_dlina, vagony_ves;
    };
    const Case cases[] = {
        {"the locomotive alone", 700, 50, 0, 360, 0, 167, 340, 50},
        {"with two cars", 2000, 20, 2, 640, 3, 111, 1360, 17},
        // 4060 / 7840 x 28 is exactly 14.5: to the even 14 (in floating
        // point the quotient comes out a little above the half).
        {"a half of the weight, to the even below", 7840, 28, 29, 4420, 14, 111, 3420, 14},
        // 5880 / 8400 x 45 is exactly 31.5: to the even 32 (in floating point
        // a little below the half).
        {"a half of the weight, to the even above", 8400, 45, 42, 6240, 32, 111, 2160, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grafiki = testing::ZapisGrafikov{};
        TRec_Poezd& t = Poezd(1, 7, 1000, 7, 1000 + c.dlina, c.dlina);
        t.Ves = static_cast<std::uint8_t>(c.ves);
        TRec_Poezd* lok = Otcepka(sim, t, c.cars);
        ASSERT_NE(lok, nullptr);
        EXPECT_EQ(&sim.M.Poezd.GetItem(static_cast<long long>(sim.M.Poezd.Count()) - 1), lok);
        EXPECT_EQ(lok->Vid, 5);
        EXPECT_EQ(lok->Tip, kTipOtcep);
        EXPECT_EQ(lok->Napr, 1);
        EXPECT_EQ(lok->Dlina, c.lok_dlina);
        EXPECT_EQ(lok->Ves, c.lok_ves);
        EXPECT_EQ(lok->Skor_Max, c.lok_skor_max);
        EXPECT_EQ(lok->Sekz_Gol, 7);
        EXPECT_EQ(lok->Sekz_Hv, 7);
        EXPECT_EQ(lok->Do_Konca_Gol, 1000);
        EXPECT_EQ(lok->Do_Konca_Hv, 1000 + c.lok_dlina);
        EXPECT_EQ(lok->Polog, 500000);
        EXPECT_EQ(lok->Faza, 5);
        EXPECT_EQ(lok->Zapas_Par, 4 + 5);
        EXPECT_EQ(lok->Ogr_Par, lok->Zapas_Par);
        EXPECT_EQ(lok->Shag_Torm, 2);
        EXPECT_EQ(lok->Nomer, 0);
        EXPECT_EQ(t.Vid, 6);
        EXPECT_EQ(t.Dlina, c.vagony_dlina);
        EXPECT_EQ(t.Ves, c.vagony_ves);
        EXPECT_EQ(t.Do_Konca_Gol, 1000 + c.lok_dlina);
        EXPECT_EQ(t.Do_Konca_Hv, 1000 + c.dlina) << "the cars' tail stays where it was";
        EXPECT_EQ(t.Polog, 500000 + c.lok_dlina) << "the cars' front is behind the cut";
        ASSERT_EQ(grafiki.ubrano_vid.size(), 1u);
        EXPECT_EQ(grafiki.ubrano_vid[0], 2) << "the band is removed while the train is still a train";
        EXPECT_EQ(grafiki.dobavleno, 1);
        EXPECT_TRUE(dialogs.shown.empty());
        sim.M.Poezd.Clear();
    }
}

TEST_F(Turnaround, UncouplingRefusals) {
    struct Case {
        const char* what;
        int skor, hv, cars, dlina;
        const char* text;
    };
    const Case cases[] = {
        {"moving", 5, 7, 0, 2000, "п/п Otcepka - попытка отцепить локомотив от поезда №601 на скорости"},
        {"head and tail apart", 0, 6, 0, 2000,
         "п/п Otcepka - при отцепке локомотива голова и хвост состава находятся на разных секциях"},
        {"all 71 cars", 0, 7, 71, 71 * 140, "п/п Otcepka - длина отцепа больше или равна длине состава"},
        {"a cut as long as the train", 0, 7, 2, 640, "п/п Otcepka - длина отцепа больше или равна длине состава"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.shown.clear();
        const int pauses = sim.S.defaultPause.count;
        TRec_Poezd& t = Poezd(1, 7, 1000, c.hv, 1000 + c.dlina, c.dlina);
        t.Skor = static_cast<std::uint16_t>(c.skor);
        EXPECT_EQ(Otcepka(sim, t, c.cars), nullptr);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, c.text);
        EXPECT_EQ(sim.S.defaultPause.count, pauses + 1);
        EXPECT_EQ(t.Vid, 2);
        EXPECT_EQ(t.Dlina, c.dlina);
        EXPECT_EQ(sim.M.Poezd.Count(), 1u);
        sim.M.Poezd.Clear();
    }
}

// Coupling the locomotive back on undoes the uncoupling: the train stands
// where it stood, as long as it was, in the cars' direction, with their
// weight and consist, under the number, origin and destination given; the
// two records leave the list and the train is appended with its band.
TEST_F(Turnaround, CouplingTheLocomotiveBackOn) {
    for (int napr : {0, 1}) {
        SCOPED_TRACE(napr == 0 ? "even" : "odd");
        grafiki = testing::ZapisGrafikov{};
        TRec_Poezd& t = Poezd(napr, 7, 1000, 7, 1000 + 7000, 7000);
        t.Vid = 1;
        t.Ves = 40;
        t.Tip = 4;
        TRec_Poezd* lok = Otcepka(sim, t, 0);
        ASSERT_NE(lok, nullptr);
        UstSostSekz(sim, 7, kSekzSvobodna);
        UstSostSekz(sim, 7, napr == 0 ? kSekzZanChet : kSekzZanNechet);
        grafiki = testing::ZapisGrafikov{};
        TRec_Poezd* p = Scepka(sim, t, *lok, 2014, 5, 1);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(sim.M.Poezd.Count(), 1u) << "the cars and the engine are gone";
        EXPECT_EQ(&sim.M.Poezd.GetItem(0), p);
        EXPECT_EQ(p->Vid, 1);
        EXPECT_EQ(p->Napr, napr);
        EXPECT_EQ(p->Nomer, 2014);
        EXPECT_EQ(p->St_Otpr, 5);
        EXPECT_EQ(p->St_Nazn, 1);
        EXPECT_EQ(p->Dlina, 7000);
        EXPECT_EQ(p->Ves, 40);
        EXPECT_EQ(p->Tip, 4);
        EXPECT_EQ(p->Sekz_Gol, 7);
        EXPECT_EQ(p->Sekz_Hv, 7);
        EXPECT_EQ(p->Do_Konca_Gol, 1000);
        EXPECT_EQ(p->Do_Konca_Hv, 8000);
        EXPECT_EQ(p->Polog, 500000);
        EXPECT_EQ(p->Skor, 0);
        EXPECT_EQ(p->Stoyanka, 0) << "it stands its first second anew";
        EXPECT_EQ(p->Skor_Max, 222);
        EXPECT_EQ(sim.M.Sekziya.GetItem(7).Sost, 1);
        EXPECT_EQ(sim.M.Sekziya.GetItem(7).Napr, napr);
        ASSERT_EQ(grafiki.ubrano_vid.size(), 1u);
        EXPECT_EQ(grafiki.ubrano_vid[0], 5) << "the engine's band removed while it is an engine";
        EXPECT_EQ(grafiki.dobavleno, 1);
        EXPECT_TRUE(dialogs.shown.empty()) << "the section was occupied already: no double-occupation box";
        sim.M.Poezd.Clear();
    }
}

TEST_F(Turnaround, CouplingRefusals) {
    struct Case {
        const char* what;
        std::function<void(TRec_Poezd& vagony, TRec_Poezd& lok)> pomeha;
    };
    const Case cases[] = {
        {"the engine moving", [](TRec_Poezd&, TRec_Poezd& l) { l.Skor = 5; }},
        {"the cars moving", [](TRec_Poezd& v, TRec_Poezd&) { v.Skor = 5; }},
        {"not standing cars", [](TRec_Poezd& v, TRec_Poezd&) { v.Vid = 1; }},
        {"not a shunting engine", [](TRec_Poezd&, TRec_Poezd& l) { l.Vid = 4; }},
        {"an engine with cars", [](TRec_Poezd&, TRec_Poezd& l) { l.Dlina = 640; }},
        {"the cars over two sections", [](TRec_Poezd& v, TRec_Poezd&) { v.Sekz_Hv = 6; }},
        {"no room for the locomotive ahead of the cars", [](TRec_Poezd& v, TRec_Poezd&) { v.Do_Konca_Gol = 359; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRec_Poezd& t = Poezd(1, 7, 1000, 7, 8000, 7000);
        TRec_Poezd* lok = Otcepka(sim, t, 0);
        ASSERT_NE(lok, nullptr);
        c.pomeha(t, *lok);
        const TRec_Poezd vagony = t;
        grafiki = testing::ZapisGrafikov{};
        EXPECT_EQ(Scepka(sim, t, *lok, 2014, 5, 1), nullptr);
        EXPECT_EQ(sim.M.Poezd.Count(), 2u);
        EXPECT_EQ(t.Vid, vagony.Vid);
        EXPECT_EQ(t.Dlina, vagony.Dlina);
        EXPECT_EQ(t.Do_Konca_Gol, vagony.Do_Konca_Gol);
        EXPECT_TRUE(grafiki.ubrano.empty());
        EXPECT_EQ(grafiki.dobavleno, 0);
        EXPECT_TRUE(dialogs.shown.empty());
        sim.M.Poezd.Clear();
    }
}

}  // namespace
}  // namespace railway
