#pragma once
// The start-date dialog "Текущая дата": the calendar day on which a fresh
// simulation (one without a save file) begins.  Shown modally once by
// start-up; Enter, Esc and the close box all close it, and its hiding
// checks the day, sets the date, draws the empty executed graph for it and
// starts the clock at 00:00:00.0.
#include "railway/state/sim.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace console {

class TForm_Date final : public QDialog {
public:
    explicit TForm_Date(railway::Sim& sim, QWidget* parent = nullptr);

    QLineEdit* Edit_Den;
    QComboBox* ComboBox_Mes;

    // All the dialog's work, whenever it is hidden: the day's checks with
    // their warnings, the date, the empty graph and the clock started.
    void FormHide();

protected:
    void hideEvent(QHideEvent* e) override;

private:
    railway::Sim& sim_;
    bool done_ = false;
};

// Days of a month by its index in the list (0..11); 31 when none is
// selected (-1).  No leap years.
int DneiMesyaca(int index);

}  // namespace console
