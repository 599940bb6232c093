// A plan train run over the test section by the whole simulation step, its
// thread drawn by the graph window as it goes: the stub where it first
// stands at its origin, the crossing of station 1 and the slope to station
// 2 with its number along it, the lateness mark, the stand at station 2 as a
// horizontal on its track's row, and the arrival on station 3's track.
#include "graph_fixture.h"

#include "railway/state/clock.h"
#include "railway/sheets/graph_sheet.h"
#include "railway/interlocking/interlocking.h"
#include "railway/step.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace graphs_test;
using namespace railway;

int Minuta(const Sim& sim) { return sim.Clock.Chas * 60 + sim.Clock.Min; }

// 601 due at station 2 at 07:55 and to leave at 08:10: it comes some
// minutes late and stands there a while.
std::string SRannimPribytiem() {
    std::string text = railway::testing::kTestSectionText;
    const std::string old = "2, 822, 824";
    text.replace(text.find(old), old.size(), "2, 755, 810");
    return text;
}

TEST(ThreadRun, APlanTrainOverTheTestSection) {
    Grafiki g("molk_thread_run", SRannimPribytiem());
    Sim& sim = g.sim;
    sim.Nastroiki.Sr_Opozd_Pass = 0;
    sim.Nastroiki.Sr_Opozd_Gruz = 0;
    UstVremya(sim.Clock, 7, 40, 0, 0);
    StartClock(sim);
    for (int i = 0; i < 2; ++i) Takt(sim);
    ASSERT_FALSE(sim.M.Ocheredi[0].Poezda.empty());
    TRec_Poezd* t = sim.M.Ocheredi[0].Poezda[0];
    ASSERT_EQ(t->Nomer, 601);

    // Each change of the thread's state, at the x of its minute.
    int nachalo = -1, otpr1 = -1, prib2 = -1, otpr2 = -1;
    std::uint8_t sost = 0;
    auto shag = [&] {
        Takt(sim);
        if (t->Vid == 0) return;
        if (t->Sekz_Gol == ts::St2_I && t->Skor == 0 && t->Treb_Stoyanka > 0 && t->Stoyanka > t->Treb_Stoyanka)
            t->Treb_Stoyanka = 0;  // the dispatcher sends it on from station 2
        if (nachalo < 0 && t->GID_X != 0) nachalo = t->GID_X;
        if (t->GID_Sost == sost) return;
        const int x = XMinut(Minuta(sim));
        if (sost == 2 && t->GID_Sost == 0) (otpr1 < 0 ? otpr1 : otpr2) = x;
        if (t->GID_Sost == 2 && otpr1 >= 0 && prib2 < 0) prib2 = x;
        sost = t->GID_Sost;
    };
    while (t->Vid == 0 && Minuta(sim) < 8 * 60) shag();
    ASSERT_EQ(t->Vid, 2) << "did not enter";
    // The routes: out of station 1, through station 2, into station 3.
    const int marshruty[][3] = {{1, 31, 41}, {2, 11, 21}, {2, 31, 41}, {3, 11, 21}};
    for (const auto& m : marshruty) {
        VibrStanz(sim, m[0]);
        UstRejim(sim, false, false, false);
        NajatieKnopki(sim, m[1]);
        NajatieKnopki(sim, m[2]);
        for (int i = 0; i < 300; ++i) shag();
    }
    bool doehal = false;
    for (long long i = 0; i < 90 * 600 && !doehal; ++i) {
        shag();
        doehal = otpr2 >= 0 && t->GID_Sost == 2 && t->GID_Y == g.VV(ts::St3_I, 1);
    }
    ASSERT_GT(nachalo, 0) << "no thread begun";
    ASSERT_TRUE(doehal) << "departed " << otpr1 << ", at station 2 " << prib2 << ", departed " << otpr2 << "; now at "
                        << t->Sekz_Gol;
    for (const auto& b : g.dialogs.shown) ADD_FAILURE() << b.text;
    const QImage& img = g.GID();

    // The stub: 30 px along track I's row (91) before the first point, with
    // the number above its start.
    for (int x = nachalo - 30; x < nachalo; ++x) EXPECT_EQ(Px(img, x, 91), kVgaRed) << x;
    EXPECT_GT(Schet(img, Korobka(kShriftNitki, nachalo - 30, 79, QStringLiteral("601")), kVgaRed), 15);
    // Standing until the departure, then down across the rest of the station
    // (tracks 2 and 3, to 113) and the departure stub.
    EXPECT_EQ(Px(img, (nachalo + otpr1) / 2, 91), kVgaRed);
    EXPECT_EQ(Px(img, otpr1, 100), kVgaRed);
    EXPECT_EQ(Px(img, otpr1, 110), kVgaRed);
    // The slope from the stub's end (otpr1 + 3, 125) to station 2's top (233),
    // with the number along it: station 2's code is even.
    const double x0 = otpr1 + 3, y0 = 125, x1 = prib2, y1 = 233;
    for (double f : {0.25, 0.5, 0.75}) {
        const int x = static_cast<int>(std::lround(x0 + f * (x1 - x0))), y = static_cast<int>(std::lround(y0 + f * (y1 - y0)));
        EXPECT_GT(Schet(img, QRect(x - 1, y - 1, 3, 3), kVgaRed), 0) << f;
    }
    const double tt = std::atan2(x1 - x0, y1 - y0);
    const int xm = static_cast<int>((x0 + x1) / 2 + 27 * std::cos(tt)), ym = static_cast<int>((y0 + y1) / 2 - 27 * std::sin(tt));
    EXPECT_GT(Schet(img, QRect(xm - 15, ym - 15, 30, 30), kVgaRed), 15) << "the number along the slope";
    // Late at station 2: the mark in its yellow ellipse above the arrival.
    EXPECT_GT(Schet(img, QRect(prib2, 233 - 26, 30, 15), kVgaYellow), 20);
    // The stand at station 2 on track I's row (244), from arrival to departure.
    ASSERT_GT(otpr2, prib2 + 2);
    for (int x = prib2 + 1; x < otpr2; ++x) EXPECT_EQ(Px(img, x, 244), kVgaRed) << x;
    // On to station 3's track I, where it stands.
    EXPECT_EQ(Px(img, otpr2, 250), kVgaRed);
    EXPECT_EQ(t->GID_Y, 356);
    EXPECT_EQ(Px(img, t->GID_X, 350), kVgaRed) << "down from station 3's top onto track I's row";
}

}  // namespace
