// Drawing the stretches on the scheme: track band, block sections in the
// compact and the full layout, signals, direction arrows with the
// permission lamps, split stretches and faulty records; and the lamps
// registered for the indication to light.
#include "railway/scheme/atlas.h"
#include "railway/interlocking/indication.h"
#include "railway/scheme/stretch_draw.h"
#include "tests/railway/lamp_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace railway {
namespace {

using namespace testing_lamps;

constexpr std::uint8_t kMark = kPalCyan;        // corner marks of the arrow elements
constexpr std::uint8_t kSigLeft = kPalGreenBlack;  // fill of the left-facing signal
constexpr std::uint8_t kSigRight = kPalRedBlack;   // fill of the right-facing signal

// An element atlas with the rectangles, bands and lamp spots the scheme
// uses, and a mark in a corner of each arrow element to tell them apart.
Raster TestAtlas() {
    Raster a(90, 105, kPalFon);
    // Block elements: rows 37 and 41 black, 38-40 black except the lamp bar
    // (27..37) and the joints (22..24, 40..42).
    a.FillRect(22, 37, 21, 5, kPalBlack);
    a.FillRect(27, 38, 11, 3, kPalDarkGrey);
    a.FillRect(22, 38, 3, 3, kPalFon);
    a.FillRect(40, 38, 3, 3, kPalFon);
    // Left arrow (21,12)-(41,22) with its lamp at (28,16); the label part
    // up to (56,8) with the РОЧ lamp at (46,16).
    a.FillRect(21, 12, 21, 11, kPalBlack);
    a.FillRect(28, 16, 11, 3, kPalDarkGrey);
    a.Set(21, 12, kMark);
    a.FillRect(46, 16, 11, 3, kPalDarkGrey);
    a.Set(56, 8, kMark);
    // Signals.
    a.FillRect(28, 28, 15, 5, kSigLeft);
    a.FillRect(22, 46, 15, 5, kSigRight);
    // Right arrow (23,56)-(43,66) with its lamp at (26,60); the label part
    // from (8,56) to (43,70) with the РОН lamp at (8,60).
    a.FillRect(23, 56, 21, 11, kPalBlack);
    a.FillRect(26, 60, 11, 3, kPalDarkGrey);
    a.Set(43, 66, kMark);
    a.FillRect(8, 60, 11, 3, kPalDarkGrey);
    a.Set(8, 70, kMark);
    return a;
}

struct Stretch {
    int x0, y0, x1, y1;       // view places of stations 1 and 2 (offsets 0)
    int w6 = 1;               // draw block sections
    int w7 = 300, w8 = 302;   // arrow lamps
    int w9 = 200, w10 = 201;  // first and last block lamp
    int roch2 = 0, ron1 = 0;  // permission lamps of station 2 (РОЧ) and 1 (РОН)
};

struct Scheme {
    std::unique_ptr<Sim> owner = std::make_unique<Sim>();
    Sim& sim = *owner;
    Raster atlas = TestAtlas();

    explicit Scheme(const Stretch& s, bool full = false, int width = 800) {
        Prepare(sim, 400, width, 400);
        PutBlock(sim, Block::Data_Graph_Vid, {1, width, 401, 0, s.x0, s.y0, 0, 0, s.x1, s.y1, 0, 0});
        PutBlock(sim, Block::Data_Graph_Fragm,
                 {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, s.ron1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, s.roch2, 0, 0});
        PutBlock(sim, Block::Data_Graph_Peregon,
                 {1, 2, 0, 0, 0, 0, s.w6, s.w7, s.w8, s.w9, s.w10, 1, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        RisPeregony(sim, atlas, StretchDrawOptions{1, full});
    }
    std::uint8_t At(int x, int y) const { return sim.Scheme.At(x, y); }
    TKoord_Lamp K(int lamp) const { return sim.M.Koord_Lamp[static_cast<std::size_t>(lamp)]; }
};

::testing::AssertionResult PlacedAt(const Scheme& s, int lamp, int x, int y) {
    const TKoord_Lamp k = s.K(lamp);
    if (k.x == x && k.y == y && k.shape == 11) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "lamp " << lamp << " at (" << k.x << ", " << k.y << ", " << k.shape
                                         << "), expected (" << x << ", " << y << ", 11)";
}
::testing::AssertionResult Unplaced(const Scheme& s, int lamp) {
    const TKoord_Lamp k = s.K(lamp);
    if (k.x == 0 && k.y == 0 && k.shape == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "lamp " << lamp << " placed at (" << k.x << ", " << k.y << ")";
}

TEST(StretchDraw, CompactWorkedExample) {
    Scheme s({500, 300, 700, 300});
    // Band x 500..700, rows 298..302.
    EXPECT_EQ(s.At(550, 298), kPalBlack);
    EXPECT_EQ(s.At(650, 302), kPalBlack);
    EXPECT_EQ(s.At(700, 300), kPalBlack);
    EXPECT_EQ(s.At(499, 300), kPalFon);
    EXPECT_EQ(s.At(701, 300), kPalFon);
    EXPECT_EQ(s.At(550, 297), kPalFon);
    EXPECT_EQ(s.At(550, 303), kPalFon);
    // Block sections and the joint at (599, 298).
    EXPECT_TRUE(PlacedAt(s, 200, 502, 299));
    EXPECT_TRUE(PlacedAt(s, 201, 688, 299));
    EXPECT_EQ(s.At(502, 299), kPalDarkGrey);
    EXPECT_EQ(s.At(698, 301), kPalDarkGrey);
    EXPECT_EQ(s.At(599, 299), kPalFon);
    EXPECT_EQ(s.At(601, 301), kPalFon);
    EXPECT_EQ(s.At(598, 300), kPalBlack);
    EXPECT_EQ(s.At(602, 300), kPalBlack);
    // Arrows.
    EXPECT_EQ(s.At(589, 283), kMark);
    EXPECT_TRUE(PlacedAt(s, 300, 596, 287));
    EXPECT_EQ(s.At(611, 317), kMark);
    EXPECT_TRUE(PlacedAt(s, 302, 594, 311));
    // Only the placed lamps of the pairs: no partners on a stretch on one row.
    EXPECT_TRUE(Unplaced(s, 301));
    EXPECT_TRUE(Unplaced(s, 303));

    // The registered block lamp and arrow light on the band.
    UstLamp(s.sim, 200, 1);
    EXPECT_EQ(s.At(507, 300), kPalRed);
    EXPECT_EQ(s.At(501, 300), kPalBlack);
    EXPECT_EQ(s.At(507, 298), kPalBlack);
    UstLamp(s.sim, 302, 2);
    EXPECT_EQ(s.At(599, 312), kPalYellow);
    UstLamp(s.sim, 302, 0);
    EXPECT_EQ(s.At(599, 312), kPalDarkGrey);
}

TEST(StretchDraw, ArrowsWithPermissionLamps) {
    Stretch st{500, 300, 700, 300};
    st.roch2 = 50;
    st.ron1 = 51;
    Scheme s(st);
    // The left arrow with its label covers (589,279)-(624,293).
    EXPECT_EQ(s.At(589, 283), kMark);
    EXPECT_EQ(s.At(624, 279), kMark);
    EXPECT_TRUE(PlacedAt(s, 300, 596, 287));
    EXPECT_TRUE(PlacedAt(s, 50, 614, 287));
    // The right arrow with its label: the arrow at (591,307), the РОН lamp to its left.
    EXPECT_EQ(s.At(611, 317), kMark);
    EXPECT_EQ(s.At(576, 321), kMark);
    EXPECT_TRUE(PlacedAt(s, 302, 594, 311));
    EXPECT_TRUE(PlacedAt(s, 51, 576, 311));
    UstLamp(s.sim, 50, 3);
    EXPECT_EQ(s.At(619, 288), kPalGreen);
}

TEST(StretchDraw, FaultyRecordsGetOnlyARedLine) {
    struct Case {
        const char* name;
        Stretch st;
        bool faulty;
    };
    const Case cases[] = {
        {"13 pixels apart", {500, 300, 513, 300}, true},
        {"14 pixels apart", {500, 300, 514, 300}, false},
        {"right end beyond the width", {700, 300, 801, 300}, true},
        {"right end on the width", {700, 300, 800, 300}, false},
        {"two rows, left end left of the right one", {300, 100, 400, 200}, true},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Scheme s(tc.st);
        const Stretch& st = tc.st;
        bool anyPlaced = false;
        for (std::size_t i = 0; i < s.sim.M.Koord_Lamp.size(); ++i)
            anyPlaced = anyPlaced || s.sim.M.Koord_Lamp[i].shape != 0;
        EXPECT_EQ(anyPlaced, !tc.faulty);
        if (tc.faulty) {
            EXPECT_EQ(s.At(st.x0, st.y0), kPalRed);
            EXPECT_EQ(s.At(st.x0, st.y0 - 2), kPalFon);  // no band
            if (st.y0 == st.y1) {
                for (int x = st.x0; x <= std::min(st.x1, 799); ++x) EXPECT_EQ(s.At(x, st.y0), kPalRed) << x;
                if (st.x1 + 1 < 800) {
                    EXPECT_EQ(s.At(st.x1 + 1, st.y0), kPalFon);  // the end point is left out
                }
            } else {
                // One pixel per step of the longer axis, the end point left out.
                int red = 0;
                for (std::uint8_t p : s.sim.Scheme.Pixels()) red += p == kPalRed;
                EXPECT_EQ(red, std::max(std::abs(st.x1 + 1 - st.x0), std::abs(st.y1 - st.y0)));
            }
        } else {
            EXPECT_EQ(s.At(st.x0, st.y0 - 2), kPalBlack);
            EXPECT_EQ(s.At(std::min(st.x1, 799), st.y0 + 2), kPalBlack);
        }
    }
}

TEST(StretchDraw, CompactBlockSectionsByCount) {
    struct Case {
        int n;
        std::vector<std::array<int, 3>> placed;  // lamp, x, y
        std::vector<int> unplaced;
    };
    // Ends (500,300)-(700,300), M = (600,300), first lamp 200.
    const Case cases[] = {
        {1, {{200, 595, 299}}, {}},
        {2, {{200, 502, 299}, {201, 688, 299}}, {}},
        {3, {{200, 502, 299}, {202, 688, 299}, {201, 595, 299}}, {}},
        {4, {{200, 502, 299}, {201, 520, 299}, {203, 688, 299}, {202, 670, 299}}, {}},
        {5, {{200, 502, 299}, {201, 520, 299}, {204, 688, 299}, {203, 670, 299}}, {202}},
        {7, {{200, 502, 299}, {201, 520, 299}, {206, 688, 299}, {205, 670, 299}}, {202, 203, 204}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.n);
        Stretch st{500, 300, 700, 300};
        st.w10 = 200 + tc.n - 1;
        Scheme s(st);
        for (const auto& p : tc.placed) EXPECT_TRUE(PlacedAt(s, p[0], p[1], p[2]));
        for (int l : tc.unplaced) EXPECT_TRUE(Unplaced(s, l));
        // Unplaced lamps are never painted.
        const std::vector<std::uint8_t> before = s.sim.Scheme.Pixels();
        for (int l : tc.unplaced) UstLamp(s.sim, l, 1);
        EXPECT_EQ(s.sim.Scheme.Pixels(), before);
    }
    // Without the block-section flag only the band and arrows are drawn.
    Stretch st{500, 300, 700, 300};
    st.w6 = 0;
    Scheme s(st);
    EXPECT_TRUE(Unplaced(s, 200));
    EXPECT_TRUE(Unplaced(s, 201));
    EXPECT_EQ(s.At(600, 300), kPalBlack);
    EXPECT_TRUE(PlacedAt(s, 300, 596, 287));
}

TEST(StretchDraw, FullLayoutCentredRunOrEndGroups) {
    {   // x1 - x0 = 80: four sections centred on M = 540, with signals.
        Stretch st{500, 300, 580, 300};
        st.w10 = 203;
        Scheme s(st, true);
        EXPECT_TRUE(PlacedAt(s, 200, 508, 299));
        EXPECT_TRUE(PlacedAt(s, 201, 526, 299));
        EXPECT_TRUE(PlacedAt(s, 202, 544, 299));
        EXPECT_TRUE(PlacedAt(s, 203, 562, 299));
        EXPECT_EQ(s.At(521, 299), kPalFon);  // joint after the first section
        EXPECT_EQ(s.At(575, 299), kPalBlack);  // the last is a section without joint
        // Left-facing signals over all but the last, right-facing under all but the first.
        for (int bx : {506, 524, 542}) EXPECT_EQ(s.At(bx + 3, 289), kSigLeft) << bx;
        EXPECT_EQ(s.At(563, 289), kPalFon);
        for (int bx : {524, 542, 560}) EXPECT_EQ(s.At(bx - 3, 307), kSigRight) << bx;
        EXPECT_EQ(s.At(503, 307), kPalFon);
        // Arrows 10 pixels further from the band.
        EXPECT_TRUE(PlacedAt(s, 300, 536, 277));
        EXPECT_TRUE(PlacedAt(s, 302, 534, 321));
    }
    {   // x1 - x0 = 79: one section at each end; the middle lamps get no place.
        Stretch st{500, 300, 579, 300};
        st.w10 = 203;
        Scheme s(st, true);
        EXPECT_TRUE(PlacedAt(s, 200, 508, 299));
        EXPECT_TRUE(PlacedAt(s, 203, 561, 299));
        EXPECT_TRUE(Unplaced(s, 201));
        EXPECT_TRUE(Unplaced(s, 202));
        EXPECT_EQ(s.At(509, 289), kSigLeft);
        EXPECT_EQ(s.At(562, 289), kPalFon);
        EXPECT_EQ(s.At(556, 307), kSigRight);
        EXPECT_EQ(s.At(503, 307), kPalFon);
    }
    {   // Odd count: three sections centred, the middle one's body on M.
        Stretch st{500, 300, 700, 300};
        st.w10 = 202;
        Scheme s(st, true);
        EXPECT_TRUE(PlacedAt(s, 201, 595, 299));
        EXPECT_TRUE(PlacedAt(s, 200, 577, 299));
        EXPECT_TRUE(PlacedAt(s, 202, 613, 299));
    }
}

TEST(StretchDraw, FullLayoutArrowHeight) {
    struct Case {
        const char* name;
        int w6, n;
        bool full;
        int arrowY;  // y of the left arrow's lamp
    };
    const Case cases[] = {
        {"compact", 1, 2, false, 287},
        {"full, one section", 1, 1, true, 287},
        {"full, two sections", 1, 2, true, 277},
        {"full, two sections not drawn", 0, 2, true, 277},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Stretch st{500, 300, 700, 300};
        st.w6 = tc.w6;
        st.w10 = 200 + tc.n - 1;
        Scheme s(st, tc.full);
        EXPECT_TRUE(PlacedAt(s, 300, 596, tc.arrowY));
        EXPECT_TRUE(PlacedAt(s, 302, 594, 311 + (287 - tc.arrowY)));
    }
}

TEST(StretchDraw, SplitStretchRunsOverTwoRows) {
    // Leaves station 1 at (700,100) to the right edge, comes in again from
    // the left edge on row 200 to station 2 at (100,200).
    Stretch st{700, 100, 100, 200};
    st.roch2 = 50;
    st.ron1 = 51;
    Scheme s(st);
    EXPECT_EQ(s.At(700, 98), kPalBlack);
    EXPECT_EQ(s.At(799, 102), kPalBlack);
    EXPECT_EQ(s.At(699, 100), kPalFon);
    EXPECT_EQ(s.At(0, 198), kPalBlack);
    EXPECT_EQ(s.At(100, 202), kPalBlack);
    EXPECT_EQ(s.At(101, 200), kPalFon);
    // Two block sections, the joint at the right edge of the upper row.
    EXPECT_TRUE(PlacedAt(s, 200, 702, 99));
    EXPECT_TRUE(PlacedAt(s, 201, 88, 199));
    EXPECT_EQ(s.At(795, 100), kPalFon);
    // Four arrows: left-pointing at the right edge of the upper row (A + 1)
    // and at the left edge of the lower row (A, with РОЧ); right-pointing at
    // the left edge of the lower row (B + 1) and the right edge of the upper
    // row (B, with РОН).
    EXPECT_TRUE(PlacedAt(s, 301, 763, 87));
    EXPECT_TRUE(PlacedAt(s, 300, 28, 187));
    EXPECT_TRUE(PlacedAt(s, 50, 46, 187));
    EXPECT_TRUE(PlacedAt(s, 303, 26, 211));
    EXPECT_TRUE(PlacedAt(s, 302, 761, 111));
    EXPECT_TRUE(PlacedAt(s, 51, 743, 111));
    EXPECT_EQ(s.At(756, 83), kMark);
    EXPECT_EQ(s.At(21, 183), kMark);
    EXPECT_EQ(s.At(43, 217), kMark);
    EXPECT_EQ(s.At(778, 117), kMark);
}

TEST(StretchDraw, SplitStretchFullLayout) {
    {   // Upper row room for 2, lower row for 5, three sections: 1 above, 2 below.
        Stretch st{750, 100, 100, 200};
        st.w10 = 202;
        Scheme s(st, true);
        EXPECT_TRUE(PlacedAt(s, 200, 782, 99));
        EXPECT_TRUE(PlacedAt(s, 201, 7, 199));
        EXPECT_TRUE(PlacedAt(s, 202, 25, 199));
        // Signals in left-to-right order: upper 780, lower 5, lower 23.
        EXPECT_EQ(s.At(783, 89), kSigLeft);
        EXPECT_EQ(s.At(8, 189), kSigLeft);
        EXPECT_EQ(s.At(26, 189), kPalFon);
        EXPECT_EQ(s.At(777, 107), kPalFon);
        EXPECT_EQ(s.At(2, 207), kSigRight);
        EXPECT_EQ(s.At(20, 207), kSigRight);
    }
    {   // Five sections: the upper row gets 2 - floor((7 - 5) / 2) = 1, the lower row 4.
        Stretch st{750, 100, 100, 200};
        st.w10 = 204;
        Scheme s(st, true);
        EXPECT_TRUE(PlacedAt(s, 200, 782, 99));
        EXPECT_TRUE(PlacedAt(s, 201, 7, 199));
        EXPECT_TRUE(PlacedAt(s, 202, 25, 199));
        EXPECT_TRUE(PlacedAt(s, 203, 43, 199));
        EXPECT_TRUE(PlacedAt(s, 204, 61, 199));
    }
    {   // Seven sections exactly fill both rows: 2 above, lamps 200, 201 left to right.
        Stretch st{750, 100, 100, 200};
        st.w10 = 206;
        Scheme s(st, true);
        EXPECT_TRUE(PlacedAt(s, 200, 764, 99));
        EXPECT_TRUE(PlacedAt(s, 201, 782, 99));
        EXPECT_TRUE(PlacedAt(s, 202, 7, 199));
        EXPECT_TRUE(PlacedAt(s, 206, 79, 199));
    }
    {   // Ten sections do not fit: the two end groups, the lamps between unplaced.
        Stretch st{750, 100, 100, 200};
        st.w10 = 209;
        Scheme s(st, true);
        EXPECT_TRUE(PlacedAt(s, 200, 758, 99));
        EXPECT_TRUE(PlacedAt(s, 201, 776, 99));
        EXPECT_TRUE(PlacedAt(s, 209, 82, 199));
        EXPECT_TRUE(PlacedAt(s, 205, 10, 199));
        for (int l : {202, 203, 204}) EXPECT_TRUE(Unplaced(s, l));
    }
}

TEST(StretchDraw, RecordsSkippedAndEnded) {
    Sim sim;
    Prepare(sim, 400, 800, 400);
    PutBlock(sim, Block::Data_Graph_Vid, {1, 800, 401, 0, 500, 300, 0, 0, 700, 300, 0, 0});
    PutBlock(sim, Block::Data_Graph_Fragm, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    PutBlock(sim, Block::Data_Graph_Peregon,
             {0, 0, 0, 0, 0, 0, 1, 310, 312, 210, 211, 0,        // skipped
              1, 2, 1010, 0, 5, 0, 1, 300, 302, 200, 201, 1,  // offsets: left end 10 to the left
              0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
              1, 2, 0, 0, 0, 0, 1, 320, 322, 220, 221, 2});  // after the end
    const Raster atlas = TestAtlas();
    RisPeregony(sim, atlas, StretchDrawOptions{1, false});
    EXPECT_EQ(sim.Scheme.At(0, 0), kPalFon);  // a skipped record draws no red line
    EXPECT_EQ(sim.M.Koord_Lamp[210].shape, 0);
    EXPECT_EQ(sim.M.Koord_Lamp[220].shape, 0);
    EXPECT_EQ(sim.M.Koord_Lamp[200].x, 492);
    EXPECT_EQ(sim.M.Koord_Lamp[201].x, 693);
    EXPECT_EQ(sim.Scheme.At(490, 300), kPalBlack);
    EXPECT_EQ(sim.Scheme.At(489, 300), kPalFon);
    EXPECT_EQ(sim.Scheme.At(705, 300), kPalBlack);
}

TEST(StretchDraw, LampNumbersOutsideTheTableAreNotRegistered) {
    Stretch st{500, 300, 700, 300};
    st.w9 = 399;
    st.w10 = 400;
    st.w7 = 60000;
    st.roch2 = 450;
    Scheme s(st);
    EXPECT_TRUE(PlacedAt(s, 399, 502, 299));
    EXPECT_EQ(s.sim.M.Koord_Lamp.size(), 400u);
    EXPECT_EQ(s.At(589, 283), kMark);  // the element itself is drawn
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

using namespace testing_lamps;

// The program's own atlas: every lamp the stretch drawing registers lies on
// an unlit lamp bar of the element, which the indication then lights.
TEST(StretchDrawAtlas, RegisteredLampsLightOnTheAtlasElements) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "full layout" : "compact layout");
        Sim sim;
        Prepare(sim, 400, 800, 400);
        PutBlock(sim, Block::Data_Graph_Vid, {1, 800, 401, 0, 500, 300, 0, 0, 700, 300, 0, 0});
        PutBlock(sim, Block::Data_Graph_Fragm,
                 {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 51, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 0, 0});
        PutBlock(sim, Block::Data_Graph_Peregon,
                 {1, 2, 0, 0, 0, 0, 1, 300, 302, 200, 203, 1, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        const Raster atlas = MakeAtlas();
        RisPeregony(sim, atlas, StretchDrawOptions{1, full});
        for (int lamp : {200, 201, 202, 203, 300, 302, 50, 51}) {
            SCOPED_TRACE(lamp);
            const TKoord_Lamp k = sim.M.Koord_Lamp[static_cast<std::size_t>(lamp)];
            ASSERT_EQ(k.shape, 11);
            EXPECT_EQ(sim.Scheme.At(k.x + 5, k.y + 1), kPalDarkGrey);
            for (int code : {1, 2, 3, 0}) {
                UstLamp(sim, lamp, code);
                EXPECT_EQ(sim.Scheme.At(k.x + 5, k.y + 1), BodyOf(code)) << code;
            }
        }
        // The band under a block lamp stays black.
        const TKoord_Lamp k = sim.M.Koord_Lamp[200];
        UstLamp(sim, 200, 1);
        EXPECT_EQ(sim.Scheme.At(k.x + 5, k.y - 1), kPalBlack);
        EXPECT_EQ(sim.Scheme.At(k.x + 5, k.y + 3), kPalBlack);
    }
}

}  // namespace
}  // namespace railway
