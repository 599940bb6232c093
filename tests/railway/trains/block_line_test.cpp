// Trains following one another over a line of block sections without
// signals, where short sections (under 1 km) lie between the long ones: a
// train standing in any section ahead closes the block that leads to it, so
// the train behind stops before that block, never enters the standing
// train's sections and is never too fast for its limit.
#include "railway/trains/dynamics.h"
#include "railway/interlocking/indication.h"
#include "railway/step.h"
#include "railway/trains/turnaround.h"

#include "test_section.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace railway {
namespace {

using testing::NovyiPoezd;
using testing::PostavitPoezd;
using testing::ProverkaSostoyaniya;
using testing::ZapisGrafikov;

constexpr int kPervaya = 21;  // the first section of the line, after the test section's own

// The test section with a line of sections kPervaya, kPervaya + 1, ... of
// the given lengths (metres) added to it, in that order in direction 1,
// without signals and with a dead end at either end.
std::string TekstSLiniei(const std::vector<int>& dliny) {
    std::string text = testing::kTestSectionText;
    const std::string header = "2, 3, 5, 21, 0, 10";
    const std::size_t h = text.find(header);
    if (h == std::string::npos) throw std::runtime_error("test section header not found");
    const int n = static_cast<int>(dliny.size());
    text.replace(h, header.size(), "2, 3, 5, " + std::to_string(kPervaya + n) + ", 0, 10");
    std::string line;
    for (int i = 0; i < n; ++i) {
        const int prev = i == 0 ? 0 : kPervaya + i - 1;
        const int next = i == n - 1 ? 0 : kPervaya + i + 1;
        line += "0, " + std::to_string(prev) + ", 0, 0, " + std::to_string(next) + ", 0, " + std::to_string(dliny[i]) +
                ", 0, 0, 0, 100, 80, 0\n";
    }
    const std::size_t at = text.find("\n[Data_Ost_Lok]");
    if (at == std::string::npos) throw std::runtime_error("[Data_Ost_Lok] not found");
    text.insert(at + 1, line + "\n");
    return text;
}

// The test section with a line of the given lengths (TekstSLiniei), its
// boxes and the points handed to the graphs recorded, every random draw 3
// and the clock running from 08:00; `cep` the line's sections in direction 1.
struct Liniya {
    Sim sim;
    RecordingDialogs dialogs;
    ZapisGrafikov grafiki;
    testing::FixedRandom rnd{3};
    std::vector<int> cep;
    bool loaded = false;
    explicit Liniya(const std::vector<int>& dliny) {
        loaded = testing::LoadTestSectionText(sim, TekstSLiniei(dliny));
        if (!loaded) return;
        sim.S.dialogs = &dialogs;
        sim.S.graphs = &grafiki;
        sim.S.random = &rnd;
        UstVremya(sim.Clock, 8, 0, 0, 0);
        StartClock(sim);
        for (std::size_t i = 0; i < dliny.size(); ++i) cep.push_back(kPervaya + static_cast<int>(i));
    }
};

// The free blocks ahead on a line of long (L) and short (s) sections:
//   21 L 1500, 22 L 1500, 23 s 400, 24 L 1500, 25 s 400, 26 s 400, 27 L 1200, 28 L 1500, 29 L 1500
// The block beyond a long section without a signal is the next section
// together with the short ones after it and the long one they lead to.
TEST(BlockLine, FreeBlocksCountTheWholeBlockBeyondShortSections) {
    const std::vector<int> dliny = {1500, 1500, 400, 1500, 400, 400, 1200, 1500, 1500};
    struct Case {
        const char* what;
        int vid, s;
        std::vector<int> zanyaty;
        int expect;
    };
    const Case cases[] = {
        {"all free", 1, 21, {}, 2},
        {"the next long section occupied", 1, 21, {22}, 0},
        {"the section after it occupied", 1, 21, {23}, 1},
        {"the long one after the short one occupied", 1, 21, {24}, 1},
        {"the next short section occupied", 1, 22, {23}, 0},
        {"the long one after the short one, seen from before the short one", 1, 22, {24}, 0},
        {"a light engine sees it the same", 4, 22, {24}, 0},
        {"beyond the block after the short one", 1, 22, {25}, 1},
        {"two short ones: the second occupied", 1, 24, {26}, 0},
        {"two short ones: the long one after them occupied", 2, 24, {27}, 0},
        {"second block: the long one after two short ones occupied", 2, 22, {27}, 1},
        {"from a short section: the long one ahead is the start of the walk", 1, 23, {25}, 0},
        {"from a short section: beyond the block of the long one ahead", 1, 23, {28}, 1},
        {"from a short section: in the block of the long one ahead", 1, 23, {27}, 0},
        {"the sections behind do not count", 1, 24, {21, 22, 23}, 2},
        {"the last section before the dead end", 1, 29, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        ASSERT_TRUE(testing::LoadTestSectionText(sim, TekstSLiniei(dliny)));
        for (int s : c.zanyaty) sim.M.Sekziya.GetItem(s).Sost = 1;
        TRec_Poezd t;
        t.Vid = static_cast<std::uint8_t>(c.vid);
        t.Napr = 1;
        t.Sekz_Gol = t.Sekz_Hv = static_cast<std::uint16_t>(c.s);
        EXPECT_EQ(Vich_Svob_Blok(sim, t, static_cast<unsigned>(c.s)), c.expect);
    }
}

// A train stands for good in section `stoit` of the line; a train of kind
// `vid` starts behind it in section `start` at speed `skor` and runs up to
// it.  Checked over every second of both trains: no error box or pause, no
// speed above the limit, the follower's head never reaches the standing
// train's tail, and it comes to a stand behind it.
TEST(BlockLine, AFollowingTrainStopsBehindOneStandingAfterShortSections) {
    struct Case {
        const char* what;
        std::vector<int> dliny;  // metres, in direction 1
        int stoit;               // index of the standing train's section
        int start;               // index of the follower's section
        int vid, skor;
    };
    const Case cases[] = {
        {"a long section after one short one", {1500, 1500, 1500, 400, 1500, 1500}, 4, 0, 1, 0},
        {"the same, a passenger train", {1500, 1500, 1500, 400, 1500, 1500}, 4, 0, 2, 0},
        {"the same, a suburban train coming at speed", {1500, 1500, 1500, 400, 1500, 1500}, 4, 0, 3, 100},
        {"the same, a light engine", {1500, 1500, 1500, 400, 1500, 1500}, 4, 0, 4, 0},
        {"after two short sections", {1500, 1500, 1200, 400, 400, 1200, 1500}, 5, 0, 2, 0},
        {"a long section of exactly 1 km", {1500, 1500, 1500, 400, 1000, 1500}, 4, 0, 1, 0},
        {"short ones between every long one", {1500, 400, 1000, 400, 1200, 400, 400, 1000, 1500}, 7, 0, 2, 0},
        {"in the short section itself", {1500, 1500, 1500, 1500, 400, 1500}, 4, 0, 1, 0},
        {"in the long one before the short ones", {1500, 1500, 1500, 1500, 400, 400, 1500}, 3, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Liniya l(c.dliny);
        ASSERT_TRUE(l.loaded);
        ProverkaSostoyaniya proverka(l.sim, l.cep);

        NovyiPoezd n;
        n.vid = 1;
        n.nomer = 2001;
        n.sostav = 20;
        n.napr = 1;
        n.sekz = kPervaya + c.stoit;
        n.do_konca = 10 * c.dliny[static_cast<std::size_t>(c.stoit)] - 2900;  // its tail 10 m into the section
        n.polog = 50000000;
        TRec_Poezd& stoit = PostavitPoezd(l.sim, n);
        stoit.Treb_Stoyanka = 60000;  // it does not start while the test runs
        n.vid = c.vid;
        n.nomer = 601;
        n.sostav = c.vid == 1 ? 40 : 8;
        n.sekz = kPervaya + c.start;
        n.do_konca = 10 * c.dliny[static_cast<std::size_t>(c.start)] - 6000;
        n.skor = c.skor;
        n.polog = 40000000;
        TRec_Poezd& sled = PostavitPoezd(l.sim, n);
        ASSERT_EQ(proverka.Proverit(), "");
        const long long hvost = proverka.Koord(stoit.Sekz_Hv, stoit.Do_Konca_Hv, 1);

        long long stoit_s = -1;  // the step from which the follower stands
        long long shag = 0;
        for (; shag < 20 * 60 * 10 && (stoit_s < 0 || shag - stoit_s < 3000); ++shag) {
            Takt(l.sim);
            ASSERT_EQ(proverka.Proverit(), "") << "step " << shag;
            ASSERT_TRUE(l.dialogs.shown.empty()) << l.dialogs.shown.front().text << " at step " << shag << ", follower at "
                                               << sled.Sekz_Gol << "/" << sled.Do_Konca_Gol << " speed " << sled.Skor;
            ASSERT_EQ(l.sim.S.defaultPause.count, 0);
            ASSERT_LT(proverka.Koord(sled.Sekz_Gol, sled.Do_Konca_Gol, 1), hvost)
                << "ran into the standing train at step " << shag;
            if (sled.Skor == 0 && stoit_s < 0 && shag > 600) stoit_s = shag;
            if (sled.Skor > 0) stoit_s = -1;
        }
        EXPECT_GE(stoit_s, 0) << "the follower never came to a stand; at " << sled.Sekz_Gol << "/" << sled.Do_Konca_Gol;
        EXPECT_EQ(stoit.Skor, 0);
        // It came up to the standing train: stopped in the block before its own.
        EXPECT_GT(proverka.Koord(sled.Sekz_Gol, sled.Do_Konca_Gol, 1), hvost - 45000);
        // Every second of either train, not only those the steps end on.
        ASSERT_FALSE(l.grafiki.tochki.empty());
        for (const auto& k : l.grafiki.tochki) {
            if (k.skor > k.lim + 13) {
                ADD_FAILURE() << "train " << k.t->Nomer << " at speed " << k.skor << " over the limit " << k.lim
                              << " in section " << k.sekz;
                break;
            }
        }
    }
}

// A 994 m freight train runs over fourteen sections of 70 m to the dead
// end after them and stands across them all: the walk over its own
// sections, head to tail, takes fifteen steps, and neither the speed
// control nor a turnaround at the stand finds fault with it.
TEST(BlockLine, ALongTrainOverManyShortSections) {
    std::vector<int> dliny = {1500, 1500};
    for (int i = 0; i < 14; ++i) dliny.push_back(70);
    Liniya l(dliny);
    ASSERT_TRUE(l.loaded);
    ProverkaSostoyaniya proverka(l.sim, l.cep);
    NovyiPoezd n;
    n.vid = 1;
    n.nomer = 2001;
    n.sostav = 71;
    n.napr = 1;
    n.sekz = kPervaya;
    n.do_konca = 200;
    n.polog = 50000000;
    TRec_Poezd& t = PostavitPoezd(l.sim, n);
    const int posl = kPervaya + static_cast<int>(dliny.size()) - 1;
    long long stoit = 0;
    int naibolshe = 0;  // the most sections the train stood over at once
    for (long long shag = 0; shag < 30 * 60 * 10 && stoit < 600; ++shag) {
        Takt(l.sim);
        ASSERT_TRUE(l.dialogs.shown.empty()) << l.dialogs.shown.front().text << " at step " << shag;
        ASSERT_EQ(proverka.Proverit(), "") << "step " << shag;
        naibolshe = std::max(naibolshe, t.Sekz_Gol - t.Sekz_Hv + 1);
        stoit = t.Skor == 0 && t.Sekz_Gol == posl ? stoit + 1 : 0;
    }
    ASSERT_EQ(stoit, 600) << "never came to a stand at the dead end: at " << t.Sekz_Gol << "/" << t.Do_Konca_Gol;
    EXPECT_GE(naibolshe, 15);
    Razvorot(l.sim, t);
    EXPECT_TRUE(l.dialogs.shown.empty()) << l.dialogs.shown.front().text;
    EXPECT_EQ(t.Napr, 0);
    for (int s = t.Sekz_Hv; s <= t.Sekz_Gol; ++s) EXPECT_EQ(l.sim.M.Sekziya.GetItem(s).Napr, 0) << "section " << s;
    EXPECT_EQ(l.sim.S.defaultPause.count, 0);
}

}  // namespace
}  // namespace railway
