#include "railway/scheme/scheme_build.h"

#include "railway/scheme/atlas.h"
#include "railway/scheme/bmp4.h"
#include "railway/interlocking/indication.h"
#include "railway/load.h"
#include "railway/scheme/scheme_palette.h"
#include "test_section.h"

#include <gtest/gtest.h>

#include <string>

namespace railway {
namespace {

namespace ts = railway::testing::ts;

// The test section's scheme, built from the panel bitmap that the build
// makes from tools/panelgen/test_panel.txt.
class TestSectionScheme : public ::testing::Test {
protected:
    void SetUp() override {
        sim.S.dialogs = &dialogs;
        ASSERT_TRUE(railway::testing::LoadTestSection(sim));
        std::string err;
        ASSERT_TRUE(LoadPanelBitmap(std::string(MOLK_BINARY_DIR) + "/test_panel", panel, &err)) << err;
        SchemeBuild b(sim, panel, atlasPic);
        ASSERT_TRUE(ProrisMnemoshemi(b));
    }
    const TKoord_Lamp& K(int lamp) const { return sim.M.Koord_Lamp.at(static_cast<std::size_t>(lamp)); }

    Sim sim;
    RecordingDialogs dialogs;
    Raster panel;
    const Raster atlasPic = MakeAtlas();
};

TEST_F(TestSectionScheme, BuildsWithoutComplaintInTheViewSize) {
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(sim.Scheme.Width(), 1280);
    EXPECT_EQ(sim.Scheme.Height(), 1023);
    EXPECT_EQ(sim.M.Koord_Lamp.size(), static_cast<std::size_t>(ts::kLamps));
    EXPECT_EQ(sim.Scheme.Palette, DefaultSchemePalette());
}

// Every lamp of the section has a place, and every place shows an unlit lamp
// of the panel or the atlas: grey (index 3) over the whole bar, or, on a
// name plate, grey with the name's black letters.
TEST_F(TestSectionScheme, EveryLampLiesOnAnUnlitLampAtItsPlace) {
    for (int lamp = 0; lamp < ts::kLamps; ++lamp) {
        SCOPED_TRACE("lamp " + std::to_string(lamp));
        const TKoord_Lamp& k = K(lamp);
        const bool stationRowLamp = lamp < 24 && lamp % 8 >= 3;
        const int station = lamp / 8 + 1;
        // Station 2 has a duty officer on site (no lamp row); only station 3 has СУ.
        const bool unplaced = (stationRowLamp && station == 2) || (lamp < 24 && lamp % 8 == 7 && station != 3) ||
                              lamp == ts::Pereg1_Napr0 + 1 || lamp == ts::Pereg1_Napr1 + 1 ||
                              lamp == ts::Pereg2_Napr0 + 1 || lamp == ts::Pereg2_Napr1 + 1;
        if (unplaced) {
            EXPECT_EQ(k.shape, 0);
            continue;
        }
        ASSERT_NE(k.shape, 0);
        const int w = k.shape;
        const int h = k.shape <= 45 ? 3 : 9;
        int grey = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t p = sim.Scheme.At(k.x + x, k.y + y);
                if (h == 3) ASSERT_EQ(p, kPalDarkGrey) << x << "," << y;
                else ASSERT_TRUE(p == kPalDarkGrey || p == kPalBlack) << x << "," << y;
                grey += p == kPalDarkGrey;
            }
        EXPECT_GT(grey, w * h / 2);
    }
}

TEST_F(TestSectionScheme, FragmentsAndTheirLampsLandOnTheViewPlaces) {
    // Station 1: anchor (100, 70) on (150, 300); its track I strip lamp at
    // panel (20, 59) is at (70, 289) on the scheme, in the rows of the
    // stretches' block lamps.
    EXPECT_EQ(K(ts::St1_Track_I_Strip).x, 70);
    EXPECT_EQ(K(ts::St1_Track_I_Strip).y, 289);
    EXPECT_EQ(K(ts::Pereg1_Lamp_Perv).y, 289);
    EXPECT_EQ(K(ts::St1_Track_I_Strip).shape, 20);
    EXPECT_EQ(K(ts::St1_Track_3_Lamp).shape, 40);
    // Station 3: (500, 70) on (1050, 300).
    EXPECT_EQ(K(ts::St3_Exit_2).x, 1050 - 500 + 445);
    EXPECT_EQ(K(ts::St3_Exit_2).y, 300 - 70 + 64);
    // Station 1's fragment whole, from (50, 270); the track band goes on into
    // the stretch on the same rows.
    for (int x = 0; x < 200; ++x)
        for (int y = 40; y < 100; ++y) ASSERT_EQ(sim.Scheme.At(50 + x, 270 + y - 40), panel.At(x, y)) << x << "," << y;
    for (int y = 288; y <= 292; ++y) {
        EXPECT_EQ(sim.Scheme.At(249, y), kPalBlack) << y;
        EXPECT_EQ(sim.Scheme.At(251, y), kPalBlack) << y;
    }
}

// The name plates: the plate lamp 8(n - 1) spans the name, whose image
// stands on it.
TEST_F(TestSectionScheme, NamePlatesAreRegisteredWithTheNames) {
    struct Plate {
        int station, width;  // name width in the panel
    };
    const Plate plates[] = {{1, 52}, {2, 37}, {3, 57}};
    for (const Plate& p : plates) {
        SCOPED_TRACE(p.station);
        const int X = 150 + 450 * (p.station - 1), P = 300 - 88;
        const TKoord_Lamp& k = K(8 * (p.station - 1));
        EXPECT_EQ(k.shape, p.width <= 47 ? 47 : p.width);
        EXPECT_EQ(k.y, P);
        EXPECT_EQ(k.x, p.width <= 47 ? X - 23 : X - p.width / 2);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < p.width; ++x)
                ASSERT_EQ(sim.Scheme.At(X - p.width / 2 + x, P + y), panel.At(x, 10 * (p.station - 1) + y));
        // ВК and КА beside the plate.
        EXPECT_EQ(K(8 * (p.station - 1) + 1).y, P + 3);
        EXPECT_EQ(K(8 * (p.station - 1) + 2).y, P + 3);
        EXPECT_LT(K(8 * (p.station - 1) + 1).x, k.x);
        EXPECT_GT(K(8 * (p.station - 1) + 2).x, k.x + k.shape);
    }
}

// A lit lamp keeps its colour through a change of background and brightness:
// only the palette is rewritten, no pixel changes.
TEST_F(TestSectionScheme, BackgroundChangeKeepsTheLitLamps) {
    UstLamp(sim, ts::St1_Track_I_Strip, 1);
    UstLamp(sim, 0, 2);
    const TKoord_Lamp& k = K(ts::St1_Track_I_Strip);
    EXPECT_EQ(sim.Scheme.At(k.x + 5, k.y + 1), kPalRed);
    EXPECT_EQ(sim.Scheme.At(K(0).x + 20, K(0).y + 1), kPalYellow);
    const auto pixels = sim.Scheme.Pixels();
    const Rgb fon = Ust_Cvet_Fona(sim.Scheme, 40, 40, 120, 130);
    EXPECT_EQ(fon, (Rgb{52, 52, 156}));
    EXPECT_EQ(sim.Scheme.Pixels(), pixels);
    EXPECT_EQ(sim.Scheme.Palette[kPalFon], fon);
    EXPECT_EQ(sim.Scheme.Palette[kPalRed], (Rgb{255, 0, 0}));
    EXPECT_EQ(sim.Scheme.Palette[kPalYellow], (Rgb{255, 255, 128}));
    EXPECT_EQ(sim.Scheme.Palette[kPalDarkGrey], (Rgb{64, 64, 64}));
    // The scheme's background pixels show the new colour.
    EXPECT_EQ(sim.Scheme.Palette[sim.Scheme.At(1279, 1022)], fon);
}

// The picture is kept in the build tree to be looked at.
TEST_F(TestSectionScheme, TheSchemePictureReadsBackAsWritten) {
    const std::string path = std::string(MOLK_BINARY_DIR) + "/test_section_scheme.bmp";
    ASSERT_TRUE(WriteBmp4File(path, sim.Scheme));
    Raster back;
    ASSERT_TRUE(ReadBmp4File(path, back));
    EXPECT_EQ(back.Pixels(), sim.Scheme.Pixels());
    EXPECT_EQ(back.Palette, sim.Scheme.Palette);
}

// Loading a section whose view has no pixels stops with the block's format
// message, as any malformed layout block does.
TEST(TestSectionLoad, ADegenerateViewIsADataError) {
    struct Case {
        const char* what;
        const char* view;
        bool ok;
    };
    const Case cases[] = {
        {"as written", "1280, 1024, 1100", true},
        {"no width", "0, 1024, 1100", false},
        {"screen height 1", "1280, 1, 1100", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = railway::testing::TestSectionBytes();
        const std::size_t at = text.find("1280, 1024, 1100");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 16, c.view);
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        EXPECT_EQ(LoadSectionText(sim, text), c.ok);
        EXPECT_EQ(sim.M.Oshibka_Dannih, c.ok ? 0 : 1);
        if (c.ok) {
            EXPECT_TRUE(dialogs.shown.empty());
        } else {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].text, "Неверный формат блока данных Data_Graph_Vid в data.dat");
        }
    }
}

}  // namespace
}  // namespace railway
