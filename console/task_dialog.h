#pragma once
// The duty-officer task dialog: the dispatcher tells the duty officer of
// one of the stations 1, 3, 5, 7 and 12 to receive, send off or pass a
// train on a track (at Ульт-Ягун also towards or from one of its two
// directions), sees the station's current tasks and can cancel them all.
// Shift with the station's F-key, or a right click on the station, sets it
// up for that station and shows it.
//
// The window only collects the choice: the checks and the storing of a
// task are the railway library's (railway/stations/task_dialog.h,
// railway/stations/task_checks.h).  It is modeless and always on top, created once
// and kept; every dispatcher's message closes it.
#include "console/platform.h"
#include "railway/stations/dispatcher.h"
#include "railway/state/sim.h"
#include "railway/stations/task_dialog.h"

#include <QDialog>
#include <QPointer>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace console {

class TForm1;

class TForm_Zadan_DSP final : public QDialog, public railway::IZadanDSP {
public:
    // Creates the dialog and connects it: the main window's Shift presses
    // and right clicks open it, the simulation closes and refreshes it.
    TForm_Zadan_DSP(TForm1& form, railway::Sim& sim, IScreen& screen);
    ~TForm_Zadan_DSP() override;

    // Sets the dialog up for station n (1, 3, 5, 7 or 12) and shows it.
    void Otkrit(int n);
    // The set-up alone (title, track and operation buttons, the direction
    // panel, width and positions, centred on the screen).
    void Nastroit(int n);
    // The track code of the checked track button for the station, 0 none.
    int Vspom1() const;
    // Rebuilds the list of current tasks.
    void FormShow();

    // railway::IZadanDSP
    void Zakrit() override;
    void Obnovit() override;
    // A message box that came while the dispatcher was filling the dialog in
    // closes it as every message does; once the box is answered (and any box
    // open under it) the dialog comes back as he left it: the same station,
    // operation, direction and track, with the list of tasks read anew.  It
    // does not come back when the dispatcher has turned to the driver order
    // dialog meanwhile, or the main window is gone.  A dialog that was not open when the
    // message came (its own OK and "Отмена" hide it before their messages:
    // the task is handed in) is not brought back.
    void ZakritDlyaSoobsheniya() override;

    // The handlers.
    void ButtonOkClick();
    void ButtonOtmenaClick();
    void ButtonCloseClick();
    void ActionEscExecute();

    int Tag = 0;  // the station the dialog is set up for

    // The components.
    QWidget* Panel1 = nullptr;  // the track buttons
    QWidget* Panel2 = nullptr;  // the operations
    QWidget* Panel3 = nullptr;  // the direction at Ульт-Ягун
    QWidget* Panel4 = nullptr;  // the three buttons
    QRadioButton* RadioButtonPriemCh = nullptr;
    QRadioButton* RadioButtonOtprCh = nullptr;
    QRadioButton* RadioButtonProhCh = nullptr;
    QRadioButton* RadioButtonPriemNCh = nullptr;
    QRadioButton* RadioButtonOtprNCh = nullptr;
    QRadioButton* RadioButtonProhNCh = nullptr;
    // RadioButton8, 6, 4, 2, 1, 3, 5, 7, 9, 11, 13, top to bottom.
    std::array<QRadioButton*, railway::kKnopokPuti> Puti{};
    QRadioButton* RadioButtonStorNijn = nullptr;
    QRadioButton* RadioButtonStorNoyab = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* ButtonOtmena = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonClose = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void RadioButtonPriemChClick();
    void RadioButtonOtprChClick();
    void RadioButtonStorNijnClick();
    void RadioButtonStorNoyabClick();
    railway::Operaciya VibrannayaOperaciya() const;
    void Vernut();

    TForm1& form_;
    railway::Sim& sim_;
    IScreen& screen_;
    QTimer* hint_ = nullptr;  // the cancel button's hint after half a second
    bool vernut_ = false;     // closed by a message box: to be brought back
    QPointer<QWidget> zhdat_; // the box it waits for to be answered
};

}  // namespace console
