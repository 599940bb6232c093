#include "console/okna.h"

#include "console/console_controls.h"

#include <QApplication>
#include <QStyle>

namespace console {

graphs::EkranGrafikov EkranDlyaGrafikov(IScreen& screen) {
    graphs::EkranGrafikov e;
    const std::vector<QSize> m = screen.Monitors();
    // With no monitor listed, monitor0 keeps the default that EkranGrafikov gives it.
    if (!m.empty()) e.monitor0 = m.front();
    e.frame = screen.FrameWidth();
    e.caption = screen.CaptionHeight();
    e.scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return e;
}

void PodklyuchitSpeed(TForm1& form, graphs::TForm_Speed& speed) {
    // A second call for the same form would list the charts twice.
    form.Grafiki.graphs.push_back(&speed);
    form.Pult->Form_Speed = &speed;
    TPult* pult = form.Pult.get();
    // Form_GID and Form_GDP are read at each activation, so a graph window assigned after this
    // call is hidden too.
    speed.OnActivate = [pult] {
        for (QWidget* w : {pult->Form_GID, pult->Form_GDP})
            if (w && w->isVisible()) w->hide();
        pult->OtklGorKlav();
    };
    form.AddWheelWindow(&speed, [&speed] { speed.ActionUpExecute(); }, [&speed] { speed.ActionDownExecute(); });
}

void PodklyuchitZadanMash(TForm1& form, TForm_Zadan_Mash& dialog) {
    form.Form_Zadan_Mash = &dialog;
    TPult* pult = form.Pult.get();
    pult->OtkrZadanMash = [&dialog](int stanz) { dialog.Pokazat(stanz); };
    dialog.ZakritZadanDSP = [&form] {
        if (form.Form_Zadan_DSP && form.Form_Zadan_DSP->isVisible()) form.Form_Zadan_DSP->close();
    };
    dialog.OnActivate = [pult] {
        pult->OtklGorKlav();
        pult->EnableTabTilda(false);
    };
    dialog.OnClose = [pult] {
        pult->EnableTabTilda(true);
        for (QWidget* w : {pult->Form_GID, pult->Form_GDP})
            if (w && w->isVisible()) {
                w->activateWindow();
                w->setFocus(Qt::OtherFocusReason);
                break;
            }
    };
}

}  // namespace console
