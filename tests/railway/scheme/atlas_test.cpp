#include "railway/scheme/atlas.h"
#include "railway/scheme/scheme_palette.h"

#include <gtest/gtest.h>

#include <string>

namespace railway {
namespace {

struct NamedRect {
    const char* name;
    AtlasRect got;
    AtlasRect want;  // as the scheme layout uses it
};

TEST(Atlas, ElementRectanglesAreTheOnesTheLayoutUses) {
    const NamedRect rects[] = {
        {"digit 0", atlas::Digit(0), {0, 0, 3, 5}},
        {"digit 1", atlas::Digit(1), {5, 0, 6, 5}},
        {"digit 2", atlas::Digit(2), {10, 0, 13, 5}},
        {"digit 9", atlas::Digit(9), {45, 0, 48, 5}},
        {"left arrow", atlas::LeftArrow, {21, 12, 41, 22}},
        {"left arrow with label", atlas::LeftArrowWithLabel, {21, 8, 56, 22}},
        {"left-facing signal", atlas::LeftSignal, {28, 28, 42, 32}},
        {"block section", atlas::Block, {25, 37, 39, 41}},
        {"block section with right joint", atlas::BlockRightJoint, {25, 37, 42, 41}},
        {"left joint and block section", atlas::LeftJointBlock, {22, 37, 39, 41}},
        {"joint", atlas::Joint, {40, 37, 42, 41}},
        {"marker", atlas::Marker, {1, 46, 15, 55}},
        {"right-facing signal", atlas::RightSignal, {22, 46, 36, 50}},
        {"right arrow", atlas::RightArrow, {23, 56, 43, 66}},
        {"right arrow with label", atlas::RightArrowWithLabel, {8, 56, 43, 70}},
        {"name plate", atlas::Plate, {2, 73, 86, 86}},
        {"name plate, left part", atlas::PlateLeft, {2, 73, 67, 86}},
        {"name plate, right part", atlas::PlateRight, {21, 73, 86, 86}},
        {"lamp row", atlas::LampRow, {2, 92, 68, 101}},
        {"lamp row with СУ", atlas::LampRowWithSu, {2, 92, 85, 101}},
    };
    for (const NamedRect& r : rects) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.got.l, r.want.l);
        EXPECT_EQ(r.got.t, r.want.t);
        EXPECT_EQ(r.got.r, r.want.r);
        EXPECT_EQ(r.got.b, r.want.b);
    }
    EXPECT_EQ(atlas::Plate.Width(), 85);
    EXPECT_EQ(atlas::PlateLeft.Width(), 66);
    EXPECT_EQ(atlas::PlateRight.Width(), 66);
    EXPECT_EQ(atlas::LampRow.Width(), 67);
    EXPECT_EQ(atlas::LampRowWithSu.Width(), 84);
}

// Every lamp spot is the top-left pixel of an 11 x 3 unlit bar inside its
// element, so a lamp registered there paints the lamp drawn in the atlas.
TEST(Atlas, EveryLampSpotHoldsAnUnlitBarInsideItsElement) {
    const Raster a = MakeAtlas();
    ASSERT_EQ(a.Width(), 90);
    ASSERT_EQ(a.Height(), 105);
    struct Spot {
        const char* name;
        AtlasSpot got;
        AtlasSpot want;
        AtlasRect in;
    };
    const Spot spots[] = {
        {"left arrow", atlas::LeftArrowLamp, {28, 16}, atlas::LeftArrow},
        {"РОЧ", atlas::RochLamp, {46, 16}, atlas::LeftArrowWithLabel},
        {"block section", atlas::BlockLamp, {27, 38}, atlas::Block},
        {"right arrow", atlas::RightArrowLamp, {26, 60}, atlas::RightArrow},
        {"РОН", atlas::RonLamp, {8, 60}, atlas::RightArrowWithLabel},
        {"ВК", atlas::VkLamp, {2, 80}, atlas::PlateLeft},
        {"КА", atlas::KaLamp, {76, 80}, atlas::PlateRight},
        {"ЗМН", atlas::LampRowLamp(0), {3, 99}, atlas::LampRow},
        {"КСС", atlas::LampRowLamp(1), {21, 99}, atlas::LampRow},
        {"АМ", atlas::LampRowLamp(2), {39, 99}, atlas::LampRow},
        {"ЗМЧ", atlas::LampRowLamp(3), {57, 99}, atlas::LampRow},
        {"СУ", atlas::LampRowLamp(4), {75, 99}, atlas::LampRowWithSu},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.got.x, s.want.x);
        EXPECT_EQ(s.got.y, s.want.y);
        EXPECT_GE(s.got.x, s.in.l);
        EXPECT_LE(s.got.x + 10, s.in.r);
        EXPECT_GE(s.got.y, s.in.t);
        EXPECT_LE(s.got.y + 2, s.in.b);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 11; ++x) EXPECT_EQ(a.At(s.got.x + x, s.got.y + y), kPalDarkGrey) << x << "," << y;
        // The bar ends there: the pixels left and right of it are no lamp grey.
        for (int y = 0; y < 3; ++y) {
            EXPECT_NE(a.At(s.got.x - 1, s.got.y + y), kPalDarkGrey);
            EXPECT_NE(a.At(s.got.x + 11, s.got.y + y), kPalDarkGrey);
        }
    }
    // The plate lamp: a 47 x 9 grey body from (21, 77) within the plate.
    EXPECT_EQ(atlas::PlateLamp.x, 21);
    EXPECT_EQ(atlas::PlateLamp.y, 77);
    for (int y = 77; y <= 85; ++y)
        for (int x = 21; x <= 67; ++x) ASSERT_EQ(a.At(x, y), kPalDarkGrey) << x << "," << y;
}

TEST(Atlas, BlockBandRowsAndJoints) {
    const Raster a = MakeAtlas();
    for (int x = 22; x <= 42; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(a.At(x, 37), kPalBlack);
        EXPECT_EQ(a.At(x, 41), kPalBlack);
        for (int y = 38; y <= 40; ++y) {
            std::uint8_t want = kPalBlack;
            if (x <= 24 || x >= 40) want = kPalFon;            // joints
            else if (x >= 27 && x <= 37) want = kPalDarkGrey;  // lamp bar
            EXPECT_EQ(a.At(x, y), want) << y;
        }
    }
}

TEST(Atlas, BackgroundPixelPaletteAndDigitGlyphs) {
    const Raster a = MakeAtlas();
    EXPECT_EQ(a.At(atlas::Background.x, atlas::Background.y), kPalFon);
    EXPECT_EQ(a.Palette, DefaultSchemePalette());
    // Rows 0-5 carry the digits only: black pixels lie in the digit rectangles,
    // each digit has some, and the columns of each glyph's outer edges are used.
    for (int d = 0; d <= 9; ++d) {
        SCOPED_TRACE(d);
        const AtlasRect g = atlas::Digit(d);
        int black = 0;
        bool left = false, right = false;
        for (int y = g.t; y <= g.b; ++y)
            for (int x = g.l; x <= g.r; ++x)
                if (a.At(x, y) == kPalBlack) {
                    ++black;
                    left |= x == g.l;
                    right |= x == g.r;
                }
        EXPECT_GE(black, 6);
        EXPECT_TRUE(left && right);
    }
    for (int y = 0; y <= 5; ++y)
        for (int x = 0; x < 90; ++x) {
            bool inDigit = false;
            for (int d = 0; d <= 9; ++d) {
                const AtlasRect g = atlas::Digit(d);
                inDigit |= x >= g.l && x <= g.r;
            }
            if (!inDigit) EXPECT_EQ(a.At(x, y), kPalFon) << x << "," << y;
            else EXPECT_TRUE(a.At(x, y) == kPalFon || a.At(x, y) == kPalBlack) << x << "," << y;
        }
}

}  // namespace
}  // namespace railway
