// The scripted dispatcher of the section runs, where its own decisions
// keep a run from going on.
#include "railway/step.h"
#include "railway/stations/task_checks.h"

#include "builtin_fixture.h"
#include "scripted_dispatcher.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace railway {
namespace {

// Лангепас: an odd train on track 1 holds a departure task over stretch 5
// (given on the duty officer's question while the stretch's first train was
// entering) when a second even train comes to stand at the entry signal
// 299.  The stretch is that train's until it is received, and it is
// received through the same throat record: the dispatcher cancels the
// station's tasks, receives it, and it runs in.
TEST(ScriptedDispatcher, FreesTheThroatOfATrainWaitingAtItsEntrySignal) {
    Sim sim;
    testing::Dispetcher d(sim);
    sim.PlanOcheredi = nullptr;
    ASSERT_TRUE(testing::LoadBuiltinSection(sim));
    StartClock(sim);
    for (int i = 0; i < 10; ++i) Takt(sim);  // the switches and stretches settle

    testing::NovyiPoezd nechet;
    nechet.vid = 1;
    nechet.napr = 1;
    nechet.nomer = 2001;
    nechet.sekz = 113;  // Лангепас track 1
    nechet.do_konca = 300;
    nechet.st_nazn = 12;
    testing::PostavitPoezd(sim, nechet);
    ASSERT_TRUE(Vsp_Zadan_DSP_otpr(sim, 5, 1, 0, kRejimZapis, 1));

    testing::NovyiPoezd chet = nechet;
    chet.napr = 0;
    chet.nomer = 2002;
    chet.sekz = 137;  // stretch 5 before Лангепас's entry signal 299
    chet.st_nazn = 1;
    testing::PostavitPoezd(sim, chet);

    const TRec_Zadan_DSP& z = sim.M.Zadan_DSP.GetItem(11);
    bool otmeneno = false, voshel = false;
    for (int i = 0; i < 10 * 180 && !voshel; ++i) {
        d.Shag();
        for (const BoxRequest& b : d.korobki) otmeneno = otmeneno || b.text == "Все задания отменены";
        voshel = sim.M.Lamp.GetItem(299).Sost == 3;
    }
    EXPECT_TRUE(otmeneno);
    EXPECT_TRUE(voshel) << "the entry signal of the waiting train opened; slot 11 holds track " << int{z.Put}
                        << " of parity " << int{z.Chetnost};
    EXPECT_EQ(d.otmen, 1);
    for (const std::string& o : d.Oshibki()) ADD_FAILURE() << o;
}

// The built-in section loaded with nobody on the line and no plan, its
// switches and stretches settled, the scripted dispatcher at the console.
struct PustoiUchastok {
    Sim sim;
    testing::Dispetcher d{sim};
    bool zagrujen = false;
    PustoiUchastok() {
        sim.PlanOcheredi = nullptr;
        zagrujen = testing::LoadBuiltinSection(sim);
        StartClock(sim);
        for (int i = 0; i < 10; ++i) Takt(sim);
    }
    void Postavit(int nomer, int napr, int sekz, int st_nazn) {
        testing::NovyiPoezd p;
        p.vid = 1;
        p.napr = napr;
        p.nomer = nomer;
        p.sekz = sekz;
        p.do_konca = 300;
        p.st_nazn = st_nazn;
        testing::PostavitPoezd(sim, p);
    }
    const TRec_Poezd* Poezd(int nomer) const {
        for (std::size_t k = 0; k < sim.M.Poezd.Count(); ++k) {
            const TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(k));
            if (t.Nomer == nomer && t.Vid >= 1 && t.Vid <= 4) return &t;
        }
        return nullptr;
    }
};

// Чумпас, between Ульт-Ягун and Лангепас over the 68 km stretch 6: an odd
// train stands on its track 1 waiting to go to Ульт-Ягун, where two even
// trains wait to go the other way.  The second follows the first over the
// stretch (the two pass the odd one on track 2 in turn) instead of waiting
// the hour the first takes to reach Чумпас.
TEST(ScriptedDispatcher, SendsAPairOverTheLongStretchPastATrainWaitingAtTheCrossing) {
    PustoiUchastok u;
    ASSERT_TRUE(u.zagrujen);
    u.Postavit(2002, 0, 185, 1);  // Ульт-Ягун track 8
    u.Postavit(2004, 0, 186, 1);  // Ульт-Ягун track 6
    for (int i = 0; i < 10 * 200; ++i) u.d.Shag();
    u.Postavit(2001, 1, 158, 12);  // Чумпас track 1, come in after them
    const TRec_Peregon& r = u.sim.M.Pereg.GetItem(6);
    auto na_peregone = [&](int nomer) {
        const TRec_Poezd* t = u.Poezd(nomer);
        return t && t->Sekz_Gol >= r.Sekz_Perv && t->Sekz_Gol <= r.Sekz_Posl;
    };
    bool para = false;
    for (int i = 0; i < 10 * 4800 && !para; ++i) {
        u.d.Shag();
        para = na_peregone(2002) && na_peregone(2004);
    }
    // Close behind: the first has not yet run half the stretch (even trains
    // run down the section numbers).
    const int vperedi = para ? std::min(u.Poezd(2002)->Sekz_Gol, u.Poezd(2004)->Sekz_Gol) : 0;
    EXPECT_GT(vperedi, (r.Sekz_Perv + r.Sekz_Posl) / 2) << "the second followed far behind";
    EXPECT_TRUE(para) << "the second even train waited for the first to reach Чумпас; at " << u.d.sekund << " " << (u.Poezd(2002) ? u.Poezd(2002)->Sekz_Gol : -1) << " " << (u.Poezd(2004) ? u.Poezd(2004)->Sekz_Gol : -1);
    for (const std::string& o : u.d.Oshibki()) ADD_FAILURE() << o;
}

// Ульт-Ягун: odd trains stand on three of the four tracks that lead to the
// branch (1, 3, 5) while an even train for the branch comes from Сургут over
// stretch 7 and an odd one comes off the branch.  The branch train from
// Сургут can only be taken on those tracks: the odd one is received on
// another track, keeping track 7 free, or the train from Сургут would stand
// at the entry holding stretch 7 against the three waiting to go over it.
TEST(ScriptedDispatcher, KeepsATrackTowardsTheBranchForATrainForTheBranch) {
    PustoiUchastok u;
    ASSERT_TRUE(u.zagrujen);
    u.Postavit(2031, 1, 189, 19);  // track 1
    u.Postavit(2033, 1, 191, 19);  // track 3
    u.Postavit(2035, 1, 190, 19);  // track 5
    u.Postavit(2076, 0, u.sim.M.Pereg.GetItem(7).Sekz_Posl, 17);  // stretch 7 by Чумпас's far neighbour
    u.Postavit(3001, 1, 349, 19);  // stretch 12 before the entry signal 312
    const TRec_Zadan_DSP& z = u.sim.M.Zadan_DSP.GetItem(2);
    for (int i = 0; i < 10 * 120 && z.Put == 0; ++i) u.d.Shag();
    EXPECT_NE(int{z.Put}, 0) << "the train off the branch is received";
    EXPECT_NE(int{z.Put}, 7) << "the last track towards the branch given to a train from it";
    for (const std::string& o : u.d.Oshibki()) ADD_FAILURE() << o;
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// The steps under the boxes: an arrival report at Мегион opens a box inside
// the duty officers' walk over the trains, and the dispatcher reads it for
// a drawn time while the steps go on; in them a train leaves the section at
// Сургут's exit (its record only marked until the walk ends) and Лангепас's
// officer reports in a box of its own, read in turn inside the first.  The
// account goes on through every second under the boxes: the train that
// left is closed as having left at an exit in the second it left, not
// standing and not uncoupled, and the train still standing has stood every
// one of those seconds.
TEST(ScriptedDispatcher, ReadsEachBoxWithTheStepsGoingOnUnderIt) {
    Sim sim;
    testing::Dispetcher::Rejim r;
    r.seed = 7;
    testing::Dispetcher d(sim, r);
    sim.PlanOcheredi = nullptr;
    ASSERT_TRUE(testing::LoadBuiltinSection(sim));
    UstVremya(sim.Clock, 10, 0, 0, 0);
    StartClock(sim);
    // The reading times the dispatcher draws, in tenths of a second.
    LcgRandom chtenie(r.seed);
    const int pervaya = chtenie.Random(10 * r.chtenie_s + 1), vtoraya = chtenie.Random(10 * r.chtenie_s + 1);
    ASSERT_GE(pervaya, 10) << "the first box is read long enough for the others to come under it";

    // The two that stand end their runs there, so that their officers have
    // nothing to ask about them.
    auto postavit = [&](int sekz, int napr, int nomer, int faza, int taimer, int st_nazn) {
        TRec_Poezd& t = testing::PoezdNaSekciyah(sim, sekz, sekz, napr, nomer, 1, st_nazn);
        t.Faza = static_cast<std::uint8_t>(faza);
        t.Dokl_Taimer = static_cast<std::uint8_t>(taimer);
        t.Stoyanka = 1;  // standing already: its arrival is not booked again
        d.Dob_setki_poezda();
        return &t;
    };
    const TRec_Poezd* megion = postavit(72, 1, 2001, 3, 1, 3);     // Мегион track 1: reported at tenth 3
    const TRec_Poezd* vyhod = postavit(314, 1, 2003, 5, 0, 19);    // Сургут's exit: leaves at tenth 5
    const TRec_Poezd* langepas = postavit(113, 1, 2005, 7, 1, 5);  // Лангепас track 1: reported at tenth 7
    for (int i = 0; i < 50; ++i) d.Shag();

    ASSERT_EQ(d.korobki.size(), 2u);
    EXPECT_EQ(d.korobki[0].text, "2001-й прибыл в 0 мин.");
    EXPECT_EQ(d.korobki[1].text, "2005-й прибыл в 0 мин.");
    EXPECT_EQ(d.glubina_max, 2) << "Лангепас's box came under Мегион's";
    EXPECT_EQ(d.pod_korobkami, pervaya + vtoraya);
    EXPECT_EQ(d.sekund, (50 + pervaya + vtoraya) / 10);

    EXPECT_EQ(sim.M.Poezd.Count(), 2u) << "the record of the train that left is freed";
    EXPECT_FALSE(d.Poezda().count(vyhod));
    ASSERT_EQ(d.Ushedshie().size(), 1u);
    const testing::Dispetcher::Poezd& ushel = d.Ushedshie()[0];
    EXPECT_EQ(ushel.nomer, 2003);
    EXPECT_TRUE(ushel.vyshel);
    EXPECT_FALSE(ushel.otcepen);
    EXPECT_EQ(ushel.vyhod_sek, 1) << "it left in the first second, under the first box";
    ASSERT_TRUE(d.Poezda().count(megion));
    ASSERT_TRUE(d.Poezda().count(langepas));
    EXPECT_EQ(d.Poezda().at(megion).stoit, d.sekund) << "standing through every second, under the boxes too";
    for (const std::string& o : d.Oshibki()) ADD_FAILURE() << o;
}

}  // namespace
}  // namespace railway
