#include "railway/scheme/scheme_palette.h"

#include <gtest/gtest.h>

namespace railway {
namespace {

TEST(SchemePalette, DefaultBackgroundGivesTheIndexTable) {
    const std::array<Rgb, 16> want = {{{0, 0, 0},
                                       {80, 128, 80},
                                       {40, 64, 40},
                                       {64, 64, 64},
                                       {32, 32, 32},
                                       {72, 96, 72},
                                       {255, 255, 128},
                                       {128, 128, 64},
                                       {168, 192, 104},
                                       {255, 0, 0},
                                       {128, 0, 0},
                                       {168, 64, 40},
                                       {0, 255, 0},
                                       {0, 128, 0},
                                       {40, 192, 40},
                                       {0, 255, 255}}};
    const std::array<Rgb, 16> got = DefaultSchemePalette();
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].r, want[i].r);
        EXPECT_EQ(got[i].g, want[i].g);
        EXPECT_EQ(got[i].b, want[i].b);
    }
    EXPECT_EQ(BackgroundColour(80, 128, 80, 100), kDefaultFon);
}

TEST(SchemePalette, BrightnessScalesRoundsHalfToEvenAndCaps) {
    struct Case {
        int red, green, blue, yarkost;
        Rgb want;
    };
    const Case cases[] = {
        {200, 100, 0, 150, {255, 150, 0}},   // 300 capped at 255
        {81, 83, 80, 50, {40, 42, 40}},      // 40.5 -> 40, 41.5 -> 42
        {255, 255, 255, 100, {255, 255, 255}},
        {1, 3, 5, 50, {0, 2, 2}},            // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2
        {90, 130, 70, 110, {99, 143, 77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.red) + " " + std::to_string(c.yarkost));
        EXPECT_EQ(BackgroundColour(c.red, c.green, c.blue, c.yarkost), c.want);
    }
}

// A new background rewrites the palette only: every pixel keeps its index,
// the lamp colours stay, only the background entries and the half-tones
// with the background change.
TEST(SchemePalette, BackgroundChangeRewritesOnlyTheBackgroundEntries) {
    Raster scheme(16, 2);
    for (int i = 0; i < 16; ++i) scheme.Set(i, 0, static_cast<std::uint8_t>(i));
    scheme.Set(3, 1, kPalRed);
    scheme.Palette = DefaultSchemePalette();
    const auto pixelsBefore = scheme.Pixels();
    const auto before = scheme.Palette;

    const Rgb fon = Ust_Cvet_Fona(scheme, 0, 0, 200, 120);
    EXPECT_EQ(fon, (Rgb{0, 0, 240}));
    EXPECT_EQ(scheme.Pixels(), pixelsBefore);
    EXPECT_EQ(scheme.Palette[kPalFon], fon);
    EXPECT_EQ(scheme.Palette[kPalFonPol], (Rgb{0, 0, 120}));
    EXPECT_EQ(scheme.Palette[kPalRedFon], (Rgb{128, 0, 120}));
    EXPECT_EQ(scheme.Palette[kPalGreyFon], (Rgb{32, 32, 152}));
    for (std::uint8_t i = 0; i < 16; ++i) {
        const bool background = i == kPalFon || i == kPalFonPol || i == kPalGreyFon || i == kPalYellowFon ||
                                i == kPalRedFon || i == kPalGreenFon;
        if (background) EXPECT_NE(scheme.Palette[i], before[i]) << int{i};
        else EXPECT_EQ(scheme.Palette[i], before[i]) << int{i};
    }
    // "Сброс" brings the default palette back.
    Ust_Cvet_Fona(scheme, 80, 128, 80, 100);
    EXPECT_EQ(scheme.Palette, before);
}

}  // namespace
}  // namespace railway
