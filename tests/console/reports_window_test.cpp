// The report window joined to the main menu: each report opens from its
// menu item with its caption, size and lines, the automatic menu folds
// away, Esc closes the window, and while it is active Tab and the
// grave-accent key do not reach the main window.
#include "console/console_controls.h"
#include "console/main_window.h"
#include "console/joined_windows.h"
#include "console_fixture.h"
#include "railway/scheme/bmp4.h"
#include "railway/step.h"
#include "railway/test_section.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ReportsWindow, EachReportOpensFromItsMenuItem) {
    console_test::OknoPulta w(console_test::Uchastok::Testovyi,
                              console::WindowSettings{.CheckBox_Ne_skrivat_menu = false});
    ASSERT_TRUE(w.Ready());
    railway::Sim& sim = w.sim;
    console::TForm1& form = *w.form;
    console::TForm_Spravka spravka(w.screen);
    console::PodklyuchitSpravka(form, sim, spravka);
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

// Alt+F1, Alt+F2 and Alt+F3 open their reports once each: through the
// window system's shortcut while the main window is active, and as a plain
// key press that reaches the main window when no window of the program has
// been made active (a display without a window manager).
TEST(ReportsWindow, AltF1ToF3OpenTheirReportsWithAndWithoutAnActiveWindow) {
    console_test::OknoPulta w;
    ASSERT_TRUE(w.Ready());
    console::TForm_Spravka spravka(w.screen);
    console::PodklyuchitSpravka(*w.form, w.sim, spravka);
    struct Case {
        Qt::Key key;
        QAction* item;
        int shirina;  // the report's client width at 96 pixels per inch
    };
    const Case cases[] = {{Qt::Key_F1, w.form->N19, 558}, {Qt::Key_F2, w.form->N20, 738}, {Qt::Key_F3, w.form->N28, 963}};
    const double k = spravka.logicalDpiY() / 96.0;
    for (bool aktivno : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "F" << (c.key - Qt::Key_F1 + 1) << (aktivno ? ", active" : ", none active"));
            spravka.close();
            int raz = 0;
            const QMetaObject::Connection con = QObject::connect(c.item, &QAction::triggered, [&raz] { ++raz; });
            if (aktivno) {
                w.form->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(w.form.get()));
                QTest::keyClick(w.form.get(), c.key, Qt::AltModifier);
            } else {
                // The active window goes away, and no other becomes active.
                auto chuzhoe = std::make_unique<QWidget>();
                chuzhoe->show();
                chuzhoe->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(chuzhoe.get()));
                chuzhoe.reset();
                QApplication::setActiveWindow(nullptr);
                ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
                ASSERT_EQ(QApplication::activeWindow(), nullptr);
                QKeyEvent down(QEvent::KeyPress, c.key, Qt::AltModifier);
                QApplication::sendEvent(w.form.get(), &down);
                QKeyEvent up(QEvent::KeyRelease, c.key, Qt::AltModifier);
                QApplication::sendEvent(w.form.get(), &up);
            }
            QObject::disconnect(con);
            EXPECT_EQ(raz, 1);
            EXPECT_TRUE(spravka.isVisible());
            EXPECT_EQ(spravka.width(), qRound(c.shirina * k));
        }
    }
}
