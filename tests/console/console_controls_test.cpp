// The console controls on the real main window with the small test section:
// stations selected by their keys, buttons and the scheme, routes entered
// from the keyboard, the press latch under a held key, the pace keys and
// the window toggles, and the bindings from other windows.
#include "console/console_controls.h"
#include "console/main_window.h"
#include "console_fixture.h"
#include "railway/scheme/bmp4.h"
#include "railway/scheme/scheme_palette.h"
#include "railway/step.h"
#include "railway/test_section.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using console::FixedScreen;
using console::TForm1;
using console::WindowSettings;
namespace ts = railway::testing::ts;

struct Console : console_test::OknoPulta {
    explicit Console(bool buttons = true)
        : OknoPulta(console_test::Uchastok::Testovyi, WindowSettings{.CheckBox_Pokaz_Knopki = buttons}) {}
    // Where the window system delivers a key: the widget with the focus.
    QWidget* Target() const {
        if (to) return to;
        QWidget* f = QApplication::focusWidget();
        return f ? f : form.get();
    }
    QWidget* to = nullptr;  // another window that has the keyboard
    void Press(int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyPress(Target(), static_cast<Qt::Key>(key), m);
    }
    void Release(int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyRelease(Target(), static_cast<Qt::Key>(key), m);
    }
    void Key(int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        Press(key, m);
        Release(key, m);
    }
    // A key that QTest cannot name (a Cyrillic letter), pressed and released.
    void RawKey(int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(key)));
        QApplication::sendEvent(Target(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(key)));
        QApplication::sendEvent(Target(), &up);
    }
    // The keyboard's repeat of a held key: a release and a press, both
    // marked as repeats.
    void Repeat(int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent up(QEvent::KeyRelease, key, m, QString(), true);
        QApplication::sendEvent(Target(), &up);
        QKeyEvent down(QEvent::KeyPress, key, m, QString(), true);
        QApplication::sendEvent(Target(), &down);
    }
    QPushButton* Button(int n) const { return form->Knopki[static_cast<std::size_t>(n)]; }
    void ClickButton(int n, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mouseClick(Button(n), b, m);
    }
    // Station n's area on the test section's scheme.
    void ClickScheme(int n, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mouseClick(form->Image_mnem, b, m, QPoint(150 + 450 * (n - 1), 270));
    }
    int Lamp(int n) const { return sim.M.Lamp.GetItem(n).Sost; }
    // The palette index shown at lamp n's place.
    int Shown(int n) const {
        const railway::TKoord_Lamp k = sim.M.Koord_Lamp[static_cast<std::size_t>(n)];
        return form->Image_mnem->Picture().pixelIndex(k.x, k.y);
    }
    // Tenths of a second run by the simulation.
    long Tenths() const {
        const railway::SimClock& c = sim.Clock;
        return ((static_cast<long>(c.Chas) * 60 + c.Min) * 60 + c.Sek) * 10 + c.Desyat_Sek;
    }
};

TEST(ConsoleControls, StationSelectedByKeyButtonAndScheme) {
    enum How { FKey, Button, Scheme };
    struct Case {
        const char* name;
        How how;
        bool buttons;
    };
    const Case cases[] = {
        {"F-key, buttons shown", FKey, true},   {"F-key, buttons hidden", FKey, false},
        {"button", Button, true},               {"scheme, buttons shown", Scheme, true},
        {"scheme, buttons hidden", Scheme, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Console k(c.buttons);
        ASSERT_TRUE(k.loaded && k.panelRead && k.active);
        for (int n : {2, 3, 1}) {
            SCOPED_TRACE(n);
            switch (c.how) {
            case FKey: k.Key(Qt::Key_F1 + n - 1); break;
            case Button: k.ClickButton(16 + n); break;
            case Scheme: k.ClickScheme(n); break;
            }
            EXPECT_EQ(k.sim.Nom_Vibr_Stanz, n);
            EXPECT_EQ(k.form->Knopka_Najata, 0);
            // The name plate is lit white on the scheme, the others dark.
            for (int s = 1; s <= ts::kStations; ++s) {
                EXPECT_EQ(k.Lamp(8 * (s - 1)), s == n ? 2 : 0) << s;
                EXPECT_EQ(k.Shown(8 * (s - 1)), s == n ? railway::kPalYellow : railway::kPalDarkGrey) << s;
            }
        }
        // The F-keys of stations the data set does not have change nothing.
        for (int f = 4; f <= 12; ++f) {
            k.Key(Qt::Key_F1 + f - 1);
            EXPECT_EQ(k.sim.Nom_Vibr_Stanz, 1) << f;
            EXPECT_EQ(k.form->Knopka_Najata, 0) << f;
        }
    }
}

TEST(ConsoleControls, RouteEnteredFromTheKeyboard) {
    for (bool buttons : {true, false}) {
        SCOPED_TRACE(buttons);
        Console k(buttons);
        ASSERT_TRUE(k.loaded && k.active);
        // Station 1: reception from the right (R, code 41) on track 3 (D, code 33).
        k.Key(Qt::Key_F1);
        k.Key(Qt::Key_R);
        EXPECT_EQ(k.sim.Vibor.Knopka1, 41);
        k.Key(Qt::Key_D);
        ASSERT_EQ(k.sim.M.Komandi.size(), 1u);
        EXPECT_EQ(k.sim.M.Komandi[0].Stanz, 1);
        EXPECT_EQ(k.sim.M.Komandi[0].Knopka1, 41);
        EXPECT_EQ(k.sim.M.Komandi[0].Knopka2, 33);
        // Station 2 in shunting mode without a shunting route: nothing more is queued.
        k.Key(Qt::Key_F2);
        k.Key(Qt::Key_M);
        EXPECT_TRUE(k.sim.Vibor.Rejim_Manevr);
        k.Key(Qt::Key_Q);
        k.Key(Qt::Key_W);
        EXPECT_EQ(k.sim.M.Komandi.size(), 1u);
        // The keys 5 and 6 and Shift+F4 have no function.
        const railway::StationSelect before = k.sim.Vibor;
        for (int key : {int(Qt::Key_5), int(Qt::Key_6)}) k.Key(key);
        k.Key(Qt::Key_F4, Qt::ShiftModifier);
        EXPECT_EQ(k.sim.Vibor.Knopka1, before.Knopka1);
        EXPECT_EQ(k.sim.Nom_Vibr_Stanz, 2);
    }
}

TEST(ConsoleControls, EveryRouteKeyHasItsCode) {
    struct Case {
        int key, button, code;
    };
    const Case cases[] = {
        {Qt::Key_1, 1, 12},  {Qt::Key_Q, 2, 11},  {Qt::Key_A, 3, 13},  {Qt::Key_2, 5, 22},  {Qt::Key_W, 6, 21},
        {Qt::Key_S, 7, 23},  {Qt::Key_X, 8, 25},  {Qt::Key_3, 10, 32}, {Qt::Key_E, 11, 31}, {Qt::Key_D, 12, 33},
        {Qt::Key_C, 13, 35}, {Qt::Key_4, 14, 42}, {Qt::Key_R, 15, 41}, {Qt::Key_F, 16, 43},
    };
    Console k;
    ASSERT_TRUE(k.loaded && k.active);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // By key, then by the button; each time the first key of an entry.
        k.Key(Qt::Key_F2);
        k.Key(c.key);
        EXPECT_EQ(k.sim.Vibor.Knopka1, c.code);
        k.Key(Qt::Key_F2);
        k.ClickButton(c.button);
        EXPECT_EQ(k.sim.Vibor.Knopka1, c.code);
        // A right click works the button like a left one.
        k.Key(Qt::Key_F2);
        k.ClickButton(c.button, Qt::RightButton);
        EXPECT_EQ(k.sim.Vibor.Knopka1, c.code);
    }
}

// With the Russian keyboard layout the same keys bring Cyrillic letters.
TEST(ConsoleControls, KeysWorkWithTheRussianLayout) {
    Console k;
    ASSERT_TRUE(k.active);
    k.Key(Qt::Key_F2);
    auto cyr = [](char16_t c) { return static_cast<int>(c); };
    k.RawKey(cyr(u'Ь'));  // M: shunting mode
    EXPECT_TRUE(k.sim.Vibor.Rejim_Manevr);
    k.RawKey(cyr(u'Б'));  // the comma key: even permission, which clears the mode
    EXPECT_FALSE(k.sim.Vibor.Rejim_Manevr);
    EXPECT_EQ(k.sim.M.Stanz.GetItem(2).Taimer_Razr_Ch, 120);
    k.RawKey(cyr(u'Й'));  // Q
    k.RawKey(cyr(u'Ц'));  // W
    ASSERT_EQ(k.sim.M.Komandi.size(), 1u);
    EXPECT_EQ(k.sim.M.Komandi[0].Knopka1, 11);
    EXPECT_EQ(k.sim.M.Komandi[0].Knopka2, 21);
    k.RawKey(cyr(u'З'));  // P
    EXPECT_FALSE(k.sim.Clock.Running);
    // A letter of no console key does nothing.
    k.RawKey(cyr(u'Ж'));
    k.RawKey(cyr(u'З'));
    EXPECT_TRUE(k.sim.Clock.Running);
}

TEST(ConsoleControls, HeldKeyActsOnce) {
    for (bool buttons : {true, false}) {
        SCOPED_TRACE(buttons);
        Console k(buttons);
        ASSERT_TRUE(k.active);
        k.Key(Qt::Key_F1);
        // R held down: the keyboard repeats it, the route entry sees it once.
        k.Press(Qt::Key_R);
        for (int i = 0; i < 5; ++i) k.Repeat(Qt::Key_R);
        // A second key pressed while the first is held does nothing either.
        k.Press(Qt::Key_E);
        EXPECT_EQ(k.sim.Vibor.Knopka1, 41);
        EXPECT_EQ(k.sim.Vibor.Knopka2, 0);
        EXPECT_TRUE(k.sim.M.Komandi.empty());
        EXPECT_EQ(k.form->Knopka_Najata, 1);
        k.Release(Qt::Key_E);
        k.Release(Qt::Key_R);
        EXPECT_EQ(k.form->Knopka_Najata, 0);
        // The next key completes the route.
        k.Key(Qt::Key_E);
        ASSERT_EQ(k.sim.M.Komandi.size(), 1u);
        EXPECT_EQ(k.sim.M.Komandi[0].Knopka2, 31);
        // F2 held: selected once; then its release frees the latch.
        k.Press(Qt::Key_F2);
        for (int i = 0; i < 3; ++i) k.Repeat(Qt::Key_F2);
        EXPECT_EQ(k.sim.Nom_Vibr_Stanz, 2);
        k.Release(Qt::Key_F2);
        EXPECT_EQ(k.form->Knopka_Najata, 0);
    }
}

TEST(ConsoleControls, ReleaseOnAFocusedButton) {
    Console k;
    ASSERT_TRUE(k.active);
    k.ClickButton(18);  // station 2; the button keeps the focus
    ASSERT_EQ(QApplication::focusWidget(), k.Button(18));
    EXPECT_EQ(k.sim.Nom_Vibr_Stanz, 2);
    // Space on the focused button presses it.
    k.Key(Qt::Key_F1);
    k.Key(Qt::Key_Space);
    EXPECT_EQ(k.sim.Nom_Vibr_Stanz, 2);
}

// Every release reaches the control it belongs to, whichever widget has the
// keyboard focus: PgUp's release takes the highlight back, and the mouse
// released on the scheme ends the pressed look of the station it selected.
TEST(ConsoleControls, ReleaseEndsThePressWhereverTheFocusIs) {
    struct Case {
        const char* what;
        int focus;  // the console button with the keyboard focus, 0 none
    };
    const Case cases[] = {{"a station button", 18}, {"a route key", 6}, {"a mode button", 31}, {"no button", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Console k;
        ASSERT_TRUE(k.active);
        k.Key(Qt::Key_F2);
        if (c.focus != 0) {
            k.Button(c.focus)->setFocus(Qt::OtherFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), k.Button(c.focus));
        } else if (QWidget* f = QApplication::focusWidget()) {
            f->clearFocus();
        }
        k.Press(Qt::Key_PageUp);
        k.Repeat(Qt::Key_PageUp);
        EXPECT_EQ(k.sim.Podsvet_Vkl, 1);
        EXPECT_TRUE(k.Button(29)->isDown());
        k.Release(Qt::Key_PageUp);
        EXPECT_EQ(k.sim.Podsvet_Vkl, 0) << "the highlight stayed on after PgUp was released";
        EXPECT_EQ(k.form->Knopka_Najata, 0);
        EXPECT_FALSE(k.Button(29)->isDown());
        if (c.focus == 0) continue;
        // Another key pressed while PgUp holds the latch: its release on the
        // focused button frees the latch, and the highlight stays while PgUp
        // is down.
        k.Press(Qt::Key_PageUp);
        k.Press(Qt::Key_Q);
        k.Release(Qt::Key_Q);
        EXPECT_EQ(k.sim.Podsvet_Vkl, 1);
        k.Release(Qt::Key_PageUp);
        EXPECT_EQ(k.sim.Podsvet_Vkl, 0);
    }
    // A scheme click selects the station through its button, which shows
    // pressed only while the mouse is down.
    Console k;
    ASSERT_TRUE(k.active);
    QTest::mousePress(k.form->Image_mnem, Qt::LeftButton, Qt::NoModifier, QPoint(150 + 450, 270));
    EXPECT_EQ(k.sim.Nom_Vibr_Stanz, 2);
    EXPECT_TRUE(k.Button(18)->isDown());
    QTest::mouseRelease(k.form->Image_mnem, Qt::LeftButton, Qt::NoModifier, QPoint(150 + 450, 270));
    EXPECT_FALSE(k.Button(18)->isDown()) << "the station button stays drawn pressed";
    EXPECT_EQ(k.form->Knopka_Najata, 0);
    k.ClickScheme(3);
    EXPECT_EQ(k.sim.Nom_Vibr_Stanz, 3);
    for (int n = 17; n <= 28; ++n) EXPECT_FALSE(k.Button(n)->isDown()) << n;
}

TEST(ConsoleControls, ModePermissionAndHighlightKeys) {
    Console k;
    ASSERT_TRUE(k.active);
    k.Key(Qt::Key_F2);
    struct Case {
        int key;
        bool otmena, manevr, bez;
    };
    const Case modes[] = {{Qt::Key_B, false, false, true}, {Qt::Key_Delete, true, false, false},
                          {Qt::Key_M, false, true, false}};
    for (const Case& c : modes) {
        k.Key(c.key);
        EXPECT_EQ(k.sim.Vibor.Rejim_Otmena, c.otmena) << c.key;
        EXPECT_EQ(k.sim.Vibor.Rejim_Manevr, c.manevr) << c.key;
        EXPECT_EQ(k.sim.Vibor.Rejim_Bez_Signala, c.bez) << c.key;
    }
    // The comma key grants the even permission at station 2, the full stop the odd one.
    k.Key(Qt::Key_Comma);
    EXPECT_FALSE(k.sim.Vibor.Rejim_Manevr);
    EXPECT_EQ(k.Lamp(ts::St2_ROCh), 2);
    EXPECT_EQ(k.Shown(ts::St2_ROCh), railway::kPalYellow);
    EXPECT_EQ(k.sim.M.Stanz.GetItem(2).Taimer_Razr_Ch, 120);
    k.Key(Qt::Key_Period);
    EXPECT_EQ(k.Lamp(ts::St2_RON), 2);
    EXPECT_EQ(k.sim.M.Stanz.GetItem(2).Taimer_Razr_N, 120);
    // PgUp held: the highlight while it is down, off at its release, which
    // reaches the window itself when no button has the focus.
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    k.Press(Qt::Key_PageUp);
    k.Repeat(Qt::Key_PageUp);
    EXPECT_EQ(k.sim.Podsvet_Vkl, 1);
    k.Release(Qt::Key_PageUp);
    EXPECT_EQ(k.sim.Podsvet_Vkl, 0);
    // The button: pressed and held by the mouse, released.
    QTest::mousePress(k.Button(29), Qt::LeftButton);
    EXPECT_EQ(k.sim.Podsvet_Vkl, 1);
    QTest::mouseRelease(k.Button(29), Qt::LeftButton);
    EXPECT_EQ(k.sim.Podsvet_Vkl, 0);
    EXPECT_EQ(k.form->Knopka_Najata, 0);
}

TEST(ConsoleControls, PauseStopsTheStepsAndResumeGoesOn) {
    Console k;
    ASSERT_TRUE(k.active);
    ASSERT_TRUE(k.form->Timer1.isActive());
    const long t0 = k.Tenths();
    k.RealTenth();
    k.RealTenth();
    EXPECT_EQ(k.Tenths(), t0 + 2);
    k.Key(Qt::Key_P);
    EXPECT_FALSE(k.form->Timer1.isActive());
    EXPECT_EQ(k.form->Label_pause->text(), QStringLiteral("Пауза"));
    for (int i = 0; i < 5; ++i) k.RealTenth();
    EXPECT_EQ(k.Tenths(), t0 + 2);
    // Paused: selection and the pace keys do nothing; the latch is still taken and freed.
    k.Key(Qt::Key_F2);
    EXPECT_EQ(k.sim.Nom_Vibr_Stanz, 0);
    EXPECT_EQ(k.form->Knopka_Najata, 0);
    k.Key(Qt::Key_Equal);
    EXPECT_EQ(k.sim.Clock.Uskorenie, 0);
    EXPECT_EQ(k.form->Label_pause->text(), QStringLiteral("Пауза"));
    // Resumed: the paused time is not made up.
    k.Key(Qt::Key_P);
    EXPECT_TRUE(k.form->Timer1.isActive());
    EXPECT_EQ(k.form->Label_pause->text(), QString());
    k.RealTenth();
    EXPECT_EQ(k.Tenths(), t0 + 3);
    k.Key(Qt::Key_F2);
    EXPECT_EQ(k.sim.Nom_Vibr_Stanz, 2);
    // P held: every repeat pauses or continues again.
    k.Press(Qt::Key_P);
    k.Repeat(Qt::Key_P);
    k.Repeat(Qt::Key_P);
    k.Release(Qt::Key_P);
    EXPECT_FALSE(k.sim.Clock.Running);
}

TEST(ConsoleControls, EachSpeedUpLevelRunsItsPasses) {
    struct Case {
        int equals;  // presses of the equals key from real speed
        int factor;
        const char* label;
    };
    const Case cases[] = {{0, 1, ""}, {1, 2, "x 2"}, {9, 10, "x 10"}, {99, 100, "x 100"},
                          {499, 500, "x 500"}, {600, 500, "x 500"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equals);
        Console k;
        ASSERT_TRUE(k.active);
        for (int i = 0; i < c.equals; ++i) k.Key(Qt::Key_Equal);
        EXPECT_EQ(k.sim.Clock.Uskorenie + 1, c.factor);
        EXPECT_EQ(k.form->Label_pause->text(), QString::fromUtf8(c.label));
        const long t0 = k.Tenths();
        k.RealTenth();
        EXPECT_EQ(k.Tenths(), t0 + c.factor);
        k.RealTenth();
        EXPECT_EQ(k.Tenths(), t0 + 2 * c.factor);
    }
}

// A route keyed at a person's pace while the section runs sped up: the
// station key, a pause of 3 s, one keypad key, 2 s more, the other.  The
// selection lasts 20 s of real time, not 20 simulated seconds (at x 50, 0.4 s).
TEST(ConsoleControls, RouteKeyedAtAPersonsPaceWhileSpedUp) {
    for (int equals : {9, 49, 499}) {
        SCOPED_TRACE(equals);
        Console k;
        ASSERT_TRUE(k.active);
        for (int i = 0; i < equals; ++i) k.Key(Qt::Key_Equal);
        k.Key(Qt::Key_F1);
        for (int i = 0; i < 30; ++i) k.RealTenth();
        ASSERT_EQ(k.sim.Nom_Vibr_Stanz, 1) << "the selection lapsed";
        k.Key(Qt::Key_R);
        for (int i = 0; i < 20; ++i) k.RealTenth();
        k.Key(Qt::Key_D);
        ASSERT_EQ(k.sim.M.Komandi.size(), 1u);
        EXPECT_EQ(k.sim.M.Komandi[0].Knopka1, 41);
        EXPECT_EQ(k.sim.M.Komandi[0].Knopka2, 33);
        EXPECT_EQ(k.sim.Clock.Uskorenie, equals) << "still sped up";
    }
}

TEST(ConsoleControls, RealSpeedAndTheRememberedSpeed) {
    Console k;
    ASSERT_TRUE(k.active);
    // Backspace before any minus key: nothing.
    k.Key(Qt::Key_Backspace);
    EXPECT_EQ(k.sim.Clock.Uskorenie, 0);
    for (int i = 0; i < 9; ++i) k.Key(Qt::Key_Equal);
    k.Key(Qt::Key_Minus);
    EXPECT_EQ(k.sim.Clock.Uskorenie, 0);
    EXPECT_EQ(k.form->Label_pause->text(), QString());
    const long t0 = k.Tenths();
    k.RealTenth();
    EXPECT_EQ(k.Tenths(), t0 + 1);
    k.Key(Qt::Key_Backspace);
    EXPECT_EQ(k.form->Label_pause->text(), QStringLiteral("x 10"));
    k.Key(Qt::Key_Backspace);
    EXPECT_EQ(k.sim.Clock.Uskorenie, 9);
    k.RealTenth();
    EXPECT_EQ(k.Tenths(), t0 + 11);
    // x 20, P, P: real speed; Backspace goes to x 10, the minus key's.
    for (int i = 0; i < 10; ++i) k.Key(Qt::Key_Equal);
    k.Key(Qt::Key_P);
    k.Key(Qt::Key_P);
    EXPECT_EQ(k.sim.Clock.Uskorenie, 0);
    k.Key(Qt::Key_Backspace);
    EXPECT_EQ(k.form->Label_pause->text(), QStringLiteral("x 10"));
}

TEST(ConsoleControls, ShiftPressOpensTheStationsDialog) {
    for (bool buttons : {true, false}) {
        SCOPED_TRACE(buttons);
        Console k(buttons);
        ASSERT_TRUE(k.active);
        std::vector<std::pair<char, int>> opened;
        k.form->Pult->OtkrZadanDSP = [&](int n) { opened.emplace_back('T', n); };
        k.form->Pult->OtkrZadanMash = [&](int n) { opened.emplace_back('M', n); };
        k.Key(Qt::Key_F3, Qt::ShiftModifier);
        k.Key(Qt::Key_F2, Qt::ShiftModifier);
        k.Key(Qt::Key_F4, Qt::ShiftModifier);  // no such binding
        k.ClickScheme(1, Qt::RightButton);
        std::vector<std::pair<char, int>> want = {{'T', 3}, {'M', 2}, {'T', 1}};
        if (buttons) {
            k.ClickButton(20, Qt::LeftButton, Qt::ShiftModifier);
            want.emplace_back('M', 4);
            // Shift held while the scheme is clicked: the Space sent to the button carries it.
            k.ClickScheme(3, Qt::LeftButton, Qt::ShiftModifier);
            want.emplace_back('T', 3);
            EXPECT_EQ(QApplication::focusWidget(), k.Button(1));
        } else {
            // Hidden buttons: the plain binding's name has no Shift, the station is selected.
            k.ClickScheme(3, Qt::LeftButton, Qt::ShiftModifier);
            EXPECT_EQ(k.sim.Nom_Vibr_Stanz, 3);
        }
        EXPECT_EQ(opened, want);
        // Not latched, and open while paused as well.
        k.Key(Qt::Key_P);
        k.Press(Qt::Key_F1, Qt::ShiftModifier);
        k.Repeat(Qt::Key_F1, Qt::ShiftModifier);
        EXPECT_EQ(k.form->Knopka_Najata, 0);
        k.Release(Qt::Key_F1, Qt::ShiftModifier);
        want.emplace_back('T', 1);
        want.emplace_back('T', 1);
        EXPECT_EQ(opened, want);
    }
}

TEST(ConsoleControls, BindingsFromOtherWindows) {
    Console k;
    ASSERT_TRUE(k.active);
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    k.to = &other;
    // A console key pressed and released there acts, and its release frees
    // the latch.
    k.Key(Qt::Key_F1);
    EXPECT_EQ(k.sim.Nom_Vibr_Stanz, 1);
    EXPECT_EQ(k.form->Knopka_Najata, 0);
    // A graph window or dialog active: its Esc, arrows and PgUp are its own.
    k.form->Pult->OtklGorKlav();
    k.Key(Qt::Key_F2);
    EXPECT_EQ(k.sim.Nom_Vibr_Stanz, 2);
    k.Key(Qt::Key_PageUp);
    EXPECT_EQ(k.form->Knopka_Najata, 0);
    k.Press(Qt::Key_PageUp);
    EXPECT_EQ(k.sim.Podsvet_Vkl, 0);
    k.Release(Qt::Key_PageUp);
    k.Key(Qt::Key_Escape);
    EXPECT_TRUE(k.form->isVisible());
    EXPECT_FALSE(k.form->ActionUp->isEnabled());  // the wheel's scrolling too
    k.Key(Qt::Key_R);
    EXPECT_EQ(k.sim.Vibor.Knopka1, 41);
    // Tab and the grave-accent key taken by a dialog; the backslash key still toggles.
    QWidget gid, speed, gdp;
    k.form->Pult->Form_GID = &gid;
    k.form->Pult->Form_Speed = &speed;
    k.form->Pult->Form_GDP = &gdp;
    k.form->Pult->EnableTabTilda(false);
    k.Key(Qt::Key_Tab);
    k.Key(Qt::Key_QuoteLeft);
    k.Key(Qt::Key_Backslash);
    EXPECT_FALSE(gid.isVisible());
    EXPECT_FALSE(gdp.isVisible());
    EXPECT_TRUE(speed.isVisible());
    speed.hide();
    // The settings window shown: no console key acts.
    k.form->Pult->EnableAll(false);
    k.Key(Qt::Key_F3);
    k.Key(Qt::Key_P);
    EXPECT_EQ(k.sim.Nom_Vibr_Stanz, 2);
    EXPECT_TRUE(k.sim.Clock.Running);
    // The main window active again: every binding back.
    k.to = nullptr;
    k.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(k.form.get()));
    k.Key(Qt::Key_F3);
    EXPECT_EQ(k.sim.Nom_Vibr_Stanz, 3);
    EXPECT_TRUE(k.form->ActionUp->isEnabled());
    // A modal dialog open: the main window's bindings wait.
    QDialog modal;
    QTimer::singleShot(0, &modal, [&] {
        QTest::keyClick(&modal, Qt::Key_F1);
        QTest::keyClick(&modal, Qt::Key_P);
        modal.reject();
    });
    modal.exec();
    EXPECT_EQ(k.sim.Nom_Vibr_Stanz, 3);
    EXPECT_TRUE(k.sim.Clock.Running);
}

TEST(ConsoleControls, WindowTogglesAndTheirMenuItems) {
    Console k;
    ASSERT_TRUE(k.active);
    // No graph window built: the toggles do nothing.
    k.Key(Qt::Key_Tab);
    k.form->N[1]->trigger();
    EXPECT_TRUE(k.form->isActiveWindow());
    QWidget gid, speed, gdp;
    k.form->Pult->Form_GID = &gid;
    k.form->Pult->Form_Speed = &speed;
    k.form->Pult->Form_GDP = &gdp;
    struct Case {
        const char* name;
        std::function<void()> act;
        QWidget* w;
    };
    const std::vector<Case> cases = {
        {"Tab", [&] { k.Key(Qt::Key_Tab); }, &gid},
        {"ГИД", [&] { k.form->N[1]->trigger(); }, &gid},
        {"backslash", [&] { k.Key(Qt::Key_Backslash); }, &speed},
        {"grave accent", [&] { k.Key(Qt::Key_QuoteLeft); }, &gdp},
        {"НГДП", [&] { k.form->N[2]->trigger(); }, &gdp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_TRUE(c.w->isVisible());
        k.form->activateWindow();
        c.act();
        EXPECT_FALSE(c.w->isVisible());
    }
    // The toggles work while paused.
    k.Key(Qt::Key_P);
    k.Key(Qt::Key_Tab);
    EXPECT_TRUE(gid.isVisible());
    // Esc closes the main window.
    k.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(k.form.get()));
    k.Key(Qt::Key_Escape);
    EXPECT_FALSE(k.form->isVisible());
}

}  // namespace
