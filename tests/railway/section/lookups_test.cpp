// The look-ups of the model lists, on the test section and small train lists.
#include "railway/section/lookups.h"

#include "railway/trains/movement.h"

#include "test_section.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace railway {
namespace {

namespace ts = testing::ts;

// Remembers how many boxes had been shown when the pause came, so that a
// test sees that the pause came first.
class PauseWatch final : public IPause {
public:
    explicit PauseWatch(const RecordingDialogs& d) : dialogs(d) {}
    void Pause() override { boxesAtPause.push_back(dialogs.shown.size()); }
    const RecordingDialogs& dialogs;
    std::vector<std::size_t> boxesAtPause;
};

struct LookupSim {
    Sim sim;
    RecordingDialogs dialogs;
    PauseWatch pause{dialogs};
    LookupSim() {
        EXPECT_TRUE(testing::LoadTestSection(sim));
        sim.S.dialogs = &dialogs;
        sim.S.pause = &pause;
    }
    TRec_Poezd& AddTrain(int vid, int nomer, int sekzGol) {
        auto p = std::make_unique<TRec_Poezd>();
        p->Vid = static_cast<std::uint8_t>(vid);
        p->Nomer = static_cast<std::uint16_t>(nomer);
        p->Sekz_Gol = static_cast<std::uint16_t>(sekzGol);
        return sim.M.Poezd.Add(std::move(p));
    }
};

TEST(Lookups, SwitchAndStationOfASwitchSection) {
    struct Case {
        int sekz;
        std::optional<std::uint8_t> strel, stanz;
        const char* hex;  // of the message when the section is no switch section
    };
    const std::vector<Case> cases = {
        {ts::St1_Sw1, 1, 1, nullptr},
        {ts::St1_Sw2, 2, 1, nullptr},
        {ts::St2_Sw4, 4, 2, nullptr},
        {ts::St3_Sw5, 5, 3, nullptr},
        {ts::St2_I, std::nullopt, std::nullopt, "000B"},
        {171, std::nullopt, std::nullopt, "00AB"},
        {0, std::nullopt, std::nullopt, "0000"},
        {0xBEEF, std::nullopt, std::nullopt, "BEEF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sekz);
        LookupSim t;
        EXPECT_EQ(VichNomStr(t.sim, static_cast<std::uint16_t>(c.sekz)), c.strel);
        EXPECT_EQ(VichNomStanz(t.sim, static_cast<std::uint16_t>(c.sekz)), c.stanz);
        if (!c.hex) {
            EXPECT_TRUE(t.dialogs.shown.empty());
            EXPECT_TRUE(t.pause.boxesAtPause.empty());
            continue;
        }
        ASSERT_EQ(t.dialogs.shown.size(), 2u);
        EXPECT_EQ(t.dialogs.shown[0].text,
                  std::string("п/п Strel.VichNomStr - секция ") + c.hex + "H не относится к стрелке");
        EXPECT_EQ(t.dialogs.shown[1].text,
                  std::string("п/п Strel.VichNomStanz - секция ") + c.hex + "H не относится к стрелке");
        for (const BoxRequest& b : t.dialogs.shown) {
            EXPECT_EQ(b.caption, "Ошибка!");
            EXPECT_EQ(b.icon, BoxIcon::Error);
            EXPECT_TRUE(b.systemModal);
        }
        // Each message comes after its own pause.
        EXPECT_EQ(t.pause.boxesAtPause, (std::vector<std::size_t>{0, 1}));
    }
}

// A switch with two switch sections, and a section listed twice: the first
// record of the section decides.
TEST(Lookups, FirstSwitchSectionRecordDecides) {
    LookupSim t;
    TRec_Data_Str extra;
    extra.Sekz = ts::St1_Sw1;
    extra.Nom_Strel = 9;
    extra.Stanz = 3;
    t.sim.M.Mas_Data_Str.push_back(extra);
    EXPECT_EQ(VichNomStr(t.sim, ts::St1_Sw1), 1);
    EXPECT_EQ(VichNomStanz(t.sim, ts::St1_Sw1), 1);
}

TEST(Lookups, DepartureTaskAtAThroat) {
    struct Case {
        const char* what;
        int put, chetnost;  // task written into throat 2 (station 2, direction 1)
        int stanz, napr, askPut;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"departure task to the track", 2, 1, 2, 1, 2, true},
        {"reception task to the same track", 2, 0, 2, 1, 2, false},
        {"other track", 2, 1, 2, 1, 1, false},
        {"other direction", 2, 1, 2, 0, 2, false},
        {"other station", 2, 1, 1, 1, 2, false},
        {"no task", 0, 0, 2, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LookupSim t;
        TRec_Zadan_DSP& z = t.sim.M.Zadan_DSP.GetItem(2);
        ASSERT_EQ(z.Stanz, 2);
        ASSERT_EQ(z.Napr, 1);
        z.Put = static_cast<std::uint8_t>(c.put);
        z.Chetnost = static_cast<std::uint8_t>(c.chetnost);
        EXPECT_EQ(Est_Zadan_Otpr(t.sim.M, static_cast<std::uint8_t>(c.stanz), static_cast<std::uint8_t>(c.napr),
                                 static_cast<std::uint8_t>(c.askPut)),
                  c.expected);
    }
}

// Queued trains and standing cars never count; shunting engines only with
// flag 0.
TEST(Lookups, CountOfMovingTrains) {
    LookupSim t;
    EXPECT_EQ(Kol_Aktivnih(t.sim.M, 0), 0);
    for (int vid : {0, 1, 2, 3, 4, 5, 5, 6, 0}) t.AddTrain(vid, 100 + vid, 0);
    EXPECT_EQ(Kol_Aktivnih(t.sim.M, 0), 6);
    EXPECT_EQ(Kol_Aktivnih(t.sim.M, 1), 4);
    EXPECT_EQ(Kol_Aktivnih(t.sim.M, 7), 4);
}

TEST(Lookups, TrainWithItsHeadOnASection) {
    // Index: 0 queued train on 12, 1 freight on 7, 2 shunting on 3, 3 standing
    // cars on 11, 4 light engine on 2, 5 passenger on 11, 6 standing cars on 18.
    LookupSim t;
    t.AddTrain(0, 601, 12);
    t.AddTrain(1, 2001, 7);
    t.AddTrain(5, 8001, 3);
    t.AddTrain(6, 0, 11);
    t.AddTrain(4, 4001, 2);
    t.AddTrain(2, 602, 11);
    t.AddTrain(6, 0, 18);
    struct Case {
        int sekz, mode;
        long long expected;
    };
    const std::vector<Case> cases = {
        {7, 0, 1},   {7, 1, -1},  {3, 0, 2},   {3, 1, -1},  {2, 0, 4},
        {11, 0, -1},  // standing cars (3) lie before the train (5): only the first counts
        {11, 1, 3},  {18, 1, 6},  {18, 0, -1},
        {12, 0, -1}, {12, 1, -1},  // a queued train is neither
        {5, 0, -1},  {5, 1, -1},  {7, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "section " << c.sekz << " mode " << c.mode);
        EXPECT_EQ(Find_Gol(t.sim.M, static_cast<std::uint16_t>(c.sekz), c.mode), c.expected);
    }
}

TEST(Lookups, TrainOfANumber) {
    LookupSim t;
    t.AddTrain(0, 601, 0);   // queued: skipped
    t.AddTrain(1, 2001, 7);
    t.AddTrain(2, 601, 11);
    t.AddTrain(6, 2001, 3);  // standing cars with the same number come later
    EXPECT_EQ(Find_index_nom_poezd(t.sim, 601), std::optional<std::size_t>(2));
    EXPECT_EQ(Find_index_nom_poezd(t.sim, 2001), std::optional<std::size_t>(1));
    EXPECT_TRUE(t.dialogs.shown.empty());
    EXPECT_TRUE(t.pause.boxesAtPause.empty());
}

// A train that left the line while a walk over the list is still open stays
// in the list until the walk ends; no look-up may find it meanwhile.
TEST(Lookups, TrainThatHasLeftTheLineIsNotFound) {
    LookupSim t;
    t.AddTrain(6, 2001, 7);  // standing cars on 7, first in the list
    t.AddTrain(2, 601, 11);
    t.AddTrain(1, 2001, 7);
    {
        ObhodPoezdov walk(t.sim.M);
        UdalitPoezd(t.sim.M, 0);
        UdalitPoezd(t.sim.M, 1);
        ASSERT_EQ(t.sim.M.Poezd.Count(), 3u);  // still held by the walk
        EXPECT_EQ(Find_Gol(t.sim.M, 0, 1), -1);
        EXPECT_EQ(Find_Gol(t.sim.M, 0, 0), -1);
        EXPECT_EQ(Find_index_nom_poezd(t.sim, 2001), std::optional<std::size_t>(2));
        EXPECT_EQ(Find_index_nom_poezd(t.sim, 601), std::nullopt);
        EXPECT_EQ(Kol_Aktivnih(t.sim.M, 0), 1);
    }
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, "п/п Poezd.Find_index_nom_poezd - не найден номер поезда 601");
}

// No train has the number (also: the list is empty, or only a queued train
// has it): the simulation pauses, the standard error dialog says so, and the
// caller learns that there is no index.
TEST(Lookups, TrainOfANumberThatNoTrainHas) {
    struct Case {
        const char* what;
        std::vector<int> queuedNumbers;
    };
    for (const Case& c : {Case{"empty list", {}}, Case{"only queued", {603}}}) {
        SCOPED_TRACE(c.what);
        LookupSim t;
        for (int n : c.queuedNumbers) t.AddTrain(0, n, 0);
        EXPECT_EQ(Find_index_nom_poezd(t.sim, 603), std::nullopt);
        ASSERT_EQ(t.dialogs.shown.size(), 1u);
        EXPECT_EQ(t.dialogs.shown[0].text, "п/п Poezd.Find_index_nom_poezd - не найден номер поезда 603");
        EXPECT_TRUE(t.dialogs.shown[0].standardErrorDialog);
        EXPECT_EQ(t.dialogs.shown[0].buttons, BoxButtons::Ok);
        EXPECT_EQ(t.pause.boxesAtPause, (std::vector<std::size_t>{0}));
    }
}

// The simulation's own pause hook stops its running clock.
TEST(Lookups, LookupMessagePausesARunningClock) {
    Sim sim;
    ASSERT_TRUE(testing::LoadTestSection(sim));
    sim.Clock.Running = true;
    EXPECT_EQ(VichNomStr(sim, ts::St2_I), std::nullopt);
    EXPECT_FALSE(sim.Clock.Running);
}

}  // namespace
}  // namespace railway
