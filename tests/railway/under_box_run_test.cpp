// Whole days of the built-in section with the steps going on under every
// box that keeps them running, as the console runs them while the
// dispatcher reads: each such box stays open for a drawn 0-30 simulated
// seconds of steps, a box opened by one of those steps in turn (three
// deep), and is answered at random.  Nobody works the console otherwise;
// random formation is on.  Built with the sanitizers (-DMOLK_SANITIZE=ON)
// the run shows any record used after a step under a box freed it.
//
// A day with seed 1 runs here.  MOLK_UNDER_BOX_SEEDS ("2-5", "3,7") and
// MOLK_UNDER_BOX_DAYS run longer ones by hand.
#include "railway/load.h"
#include "railway/savefile/save.h"
#include "railway/state/sim.h"
#include "railway/step.h"
#include "railway/stations/terminals.h"

#include "builtin_fixture.h"
#include "scripted_dispatcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace railway {
namespace {

// The longest a box with steps under it stays open, simulated seconds: 30,
// or MOLK_UNDER_BOX_READ_S by hand.
int Chtenie() {
    const char* e = std::getenv("MOLK_UNDER_BOX_READ_S");
    return e && *e ? std::max(0, std::atoi(e)) : 30;
}

int Dney() {
    const char* e = std::getenv("MOLK_UNDER_BOX_DAYS");
    return e && *e ? std::max(1, std::atoi(e)) : 1;
}

// The states that mean "a question is on the screen, waiting for its
// answer": Сургут's or Нижневартовск-I's entry deciding (255), a duty
// officer's departure question with its countdown run out.  Outside a box
// they last at most until the next second of the station or the train.
std::vector<std::string> OtkrytyeVoprosy(const Sim& sim) {
    std::vector<std::string> v;
    for (int slot : {5, 6, 7})
        if (sim.M.Zadan_DSP.Has(slot) && sim.M.Zadan_DSP.GetItem(slot).Taimer_Avto == kTerminalReshenie)
            v.push_back("slot " + std::to_string(slot) + " deciding");
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
        const TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(i));
        if (t.Vid >= 1 && t.Vid <= 4 && (t.Dokl_Vid == 3 || t.Dokl_Vid == 5) && t.Dokl_Taimer == 0)
            v.push_back("train " + std::to_string(t.Nomer) + " asked");
    }
    return v;
}

// The console while the dispatcher reads: see the file's head.  It also
// keeps the snapshots (what "save-err.sav" would get) made under a box
// while a question was open, and counts the trains that left the line
// under a box.
constexpr const char* kZator = "Затор на подходе к ст.(р-зд.) ";

class ChitayushiiPult final : public IDialogs, public ITrainGraphs {
public:
    ChitayushiiPult(Sim& sim, std::uint32_t seed) : sim_(sim), rnd_(seed * 7919u + 1u) {}
    // The answers handed on (the scripted dispatcher), when set.
    IDialogs* dalee = nullptr;

    bool Show(const BoxRequest& b) override {
        ++korobok;
        if (b.stepsRunUnder && glubina_ < kGlubina) {
            ++glubina_;
            glubina_max = std::max(glubina_max, glubina_);
            const int n = rnd_.Random(10 * Chtenie() + 1);
            for (int i = 0; i < n && sim_.Clock.Running; ++i) Takt(sim_);
            shagov_pod_korobkami += n;
            // A save made now, as the autosave would make it under the box.
            if (!OtkrytyeVoprosy(sim_).empty() && snimki.size() < kSnimkov)
                if (const auto bytes = SostavitSohr(sim_)) snimki.push_back(*bytes);
            --glubina_;
        } else if (!b.stepsRunUnder) {
            // The jam alert of the plan check tells of the traffic, not of
            // a fault: read, and the run goes on.
            if (b.text.rfind(kZator, 0) == 0) {
                ++zatorov;
                PauseToggle(sim_);
            } else {
                oshibki.push_back(b.caption + ": " + b.text);
            }
        }
        if (dalee) return dalee->Show(b);
        return rnd_.Random(4) != 0;
    }
    void Ubr_setku_poezda(const TRec_Poezd&) override {
        ++ushlo;
        if (glubina_ > 0) ++ushlo_pod_korobkoi;
    }

    int korobok = 0, glubina_max = 0, ushlo = 0, ushlo_pod_korobkoi = 0, zatorov = 0;
    long long shagov_pod_korobkami = 0;
    std::vector<std::string> oshibki;  // the boxes that hold the steps: the program's faults
    std::vector<std::string> snimki;

private:
    static constexpr int kGlubina = 3;
    static constexpr std::size_t kSnimkov = 8;
    Sim& sim_;
    LcgRandom rnd_;
    int glubina_ = 0;
};

bool Zagruzit(Sim& sim, std::uint32_t seed) {
    sim.S.defaultRandom.SetSeed(seed);
    sim.Nastroiki.Avtom_Formir = true;
    if (!LoadSectionFile(sim, std::string(MOLK_BINARY_DIR) + "/run")) return false;
    UstVremya(sim.Clock, 0, 0, 0, 0);
    StartClock(sim);
    return true;
}

// A run restored from a snapshot made under a box goes on with no box
// open: within a minute every question that was open is asked again or
// dropped, none waits for an answer that nobody can give.
void PosleVosstanovleniya(const std::string& snimok, std::uint32_t seed) {
    Sim sim;
    RecordingDialogs okna;
    sim.S.dialogs = &okna;
    ASSERT_TRUE(Zagruzit(sim, seed));
    SohrObraz img;
    ASSERT_EQ(RazobratSohr(sim, snimok, img), RezultatChteniya::Ok);
    PrimenitSohr(sim, img);
    NachatIzZagolovka(sim);
    StartClock(sim);
    ASSERT_FALSE(OtkrytyeVoprosy(sim).empty());
    for (int i = 0; i < 10 * 60; ++i) Takt(sim);
    for (const std::string& v : OtkrytyeVoprosy(sim)) ADD_FAILURE() << v << ": still waiting after the restore";
    EXPECT_EQ(sim.S.defaultPause.count, 0);
}

void Progon(std::uint32_t seed, bool s_dispetcherom) {
    Sim sim;
    ChitayushiiPult pult(sim, seed);
    testing::Dispetcher d(sim);
    TrainGraphsFanout grafiki;
    grafiki.graphs = {&pult};
    if (s_dispetcherom) {
        pult.dalee = &d;
        grafiki.graphs.push_back(&d);
    }
    sim.S.dialogs = &pult;
    sim.S.graphs = &grafiki;
    ASSERT_TRUE(Zagruzit(sim, seed));
    const int dney = Dney();
    for (long long i = 0; i < 24LL * 3600 * 10 * dney && sim.Clock.Running; ++i) {
        if (s_dispetcherom)
            d.Shag();
        else
            Takt(sim);
    }

    for (const std::string& o : pult.oshibki) ADD_FAILURE() << o;
    EXPECT_EQ(sim.S.defaultPause.count, pult.zatorov) << "paused by a fault";
    EXPECT_TRUE(sim.Clock.Running);
    EXPECT_EQ(sim.M.Poezd.Obhodi, 0) << "a walk over the train list left open";
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i)
        EXPECT_NE(sim.M.Poezd.GetItem(static_cast<long long>(i)).Vid, kVidUdalen) << "a record left unfreed";
    // The run reached what it is about: boxes nested in boxes, saves made
    // under a question, and with the dispatcher trains leaving the line.
    EXPECT_GE(pult.glubina_max, 2);
    EXPECT_FALSE(pult.snimki.empty());
    if (s_dispetcherom) {
        EXPECT_GE(pult.ushlo, 5);
    }
    std::cout << "[ seed " << seed << ", " << dney << " day(s) ] " << pult.korobok << " boxes, "
              << pult.shagov_pod_korobkami / 10 << " s of steps under them, nested " << pult.glubina_max
              << " deep; " << pult.ushlo << " bands removed, " << pult.ushlo_pod_korobkoi << " of them under a box; " << pult.snimki.size()
              << " saves under a question; " << pult.zatorov << " jam alerts\n";
    for (const std::string& s : pult.snimki) PosleVosstanovleniya(s, seed);
}

TEST(UnderBoxRun, DaysWithStepsUnderEveryBox) {
    for (std::uint32_t seed : testing::SeedsIzOkrujeniya("MOLK_UNDER_BOX_SEEDS")) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Progon(seed, false);
    }
}

TEST(UnderBoxRun, DaysWithTheScriptedDispatcher) {
    for (std::uint32_t seed : testing::SeedsIzOkrujeniya("MOLK_UNDER_BOX_SEEDS")) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Progon(seed, true);
    }
}

}  // namespace
}  // namespace railway
