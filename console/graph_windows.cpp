/*
 * Creates the two graph windows, places them and hooks them into the main window. The constructor
 * registers raw pointers with the form and its Pult, and the destructor takes back the graph link
 * and the window pointers.
 */
#include "console/graph_windows.h"

#include "console/console_controls.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace console {

void RazmestitGrafiki(graphs::OknoGrafika& gid, graphs::OknoGrafika& gdp, bool bezZagolovka, QRect ekran,
                      int visotaEkrana, int visotaGlavnogo) {
    // The full height is tested, not the free area: a 1080 px screen with a taskbar still
    // qualifies.
    gid.Razmestit(bezZagolovka && visotaEkrana >= 1080, ekran, visotaGlavnogo);
    gdp.Razmestit(false, ekran, visotaGlavnogo);
}

OknaGrafikov::OknaGrafikov(TForm1& form, railway::Sim& sim, WindowSettings& nastr, const std::filesystem::path& papka)
    : form_(form) {
    // The order is needed: gdp_ takes the first window and svyaz_ takes both.
    gid_ = std::make_unique<graphs::TForm_GID>(sim, papka);
    gdp_ = std::make_unique<graphs::TForm_GDP>(sim, *gid_, papka);
    svyaz_ = std::make_unique<graphs::SvyazGrafikov>(*gid_, *gdp_);
    form.Grafiki.graphs.push_back(svyaz_.get());

    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a screen the height is 0, so the placement under the main window is not chosen.
    RazmestitGrafiki(*gid_, *gdp_, nastr.CheckBox_Bez_Zagol, s ? s->availableGeometry() : QRect(),
                     s ? s->geometry().height() : 0, form.frameGeometry().height());
    for (graphs::OknoGrafika* w : {static_cast<graphs::OknoGrafika*>(gid_.get()), static_cast<graphs::OknoGrafika*>(gdp_.get())}) {
        // Pult is looked up at each key press.
        w->OtklGorKlav = [&form] {
            if (form.Pult) form.Pult->OtklGorKlav();
        };
        form.AddWheelWindow(w, [w] { w->ActionUpExecute(); }, [w] { w->ActionDownExecute(); });
    }
    if (form.Pult) {
        form.Pult->Form_GID = gid_.get();
        form.Pult->Form_GDP = gdp_.get();
        if (form.Pult->Form_Speed) IsklyuchatOkno(form.Pult->Form_Speed);
    }
}

OknaGrafikov::~OknaGrafikov() {
    auto& g = form_.Grafiki.graphs;
    // Must come before the members are freed, or the form would keep a dangling pointer.
    g.erase(std::remove(g.begin(), g.end(), svyaz_.get()), g.end());
    if (form_.Pult) {
        // Cleared only if it still points to this object's window.
        if (form_.Pult->Form_GID == gid_.get()) form_.Pult->Form_GID = nullptr;
        if (form_.Pult->Form_GDP == gdp_.get()) form_.Pult->Form_GDP = nullptr;
    }
}

void OknaGrafikov::IsklyuchatOkno(QWidget* w) {
    gid_->Skryvaemye.push_back(w);
    gdp_->Skryvaemye.push_back(w);
}

}  // namespace console
