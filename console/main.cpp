// The simulator program: the start-up sequence in the current directory,
// which holds data.dat and the other files the program opens, then the
// window message loop until the main window closes.
#include "console/application.h"
#include "console/date_dialog.h"
#include "console/fonts.h"
#include "console/formation_menu.h"
#include "console/graph_windows.h"
#include "console/main_window.h"
#include "console/joined_windows.h"
#include "console/platform.h"
#include "console/qt_dialogs.h"
#include "console/settings_window.h"
#include "console/startup.h"
#include "console/task_dialog.h"
#include "railway/load.h"
#include "railway/state/messages.h"
#include "railway/savefile/save.h"
#include "railway/state/sim.h"
#include "railway/step.h"

#include <QStandardPaths>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>

int main(int argc, char* argv[]) {
    console::TApplication app(argc, argv);
    // The program ends when the main window closes, whatever else is open.
    app.setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("Молк ДНЦ"));
    console::InstallFontSubstitutes();
    console::InstallHintDelayStyle();
    console::QtDialogs dialogs;

    // 1. The five files; the first one missing ends the program.
    if (const auto missing = console::ProverkaFailov(".")) {
        dialogs.Show(railway::ErrorBox(*missing, "Ошибка!"));
        return 1;
    }

    console::QtSound sound;
    console::QtTickSource ticks;
    railway::RealDisk disk;
    auto sim = std::make_unique<railway::Sim>();
    sim->S.dialogs = &dialogs;
    sim->S.sound = &sound;
    sim->S.ticks = &ticks;
    sim->Sohr.Disk = &disk;
    // The dispatcher's messages keep the simulation running while they are
    // open; every other box holds it.
    console::DriveSimulation(dialogs, *sim);

    // 3. The main window: the failure handler installed, the random
    // generator seeded from the clock, data.dat read and the model built,
    // "Save.sav" restored (or, without one, the graph pictures deleted and
    // an empty header).
    console::QtScreen screen;
    console::WindowSettings nastr;
    console::TForm1 form(*sim, screen, nastr);
    app.OnError = [&form](const std::string& text) { form.AppError(text); };
    sim->S.defaultRandom.SetSeed(static_cast<std::uint32_t>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    const bool loaded = railway::LoadSectionFile(*sim, ".") && railway::VosstanovitSostoyanie(*sim);
    // 4. A faulty data.dat or save file has shown its message: the program
    // ends, and nothing is saved.
    if (!loaded || sim->M.Oshibka_Dannih == 1) return 1;

    // 5. The other windows, created once in their order.  A failure while
    // one is created is shown by the failure handler and start-up goes on.
    auto sozdat = [&app](const std::function<void()>& create) {
        try {
            create();
        } catch (const std::exception& e) {
            app.Report(e.what());
        }
    };
    // 1. The destination dialog of train formation.
    console::TForm_Stanz_Nazn stanzNazn;
    console::FormirovanieKonsoli formirovanie(form, stanzNazn);
    sim->Formirovanie = &formirovanie;
    // 2. The report window.
    console::TForm_Spravka spravka(screen);
    // 3. The settings: reads Molk.ini, builds the scheme and lays out the main window.
    console::TForm_Nastr nastrOkno(form, *sim, nastr,
                                   console::NaitiNastroiki(QCoreApplication::applicationDirPath().toStdString(),
                                                           QStandardPaths::writableLocation(
                                                               QStandardPaths::AppConfigLocation)
                                                               .toStdString()));
    form.Form_Nastr = &nastrOkno;
    sozdat([&nastrOkno] { nastrOkno.FormCreate(); });
    // 4. The start date.
    console::TForm_Date data(*sim);
    // 5-6. The executed and normative graphs, read from their pictures or drawn.
    std::unique_ptr<console::OknaGrafikov> grafiki;
    sozdat([&] { grafiki = std::make_unique<console::OknaGrafikov>(form, *sim, nastr); });
    // 7. The speed charts.
    graphs::TForm_Speed speed(*sim, console::EkranDlyaGrafikov(screen));
    sozdat([&speed] { speed.FormCreate(); });
    console::PodklyuchitSpeed(form, speed);
    if (grafiki) grafiki->IsklyuchatOkno(&speed);
    // 8. The duty-officer task dialog.
    console::TForm_Zadan_DSP zadan_dsp(form, *sim, screen);
    // 9. The driver order dialog.
    console::TForm_Zadan_Mash zadanMash(*sim);
    console::PodklyuchitZadanMash(form, zadanMash);
    console::PodklyuchitSpravka(form, *sim, spravka);

    // 6-7. The clock: at once from the restored time, or after the start
    // date has been chosen.
    if (railway::EstSohr(*sim))
        railway::StartClock(*sim);
    else
        data.exec();

    // 8. The message loop, which shows the main window.
    form.OnClosed = [] { QCoreApplication::quit(); };
    console::PokazatGlavnoeOkno(form);
    return QApplication::exec();
}
