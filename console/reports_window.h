#pragma once
// The report window "Справка": one read-only text of the report last built
// (the trains, the approaches, the running calendars), sized for its lines
// and centred on the screen; the simulation runs on while it is shown.
#include "console/platform.h"
#include "railway/stations/reports.h"

#include <QWidget>

class QPlainTextEdit;

namespace console {

class TForm_Spravka final : public QWidget {
public:
    explicit TForm_Spravka(IScreen& screen, QWidget* parent = nullptr);

    // Lines of monitor 0 at 17 pixels each.
    int StrokEkrana() const;
    // Shows the report: its caption (unless it keeps the window's), its
    // size times the screen's pixels per inch / 96, its lines.
    void Pokazat(const railway::Spravka& s);

    QPlainTextEdit* Memo1 = nullptr;

protected:
    bool event(QEvent* e) override;

private:
    IScreen& screen_;
};

}  // namespace console
