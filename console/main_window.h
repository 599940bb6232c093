#pragma once
// The main window: the mnemonic scheme with the clock picture over its top
// and the 32 console buttons over its lower edge, the automatic main menu,
// scrolling of a scheme larger than the screen, the scheme clicks that pick
// a station, and the clock timer that drives the simulation steps.
#include "console/platform.h"
#include "console/raster_view.h"
#include "console/window_layout.h"
#include "railway/state/clock.h"
#include "railway/state/sim.h"
#include "railway/state/train_graphs.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;

namespace console {

class TPult;

// The settings window's controls that the main window reads.
struct WindowSettings {
    int SpinEdit_Vid = 1;                   // scheme view, 1-based
    bool CheckBox_Bez_Zagol = false;        // "Окно схемы без заголовка"
    bool CheckBox_Ne_skrivat_menu = true;   // "Не скрывать главное меню"
    bool CheckBox_Pokaz_Knopki = true;      // "Показывать кнопки управления"
    bool CheckBox_Vse_Tochki = false;       // every block section drawn on the stretches
};

class TForm1 final : public QMainWindow, public railway::IPaceView {
public:
    TForm1(railway::Sim& sim, IScreen& screen, WindowSettings& nastr, QWidget* parent = nullptr);
    ~TForm1() override;

    // Sizes and places the window for the selected view and the monitors,
    // lays out the buttons, builds the scheme from the panel bitmap and
    // prepares the menu bar.  Called once at start-up; the first form loads
    // "Molk.bmp" from the current directory into Image_Zagr.
    void ProrisMnemoshemi();
    void ProrisMnemoshemi(const railway::Raster& panel);

    // The automatic menu: shown while the mouse is at the top of the scheme,
    // hidden when it moves below the menu height.  Other windows call it
    // with a y below the bar to make the menu disappear.
    void Image_mnemMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    // A click on the scheme: the left button selects the station under the
    // point, the right one opens its dialog; other buttons do nothing.
    void Image_mnemMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // The release of the mouse on the scheme and of a key in the window.
    void Image_mnemMouseUp();
    void FormKeyUp();
    // The station (1..S) whose area on the scheme holds the point, 0 none.
    int StanzNaSheme(int x, int y) const;

    // The application-wide look at every event: the mouse wheel scrolls the
    // active window.  Never consumes the event.
    bool AppMessage(QObject* receiver, QEvent* e);
    // A graph window scrolled by the wheel while it is active.
    void AddWheelWindow(QWidget* window, std::function<void()> up, std::function<void()> down);

    // The arrow keys: jump to an edge of a scheme larger than the screen.
    void ActionRightExecute();
    void ActionLeftExecute();
    void ActionUpExecute();
    void ActionDownExecute();

    void N9Click();   // minimize
    void N10Click();  // close
    // "Настройки": shows the settings window.
    void N6Click();
    // "О программе": the About box.
    void N18Click();

    // FormClose: the station highlight off, then (unless the data were
    // faulty) the state saved as the autosave saves it and the graph
    // pictures of the close.  When a file cannot be written (or the state
    // does not fit the file) the box says so and asks; the window stays
    // open unless the user chooses to leave without it.
    void FormClose(QCloseEvent* e);
    // The window has closed for good: the program is ending (the other
    // windows then close without doing their own closing work).
    bool Zakryto = false;
    // AppError: the failure handler for a fault that left an event handler.
    void AppError(const std::string& text);
    // Runs once the window has closed (the program ends then).
    std::function<void()> OnClosed;

    // The settings window's effects on this window: the hints of the
    // console buttons, and the permanent main menu switched while the
    // clock runs in a window with a border (the window grows or shrinks by
    // the menu bar's height).
    void PokazPodskazki(bool on);
    void PostoyannoeMenu(bool on);
    // The settings window, which "Настройки" shows.
    QWidget* Form_Nastr = nullptr;

    // The clock timer follows the pace of the simulation.
    void PaceChanged(bool running, const std::string& label) override;
    // Copies the changed parts of the scheme and the clock to the screen.
    void ObnovitKartinki();

    // The key binding handler of station n's F-key (n = 1..12), which the
    // scheme click calls; set by the station buttons.
    std::function<void(int station)> StationKey;
    // The duty-officer task dialog and the driver order dialog, which a
    // right click gives the keyboard focus while the buttons are hidden.
    QWidget* Form_Zadan_DSP = nullptr;
    QWidget* Form_Zadan_Mash = nullptr;

    // State the other parts of the console share with this window.
    std::uint8_t Knopka_Najata = 0;  // the press latch
    std::uint8_t Otkr_Zadan = 0;     // 1 while a right click opens a station's dialog
    int Vis_Menu = 0;                // height of the menu bar, 0 until the first layout
    int Dva_Monitora = 0;
    int Verh_Knopok = 0, Verh_Knopok2 = 0;
    bool MenuShown() const;
    bool HasBorder() const { return geom_.border; }
    const WindowGeometry& Geometry() const { return geom_; }
    QSize OuterSize() const { return outer_; }

    // The components.
    railway::Raster Image_Zagr;  // the panel bitmap "Molk.bmp"
    railway::Raster Image2;      // the element atlas
    RasterView* Image_mnem = nullptr;
    RasterView* Image_Clock = nullptr;
    QLabel* Label_pause = nullptr;
    std::array<QPushButton*, kKnopkiMax + 1> Knopki{};  // by number; 0, 4 and 9 empty
    QPushButton* Button_Podsvet = nullptr;               // Knopki[29]
    std::array<QAction*, 11> N{};                        // the top menu items N1..N10 (N[0] unused)
    QMenu* MenuSpravka = nullptr;                        // N3
    QMenu* MenuFormir = nullptr;                         // N5, the train formation commands
    QMenu* MenuHelp = nullptr;                           // N7
    QAction *N19 = nullptr, *N20 = nullptr, *N28 = nullptr, *N18 = nullptr;
    QAction *ActionRight = nullptr, *ActionLeft = nullptr, *ActionUp = nullptr, *ActionDown = nullptr;
    QScrollArea* Scroll = nullptr;
    QWidget* Klient = nullptr;  // the client area's contents, scrolled as one
    QTimer Timer1;              // the clock timer
    std::unique_ptr<QWidget> Chern_Forma;
    // The console controls: key bindings, buttons and the press latch's releases.
    std::unique_ptr<TPult> Pult;
    // The train graphs as the simulation sees them: one fan-out to every
    // graph window (sim.S.graphs while this window lives).
    railway::TrainGraphsFanout Grafiki;

protected:
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateMenu();
    void CreateButtons();
    void UpdateMenuBar();
    void MoveAll(int dy);
    void IzmenitVisotu(int dy);
    void PadMenu();

    railway::Sim& sim_;
    IScreen& screen_;
    WindowSettings& nastr_;
    WindowGeometry geom_;
    QSize outer_;
    bool laidOut_ = false;
    int vid_ = 1;  // the scheme view in use
    QTimer refresh_;
    struct WheelWindow {
        QPointer<QWidget> window;  // a window destroyed before this one is passed over
        std::function<void()> up, down;
    };
    std::vector<WheelWindow> wheel_;
    QRgb labelFon_ = 0;
};

}  // namespace console
