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
// the steps when a step raises it.
#include "railway/services.h"

#include <QMessageBox>

#include <functional>
#include <memory>

class QWidget;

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
    // clock timer's handler); without one no steps run under any box.
    void SetStepDriver(std::function<void()> step) { step_ = std::move(step); }
    bool Show(const railway::BoxRequest& box) override;

private:
    QWidget* parent_;
    std::function<void()> step_;
};

}  // namespace console
