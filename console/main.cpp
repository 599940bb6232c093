// The simulator program: starts the dispatcher console in the current
// directory, which holds data.dat and the other files the program opens.
#include "console/fonts.h"
#include "console/formation_menu.h"
#include "console/graph_windows.h"
#include "console/main_window.h"
#include "console/okna.h"
#include "console/platform.h"
#include "console/qt_dialogs.h"
#include "console/task_dialog.h"
#include "railway/load.h"
#include "railway/sim.h"
#include "railway/step.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Молк ДНЦ"));
    console::InstallFontSubstitutes();

    console::QtDialogs dialogs;
    console::QtSound sound;
    console::QtTickSource ticks;
    auto sim = std::make_unique<railway::Sim>();
    sim->S.dialogs = &dialogs;
    sim->S.sound = &sound;
    sim->S.ticks = &ticks;
    // The dispatcher's messages keep the simulation running while they are open.
    dialogs.SetStepDriver([&sim] { railway::Timer1Timer(*sim); });

    // data.dat of the current directory, found without regard to case; a
    // data error has shown its message and ends the program.
    if (!railway::LoadSectionFile(*sim, ".")) return 1;

    console::QtScreen screen;
    console::WindowSettings nastr;
    console::TForm1 form(*sim, screen, nastr);
    // The other windows, created once in their order and kept hidden.
    console::TForm_Stanz_Nazn stanzNazn;
    console::FormirovanieKonsoli formirovanie(form, stanzNazn);
    sim->Formirovanie = &formirovanie;
    console::TForm_Spravka spravka(screen);
    // The window is laid out and the scheme built from Molk.bmp once, before
    // the clock starts.
    form.ProrisMnemoshemi();
    // The executed and normative graphs, read from their pictures or drawn.
    console::OknaGrafikov grafiki(form, *sim, nastr);
    graphs::TForm_Speed speed(*sim, console::EkranDlyaGrafikov(screen));
    speed.FormCreate();
    console::PodklyuchitSpeed(form, speed);
    grafiki.IsklyuchatOkno(&speed);
    // After the speed charts: the duty-officer task dialog, then the driver orders.
    console::TForm_Zadan_DSP zadan_dsp(form, *sim, screen);
    console::TForm_Zadan_Mash zadanMash(*sim);
    console::PodklyuchitZadanMash(form, zadanMash);
    console::PodklyuchitSpravka(form, *sim, spravka);
    railway::StartClock(*sim);
    form.show();
    return QApplication::exec();
}
