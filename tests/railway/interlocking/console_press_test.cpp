// The press routines of the console's controls on the test section: the
// press latch, the station buttons beyond the data set, the route keypad,
// the mode buttons, the departure permissions and "Подсвет".
#include "railway/interlocking/console_press.h"
#include "railway/interlocking/indication.h"
#include "railway/interlocking/interlocking.h"
#include "railway/step.h"
#include "test_section.h"

#include <gtest/gtest.h>

#include <string>

namespace railway {
namespace {

using testing::LoadTestSectionText;
using testing::kTestSectionText;
namespace ts = testing::ts;

struct Pult {
    Sim sim;
    std::uint8_t latch = 0;
    explicit Pult(const std::string& text = kTestSectionText) {
        EXPECT_TRUE(LoadTestSectionText(sim, text));
        StartClock(sim);
        Seconds(1);
    }
    void Seconds(int n) {
        for (int i = 0; i < 10 * n; ++i) Takt(sim);
    }
    int Lamp(int n) const { return sim.M.Lamp.GetItem(n).Sost; }
    // A press and its release.
    template <class F>
    void Click(F&& press) {
        press();
        latch = 0;
    }
    void Select(int n) {
        Click([&] { NajatieStanz(sim, latch, n); });
    }
    void Key(int button) {
        Click([&] { NajatieMarshKnopki(sim, latch, button); });
    }
    bool Modes(bool otmena, bool manevr, bool bez) const {
        return sim.Vibor.Rejim_Otmena == otmena && sim.Vibor.Rejim_Manevr == manevr &&
               sim.Vibor.Rejim_Bez_Signala == bez;
    }
};

// Every press routine finds a held latch and does nothing; a free one it
// takes, also when its work is refused because the clock is stopped.
TEST(ConsolePress, LatchHeldOrClockStopped) {
    struct Case {
        const char* name;
        void (*press)(Pult&);
        bool (*acted)(const Pult&);
    };
    const Case cases[] = {
        {"station", [](Pult& p) { NajatieStanz(p.sim, p.latch, 2); },
         [](const Pult& p) { return p.sim.Nom_Vibr_Stanz == 2; }},
        {"route key", [](Pult& p) { NajatieMarshKnopki(p.sim, p.latch, 15); },
         [](const Pult& p) { return p.sim.Vibor.Knopka1 == 41; }},
        {"mode", [](Pult& p) { NajatieRejim(p.sim, p.latch, Rejim::Manevr); },
         [](const Pult& p) { return p.sim.Vibor.Rejim_Manevr; }},
        {"permission", [](Pult& p) { NajatieRazresh(p.sim, p.latch, false); },
         [](const Pult& p) { return p.sim.M.Stanz.GetItem(2).Taimer_Razr_Ch != 0; }},
        {"highlight", [](Pult& p) { NajatiePodsvet(p.sim, p.latch); },
         [](const Pult& p) { return p.sim.Podsvet_Vkl == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Pult p;
            if (std::string(c.name) != "station") p.Select(1);
            if (std::string(c.name) == "permission") p.Select(2);
            p.latch = 1;
            c.press(p);
            EXPECT_FALSE(c.acted(p));
            EXPECT_EQ(p.latch, 1);
            // Released, the same press works.
            p.latch = 0;
            c.press(p);
            EXPECT_TRUE(c.acted(p));
            EXPECT_EQ(p.latch, 1);
        }
        {
            Pult p;
            p.Select(2);
            if (std::string(c.name) == "station") p.Select(1);
            Pause(p.sim);
            c.press(p);
            EXPECT_FALSE(c.acted(p));
            EXPECT_EQ(p.latch, 1);
        }
    }
}

// The console has twelve station buttons; the test section three stations.
TEST(ConsolePress, StationBeyondTheDataSetOnlyTakesTheLatch) {
    for (int n = 0; n <= 13; ++n) {
        SCOPED_TRACE(n);
        Pult p;
        p.Select(1);
        const std::uint8_t before = p.sim.Nom_Vibr_Stanz;
        NajatieStanz(p.sim, p.latch, n);
        EXPECT_EQ(p.latch, 1);
        if (n >= 1 && n <= ts::kStations) {
            EXPECT_EQ(p.sim.Nom_Vibr_Stanz, n);
            EXPECT_EQ(p.Lamp(8 * (n - 1)), 2);
        } else {
            EXPECT_EQ(p.sim.Nom_Vibr_Stanz, before);
            EXPECT_EQ(p.Lamp(0), 2);  // station 1 stays selected
            for (int st = 2; st <= ts::kStations; ++st) EXPECT_EQ(p.Lamp(8 * (st - 1)), 0) << st;
        }
    }
}

TEST(ConsolePress, KeypadCodes) {
    const int codes[17] = {0, 12, 11, 13, 0, 22, 21, 23, 25, 0, 32, 31, 33, 35, 42, 41, 43};
    for (int n = 0; n <= 16; ++n) EXPECT_EQ(KodMarshKnopki(n), codes[n]) << n;
    EXPECT_EQ(KodMarshKnopki(17), 0);
    // One route per row of the keypad, entered by the buttons: station 1's
    // reception from the right onto each of its tracks, and a departure.
    struct Case {
        int station, b1, b2;
        int k1, k2;
    };
    const Case cases[] = {
        {1, 15, 11, 41, 31}, {1, 15, 10, 41, 32}, {1, 15, 12, 41, 33}, {1, 11, 15, 31, 41},
        {2, 2, 6, 11, 21},   {2, 2, 5, 11, 22},   {3, 2, 6, 11, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.station << ": " << c.b1 << "," << c.b2);
        Pult p;
        p.Select(c.station);
        p.Key(c.b1);
        EXPECT_EQ(p.sim.Vibor.Knopka1, c.k1);
        p.Key(c.b2);
        ASSERT_EQ(p.sim.M.Komandi.size(), 1u);
        EXPECT_EQ(p.sim.M.Komandi[0].Stanz, c.station);
        EXPECT_EQ(p.sim.M.Komandi[0].Knopka1, c.k1);
        EXPECT_EQ(p.sim.M.Komandi[0].Knopka2, c.k2);
    }
    // A held key: the second press without a release is not a second key.
    Pult p;
    p.Select(1);
    NajatieMarshKnopki(p.sim, p.latch, 15);
    NajatieMarshKnopki(p.sim, p.latch, 15);
    NajatieMarshKnopki(p.sim, p.latch, 11);
    EXPECT_EQ(p.sim.Vibor.Knopka1, 41);
    EXPECT_EQ(p.sim.Vibor.Knopka2, 0);
    EXPECT_TRUE(p.sim.M.Komandi.empty());
}

TEST(ConsolePress, ModeButtons) {
    struct Case {
        const char* name;
        std::vector<Rejim> presses;
        bool select;
        bool otmena, manevr, bez;
    };
    const std::vector<Case> cases = {
        {"without signal", {Rejim::BezSignala}, true, false, false, true},
        {"cancel", {Rejim::Otmena}, true, true, false, false},
        {"shunting after cancel", {Rejim::Otmena, Rejim::Manevr}, true, false, true, false},
        {"the same twice stays set", {Rejim::Manevr, Rejim::Manevr}, true, false, true, false},
        {"no station selected", {Rejim::Otmena}, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pult p;
        if (c.select) p.Select(2);
        for (Rejim r : c.presses) p.Click([&] { NajatieRejim(p.sim, p.latch, r); });
        EXPECT_TRUE(p.Modes(c.otmena, c.manevr, c.bez));
    }
    // Without a station a mode press does not clear a mode either.
    Pult p;
    p.sim.Vibor.Rejim_Manevr = true;
    p.Click([&] { NajatieRejim(p.sim, p.latch, Rejim::Otmena); });
    EXPECT_TRUE(p.Modes(false, true, false));
}

TEST(ConsolePress, DeparturePermissions) {
    // Station 2 has a duty officer on site and both lamps (40 even, 41 odd);
    // stations 1 and 3 have none on site.
    std::string noOddLamp = kTestSectionText;
    const std::string st2 = "200, 40, 399, 99, 300, 70, 1, 0, 12, 40, 41, 5";
    const auto at = noOddLamp.find(st2);
    ASSERT_NE(at, std::string::npos);
    noOddLamp.replace(at, st2.size(), "200, 40, 399, 99, 300, 70, 1, 0, 12, 40, 0, 5");
    struct Case {
        const char* name;
        const std::string* text;
        int station;
        bool odd;
        int lamp;  // lamp lit white, -1 none
    };
    const std::string normal = kTestSectionText;
    const Case cases[] = {
        {"even at station 2", &normal, 2, false, ts::St2_ROCh},
        {"odd at station 2", &normal, 2, true, ts::St2_RON},
        {"odd, no duty officer on site", &normal, 1, true, -1},
        {"even, no duty officer on site", &normal, 3, false, -1},
        {"odd, no lamp", &noOddLamp, 2, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pult p(*c.text);
        p.Select(c.station);
        p.Click([&] { NajatieRejim(p.sim, p.latch, Rejim::Manevr); });
        for (int i = 0; i < 3; ++i) Takt(p.sim);  // a tenth other than the selection's
        const int tenth = p.sim.Clock.Desyat_Sek;
        std::vector<int> lamps;
        for (int l = 0; l < ts::kLamps; ++l) lamps.push_back(p.Lamp(l));
        p.Click([&] { NajatieRazresh(p.sim, p.latch, c.odd); });
        EXPECT_TRUE(p.Modes(false, false, false));
        const TRec_Stanz& s = p.sim.M.Stanz.GetItem(c.station);
        const int timer = c.odd ? s.Taimer_Razr_N : s.Taimer_Razr_Ch;
        const int faza = c.odd ? s.Faza_Razr_N : s.Faza_Razr_Ch;
        if (c.lamp < 0) {
            EXPECT_EQ(timer, 0);
            for (int l = 0; l < ts::kLamps; ++l) EXPECT_EQ(p.Lamp(l), lamps[static_cast<std::size_t>(l)]) << l;
            continue;
        }
        EXPECT_EQ(p.Lamp(c.lamp), 2);
        EXPECT_EQ(timer, kRazreshSek);
        EXPECT_EQ(faza, tenth);
        // The other direction is untouched.
        EXPECT_EQ(c.odd ? s.Taimer_Razr_Ch : s.Taimer_Razr_N, 0);
        // Pressed again after 50 seconds: back at 120, at the new tenth.
        p.Seconds(50);
        Takt(p.sim);
        ASSERT_LT(c.odd ? s.Taimer_Razr_N : s.Taimer_Razr_Ch, kRazreshSek);
        p.Select(c.station);
        p.Click([&] { NajatieRazresh(p.sim, p.latch, c.odd); });
        EXPECT_EQ(c.odd ? s.Taimer_Razr_N : s.Taimer_Razr_Ch, kRazreshSek);
        EXPECT_EQ(c.odd ? s.Faza_Razr_N : s.Faza_Razr_Ch, p.sim.Clock.Desyat_Sek);
        // The permission runs out and its lamp goes dark.
        p.Seconds(121);
        EXPECT_EQ(p.Lamp(c.lamp), 0);
    }
}

TEST(ConsolePress, HighlightWhileHeld) {
    struct Case {
        const char* name;
        bool paused;
        bool select;
        int lit;  // Podsvet_Vkl while held
    };
    const Case cases[] = {
        {"running, station selected", false, true, 1},
        {"clock stopped", true, true, 0},
        {"no station selected", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pult p;
        if (c.select) p.Select(1);
        if (c.paused) Pause(p.sim);
        NajatiePodsvet(p.sim, p.latch);
        EXPECT_EQ(p.sim.Podsvet_Vkl, c.lit);
        EXPECT_EQ(p.latch, 1);
        OtpuskPodsvet(p.sim, p.latch);
        EXPECT_EQ(p.sim.Podsvet_Vkl, 0);
        EXPECT_EQ(p.latch, 0);
    }
}

}  // namespace
}  // namespace railway
