// The main window on the offscreen platform: layout for one and two
// monitors, the automatic menu, scrolling and the scheme clicks.
#include "console/main_window.h"
#include "railway/scheme/scheme_palette.h"
#include "railway/step.h"
#include "window_fixture.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using console::FixedScreen;
using console::TForm1;
using console::WindowSettings;

// Sizes the fake screen reports for a window border and a caption. A bordered window with 899 rows
// of content is therefore 899 + 19 + 2 * 4 = 926 pixels high outside.
constexpr int kFrame = 4, kCaption = 19;
const QSize kHd(1920, 1080);

// Builds the simulation, the screen and the settings before the form that is handed all three. The
// member order matters: destruction runs backwards, so the form goes first.
struct Window {
    // The height word is one more than the rows the view gets: 900 gives 899 and 1080 gives 1079,
    // which the size checks below rely on.
    explicit Window(int w, int heightWord, std::vector<QSize> monitors, WindowSettings s = {})
        : screen(std::move(monitors), kFrame, kCaption), nastr(s) {
        // The last argument is the clock's x in the view, so the clock picture is expected at 300
        // + 6 = 306.
        console_test::OneView(sim.M.Data, w, heightWord, 300);
        form = std::make_unique<TForm1>(sim, screen, nastr);
        // An empty raster is enough here, since these tests look at layout and input and not at
        // drawn pixels.
        form->ProrisMnemoshemi(railway::Raster());
    }
    // A fatal assertion in a helper leaves only the helper. If activation times out, the failure
    // is recorded but the calling test still runs on.
    void ShowActive() {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    railway::Sim sim;
    FixedScreen screen;
    WindowSettings nastr;
    std::unique_ptr<TForm1> form;
};

// Settings for the menu that hides itself; a default WindowSettings keeps the menu shown. The
// argument additionally asks for a window without caption and border.
WindowSettings AutoMenu(bool bezZagol = false) {
    WindowSettings s;
    s.CheckBox_Ne_skrivat_menu = false;
    s.CheckBox_Bez_Zagol = bezZagol;
    return s;
}

TEST(MainWindow, ButtonsStandOverTheSchemeWithTheirCaptions) {
    Window w(1600, 900, {kHd});
    // Rows of the scheme for height word 900. The button rows are measured from the bottom, so
    // button 17 stands at y 899 - 48 = 851.
    const int h = 899;
    struct Case {
        int n;
        const char* caption;
        QRect r;
    };
    // Samples from each button group. The station buttons 17 to 22 run from x 90 to 480, which is
    // five steps of 78, and the second row is 22 pixels lower. The small square buttons lie on a
    // grid of 15 pixels.
    const std::vector<Case> cases = {
        {17, "Н-Вартовск I", {90, h - 48, 75, 19}},   {22, "Чумпас", {480, h - 48, 75, 19}},
        {23, "Ульт - Ягун", {90, h - 26, 75, 19}},    {28, "Сургут", {480, h - 26, 75, 19}},
        {1, "", {578, h - 67, 15, 15}},               {2, "<", {578, h - 52, 15, 15}},
        {8, "5", {593, h - 22, 15, 15}},              {15, ">", {623, h - 52, 15, 15}},
        {29, "Подсвет", {660, h - 69, 56, 19}},       {30, "Без сигн.", {660, h - 47, 56, 19}},
        {31, "Отмена", {719, h - 69, 56, 19}},        {32, "Маневры", {719, h - 47, 56, 19}},
        {33, "Разр. Ч", {660, h - 25, 56, 19}},       {34, "Разр. Н", {719, h - 25, 56, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // Knopki is indexed by the button's own number, with no shift to zero.
        QPushButton* b = w.form->Knopki[static_cast<std::size_t>(c.n)];
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(b->geometry(), c.r);
        // isHidden() reads the button's own state, so this check works while the window itself has
        // not been shown; isVisible() would also depend on the window.
        EXPECT_FALSE(b->isHidden());
    }
    // The numbers run to 34, and 4 and 9 have no button, which leaves 32. Code that walks Knopki
    // has to skip the null entries.
    int count = 0;
    for (QPushButton* b : w.form->Knopki) count += b != nullptr;
    EXPECT_EQ(count, 32);
    EXPECT_EQ(w.form->Knopki[4], nullptr);
    EXPECT_EQ(w.form->Knopki[9], nullptr);
    EXPECT_EQ(w.form->Button_Podsvet, w.form->Knopki[29]);
    EXPECT_EQ(w.form->Knopki[33]->toolTip(), QStringLiteral("Разрешение на открытие выходного сигнала Ч \"<\""));
    // Clock picture at the view's clock x + 6, the pace label centred under it.
    EXPECT_EQ(w.form->Image_Clock->geometry(), QRect(306, 6, 74, 25));
    EXPECT_EQ(w.form->Label_pause->y(), 35);
    // The clock picture is 74 wide, so its centre is 306 + 37 = 343. The label's width changes
    // with its text, hence the check of the centre and not of the left edge.
    EXPECT_EQ(w.form->Label_pause->x() + w.form->Label_pause->width() / 2, 306 + 37);
}

TEST(MainWindow, ButtonsHiddenBySetting) {
    WindowSettings s;
    s.CheckBox_Pokaz_Knopki = false;
    Window w(1600, 900, {kHd}, s);
    // The setting hides the buttons but still creates them, so pointers into Knopki stay usable;
    // only the unused numbers are null.
    for (QPushButton* b : w.form->Knopki) {
        if (b) {
            EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
        }
    }
}

// The settings do not ask for a borderless window here. The border goes because the view is as
// large as the monitor; the 1600 by 900 view with the same settings keeps it.
TEST(MainWindow, OneMonitorFullScreenView) {
    Window w(1920, 1080, {kHd}, AutoMenu());
    EXPECT_FALSE(w.form->HasBorder());
    EXPECT_TRUE(w.form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w.form->pos(), QPoint(0, 0));
    EXPECT_EQ(w.form->size(), QSize(1920, 1079));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(w.form->minimumSize(), w.form->maximumSize());
    EXPECT_EQ(w.form->Chern_Forma, nullptr);
    EXPECT_EQ(w.sim.Dva_Monitora, 0);
    // The simulation's own scheme raster must get the same size as the window's content, 1920 by
    // 1079.
    EXPECT_EQ(w.sim.Scheme.Width(), 1920);
    EXPECT_EQ(w.sim.Scheme.Height(), 1079);
}

// The second monitor begins at x 1920. The view has 1079 rows on a screen of 1080, so standing on
// the bottom edge it starts at y 1, and the black window fills the one row left above.
TEST(MainWindow, TwoMonitorsPutTheSchemeOnTheSecondWithBlackAbove) {
    Window w(1920, 1080, {kHd, kHd}, AutoMenu());
    EXPECT_EQ(w.form->Dva_Monitora, 1);
    EXPECT_EQ(w.sim.Dva_Monitora, 1);
    EXPECT_EQ(w.form->pos(), QPoint(1920, 1));
    EXPECT_EQ(w.form->size(), QSize(1920, 1079));
    ASSERT_NE(w.form->Chern_Forma, nullptr);
    EXPECT_TRUE(w.form->Chern_Forma->isVisible());
    EXPECT_EQ(w.form->Chern_Forma->geometry(), QRect(1920, 0, 1920, 1));
    EXPECT_EQ(w.form->Chern_Forma->palette().color(QPalette::Window), QColor(Qt::black));
}

TEST(MainWindow, TwoMonitorsWithPermanentMenuGrowUpwards) {
    // A bordered smaller view with the menu kept: the window grows by the
    // menu height upwards, so that its bottom stays on the screen's edge.
    Window w(1600, 900, {kHd, kHd});
    // The menu height depends on the font, so the expected sizes are built from it. It has to be
    // positive, or the growth checked below would be nothing.
    const int vm = w.form->Vis_Menu;
    ASSERT_GT(vm, 0);
    // 899 + 19 + 8 = 926. The free space above is then 1080 - 926 = 154 rows before the menu is
    // added.
    const int outerH = 899 + kCaption + 2 * kFrame;
    EXPECT_EQ(w.form->size(), QSize(1600, 899 + vm));
    // The view is centred across the second monitor: 1920 + (1920 - 1600) / 2 = 2080. Its y is 154
    // + 4 - vm, one frame width below the lower edge of the black window.
    EXPECT_EQ(w.form->pos(), QPoint(1920 + 160, 1080 - outerH + kFrame - vm));
    ASSERT_NE(w.form->Chern_Forma, nullptr);
    EXPECT_EQ(w.form->Chern_Forma->geometry(), QRect(1920, 0, 1920, 1080 - outerH - vm));
    EXPECT_TRUE(w.form->MenuShown());
}

TEST(MainWindow, PermanentMenuInAWindowWithBorder) {
    Window w(1600, 900, {kHd});
    const int vm = w.form->Vis_Menu;
    EXPECT_EQ(w.form->size(), QSize(1600, 899 + vm));
    // Items 1 to 7 are the regular menu. Items 8 to 10 belong to the borderless window and stay
    // hidden while the border offers its own buttons.
    for (int i = 1; i <= 7; ++i) EXPECT_TRUE(w.form->N[static_cast<std::size_t>(i)]->isVisible()) << i;
    for (int i = 8; i <= 10; ++i) EXPECT_FALSE(w.form->N[static_cast<std::size_t>(i)]->isVisible()) << i;
    // The mouse does not switch a permanent menu.
    w.form->Image_mnemMouseMove(Qt::NoModifier, 0, 500);
    // The move to y 500 would hide an automatic menu. With a permanent one neither the bar nor the
    // picture's offset may change.
    EXPECT_TRUE(w.form->MenuShown());
    EXPECT_EQ(w.form->Image_mnem->y(), 0);
}

// The menu has two thresholds: it appears when the mouse is above y 16 and disappears only at y vm
// or lower. Between them it keeps its state, so it does not flicker while the mouse is on the bar.
TEST(MainWindow, MenuShowsNearTheTopAndHidesBelowTheBar) {
    Window w(1600, 900, {kHd}, AutoMenu());
    w.ShowActive();
    const int vm = w.form->Vis_Menu;
    ASSERT_GT(vm, 16) << "the steps below need a bar higher than the show zone";
    // Positions with the menu hidden, taken as the base for the shifts expected below.
    const QPoint b17 = w.form->Knopki[17]->pos(), clock = w.form->Image_Clock->pos();
    EXPECT_FALSE(w.form->MenuShown());
    EXPECT_FALSE(w.form->menuBar()->isVisible());
    struct Step {
        int y;
        bool shown;
    };
    // The order matters, because each step starts from the state the last one left. The y value 16
    // occurs twice: it leaves a hidden menu hidden, but after 15 has shown the menu it leaves it
    // shown. A y of -1, above the picture, counts as near the top.
    const std::vector<Step> steps = {{100, false}, {16, false}, {15, true}, {vm - 1, true}, {16, true},
                                     {vm, false},  {0, true},   {-1, true}, {vm + 50, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.y);
        w.form->Image_mnemMouseMove(Qt::NoModifier, 10, s.y);
        EXPECT_EQ(w.form->MenuShown(), s.shown);
        EXPECT_EQ(w.form->menuBar()->isVisible(), s.shown);
        // The bar pushes the content down by its height, so the picture, the buttons and the clock
        // all move up by the same amount to make up for it.
        const int dy = s.shown ? -vm : 0;
        EXPECT_EQ(w.form->Image_mnem->y(), dy);
        EXPECT_EQ(w.form->Knopki[17]->pos(), b17 + QPoint(0, dy));
        EXPECT_EQ(w.form->Image_Clock->pos(), clock + QPoint(0, dy));
        for (int i = 1; i <= 7; ++i) EXPECT_EQ(w.form->N[static_cast<std::size_t>(i)]->isVisible(), s.shown);
        EXPECT_FALSE(w.form->N[10]->isVisible());  // minimize and close only without border
    }
    // With the bar shown the scheme keeps its place on the screen.
    w.form->Image_mnemMouseMove(Qt::NoModifier, 10, 5);
    // The bar's layout is applied through events; without handling them the central widget could
    // still be at its old place.
    QCoreApplication::processEvents();
    w.form->centralWidget()->layout();
    // The central widget is vm lower and the picture vm higher inside it, so the two cancel out
    // and the picture's corner maps to (0, 0) of the window.
    EXPECT_EQ(w.form->centralWidget()->y(), vm);
    EXPECT_EQ(w.form->Image_mnem->mapTo(w.form.get(), QPoint(0, 0)), QPoint(0, 0));
    // The minimize command hides it first.
    w.form->N9Click();
    EXPECT_FALSE(w.form->MenuShown());
}

TEST(MainWindow, BorderlessMenuEndsWithMinimizeAndClose) {
    Window w(1600, 900, {kHd}, AutoMenu(true));
    w.ShowActive();
    w.form->Image_mnemMouseMove(Qt::NoModifier, 10, 3);
    for (int i = 1; i <= 10; ++i) EXPECT_TRUE(w.form->N[static_cast<std::size_t>(i)]->isVisible()) << i;
    // The item rectangles below are meaningful only once the bar has been laid out at its final
    // width.
    QCoreApplication::processEvents();
    QMenuBar* bar = w.form->menuBar();
    const QRect close = bar->actionGeometry(w.form->N[10]);
    const QRect minimize = bar->actionGeometry(w.form->N[9]);
    // Item 8 is the filler: its leading blanks push minimize and close to the right end of the
    // bar.
    EXPECT_TRUE(w.form->N[8]->text().startsWith(QStringLiteral("    ")));
    EXPECT_LT(close.right(), bar->width());
    // One more blank would push the close item off the bar.
    EXPECT_GT(close.right() + bar->fontMetrics().horizontalAdvance(QLatin1Char(' ')), bar->width() - 1);
    EXPECT_LT(minimize.right(), close.left());
}

// The scheme exceeds the monitor both ways, so both scroll bars appear. Each arrow key jumps
// straight to an edge and does not move by a small step.
TEST(MainWindow, ArrowKeysJumpToTheEdgesOfALargeScheme) {
    Window w(2500, 1400, {kHd}, AutoMenu());
    w.ShowActive();
    QScrollBar* hb = w.form->Scroll->horizontalScrollBar();
    QScrollBar* vb = w.form->Scroll->verticalScrollBar();
    ASSERT_TRUE(hb->isVisible());
    ASSERT_TRUE(vb->isVisible());
    // With an empty range the maximum would equal 0, and the checks below would pass without any
    // scrolling.
    ASSERT_GT(hb->maximum(), 0);
    // Right goes to the window width, which is beyond this range: the far edge.
    w.form->ActionRightExecute();
    EXPECT_EQ(hb->value(), hb->maximum());
    w.form->ActionLeftExecute();
    EXPECT_EQ(hb->value(), 0);
    w.form->ActionDownExecute();
    EXPECT_EQ(vb->value(), vb->maximum());
    w.form->ActionUpExecute();
    EXPECT_EQ(vb->value(), 0);
    // The key bindings reach the same handlers.
    QTest::keyClick(w.form.get(), Qt::Key_Right);
    // The bar was left at 0 by the calls above, so reaching the maximum here must come from the
    // key press.
    EXPECT_EQ(hb->value(), hb->maximum());
    QTest::keyClick(w.form.get(), Qt::Key_Down);
    EXPECT_EQ(vb->value(), vb->maximum());
}

// The right key sets the scroll value to the window's width, 1920. The scroll bar cuts that to its
// range on the 2500 wide scheme, but here the range is roughly 5000 - 1920 = 3080, so the value
// stays as set, short of the far edge.
TEST(MainWindow, RightKeyOnAVeryWideSchemeStopsAtTheWindowWidth) {
    Window w(5000, 900, {kHd}, AutoMenu());
    w.ShowActive();
    QScrollBar* hb = w.form->Scroll->horizontalScrollBar();
    ASSERT_GT(hb->maximum(), 1920);
    w.form->ActionRightExecute();
    EXPECT_EQ(hb->value(), 1920);  // the window's width, as the key sets it
}

// A 1600 by 900 view fits the monitor, so neither bar is shown and the handlers must leave both
// values at 0.
TEST(MainWindow, ArrowKeysDoNothingWithoutScrollBars) {
    Window w(1600, 900, {kHd}, AutoMenu());
    w.ShowActive();
    EXPECT_FALSE(w.form->Scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(w.form->Scroll->verticalScrollBar()->isVisible());
    w.form->ActionRightExecute();
    w.form->ActionDownExecute();
    EXPECT_EQ(w.form->Scroll->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(w.form->Scroll->verticalScrollBar()->value(), 0);
}

// Sends a wheel turn to the native window, where the program picks it up, and not to a widget. The
// window must have been shown, or it has no handle. A delta of 120 is one notch forward, -120 one
// notch back; sendEvent returns after handling, so results can be checked at once.
void Wheel(QWindow* win, int delta) {
    QWheelEvent e(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(win, &e);
}

TEST(MainWindow, WheelScrollsTheActiveWindowAndGraphWindows) {
    // Only the height exceeds the monitor, which gives the vertical bar that the wheel moves.
    Window w(1920, 1400, {kHd}, AutoMenu());
    w.ShowActive();
    QScrollBar* vb = w.form->Scroll->verticalScrollBar();
    ASSERT_TRUE(vb->isVisible());
    int graphUp = 0, graphDown = 0;
    QWidget graph;
    // Registers the window with one action for a forward turn and one for a backward turn; both
    // only count here.
    w.form->AddWheelWindow(&graph, [&] { ++graphUp; }, [&] { ++graphDown; });
    Wheel(w.form->windowHandle(), -120);
    // A single notch back goes all the way to the bottom edge, as the down key does.
    EXPECT_EQ(vb->value(), vb->maximum());
    Wheel(w.form->windowHandle(), 120);
    EXPECT_EQ(vb->value(), 0);
    EXPECT_EQ(graphUp + graphDown, 0);  // the graph window is not active
    // A binding that another window has disabled does not scroll.
    w.form->ActionDown->setEnabled(false);
    Wheel(w.form->windowHandle(), -120);
    EXPECT_EQ(vb->value(), 0);
    // Nor does the scroll area itself: the wheel only jumps to the edges.
    {
        QWheelEvent e(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        // The bar is at 0, so only a downward turn could show that the viewport or the scroll bar
        // still handles the wheel by itself.
        QCoreApplication::sendEvent(w.form->Scroll->viewport(), &e);
        QWheelEvent b(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(vb, &b);
    }
    EXPECT_EQ(vb->value(), 0);
    // Enabled again so that the last check means something: the main window stays at 0 because it
    // is not active, not because its action is off.
    w.form->ActionDown->setEnabled(true);
    // A graph window that is active takes the wheel; the main window does not.
    graph.show();
    graph.activateWindow();
    // Which window takes the wheel depends on which is active, so the test waits until activation
    // has really happened.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&graph));
    Wheel(graph.windowHandle(), -120);
    Wheel(graph.windowHandle(), 0);  // no turn counts as backward
    Wheel(graph.windowHandle(), 120);
    // Two downs come from the deltas -120 and 0, the one up from 120.
    EXPECT_EQ(graphDown, 2);
    EXPECT_EQ(graphUp, 1);
    EXPECT_EQ(vb->value(), 0);
}

TEST(MainWindow, SchemeClicksPickTheStation) {
    railway::Sim sim;
    FixedScreen screen({kHd});
    WindowSettings nastr;
    // Station 1 x 350..549, y 400..519; station 2 overlaps it from x 500.
    console_test::FillLayout(sim.M.Data, {{1600, 900, 0}}, {{100, 200, 299, 259, 150, 250}, {0, 0, 99, 59, 0, 0}},
                             {{{400, 500, 0}}, {{500, 450, 0}}});
    // Across, station 1 spans 400 - (150 - 100) = 350 to 350 + 199 = 549, and station 2 spans 500
    // to 599. They share x 500 to 549.
    TForm1 form(sim, screen, nastr);
    form.ProrisMnemoshemi(railway::Raster());
    std::vector<std::pair<int, int>> calls;  // station, Otkr_Zadan during the call
    // Stores the flag as it is while the handler runs. The form sets it to 1 for a right click and
    // puts it back to 0 afterwards, so a reading after the call would miss it.
    form.StationKey = [&](int n) { calls.emplace_back(n, form.Otkr_Zadan); };
    struct Case {
        Qt::MouseButton button;
        int x, y;
        std::vector<std::pair<int, int>> calls;
    };
    // At (520, 460) both stations match and the lower number wins; at (560, 460) only station 2 is
    // left. The middle button and clicks outside the stations call nothing.
    const std::vector<Case> cases = {
        {Qt::LeftButton, 360, 410, {{1, 0}}},  {Qt::LeftButton, 520, 460, {{1, 0}}},
        {Qt::LeftButton, 560, 460, {{2, 0}}},  {Qt::RightButton, 360, 410, {{1, 1}}},
        {Qt::MiddleButton, 360, 410, {}},      {Qt::LeftButton, 10, 10, {}},
        {Qt::RightButton, 1000, 800, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        calls.clear();
        form.Image_mnemMouseDown(c.button, Qt::NoModifier, c.x, c.y);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(form.Otkr_Zadan, 0);
    }
    // A real click on the picture goes the same way.
    form.show();
    calls.clear();
    // The point is in the picture's own coordinates and lies in station 2 only, so a right click
    // must give station 2 with the flag at 1.
    QTest::mouseClick(form.Image_mnem, Qt::RightButton, Qt::NoModifier, QPoint(560, 460));
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{2, 1}}));
}

// The latch is set by hand to stand for a press. Both a mouse release on the picture and a key
// release must clear it.
TEST(MainWindow, ReleaseOnTheSchemeClearsThePressLatch) {
    Window w(1600, 900, {kHd});
    w.form->Knopka_Najata = 1;
    w.form->Image_mnemMouseUp();
    EXPECT_EQ(w.form->Knopka_Najata, 0);
    w.form->Knopka_Najata = 1;
    w.form->show();
    QTest::keyRelease(w.form.get(), Qt::Key_F5);
    EXPECT_EQ(w.form->Knopka_Najata, 0);
}

// The form's timer and label follow the simulation's clock calls without the test touching the
// form. Normal pace has an empty label, while a pause or a faster pace is named.
TEST(MainWindow, ClockTimerFollowsThePace) {
    Window w(1600, 900, {kHd});
    EXPECT_FALSE(w.form->Timer1.isActive());
    railway::StartClock(w.sim);
    EXPECT_TRUE(w.form->Timer1.isActive());
    EXPECT_EQ(w.form->Label_pause->text(), QString());
    railway::PauseToggle(w.sim);
    EXPECT_FALSE(w.form->Timer1.isActive());
    EXPECT_EQ(w.form->Label_pause->text(), QStringLiteral("Пауза"));
    // The second toggle ends the pause, so the next call raises a running clock to double pace.
    railway::PauseToggle(w.sim);
    railway::PaceFaster(w.sim);
    EXPECT_TRUE(w.form->Timer1.isActive());
    EXPECT_EQ(w.form->Label_pause->text(), QStringLiteral("x 2"));
    // The timer runs the steps: after a while the simulated clock has moved.
    QTest::qWait(350);
    // Seconds and tenths together, in tenths: 0 seconds and 3 tenths give 3. The wait is too short
    // to fill a minute, so leaving out minutes does not matter.
    EXPECT_GT(w.sim.Clock.Sek * 10 + w.sim.Clock.Desyat_Sek, 0);
}

}  // namespace

namespace {

TEST(MainWindow, ShowsTheBuiltSchemeAndItsLampChanges) {
    railway::Sim sim;
    FixedScreen screen({kHd});
    WindowSettings nastr;
    console_test::FillLayout(sim.M.Data, {{800, 600, 0}}, {{0, 20, 99, 59, 50, 50}}, {{{400, 300, 0}}});
    // The lamp table is sized before the form draws the scheme, because the coordinates registered
    // while drawing are expected to have the same 8 entries.
    sim.M.Lamp.Resize(8);
    // A panel with the scheme palette, a name 30 pixels wide in row 0 and a
    // fragment of black track at (0,40)-(99,44).
    railway::Raster panel(120, 80, railway::kPalFon);
    panel.Palette = railway::DefaultSchemePalette();
    // The cyan row at y 9 and the cyan pixel at x 30 bound the dark grey name, which makes it 30
    // by 9 pixels.
    for (int x = 0; x < 120; ++x) panel.Set(x, 9, railway::kPalCyan);
    panel.FillRect(0, 0, 30, 9, railway::kPalDarkGrey);
    panel.Set(30, 0, railway::kPalCyan);
    panel.FillRect(0, 40, 100, 5, railway::kPalBlack);
    TForm1 form(sim, screen, nastr);
    form.ProrisMnemoshemi(panel);

    const QImage& img = form.Image_mnem->Picture();
    ASSERT_EQ(img.size(), QSize(800, 599));
    EXPECT_EQ(img.format(), QImage::Format_Indexed8);
    EXPECT_EQ(img.color(railway::kPalFon), qRgb(80, 128, 80));
    EXPECT_EQ(img.pixelIndex(5, 5), railway::kPalFon);
    // The fragment's track: anchor (50,50) on (400,300), so panel (0,40) is at (350,290).
    EXPECT_EQ(img.pixelIndex(350, 290), railway::kPalBlack);
    // The far corner of the track: panel (99, 44) lands at 400 - 50 + 99 = 449 and 300 - 50 + 44 =
    // 294.
    EXPECT_EQ(img.pixelIndex(449, 294), railway::kPalBlack);
    // The name plate lamp of station 1 is registered where the picture shows the plate.
    ASSERT_EQ(sim.M.Koord_Lamp.size(), 8u);
    const railway::TKoord_Lamp plate = sim.M.Koord_Lamp[0];
    // The plate hangs on the station's anchor (400, 300): x is 377 and y is 212.
    EXPECT_EQ(plate.x, 400 - 42 + 19);
    EXPECT_EQ(plate.y, 300 - 88);
    EXPECT_EQ(img.pixelIndex(plate.x + 1, plate.y + 1), railway::kPalDarkGrey);

    // A lamp painted into the scheme reaches the picture at the next refresh.
    sim.Scheme.FillRect(plate.x, plate.y, 30, 9, railway::kPalGreen);
    // The picture is separate from the scheme raster, so the old grey stays until ObnovitKartinki
    // carries the change over.
    EXPECT_EQ(form.Image_mnem->Picture().pixelIndex(plate.x + 1, plate.y + 1), railway::kPalDarkGrey);
    form.ObnovitKartinki();
    EXPECT_EQ(form.Image_mnem->Picture().pixelIndex(plate.x + 1, plate.y + 1), railway::kPalGreen);
    // So does a new background colour.
    railway::Ust_Cvet_Fona(sim.Scheme, 100, 100, 100, 100);
    form.ObnovitKartinki();
    // The background is a palette entry, so its colour changes without repainting pixels; the
    // refresh must bring over the palette as well.
    EXPECT_EQ(form.Image_mnem->Picture().color(railway::kPalFon), qRgb(100, 100, 100));
}

}  // namespace

namespace {

TEST(MainWindow, RightClickWithButtonsHiddenFocusesTheStationsDialog) {
    railway::Sim sim;
    FixedScreen screen({kHd});
    WindowSettings nastr;
    nastr.CheckBox_Pokaz_Knopki = false;
    // Twelve stations in a row, 100 pixels apart: station n at x 100n.
    std::vector<console_test::Fragm> fragms(12, console_test::Fragm{0, 0, 59, 59, 30, 30});
    std::vector<std::vector<console_test::Place>> places;
    // Each fragment is 60 wide with its anchor at 30, so station 4 covers x 370 to 429 and
    // neighbours do not overlap.
    for (int n = 1; n <= 12; ++n) places.push_back({{100 * n, 300, 0}});
    console_test::FillLayout(sim.M.Data, {{1600, 900, 0}}, fragms, places);
    TForm1 form(sim, screen, nastr);
    form.ProrisMnemoshemi(railway::Raster());
    form.show();
    QWidget dsp, mash;
    form.Form_Zadan_DSP = &dsp;
    form.Form_Zadan_Mash = &mash;
    std::vector<int> keys;
    form.StationKey = [&](int n) {
        keys.push_back(n);
        // The station's handler opens the dialog (set up elsewhere).
        (n == 1 || n == 3 || n == 5 || n == 7 || n == 12 ? dsp : mash).show();
    };
    struct Case {
        int station;
        QWidget* focused;
    };
    // The first two cases open the two dialogs. From then on show() has no effect on a window that
    // is already visible, so the switch from station 12 to 11, for example, proves that the form
    // itself moves the focus.
    const std::vector<Case> cases = {{4, &mash}, {3, &dsp}, {12, &dsp}, {11, &mash}, {1, &dsp}, {2, &mash}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        form.Image_mnemMouseDown(Qt::RightButton, Qt::NoModifier, 100 * c.station, 300);
        EXPECT_EQ(keys.back(), c.station);
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.focused));
        EXPECT_TRUE(c.focused->isActiveWindow());
    }
    // A left click selects and leaves the focus alone.
    form.activateWindow();
    // The main window must be active before the click, otherwise the last check would say nothing
    // about the left button.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Image_mnemMouseDown(Qt::LeftButton, Qt::NoModifier, 400, 300);
    EXPECT_EQ(keys.back(), 4);
    EXPECT_TRUE(form.isActiveWindow());
}

TEST(MainWindow, ReportShortcutsWorkWhileTheMenuIsHidden) {
    Window w(1600, 900, {kHd}, AutoMenu());
    w.ShowActive();
    ASSERT_FALSE(w.form->MenuShown());
    int n19 = 0, n20 = 0, n28 = 0;
    QObject::connect(w.form->N19, &QAction::triggered, [&] { ++n19; });
    QObject::connect(w.form->N20, &QAction::triggered, [&] { ++n20; });
    QObject::connect(w.form->N28, &QAction::triggered, [&] { ++n28; });
    QTest::keyClick(w.form.get(), Qt::Key_F1, Qt::AltModifier);
    QTest::keyClick(w.form.get(), Qt::Key_F2, Qt::AltModifier);
    QTest::keyClick(w.form.get(), Qt::Key_F3, Qt::AltModifier);
    // The second press shows that the action fires once per key press and can be repeated.
    QTest::keyClick(w.form.get(), Qt::Key_F3, Qt::AltModifier);
    EXPECT_EQ(n19, 1);
    EXPECT_EQ(n20, 1);
    EXPECT_EQ(n28, 2);
}

}  // namespace
