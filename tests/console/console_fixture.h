#pragma once
// The main window of a window test: a simulation of its own with the small
// test section or the built-in one, the section's panel bitmap, the scheme
// built on it, the window shown and active, and the clock running.
#include "console/main_window.h"
#include "console/platform.h"
#include "railway/scheme/bmp4.h"
#include "railway/builtin_fixture.h"
#include "railway/step.h"
#include "railway/test_section.h"

#include <QTest>

#include <memory>

namespace console_test {

enum class Uchastok {
    Testovyi,    // the small test section, build/test_panel/Molk.bmp
    Vstroennyi,  // the built-in section, build/run/data.dat and Molk.bmp
};

struct OknoPulta {
    // The settings are the settings window's controls as the test wants
    // them; the boxes are recorded in `dialogs`.
    explicit OknoPulta(Uchastok u = Uchastok::Testovyi, const console::WindowSettings& n = {}) : nastr(n) {
        sim.S.ticks = &ticks;
        sim.S.dialogs = &dialogs;
        const bool vstroennyi = u == Uchastok::Vstroennyi;
        loaded = vstroennyi ? railway::testing::LoadBuiltinSection(sim) : railway::testing::LoadTestSection(sim);
        panelRead = railway::ReadBmp4File(vstroennyi ? MOLK_BINARY_DIR "/run/Molk.bmp"
                                                     : MOLK_BINARY_DIR "/test_panel/Molk.bmp",
                                          panel);
        form = std::make_unique<console::TForm1>(sim, screen, nastr);
        form->ProrisMnemoshemi(panel);
        form->show();
        form->activateWindow();
        active = QTest::qWaitForWindowActive(form.get());
        // Counted after the form's own connection, so a counted event has
        // already run the form's step.
        QObject::connect(&form->Timer1, &QTimer::timeout, [this] { ++timerEvents; });
        railway::StartClock(sim);
    }
    bool Ready() const { return loaded && panelRead && active; }
    // 100 ms of real time pass, and the clock timer has had its events:
    // while it runs, at least one of them after the tick moved (a loaded
    // machine may not give the process its 15 ms in time).
    void RealTenth() {
        ticks.now += 100;
        const long before = timerEvents;
        QTest::qWait(15);
        for (int i = 0; i < 1000 && form->Timer1.isActive() && timerEvents == before; ++i) QTest::qWait(5);
    }
    long timerEvents = 0;

    railway::ManualTicks ticks{1000};
    railway::RecordingDialogs dialogs;
    railway::Sim sim;
    console::FixedScreen screen{{QSize(1920, 1080)}};
    console::WindowSettings nastr;
    railway::Raster panel;
    bool loaded = false, panelRead = false, active = false;
    // Last, so that it goes before the simulation it works on.
    std::unique_ptr<console::TForm1> form;
};

}  // namespace console_test
