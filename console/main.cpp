// The simulator program: starts the dispatcher console in the current
// directory, which holds data.dat and the other files the program opens.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Молк ДНЦ"));
    QMessageBox::information(nullptr, QStringLiteral("Молк ДНЦ"), QStringLiteral("Молк ДНЦ"));
    return 0;
}
