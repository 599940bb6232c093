// Section states and the lamps that show them: single lamps, station track
// strips, block sections with the stretch's arrows, switch sections alone
// and in switch groups, the station highlight and lamp blinking.
#include "railway/interlocking/indication.h"
#include "railway/step.h"
#include "tests/railway/lamp_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace railway {
namespace {

using namespace testing_lamps;

constexpr int R = 1, W = 2, D = 0, U = -1;  // red, white, dark, untouched

// A small hand-made section:
//  sections 3, 4 shown by single lamps 1, 2 ([Data_Sekz]);
//  section 5 a track strip of lamps 10-13, section 6 a one-lamp strip 14,
//  section 7 a track row without lamps ([Data_Put]);
//  stretch 1 of sections 20-22 with block lamps 20-22, arrows 24/25
//  (direction 0) and 26/27 (direction 1);
//  switch sections 8, 9, 10 of switches 1, 2, 3 at station 1 with common,
//  plus and minus lamps 30/31/32, 33/34/35, 36/37/38;
//  blink entries: lamp 15, lamp 31.
struct Section {
    std::unique_ptr<Sim> owner = std::make_unique<Sim>();
    Sim& sim = *owner;
    RecordingDialogs dialogs;

    Section() {
        sim.S.dialogs = &dialogs;
        Prepare(sim, 45, 200, 60);
        for (int i = 1; i < 45; ++i) PlaceLamp(sim, i, 4 + (i % 10) * 16, 4 + (i / 10) * 8);
        PutBlock(sim, Block::Data_Sekz, {3, 1, 4, 2, 0xFFFF});
        PutBlock(sim, Block::Data_Put, {5, 10, 4, 1, 2, 1, 0, 6, 14, 1, 1, 3, 1, 0, 7, 0, 0, 1, 4, 1, 0, 0xFFFF});
        PutBlock(sim, Block::Data_Mig_Lamp, {15, 31, 0xFFFF});
        sim.M.Mig_Sost.assign(2, 0);
        sim.M.Sekziya.Resize(30);
        sim.M.Strel.Resize(4);
        sim.M.Stanz.Resize(2);
        sim.M.Stanz.GetItem(1).Peregony = {1};
        sim.M.Pereg.Resize(2);
        TRec_Peregon& p = sim.M.Pereg.GetItem(1);
        p.Sekz_Perv = 20;
        p.Sekz_Posl = 22;
        p.Lamp_Perv = 20;
        p.Lamp_Posl = 22;
        p.Lamp_Napr0 = 24;
        p.Lamp_Napr1 = 26;
        sim.M.Mas_Data_Str = {
            {8, 1, 1, {30}, {31}, {32}},
            {9, 2, 1, {33}, {34}, {35}},
            {10, 3, 1, {36}, {37}, {38}},
        };
    }
    std::uint8_t Px(int lamp) const { return LampPixel(sim, lamp); }
    // Expected pixel of a lamp: a colour code, or U for the unlit picture.
    static std::uint8_t Want(int code) { return code == U ? kPalDarkGrey : BodyOf(code); }
    void Occupy(int s) { sim.M.Sekziya.GetItem(s) = {1, 0, 0, 1}; }
};

TEST(SectionIndication, ModesSetTheRecordAndTheSectionLamp) {
    struct Case {
        int mode;
        TRec_Sekziya rec;
        int colour;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}, D}, {1, {1, 1, 0, 1}, R}, {2, {1, 0, 0, 1}, R},  {3, {1, 0, 1, 1}, R},
        {4, {2, 0, 0, 0}, W}, {11, {1, 1, 0, 1}, R}, {12, {1, 0, 0, 1}, R}, {13, {1, 0, 1, 1}, R},
        {14, {2, 0, 0, 0}, W},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.mode);
        Section t;
        t.sim.M.Sekziya.GetItem(3) = {2, 1, 1, 1};  // something else before
        UstLamp(t.sim, 1, 3);
        UstSostSekz(t.sim, 3, tc.mode);
        const TRec_Sekziya& r = t.sim.M.Sekziya.GetItem(3);
        EXPECT_EQ(r.Sost, tc.rec.Sost);
        EXPECT_EQ(r.Napr, tc.rec.Napr);
        EXPECT_EQ(r.Manevr, tc.rec.Manevr);
        EXPECT_EQ(r.Zanyata, tc.rec.Zanyata);
        EXPECT_EQ(t.Px(1), BodyOf(tc.colour));
        EXPECT_EQ(t.sim.M.Lamp.GetItem(1).Sost, tc.colour);
        EXPECT_EQ(t.Px(2), kPalDarkGrey);  // the other section's lamp
    }
}

// The highlight modes leave the record alone and do not reach a lamp that
// only [Data_Sekz] knows.
TEST(SectionIndication, HighlightModesLeaveTheRecord) {
    for (int mode : {5, 6}) {
        Section t;
        UstSostSekz(t.sim, 3, 1);
        UstSostSekz(t.sim, 3, mode);
        EXPECT_EQ(t.sim.M.Sekziya.GetItem(3).Sost, 1);
        EXPECT_EQ(t.sim.M.Sekziya.GetItem(3).Napr, 1);
        EXPECT_EQ(t.Px(1), kPalRed);
    }
}

TEST(SectionIndication, SectionZeroDoesNothing) {
    Section t;
    const std::vector<std::uint8_t> before = t.sim.Scheme.Pixels();
    for (int mode : {0, 1, 4, 5}) UstSostSekz(t.sim, 0, mode);
    EXPECT_EQ(t.sim.Scheme.Pixels(), before);
    EXPECT_EQ(t.sim.M.Sekziya.GetItem(0).Sost, 0);
}

TEST(SectionIndication, TrackStripShowsTheTrainsDirection) {
    struct Case {
        int sekz, mode;
        std::vector<int> lamps;
    };
    const Case cases[] = {
        {5, 1, {D, R, R, R}},  // odd train
        {5, 2, {R, R, R, D}},  // even train
        {5, 3, {R, R, R, R}},  // shunting
        {5, 4, {W, W, W, W}},  // locked
        {5, 12, {R, R, R, D}},
        {6, 1, {R}},
        {6, 2, {R}},
        {6, 4, {W}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(::testing::Message() << tc.sekz << " mode " << tc.mode);
        Section t;
        const int first = tc.sekz == 5 ? 10 : 14;
        for (std::size_t i = 0; i < tc.lamps.size(); ++i) UstLamp(t.sim, first + static_cast<int>(i), 3);
        UstSostSekz(t.sim, tc.sekz, tc.mode);
        for (std::size_t i = 0; i < tc.lamps.size(); ++i)
            EXPECT_EQ(t.Px(first + static_cast<int>(i)), BodyOf(tc.lamps[i])) << i;
        UstSostSekz(t.sim, tc.sekz, 0);
        for (std::size_t i = 0; i < tc.lamps.size(); ++i)
            EXPECT_EQ(t.Px(first + static_cast<int>(i)), kPalDarkGrey) << i;
    }
    // A row without lamps lights nothing, and does not fall through to
    // anything else.
    Section t;
    const std::vector<std::uint8_t> before = t.sim.Scheme.Pixels();
    UstSostSekz(t.sim, 7, 1);
    EXPECT_EQ(t.sim.Scheme.Pixels(), before);
    EXPECT_EQ(t.sim.M.Sekziya.GetItem(7).Sost, 1);
}

TEST(SectionIndication, DoubleOccupationIsReportedOnceAndTheStateSet) {
    struct Case {
        int second;
        bool box;
    };
    const Case cases[] = {{1, true}, {2, true}, {11, false}, {12, false}, {3, false}, {4, false}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.second);
        Section t;
        UstSostSekz(t.sim, 3, 2);
        const int pauses = t.sim.S.defaultPause.count;
        UstSostSekz(t.sim, 3, tc.second);
        ASSERT_EQ(t.dialogs.shown.size(), tc.box ? 1u : 0u);
        if (tc.box) {
            EXPECT_EQ(t.dialogs.shown[0].text, "Повторное замыкание секции №0003h при поездном движении");
            EXPECT_EQ(t.dialogs.shown[0].caption, "Ошибка");
            EXPECT_TRUE(t.dialogs.shown[0].systemModal);
            EXPECT_EQ(t.sim.S.defaultPause.count, pauses + 1);
        }
        const int mode = tc.second > 10 ? tc.second - 10 : tc.second;
        EXPECT_EQ(t.sim.M.Sekziya.GetItem(3).Napr, mode == 1 ? 1 : 0);
        EXPECT_EQ(t.sim.M.Sekziya.GetItem(3).Sost, mode == 4 ? 2 : 1);
    }
    // Section numbers are written in four upper-case hexadecimal digits.
    Section t;
    t.sim.M.Sekziya.Resize(0x200);
    UstSostSekz(t.sim, 0x1AB, 1);
    UstSostSekz(t.sim, 0x1AB, 1);
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].text, "Повторное замыкание секции №01ABh при поездном движении");
}

TEST(SectionIndication, BlockSectionAndArrowsOfTheStretch) {
    Section t;
    Sim& sim = t.sim;
    // An odd train on the middle section: its block lamp and the arrows of
    // the current direction go red; the other direction's arrows stay.
    UstSostSekz(sim, 21, 1);
    EXPECT_EQ(t.Px(21), kPalRed);
    EXPECT_EQ(t.Px(20), kPalDarkGrey);
    EXPECT_EQ(t.Px(24), kPalRed);
    EXPECT_EQ(t.Px(25), kPalRed);
    EXPECT_EQ(t.Px(26), kPalDarkGrey);
    EXPECT_EQ(t.Px(27), kPalDarkGrey);
    // Locking a section shows it white and leaves the arrows.
    UstSostSekz(sim, 22, 4);
    EXPECT_EQ(t.Px(22), kPalYellow);
    EXPECT_EQ(t.Px(24), kPalRed);
    // The stretch is highlighted; freeing one section while another is
    // occupied changes only its block lamp.
    sim.M.Pereg.GetItem(1).Podsvet = 1;
    UstSostSekz(sim, 20, 1);
    UstSostSekz(sim, 21, 0);
    EXPECT_EQ(t.Px(21), kPalDarkGrey);
    EXPECT_EQ(t.Px(24), kPalRed);
    // The last occupied section freed: both arrows white under the highlight.
    UstSostSekz(sim, 20, 0);
    EXPECT_EQ(t.Px(20), kPalDarkGrey);
    EXPECT_EQ(t.Px(24), kPalYellow);
    EXPECT_EQ(t.Px(25), kPalYellow);
    EXPECT_EQ(t.Px(26), kPalDarkGrey);
    // Without the highlight the arrows go dark; in direction 1 the other pair.
    sim.M.Pereg.GetItem(1).Podsvet = 0;
    sim.M.Pereg.GetItem(1).Napr = 1;
    UstSostSekz(sim, 22, 12);
    EXPECT_EQ(t.Px(26), kPalRed);
    EXPECT_EQ(t.Px(27), kPalRed);
    EXPECT_EQ(t.Px(24), kPalYellow);
    UstSostSekz(sim, 22, 0);
    EXPECT_EQ(t.Px(22), kPalDarkGrey);
    EXPECT_EQ(t.Px(26), kPalDarkGrey);
    EXPECT_EQ(t.Px(27), kPalDarkGrey);
}

TEST(SectionIndication, ArrowPairWithoutFirstLampIsSkipped) {
    Section t;
    t.sim.M.Pereg.GetItem(1).Lamp_Napr0 = 0;
    UstSostSekz(t.sim, 20, 1);
    EXPECT_EQ(t.Px(20), kPalRed);
    EXPECT_EQ(t.sim.M.Lamp.GetItem(0).Sost, 0);
    EXPECT_EQ(t.sim.M.Lamp.GetItem(1).Sost, 0);
}

// Lamp number 0 is no lamp: a stretch without block lamps and a section
// listed with lamp 0 leave lamp 0 (the first station's name plate) alone.
TEST(SectionIndication, LampZeroIsNoLamp) {
    Section t;
    PlaceBar(t.sim, 0, 150, 40, 47, 9, 47);
    t.sim.M.Pereg.GetItem(1).Lamp_Perv = 0;
    UstSostSekz(t.sim, 20, 2);
    EXPECT_EQ(t.sim.Scheme.At(160, 44), kPalDarkGrey);
    EXPECT_EQ(t.sim.M.Lamp.GetItem(0).Sost, 0);
    EXPECT_EQ(t.Px(24), kPalRed);  // the arrows still show the train

    Section u;
    PlaceBar(u.sim, 0, 150, 40, 47, 9, 47);
    PutBlock(u.sim, Block::Data_Sekz, {8, 0, 0xFFFF});
    UstSostSekz(u.sim, 8, 1);
    EXPECT_EQ(u.sim.Scheme.At(160, 44), kPalDarkGrey);
    EXPECT_EQ(u.Px(30), kPalDarkGrey);  // and the section goes no further
    EXPECT_EQ(u.sim.M.Sekziya.GetItem(8).Sost, 1);
}

TEST(SectionIndication, StretchCheckModes) {
    struct Case {
        const char* name;
        TRec_Sekziya rec;
        int vid;  // category of the train with its head on section 21, 0 none
        bool mode0, mode1, mode2, mode3;
    };
    const Case cases[] = {
        {"all free", {0, 0, 0, 0}, 0, true, true, true, true},
        {"locked", {2, 0, 0, 0}, 0, true, false, true, true},
        {"even passenger", {1, 0, 0, 1}, 2, false, false, false, true},
        {"even suburban", {1, 0, 0, 1}, 3, false, false, false, true},
        {"odd passenger", {1, 1, 0, 1}, 2, false, false, true, false},
        {"even freight", {1, 0, 0, 1}, 1, false, false, true, true},
        {"even, no head there", {1, 0, 0, 1}, 0, false, false, true, true},
        {"standing cars", {1, 0, 0, 1}, 6, false, false, true, true},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Section t;
        t.sim.M.Sekziya.GetItem(21) = tc.rec;
        if (tc.vid != 0) {
            auto p = std::make_unique<TRec_Poezd>();
            p->Vid = static_cast<std::uint8_t>(tc.vid);
            p->Sekz_Gol = 21;
            t.sim.M.Poezd.Add(std::move(p));
        }
        EXPECT_EQ(ProvPereg(t.sim, 1, 0), tc.mode0);
        EXPECT_EQ(ProvPereg(t.sim, 1, 1), tc.mode1);
        EXPECT_EQ(ProvPereg(t.sim, 1, 2), tc.mode2);
        EXPECT_EQ(ProvPereg(t.sim, 1, 3), tc.mode3);
        EXPECT_TRUE(ProvPereg(t.sim, 1, 7));
    }
    // Only the first train with its head on the section counts.
    Section t;
    t.sim.M.Sekziya.GetItem(21) = {1, 0, 0, 1};
    for (int vid : {6, 2}) {
        auto p = std::make_unique<TRec_Poezd>();
        p->Vid = static_cast<std::uint8_t>(vid);
        p->Sekz_Gol = 21;
        t.sim.M.Poezd.Add(std::move(p));
    }
    EXPECT_TRUE(ProvPereg(t.sim, 1, 2));
    // A stretch whose last section lies below its first has nothing to match.
    t.sim.M.Pereg.GetItem(1).Sekz_Posl = 19;
    EXPECT_TRUE(ProvPereg(t.sim, 1, 0));
    EXPECT_TRUE(ProvPereg(t.sim, 1, 1));
}

TEST(SectionIndication, LoneSwitchSectionShowsTheBranchTaken) {
    Section t;
    Sim& sim = t.sim;
    UstSostSekz(sim, 8, 1);
    EXPECT_EQ(t.Px(30), kPalRed);
    EXPECT_EQ(t.Px(31), kPalRed);
    EXPECT_EQ(t.Px(32), kPalDarkGrey);
    sim.M.Strel.GetItem(1).Polojenie = 1;
    UstSostSekz(sim, 8, 4);
    EXPECT_EQ(t.Px(30), kPalYellow);
    EXPECT_EQ(t.Px(32), kPalYellow);
    EXPECT_EQ(t.Px(31), kPalRed);  // the branch not taken is left as it is
    // Freed: dark, or white while the station's highlight is on.
    UstSostSekz(sim, 8, 0);
    EXPECT_EQ(t.Px(30), kPalDarkGrey);
    EXPECT_EQ(t.Px(32), kPalDarkGrey);
    sim.Nom_Vibr_Stanz = 1;
    sim.Podsvet_Vkl = 1;
    UstSostSekz(sim, 8, 1);
    UstSostSekz(sim, 8, 0);
    EXPECT_EQ(t.Px(30), kPalYellow);
    EXPECT_EQ(t.Px(32), kPalYellow);
    // Another station selected: dark.
    sim.Nom_Vibr_Stanz = 2;
    UstSostSekz(sim, 8, 0);
    EXPECT_EQ(t.Px(30), kPalDarkGrey);
}

// Which members of a switch group light, by kind and switch positions.
TEST(SectionIndication, SwitchGroupsDrawTheirMembersByPosition) {
    struct Case {
        const char* name;
        int vid;
        int p1, p2;
        int s, mode;
        std::vector<int> busy;  // other sections occupied beforehand
        int want8, want9, want10;
    };
    const Case cases[] = {
        {"kind 1", 1, 0, 0, 8, 1, {}, R, R, U},
        {"kind 1 reversed", 1, 1, 1, 9, 1, {}, R, R, U},
        {"kind 2 both normal", 2, 0, 0, 9, 1, {}, R, R, U},
        {"kind 2 both reverse, first", 2, 1, 1, 8, 1, {}, R, U, U},
        {"kind 2 both reverse, second", 2, 1, 1, 9, 1, {}, U, R, U},
        {"kind 2 first reverse", 2, 1, 0, 9, 1, {}, R, U, U},
        {"kind 2 second reverse", 2, 0, 1, 8, 1, {}, U, R, U},
        {"kind 3 normal", 3, 0, 1, 9, 1, {}, R, R, U},
        {"kind 3 reverse", 3, 1, 0, 8, 1, {}, R, U, U},
        {"kind 4 second normal", 4, 1, 0, 10, 1, {}, R, R, R},
        {"kind 4 second reverse", 4, 0, 1, 8, 1, {}, U, R, R},
        {"kind 5 normal", 5, 0, 0, 8, 1, {}, R, R, R},
        {"kind 5 first reverse", 5, 1, 0, 9, 1, {}, R, U, U},
        {"kind 5 second reverse", 5, 0, 1, 8, 1, {}, U, R, R},
        {"kind 5 both reverse", 5, 1, 1, 10, 1, {}, R, R, R},
        {"kind 6 normal", 6, 0, 0, 8, 1, {}, R, R, R},
        {"kind 6 second reverse", 6, 0, 1, 8, 1, {}, R, R, U},
        {"kind 6 first reverse", 6, 1, 0, 10, 1, {}, R, U, U},
        {"unknown kind", 7, 0, 0, 8, 1, {}, U, U, U},
        {"locked in a route", 1, 0, 0, 8, 4, {}, W, W, U},
        {"freed while the other is occupied", 1, 0, 0, 8, 0, {9}, U, U, U},
        {"locked while the other is occupied", 1, 0, 0, 8, 4, {9}, U, U, U},
        {"occupied while the other is occupied", 1, 0, 0, 8, 2, {9}, R, R, U},
        {"highlight with a member occupied", 1, 0, 0, 8, 5, {9}, U, U, U},
        {"highlight with all free", 1, 0, 0, 8, 5, {}, W, W, U},
        {"third member is no member of a pair", 1, 0, 0, 8, 4, {10}, W, W, U},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Section t;
        Sim& sim = t.sim;
        sim.M.Mas_Gr_Str = {{static_cast<std::uint8_t>(tc.vid), 8, 9, 10}};
        sim.M.Strel.GetItem(1).Polojenie = static_cast<std::uint8_t>(tc.p1);
        sim.M.Strel.GetItem(2).Polojenie = static_cast<std::uint8_t>(tc.p2);
        for (int b : tc.busy) t.Occupy(b);
        UstSostSekz(sim, tc.s, tc.mode);
        EXPECT_EQ(t.Px(30), Section::Want(tc.want8));
        EXPECT_EQ(t.Px(33), Section::Want(tc.want9));
        EXPECT_EQ(t.Px(36), Section::Want(tc.want10));
        EXPECT_TRUE(t.dialogs.shown.empty());
    }
}

TEST(SectionIndication, GroupMembersShowTheirOwnBranches) {
    Section t;
    Sim& sim = t.sim;
    sim.M.Mas_Gr_Str = {{1, 8, 9, 0}};
    sim.M.Strel.GetItem(2).Polojenie = 1;
    UstSostSekz(sim, 8, 3);
    EXPECT_EQ(t.Px(31), kPalRed);  // switch 1 normal: plus branch
    EXPECT_EQ(t.Px(32), kPalDarkGrey);
    EXPECT_EQ(t.Px(35), kPalRed);  // switch 2 reverse: minus branch
    EXPECT_EQ(t.Px(34), kPalDarkGrey);
}

// Freeing the section of a group drawn whole: the selected station's
// highlight makes it white; a kind-2 group with both switches reverse puts
// the other member out while the section is occupied under the highlight.
TEST(SectionIndication, SwitchGroupsUnderTheHighlight) {
    {
        Section t;
        t.sim.M.Mas_Gr_Str = {{1, 8, 9, 0}};
        t.sim.Nom_Vibr_Stanz = 1;
        t.sim.Podsvet_Vkl = 1;
        UstSostSekz(t.sim, 8, 0);
        EXPECT_EQ(t.Px(30), kPalYellow);
        EXPECT_EQ(t.Px(33), kPalYellow);
    }
    {
        Section t;
        t.sim.M.Mas_Gr_Str = {{2, 8, 9, 0}};
        t.sim.M.Strel.GetItem(1).Polojenie = 1;
        t.sim.M.Strel.GetItem(2).Polojenie = 1;
        UstLamp(t.sim, 33, 2);
        t.sim.Nom_Vibr_Stanz = 1;
        t.sim.Podsvet_Vkl = 1;
        UstSostSekz(t.sim, 8, 1);
        EXPECT_EQ(t.Px(30), kPalRed);
        EXPECT_EQ(t.Px(33), kPalDarkGrey);
        // Without the highlight the other member keeps its colour.
        t.sim.Podsvet_Vkl = 0;
        UstLamp(t.sim, 33, 2);
        UstSostSekz(t.sim, 8, 11);
        EXPECT_EQ(t.Px(33), kPalYellow);
    }
}

TEST(SectionIndication, GroupMemberThatIsNoSwitchSectionIsReported) {
    Section t;
    t.sim.M.Mas_Gr_Str = {{1, 8, 0x19, 0}};
    UstSostSekz(t.sim, 8, 1);
    ASSERT_EQ(t.dialogs.shown.size(), 2u);
    EXPECT_EQ(t.dialogs.shown[0].text, "п/п Strel.VichNomStr - секция 0019H не относится к стрелке");
    EXPECT_EQ(t.dialogs.shown[0].caption, "Ошибка!");
    EXPECT_EQ(t.dialogs.shown[1].text, "В блоке Data_Gr_Str секция №0019h не относится к стрелке");
    EXPECT_EQ(t.dialogs.shown[1].caption, "Ошибка данных");
    EXPECT_TRUE(t.dialogs.shown[1].systemModal);
    EXPECT_GE(t.sim.S.defaultPause.count, 2);
    EXPECT_EQ(t.Px(30), kPalDarkGrey);
    EXPECT_EQ(t.sim.M.Sekziya.GetItem(8).Sost, 1);
}

TEST(SectionIndication, StationHighlightOnAndOff) {
    Section t;
    Sim& sim = t.sim;
    t.Occupy(9);
    UstLamp(sim, 33, 1);
    // No station selected: nothing at all.
    PodsvetStanz(sim, 2, 1);
    EXPECT_EQ(sim.Podsvet_Vkl, 0);
    EXPECT_EQ(t.Px(24), kPalDarkGrey);

    sim.Nom_Vibr_Stanz = 1;
    PodsvetStanz(sim, 2, 1);
    EXPECT_EQ(sim.Podsvet_Vkl, 1);
    EXPECT_EQ(sim.M.Pereg.GetItem(1).Podsvet, 1);
    EXPECT_EQ(t.Px(24), kPalYellow);
    EXPECT_EQ(t.Px(25), kPalYellow);
    EXPECT_EQ(t.Px(26), kPalDarkGrey);
    EXPECT_EQ(t.Px(30), kPalYellow);  // free switch sections
    EXPECT_EQ(t.Px(31), kPalYellow);
    EXPECT_EQ(t.Px(36), kPalYellow);
    EXPECT_EQ(t.Px(33), kPalRed);     // the occupied one stays
    EXPECT_EQ(sim.M.Sekziya.GetItem(8).Sost, 0);

    // Taken back for a change without touching the flag, then off.
    PodsvetStanz(sim, 0, 0);
    EXPECT_EQ(sim.Podsvet_Vkl, 1);
    EXPECT_EQ(sim.M.Pereg.GetItem(1).Podsvet, 0);
    EXPECT_EQ(t.Px(24), kPalDarkGrey);
    EXPECT_EQ(t.Px(30), kPalDarkGrey);
    PodsvetStanz(sim, 2, 0);
    PodsvetStanz(sim, 0, 1);
    EXPECT_EQ(sim.Podsvet_Vkl, 0);
    EXPECT_EQ(t.Px(25), kPalDarkGrey);
    EXPECT_EQ(t.Px(36), kPalDarkGrey);
    EXPECT_EQ(t.Px(33), kPalRed);

    // A train on the stretch keeps its arrows red through the highlight.
    UstSostSekz(sim, 21, 2);
    PodsvetStanz(sim, 2, 1);
    EXPECT_EQ(t.Px(24), kPalRed);
    PodsvetStanz(sim, 0, 1);
    EXPECT_EQ(t.Px(24), kPalRed);
}

// The colour of a lamp after each of n steps of the simulation.
std::vector<std::uint8_t> Steps(Sim& sim, int lamp, int n) {
    std::vector<std::uint8_t> seen;
    for (int i = 0; i < n; ++i) {
        Takt(sim);
        seen.push_back(LampPixel(sim, lamp));
    }
    return seen;
}

TEST(LampBlinking, RedLampBlinksWhiteFourAndRedSevenTenths) {
    Section t;
    Sim& sim = t.sim;
    UstLamp(sim, 15, 1);
    UstMiganie(sim, 0, 1);
    EXPECT_EQ(sim.M.Mig_Sost[0], 0x11);
    EXPECT_EQ(LampPixel(sim, 15), kPalRed);
    const std::vector<std::uint8_t> seen = Steps(sim, 15, 26);
    for (int k = 1; k <= 26; ++k) {
        const bool on = (k >= 11 && k <= 14) || (k >= 22 && k <= 25);
        EXPECT_EQ(seen[static_cast<std::size_t>(k - 1)], on ? kPalYellow : kPalRed) << "step " << k;
    }
    EXPECT_EQ(sim.M.Lamp.GetItem(15).Sost, 1);
    // Stopped in the on phase: back to red at once, and it stays.
    Steps(sim, 15, 7);  // steps 27..33; step 33 is an on phase
    EXPECT_EQ(LampPixel(sim, 15), kPalYellow);
    UstMiganie(sim, 0, 0);
    EXPECT_EQ(LampPixel(sim, 15), kPalRed);
    EXPECT_EQ(sim.M.Mig_Sost[0], 0);
    for (std::uint8_t px : Steps(sim, 15, 12)) EXPECT_EQ(px, kPalRed);
}

TEST(LampBlinking, NewCodeDuringBlinkingIsKeptForTheEnd) {
    Section t;
    Sim& sim = t.sim;
    UstLamp(sim, 15, 1);
    sim.Mig_Vkl = 1;
    UstMiganie(sim, 0, 1);
    EXPECT_EQ(LampPixel(sim, 15), kPalYellow);  // started in the on phase
    UstLampMig(sim, 15, 3);
    EXPECT_EQ(sim.M.Mig_Sost[0], 0x31);
    EXPECT_EQ(LampPixel(sim, 15), kPalYellow);  // nothing painted in the on phase
    MiganieLamp(sim, 0);
    EXPECT_EQ(LampPixel(sim, 15), kPalDarkGrey);  // white and dark by turns
    MiganieLamp(sim, 1);
    EXPECT_EQ(LampPixel(sim, 15), kPalYellow);
    MiganieLamp(sim, 0);
    UstLampMig(sim, 15, 1);  // in the off phase: painted red at once
    EXPECT_EQ(LampPixel(sim, 15), kPalRed);
    UstLampMig(sim, 15, 3);
    EXPECT_EQ(LampPixel(sim, 15), kPalDarkGrey);
    UstMiganie(sim, 0, 0);
    EXPECT_EQ(LampPixel(sim, 15), kPalGreen);
    EXPECT_EQ(sim.M.Lamp.GetItem(15).Sost, 3);
    // Not blinking any more: UstLampMig paints like UstLamp.
    UstLampMig(sim, 15, 2);
    EXPECT_EQ(LampPixel(sim, 15), kPalYellow);
    EXPECT_EQ(sim.M.Mig_Sost[0], 0);
}

// A switch lamp that blinks keeps blinking while its section changes state.
TEST(LampBlinking, SectionIndicationKeepsASwitchLampBlinking) {
    Section t;
    Sim& sim = t.sim;
    UstMiganie(sim, 1, 1);  // lamp 31, dark
    UstSostSekz(sim, 8, 1);
    EXPECT_EQ(t.Px(30), kPalRed);
    EXPECT_EQ(sim.M.Mig_Sost[1], 0x11);
    EXPECT_EQ(t.Px(31), kPalRed);
    MiganieLamp(sim, 1);
    EXPECT_EQ(t.Px(31), kPalYellow);
    UstSostSekz(sim, 8, 0);
    EXPECT_EQ(t.Px(31), kPalYellow);
    EXPECT_EQ(sim.M.Mig_Sost[1], 0x01);
    MiganieLamp(sim, 0);
    EXPECT_EQ(t.Px(31), kPalDarkGrey);
}

TEST(LampBlinking, StartAndStopEdgeCases) {
    {   // Stopping an entry that does not blink leaves its lamp lit.
        Section t;
        UstLamp(t.sim, 15, 3);
        UstMiganie(t.sim, 0, 0);
        EXPECT_EQ(LampPixel(t.sim, 15), kPalGreen);
        EXPECT_EQ(t.sim.M.Lamp.GetItem(15).Sost, 3);
    }
    {   // Starting an entry that already blinks keeps the code it returns to.
        Section t;
        UstLamp(t.sim, 15, 1);
        UstMiganie(t.sim, 0, 1);
        MiganieLamp(t.sim, 1);
        UstMiganie(t.sim, 0, 1);
        EXPECT_EQ(t.sim.M.Mig_Sost[0], 0x11);
        UstMiganie(t.sim, 0, 0);
        EXPECT_EQ(LampPixel(t.sim, 15), kPalRed);
    }
    {   // Entries outside the table are ignored.
        Section t;
        const std::vector<std::uint8_t> before = t.sim.Scheme.Pixels();
        UstMiganie(t.sim, 2, 1);
        UstMiganie(t.sim, -1, 1);
        EXPECT_EQ(t.sim.Scheme.Pixels(), before);
    }
    {   // Only entries marked exactly 1 in the low nibble blink.
        Section t;
        t.sim.M.Mig_Sost[0] = 0x12;
        UstLamp(t.sim, 15, 3);
        MiganieLamp(t.sim, 1);
        EXPECT_EQ(LampPixel(t.sim, 15), kPalGreen);
        EXPECT_EQ(t.sim.Mig_Vkl, 1);
        MiganieLamp(t.sim, 0);
        EXPECT_EQ(t.sim.Mig_Vkl, 0);
    }
}

}  // namespace
}  // namespace railway
