// The main window on the small test section with its panel bitmap: the
// real scheme, clicks on its stations and the release of the highlight.
#include "console/main_window.h"
#include "railway/scheme/bmp4.h"
#include "railway/interlocking/indication.h"
#include "railway/scheme/scheme_palette.h"
#include "railway/test_section.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using console::FixedScreen;
using console::TForm1;
using console::WindowSettings;
namespace ts = railway::testing::ts;

struct TestSectionWindow {
    TestSectionWindow() : screen({QSize(1920, 1080)}) {
        loaded = railway::testing::LoadTestSection(sim);
        std::string error;
        panelRead = railway::ReadBmp4File(MOLK_BINARY_DIR "/test_panel/Molk.bmp", panel, &error);
        form = std::make_unique<TForm1>(sim, screen, nastr);
        form->ProrisMnemoshemi(panel);
    }
    railway::Sim sim;
    FixedScreen screen;
    WindowSettings nastr;
    railway::Raster panel;
    bool loaded = false, panelRead = false;
    std::unique_ptr<TForm1> form;
};

TEST(TestSectionWindow, CentredWindowWithTheBuiltScheme) {
    TestSectionWindow w;
    ASSERT_TRUE(w.loaded);
    ASSERT_TRUE(w.panelRead);
    // The 1280 x 1024 view: centred on the monitor, bordered, menu kept.
    EXPECT_EQ(w.form->pos(), QPoint(320, 0));
    EXPECT_EQ(w.form->size(), QSize(1280, 1023 + w.form->Vis_Menu));
    const QImage& img = w.form->Image_mnem->Picture();
    ASSERT_EQ(img.size(), QSize(1280, 1023));
    // Every station's name plate lamp has its place, and the picture shows
    // the plate there.
    for (int n = 1; n <= ts::kStations; ++n) {
        SCOPED_TRACE(n);
        const railway::TKoord_Lamp k = w.sim.M.Koord_Lamp[static_cast<std::size_t>(8 * (n - 1))];
        ASSERT_NE(k.shape, 0);
        EXPECT_EQ(img.pixelIndex(k.x, k.y), railway::kPalDarkGrey);
    }
}

TEST(TestSectionWindow, ClicksOnTheStationsAndTheHighlightRelease) {
    TestSectionWindow w;
    ASSERT_TRUE(w.loaded);
    std::vector<int> keys;
    w.form->StationKey = [&](int n) { keys.push_back(n); };
    // Station areas: x 50..249, 500..699, 950..1149; y 200..339.
    const std::vector<std::pair<QPoint, int>> clicks = {
        {{50, 200}, 1}, {{249, 339}, 1}, {{250, 300}, 0}, {{600, 210}, 2},
        {{700, 300}, 0}, {{1149, 250}, 3}, {{1000, 199}, 0}, {{1000, 340}, 0},
    };
    for (const auto& [p, n] : clicks) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        EXPECT_EQ(w.form->StanzNaSheme(p.x(), p.y()), n);
    }
    w.form->Image_mnemMouseDown(Qt::LeftButton, Qt::NoModifier, 1000, 250);
    EXPECT_EQ(keys, std::vector<int>{3});

    // The highlight of the selected station goes off when the mouse is released.
    w.sim.Nom_Vibr_Stanz = 1;
    railway::PodsvetStanz(w.sim, 2, 1);
    ASSERT_EQ(w.sim.Podsvet_Vkl, 1);
    w.form->Knopka_Najata = 1;
    w.form->Image_mnemMouseUp();
    EXPECT_EQ(w.sim.Podsvet_Vkl, 0);
    EXPECT_EQ(w.form->Knopka_Najata, 0);
}

}  // namespace
