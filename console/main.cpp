// The simulator program: starts the dispatcher console in the current
// directory, which holds data.dat and the other files the program opens.
#include "console/qt_dialogs.h"
#include "railway/load.h"
#include "railway/sim.h"

#include <QApplication>
#include <QMainWindow>

#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Молк ДНЦ"));

    console::QtDialogs dialogs;
    auto sim = std::make_unique<railway::Sim>();
    sim->S.dialogs = &dialogs;

    // data.dat of the current directory, found without regard to case; a
    // data error has shown its message and ends the program.
    if (!railway::LoadSectionFile(*sim, ".")) return 1;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Молк ДНЦ"));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
