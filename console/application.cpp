#include "console/application.h"

#include <exception>
#include <iostream>

namespace console {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void TApplication::Report(const std::string& text) {
    if (OnError) {
        OnError(text);
        return;
    }
    std::cerr << text << '\n';
}

bool TApplication::notify(QObject* receiver, QEvent* e) {
    std::string fault;
    try {
        return QApplication::notify(receiver, e);
    } catch (const std::exception& ex) {
        fault = ex.what();
    } catch (...) {
        fault = "Неизвестная программная ошибка";
    }
    // The handler must not let a fault of its own out of the event loop.
    try {
        Report(fault);
    } catch (...) {
        std::cerr << fault << '\n';
    }
    return false;
}

}  // namespace console
