#pragma once
// The console's other windows joined to the main window: the speed charts
// among the train graphs and behind the backslash key, ...
#include "console/main_window.h"
#include "console/platform.h"
#include "graphs/speed_charts.h"

namespace console {

// The screen as the graph windows are sized by it.
graphs::EkranGrafikov EkranDlyaGrafikov(IScreen& screen);

// The speed charts: drawn by the train step through the main window's
// fan-out, shown and hidden by the backslash key, scrolled by the wheel
// while active; when active the other graph windows hide and the main
// window's navigation keys do not act.
void PodklyuchitSpeed(TForm1& form, graphs::TForm_Speed& speed);

}  // namespace console
