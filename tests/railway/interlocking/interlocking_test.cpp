// Route entry, route commands, supervision and the infrastructure processes
// on the small test section.
#include "railway/interlocking/indication.h"
#include "railway/interlocking/interlocking.h"
#include "railway/load.h"
#include "railway/step.h"
#include "railway/section/topology.h"
#include "test_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace railway {
namespace {

using namespace railway::testing;

// A loaded test section with a running clock, after its first second, in
// which every switch went normal and every stretch to direction 0.
struct Line {
    RecordingDialogs dialogs;
    Sim sim;
    explicit Line(const std::string& text = kTestSectionText) {
        sim.S.dialogs = &dialogs;
        EXPECT_TRUE(LoadTestSectionText(sim, text));
        StartClock(sim);
        Seconds(1);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Takt(sim);
    }
    void Seconds(int n) { Steps(10 * n); }
    int LampState(int lamp) { return sim.M.Lamp.GetItem(lamp).Sost; }
    int SekzState(int s) { return sim.M.Sekziya.GetItem(s).Sost; }
    TRec_Strel& Switch(int n) { return sim.M.Strel.GetItem(n); }
    TRec_Peregon& Stretch(int n) { return sim.M.Pereg.GetItem(n); }
    void Enter(int station, int k1, int k2, char mode = ' ') {
        VibrStanz(sim, station);
        UstRejim(sim, mode == 'C', mode == 'M', mode == 'B');
        NajatieKnopki(sim, k1);
        NajatieKnopki(sim, k2);
    }
    // Seconds until the lamp shows the state (at most limit), or -1.
    int SecondsUntilLamp(int lamp, int state, int limit = 30) {
        for (int t = 1; t <= limit; ++t) {
            Seconds(1);
            if (LampState(lamp) == state) return t;
        }
        return -1;
    }
};

TEST(Interlocking, FirstSecondSetsSwitchesNormalAndStretchesEven) {
    Line l;
    for (int n = 1; n <= ts::kSwitches; ++n) {
        EXPECT_EQ(l.Switch(n).Polojenie, 0) << n;
        EXPECT_EQ(l.Switch(n).Zapros, 2) << n;
    }
    for (int n = 1; n <= ts::kStretches; ++n) {
        EXPECT_EQ(l.Stretch(n).Napr, 0) << n;
        EXPECT_EQ(l.Stretch(n).Zapros_Napr, 2) << n;
    }
    EXPECT_TRUE(l.dialogs.shown.empty());
}

TEST(Interlocking, SelectionAndKeys) {
    Line l;
    // No station selected: a key changes nothing.
    NajatieKnopki(l.sim, 41);
    EXPECT_EQ(l.sim.Vibor.Knopka1, 0);
    // Selecting lights the name plate white; the first key is only remembered.
    VibrStanz(l.sim, 2);
    EXPECT_EQ(l.LampState(8), 2);
    NajatieKnopki(l.sim, 11);
    EXPECT_EQ(l.sim.Vibor.Knopka1, 11);
    EXPECT_TRUE(l.sim.M.Komandi.empty());
    // Another station: the old plate goes dark, the new one white, the entry is cleared.
    VibrStanz(l.sim, 3);
    EXPECT_EQ(l.LampState(8), 0);
    EXPECT_EQ(l.LampState(16), 2);
    EXPECT_EQ(l.sim.Vibor.Knopka1, 0);
    // Paused: selection and route keys do nothing.
    Pause(l.sim);
    VibrStanz(l.sim, 1);
    EXPECT_EQ(l.sim.Nom_Vibr_Stanz, 3);
    NajatieKnopki(l.sim, 41);
    EXPECT_EQ(l.sim.Vibor.Knopka1, 0);
    PauseToggle(l.sim);
    // The selection lapses after 20 seconds.
    VibrStanz(l.sim, 1);
    l.Seconds(19);
    EXPECT_EQ(l.sim.Nom_Vibr_Stanz, 1);
    l.Seconds(1);
    EXPECT_EQ(l.sim.Nom_Vibr_Stanz, 0);
    EXPECT_EQ(l.LampState(0), 0);
}

// Every mode: the key pair becomes its command, the switches move after
// their countdown and the signal opens in the second the rules give.
TEST(Interlocking, ModesFromKeysToSignal) {
    struct Case {
        const char* name;
        char mode;
        int station, k1, k2;
        int code;        // command queued
        int signal;      // lamp of the route's signal
        int open;        // lamp state when set (0 = no signal opened)
        int seconds;     // seconds from entry until the command is done
        bool locks;      // the route's sections are locked
    };
    const Case cases[] = {
        // Reception on track 3: switches 1 and 2 reverse (4 s + 1), then 2 s of delay.
        {"train", ' ', 1, 41, 33, 2, ts::St1_Entry_Even, 3, 7, true},
        // Shunting from track 3 to switch 1: switches 1 and 2 reverse, white signal.
        {"shunting", 'M', 1, 33, 41, 3, ts::St1_Exit_3, 2, 7, true},
        // Switches only: done when the switches lie, no signal, nothing locked.
        {"no signal", 'B', 1, 41, 33, 1, ts::St1_Entry_Even, 0, 5, false},
        // Reception on track I: switches already normal, only the 2-second delay.
        {"train, switches in place", ' ', 1, 41, 31, 2, ts::St1_Entry_Even, 3, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line l;
        l.Enter(c.station, c.k1, c.k2, c.mode);
        ASSERT_EQ(l.sim.M.Komandi.size(), 1u);
        EXPECT_EQ(l.sim.M.Komandi[0].Kod, c.code);
        EXPECT_EQ(l.sim.M.Komandi[0].Zaderjka, 2);
        EXPECT_EQ(l.sim.Vibor.Knopka1, 0);
        auto rec = NaitiMarsh(l.sim, c.station, c.k1, c.k2, c.mode == 'M' ? kMarshManevr : kMarshPoezd);
        ASSERT_TRUE(rec);
        int t = 0;
        while (!l.sim.M.Komandi.empty() && t < 30) {
            EXPECT_EQ(l.LampState(c.signal), 0) << "signal open early, second " << t;
            l.Seconds(1);
            ++t;
        }
        EXPECT_EQ(t, c.seconds);
        EXPECT_EQ(l.LampState(c.signal), c.open);
        bool allLocked = true, anyLocked = false;
        ObhodMarsh(l.sim, *rec, [&](unsigned s) {
            allLocked = allLocked && l.SekzState(static_cast<int>(s)) == 2;
            anyLocked = anyLocked || l.SekzState(static_cast<int>(s)) == 2;
        });
        EXPECT_EQ(allLocked, c.locks);
        EXPECT_EQ(anyLocked, c.locks);
        EXPECT_EQ(l.sim.M.Ust_Marsh.size(), c.open != 0 ? 1u : 0u);
        EXPECT_TRUE(l.dialogs.shown.empty());
    }
}

// A train entering its route closes the signal in the next step and its
// tail's last locked section drops the route.  The departure's exit signal
// is in no closing pair of [Data_Zakr_Sv], so only the supervision closes it.
TEST(Interlocking, TrainPassesItsRouteAndTheRouteIsReleased) {
    struct Case {
        const char* name;
        int station, k1, k2, signal;
        std::vector<int> sections;  // the route's sections in order
    };
    const Case cases[] = {
        {"reception, signal with a closing pair", 1, 41, 31, ts::St1_Entry_Even, {ts::St1_Sw1, ts::St1_I}},
        {"departure, no closing pair", 2, 31, 41, ts::St2_Exit_Odd_I, {ts::St2_Sw4, ts::Pereg2_First}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line l;
        l.Enter(c.station, c.k1, c.k2);
        ASSERT_GT(l.SecondsUntilLamp(c.signal, 3, 10), 0);
        const int napr = NaprMarsh(c.k1);
        const int mode = napr == 0 ? kSekzZanChet : kSekzZanNechet;
        // The head occupies the first route section: the signal closes next step.
        UstSostSekz(l.sim, c.sections[0], mode);
        EXPECT_EQ(l.LampState(c.signal), 3);
        l.Steps(1);
        EXPECT_EQ(l.LampState(c.signal), 0);
        EXPECT_EQ(l.sim.M.Ust_Marsh.size(), 1u);  // the last section still locked
        UstSostSekz(l.sim, c.sections[1], mode);
        UstSostSekz(l.sim, c.sections[0], kSekzSvobodna);
        l.Steps(1);
        EXPECT_TRUE(l.sim.M.Ust_Marsh.empty());
    }
}

TEST(Interlocking, CancelAndRelease) {
    {
        SCOPED_TRACE("cancel a pending train command while its switches move");
        Line l;
        l.Enter(1, 41, 33);
        l.Enter(1, 41, 33, 'C');
        ASSERT_EQ(l.sim.M.Komandi.size(), 1u);
        EXPECT_EQ(l.sim.M.Komandi[0].Kod, 4);
        l.Enter(1, 41, 33, 'C');  // a second cancel finds code 4 and does nothing
        EXPECT_EQ(l.sim.M.Komandi[0].Kod, 4);
        l.Seconds(4);
        EXPECT_TRUE(l.sim.M.Komandi.empty());
        EXPECT_EQ(l.Switch(1).Zapros, 2);
        EXPECT_EQ(l.Switch(1).Polojenie, 0);  // it had not moved yet and stays
        l.Seconds(10);
        EXPECT_EQ(l.LampState(ts::St1_Entry_Even), 0);
        EXPECT_TRUE(l.sim.M.Ust_Marsh.empty());
    }
    {
        SCOPED_TRACE("cancel a pending train command after its switches have moved");
        Line l;
        l.Enter(1, 41, 33);
        l.Seconds(5);
        ASSERT_EQ(l.Switch(1).Polojenie, 1);
        ASSERT_EQ(l.Switch(2).Polojenie, 1);
        l.Enter(1, 41, 33, 'C');
        l.Seconds(10);
        EXPECT_TRUE(l.sim.M.Komandi.empty());
        EXPECT_TRUE(l.sim.M.Ust_Marsh.empty());
        EXPECT_EQ(l.LampState(ts::St1_Entry_Even), 0);
        EXPECT_EQ(l.Switch(1).Polojenie, 1);  // thrown switches stay thrown
        EXPECT_EQ(l.Switch(2).Polojenie, 1);
        EXPECT_EQ(l.SekzState(ts::St1_3), 0);
    }
    {
        SCOPED_TRACE("release a set route");
        Line l;
        l.Enter(1, 41, 31);
        l.Seconds(3);
        ASSERT_EQ(l.sim.M.Ust_Marsh.size(), 1u);
        l.Enter(1, 41, 31, 'C');
        ASSERT_EQ(l.sim.M.Komandi.size(), 1u);
        EXPECT_EQ(l.sim.M.Komandi[0].Kod, 6);
        l.Seconds(3);  // delay 2, then the signal closes and the code becomes 7
        EXPECT_EQ(l.LampState(ts::St1_Entry_Even), 0);
        ASSERT_EQ(l.sim.M.Komandi.size(), 1u);
        EXPECT_EQ(l.sim.M.Komandi[0].Kod, 7);
        EXPECT_EQ(l.SekzState(ts::St1_I), 2);
        l.Seconds(4);
        EXPECT_TRUE(l.sim.M.Komandi.empty());
        EXPECT_TRUE(l.sim.M.Ust_Marsh.empty());
        EXPECT_EQ(l.SekzState(ts::St1_I), 0);
        EXPECT_EQ(l.SekzState(ts::St1_Sw1), 0);
    }
    {
        SCOPED_TRACE("a release whose route the train has cleared meanwhile is dropped");
        Line l;
        l.Enter(1, 41, 31);
        l.Seconds(3);
        l.Enter(1, 41, 31, 'C');
        // The train clears the route during the release's delay.
        UstSostSekz(l.sim, ts::St1_Sw1, kSekzZanChet);
        l.Steps(1);
        UstSostSekz(l.sim, ts::St1_Sw1, kSekzSvobodna);
        UstSostSekz(l.sim, ts::St1_I, kSekzZanChet);
        UstSostSekz(l.sim, ts::St1_I, kSekzSvobodna);
        l.Steps(1);
        ASSERT_TRUE(l.sim.M.Ust_Marsh.empty());
        l.Seconds(8);
        EXPECT_TRUE(l.sim.M.Komandi.empty());  // the throat is not held
        l.Enter(1, 41, 32);
        EXPECT_EQ(l.sim.M.Komandi.size(), 1u);
    }
}

// "Отмена" on a set route with a movement inside it: the sections the
// movement has left are free, those ahead of it stay locked until it has
// passed them, an occupied section stays occupied, and the route stays set
// until nothing of it is locked.  Without a movement inside, everything is
// freed at once.
TEST(Interlocking, ReleaseWithAMovementInTheRoute) {
    // Reception on track 3 of station 1: sections 5, 4, 3 (switches 1 and 2 reverse).
    struct Case {
        const char* name;
        char mode;
        std::vector<int> occupied;      // occupied before the release (the start section 6 too)
        std::vector<int> stillLocked;   // locked after the release
        bool kept;                      // the route is still set
    };
    const Case cases[] = {
        {"head in the first section", ' ', {ts::Pereg1_First, ts::St1_Sw1}, {ts::St1_Sw2, ts::St1_3}, true},
        {"head in the second section", ' ', {ts::St1_Sw1, ts::St1_Sw2}, {ts::St1_3}, true},
        {"no movement inside", ' ', {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line l;
        l.Enter(1, 41, 33, c.mode);
        ASSERT_GT(l.SecondsUntilLamp(ts::St1_Entry_Even, 3, 10), 0);
        for (int s : c.occupied) UstSostSekz(l.sim, s, kSekzZanChet);
        l.Enter(1, 41, 33, 'C');
        l.Seconds(8);
        EXPECT_TRUE(l.sim.M.Komandi.empty());
        EXPECT_EQ(l.LampState(ts::St1_Entry_Even), 0);
        for (int s : {ts::St1_Sw1, ts::St1_Sw2, ts::St1_3}) {
            const bool occ = std::find(c.occupied.begin(), c.occupied.end(), s) != c.occupied.end();
            const bool locked = std::find(c.stillLocked.begin(), c.stillLocked.end(), s) != c.stillLocked.end();
            EXPECT_EQ(l.SekzState(s), occ ? 1 : locked ? 2 : 0) << "section " << s;
        }
        EXPECT_EQ(l.sim.M.Ust_Marsh.size(), c.kept ? 1u : 0u);
        if (!c.kept) continue;
        // A new route over the locked sections cannot throw their switch.
        l.Enter(1, 41, 31);
        l.Seconds(10);
        EXPECT_EQ(l.Switch(2).Polojenie, 1);
        EXPECT_EQ(l.LampState(ts::St1_Entry_Even), 0);
        // The movement passes the rest: its tail frees them and the route is dropped.
        for (int s : {ts::St1_Sw1, ts::St1_Sw2, ts::St1_3}) {
            if (l.SekzState(s) == 2) UstSostSekz(l.sim, s, kSekzZanChet);
        }
        UstSostSekz(l.sim, ts::Pereg1_First, kSekzSvobodna);
        UstSostSekz(l.sim, ts::St1_Sw1, kSekzSvobodna);
        UstSostSekz(l.sim, ts::St1_Sw2, kSekzSvobodna);
        l.Steps(1);
        EXPECT_TRUE(l.sim.M.Ust_Marsh.empty());
    }
}

TEST(Interlocking, EntryRefusals) {
    Line l;
    // A pair without a route record is refused silently.
    l.Enter(1, 41, 39);
    EXPECT_TRUE(l.sim.M.Komandi.empty());
    // One pending command per throat.
    l.Enter(2, 11, 21);
    ASSERT_EQ(l.sim.M.Komandi.size(), 1u);
    l.Enter(2, 11, 22);
    EXPECT_EQ(l.sim.M.Komandi.size(), 1u);
    // A route in the other throat may be pending at the same time.
    l.Enter(2, 32, 41);
    EXPECT_EQ(l.sim.M.Komandi.size(), 2u);
    // Heading for the other end of track 2, which the departure 32 -> 41 uses... refused.
    Line m;
    m.Enter(2, 41, 32);  // even reception on track 2
    ASSERT_EQ(m.sim.M.Komandi.size(), 1u);
    m.Enter(2, 11, 22);  // odd reception on track 2: same track, other end
    EXPECT_EQ(m.sim.M.Komandi.size(), 1u);
    // A station key that names no stretch (station 1 has nothing on its left).
    Line n;
    n.Enter(1, 41, 31);
    n.Enter(1, 31, 11);
    EXPECT_EQ(n.sim.M.Komandi.size(), 1u);
    // The neighbour is sending a train onto the same stretch from its other
    // end: a departure towards it is refused, and no direction is asked.
    Line o;
    o.Enter(1, 31, 41);
    ASSERT_EQ(o.sim.M.Komandi.size(), 1u);
    o.Seconds(1);
    o.Enter(2, 21, 11);
    EXPECT_EQ(o.sim.M.Komandi.size(), 1u);
    EXPECT_EQ(o.Stretch(1).Zapros_Napr, 1);  // station 1's request stands
    EXPECT_TRUE(l.dialogs.shown.empty());
}

// Two stations never show green exits towards each other on one stretch:
// a departure locks the first block section of its stretch, so the stretch
// cannot turn for the opposing departure while the first is set.
TEST(Interlocking, NoOpposingExitsOnOneStretch) {
    struct Case {
        const char* name;
        int first, k1, k2, signal1;
        int second, l1, l2, signal2;
        int pereg, napr;  // the stretch and the first departure's direction
    };
    const Case cases[] = {
        {"stretch 1 from station 1", 1, 31, 41, ts::St1_Exit_I, 2, 21, 11, ts::St2_Exit_Even_I, 1, 1},
        {"stretch 1 from station 2", 2, 21, 11, ts::St2_Exit_Even_I, 1, 31, 41, ts::St1_Exit_I, 1, 0},
        {"stretch 2 from station 2", 2, 31, 41, ts::St2_Exit_Odd_I, 3, 21, 11, ts::St3_Exit_I, 2, 1},
        {"stretch 2 from station 3", 3, 21, 11, ts::St3_Exit_I, 2, 31, 41, ts::St2_Exit_Odd_I, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line l;
        l.Enter(c.first, c.k1, c.k2);
        ASSERT_GT(l.SecondsUntilLamp(c.signal1, 3, 15), 0);
        l.Enter(c.second, c.l1, c.l2);
        l.Seconds(30);
        EXPECT_EQ(l.LampState(c.signal2), 0) << "opposing exit green";
        EXPECT_EQ(l.LampState(c.signal1), 3);
        EXPECT_EQ(l.Stretch(c.pereg).Napr, c.napr);
        EXPECT_TRUE(l.dialogs.shown.empty());
    }
}

// Every departure of the test section locks a section of the stretch it
// leaves onto.
TEST(Interlocking, EveryDepartureLocksASectionOfItsStretch) {
    Line l;
    const DataFile& d = l.sim.M.Data;
    std::size_t at = d.Start(Block::Data_Marsh_P);
    int departures = 0;
    for (int station = 1; station <= ts::kStations; ++station) {
        const int m = d.W(at), count = d.W(at + 1);
        for (int i = 0; i < count; ++i) {
            const std::size_t rec = at + 2 + static_cast<std::size_t>(i) * (m + 6);
            const int k1 = d.W(rec), k2 = d.W(rec + 1);
            const PeregKnopki pk = PeregPoKnopke(l.sim, station, k2);
            if (pk.kind != PeregKnopki::Pereg) continue;
            SCOPED_TRACE("station " + std::to_string(station) + " keys " + std::to_string(k1) + "-" + std::to_string(k2));
            ++departures;
            auto r = NaitiMarsh(l.sim, station, k1, k2, kMarshPoezd);
            ASSERT_TRUE(r);
            for (int k = 0; k < m; ++k) {
                const int dem = d.W(rec + 6 + static_cast<std::size_t>(k));
                if (dem % 100 != 0) l.Switch(dem % 100).Polojenie = static_cast<std::uint8_t>(dem / 100);
            }
            const TRec_Peregon& p = l.Stretch(pk.pereg);
            bool locks = false;
            EXPECT_TRUE(ObhodMarsh(l.sim, *r, [&](unsigned s) { locks = locks || (s >= p.Sekz_Perv && s <= p.Sekz_Posl); }));
            EXPECT_TRUE(locks);
        }
        at += 2 + static_cast<std::size_t>(count) * (m + 6);
    }
    EXPECT_EQ(departures, 9);
}

TEST(Interlocking, DepartureWaitsForTheStretchDirection) {
    // A section of the stretch in use, occupied by a train or locked in a
    // route, holds the change.
    for (int use : {kSekzZanChet, kSekzZamknuta}) {
        SCOPED_TRACE(use == kSekzZanChet ? "occupied" : "locked");
        Line l;
        l.Enter(1, 31, 41);  // odd departure onto stretch 1, which lies even
        ASSERT_EQ(l.sim.M.Komandi.size(), 1u);
        EXPECT_EQ(l.Stretch(1).Zapros_Napr, 1);
        EXPECT_EQ(l.Stretch(1).Taimer_Napr, 3);
        UstSostSekz(l.sim, ts::Pereg1_First + 1, use);
        l.Seconds(10);
        EXPECT_EQ(l.Stretch(1).Napr, 0);
        EXPECT_EQ(l.Stretch(1).Taimer_Napr, 3);
        EXPECT_EQ(l.LampState(ts::St1_Exit_I), 0);
        UstSostSekz(l.sim, ts::Pereg1_First + 1, kSekzSvobodna);
        // It turns at its fourth free second; the route's delay starts only then.
        l.Seconds(3);
        EXPECT_EQ(l.Stretch(1).Napr, 0);
        l.Seconds(1);
        EXPECT_EQ(l.Stretch(1).Napr, 1);
        EXPECT_EQ(l.LampState(ts::St1_Exit_I), 0);
        l.Seconds(2);
        EXPECT_EQ(l.LampState(ts::St1_Exit_I), 0);
        l.Seconds(1);
        EXPECT_EQ(l.LampState(ts::St1_Exit_I), 3);
    }
    // Cancelling a train departure withdraws the direction request it caused.
    Line m;
    m.Enter(1, 31, 41);
    m.Enter(1, 31, 41, 'C');
    EXPECT_EQ(m.Stretch(1).Zapros_Napr, 2);
}

TEST(Interlocking, ThroughRunQueuesBothHalves) {
    Line l;
    l.Enter(2, 11, 41);
    ASSERT_EQ(l.sim.M.Komandi.size(), 2u);
    EXPECT_EQ(l.sim.M.Komandi[0].Knopka1, 11);
    EXPECT_EQ(l.sim.M.Komandi[0].Knopka2, 21);
    EXPECT_EQ(l.sim.M.Komandi[1].Knopka1, 31);
    EXPECT_EQ(l.sim.M.Komandi[1].Knopka2, 41);
    EXPECT_EQ(l.Stretch(2).Zapros_Napr, 1);
    // Each half blinks its own keys: 11, 21 and 31, 41 of station 2.
    for (std::size_t entry : {4u, 5u, 7u, 9u}) EXPECT_EQ(l.sim.M.Mig_Sost[entry] & 0x0F, 1) << entry;
    EXPECT_EQ(l.sim.M.Mig_Sost[6] & 0x0F, 0);
}

TEST(Interlocking, SwitchWaitsForItsSectionsAndGroup) {
    Line l;
    // Switch 1 and 2 are one group: switch 1 waits while section 4 is occupied.
    UstSostSekz(l.sim, ts::St1_Sw2, kSekzZanManevr);
    l.Enter(1, 41, 33);
    l.Seconds(10);
    EXPECT_EQ(l.Switch(1).Polojenie, 0);
    EXPECT_EQ(l.Switch(1).Taimer, 4);
    UstSostSekz(l.sim, ts::St1_Sw2, kSekzSvobodna);
    l.Seconds(4);
    EXPECT_EQ(l.Switch(1).Polojenie, 0);
    l.Seconds(1);
    EXPECT_EQ(l.Switch(1).Polojenie, 1);
}

TEST(Interlocking, RouteWithoutAnEndPausesAndIsNeverSet) {
    std::string text = kTestSectionText;
    const std::string from = "11, 21, 10, 11, 16, 18,   5 ";
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(), "11, 21, 10, 11, 16, 19,   5 ");  // track 2 with switch 5 normal
    Line l(text);
    l.Enter(3, 11, 21);
    ASSERT_EQ(l.sim.M.Komandi.size(), 1u);
    l.Seconds(1);
    ASSERT_EQ(l.dialogs.shown.size(), 1u);
    EXPECT_EQ(l.dialogs.shown[0].text, "Невозможно вычислить конец маршрута");
    EXPECT_EQ(l.dialogs.shown[0].caption, "Ошибка данных");
    EXPECT_FALSE(l.sim.Clock.Running);
    EXPECT_EQ(l.sim.M.Komandi.size(), 1u);
    EXPECT_TRUE(l.sim.M.Ust_Marsh.empty());
}

TEST(Interlocking, ClosingSignalsAndPermissions) {
    Line l;
    // A green signal of the closing list goes dark when its section is occupied.
    UstLamp(l.sim, ts::St2_Entry_Odd, 3);
    UstSostSekz(l.sim, ts::St2_Sw3, kSekzZanNechet);
    l.Steps(1);
    EXPECT_EQ(l.LampState(ts::St2_Entry_Odd), 0);
    // A permission of 120 seconds goes dark after 120 seconds.
    TRec_Stanz& st = l.sim.M.Stanz.GetItem(2);
    st.Taimer_Razr_N = 120;
    st.Faza_Razr_N = static_cast<std::uint8_t>(l.sim.Clock.Desyat_Sek);
    UstLamp(l.sim, ts::St2_RON, 2);
    l.Seconds(119);
    EXPECT_EQ(l.LampState(ts::St2_RON), 2);
    l.Seconds(1);
    EXPECT_EQ(l.LampState(ts::St2_RON), 0);
    EXPECT_EQ(st.Taimer_Razr_N, 0);
    // Station 1 has no lamp for its even permission (word 9 is 0): its
    // running out paints nothing, least of all lamp 0, station 1's plate.
    VibrStanz(l.sim, 1);
    ASSERT_EQ(l.LampState(0), 2);
    TRec_Stanz& st1 = l.sim.M.Stanz.GetItem(1);
    st1.Taimer_Razr_Ch = 2;
    st1.Faza_Razr_Ch = static_cast<std::uint8_t>(l.sim.Clock.Desyat_Sek);
    l.Seconds(2);
    EXPECT_EQ(st1.Taimer_Razr_Ch, 0);
    EXPECT_EQ(l.LampState(0), 2);
}

class CountingSound final : public ISound {
public:
    int plays = 0;
    int WaveOutDevices() override { return 1; }
    void Play(const std::string& path) override {
        EXPECT_EQ(path, "Sound/Ring.wav");
        ++plays;
    }
};

TEST(Interlocking, ApproachBellRingsAtAClosedEntrySignal) {
    Line l;
    CountingSound sound;
    l.sim.S.sound = &sound;
    l.Stretch(1).Napr = 1;
    UstSostSekz(l.sim, ts::Pereg1_Last, kSekzZanNechet);  // a train at the entry of station 2
    l.Steps(1);
    EXPECT_EQ(sound.plays, 1);
    l.Seconds(59);
    EXPECT_EQ(sound.plays, 1);
    // The countdown reaches 0 sixty seconds after the ring; the next step rings.
    l.Seconds(1);
    EXPECT_EQ(sound.plays, 1);
    l.Steps(1);
    EXPECT_EQ(sound.plays, 2);
    l.Steps(9);
    // The signal opens for the train: the bell stops at once.
    l.Enter(2, 11, 21);
    l.Seconds(3);
    ASSERT_EQ(l.LampState(ts::St2_Entry_Odd), 3);
    EXPECT_EQ(l.Stretch(1).Taimer_Zvonka, 0);
    l.Seconds(70);
    EXPECT_EQ(sound.plays, 2);

    // A train that has passed the closed signal (its head on the switch
    // beyond, its tail still on the stretch) rings no more.
    Line m;
    CountingSound sound2;
    m.sim.S.sound = &sound2;
    m.Stretch(1).Napr = 1;
    UstSostSekz(m.sim, ts::Pereg1_Last, kSekzZanNechet);
    m.Steps(1);
    ASSERT_EQ(sound2.plays, 1);
    UstSostSekz(m.sim, ts::St2_Sw3, kSekzZanNechet);
    m.Seconds(1);
    EXPECT_EQ(m.Stretch(1).Taimer_Zvonka, 0);
    m.Seconds(130);
    EXPECT_EQ(sound2.plays, 1);
}

TEST(Interlocking, TrainsOnAStretch) {
    Line l;
    auto train = std::make_unique<TRec_Poezd>();
    train->Vid = 1;
    train->Sekz_Gol = ts::Pereg1_First + 1;
    l.sim.M.Poezd.Add(std::move(train));
    for (int s = ts::Pereg1_First; s < ts::Pereg1_First + 3; ++s) UstSostSekz(l.sim, s, kSekzZanChet);
    UstSostSekz(l.sim, ts::Pereg1_Last, kSekzZamknuta);
    EXPECT_EQ(Kol_Poezd_Peregon(l.sim, 1), 2);  // one head, one locked
    EXPECT_EQ(Kol_Poezd_Peregon(l.sim, 2), 0);
}

// "Без сигн.": a pair found in the train or shunting table orders the
// switches only; a pair found in neither goes on as a normal entry, so the
// main-track run 11 then 41 still orders its two train halves.
TEST(Interlocking, NoSignalEntryFallsBackToTheNormalRules) {
    struct Cmd {
        int k1, k2, code;
    };
    struct Case {
        const char* name;
        int station, k1, k2;
        std::vector<Cmd> queued;
    };
    const Case cases[] = {
        {"train record", 1, 41, 32, {{41, 32, 1}}},
        {"shunting record", 1, 33, 41, {{33, 41, 1}}},
        {"no record, through run", 2, 11, 41, {{11, 21, 2}, {31, 41, 2}}},
        {"no record, back through", 2, 41, 11, {{41, 31, 2}, {21, 11, 2}}},
        {"no record at all", 2, 11, 31, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line l;
        l.Enter(c.station, c.k1, c.k2, 'B');
        ASSERT_EQ(l.sim.M.Komandi.size(), c.queued.size());
        for (std::size_t i = 0; i < c.queued.size(); ++i) {
            EXPECT_EQ(l.sim.M.Komandi[i].Knopka1, c.queued[i].k1) << i;
            EXPECT_EQ(l.sim.M.Komandi[i].Knopka2, c.queued[i].k2) << i;
            EXPECT_EQ(l.sim.M.Komandi[i].Kod, c.queued[i].code) << i;
        }
        EXPECT_FALSE(l.sim.Vibor.Rejim_Bez_Signala);
    }
}

// An occupied section in the route: a train route waits with its keys
// blinking, a shunting route is set over it.  Once the section frees, the
// train route opens at the third second (two seconds of delay).
TEST(Interlocking, OccupiedSectionHoldsATrainRouteButNotAShuntingOne) {
    struct Case {
        const char* name;
        char mode;
        int signal, open;
        bool setWhileOccupied;
    };
    const Case cases[] = {
        {"train", ' ', ts::St1_Exit_3, 3, false},
        {"shunting", 'M', ts::St1_Exit_3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line l;
        // Out of track 3 over switches 2 and 1 (both reverse), with a
        // shunting engine standing on switch 1, the last section.
        l.Switch(1).Polojenie = 1;
        l.Switch(2).Polojenie = 1;
        UstSostSekz(l.sim, ts::St1_Sw1, kSekzZanManevr);
        l.Enter(1, 33, 41, c.mode);
        ASSERT_EQ(l.sim.M.Komandi.size(), 1u);
        if (c.setWhileOccupied) {
            l.Seconds(2);
            EXPECT_EQ(l.LampState(c.signal), 0);
            l.Seconds(1);
            EXPECT_EQ(l.LampState(c.signal), c.open);
            EXPECT_EQ(l.SekzState(ts::St1_Sw1), 1);  // stays occupied
            EXPECT_EQ(l.SekzState(ts::St1_Sw2), 2);  // the free one is locked
            EXPECT_EQ(l.sim.M.Ust_Marsh.size(), 1u);
            continue;
        }
        l.Seconds(10);
        EXPECT_EQ(l.LampState(c.signal), 0);
        ASSERT_EQ(l.sim.M.Komandi.size(), 1u);
        EXPECT_EQ(l.sim.M.Komandi[0].Zaderjka, 2);
        EXPECT_EQ(l.sim.M.Mig_Sost[2] & 0x0F, 1);  // key 33 still blinks
        EXPECT_EQ(l.SekzState(ts::St1_Sw2), 0);
        UstSostSekz(l.sim, ts::St1_Sw1, kSekzSvobodna);
        l.Seconds(2);
        EXPECT_EQ(l.LampState(c.signal), 0);
        l.Seconds(1);
        EXPECT_EQ(l.LampState(c.signal), c.open);
        EXPECT_EQ(l.SekzState(ts::St1_Sw1), 2);
        EXPECT_EQ(l.SekzState(ts::St1_Sw2), 2);
        EXPECT_EQ(l.sim.M.Mig_Sost[2] & 0x0F, 0);
    }
}

// "Отмена" on a pending command: a train command becomes code 4, the others
// code 5; it acts at its third second, withdrawing the switch requests and
// stopping the key blinking.
TEST(Interlocking, CancelOfEachPendingKind) {
    struct Case {
        const char* name;
        char mode;
        int k1, k2;
        int cancelCode;
        int blinkEntry;  // a key lamp of the route
    };
    const Case cases[] = {
        {"train", ' ', 41, 33, 4, 3},
        {"shunting", 'M', 33, 41, 5, 2},
        {"no signal", 'B', 41, 33, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line l;
        // Hold the switches so that the command stays pending.
        UstSostSekz(l.sim, ts::St1_Sw1, kSekzZanManevr);
        l.Enter(1, c.k1, c.k2, c.mode);
        ASSERT_EQ(l.sim.M.Komandi.size(), 1u);
        EXPECT_EQ(l.Switch(2).Zapros, 1);
        EXPECT_EQ(l.sim.M.Mig_Sost[static_cast<std::size_t>(c.blinkEntry)] & 0x0F, 1);
        l.Enter(1, c.k1, c.k2, 'C');
        ASSERT_EQ(l.sim.M.Komandi.size(), 1u);
        EXPECT_EQ(l.sim.M.Komandi[0].Kod, c.cancelCode);
        l.Seconds(2);
        ASSERT_EQ(l.sim.M.Komandi.size(), 1u);
        EXPECT_EQ(l.Switch(2).Zapros, 1);
        l.Seconds(1);
        EXPECT_TRUE(l.sim.M.Komandi.empty());
        EXPECT_EQ(l.Switch(1).Zapros, 2);
        EXPECT_EQ(l.Switch(2).Zapros, 2);
        EXPECT_EQ(l.Switch(2).Taimer, 0);
        EXPECT_EQ(l.sim.M.Mig_Sost[static_cast<std::size_t>(c.blinkEntry)] & 0x0F, 0);
        UstSostSekz(l.sim, ts::St1_Sw1, kSekzSvobodna);
        l.Seconds(10);
        EXPECT_EQ(l.Switch(1).Polojenie, 0);
        EXPECT_EQ(l.Switch(2).Polojenie, 0);
    }
}

// With the highlight on, a thrown switch shows its new branch at once: the
// switch step takes the highlight back and shows it again around the change.
TEST(Interlocking, HighlightFollowsAThrownSwitch) {
    Line l;
    l.Enter(1, 41, 33, 'B');
    PodsvetStanz(l.sim, 2, 1);
    ASSERT_EQ(l.LampState(ts::Sw1_Plus), 2);
    ASSERT_EQ(l.LampState(ts::Sw1_Minus), 0);
    l.Seconds(4);
    EXPECT_EQ(l.Switch(1).Polojenie, 0);
    l.Seconds(1);
    ASSERT_EQ(l.Switch(1).Polojenie, 1);
    EXPECT_EQ(l.LampState(ts::Sw1_Plus), 0);
    EXPECT_EQ(l.LampState(ts::Sw1_Minus), 2);
}

// The built-in section as the build writes it (data set 1).
struct BuiltinLine {
    RecordingDialogs dialogs;
    Sim sim;
    BuiltinLine() {
        sim.S.dialogs = &dialogs;
        EXPECT_TRUE(LoadSectionFile(sim, std::string(MOLK_BINARY_DIR) + "/run"));
        EXPECT_EQ(sim.M.Tip_Uchastka(), 1);
        StartClock(sim);
        Seconds(1);
    }
    void Seconds(int n) {
        for (int i = 0; i < 10 * n; ++i) Takt(sim);
    }
    int LampState(int lamp) { return sim.M.Lamp.GetItem(lamp).Sost; }
};

TEST(InterlockingBuiltin, SelectingAnotherStationMovesTheNamePlate) {
    BuiltinLine l;
    VibrStanz(l.sim, 5);
    EXPECT_EQ(l.LampState(32), 2);
    VibrStanz(l.sim, 3);
    EXPECT_EQ(l.LampState(32), 0);
    EXPECT_EQ(l.LampState(16), 2);
    EXPECT_EQ(l.sim.Nom_Vibr_Stanz, 3);
    // Selecting it again keeps its plate lit.
    VibrStanz(l.sim, 3);
    EXPECT_EQ(l.LampState(16), 2);
    EXPECT_EQ(l.sim.Vibor.Vremya_Vibora, 20);
}

// The branch's departures ask the direction of their own stretch, not of
// the one numbered after the station, without looking at the neighbour's
// commands; the train command waits for that stretch and a cancel
// withdraws the request from it.
TEST(InterlockingBuiltin, BranchDeparturesAskTheirOwnStretch) {
    struct Case {
        int station, k1, k2;
        int pereg, napr;
        int untouched;  // the stretch the plain rule would have named
    };
    const Case cases[] = {
        {13, 21, 11, 13, 0, 12},
        {13, 31, 41, 12, 1, 13},
        {14, 32, 41, 13, 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("station " + std::to_string(c.station) + " keys " + std::to_string(c.k1) + "-" +
                     std::to_string(c.k2));
        for (bool cancel : {false, true}) {
            BuiltinLine l;
            for (int n : {12, 13}) l.sim.M.Pereg.GetItem(n).Napr = n == c.pereg ? 1 - c.napr : c.napr;
            // The plain neighbour on the left sends a train to its right.
            TKomanda other;
            other.Stanz = static_cast<std::uint8_t>(c.station - 1);
            other.Knopka1 = 31;
            other.Knopka2 = 41;
            other.Kod = 2;
            other.Zaderjka = 2;
            other.Faza = static_cast<std::uint8_t>(l.sim.Clock.Desyat_Sek);
            if (c.k2 == 11) l.sim.M.Komandi.push_back(other);
            const std::size_t before = l.sim.M.Komandi.size();
            VibrStanz(l.sim, c.station);
            NajatieKnopki(l.sim, c.k1);
            NajatieKnopki(l.sim, c.k2);
            ASSERT_EQ(l.sim.M.Komandi.size(), before + 1);
            EXPECT_EQ(l.sim.M.Pereg.GetItem(c.pereg).Zapros_Napr, c.napr);
            EXPECT_EQ(l.sim.M.Pereg.GetItem(c.pereg).Taimer_Napr, 3);
            EXPECT_EQ(l.sim.M.Pereg.GetItem(c.untouched).Zapros_Napr, 2);
            auto rec = NaitiMarsh(l.sim, c.station, c.k1, c.k2, kMarshPoezd);
            ASSERT_TRUE(rec);
            const int signal = SvetoforMarsh(l.sim, *rec);
            ASSERT_NE(signal, 0);
            if (cancel) {
                VibrStanz(l.sim, c.station);
                UstRejim(l.sim, true, false, false);
                NajatieKnopki(l.sim, c.k1);
                NajatieKnopki(l.sim, c.k2);
                EXPECT_EQ(l.sim.M.Pereg.GetItem(c.pereg).Zapros_Napr, 2);
                l.Seconds(10);
                EXPECT_EQ(l.sim.M.Pereg.GetItem(c.pereg).Napr, 1 - c.napr);
                EXPECT_EQ(l.LampState(signal), 0);
                continue;
            }
            // The stretch turns at its fourth second, the signal opens three seconds later.
            l.Seconds(4);
            EXPECT_EQ(l.sim.M.Pereg.GetItem(c.pereg).Napr, c.napr);
            l.Seconds(2);
            EXPECT_EQ(l.LampState(signal), 0);
            l.Seconds(1);
            EXPECT_EQ(l.LampState(signal), 3);
            EXPECT_TRUE(l.dialogs.shown.empty());
        }
    }
}

// The branch's bells: stretch 13 never rings and stretch 12 only towards
// the junction; a main-line stretch rings as anywhere.
TEST(InterlockingBuiltin, BranchBells) {
    struct Case {
        int pereg, napr;
        bool rings;
    };
    const Case cases[] = {{11, 1, true}, {12, 1, true}, {12, 0, false}, {13, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stretch " + std::to_string(c.pereg) + " direction " + std::to_string(c.napr));
        BuiltinLine l;
        CountingSound sound;
        l.sim.S.sound = &sound;
        TRec_Peregon& p = l.sim.M.Pereg.GetItem(c.pereg);
        p.Napr = static_cast<std::uint8_t>(c.napr);
        const int s = c.napr == 1 ? p.Sekz_Posl : p.Sekz_Perv;
        ASSERT_NE(SvetoforSekz(l.sim, static_cast<unsigned>(s), c.napr), 0);
        UstSostSekz(l.sim, s, c.napr == 1 ? kSekzZanNechet : kSekzZanChet);
        l.Seconds(1);
        EXPECT_EQ(sound.plays, c.rings ? 1 : 0);
        EXPECT_EQ(p.Taimer_Zvonka != 0, c.rings);
    }
}

// What holds a switch: its own section, and every section of a group that
// holds it: the pair of kinds 1 and 2, the triple of the other kinds.
TEST(Interlocking, WhatHoldsASwitch) {
    struct Case {
        const char* name;
        const char* group;  // the [Data_Gr_Str] row
        int station, k1, k2, sw, occupied;
        bool waits;
        int use = kSekzZanManevr;  // how the section is in use: occupied, or locked in a route
    };
    const Case cases[] = {
        {"own section", "1, 5, 4, 0", 2, 11, 22, 3, ts::St2_Sw3, true},
        {"own section locked", "1, 5, 4, 0", 2, 11, 22, 3, ts::St2_Sw3, true, kSekzZamknuta},
        {"other section of a pair", "1, 5, 4, 0", 1, 41, 33, 1, ts::St1_Sw2, true},
        {"other section of a pair locked", "1, 5, 4, 0", 1, 41, 33, 1, ts::St1_Sw2, true, kSekzZamknuta},
        {"third section of a kind-3 group", "3, 5, 4, 10", 1, 41, 33, 1, ts::St2_Sw3, true},
        {"third word of a kind-2 pair", "2, 5, 4, 10", 1, 41, 33, 1, ts::St2_Sw3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = kTestSectionText;
        const std::string from = "1, 5, 4, 0\n";
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), std::string(c.group) + "\n");
        Line l(text);
        UstSostSekz(l.sim, c.occupied, c.use);
        l.Enter(c.station, c.k1, c.k2, 'B');
        ASSERT_EQ(l.sim.M.Komandi.size(), 1u);
        if (!c.waits) {
            l.Seconds(4);
            EXPECT_EQ(l.Switch(c.sw).Polojenie, 0);
            l.Seconds(1);
            EXPECT_EQ(l.Switch(c.sw).Polojenie, 1);
            continue;
        }
        l.Seconds(10);
        EXPECT_EQ(l.Switch(c.sw).Polojenie, 0);
        EXPECT_EQ(l.Switch(c.sw).Taimer, 4);
        UstSostSekz(l.sim, c.occupied, kSekzSvobodna);
        l.Seconds(4);
        EXPECT_EQ(l.Switch(c.sw).Polojenie, 0);
        l.Seconds(1);
        EXPECT_EQ(l.Switch(c.sw).Polojenie, 1);
        EXPECT_TRUE(l.dialogs.shown.empty());
    }
}

// Every route of the test section, set on an idle section, opens its
// signal within its countdowns and releases cleanly, with no message box.
TEST(Interlocking, EveryKeypadRouteSetsAndReleases) {
    Line probe;
    int routes = 0;
    for (int table : {kMarshPoezd, kMarshManevr}) {
        const DataFile& d = probe.sim.M.Data;
        std::size_t at = d.Start(table == kMarshPoezd ? Block::Data_Marsh_P : Block::Data_Marsh_M);
        for (int station = 1; station <= ts::kStations; ++station) {
            const int m = d.W(at), count = d.W(at + 1);
            for (int i = 0; i < count; ++i) {
                const std::size_t rec = at + 2 + static_cast<std::size_t>(i) * (m + 6);
                const int k1 = d.W(rec), k2 = d.W(rec + 1);
                SCOPED_TRACE("station " + std::to_string(station) + " keys " + std::to_string(k1) + "-" +
                             std::to_string(k2) + (table == kMarshManevr ? " shunting" : " train"));
                Line l;
                const char mode = table == kMarshManevr ? 'M' : ' ';
                l.Enter(station, k1, k2, mode);
                ASSERT_EQ(l.sim.M.Komandi.size(), 1u);
                auto r = NaitiMarsh(l.sim, station, k1, k2, table);
                ASSERT_TRUE(r);
                const int signal = SvetoforMarsh(l.sim, *r);
                ASSERT_NE(signal, 0);
                EXPECT_GT(l.SecondsUntilLamp(signal, table == kMarshPoezd ? 3 : 2, 15), 0);
                EXPECT_EQ(l.sim.M.Ust_Marsh.size(), 1u);
                l.Enter(station, k1, k2, 'C');
                l.Seconds(8);
                EXPECT_TRUE(l.sim.M.Komandi.empty());
                EXPECT_TRUE(l.sim.M.Ust_Marsh.empty());
                EXPECT_EQ(l.LampState(signal), 0);
                ObhodMarsh(l.sim, *r, [&](unsigned s) { EXPECT_EQ(l.SekzState(static_cast<int>(s)), 0) << s; });
                EXPECT_TRUE(l.dialogs.shown.empty());
                ++routes;
            }
            at += 2 + static_cast<std::size_t>(count) * (m + 6);
        }
    }
    EXPECT_EQ(routes, 20);
}

}  // namespace
}  // namespace railway
