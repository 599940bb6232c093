// The speed charts joined to the console: the backslash key shows and hides
// them, the train step draws into them through the main window's fan-out,
// and while they are active the other graph windows hide and their own
// Esc, arrows and PgUp act instead of the main window's.
#include "console/console_controls.h"
#include "console/main_window.h"
#include "console/joined_windows.h"
#include "console_fixture.h"
#include "railway/scheme/bmp4.h"
#include "railway/step.h"
#include "railway/test_section.h"
#include "railway/train_fixture.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace ts = railway::testing::ts;

TEST(SpeedWindow, BackslashShowsTheChartsWithABandPerRunningTrain) {
    console_test::OknoPulta w;
    ASSERT_TRUE(w.Ready());
    railway::Sim& sim = w.sim;
    console::TForm1& form = *w.form;
    graphs::TForm_Speed speed(sim, console::EkranDlyaGrafikov(w.screen));
    speed.FormCreate(QStringLiteral("/nonexistent"));
    console::PodklyuchitSpeed(form, speed);

    // A train put on the line gets its band through the fan-out, and the
    // step plots it.
    railway::testing::NovyiPoezd n;
    n.sekz = ts::Pereg1_First;
    n.skor = 100;
    railway::testing::PostavitPoezd(sim, n);
    sim.S.graphs->Dob_setki_poezda();
    EXPECT_EQ(speed.Kartinka().height(), 110 + 30);
    sim.Clock.Koord_Graf_Skor = 200;
    for (int i = 0; i < 20; ++i) railway::Takt(sim);
    int tochki = 0;
    for (int y = 20; y < 140; ++y)
        if ((speed.Kartinka().pixel(201, y) | 0xFF000000u) == graphs::kWhite) ++tochki;
    EXPECT_EQ(tochki, 1);

    QTest::keyClick(&form, Qt::Key_Backslash);
    EXPECT_TRUE(speed.isVisible());
    // Active, it hides the executed graph and takes Esc for itself.
    QWidget gid;
    form.Pult->Form_GID = &gid;
    gid.show();
    speed.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&speed));
    EXPECT_FALSE(gid.isVisible());
    EXPECT_FALSE(form.Pult->FindAction(QStringLiteral("ActionEsc"))->enabled);
    QTest::keyClick(&speed, Qt::Key_Escape);
    EXPECT_FALSE(speed.isVisible());
    EXPECT_TRUE(form.isVisible());
    // The backslash key from the main window shows it again, and hides it.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_Backslash);
    EXPECT_TRUE(speed.isVisible());
    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Backslash);
    EXPECT_FALSE(speed.isVisible());
}

}  // namespace
