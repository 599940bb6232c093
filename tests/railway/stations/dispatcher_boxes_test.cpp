// The boxes that the dispatcher's own actions raise outside the message
// routine (the driver order's refusals and its radio boxes, the formation
// menu's refusals, the calendars' same-day check) are shown as the messages
// are: the section first returns to real speed, with the speed-up kept for
// Backspace, and runs on under the box at that speed.  A refusal met by the
// plan inside a step keeps the pace and holds the steps.
#include "railway/stations/driver_order.h"
#include "railway/traffic/formation.h"
#include "railway/traffic/queues.h"
#include "railway/stations/reports.h"
#include "railway/step.h"

#include "builtin_fixture.h"
#include "data_builder.h"
#include "test_section.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace railway {
namespace {

// Every box with the pace at the moment it opened.
class PaceAtBox final : public IDialogs {
public:
    struct Seen {
        std::string caption, text;
        int uskorenie, pred;
        bool stepsRunUnder;
    };
    explicit PaceAtBox(const Sim& sim) : sim_(sim) {}
    std::vector<Seen> shown;
    bool Show(const BoxRequest& b) override {
        shown.push_back({b.caption, b.text, sim_.Clock.Uskorenie, sim_.Clock.Uskorenie_Pred, b.stepsRunUnder});
        return true;
    }

private:
    const Sim& sim_;
};

struct Linia {
    Sim sim;
    ManualTicks ticks{1000};
    PaceAtBox boxes{sim};
    explicit Linia(const std::string& testText = {}) {
        const bool ok = testText.empty() ? testing::LoadBuiltinSection(sim) : testing::LoadTestSectionText(sim, testText);
        if (!ok) throw std::runtime_error("the section does not load");
        sim.S.ticks = &ticks;
        sim.S.dialogs = &boxes;
        sim.CheckBox_Dokl = false;
        StartClock(sim);
        while (sim.Clock.Uskorenie < 499) PaceFaster(sim);
    }
    TRec_Poezd& Poezd(int vid, int nomer, std::int32_t polog) {
        auto r = std::make_unique<TRec_Poezd>();
        r->Vid = static_cast<std::uint8_t>(vid);
        r->Nomer = static_cast<std::uint16_t>(nomer);
        r->Napr = 1;
        r->Polog = polog;
        r->St_Nazn = 12;
        return sim.M.Poezd.Add(std::move(r));
    }
    void Zanyat(int sekz) { sim.M.Sekziya.GetItem(sekz).Sost = 1; }
    // The order at station 2 to a train before its odd stopping mark.
    void Prikaz(int vid, int nomer, int treb, int vibor);
};

// Station 2, before the odd stopping mark (903.650 km).
constexpr std::int32_t kPeredOstanovkoi2 = 9037500;

void Linia::Prikaz(int vid, int nomer, int treb, int vibor) {
    TRec_Poezd& t = Poezd(vid, nomer, kPeredOstanovkoi2);
    t.Treb_Stoyanka = static_cast<std::uint16_t>(treb);
    Prikaz_Mashinistu(sim, 2, {&t, t.Nomer}, vibor);
}

TEST(DispatcherBoxes, ReturnToRealSpeedFirst) {
    struct Case {
        const char* what;
        std::function<void(Linia&)> action;
        const char* caption;
        std::string first;  // the beginning of the first box's text
    };
    const Case cases[] = {
        {"driver order refused: a freight train", [](Linia& l) { l.Prikaz(1, 2001, 0, 3); }, "Ошибка!",
         "У грузовых поездов"},
        {"driver order refused: no station chosen", [](Linia& l) { l.Prikaz(2, 601, 120, 0); }, "Ошибка!",
         "Необходимо выбрать станцию."},
        {"driver order given: the dispatcher calls the driver", [](Linia& l) { l.Prikaz(2, 601, 120, 3); }, "Рация",
         "Машинист поезда №601!"},
        {"formation at Сургут refused: the approach is taken",
         [](Linia& l) {
             l.Zanyat(311);
             Formir_Poezd(l.sim, 12, 1, 0, 0, 19, 0, 0, kFormMenu, nullptr);
         },
         "Ошибка!", "Формирование невозможно, т.к. занят подход"},
        {"formation at Ингуягун refused: both tracks taken",
         [](Linia& l) {
             l.Zanyat(321);
             l.Zanyat(322);
             Formir_Poezd(l.sim, 13, 1, 1, 0, 14, 19, 0, kFormMenu, nullptr);
         },
         "Ошибка!", "Невозможно сформировать состав"},
        {"the calendars' same-day check",
         [](Linia& l) {
             // One thread of two daily trains.
             l.sim.M.Data = testing::DataBuilder({1, 3, 0, 0, 0, 1}, {"А", "Б", "В"})
                                .Add(Block::Data_Graf_Pass_Ch, {602, 604, 0, 0, 1, 0, 0, 1, 0, 1300, 0xFFFF})
                                .Finish();
             Kalendar a, b;
             a.nomer = 602;
             b.nomer = 604;
             a.kurs.fill(true);
             b.kurs.fill(true);
             Proverka_Odnogo_Dnya(l.sim, {a, b});
         },
         "Ошибка!", "Ошибка в блоке [Data_Plan_Form]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Linia l;
        c.action(l);
        ASSERT_FALSE(l.boxes.shown.empty());
        const PaceAtBox::Seen& b = l.boxes.shown.front();
        EXPECT_EQ(b.caption, c.caption);
        EXPECT_EQ(b.text.substr(0, c.first.size()), c.first);
        for (const PaceAtBox::Seen& s : l.boxes.shown) {
            SCOPED_TRACE(s.text);
            EXPECT_EQ(s.uskorenie, 0) << "the box opened at x " << s.uskorenie + 1;
            EXPECT_EQ(s.pred, 499) << "Backspace brings x 500 back";
            EXPECT_TRUE(s.stepsRunUnder) << "the steps go on under it at real speed";
        }
        EXPECT_EQ(l.sim.Clock.Label_pause, "");
        PaceBack(l.sim);
        EXPECT_EQ(l.sim.Clock.Uskorenie, 499);
    }
}

// A queued train of the plan that finds no free number is refused inside the
// step: that box holds the steps and leaves the pace as it was.
TEST(DispatcherBoxes, ARefusalInsideAStepKeepsThePace) {
    std::string text = testing::kTestSectionText;
    text.replace(text.find("2002, 2998, 2001, 2999"), 22, "2002, 2998, 3993, 3999");
    Linia l(text);
    for (int n : {3993, 3995, 3997, 3999})
        l.sim.M.Poezd.Add(std::make_unique<TRec_Poezd>()).Nomer = static_cast<std::uint16_t>(n);
    Dob_Poezd(l.sim, 0, 0, 0, 20, 1, 3, 0, nullptr);
    ASSERT_EQ(l.boxes.shown.size(), 1u);
    EXPECT_EQ(l.boxes.shown[0].text, "Формирование невозможно, т.к. нет свободного номера поезда");
    EXPECT_EQ(l.boxes.shown[0].uskorenie, 499);
    EXPECT_FALSE(l.boxes.shown[0].stepsRunUnder);
    EXPECT_EQ(l.sim.Clock.Uskorenie, 499);
    // The same refusal of a menu formation is the dispatcher's.
    Formir_Poezd(l.sim, 1, 1, 1, 0, 1, 3, 0, kFormMenu, nullptr);
    ASSERT_EQ(l.boxes.shown.size(), 2u);
    EXPECT_EQ(l.boxes.shown[1].text, "Формирование невозможно, т.к. нет свободного номера поезда");
    EXPECT_EQ(l.boxes.shown[1].uskorenie, 0);
    EXPECT_TRUE(l.boxes.shown[1].stepsRunUnder);
}

}  // namespace
}  // namespace railway
