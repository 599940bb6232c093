// The simulated clock and calendar, the clock picture, the pacing of steps
// against a hand-set tick counter, the speed-up and the pause.
#include "railway/stations/dispatcher.h"
#include "railway/step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace railway {
namespace {

// A simulation whose real time the test sets by hand.
struct HandClock {
    Sim sim;
    ManualTicks ticks;
    explicit HandClock(std::uint32_t start = 1000) : ticks(start) { sim.S.ticks = &ticks; }
    void Start() { StartClock(sim); }
    // Fires one timer event at tick t; returns the passes it ran.
    int At(std::uint32_t t) {
        ticks.now = t;
        return Timer1Timer(sim);
    }
};

struct Recorder final : IPaceView {
    std::vector<std::pair<bool, std::string>> seen;
    void PaceChanged(bool running, const std::string& label) override { seen.emplace_back(running, label); }
};

TEST(Clock, RollsOverMidnightMonthsAndYearEnd) {
    struct Row {
        int chas, min, sek, desyat, den, mesyac;
        int passes;
        int toChas, toMin, toSek, toDesyat, toDen, toMesyac;
    };
    const Row rows[] = {
        {0, 0, 0, 0, 15, 6, 1, 0, 0, 0, 1, 15, 6},         // a tenth
        {10, 59, 59, 9, 15, 6, 1, 11, 0, 0, 0, 15, 6},     // an hour, same day
        {23, 59, 59, 9, 15, 6, 1, 0, 0, 0, 0, 16, 6},      // midnight
        {23, 59, 59, 9, 31, 12, 1, 0, 0, 0, 0, 1, 1},      // the year end
        {23, 59, 59, 9, 31, 1, 1, 0, 0, 0, 0, 1, 2},
        {23, 59, 59, 9, 27, 2, 1, 0, 0, 0, 0, 28, 2},
        {23, 59, 59, 9, 28, 2, 1, 0, 0, 0, 0, 1, 3},       // every February has 28 days
        {23, 59, 59, 9, 31, 3, 1, 0, 0, 0, 0, 1, 4},
        {23, 59, 59, 9, 29, 4, 1, 0, 0, 0, 0, 30, 4},
        {23, 59, 59, 9, 30, 4, 1, 0, 0, 0, 0, 1, 5},
        {23, 59, 59, 9, 31, 5, 1, 0, 0, 0, 0, 1, 6},
        {23, 59, 59, 9, 30, 6, 1, 0, 0, 0, 0, 1, 7},
        {23, 59, 59, 9, 31, 7, 1, 0, 0, 0, 0, 1, 8},
        {23, 59, 59, 9, 31, 8, 1, 0, 0, 0, 0, 1, 9},
        {23, 59, 59, 9, 30, 9, 1, 0, 0, 0, 0, 1, 10},
        {23, 59, 59, 9, 30, 10, 1, 0, 0, 0, 0, 31, 10},
        {23, 59, 59, 9, 31, 10, 1, 0, 0, 0, 0, 1, 11},
        {23, 59, 59, 9, 30, 11, 1, 0, 0, 0, 0, 1, 12},
        {23, 59, 59, 9, 30, 12, 1, 0, 0, 0, 0, 31, 12},
        {23, 59, 59, 0, 31, 12, 20, 0, 0, 1, 0, 1, 1},     // two seconds across the new year
        {23, 59, 0, 0, 28, 2, 600, 0, 0, 0, 0, 1, 3},     // a minute across 1 March
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.den) + "." + std::to_string(r.mesyac) + " " + std::to_string(r.chas) + ":" +
                     std::to_string(r.min) + ":" + std::to_string(r.sek) + "." + std::to_string(r.desyat));
        Sim sim;
        UstVremya(sim.Clock, r.chas, r.min, r.sek, r.desyat);
        sim.Clock.Den = r.den;
        sim.Clock.Mesyac = r.mesyac;
        for (int i = 0; i < r.passes; ++i) Takt(sim);
        EXPECT_EQ(sim.Clock.Chas, r.toChas);
        EXPECT_EQ(sim.Clock.Min, r.toMin);
        EXPECT_EQ(sim.Clock.Sek, r.toSek);
        EXPECT_EQ(sim.Clock.Desyat_Sek, r.toDesyat);
        EXPECT_EQ(sim.Clock.Den, r.toDen);
        EXPECT_EQ(sim.Clock.Mesyac, r.toMesyac);
    }
}

TEST(Clock, CalendarHelpers) {
    EXPECT_EQ(Sled_Data(31, 12), 101);
    EXPECT_EQ(Sled_Data(28, 2), 103);
    EXPECT_EQ(Sled_Data(30, 4), 105);  // 1 May
    EXPECT_EQ(Sled_Data(5, 7), 607);
    // A month number outside 1..12 has 28 days.
    EXPECT_EQ(Sled_Data(27, 13), 2813);
    EXPECT_EQ(Sled_Data(28, 0), 101);
    EXPECT_EQ(Data_MMDD(3112), 1231);
    EXPECT_EQ(Data_MMDD(101), 101);
    EXPECT_EQ(Data_MMDD(2802), 228);
    EXPECT_LT(Data_MMDD(3101), Data_MMDD(102));  // 31 January before 1 February
}

// Reads back the digit a cell of the picture shows, from its seed pixels.
int ShownDigit(const SimClock& c, int cell) {
    int mask = 0;
    for (int seg = 0; seg < 7; ++seg) {
        const ClockPoint p = kSegmentSeed[static_cast<std::size_t>(seg)];
        const std::uint8_t px = c.Image_Clock.At(kClockCellX[static_cast<std::size_t>(cell)] + p.x, p.y);
        EXPECT_TRUE(px == kClockLit || px == kClockDark) << "seed outside a segment, cell " << cell;
        if (px == kClockLit) mask |= 1 << seg;
    }
    for (int code = 0; code <= kBlankCell; ++code)
        if (kSegmentMask[static_cast<std::size_t>(code)] == mask) return code;
    return -1;
}

TEST(Clock, PictureFollowsTheClock) {
    struct Row {
        int chas, min, sek, desyat;
        int passes;
        int cells[4];
        bool colon;
    };
    const Row rows[] = {
        {9, 59, 59, 9, 1, {1, 0, 0, 0}, true},            // 10:00, cell 0 from blank to 1
        {23, 59, 59, 9, 1, {kBlankCell, 0, 0, 0}, true},  // 00:00, cell 0 blank
        {12, 34, 59, 9, 4, {1, 2, 3, 5}, true},           // colon lit in tenths 0..3
        {12, 34, 59, 9, 5, {1, 2, 3, 5}, false},          // and dark from tenth 4
        {18, 7, 0, 0, 10, {1, 8, 0, 7}, true},
        {19, 59, 59, 0, 10, {2, 0, 0, 0}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.chas) + ":" + std::to_string(r.min) + " +" + std::to_string(r.passes));
        Sim sim;
        UstVremya(sim.Clock, r.chas, r.min, r.sek, r.desyat);
        for (int i = 0; i < r.passes; ++i) Takt(sim);
        for (int cell = 0; cell < 4; ++cell) {
            EXPECT_EQ(sim.Clock.Cell[static_cast<std::size_t>(cell)], r.cells[cell]) << "cell " << cell;
            EXPECT_EQ(ShownDigit(sim.Clock, cell), r.cells[cell]) << "picture cell " << cell;
        }
        for (const ClockPoint& p : kColonSeed)
            EXPECT_EQ(sim.Clock.Image_Clock.At(p.x, p.y), r.colon ? kClockLit : kClockDark);
    }
}

TEST(Clock, PictureSegmentsAreSeparateAreas) {
    // Lighting one segment must not spill into another or into the background.
    SimClock c;
    for (int code = 0; code <= kBlankCell; ++code) {
        RisCifra(c, 2, code);
        EXPECT_EQ(ShownDigit(c, 2), code);
        EXPECT_EQ(ShownDigit(c, 1), 0);
        EXPECT_EQ(c.Image_Clock.At(0, 0), kClockBack);
        EXPECT_EQ(c.Image_Clock.At(kClockCellX[2] + 8, 6), kClockBack);  // inside the upper loop of the 8
    }
}

TEST(StepDriver, NothingRunsBeforeOneHundredMilliseconds) {
    HandClock h(1000);
    h.Start();
    for (std::uint32_t t = 1000; t < 1100; ++t) ASSERT_EQ(h.At(t), 0) << "tick " << t;
    EXPECT_EQ(h.At(1100), 1);
    EXPECT_EQ(h.sim.Clock.Desyat_Sek, 1);
    EXPECT_EQ(h.At(1150), 0);
    EXPECT_EQ(h.At(1199), 0);
    EXPECT_EQ(h.At(1200), 1);
    // Nothing while not started or paused.
    HandClock idle(0);
    EXPECT_EQ(idle.At(5000), 0);
    EXPECT_EQ(idle.sim.Clock.Desyat_Sek, 0);
}

TEST(StepDriver, EachSpeedUpLevelGivesItsExtraPasses) {
    struct Row {
        int presses;  // of the faster key
        int passes;
        int sek, desyat;  // clock after one due step from 00:00:00.0
    };
    const Row rows[] = {{0, 1, 0, 1}, {1, 2, 0, 2}, {4, 5, 0, 5}, {9, 10, 1, 0}, {499, 500, 50, 0}, {600, 500, 50, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE("presses " + std::to_string(r.presses));
        HandClock h(0);
        h.Start();
        for (int i = 0; i < r.presses; ++i) PaceFaster(h.sim);
        EXPECT_EQ(h.At(100), r.passes);
        EXPECT_EQ(h.sim.Clock.Sek, r.sek);
        EXPECT_EQ(h.sim.Clock.Desyat_Sek, r.desyat);
        EXPECT_EQ(h.At(150), 0);
        EXPECT_EQ(h.At(200), r.passes);
    }
}

TEST(StepDriver, StallIsCaughtUpAtOneBatchPer70Milliseconds) {
    HandClock h(0);
    h.Start();
    std::vector<std::uint32_t> steps;
    for (std::uint32_t t = 1; t <= 6000; ++t) {
        if (t > 100 && t < 1100) continue;  // the timer is held up for a second
        if (h.At(t)) steps.push_back(t);
    }
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0], 100u);
    EXPECT_EQ(steps[1], 1100u);  // the first event after the stall
    std::size_t i = 2;
    // Behind by more than 150 ms: one step per 70 ms.
    for (; i < steps.size() && steps[i] - steps[i - 1] == 70; ++i) {}
    EXPECT_GE(i, 12u) << "the ten steps lost in the stall are made up at 70 ms";
    // Within 150 ms of the base the throttle lets go: what is still owed
    // comes as soon as it is due, and then one step per 100 ms.
    std::size_t j = i;
    for (; j < steps.size() && steps[j] - steps[j - 1] < 100; ++j) {}
    EXPECT_LE(j - i, 2u);
    ASSERT_LT(j + 20, steps.size());
    for (std::size_t k = j; k < steps.size(); ++k) EXPECT_EQ(steps[k] - steps[k - 1], 100u) << "step " << k;
    // No due step was dropped: at t = 6000 all sixty are done.
    EXPECT_EQ(steps.size(), 60u);
    EXPECT_EQ(h.sim.Clock.Sek, 6);
    EXPECT_EQ(h.sim.Clock.Desyat_Sek, 0);
}

// The catch-up throttle holds only when the due step is more than 150 ms
// behind and the last event that passed it was less than 70 ms ago.
TEST(StepDriver, CatchUpThrottleLimits) {
    struct Case {
        const char* what;
        std::uint32_t posl, now;  // the last event that passed the throttle, this event (the base is 1000)
        int passes;
    };
    const Case cases[] = {
        {"150 ms behind, 30 ms after the last: runs", 1120, 1150, 1},
        {"151 ms behind, 30 ms after the last: held", 1121, 1151, 0},
        {"151 ms behind, 69 ms after the last: held", 1082, 1151, 0},
        {"151 ms behind, 70 ms after the last: runs", 1081, 1151, 1},
        {"99 ms behind: nothing due", 1098, 1099, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandClock h(1000);
        h.Start();
        h.sim.Clock.Tik_Posl = c.posl;
        EXPECT_EQ(h.At(c.now), c.passes);
        // An event held by the throttle leaves the last one's tick; any other takes this one.
        EXPECT_EQ(h.sim.Clock.Tik_Posl, c.passes == 0 && c.now - 1000 > 150 ? c.posl : c.now);
    }
}

TEST(StepDriver, TickCounterWraps) {
    const std::uint32_t start = 0xFFFFFFFFu - 250u;
    HandClock h(start);
    h.Start();
    std::vector<std::uint32_t> at;
    for (std::uint32_t k = 1; k <= 1000; ++k) {
        const std::uint32_t t = start + k;  // wraps after 250 ms
        if (h.At(t)) at.push_back(k);
    }
    ASSERT_EQ(at.size(), 10u);
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_EQ(at[i], 100u * (i + 1));
}

TEST(Pace, KeysPauseAndTheErrorPause) {
    // F faster, M real speed, B back to the remembered speed, P the pause key,
    // E the pause of an error message.
    struct Row {
        const char* keys;
        bool running;
        int uskorenie, pred;
        const char* label;
    };
    const Row rows[] = {
        {"", true, 0, 0, ""},
        {"F", true, 1, 0, "x 2"},
        {"FFFFFFFFF", true, 9, 0, "x 10"},
        {"FFFFFFFFFM", true, 0, 9, ""},
        {"FFFFFFFFFMB", true, 9, 9, "x 10"},
        {"FFFFFFFFFMBB", true, 9, 9, "x 10"},   // a second Backspace does nothing
        {"M", true, 0, 0, ""},                   // real speed already: nothing
        {"B", true, 0, 0, ""},                   // nothing remembered yet
        {"FFFMFM", true, 0, 1, ""},              // the last minus press is remembered
        {"FFFMMB", true, 3, 3, "x 4"},           // minus at real speed keeps the memory
        {"FFFFFFFFFP", false, 0, 0, "Пауза"},
        {"FFFFFFFFFPP", true, 0, 0, ""},          // back at real speed
        {"FFFFFFFFFPPB", true, 0, 0, ""},         // Backspace finds no minus press
        {"FFMFFFFFFFFFPPB", true, 2, 2, "x 3"},   // ...but the last minus press if any
        {"PF", false, 0, 0, "Пауза"},             // the speed keys do nothing in pause
        {"FFMPB", false, 0, 2, "Пауза"},
        {"FFPM", false, 0, 0, "Пауза"},
        {"E", false, 0, 0, "Пауза"},
        {"PE", false, 0, 0, "Пауза"},             // an error in pause keeps it paused
        {"PEE", false, 0, 0, "Пауза"},
        {"FFFFE", false, 0, 0, "Пауза"},
        {"FFFFEP", true, 0, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.keys);
        HandClock h(0);
        h.Start();
        for (const char* k = r.keys; *k; ++k) {
            switch (*k) {
                case 'F': PaceFaster(h.sim); break;
                case 'M': PaceReal(h.sim); break;
                case 'B': PaceBack(h.sim); break;
                case 'P': PauseToggle(h.sim); break;
                case 'E': Pause(h.sim); break;
            }
        }
        EXPECT_EQ(h.sim.Clock.Running, r.running);
        EXPECT_EQ(h.sim.Clock.Uskorenie, r.uskorenie);
        EXPECT_EQ(h.sim.Clock.Uskorenie_Pred, r.pred);
        EXPECT_EQ(h.sim.Clock.Label_pause, r.label);
    }
    // Six hundred presses stop at x 500.
    HandClock h(0);
    h.Start();
    for (int i = 0; i < 600; ++i) PaceFaster(h.sim);
    EXPECT_EQ(h.sim.Clock.Uskorenie, 499);
    EXPECT_EQ(h.sim.Clock.Label_pause, "x 500");
}

TEST(Pace, RealSpeedAndResumeDropTheOwedSteps) {
    {
        // Fallen behind at x 500: the return to real speed drops the backlog.
        HandClock h(0);
        h.Start();
        for (int i = 0; i < 499; ++i) PaceFaster(h.sim);
        h.ticks.now = 3000;
        PaceReal(h.sim);
        EXPECT_EQ(h.sim.Clock.Tik_Baza, 3000u);
        EXPECT_EQ(h.sim.Clock.Tik_Posl, 3000u);
        EXPECT_EQ(h.At(3001), 0);
        EXPECT_EQ(h.At(3099), 0);
        EXPECT_EQ(h.At(3100), 1);
    }
    {
        // Paused for four seconds: nothing is made up after the resume.
        HandClock h(0);
        h.Start();
        EXPECT_EQ(h.At(100), 1);
        PauseToggle(h.sim);
        EXPECT_EQ(h.At(2000), 0);
        h.ticks.now = 5000;
        PauseToggle(h.sim);
        EXPECT_EQ(h.sim.Clock.Tik_Baza, 5000u);
        EXPECT_EQ(h.sim.Clock.Tik_Posl, 100u);  // the resume leaves it
        int passes = 0;
        for (std::uint32_t t = 5001; t <= 5300; ++t) passes += h.At(t);
        EXPECT_EQ(passes, 3);
    }
}

// A box open for thirty seconds inside a step at x 500, then the pace back
// to x 500: from then on the clock runs at x 500, never faster, whether the
// box held the steps or ran them under itself.
TEST(Pace, NothingOwedFromABoxIsMadeUp) {
    enum Box { Message, MessageStepsUnder, HoldingDialog };
    struct Row {
        const char* what;
        Box box;
    };
    const Row rows[] = {
        {"a dispatcher's message holding the steps", Message},
        {"a dispatcher's message running the steps under it", MessageStepsUnder},
        {"a dialog holding the steps at x 500", HoldingDialog},
    };
    constexpr std::uint32_t kOpenMs = 30000;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        HandClock h(0);
        // The box: real time passes while it is open; a box that keeps the
        // steps running drives the timer handler every millisecond.
        struct Okno final : IDialogs {
            HandClock* h = nullptr;
            bool stepsUnder = false;
            int shown = 0;
            bool Show(const BoxRequest&) override {
                ++shown;
                const std::uint32_t until = h->ticks.now + kOpenMs;
                if (!stepsUnder) {
                    h->ticks.now = until;
                    return true;
                }
                while (h->ticks.now < until) h->At(h->ticks.now + 1);
                return true;
            }
        } okno;
        okno.h = &h;
        okno.stepsUnder = r.box == MessageStepsUnder;
        h.sim.S.dialogs = &okno;
        // The first time line of the graphs (at 00:00:10) opens the box.
        struct Grafik final : ITrainGraphs {
            Sim* sim = nullptr;
            Box box = Message;
            bool done = false;
            void LiniyaVremeni(int) override {
                if (done) return;
                done = true;
                if (box == HoldingDialog) {
                    sim->S.dialogs->Show(BoxRequest{});
                } else {
                    Soobsh_Disp(*sim, "601-й прибыл в 7 мин.", 0, kDialogInfo, kZvukSoobsh);
                }
            }
        } grafik;
        grafik.sim = &h.sim;
        grafik.box = r.box;
        h.sim.S.graphs = &grafik;
        h.Start();
        for (int i = 0; i < 499; ++i) PaceFaster(h.sim);
        std::uint32_t t = 0;
        while (okno.shown == 0 && t < 1000) h.At(++t);
        ASSERT_EQ(okno.shown, 1);
        if (r.box != HoldingDialog) {
            EXPECT_EQ(h.sim.Clock.Uskorenie, 0);
            PaceBack(h.sim);  // Backspace right after OK
        }
        ASSERT_EQ(h.sim.Clock.Uskorenie, 499);
        auto tenths = [&] {
            const SimClock& c = h.sim.Clock;
            return ((static_cast<long>(c.Chas) * 60 + c.Min) * 60 + c.Sek) * 10 + c.Desyat_Sek;
        };
        // Two seconds of timer events, one per millisecond: twenty due steps
        // of 500 passes, and at most one batch more for the step falling due
        // at the edge.
        const long t0 = tenths();
        for (std::uint32_t ms = 1; ms <= 2000; ++ms) h.At(h.ticks.now + 1);
        EXPECT_GE(tenths() - t0, 19 * 500);
        EXPECT_LE(tenths() - t0, 21 * 500) << "caught up faster than x 500";
    }
}

// Behind at real speed (a stall being caught up) when the pace goes up:
// the steps owed at real speed are not made up at the new speed-up.
TEST(Pace, RaisingThePaceDropsTheBacklog) {
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "Backspace" : "the equals key");
        HandClock h(0);
        h.Start();
        if (back) {
            for (int i = 0; i < 499; ++i) PaceFaster(h.sim);
            PaceReal(h.sim);
        }
        EXPECT_EQ(h.At(100), 1);
        h.ticks.now = 3100;  // held up for three seconds: 30 steps owed
        if (back) {
            PaceBack(h.sim);
        } else {
            for (int i = 0; i < 499; ++i) PaceFaster(h.sim);
        }
        ASSERT_EQ(h.sim.Clock.Uskorenie, 499);
        long passes = 0;
        for (std::uint32_t t = 3101; t <= 4100; ++t) passes += h.At(t);
        EXPECT_LE(passes, 11 * 500) << "the backlog was made up at x 500";
        EXPECT_GE(passes, 9 * 500);
    }
}

TEST(Pace, TheErrorHookStopsTheClock) {
    HandClock h(0);
    h.Start();
    PaceFaster(h.sim);
    h.sim.S.pause->Pause();
    EXPECT_FALSE(h.sim.Clock.Running);
    EXPECT_EQ(h.sim.Clock.Uskorenie, 0);
    EXPECT_EQ(h.sim.Clock.Label_pause, "Пауза");
    EXPECT_EQ(h.sim.S.defaultPause.count, 1);
    EXPECT_EQ(h.At(1000), 0);
}

TEST(Pace, ViewIsToldOfEveryChange) {
    HandClock h(0);
    Recorder rec;
    h.sim.Clock.View = &rec;
    h.Start();
    PaceFaster(h.sim);
    PaceReal(h.sim);
    PaceReal(h.sim);  // nothing changes: not told
    Pause(h.sim);
    Pause(h.sim);
    PauseToggle(h.sim);
    const std::vector<std::pair<bool, std::string>> want{
        {true, ""}, {true, "x 2"}, {true, ""}, {false, "Пауза"}, {true, ""}};
    EXPECT_EQ(rec.seen, want);
}

TEST(Step, StationSelectionLapses) {
    Sim sim;
    sim.Nom_Vibr_Stanz = 3;
    sim.Vibor.Vremya_Vibora = 2;
    sim.Vibor.Faza_Vibora = 5;
    sim.Vibor.Knopka1 = 21;
    sim.Vibor.Rejim_Manevr = true;
    for (int i = 0; i < 5; ++i) Takt(sim);  // to tenth 5
    EXPECT_EQ(sim.Vibor.Vremya_Vibora, 1);
    for (int i = 0; i < 9; ++i) Takt(sim);
    EXPECT_EQ(sim.Vibor.Vremya_Vibora, 1);
    EXPECT_EQ(sim.Nom_Vibr_Stanz, 3);
    Takt(sim);  // tenth 5 of the next second
    EXPECT_EQ(sim.Vibor.Vremya_Vibora, 0);
    EXPECT_EQ(sim.Vibor.Faza_Vibora, 0);
    EXPECT_EQ(sim.Nom_Vibr_Stanz, 0);
    EXPECT_EQ(sim.Vibor.Knopka1, 0);
    EXPECT_FALSE(sim.Vibor.Rejim_Manevr);
}

TEST(Step, BlinkTimeLineAndAutosaveCount) {
    Sim sim;
    // The blink counter runs 0..10.
    std::vector<int> blink;
    for (int i = 0; i < 12; ++i) {
        Takt(sim);
        blink.push_back(sim.Clock.Sch_Mig);
    }
    EXPECT_EQ(blink, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1}));

    Sim s2;
    s2.Clock.Sohr_Kajd_Min = 10;
    EXPECT_EQ(s2.Clock.Liniya_X, 120);
    int firstResetAt = 0;
    int xAt0005 = 0, xAt0004 = 0;
    for (int i = 1; i <= 12000 && !firstResetAt; ++i) {
        Takt(s2);
        if (s2.Clock.Min == 5 && s2.Clock.Sek == 0 && s2.Clock.Desyat_Sek == 0) xAt0005 = s2.Clock.Liniya_X;
        if (s2.Clock.Min == 4 && s2.Clock.Sek == 59 && s2.Clock.Desyat_Sek == 9) xAt0004 = s2.Clock.Liniya_X;
        if (s2.Clock.Desyat_Sek == 0 && s2.Clock.Sch_Avtosohr == 0) firstResetAt = i;
    }
    EXPECT_EQ(xAt0004, 127);  // 00:04:50
    EXPECT_EQ(xAt0005, 129);
    EXPECT_EQ(firstResetAt, 6000);  // once every 600 simulated seconds
    // A new period restarts the count.
    for (int i = 0; i < 3000; ++i) Takt(s2);
    EXPECT_EQ(s2.Clock.Sch_Avtosohr, 300);
    UstPeriodAvtosohr(s2.Clock, 1);
    EXPECT_EQ(s2.Clock.Sch_Avtosohr, 0);
    int resets = 0;
    for (int i = 0; i < 1200; ++i) {
        Takt(s2);
        if (s2.Clock.Desyat_Sek == 0 && s2.Clock.Sch_Avtosohr == 0) ++resets;
    }
    EXPECT_EQ(resets, 2);  // two minutes at one a minute
    UstPeriodAvtosohr(s2.Clock, 0);
    EXPECT_EQ(s2.Clock.Sohr_Kajd_Min, 1);
    UstPeriodAvtosohr(s2.Clock, 500);
    EXPECT_EQ(s2.Clock.Sohr_Kajd_Min, 240);

    EXPECT_EQ(LiniyaVremeniX(0, 0), 120);
    EXPECT_EQ(LiniyaVremeniX(0, 5), 129);
    EXPECT_EQ(LiniyaVremeniX(1, 0), 228);
    EXPECT_EQ(LiniyaVremeniX(23, 59), 2710);
}

}  // namespace
}  // namespace railway
