// The scripted dispatcher of the section runs, where its own decisions
// keep a run from going on.
#include "railway/step.h"
#include "railway/task_checks.h"

#include "builtin_fixture.h"
#include "scripted_dispatcher.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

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
