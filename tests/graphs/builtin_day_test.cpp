// Six simulated hours on the built-in section with the graph windows
// connected.  The test is the dispatcher: every 40 minutes it puts an odd
// train on a track of Вач - Ягун bound for Сургут, sets its departure there
// and the through runs of Сурмятин, Почекуйка and Силинский from the keypad,
// and gives Сургут's duty officer the reception of each train on a free
// track.  The formation plan runs as well; its trains enter at the ends of
// the section, where the terminal stations receive them.  Afterwards the executed sheet holds a thread for every
// train that came onto a station track, starting where and when it did.
#include "graph_fixture.h"

#include "railway/avto_dsp.h"
#include "railway/clock.h"
#include "railway/graph_sheet.h"
#include "railway/interlocking.h"
#include "railway/load.h"
#include "railway/step.h"
#include "railway/task_checks.h"
#include "railway/topology.h"
#include "railway/track_names.h"
#include "railway/train_threads.h"

#include "train_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using graphs_test::Px;
using namespace railway;

constexpr int kVachYagunI = 214, kVachYagun2 = 215;

struct Dispetcher {
    Sim& sim;
    bool Zanyata(int s) const { return sim.M.Sekziya.GetItem(s).Sost != 0; }
    bool EstMarshrut(int st) const {
        for (const TUst_Marsh& m : sim.M.Ust_Marsh)
            if (m.Stanz == st) return true;
        for (const TKomanda& k : sim.M.Komandi)
            if (k.Stanz == st) return true;
        return false;
    }
    void Marshrut(int st, int k1, int k2) {
        VibrStanz(sim, st);
        UstRejim(sim, false, false, false);
        NajatieKnopki(sim, k1);
        NajatieKnopki(sim, k2);
    }
    const TRec_Poezd* NaSekcii(int s) const {
        for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
            const TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(i));
            if (t.Vid >= 1 && t.Vid <= 5 && t.Sekz_Gol == s) return &t;
        }
        return nullptr;
    }
    // Every five simulated seconds.
    void Shag() {
        // Вач - Ягун: the train that has waited longest leaves first.
        if (!EstMarshrut(8)) {
            const TRec_Poezd* a = NaSekcii(kVachYagunI);
            const TRec_Poezd* b = NaSekcii(kVachYagun2);
            if (a && (!b || a->Stoyanka >= b->Stoyanka))
                Marshrut(8, 31, 41);
            else if (b)
                Marshrut(8, 32, 41);
        }
        for (int st : {9, 10, 11})
            if (!EstMarshrut(st)) Marshrut(st, 11, 41);
        // Сургут receives a train coming over the end of stretch 11 on a free track.
        const TRec_Zadan_DSP& z = sim.M.Zadan_DSP.GetItem(kSlotSurgut0);
        if (z.Put == 0 && (Zanyata(298) || Zanyata(299)) && !Zanyata(300))
            for (int put : {101, 103, 104, 102, 107, 109, 111, 113, 115, 117})
                if (!Zanyata(Konv_Put_Sekz(sim, 12, put)) && Vsp_Zadan_DSP_priem(sim, 12, put, kSlotSurgut0, 299, 298, 1))
                    break;
    }
};

TEST(BuiltinDay, EveryTrainThatRanHasItsThread) {
    Sim sim;
    RecordingDialogs dialogs;
    sim.S.dialogs = &dialogs;
    sim.CheckBox_Dokl = false;
    ASSERT_TRUE(LoadSectionFile(sim, std::string(MOLK_BINARY_DIR) + "/run"));
    graphs_test::Papka papka("molk_builtin_day");
    UstVremya(sim.Clock, 6, 0, 0, 0);
    graphs::TForm_GID gid(sim, papka.p);
    graphs::TForm_GDP gdp(sim, gid, papka.p);
    graphs::SvyazGrafikov svyaz(gid, gdp);
    sim.S.graphs = &svyaz;
    StartClock(sim);
    Dispetcher disp{sim};

    // For every train: where it first stood or ran on a station track, and
    // its thread's first point.
    struct Sled {
        int nomer = 0, tip = 0;
        int sekz = 0, stanz = 0, x = 0;  // the first station track, its station, the x of that minute
        int gidX = 0, gidY = 0;
        bool postavlen = false;         // put on the line by the test, standing
    };
    std::map<const TRec_Poezd*, Sled> sled;
    int postavleno = 0, nomer = 2001;
    for (long long i = 0; i < 6LL * 36000; ++i) {
        Takt(sim);
        if (sim.Clock.Desyat_Sek != 5) continue;
        const int min = sim.Clock.Chas * 60 + sim.Clock.Min;
        for (std::size_t k = 0; k < sim.M.Poezd.Count(); ++k) {
            const TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(k));
            if (t.Vid < 1 || t.Vid > 5) continue;
            Sled& s = sled[&t];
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
        }
        if (sim.Clock.Sek == 0 && min % 40 == 0) {
            const int sekz = (min / 40) % 2 ? kVachYagun2 : kVachYagunI;
            if (!disp.Zanyata(sekz)) {
                railway::testing::NovyiPoezd n;
                n.vid = (min / 40) % 3 == 1 ? 2 : 1;
                n.nomer = n.vid == 2 ? 601 + 2 * postavleno : nomer;
                nomer += 2;
                n.sostav = n.vid == 2 ? 10 : 50;
                n.napr = 1;
                n.sekz = sekz;
                n.do_konca = 30;
                n.polog = 7394500 + 30;  // the track's end at km 739.450
                n.st_otpr = 8;
                n.st_nazn = 12;
                TRec_Poezd& t = railway::testing::PostavitPoezd(sim, n);
                sled[&t].postavlen = true;
                ++postavleno;
            }
        }
        if (sim.Clock.Sek % 5 == 0) disp.Shag();
    }
    // The duty officers' messages come and go; no fault is reported.
    for (const auto& b : dialogs.shown) {
        EXPECT_NE(b.icon, BoxIcon::Error) << b.caption << ": " << b.text;
        EXPECT_FALSE(b.standardErrorDialog) << b.text;
    }
    EXPECT_EQ(sim.S.defaultPause.count, 0);

    const QImage& img = [&]() -> const QImage& {
        gid.Obnovit();
        return gid.Image_GID;
    }();
    int ran = 0, vSurgute = 0;
    std::string kto;
    for (const auto& [t, s] : sled) {
        if (s.sekz == 0) continue;  // never on a station track: no thread can begin
        ++ran;
        SCOPED_TRACE(std::to_string(s.nomer) + " first on " + std::to_string(s.sekz));
        ASSERT_NE(s.gidX, 0) << "no thread";
        // It begins at the station where the train came onto a track, at that minute.
        EXPECT_GE(s.gidY, gid.Geometriya.Vich_Visoti(s.stanz, 6) - 12);
        EXPECT_LE(s.gidY, gid.Geometriya.Vich_Visoti(s.stanz, 7) + 12);
        EXPECT_GE(s.gidX, s.x);
        EXPECT_LE(s.gidX, s.x + 4);
        if (s.postavlen) {
            // Put on the line standing: the stub along its track's row, in its colour.
            EXPECT_EQ(s.stanz, 8);
            EXPECT_EQ(s.gidY, gid.Geometriya.Vich_Visoti(s.sekz, 1));
            EXPECT_EQ(Px(img, s.gidX - 15, s.gidY), Cvet_Tipa(s.tip));
        }
        if (t->Vid >= 1 && t->Vid <= 5 && Stanz_Put_Sekz(sim, t->Sekz_Gol, 1) == 12) {
            ++vSurgute;
            EXPECT_EQ(t->GID_Y, gid.Geometriya.Vich_Visoti(t->Sekz_Gol, 1)) << "its thread ends on its Сургут track";
        }
        kto += std::to_string(s.nomer) + " ";
    }
    EXPECT_GE(postavleno, 7);
    EXPECT_GE(ran, postavleno) << kto;
    EXPECT_GE(vSurgute, 3) << kto;
}

}  // namespace
