#pragma once
// The executed-movement and normative graph windows of the program: created
// once at start-up in their place among the program's windows, connected to
// the train step through the main window's graph fan-out, to Tab and the
// grave-accent key and the menu items "ГИД" and "НГДП", to the wheel, and
// placed under a main window without a title bar.
#include "console/main_window.h"
#include "graphs/form_gdp.h"
#include "graphs/form_gid.h"
#include "graphs/graphs_connection.h"

#include <filesystem>
#include <memory>

namespace console {

// The places of the graph windows on a screen of the given full height
// whose free area is ekran: the executed graph under the main window when
// that window has no title bar ("Окно схемы без заголовка") and the screen
// is at least 1080 px high, otherwise maximized; the normative graph always
// maximized.
void RazmestitGrafiki(graphs::OknoGrafika& gid, graphs::OknoGrafika& gdp, bool bezZagolovka, QRect ekran,
                      int visotaEkrana, int visotaGlavnogo);

class OknaGrafikov {
public:
    // The pictures are read from (and written to) papka.
    OknaGrafikov(TForm1& form, railway::Sim& sim, WindowSettings& nastr, const std::filesystem::path& papka = ".");
    ~OknaGrafikov();
    OknaGrafikov(const OknaGrafikov&) = delete;
    OknaGrafikov& operator=(const OknaGrafikov&) = delete;

    graphs::TForm_GID& Form_GID() { return *gid_; }
    graphs::TForm_GDP& Form_GDP() { return *gdp_; }
    // Activating a graph window also hides this one (the speed charts).
    void IsklyuchatOkno(QWidget* w);

private:
    TForm1& form_;
    std::unique_ptr<graphs::TForm_GID> gid_;
    std::unique_ptr<graphs::TForm_GDP> gdp_;
    std::unique_ptr<graphs::SvyazGrafikov> svyaz_;
};

}  // namespace console
