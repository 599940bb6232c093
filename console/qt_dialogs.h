#pragma once
// The console's message boxes: the railway library's IDialogs shown as
// QMessageBox.  The standard error dialog is a critical box captioned with
// the application's title and one OK button; a system-modal box is modal to
// the whole application and stays on top of every window.
//
// A dispatcher's message does not stop the simulation: while such a box is
// open (BoxRequest::stepsRunUnder, also the other boxes of the dispatcher's
// own actions, which return to real speed first) its own timer keeps
// calling the step driver, because the clock timer whose handler opened the
// box is not fired again until the handler returns.  Every other box holds
// the steps while it is open, wherever it was raised: the clock timer and
// the timers of the boxes under it then run no step (StepsHeld).  A box that
// would keep the steps running, opened over a holding box, runs none
// either: the section stays held until the holding box is answered.  Once
// the last holding box is answered the steps go on at the pace they had,
// and the time the box held them is not made up.
#include "railway/common/services.h"

#include <QMessageBox>

#include <functional>
#include <memory>

class QWidget;

namespace railway {
struct Sim;
}

namespace console {

// The box for one request, set up but not shown.
std::unique_ptr<QMessageBox> MakeMessageBox(const railway::BoxRequest& box, QWidget* parent = nullptr);

// True when the button the user chose counts as OK or Yes.
bool IsAffirmative(QMessageBox::StandardButton b);

class QtDialogs final : public railway::IDialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    // What runs the simulation under a box that keeps the steps running (the
    // clock timer's handler), and what drops the steps owed once the last
    // box holding them is answered; without a driver no steps run under any
    // box.
    void SetStepDriver(std::function<void()> step, std::function<void()> dropOwed = {}) {
        step_ = std::move(step);
        dropOwed_ = std::move(dropOwed);
    }
    bool Show(const railway::BoxRequest& box) override;

private:
    QWidget* parent_;
    std::function<void()> step_;
    std::function<void()> dropOwed_;
};

// The simulation's own step driver under the boxes: the clock timer's
// handler, and the drop of the steps owed when a holding box is answered.
void DriveSimulation(QtDialogs& dialogs, railway::Sim& sim);

// True while a box that holds the steps is open, whatever boxes are open
// under it or over it: no timer may run a simulation step then.
bool StepsHeld();

}  // namespace console
