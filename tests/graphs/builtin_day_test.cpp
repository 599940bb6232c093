// Six simulated hours on the built-in section from 06:00 with the graph
// windows connected and the tests' scripted dispatcher at the console: the
// formation plan's trains enter at the ends of the section, and every 40
// minutes the test puts an odd train for Сургут on a track of Вач - Ягун;
// the dispatcher's routes, tasks and permissions receive them, pass them
// through and send them on.  Afterwards the executed sheet holds a thread for every
// train that came onto a station track, drawn in its colour from where and
// when it did.
#include "graph_fixture.h"

#include "railway/state/clock.h"
#include "railway/sheets/graph_sheet.h"
#include "railway/load.h"
#include "railway/step.h"
#include "railway/section/topology.h"
#include "railway/sheets/train_threads.h"

#include "scripted_dispatcher.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr int kVachYagunI = 214, kVachYagun2 = 215;

using namespace graphs_test;
using namespace railway;

TEST(BuiltinDay, EveryTrainThatRanHasItsThread) {
    Sim sim;
    railway::testing::Dispetcher d(sim);
    ASSERT_TRUE(LoadSectionFile(sim, std::string(MOLK_BINARY_DIR) + "/run"));
    graphs_test::Papka papka("molk_builtin_day");
    UstVremya(sim.Clock, 6, 0, 0, 0);
    graphs::TForm_GID gid(sim, papka.p);
    graphs::TForm_GDP gdp(sim, gid, papka.p);
    graphs::SvyazGrafikov svyaz(gid, gdp);
    TrainGraphsFanout grafiki;
    grafiki.graphs = {&d, &svyaz};
    sim.S.graphs = &grafiki;
    StartClock(sim);

    // For every train: where it first stood or ran on a station track, and
    // its thread's first point.
    struct Sled {
        int nomer = 0, tip = 0;
        int sekz = 0, stanz = 0, x = 0;  // the first station track, its station, the x of that minute
        int gidX = 0, gidY = 0;
    };
    std::map<const TRec_Poezd*, Sled> sled;
    std::vector<Sled> gotovye;  // of trains that have left the line
    int postavleno = 0;
    for (long long i = 0; i < 6LL * 36000; ++i) {
        d.Shag();
        if (sim.Clock.Desyat_Sek != 5) continue;
        const int min = sim.Clock.Chas * 60 + sim.Clock.Min;
        std::map<const TRec_Poezd*, Sled> est;
        for (std::size_t k = 0; k < sim.M.Poezd.Count(); ++k) {
            const TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(k));
            if (t.Vid < 1 || t.Vid > 5) continue;
            Sled s = sled.count(&t) ? sled[&t] : Sled{};
            if (s.sekz == 0 && Stanz_Put_Sekz(sim, t.Sekz_Gol, 0) > 0) {
                s.nomer = t.Nomer;
                s.tip = t.Tip;
                s.sekz = t.Sekz_Gol;
                s.stanz = Stanz_Put_Sekz(sim, t.Sekz_Gol, 1);
                s.x = XMinut(min);
            }
            if (s.gidX == 0 && t.GID_X != 0) {
                s.gidX = t.GID_X;
                s.gidY = t.GID_Y;
            }
            est[&t] = s;
        }
        for (const auto& [t, s] : sled)
            if (!est.count(t)) gotovye.push_back(s);
        sled = std::move(est);
        if (sim.Clock.Sek == 0 && min % 40 == 0) {
            const int sekz = (min / 40) % 2 ? kVachYagun2 : kVachYagunI;
            if (sim.M.Sekziya.GetItem(sekz).Sost == 0) {
                railway::testing::NovyiPoezd n;
                n.vid = (min / 40) % 3 == 1 ? 2 : 1;
                n.nomer = n.vid == 2 ? 651 + 2 * postavleno : 2101 + 2 * postavleno;
                n.sostav = n.vid == 2 ? 10 : 50;
                n.napr = 1;
                n.sekz = sekz;
                n.do_konca = 30;
                n.polog = 7394500 + 30;  // the track's end at km 739.450
                n.st_otpr = 8;
                n.st_nazn = 12;
                railway::testing::PostavitPoezd(sim, n);
                ++postavleno;
            }
        }
    }
    for (const std::string& o : d.Oshibki()) ADD_FAILURE() << o;

    gid.Obnovit();
    const QImage& img = gid.Image_GID;
    for (const auto& [t, s] : sled) gotovye.push_back(s);
    int ran = 0;
    std::string kto;
    for (const Sled& s : gotovye) {
        if (s.sekz == 0) continue;  // never on a station track: no thread can begin
        ++ran;
        SCOPED_TRACE(std::to_string(s.nomer) + " first on " + std::to_string(s.sekz));
        ASSERT_NE(s.gidX, 0) << "no thread";
        // It begins at the station where the train came onto a track, at that minute.
        EXPECT_GE(s.gidY, gid.Geometriya.Vich_Visoti(s.stanz, 6) - 12);
        EXPECT_LE(s.gidY, gid.Geometriya.Vich_Visoti(s.stanz, 7) + 12);
        EXPECT_GE(s.gidX, s.x);
        EXPECT_LE(s.gidX, s.x + 4);
        // And it is drawn there in the train's colour.
        EXPECT_GT(Schet(img, QRect(s.gidX - 30, s.gidY - 15, 40, 30), Cvet_Tipa(s.tip)), 10);
        kto += std::to_string(s.nomer) + " ";
    }
    EXPECT_GE(postavleno, 8);
    EXPECT_GE(ran, postavleno + 3) << kto;
}

}  // namespace
