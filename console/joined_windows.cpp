#include "console/joined_windows.h"

#include "console/console_controls.h"

#include <QApplication>
#include <QStyle>

namespace console {

graphs::EkranGrafikov EkranDlyaGrafikov(IScreen& screen) {
    graphs::EkranGrafikov e;
    const std::vector<QSize> m = screen.Monitors();
    if (!m.empty()) e.monitor0 = m.front();
    e.frame = screen.FrameWidth();
    e.caption = screen.CaptionHeight();
    e.scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return e;
}

void PodklyuchitSpeed(TForm1& form, graphs::TForm_Speed& speed) {
    form.Grafiki.graphs.push_back(&speed);
    form.Pult->Form_Speed = &speed;
    TPult* pult = form.Pult.get();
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
    pult->PodklyuchitDialog(&dialog);
}

void PodklyuchitSpravka(TForm1& form, railway::Sim& sim, TForm_Spravka& spravka) {
    form.Pult->PodklyuchitDialog(&spravka);
    auto menu = [&form] { form.Image_mnemMouseMove(Qt::NoModifier, 20, 20); };
    // Alt+F1..F3 act from every window of the program, as the main window's
    // keys do.
    for (QAction* a : {form.N19, form.N20, form.N28}) a->setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(form.N19, &QAction::triggered, &spravka, [&sim, &spravka, menu] {
        menu();
        spravka.Pokazat(railway::Spravka_Po_Sostavam(sim, spravka.StrokEkrana()));
    });
    QObject::connect(form.N20, &QAction::triggered, &spravka, [&sim, &spravka, menu] {
        menu();
        spravka.Pokazat(railway::Spravka_Po_Podhodam(sim, spravka.StrokEkrana()));
    });
    QObject::connect(form.N28, &QAction::triggered, &spravka, [&sim, &spravka, menu] {
        menu();
        std::vector<railway::Kalendar> kalendari;
        spravka.Pokazat(railway::Grafiki_Kursirovaniya(sim, spravka.StrokEkrana(), kalendari));
        railway::Proverka_Odnogo_Dnya(sim, kalendari);
    });
}

}  // namespace console
