// The duty officers of the built-in section at work, headless, through the
// whole step: a train approaching Мегион is received on the track of a
// reception task and sent off by a departure task once the dispatcher has
// given the permission; a train is passed through Лангепас on both halves
// of a pass-through task.
#include "railway/stations/throat_tasks.h"
#include "railway/interlocking/console_press.h"
#include "railway/interlocking/indication.h"
#include "railway/interlocking/interlocking.h"
#include "railway/stations/reception_departure.h"
#include "railway/step.h"
#include "railway/stations/task_checks.h"
#include "railway/section/topology.h"

#include "builtin_fixture.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace railway {
namespace {

struct Uchastok {
    Uchastok() {
        sim.S.dialogs = &okna;
        sim.S.graphs = &grafiki;
        // These runs drive trains of their own: the plan queues none.
        sim.PlanOcheredi = nullptr;
        ok = testing::LoadBuiltinSection(sim);
        StartClock(sim);
    }
    // The head position of a train whose head stands d dm before the end in
    // direction 0 of section s, from the kilometre of the end in direction 0
    // of the station track `put` that the way from s leads to.
    std::int32_t Polog0(int s, int d, int put, std::int32_t konec_puti) {
        std::int32_t p = konec_puti;
        for (int x = s; x != put;) {
            x = SledSekz(sim, static_cast<unsigned>(x), 0);
            if (x == 0) return 0;
            p -= DlinaSekz(sim, static_cast<unsigned>(x));
        }
        return p - d;
    }
    // Runs steps until done() holds or the seconds are over; false then.
    bool Jdat(int sekundy, const std::function<bool()>& done) {
        for (int i = 0; i < 10 * sekundy; ++i) {
            Takt(sim);
            if (done()) return true;
        }
        return false;
    }
    std::string Okna() const {
        std::string all;
        for (const auto& b : okna.shown) all += "\n  [" + b.caption + "] " + b.text;
        return all;
    }
    int Lamp(int n) const { return sim.M.Lamp.GetItem(n).Sost; }
    int Sost(int s) const { return sim.M.Sekziya.GetItem(s).Sost; }
    void Razreshenie(int stanz, bool nechet) {
        std::uint8_t latch = 0;
        VibrStanz(sim, stanz);
        NajatieRazresh(sim, latch, nechet);
    }

    RecordingDialogs okna;
    testing::ZapisGrafikov grafiki;
    Sim sim;
    bool ok = false;
};

// Мегион: an even freight train comes over stretch 3 (79, 78, 51) onto
// track 2 (section 73) and leaves over 50, 71 onto stretch 2.
TEST(DutyOfficerRun, ReceivedAtMegionAndSentOffWithThePermission) {
    Uchastok u;
    ASSERT_TRUE(u.ok);
    Sim& sim = u.sim;
    constexpr int kTrack = 73;
    const int vhodnoi = 289;                          // entry signal at the end of 79
    const int vyhodnoi = SvetoforSekz(sim, kTrack, 0);  // exit signal of track 2 towards stretch 2
    ASSERT_NE(vyhodnoi, 0);

    sim.M.Osob_Sost[12] = 2;
    testing::NovyiPoezd n;
    n.vid = 1;
    n.nomer = 2002;
    n.sostav = 30;
    n.napr = 0;
    n.sekz = 83;  // stretch 3, five block sections out
    n.do_konca = 500;
    n.polog = u.Polog0(83, 500, kTrack, 8796500);
    n.st_otpr = 12;
    n.st_nazn = 1;
    sim.M.Osob_Sost[12] = 0;
    ASSERT_NE(n.polog, 0);
    TRec_Poezd& t = testing::PostavitPoezd(sim, n);
    t.Skor = 150;

    ASSERT_TRUE(Vsp_Zadan_DSP_priem(sim, 3, 2, kSlotMegion1, 79, 80, 0));
    const TRec_Zadan_DSP& priem = sim.M.Zadan_DSP.GetItem(kSlotMegion1);
    ASSERT_EQ(priem.Put, 2);
    u.okna.shown.clear();

    // The duty officer sets the route once the train is within three
    // sections of the entry, after his delay: the entry signal opens and
    // the train runs in.
    bool three_out = false;
    ASSERT_TRUE(u.Jdat(1200, [&] {
        three_out = three_out || t.Sekz_Gol == 81 || t.Sekz_Gol == 80 || t.Sekz_Gol == 79;
        EXPECT_TRUE(three_out || u.Lamp(vhodnoi) == 0) << "opened before the train came near";
        return u.Lamp(vhodnoi) == 3;
    })) << "the entry signal never opened; the train is at " << t.Sekz_Gol << u.Okna();
    EXPECT_EQ(priem.Put, 0) << "the reception task is still there";
    EXPECT_EQ(sim.M.Osob_Sost[12], 2) << "the throat group names track 2";
    EXPECT_EQ(u.Sost(78), 2);
    EXPECT_EQ(u.Sost(51), 2);
    EXPECT_EQ(u.Sost(kTrack), 2);

    // It comes to a stand on track 2 before the closed exit signal.
    ASSERT_TRUE(u.Jdat(1200, [&] { return t.Sekz_Gol == kTrack && t.Skor == 0 && t.Stoyanka > 5; }))
        << "the train stands at " << t.Sekz_Gol << u.Okna();
    EXPECT_EQ(t.Sekz_Hv, kTrack) << "the whole train on the track";
    EXPECT_EQ(u.Lamp(vhodnoi), 0) << "the entry signal closed behind the train";

    // The departure task: the officer has no permission and asks for it.
    u.okna.shown.clear();
    ASSERT_TRUE(Vsp_Zadan_DSP_otpr(sim, 3, 0, 0, kRejimDialog, 2)) << u.Okna();
    const TRec_Zadan_DSP& otpr = sim.M.Zadan_DSP.GetItem(kSlotMegion0);
    ASSERT_EQ(otpr.Put, 2);
    bool asked = false;
    ASSERT_TRUE(u.Jdat(200, [&] {
        for (const auto& b : u.okna.shown)
            asked = asked || b.text.find("разрешение на отправление четного") != std::string::npos;
        return asked;
    })) << u.Okna();
    EXPECT_EQ(u.Lamp(vyhodnoi), 0) << "sent without a permission";
    EXPECT_EQ(otpr.Put, 2);

    // The dispatcher gives it; 5 to 20 s later the exit signal opens, the
    // permission is used up and the task cleared.
    u.Razreshenie(3, false);
    const int lamp_razr = LampaRazresheniya(sim, 3, 0);
    ASSERT_EQ(u.Lamp(lamp_razr), 2);
    int shagov = 0;
    ASSERT_TRUE(u.Jdat(60, [&] {
        ++shagov;
        return u.Lamp(vyhodnoi) == 3;
    })) << u.Okna();
    EXPECT_GE(shagov, 10 * 4) << "the officer acted without his delay";
    EXPECT_EQ(otpr.Put, 0) << "the departure task is still there";
    EXPECT_EQ(u.Lamp(lamp_razr), 0) << "the permission was not used up";
    EXPECT_EQ(u.Sost(50), 2);
    EXPECT_EQ(u.Sost(71), 2);
    EXPECT_EQ(u.Sost(70), 2);

    // The train leaves onto stretch 2.
    ASSERT_TRUE(u.Jdat(900, [&] { return t.Sekz_Hv == 70 || (t.Sekz_Gol >= 52 && t.Sekz_Gol < 70); }))
        << "the train stands at " << t.Sekz_Gol;
    EXPECT_EQ(sim.S.defaultPause.count, 0) << u.Okna();
    for (const auto& b : u.okna.shown) EXPECT_EQ(b.caption, "Селектор") << b.text;
}

// Лангепас: an even passenger train over stretch 5 (137, 136, 128) is
// passed through on track 2 (section 114) and out over 112, 111 onto
// stretch 4; the departing half turns the group of section 112 (byte 14)
// to track 2, the byte that the pass-through check reads.
TEST(DutyOfficerRun, PassedThroughLangepas) {
    Uchastok u;
    ASSERT_TRUE(u.ok);
    Sim& sim = u.sim;
    constexpr int kTrack = 114;
    const int vhodnoi = 299;
    const int vyhodnoi = SvetoforSekz(sim, kTrack, 0);
    ASSERT_NE(vyhodnoi, 0);

    sim.M.Osob_Sost[kGruppaLangepas1] = 2;
    testing::NovyiPoezd n;
    n.vid = 2;
    n.nomer = 692;
    n.sostav = 10;
    n.napr = 0;
    n.sekz = 142;
    n.do_konca = 300;
    n.polog = u.Polog0(142, 300, kTrack, 8406500);
    n.st_otpr = 12;
    n.st_nazn = 1;
    sim.M.Osob_Sost[kGruppaLangepas1] = 0;
    ASSERT_NE(n.polog, 0);
    TRec_Poezd& t = testing::PostavitPoezd(sim, n);
    t.Skor = 200;

    ASSERT_TRUE(Vsp_Zadan_DSP_proh(sim, 5, 2, kSlotLangepas1, kSlotLangepas0, kGruppaLangepas0, kNetGruppy, 4, 137,
                                   138, 0));
    const TRec_Zadan_DSP& priem = sim.M.Zadan_DSP.GetItem(kSlotLangepas1);
    const TRec_Zadan_DSP& otpr = sim.M.Zadan_DSP.GetItem(kSlotLangepas0);
    ASSERT_EQ(otpr.Taimer, 5);
    u.okna.shown.clear();

    ASSERT_TRUE(u.Jdat(1200, [&] { return u.Lamp(vhodnoi) == 3; }))
        << "the entry signal never opened; the train is at " << t.Sekz_Gol << u.Okna();
    EXPECT_EQ(priem.Put, 0);
    EXPECT_EQ(otpr.Put, 2) << "the departing half went with the receiving one";
    u.Razreshenie(5, false);

    int min_skor = 10000;
    ASSERT_TRUE(u.Jdat(600, [&] {
        if (t.Sekz_Gol == kTrack) min_skor = std::min<int>(min_skor, t.Skor);
        return u.Lamp(vyhodnoi) == 3;
    })) << "the exit signal never opened; the train is at " << t.Sekz_Gol << u.Okna();
    EXPECT_EQ(otpr.Put, 0);
    EXPECT_EQ(sim.M.Osob_Sost[kGruppaLangepas0], 2) << "the way out of track 2";
    EXPECT_EQ(sim.M.Osob_Sost[kGruppaLangepas1], 2) << "the way in onto track 2";

    ASSERT_TRUE(u.Jdat(900, [&] {
        if (t.Sekz_Gol == kTrack) min_skor = std::min<int>(min_skor, t.Skor);
        return t.Sekz_Gol >= 94 && t.Sekz_Gol <= 110;
    })) << "the train stands at " << t.Sekz_Gol;
    EXPECT_GT(min_skor, 0) << "the train stopped on the track it passes";
    EXPECT_EQ(sim.S.defaultPause.count, 0) << u.Okna();
}

}  // namespace
}  // namespace railway
