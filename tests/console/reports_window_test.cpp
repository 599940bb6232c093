// The report window joined to the main menu: each report opens from its
// menu item with its caption, size and lines, the automatic menu folds
// away, Esc closes the window, and while it is active Tab and the
// grave-accent key do not reach the main window.
#include "console/console_controls.h"
#include "console/main_window.h"
#include "console/okna.h"
#include "railway/bmp4.h"
#include "railway/step.h"
#include "railway/test_section.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ReportsWindow, EachReportOpensFromItsMenuItem) {
    console::FixedScreen screen({QSize(1920, 1080)});
    console::WindowSettings nastr;
    nastr.CheckBox_Ne_skrivat_menu = false;
    railway::Sim sim;
    railway::ManualTicks ticks(1000);
    sim.S.ticks = &ticks;
    ASSERT_TRUE(railway::testing::LoadTestSection(sim));
    railway::Raster panel;
    ASSERT_TRUE(railway::ReadBmp4File(MOLK_BINARY_DIR "/test_panel/Molk.bmp", panel));
    console::TForm1 form(sim, screen, nastr);
    console::TForm_Spravka spravka(screen);
    form.ProrisMnemoshemi(panel);
    console::PodklyuchitSpravka(form, sim, spravka);
    form.show();
    railway::StartClock(sim);
    EXPECT_EQ(spravka.windowTitle(), QStringLiteral("Справка"));
    const QFont f = spravka.Memo1->font();
    EXPECT_EQ(f.family(), QStringLiteral("Liberation Mono"));

    form.Image_mnemMouseMove(Qt::NoModifier, 50, 5);
    ASSERT_TRUE(form.MenuShown());
    form.N19->trigger();
    EXPECT_FALSE(form.MenuShown());
    ASSERT_TRUE(spravka.isVisible());
    EXPECT_EQ(spravka.windowTitle(), QStringLiteral("Справка по составам"));
    const double k = spravka.logicalDpiY() / 96.0;
    EXPECT_EQ(spravka.width(), qRound(558 * k));
    EXPECT_EQ(spravka.height(), qRound(112 * k));
    EXPECT_EQ(spravka.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const QStringList l = spravka.Memo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[4], QStringLiteral(" Всего на участке: 0"));

    // Active: Tab and the grave-accent key are its own; Esc closes it only.
    spravka.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&spravka));
    EXPECT_FALSE(form.Pult->FindAction(QStringLiteral("ActionTab"))->enabled);
    EXPECT_FALSE(form.Pult->FindAction(QStringLiteral("ActionTilda"))->enabled);
    QTest::keyClick(&spravka, Qt::Key_Escape);
    EXPECT_FALSE(spravka.isVisible());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Pult->FindAction(QStringLiteral("ActionTab"))->enabled);

    // Alt+F2 from the main window.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_F2, Qt::AltModifier);
    EXPECT_TRUE(spravka.isVisible());
    EXPECT_EQ(spravka.windowTitle(), QStringLiteral("Справка по подходам"));
    spravka.close();
    form.N20->trigger();
    EXPECT_EQ(spravka.windowTitle(), QStringLiteral("Справка по подходам"));
    EXPECT_EQ(spravka.width(), qRound(738 * k));
    // The test section's two queues are of local formation: form 91.
    EXPECT_TRUE(spravka.Memo1->toPlainText().startsWith(QStringLiteral(" ВЦ ВАРГ   91 01.01 00-00 НОД08")));

    // Not the built-in section's data set: the calendars keep the caption.
    form.N28->trigger();
    EXPECT_EQ(spravka.windowTitle(), QStringLiteral("Справка по подходам"));
    EXPECT_EQ(spravka.width(), qRound(963 * k));
    EXPECT_EQ(spravka.height(), qRound((17 * (1080 / 17 - 3) + 10) * k));
    EXPECT_EQ(spravka.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(spravka.Memo1->toPlainText(), QStringLiteral("\n =================\n Всего поездов: 0"));
}

}  // namespace
