// Sizing and placing the main window, and which station a scheme point
// falls on.
#include "console/window_layout.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

namespace {

using console::LayoutWindow;
using console::WindowGeometry;

constexpr int kFrame = 4, kCaption = 19;

struct LayoutCase {
    const char* name;
    int w, h;  // scheme picture (h = height word - 1)
    bool bezZagol;
    std::vector<QSize> monitors;
    int dva;
    bool border, hScroll, vScroll;
    QPoint pos;
    QSize client;
    QRect filler;  // empty: no filler window
};

TEST(WindowLayout, SizeAndPlaceForViewsAndMonitors) {
    const QSize hd(1920, 1080);
    const std::vector<LayoutCase> cases = {
        // A full-HD view on a full-HD monitor: borderless, one row short of the screen.
        {"full screen view", 1920, 1079, false, {hd}, 0, false, false, false, {0, 0}, {1920, 1079}, {}},
        // As wide as the monitor with a border: the frame lies off the screen.
        {"monitor-wide with border", 1920, 999, false, {hd}, 0, true, false, false, {-kFrame, 0}, {1920, 999}, {}},
        // Narrower: centred, halves to even ((1920 - 1001) / 2 = 459.5).
        {"centred, half to even", 1001, 700, false, {hd}, 0, true, false, false, {460, 0}, {1001, 700}, {}},
        {"centred, 458.5 to even", 1003, 700, false, {hd}, 0, true, false, false, {458, 0}, {1003, 700}, {}},
        // Wider than the monitor: the window is as wide as the monitor and scrolls.
        {"wider than monitor", 2500, 1000, false, {hd}, 0, true, true, false, {0, 0}, {1920 - 2 * kFrame, 1000}, {}},
        // Higher than the monitor: as high as the monitor and scrolls.
        {"higher than monitor", 1920, 1300, false, {hd}, 0, true, false, true, {-kFrame, 0},
         {1920, 1080 - kCaption - 2 * kFrame}, {}},
        // The screen height the view is made for but a narrower view, with a border.
        {"made for the screen height", 1600, 1079, false, {hd}, 0, true, false, false, {160, 0},
         {1600, 1080 - kCaption - 2 * kFrame}, {}},
        // The borderless setting.
        {"without title", 1600, 899, true, {hd}, 0, false, false, false, {160, 0}, {1600, 899}, {}},
        // Two full-HD monitors: on the second one, at its bottom, black above.
        {"two monitors, full view", 1920, 1079, false, {hd, hd}, 1, false, false, false, {1920, 1}, {1920, 1079},
         {1920, 0, 1920, 1}},
        {"two monitors, smaller view", 1600, 899, false, {hd, hd}, 1, true, false, false,
         {1920 + 160, 1080 - (899 + kCaption + 2 * kFrame) + kFrame}, {1600, 899},
         {1920, 0, 1920, 1080 - (899 + kCaption + 2 * kFrame)}},
        // A scheme wider than the second monitor stays at the left of the first.
        {"two monitors, wider view", 2500, 899, false, {hd, hd}, 1, true, true, false,
         {0, 1080 - (899 + kCaption + 2 * kFrame) + kFrame}, {1920 - 2 * kFrame, 899},
         {1920, 0, 1920, 1080 - (899 + kCaption + 2 * kFrame)}},
        // Two monitors of which one is not full HD: laid out as with one.
        {"second monitor smaller", 1920, 1079, false, {hd, {1280, 1024}}, 0, false, false, false, {0, 0},
         {1920, 1079}, {}},
        {"first monitor smaller", 1280, 1023, false, {{1280, 1024}, hd}, 0, false, false, false, {0, 0},
         {1280, 1023}, {}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowGeometry g = LayoutWindow(c.w, c.h, c.bezZagol, c.monitors, kFrame, kCaption);
        EXPECT_EQ(g.Dva_Monitora, c.dva);
        EXPECT_EQ(g.border, c.border);
        EXPECT_EQ(g.hScroll, c.hScroll);
        EXPECT_EQ(g.vScroll, c.vScroll);
        EXPECT_EQ(g.pos, c.pos);
        EXPECT_EQ(g.client, c.client);
        EXPECT_EQ(g.filler, !c.filler.isNull());
        if (!c.filler.isNull()) {
            EXPECT_EQ(g.fillerRect, c.filler);
        }
    }
}

TEST(WindowLayout, ButtonRowsFollowTheSchemeHeight) {
    const int h = 1000, v = h - 48, v2 = h - 82;
    struct Case {
        int n;
        QRect r;
    };
    const std::vector<Case> cases = {
        {17, {90, v, 75, 19}},       {22, {90 + 78 * 5, v, 75, 19}},  {23, {90, v + 22, 75, 19}},
        {28, {480, v + 22, 75, 19}}, {1, {578, v2 + 15, 15, 15}},     {3, {578, v2 + 45, 15, 15}},
        {5, {593, v2 + 15, 15, 15}}, {8, {593, v2 + 60, 15, 15}},     {10, {608, v2 + 15, 15, 15}},
        {13, {608, v2 + 60, 15, 15}}, {14, {623, v2 + 15, 15, 15}},   {16, {623, v2 + 45, 15, 15}},
        {29, {660, v2 + 13, 56, 19}}, {30, {660, v2 + 35, 56, 19}},   {31, {719, v2 + 13, 56, 19}},
        {32, {719, v2 + 35, 56, 19}}, {33, {660, v2 + 57, 56, 19}},   {34, {719, v2 + 57, 56, 19}},
        {4, {}},                      {9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(console::KnopkaRect(c.n, h), c.r);
    }
}

TEST(StationAt, AreaFromAboveThePlateToBelowTheFragment) {
    railway::DataFile d;
    // Station 1: fragment (100,200)-(299,259), anchor (150,250), placed at
    // (400,500) with lift 5: x 350..549, y 395..519.  Station 2 overlaps its
    // right part; station 3 is elsewhere.  View 2 moves station 1.
    console_test::FillLayout(
        d, {{1920, 1080, 0}, {1920, 1080, 0}},
        {{100, 200, 299, 259, 150, 250}, {0, 0, 99, 59, 0, 0}, {0, 0, 49, 49, 25, 25}},
        {{{400, 500, 5}, {800, 500, 0}}, {{500, 450, 0}, {500, 450, 0}}, {{1000, 200, 0}, {1000, 200, 0}}});
    struct Case {
        int view, x, y, station;
    };
    const std::vector<Case> cases = {
        {1, 350, 395, 1},  {1, 549, 519, 1},  {1, 349, 450, 0},   {1, 350, 394, 0},  {1, 400, 520, 0},
        {1, 520, 460, 1},  // in both areas: the lower number wins
        {1, 560, 460, 2},  {1, 599, 519, 2},  {1, 1000, 100, 3},  {1, 1024, 234, 3}, {1, 1025, 235, 0},
        {2, 400, 450, 0},  {2, 750, 450, 1},  {3, 400, 450, 0},   {0, 400, 450, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << " (" << c.x << "," << c.y << ")");
        EXPECT_EQ(console::StationAt(d, c.view, c.x, c.y), c.station);
    }
}

}  // namespace
