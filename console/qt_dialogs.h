#pragma once
// The console's message boxes: the railway library's IDialogs shown as
// QMessageBox.  The standard error dialog is a critical box captioned with
// the application's title and one OK button; a system-modal box is modal to
// the whole application and stays on top of every window.
#include "railway/services.h"

#include <QMessageBox>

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
    bool Show(const railway::BoxRequest& box) override;

private:
    QWidget* parent_;
};

}  // namespace console
