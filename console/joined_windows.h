#pragma once
// The console's other windows joined to the main window: the speed charts
// among the train graphs and behind the backslash key, the driver order
// dialog behind the station buttons, the reports behind "Справка...".
#include "console/driver_order_dialog.h"
#include "console/main_window.h"
#include "console/platform.h"
#include "console/reports_window.h"
#include "graphs/speed_charts.h"

namespace console {

// The screen as the graph windows are sized by it.
graphs::EkranGrafikov EkranDlyaGrafikov(IScreen& screen);

// The speed charts: drawn by the train step through the main window's
// fan-out, shown and hidden by the backslash key, scrolled by the wheel
// while active; when active the other graph windows hide and the main
// window's navigation keys do not act.
void PodklyuchitSpeed(TForm1& form, graphs::TForm_Speed& speed);

// The driver order dialog: opened by Shift with the F-key (or the right
// click) of the stations without the task dialog; it closes the task
// dialog when it shows; while active the main window's navigation keys, Tab
// and the grave-accent key do not act; closed, it hands the focus to a
// shown graph window.
void PodklyuchitZadanMash(TForm1& form, TForm_Zadan_Mash& dialog);

// The reports "по составам", "по подходам" and "по графикам курсирования"
// (Alt+F1, Alt+F2, Alt+F3): the menu bar folds away, the report is built
// from the state of the moment and shown; after the running calendars the
// same-day check of the plan.  While the window is active the main window's
// navigation keys, Tab and the grave-accent key do not act.
void PodklyuchitSpravka(TForm1& form, railway::Sim& sim, TForm_Spravka& spravka);

}  // namespace console
