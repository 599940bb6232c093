// Painting single lamps on the scheme raster: every shape class in every
// colour, the outline and anti-aliasing pixels that must survive, the name
// plate, and the states that are stored but not painted.
#include "railway/interlocking/indication.h"
#include "tests/railway/lamp_fixture.h"

#include <gtest/gtest.h>

namespace railway {
namespace {

using namespace testing_lamps;

constexpr std::uint8_t kEdgeBlack[4] = {kPalGreyBlack, kPalRedBlack, kPalYellowBlack, kPalGreenBlack};
constexpr std::uint8_t kEdgeFon[4] = {kPalGreyFon, kPalRedFon, kPalYellowFon, kPalGreenFon};

struct BarCase {
    const char* name;
    int shape;
    int w, h;          // the lamp's rectangle
    bool leftFon;      // the pixel left of the lamp is background (else black)
    bool fonEdge;      // the edges then take the background half-tone
};

// Horizontal and vertical bars of the three classes that paint every pixel
// that is not black, background or the background's half-tone.
TEST(LampPaint, BarsPaintBodyAndEdgesInEveryState) {
    const BarCase cases[] = {
        {"bar 20 after black", 20, 20, 3, false, false},
        {"bar 20 after background", 20, 20, 3, true, true},
        {"bar 2 after background", 2, 2, 3, true, true},
        {"bar 44 after background", 44, 44, 3, true, true},
        {"bar 45 after background keeps black edges", 45, 45, 3, true, false},
        {"plate 47 after background keeps black edges", 47, 47, 9, true, false},
        {"plate 99", 99, 99, 9, false, false},
        {"vertical 3-wide 210 after background", 210, 3, 10, true, true},
        {"vertical 3-wide 203 after black", 203, 3, 3, false, false},
    };
    for (const BarCase& tc : cases) {
        for (int code = 0; code <= 3; ++code) {
            SCOPED_TRACE(::testing::Message() << tc.name << ", code " << code);
            Sim sim;
            Prepare(sim, 4, 200, 60);
            const int x = 20, y = 20;
            sim.Scheme.FillRect(x - 1, y, 1, tc.h, tc.leftFon ? kPalFon : kPalBlack);
            PlaceBar(sim, 2, x, y, tc.w, tc.h, tc.shape);
            // Pixels beside and below the lamp that look like lamp body.
            sim.Scheme.Set(x + tc.w + (tc.shape >= 46 && tc.shape <= 99 ? 3 : 0), y, kPalDarkGrey);
            sim.Scheme.Set(x, y + tc.h, kPalDarkGrey);
            // Outline and anti-aliasing inside the lamp.
            const int last = tc.w - 1, bottom = tc.h - 1;
            sim.Scheme.Set(x + last, y + bottom, kPalBlack);
            sim.Scheme.Set(x, y + bottom, kPalFonPol);
            if (tc.h > 1) sim.Scheme.Set(x + last, y, kPalGreenFon);  // a half-tone of another colour
            sim.Scheme.Set(x, y + 1, kPalRedBlack);

            UstLamp(sim, 2, code);

            const std::uint8_t E = tc.fonEdge ? kEdgeFon[code] : kEdgeBlack[code];
            EXPECT_EQ(sim.M.Lamp.GetItem(2).Sost, code);
            EXPECT_EQ(sim.Scheme.At(x, y), BodyOf(code));
            if (tc.w > 1) {
                EXPECT_EQ(sim.Scheme.At(x + 1, y + bottom / 2), BodyOf(code));
            }
            EXPECT_EQ(sim.Scheme.At(x + last, y + bottom), kPalBlack);
            EXPECT_EQ(sim.Scheme.At(x, y + bottom), kPalFonPol);
            if (tc.w > 1) {
                EXPECT_EQ(sim.Scheme.At(x + last, y), E);
            }
            EXPECT_EQ(sim.Scheme.At(x, y + 1), E);
            EXPECT_EQ(sim.Scheme.At(x + tc.w + (tc.shape >= 46 && tc.shape <= 99 ? 3 : 0), y), kPalDarkGrey);
            EXPECT_EQ(sim.Scheme.At(x, y + tc.h), kPalDarkGrey);
        }
    }
}

// The wide vertical bar keeps the colour/background half-tones and turns only
// the colour/black ones into its edge colour, always the black half-tone.
TEST(LampPaint, WideVerticalBarKeepsBackgroundHalfTones) {
    for (int code = 0; code <= 3; ++code) {
        SCOPED_TRACE(code);
        Sim sim;
        Prepare(sim, 4);
        const int x = 30, y = 10;
        sim.Scheme.Set(x - 1, y, kPalFon);
        PlaceBar(sim, 1, x, y, 5, 12, 112);
        sim.Scheme.Set(x + 1, y + 2, kPalYellowFon);
        sim.Scheme.Set(x + 2, y + 3, kPalGreenBlack);
        sim.Scheme.Set(x + 3, y + 4, kPalBlack);
        sim.Scheme.Set(x + 4, y + 5, kPalFon);
        sim.Scheme.Set(x + 5, y, kPalDarkGrey);
        sim.Scheme.Set(x, y + 12, kPalDarkGrey);

        UstLamp(sim, 1, code);

        EXPECT_EQ(sim.Scheme.At(x, y), BodyOf(code));
        EXPECT_EQ(sim.Scheme.At(x + 4, y + 11), BodyOf(code));
        EXPECT_EQ(sim.Scheme.At(x + 1, y + 2), kPalYellowFon);
        EXPECT_EQ(sim.Scheme.At(x + 2, y + 3), kEdgeBlack[code]);
        EXPECT_EQ(sim.Scheme.At(x + 3, y + 4), kPalBlack);
        EXPECT_EQ(sim.Scheme.At(x + 4, y + 5), kPalFon);
        EXPECT_EQ(sim.Scheme.At(x + 5, y), kPalDarkGrey);
        EXPECT_EQ(sim.Scheme.At(x, y + 12), kPalDarkGrey);
    }
}

// Horizontal lamps of 46..99 get curved ends written over whatever is there.
TEST(LampPaint, WideLampGetsCurvedEnds) {
    for (int code = 0; code <= 3; ++code) {
        SCOPED_TRACE(code);
        Sim sim;
        Prepare(sim, 4);
        const int x = 40, y = 30, s = 60;
        PlaceBar(sim, 3, x, y, s, 9, s);
        sim.Scheme.FillRect(x - 3, y, 3, 9, kPalBlack);  // outline left of the lamp
        UstLamp(sim, 3, code);
        const std::uint8_t B = BodyOf(code), E = kEdgeBlack[code];
        for (int side = 0; side < 2; ++side) {
            const int c1 = side ? x + s : x - 1, c2 = side ? x + s + 1 : x - 2, c3 = side ? x + s + 2 : x - 3;
            for (int row = 1; row <= 7; ++row) EXPECT_EQ(sim.Scheme.At(c1, y + row), B) << side << row;
            for (int row = 2; row <= 6; ++row) EXPECT_EQ(sim.Scheme.At(c2, y + row), B) << side << row;
            EXPECT_EQ(sim.Scheme.At(c2, y + 1), E);
            EXPECT_EQ(sim.Scheme.At(c2, y + 7), E);
            for (int row = 3; row <= 5; ++row) EXPECT_EQ(sim.Scheme.At(c3, y + row), E) << side << row;
        }
        // The corners of the ends are not written.
        EXPECT_EQ(sim.Scheme.At(x - 1, y), kPalBlack);
        EXPECT_EQ(sim.Scheme.At(x - 1, y + 8), kPalBlack);
        EXPECT_EQ(sim.Scheme.At(x - 3, y + 2), kPalBlack);
        EXPECT_EQ(sim.Scheme.At(x + s, y), kPalFon);
        EXPECT_EQ(sim.Scheme.At(x + s + 2, y + 6), kPalFon);
    }
}

// A name plate: black letters on the plate's grey ground; lit white when the
// station is selected and dark again afterwards, letters untouched.
TEST(LampPaint, NamePlateLitAndDark) {
    Sim sim;
    Prepare(sim, 16);
    const int x = 50, y = 40, q = 47;
    PlaceBar(sim, 8, x, y, q, 9, q);
    const int letters[][2] = {{2, 1}, {2, 2}, {3, 1}, {20, 4}, {46, 8}};
    for (auto& l : letters) sim.Scheme.Set(x + l[0], y + l[1], kPalBlack);
    sim.Scheme.Set(x + 10, y + 3, kPalFonPol);

    UstLamp(sim, 8, 2);
    EXPECT_EQ(sim.Scheme.At(x + 5, y + 4), kPalYellow);
    EXPECT_EQ(sim.Scheme.At(x - 1, y + 4), kPalYellow);  // curved end
    for (auto& l : letters) EXPECT_EQ(sim.Scheme.At(x + l[0], y + l[1]), kPalBlack);
    EXPECT_EQ(sim.Scheme.At(x + 10, y + 3), kPalFonPol);

    UstLamp(sim, 8, 0);
    EXPECT_EQ(sim.Scheme.At(x + 5, y + 4), kPalDarkGrey);
    EXPECT_EQ(sim.Scheme.At(x - 1, y + 4), kPalDarkGrey);
    EXPECT_EQ(sim.Scheme.At(x - 3, y + 4), kPalGreyBlack);
    for (auto& l : letters) EXPECT_EQ(sim.Scheme.At(x + l[0], y + l[1]), kPalBlack);
    EXPECT_EQ(sim.M.Lamp.GetItem(8).Sost, 0);
}

// States that are stored and not painted, lamps without a place, shape 100
// and lamp numbers outside the table.
TEST(LampPaint, StoredButNotPainted) {
    struct Case {
        const char* name;
        int lamp;
        int code;
        TKoord_Lamp place;
    };
    const Case cases[] = {
        {"open shunting signal", 1, 4, {20, 20, 11}},
        {"code above 4", 1, 7, {20, 20, 11}},
        {"no x", 1, 1, {0, 20, 11}},
        {"no y", 1, 1, {20, 0, 11}},
        {"no shape", 1, 1, {20, 20, 0}},
        {"shape 100", 1, 1, {20, 20, 100}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Sim sim;
        Prepare(sim, 3);
        sim.Scheme.FillRect(0, 0, 200, 100, kPalDarkGrey);
        sim.M.Koord_Lamp[1] = tc.place;
        const std::vector<std::uint8_t> before = sim.Scheme.Pixels();
        UstLamp(sim, tc.lamp, tc.code);
        EXPECT_EQ(sim.M.Lamp.GetItem(1).Sost, tc.code);
        EXPECT_EQ(sim.Scheme.Pixels(), before);
    }
    // An open shunting signal that goes dark is painted dark again.
    Sim sim;
    Prepare(sim, 3);
    PlaceLamp(sim, 1, 20, 20);
    UstLamp(sim, 1, 3);
    UstLamp(sim, 1, 4);
    EXPECT_EQ(LampPixel(sim, 1), kPalGreen);
    EXPECT_EQ(sim.M.Lamp.GetItem(1).Sost, 4);
    UstLamp(sim, 1, 0);
    EXPECT_EQ(LampPixel(sim, 1), kPalDarkGrey);
    EXPECT_EQ(sim.M.Lamp.GetItem(1).Sost, 0);
}

TEST(LampPaint, LampNumberOutsideTheTableIsNeverWritten) {
    Sim sim;
    Prepare(sim, 3);
    PlaceLamp(sim, 2, 20, 20);
    const std::vector<std::uint8_t> before = sim.Scheme.Pixels();
    EXPECT_NO_THROW(UstLamp(sim, 3, 1));
    EXPECT_NO_THROW(UstLamp(sim, 60000, 1));
    EXPECT_NO_THROW(UstLamp(sim, -1, 1));
    EXPECT_NO_THROW(UstLampMig(sim, 3, 1));
    EXPECT_EQ(sim.Scheme.Pixels(), before);
    for (const TRec_Lamp& l : sim.M.Lamp) EXPECT_EQ(l.Sost, 0);
}

// A lamp partly outside the scheme paints what lies inside.
TEST(LampPaint, LampAtTheSchemeEdgeIsClipped) {
    Sim sim;
    Prepare(sim, 2, 30, 30);
    PlaceBar(sim, 1, 25, 28, 5, 2, 11);
    UstLamp(sim, 1, 1);
    EXPECT_EQ(sim.Scheme.At(29, 29), kPalRed);
    EXPECT_EQ(sim.Scheme.At(25, 28), kPalRed);
}

}  // namespace
}  // namespace railway
