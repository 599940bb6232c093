#pragma once
// The program's application object: every fault that leaves an event
// handler (the clock timer, keys, the mouse, the dialogs, any window's
// event) is caught where Qt dispatches the event and handed to the failure
// handler, instead of ending the program.
#include <QApplication>

#include <functional>
#include <string>

namespace console {

class TApplication final : public QApplication {
public:
    TApplication(int& argc, char** argv);

    // The failure handler (the main window's AppError); without one the
    // fault's text goes to the error output and the event is dropped.
    std::function<void(const std::string& text)> OnError;

    bool notify(QObject* receiver, QEvent* e) override;

    // Hands a fault caught elsewhere (start-up's window creation) to the
    // failure handler.
    void Report(const std::string& text);
};

}  // namespace console
