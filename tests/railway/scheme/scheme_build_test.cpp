#include "railway/scheme/scheme_build.h"

#include "railway/scheme/atlas.h"
#include "railway/scheme/scheme_palette.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace railway {
namespace {

using Words = std::vector<std::uint16_t>;

// Lays the header words and the given blocks into Mas_Data one after the
// other and records their starts.
void Lay(DataFile& d, const Words& header, const std::vector<std::pair<Block, Words>>& blocks) {
    d.Mas_Data = header;
    for (const auto& [b, w] : blocks) {
        d.Nach[static_cast<std::size_t>(b)] = static_cast<std::uint16_t>(d.Mas_Data.size());
        d.Mas_Data.insert(d.Mas_Data.end(), w.begin(), w.end());
    }
    d.ValueCount = d.Mas_Data.size();
    d.Mas_Data.resize(d.Mas_Data.size() + 1000, 0);
    d.Tip_Uchastka = header.empty() ? 0 : header[0];
}

// A panel whose name rows hold names of the given widths: grey ground with a
// black pixel, ended by the terminator colour (that of pixel (0, 9), cyan).
Raster Panel(int w, int h, const std::vector<int>& nameWidths) {
    Raster p(w, h, kPalFon);
    p.Palette = DefaultSchemePalette();
    for (int x = 0; x < w; ++x) p.Set(x, 9, kPalCyan);
    for (std::size_t j = 0; j < nameWidths.size(); ++j) {
        const int row = 10 * static_cast<int>(j);
        p.FillRect(0, row, nameWidths[j], 9, kPalDarkGrey);
        p.Set(1, row + 4, kPalBlack);
        p.Set(nameWidths[j], row, kPalCyan);
    }
    return p;
}

struct Station {
    Words fragm;  // 12 words
    Words place;  // X, Y, lift, separator
};

// One view of the given size; the stations in order.
void LaySection(Sim& sim, int w, int hWord, const std::vector<Station>& st, const Words& lamps,
                const Words& peregon = {0xFFFF}) {
    Words fragm, vid{1, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(hWord), 0};
    for (const Station& s : st) {
        fragm.insert(fragm.end(), s.fragm.begin(), s.fragm.end());
        vid.insert(vid.end(), s.place.begin(), s.place.end());
    }
    Lay(sim.M.Data, {2, static_cast<std::uint16_t>(st.size())},
        {{Block::Data_Graph_Fragm, fragm},
         {Block::Data_Graph_Vid, vid},
         {Block::Data_Graph_Peregon, peregon},
         {Block::Data_Graph_Lamp, lamps}});
    sim.M.Lamp.Resize(std::size_t{lamps[0]} + lamps[1]);
}

void ExpectLamp(const Sim& sim, int lamp, int x, int y, int shape) {
    SCOPED_TRACE("lamp " + std::to_string(lamp));
    ASSERT_LT(static_cast<std::size_t>(lamp), sim.M.Koord_Lamp.size());
    const TKoord_Lamp& k = sim.M.Koord_Lamp[static_cast<std::size_t>(lamp)];
    EXPECT_EQ(k.x, x);
    EXPECT_EQ(k.y, y);
    EXPECT_EQ(k.shape, shape);
}

// True when the scheme rectangle at (x, y) shows the source rectangle.
bool Shows(const Raster& scheme, int x, int y, const Raster& src, const AtlasRect& r) {
    for (int dy = 0; dy < r.Height(); ++dy)
        for (int dx = 0; dx < r.Width(); ++dx)
            if (scheme.At(x + dx, y + dy) != src.At(r.l + dx, r.t + dy)) return false;
    return true;
}

// Station 2 is the worked example: fragment (100, 200)-(299, 259), anchor
// (150, 250), place (400, 500), a name 40 wide, a lamp row, number 12.
class WorkedExample : public ::testing::Test {
protected:
    void SetUp() override {
        sim.S.dialogs = &dialogs;
        panel = Panel(320, 270, {20, 40});
        panel.FillRect(100, 200, 200, 60, kPalBlack);
        panel.Set(100, 200, kPalRed);
        panel.Set(299, 259, kPalGreen);
        panel.Set(99, 200, kPalCyan);  // just outside the fragment
        panel.FillRect(110, 210, 11, 3, kPalDarkGrey);  // a lamp of the fragment
        LaySection(sim, 800, 601,
                   {{{20, 30, 29, 39, 20, 30, 1, 0, 0, 0, 0, 0}, {100, 150, 0, 0}},
                    {{100, 200, 299, 259, 150, 250, 0, 0, 12, 0, 0, 0}, {400, 500, 0, 0}}},
                   {16, 3, 110, 210, 11, 0, 220, 11, 305, 205, 11});
        SchemeBuild b(sim, panel, atlasPic);
        ASSERT_TRUE(ProrisMnemoshemi(b));
    }
    Sim sim;
    RecordingDialogs dialogs;
    Raster panel;
    const Raster atlasPic = MakeAtlas();
};

TEST_F(WorkedExample, SizePaletteAndBackground) {
    EXPECT_EQ(sim.Scheme.Width(), 800);
    EXPECT_EQ(sim.Scheme.Height(), 600);
    EXPECT_EQ(sim.Scheme.Palette, panel.Palette);
    EXPECT_EQ(sim.Scheme.At(799, 0), kPalFon);
    EXPECT_EQ(sim.Scheme.At(0, 599), kPalFon);
    EXPECT_EQ(sim.M.Koord_Lamp.size(), 19u);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(WorkedExample, FragmentLandsWithItsAnchorOnThePlace) {
    EXPECT_EQ(sim.Scheme.At(350, 450), kPalRed);
    EXPECT_EQ(sim.Scheme.At(549, 509), kPalGreen);
    EXPECT_EQ(sim.Scheme.At(349, 450), kPalFon);  // the panel pixel left of it is not copied
    EXPECT_EQ(sim.Scheme.At(550, 509), kPalFon);
}

TEST_F(WorkedExample, PlateNameLampRowAndNumber) {
    const Raster& s = sim.Scheme;
    // Plate element at (358, 408) under the name at (380, 412).
    EXPECT_TRUE(Shows(s, 358, 408, atlasPic, {2, 73, 21, 86}));  // its left end up to the name
    EXPECT_TRUE(Shows(s, 420, 408, atlasPic, {64, 73, 86, 86}));  // its right end after the name
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(s.At(380 + x, 412 + y), panel.At(x, 10 + y)) << x << "," << y;
    ExpectLamp(sim, 8, 377, 412, 47);
    ExpectLamp(sim, 9, 358, 415, 11);
    ExpectLamp(sim, 10, 432, 415, 11);
    // Lamp row at (367, 427).
    EXPECT_TRUE(Shows(s, 367, 427, atlasPic, atlas::LampRow));
    const int rowX[] = {368, 386, 404, 422};
    for (int k = 0; k < 4; ++k) ExpectLamp(sim, 11 + k, rowX[k], 434, 11);
    ExpectLamp(sim, 15, 0, 0, 0);  // no СУ
    // "12": the 2 in columns 400-403, the 1 in 397-398, rows 402-407.
    EXPECT_TRUE(Shows(s, 400, 402, atlasPic, atlas::Digit(2)));
    EXPECT_TRUE(Shows(s, 397, 402, atlasPic, atlas::Digit(1)));
    EXPECT_EQ(s.At(399, 404), kPalFon);
    // Station 1 has a duty officer on site: no lamp row, its row lamps unplaced.
    for (int k = 3; k < 8; ++k) ExpectLamp(sim, k, 0, 0, 0);
    ExpectLamp(sim, 0, 100 - 42 + 19, 150 - 88, 47);
}

TEST_F(WorkedExample, EveryPlacedBarLampLiesOnAnUnlitLamp) {
    int bars = 0;
    for (const TKoord_Lamp& k : sim.M.Koord_Lamp) {
        if (k.shape != 11) continue;
        ++bars;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 11; ++x) ASSERT_EQ(sim.Scheme.At(k.x + x, k.y + y), kPalDarkGrey) << k.x << "," << k.y;
    }
    EXPECT_EQ(bars, 2 + 2 + 4 + 1);  // ВК and КА twice, the row, the fragment lamp
}

TEST_F(WorkedExample, FragmentLampsArePlacedOnlyInsideTheirFragment) {
    ExpectLamp(sim, 16, 360, 460, 11);
    ExpectLamp(sim, 17, 0, 0, 0);  // x = 0: no place
    ExpectLamp(sim, 18, 0, 0, 0);  // outside every fragment
}

// One station at (300, 300) with a fragment of a single pixel; the words
// that shape the plate, marker, lamp row and number vary.
struct Variant {
    const char* what;
    int nameWidth;
    Words fragmTail;  // words 6..11
    Words placeTail;  // lift, separator
};

Sim& BuildVariant(Sim& sim, const Variant& v, Raster& panel) {
    panel = Panel(200, 200, {v.nameWidth});
    Words fragm{150, 150, 150, 150, 150, 150};
    fragm.insert(fragm.end(), v.fragmTail.begin(), v.fragmTail.end());
    Words place{300, 300};
    place.insert(place.end(), v.placeTail.begin(), v.placeTail.end());
    LaySection(sim, 600, 501, {{fragm, place}}, {8, 0});
    const Raster atlasPic = MakeAtlas();
    SchemeBuild b(sim, panel, atlasPic);
    EXPECT_TRUE(ProrisMnemoshemi(b));
    return sim;
}

TEST(SchemeBuildStation, PlateWidthFollowsTheName) {
    struct Case {
        int q;
        int plateLamp[3];
        int vk[2], ka[2];
        int nameX;
    };
    // P = 300 - 88 = 212.
    const Case cases[] = {
        {47, {277, 212, 47}, {258, 215}, {332, 215}, 277},
        {48, {276, 212, 48}, {257, 215}, {332, 215}, 276},   // L = 300 - 24 - 19, R = 300 + 24 + 19
        {61, {270, 212, 61}, {251, 215}, {339, 215}, 270},   // odd: L = 300 - 30 - 19, R = 300 + 31 + 19
        {99, {251, 212, 99}, {232, 215}, {358, 215}, 251},
        // Wider names are outside what a plate can show: kept at 99 pixels,
        // so the plate lamp never becomes a lamp of another shape class.
        {120, {251, 212, 99}, {232, 215}, {358, 215}, 251},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name width " + std::to_string(c.q));
        Sim sim;
        Raster panel;
        BuildVariant(sim, {"", c.q, {1, 0, 0, 0, 0, 0}, {0, 0}}, panel);
        ExpectLamp(sim, 0, c.plateLamp[0], c.plateLamp[1], c.plateLamp[2]);
        ExpectLamp(sim, 1, c.vk[0], c.vk[1], 11);
        ExpectLamp(sim, 2, c.ka[0], c.ka[1], 11);
        // The name starts where its pixels were copied to, with its black dot.
        EXPECT_EQ(sim.Scheme.At(c.nameX + 1, 216), kPalBlack);
        EXPECT_EQ(sim.Scheme.At(c.nameX, 212), kPalDarkGrey);
        // The plate's grey runs unbroken under the whole lamp and the ВК, КА bars are lamps.
        for (int x = c.plateLamp[0]; x < c.plateLamp[0] + c.plateLamp[2]; ++x)
            ASSERT_EQ(sim.Scheme.At(x, 220), kPalDarkGrey) << x;
        for (int x = 0; x < 11; ++x) {
            ASSERT_EQ(sim.Scheme.At(c.vk[0] + x, c.vk[1]), kPalDarkGrey);
            ASSERT_EQ(sim.Scheme.At(c.ka[0] + x, c.ka[1]), kPalDarkGrey);
        }
        // Rounded ends just outside the lamp: black outline column.
        EXPECT_EQ(sim.Scheme.At(c.plateLamp[0] - 4, 216), kPalBlack);
        EXPECT_EQ(sim.Scheme.At(c.plateLamp[0] + c.plateLamp[2] + 3, 216), kPalBlack);
        EXPECT_EQ(sim.Scheme.At(c.plateLamp[0] - 5, 216), kPalFon);
        EXPECT_EQ(sim.Scheme.At(c.plateLamp[0] + c.plateLamp[2] + 4, 216), kPalFon);
    }
}

TEST(SchemeBuildStation, NameRowWithoutTerminatorStopsAtTheEdge) {
    Sim sim;
    Raster panel = Panel(40, 40, {});
    panel.FillRect(0, 0, 40, 9, kPalDarkGrey);  // no terminator in row 0
    LaySection(sim, 600, 501, {{{150, 150, 150, 150, 150, 150, 1, 0, 0, 0, 0, 0}, {300, 300, 0, 0}}}, {8, 0});
    const Raster atlasPic = MakeAtlas();
    SchemeBuild b(sim, panel, atlasPic);
    ASSERT_TRUE(ProrisMnemoshemi(b));
    ExpectLamp(sim, 0, 300 - 42 + 19, 212, 47);  // 40 pixels: the standard plate
}

TEST(SchemeBuildStation, MarkerLiftSeparatorSuAndNumbers) {
    const Raster atlasPic = MakeAtlas();
    {
        SCOPED_TRACE("marker 1000: bottom row on Y");
        Sim sim;
        Raster panel;
        BuildVariant(sim, {"", 20, {1, 0, 0, 0, 0, 1000}, {0, 0}}, panel);
        EXPECT_TRUE(Shows(sim.Scheme, 293, 291, atlasPic, atlas::Marker));
    }
    {
        SCOPED_TRACE("marker 5: top 5 below Y");
        Sim sim;
        Raster panel;
        BuildVariant(sim, {"", 20, {1, 0, 0, 0, 0, 5}, {0, 0}}, panel);
        EXPECT_TRUE(Shows(sim.Scheme, 293, 305, atlasPic, atlas::Marker));
    }
    {
        SCOPED_TRACE("marker 1020");
        Sim sim;
        Raster panel;
        BuildVariant(sim, {"", 20, {1, 0, 0, 0, 0, 1020}, {0, 0}}, panel);
        EXPECT_TRUE(Shows(sim.Scheme, 293, 271, atlasPic, atlas::Marker));
    }
    {
        SCOPED_TRACE("lift 30 and separator");
        Sim sim;
        Raster panel;
        BuildVariant(sim, {"", 20, {1, 0, 0, 0, 0, 0}, {30, 1}}, panel);
        const int P = 300 - 88 - 30;
        ExpectLamp(sim, 0, 277, P, 47);
        for (int x = 0; x < 600; ++x) ASSERT_EQ(sim.Scheme.At(x, P - 17), kPalDarkGrey) << x;
        EXPECT_EQ(sim.Scheme.At(0, P - 16), kPalFon);
        EXPECT_EQ(sim.Scheme.At(0, P - 18), kPalFon);
    }
    {
        SCOPED_TRACE("lamp row with СУ");
        Sim sim;
        Raster panel;
        BuildVariant(sim, {"", 20, {0, 1, 0, 0, 0, 0}, {0, 0}}, panel);
        EXPECT_TRUE(Shows(sim.Scheme, 258, 227, atlasPic, atlas::LampRowWithSu));
        for (int k = 0; k < 5; ++k) ExpectLamp(sim, 3 + k, 259 + 18 * k, 234, 11);
    }
    {
        SCOPED_TRACE("word 7 other than 1: four lamps, none beyond the station's eight");
        Sim sim;
        Raster panel;
        panel = Panel(200, 200, {20, 20});
        LaySection(sim, 600, 501,
                   {{{150, 150, 150, 150, 150, 150, 0, 5, 0, 0, 0, 0}, {300, 300, 0, 0}},
                    {{150, 150, 150, 150, 150, 150, 1, 0, 0, 0, 0, 0}, {100, 450, 0, 0}}},
                   {16, 0});
        SchemeBuild b(sim, panel, atlasPic);
        ASSERT_TRUE(ProrisMnemoshemi(b));
        ExpectLamp(sim, 7, 0, 0, 0);
        ExpectLamp(sim, 8, 100 - 42 + 19, 450 - 88, 47);
        ExpectLamp(sim, 9, 100 - 42, 450 - 85, 11);
    }
    {
        SCOPED_TRACE("number 105: width 5 + 5 + 3 - 1 = 12, right edge at 306");
        Sim sim;
        Raster panel;
        BuildVariant(sim, {"", 20, {1, 0, 105, 0, 0, 0}, {0, 0}}, panel);
        EXPECT_TRUE(Shows(sim.Scheme, 302, 202, atlasPic, atlas::Digit(5)));
        EXPECT_TRUE(Shows(sim.Scheme, 297, 202, atlasPic, atlas::Digit(0)));
        EXPECT_TRUE(Shows(sim.Scheme, 294, 202, atlasPic, atlas::Digit(1)));
    }
}

TEST(SchemeBuildFaults, LampNumbersBeyondTheTableAreSkippedAndReportedOnce) {
    Sim sim;
    RecordingDialogs dialogs;
    sim.S.dialogs = &dialogs;
    Raster panel = Panel(200, 200, {20, 20});
    // Station 2's lamps 10..15 lie beyond a table of 10 lamps (8 and 9 are in
    // it); its РОЧ lamp 40 and the stretch lamps 50-53 too.
    LaySection(sim, 600, 501,
               {{{150, 150, 150, 150, 150, 150, 0, 1, 0, 0, 0, 0}, {300, 300, 0, 0}},
                {{150, 150, 150, 150, 150, 150, 0, 1, 0, 40, 0, 0}, {300, 450, 0, 0}}},
               {9, 1, 150, 150, 11},
               {1, 2, 0, 0, 0, 0, 1, 50, 52, 51, 53, 0, 0xFFFF});
    const Raster atlasPic = MakeAtlas();
    SchemeBuild b(sim, panel, atlasPic);
    ASSERT_TRUE(ProrisMnemoshemi(b));
    ASSERT_EQ(sim.M.Koord_Lamp.size(), 10u);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].caption, "Ошибка данных");
    EXPECT_NE(dialogs.shown[0].text.find("40"), std::string::npos);
    // Station 1's lamps are in place, and station 2's plate and ВК lamps.
    ExpectLamp(sim, 0, 277, 212, 47);
    ExpectLamp(sim, 7, 259 + 72, 234, 11);
    ExpectLamp(sim, 8, 277, 362, 47);
    // Lamp 9 is both the fragments' lamp and station 2's ВК lamp: the place
    // registered last in the build holds.
    ExpectLamp(sim, 9, 258, 365, 11);
}

// The arrows' pair partners get a place only on a split stretch, so only
// there is a partner beyond the table a fault.
TEST(SchemeBuildFaults, ArrowPartnersBeyondTheTableCountOnSplitStretchesOnly) {
    struct Case {
        const char* what;
        Words place2;  // the right station's view place
        bool reported;
    };
    const Case cases[] = {
        {"forward stretch", {500, 300, 0, 0}, false},
        {"split stretch", {100, 450, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        Raster panel = Panel(200, 200, {20, 20});
        // 24 lamps: the arrows 20 and 23 are in the table, 23's partner 24 not.
        LaySection(sim, 600, 501,
                   {{{150, 150, 150, 150, 150, 150, 1, 0, 0, 0, 0, 0}, {200, 300, 0, 0}},
                    {{150, 150, 150, 150, 150, 150, 1, 0, 0, 0, 0, 0}, c.place2}},
                   {16, 8},
                   {1, 2, 50, 0, 1050, 0, 1, 20, 23, 21, 22, 0, 0xFFFF});
        const Raster atlasPic = MakeAtlas();
        SchemeBuild b(sim, panel, atlasPic);
        ASSERT_TRUE(ProrisMnemoshemi(b));
        ASSERT_EQ(dialogs.shown.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_NE(dialogs.shown[0].text.find("24"), std::string::npos);
        }
        EXPECT_NE(sim.M.Koord_Lamp[23].shape, 0);
    }
}

TEST(SchemeBuildFaults, CopiesAreClippedToThePictures) {
    // A station so close to the corner that its plate, lamp row, marker and
    // fragment reach past the scheme; its fragment reaches past the panel.
    Sim sim;
    Raster panel = Panel(60, 60, {30});
    panel.FillRect(40, 40, 20, 20, kPalGreen);
    LaySection(sim, 50, 41, {{{40, 40, 80, 80, 40, 40, 0, 1, 7, 0, 0, 1000}, {5, 30, 0, 0}}}, {8, 0});
    const Raster atlasPic = MakeAtlas();
    SchemeBuild b(sim, panel, atlasPic);
    ASSERT_TRUE(ProrisMnemoshemi(b));
    EXPECT_EQ(sim.Scheme.Width(), 50);
    EXPECT_EQ(sim.Scheme.Height(), 40);
    EXPECT_EQ(sim.Scheme.At(13, 30), kPalGreen);
    EXPECT_EQ(sim.Scheme.At(5, 30), kPalBlack);  // the marker's bottom row, drawn after the fragment
    EXPECT_EQ(sim.Scheme.At(24, 39), kPalGreen);
    EXPECT_EQ(sim.Scheme.At(25, 30), kPalFon);  // the panel ends at x 59
}

TEST(SchemeBuildFaults, DegenerateViewsAreADataErrorAtLoad) {
    struct Case {
        const char* what;
        Words vid;
        bool ok;
        bool buildOk;  // the build looks at the selected view 1 only
    };
    const Case cases[] = {
        {"one good view", {1, 800, 601, 0, 10, 10, 0, 0}, true, true},
        {"two views, both good", {2, 800, 601, 0, 1, 2, 0, 10, 10, 0, 0, 5, 5, 0, 0}, true, true},
        {"no views", {0}, false, false},
        {"width 0", {1, 0, 601, 0, 10, 10, 0, 0}, false, false},
        {"height word 1 (picture 0 high)", {1, 800, 1, 0, 10, 10, 0, 0}, false, false},
        {"second view degenerate", {2, 800, 601, 0, 0, 601, 0, 10, 10, 0, 0, 5, 5, 0, 0}, false, true},
        {"wider than a picture can be", {1, 20000, 601, 0, 10, 10, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        RecordingDialogs dialogs;
        Lay(sim.M.Data, {2, 1},
            {{Block::Data_Graph_Fragm, Words(12, 0)},
             {Block::Data_Graph_Vid, c.vid},
             {Block::Data_Graph_Peregon, {0xFFFF}},
             {Block::Data_Graph_Lamp, {8, 0}}});
        EXPECT_EQ(ProvVidMnemoshemi(sim.M, dialogs), c.ok);
        EXPECT_EQ(sim.M.Oshibka_Dannih, c.ok ? 0 : 1);
        ASSERT_EQ(dialogs.shown.size(), c.ok ? 0u : 1u);
        if (!c.ok) {
            EXPECT_EQ(dialogs.shown[0].text, "Неверный формат блока данных Data_Graph_Vid в data.dat");
            EXPECT_EQ(dialogs.shown[0].caption, "Ошибка!");
            EXPECT_TRUE(dialogs.shown[0].systemModal);
        }
        // The build itself never draws into a degenerate view.
        sim.M.Lamp.Resize(8);
        Raster panel = Panel(20, 20, {5});
        const Raster atlasPic = MakeAtlas();
        SchemeBuild b(sim, panel, atlasPic);
        EXPECT_EQ(ProrisMnemoshemi(b), c.buildOk);
        if (!c.buildOk) {
            EXPECT_EQ(sim.Scheme.Width() * sim.Scheme.Height(), 0);
        }
    }
}

TEST(SchemeBuildView, SelectedViewGivesSizeAndPlaces) {
    // Two views; station 1 stands elsewhere in view 2.
    Sim sim;
    Raster panel = Panel(200, 200, {20});
    Lay(sim.M.Data, {2, 1},
        {{Block::Data_Graph_Fragm, {150, 150, 150, 150, 150, 150, 1, 0, 0, 0, 0, 0}},
         {Block::Data_Graph_Vid, {2, 600, 501, 0, 700, 401, 0, 300, 300, 0, 0, 350, 200, 0, 0}},
         {Block::Data_Graph_Peregon, {0xFFFF}},
         {Block::Data_Graph_Lamp, {8, 0}}});
    sim.M.Lamp.Resize(8);
    const Raster atlasPic = MakeAtlas();
    SchemeBuild b(sim, panel, atlasPic);
    b.Vid = 2;
    ASSERT_TRUE(ProrisMnemoshemi(b));
    EXPECT_EQ(sim.Scheme.Width(), 700);
    EXPECT_EQ(sim.Scheme.Height(), 400);
    ExpectLamp(sim, 0, 350 - 23, 200 - 88, 47);
    EXPECT_EQ(ReadView(sim.M.Data, 2).ClockX, 0);
    EXPECT_EQ(ReadView(sim.M.Data, 3).Width, 0);
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

TEST(SchemeBuildView, StretchesAreDrawnWithTheScheme) {
    Sim sim;
    Raster panel = Panel(200, 200, {20, 20});
    LaySection(sim, 800, 501,
               {{{150, 150, 150, 150, 150, 150, 1, 0, 0, 0, 0, 0}, {200, 300, 0, 0}},
                {{150, 150, 150, 150, 150, 150, 1, 0, 0, 0, 0, 0}, {600, 300, 0, 0}}},
               {16, 8},
               {1, 2, 50, 0, 1050, 0, 1, 16, 18, 20, 21, 0, 0xFFFF});
    const Raster atlasPic = MakeAtlas();
    SchemeBuild b(sim, panel, atlasPic);
    ASSERT_TRUE(ProrisMnemoshemi(b));
    // Ends (250, 300) and (550, 300): two block sections at the ends.
    ExpectLamp(sim, 20, 252, 299, 11);
    ExpectLamp(sim, 21, 538, 299, 11);
    EXPECT_EQ(sim.Scheme.At(300, 298), kPalBlack);
    EXPECT_EQ(sim.Scheme.At(300, 302), kPalBlack);
    EXPECT_EQ(sim.Scheme.At(300, 303), kPalFon);
    EXPECT_NE(sim.M.Koord_Lamp[16].shape, 0);  // the left arrow
    EXPECT_NE(sim.M.Koord_Lamp[18].shape, 0);  // the right arrow
}

}  // namespace
}  // namespace railway
