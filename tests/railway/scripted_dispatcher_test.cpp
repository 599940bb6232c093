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
