// The executed and normative graph windows in the program: connected to the
// train step through the main window, shown and hidden by Tab, the grave
// accent key and the menu items "ГИД" and "НГДП", excluding one another,
// taking Esc and the arrows from the main window while active, and scrolled
// by the wheel.
#include "console/console_controls.h"
#include "console/graph_windows.h"
#include "console/main_window.h"
#include "railway/scheme/bmp4.h"
#include "railway/state/clock.h"
#include "railway/step.h"
#include "railway/test_section.h"

#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTimer>
#include <filesystem>

namespace {

struct Programma {
    Programma() : screen({QSize(1920, 1080)}), papka(std::filesystem::temp_directory_path() / "molk_graph_windows") {
        std::filesystem::remove_all(papka);
        std::filesystem::create_directories(papka);
        sim.S.ticks = &ticks;
        loaded = railway::testing::LoadTestSection(sim);
        panelRead = railway::ReadBmp4File(MOLK_BINARY_DIR "/test_panel/Molk.bmp", panel);
        form = std::make_unique<console::TForm1>(sim, screen, nastr);
        form->ProrisMnemoshemi(panel);
        okna = std::make_unique<console::OknaGrafikov>(*form, sim, nastr, papka);
        form->show();
        form->activateWindow();
        active = QTest::qWaitForWindowActive(form.get());
    }
    ~Programma() {
        okna.reset();
        form.reset();
        std::error_code ec;
        std::filesystem::remove_all(papka, ec);
    }
    void Key(QWidget* w, Qt::Key k) {
        QTest::keyPress(w, k);
        QTest::keyRelease(w, k);
    }
    bool Enabled(const char* name) { return form->Pult->FindAction(QString::fromLatin1(name))->enabled; }

    railway::ManualTicks ticks{1000};
    railway::Sim sim;
    console::FixedScreen screen;
    console::WindowSettings nastr;
    std::filesystem::path papka;
    railway::Raster panel;
    bool loaded = false, panelRead = false, active = false;
    std::unique_ptr<console::TForm1> form;
    std::unique_ptr<console::OknaGrafikov> okna;
};

TEST(GraphWindowsInTheProgram, TheStepDrawsThroughTheMainWindow) {
    Programma p;
    ASSERT_TRUE(p.loaded && p.panelRead && p.active);
    EXPECT_EQ(p.sim.S.graphs, &p.form->Grafiki);
    // Ten simulated seconds on: both time lines stand at 10:00.
    railway::UstVremya(p.sim.Clock, 9, 59, 59, 9);
    railway::StartClock(p.sim);
    railway::Takt(p.sim);
    EXPECT_EQ(p.okna->Form_GID().LiniyaX(), 1200);
    EXPECT_EQ(p.okna->Form_GDP().LiniyaX(), 1200);
    // The start date's new sheet goes through the same connection.
    graphs::TForm_GID& gid = p.okna->Form_GID();
    gid.Canvas_GID().SetPixel(1500, 85, railway::kVgaRed);
    gid.Canvas_GID().SetPixel(2500, 85, railway::kVgaRed);
    p.sim.S.graphs->RisPustGID(0);
    gid.Obnovit();
    EXPECT_EQ(gid.Image_GID.pixel(1500, 85), qRgb(255, 255, 255));
    EXPECT_EQ(gid.Image_GID.pixel(2500, 85), qRgb(255, 255, 255)) << "the whole sheet";
}

TEST(GraphWindowsInTheProgram, TogglesExclusionKeysAndWheel) {
    Programma p;
    ASSERT_TRUE(p.active);
    graphs::TForm_GID& gid = p.okna->Form_GID();
    graphs::TForm_GDP& gdp = p.okna->Form_GDP();
    EXPECT_FALSE(gid.isVisible());
    EXPECT_FALSE(gdp.isVisible());

    // Tab shows the executed graph; active, it takes Esc and the arrows
    // from the main window.
    p.Key(p.form.get(), Qt::Key_Tab);
    ASSERT_TRUE(gid.isVisible());
    gid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&gid));
    EXPECT_FALSE(p.Enabled("ActionEsc"));
    EXPECT_FALSE(p.Enabled("ActionDown"));
    EXPECT_TRUE(p.Enabled("ActionTab"));
    // Its own arrows scroll it, and the wheel too.
    gid.setWindowState(Qt::WindowNoState);
    gid.resize(800, 300);
    QApplication::processEvents();
    p.Key(&gid, Qt::Key_Down);
    EXPECT_EQ(gid.VertScroll()->value(), 50);
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(gid.windowHandle(), &wheel);
    EXPECT_EQ(gid.VertScroll()->value(), 100);
    // The window system then hands the turn to the widget under the
    // cursor: the sheet does not scroll by itself as well.
    QWheelEvent dalshe(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(gid.Soderjimoe()->parentWidget(), &dalshe);
    EXPECT_EQ(gid.VertScroll()->value(), 100);

    // The grave-accent key pressed in it shows the normative graph, which
    // hides the executed one when it becomes active.
    p.Key(&gid, Qt::Key_QuoteLeft);
    ASSERT_TRUE(gdp.isVisible());
    gdp.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&gdp));
    EXPECT_FALSE(gid.isVisible());
    // Tab in the normative graph brings the executed one back, and its activation hides the other.
    p.Key(&gdp, Qt::Key_Tab);
    ASSERT_TRUE(gid.isVisible());
    gid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&gid));
    EXPECT_FALSE(gdp.isVisible());
    // Tab again hides it; Esc in a graph window hides that window only.
    p.Key(&gid, Qt::Key_Tab);
    EXPECT_FALSE(gid.isVisible());
    p.form->N[2]->trigger();
    ASSERT_TRUE(gdp.isVisible());
    gdp.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&gdp));
    p.Key(&gdp, Qt::Key_Escape);
    EXPECT_FALSE(gdp.isVisible());
    EXPECT_TRUE(p.form->isVisible());
    p.form->N[1]->trigger();
    EXPECT_TRUE(gid.isVisible());
    p.form->N[1]->trigger();
    EXPECT_FALSE(gid.isVisible());
    // Back in the main window its keys are its own again.
    p.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.form.get()));
    EXPECT_TRUE(p.Enabled("ActionEsc"));
}

}  // namespace

namespace {

// A graph window hidden while it is the active one hands the keys on, as
// a desktop does: to the other graph window when that is shown, else to the
// main window, so that the next Tab or grave accent is not lost.
TEST(GraphWindowsInTheProgram, AHiddenActiveWindowHandsTheKeysOn) {
    Programma p;
    ASSERT_TRUE(p.active);
    graphs::TForm_GID& gid = p.okna->Form_GID();
    graphs::TForm_GDP& gdp = p.okna->Form_GDP();
    auto keyToActive = [&](Qt::Key k) {
        QWidget* w = QApplication::activeWindow();
        ASSERT_NE(w, nullptr) << "no window of the program takes the keys";
        p.Key(w, k);
    };
    // Tab shows the executed graph and Tab in it hides it: the main window
    // is active again and a third Tab shows the graph once more.
    keyToActive(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&gid));
    keyToActive(Qt::Key_Tab);
    EXPECT_FALSE(gid.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(p.form.get()));
    keyToActive(Qt::Key_Tab);
    EXPECT_TRUE(gid.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&gid));
    // Esc in a graph window gives the keys back the same way.
    keyToActive(Qt::Key_Escape);
    EXPECT_FALSE(gid.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(p.form.get()));
    // The grave accent shows the normative graph and hides it again.
    keyToActive(Qt::Key_QuoteLeft);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&gdp));
    keyToActive(Qt::Key_QuoteLeft);
    EXPECT_FALSE(gdp.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(p.form.get()));
    // A box over the executed graph, answered, gives the keys back to it.
    keyToActive(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&gid));
    {
        QMessageBox box(QMessageBox::Information, QString(), QStringLiteral("Сообщение"), QMessageBox::Ok, &gid);
        QTimer::singleShot(50, &box, [&box] { box.accept(); });
        box.exec();
    }
    EXPECT_TRUE(QTest::qWaitForWindowActive(&gid));
    keyToActive(Qt::Key_Tab);
    EXPECT_FALSE(gid.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(p.form.get()));
    // A window hidden while another one is active takes nothing from it.
    gdp.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gdp));
    p.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.form.get()));
    gdp.hide();
    QTest::qWait(20);
    EXPECT_EQ(QApplication::activeWindow(), p.form.get());
}

// Under a main window without a title bar on a screen 1080 px high (its
// free area less a panel) only the executed graph stands below the main
// window; the normative graph is always maximized.
TEST(GraphWindowsInTheProgram, PlacesOfTheGraphWindows) {
    struct Case {
        const char* what;
        bool bezZagolovka;
        int visotaEkrana;
        bool gidPodGlavnym;
    };
    const Case cases[] = {
        {"without a title bar, 1080 px", true, 1080, true},
        {"without a title bar, a lower screen", true, 1024, false},
        {"with a title bar", false, 1080, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Programma p;
        graphs::TForm_GID& gid = p.okna->Form_GID();
        graphs::TForm_GDP& gdp = p.okna->Form_GDP();
        console::RazmestitGrafiki(gid, gdp, c.bezZagolovka, QRect(0, 0, 1920, c.visotaEkrana - 40), c.visotaEkrana,
                                  700);
        EXPECT_EQ(gid.windowState().testFlag(Qt::WindowMaximized), !c.gidPodGlavnym);
        if (c.gidPodGlavnym) {
            EXPECT_EQ(gid.geometry().top(), 700);
        }
        EXPECT_TRUE(gdp.windowState().testFlag(Qt::WindowMaximized));
    }
}

}  // namespace

namespace {

// Tab, Tab brings the executed graph back where it was scrolled to: showing
// a window moves nothing, whether the normative graph was never shown (its
// scroll bars then had no range) or shown once but too short to scroll down.
TEST(GraphWindowsInTheProgram, TabTwiceKeepsTheExecutedGraphsPlace) {
    struct Case {
        const char* what;
        bool gdpPokazan;  // the normative graph shown once before
        QSize gdpRazmer;  // its window then
    };
    const Case cases[] = {
        {"the normative graph never shown", false, QSize(800, 300)},
        {"the normative graph shown once, not taller than its window", true, QSize(800, 900)},
        {"the normative graph shown once, taller than its window", true, QSize(800, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Programma p;
        ASSERT_TRUE(p.active);
        graphs::TForm_GID& gid = p.okna->Form_GID();
        graphs::TForm_GDP& gdp = p.okna->Form_GDP();
        gid.setWindowState(Qt::WindowNoState);
        gid.resize(800, 300);
        gdp.setWindowState(Qt::WindowNoState);
        gdp.resize(c.gdpRazmer);
        if (c.gdpPokazan) {
            p.Key(p.form.get(), Qt::Key_QuoteLeft);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&gdp));
            p.Key(&gdp, Qt::Key_QuoteLeft);
            ASSERT_FALSE(gdp.isVisible());
            ASSERT_EQ(gdp.VertDiapazon() > 0, c.gdpRazmer.height() < 300);
        }
        p.Key(p.form.get(), Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&gid));
        ASSERT_GT(gid.VertDiapazon(), 100);
        // Towards the afternoon and down the sheet.
        p.Key(&gid, Qt::Key_End);
        p.Key(&gid, Qt::Key_Down);
        p.Key(&gid, Qt::Key_Down);
        const int h = gid.HorzScroll()->value(), v = gid.VertScroll()->value();
        ASSERT_GT(h, 1000);
        ASSERT_EQ(v, 100);
        p.Key(&gid, Qt::Key_Tab);
        ASSERT_FALSE(gid.isVisible());
        p.Key(p.form.get(), Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&gid));
        EXPECT_EQ(gid.HorzScroll()->value(), h);
        EXPECT_EQ(gid.VertScroll()->value(), v);
        // The normative graph, shown now, stands at the same time.
        p.Key(&gid, Qt::Key_QuoteLeft);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&gdp));
        EXPECT_EQ(gdp.HorzScroll()->value(), h);
    }
}

}  // namespace
