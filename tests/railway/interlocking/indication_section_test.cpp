// The indication on the small test section: the scheme built from the test
// panel and the atlas, then every kind of lamp that section states, the
// highlight and blinking light, seen on the scheme's pixels.
#include "railway/scheme/atlas.h"
#include "railway/interlocking/indication.h"
#include "railway/scheme/scheme_build.h"
#include "railway/step.h"
#include "test_section.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace railway {
namespace {

namespace ts = testing::ts;

struct Built {
    std::unique_ptr<Sim> owner = std::make_unique<Sim>();
    Sim& sim = *owner;
    RecordingDialogs dialogs;
    Raster panel;
    Raster atlasPic = MakeAtlas();

    Built() {
        sim.S.dialogs = &dialogs;
        EXPECT_TRUE(testing::LoadTestSection(sim));
        std::string why;
        EXPECT_TRUE(LoadPanelBitmap(std::string(MOLK_BINARY_DIR) + "/test_panel", panel, &why)) << why;
        SchemeBuild b(sim, panel, atlasPic);
        EXPECT_TRUE(ProrisMnemoshemi(b));
        dialogs.shown.clear();
    }
};

// The lamp's rectangle on the scheme shows the code: every pixel is black,
// background, its half-tone, or the code's body or edge colour, and at
// least one is the body colour.
::testing::AssertionResult Shows(const Sim& sim, int lamp, int code) {
    static const std::set<std::uint8_t> kEdges[4] = {{kPalGreyBlack, kPalGreyFon},
                                                    {kPalRedBlack, kPalRedFon},
                                                    {kPalYellowBlack, kPalYellowFon},
                                                    {kPalGreenBlack, kPalGreenFon}};
    static const std::uint8_t kBody[4] = {kPalDarkGrey, kPalRed, kPalYellow, kPalGreen};
    const TKoord_Lamp k = sim.M.Koord_Lamp.at(static_cast<std::size_t>(lamp));
    if (k.shape == 0 || k.x == 0 || k.y == 0) return ::testing::AssertionFailure() << "lamp " << lamp << " has no place";
    int w = k.shape, h = 3;
    if (k.shape >= 46 && k.shape <= 99) h = 9;
    if (k.shape > 200) { w = 3; h = k.shape - 200; }
    if (k.shape > 100 && k.shape <= 200) { w = 5; h = k.shape - 100; }
    int body = 0;
    for (int y = k.y; y < k.y + h; ++y)
        for (int x = k.x; x < k.x + w; ++x) {
            const std::uint8_t p = sim.Scheme.At(x, y);
            if (p == kBody[code]) { ++body; continue; }
            if (p == kPalBlack || p == kPalFon || p == kPalFonPol || kEdges[code].count(p)) continue;
            return ::testing::AssertionFailure() << "lamp " << lamp << " pixel (" << x << ", " << y << ") is " << int(p)
                                                 << ", not code " << code;
        }
    if (body == 0) return ::testing::AssertionFailure() << "lamp " << lamp << " has no body pixel";
    if (sim.M.Lamp.GetItem(lamp).Sost != code)
        return ::testing::AssertionFailure() << "lamp " << lamp << " state " << int(sim.M.Lamp.GetItem(lamp).Sost);
    return ::testing::AssertionSuccess();
}

TEST(IndicationOnTestSection, EveryLampIsDarkAfterTheBuild) {
    Built t;
    for (int lamp = 0; lamp < ts::kLamps; ++lamp) {
        const TKoord_Lamp k = t.sim.M.Koord_Lamp[static_cast<std::size_t>(lamp)];
        if (k.shape == 0) continue;
        EXPECT_TRUE(Shows(t.sim, lamp, 0));
    }
}

TEST(IndicationOnTestSection, SectionStatesLightEveryKindOfLamp) {
    struct Step {
        const char* name;
        int sekz, mode;
        std::vector<std::pair<int, int>> lamps;  // lamp, code
    };
    const Step steps[] = {
        {"track strip, odd train", ts::St1_I, 1, {{43, 0}, {44, 1}}},
        {"track strip, even train", ts::St2_2, 2, {{64, 1}, {65, 0}}},
        {"track strip locked", ts::St3_I, 4, {{78, 2}, {79, 2}}},
        {"single lamp of [Data_Sekz]", ts::St1_3, 3, {{ts::St1_Track_3_Lamp, 1}}},
        {"block section and arrow", ts::Pereg1_First + 1, 2, {{ts::Pereg1_Lamp_Perv + 1, 1}, {ts::Pereg1_Napr0, 1}}},
        {"block section freed", ts::Pereg1_First + 1, 0, {{ts::Pereg1_Lamp_Perv + 1, 0}, {ts::Pereg1_Napr0, 0}}},
        {"lone switch section", ts::St2_Sw3, 4, {{ts::Sw3_Obsh, 2}, {ts::Sw3_Plus, 2}, {ts::Sw3_Minus, 0}}},
        {"switch group drawn together", ts::St1_Sw1, 1,
         {{ts::Sw1_Obsh, 1}, {ts::Sw1_Plus, 1}, {ts::Sw2_Obsh, 1}, {ts::Sw2_Plus, 1}, {ts::Sw2_Minus, 0}}},
        {"group member freed while the other is occupied", ts::St1_Sw2, 0,
         {{ts::Sw1_Obsh, 1}, {ts::Sw2_Obsh, 1}}},
        {"group freed", ts::St1_Sw1, 0, {{ts::Sw1_Obsh, 0}, {ts::Sw2_Obsh, 0}, {ts::Sw2_Plus, 0}}},
    };
    Built t;
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        UstSostSekz(t.sim, st.sekz, st.mode);
        for (const auto& [lamp, code] : st.lamps) EXPECT_TRUE(Shows(t.sim, lamp, code));
        // The arrow's pair partner has no place on a stretch on one row; its
        // state follows the pair all the same.
        EXPECT_EQ(t.sim.M.Lamp.GetItem(ts::Pereg1_Napr0 + 1).Sost, t.sim.M.Lamp.GetItem(ts::Pereg1_Napr0).Sost);
    }
    EXPECT_TRUE(t.dialogs.shown.empty());
}

TEST(IndicationOnTestSection, HighlightOfTheSelectedStation) {
    Built t;
    Sim& sim = t.sim;
    sim.Nom_Vibr_Stanz = 2;
    UstLamp(sim, 8, 2);  // the name plate of the selected station
    EXPECT_TRUE(Shows(sim, 8, 2));
    UstSostSekz(sim, ts::St2_Sw4, 1);
    PodsvetStanz(sim, 2, 1);
    for (int lamp : {ts::Pereg1_Napr0, ts::Pereg2_Napr0, ts::Sw3_Obsh, ts::Sw3_Plus})
        EXPECT_TRUE(Shows(sim, lamp, 2)) << lamp;
    EXPECT_EQ(sim.M.Lamp.GetItem(ts::Pereg2_Napr0 + 1).Sost, 2);
    EXPECT_TRUE(Shows(sim, ts::Sw4_Obsh, 1));
    EXPECT_TRUE(Shows(sim, ts::Sw1_Obsh, 0));  // another station's switch
    PodsvetStanz(sim, 0, 1);
    for (int lamp : {ts::Pereg1_Napr0, ts::Pereg2_Napr0, ts::Sw3_Obsh, ts::Sw3_Plus})
        EXPECT_TRUE(Shows(sim, lamp, 0)) << lamp;
    UstLamp(sim, 8, 0);
    EXPECT_TRUE(Shows(sim, 8, 0));
}

TEST(IndicationOnTestSection, KeyLampBlinksOverSteps) {
    Built t;
    Sim& sim = t.sim;
    const int lamp = MigLamp(sim, 3);
    EXPECT_EQ(lamp, ts::kFirstKeyLamp + 3);
    UstLamp(sim, lamp, 1);
    UstMiganie(sim, 3, 1);
    // Counting from a blink counter of 0: white in steps 11-14 and 22-25,
    // red in the others.
    for (int k = 1; k <= 26; ++k) {
        Takt(sim);
        const bool on = (k >= 11 && k <= 14) || (k >= 22 && k <= 25);
        EXPECT_TRUE(Shows(sim, lamp, on ? 2 : 1)) << "step " << k;
    }
    UstMiganie(sim, 3, 0);
    EXPECT_TRUE(Shows(sim, lamp, 1));
}

}  // namespace
}  // namespace railway
