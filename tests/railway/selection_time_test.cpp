// The station selected for control lasts 20 s of the dispatcher's own time
// at every pace: 200 due steps of the step driver (each stands for 100 ms
// of real time), however many passes the speed-up repeats in each; it holds
// while paused; and a save keeps the time it has left to the tenth.
#include "railway/interlocking/interlocking.h"
#include "railway/savefile/save.h"
#include "railway/step.h"

#include "test_section.h"

#include <gtest/gtest.h>

#include <string>

namespace railway {
namespace {

struct Pult {
    Sim sim;
    ManualTicks ticks{1000};
    RecordingDialogs dialogs;
    explicit Pult(bool section = false) {
        sim.S.ticks = &ticks;
        sim.S.dialogs = &dialogs;
        sim.CheckBox_Dokl = false;
        if (section && !testing::LoadTestSection(sim)) throw std::runtime_error("the test section does not load");
        StartClock(sim);
    }
    void Pace(int uskorenie) {
        while (sim.Clock.Uskorenie < uskorenie) PaceFaster(sim);
    }
    // One due step: 100 ms of real time, one timer event.
    int DueStep() {
        ticks.now += 100;
        return Timer1Timer(sim);
    }
    // Due steps until the selection lapses, at most `limit`.
    int DueStepsToLapse(int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            DueStep();
            if (sim.Nom_Vibr_Stanz == 0) return i;
        }
        return -1;
    }
};

TEST(StationSelection, LastsTwoHundredDueStepsAtEveryPace) {
    for (int uskorenie : {0, 1, 9, 49, 499}) {
        SCOPED_TRACE("x " + std::to_string(uskorenie + 1));
        Pult p;
        p.Pace(uskorenie);
        // A few due steps first, so that the selection starts between them
        // at a tenth of the clock other than the first pass's.
        for (int i = 0; i < 3; ++i) ASSERT_EQ(p.DueStep(), uskorenie + 1);
        VibrStanz(p.sim, 2);
        ASSERT_EQ(p.sim.Nom_Vibr_Stanz, 2);
        EXPECT_EQ(p.DueStepsToLapse(), 200);
        EXPECT_EQ(p.sim.Vibor.Vremya_Vibora, 0);
    }
}

// A selection made again restarts the 20 s, and the keys entered since stay
// until it lapses: a route keyed 15 s into the selection at x 50 still has
// its station.
TEST(StationSelection, KeyedAtAPersonsPaceWhileSpedUp) {
    Pult p;
    p.Pace(49);
    VibrStanz(p.sim, 2);
    for (int i = 0; i < 150; ++i) p.DueStep();
    NajatieKnopki(p.sim, 12);
    EXPECT_EQ(p.sim.Nom_Vibr_Stanz, 2);
    EXPECT_EQ(p.sim.Vibor.Knopka1, 12);
    VibrStanz(p.sim, 2);
    EXPECT_EQ(p.DueStepsToLapse(), 200);
}

// Pause stops the selection's time with the clock: it goes on where it
// stood when the clock runs again (at real speed then).
TEST(StationSelection, HoldsWhilePaused) {
    Pult p;
    p.Pace(49);
    VibrStanz(p.sim, 3);
    for (int i = 0; i < 120; ++i) p.DueStep();
    PauseToggle(p.sim);
    for (int i = 0; i < 600; ++i) EXPECT_EQ(p.DueStep(), 0);
    ASSERT_EQ(p.sim.Nom_Vibr_Stanz, 3);
    PauseToggle(p.sim);
    EXPECT_EQ(p.DueStepsToLapse(), 80);
}

// Passes run one by one, not by the driver (as the scripted days and the
// benchmarks run them), are each a due step, also after a sped-up batch.
TEST(StationSelection, PassesRunByHandCountAsAtRealSpeed) {
    Pult p;
    p.Pace(9);
    p.DueStep();
    VibrStanz(p.sim, 2);
    for (int i = 1; i < 200; ++i) Takt(p.sim);
    EXPECT_EQ(p.sim.Nom_Vibr_Stanz, 2);
    Takt(p.sim);
    EXPECT_EQ(p.sim.Nom_Vibr_Stanz, 0);
}

// A save made while sped up, when the selection's tenth and the clock's
// differ, restores a selection with the same time left: both runs lose it at
// the same due step.  Saved again, the header is what it was.
TEST(StationSelection, TheSaveKeepsItsTimeLeft) {
    for (int nach : {0, 1, 4, 7}) {
        SCOPED_TRACE(nach);
        Pult a(true);
        a.Pace(6);
        for (int i = 0; i < nach; ++i) a.DueStep();
        VibrStanz(a.sim, 1);
        for (int i = 0; i < 37; ++i) a.DueStep();
        ASSERT_EQ(a.sim.Nom_Vibr_Stanz, 1);
        ASSERT_NE(a.sim.Vibor.Desyat, a.sim.Clock.Desyat_Sek) << "the case does not tell the tenths apart";
        const auto bytes = SostavitSohr(a.sim);
        ASSERT_TRUE(bytes);
        const auto header = a.sim.Sohr.Sohr_Zagol;

        Pult b(true);
        SohrObraz img;
        ASSERT_EQ(RazobratSohr(b.sim, *bytes, img), RezultatChteniya::Ok);
        PrimenitSohr(b.sim, img);
        NachatIzZagolovka(b.sim);
        ASSERT_EQ(b.sim.Nom_Vibr_Stanz, 1);
        ASSERT_TRUE(SostavitSohr(b.sim));
        EXPECT_EQ(b.sim.Sohr.Sohr_Zagol, header);

        // Both at real speed from here (a restored run starts at real speed).
        a.sim.Clock.Uskorenie = 0;
        const int left = a.DueStepsToLapse();
        EXPECT_EQ(left, 200 - 37);
        EXPECT_EQ(b.DueStepsToLapse(), left);
    }
}

}  // namespace
}  // namespace railway
