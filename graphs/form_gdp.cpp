#include "graphs/form_gdp.h"

#include "graphs/picture16.h"
#include "railway/scheme/bmp4.h"
#include "railway/common/files.h"
#include "railway/sheets/graph_files.h"
#include "railway/sheets/normative_threads.h"

namespace graphs {

TForm_GDP::TForm_GDP(railway::Sim& s, TForm_GID& gid, std::filesystem::path papka, QWidget* parent)
    : OknoGrafika(s, gid.Geometriya, std::move(papka), parent), holst_(Image_GDP) {
    setWindowTitle(QStringLiteral("Нормативный график движения поездов"));
    const int w = railway::kShirinaLista, h = List.Vich_Visoti(0, 4);
    if (auto r = railway::ChitatKartinku4(Papka, railway::kFailGDP, w, h)) {
        // The cache holds the timetable: the blocks are not read at all.
        Image_GDP = FromRaster(*r);
        Zagrujen_GDP = true;
    } else {
        Image_GDP = QImage(w, h, QImage::Format_RGB32);
        Image_GDP.fill(VgaRgb(railway::kVgaWhite));
        railway::RisPustGIDiGDP(sim, List, holst_, 4);
        // Freight first, so that the passenger threads lie over them.
        for (int kat : {2, 3, 0, 1}) railway::Ris_Nit_GDP(sim, List, holst_, kat);
        holst_.End();
    }
    // The two windows scroll together.
    Para = &gid;
    gid.Para = this;
    Obnovit();
}

TForm_GDP::~TForm_GDP() { holst_.End(); }

bool TForm_GDP::IzmenilasKartinka() {
    holst_.End();
    return holst_.TakeChanged();
}

std::optional<railway::OtkazZapisi> TForm_GDP::Zapis_GDP_Esli_Net() {
    if (railway::FileExistsNoCase(Papka, railway::kFailGDP)) return std::nullopt;
    holst_.End();
    return railway::ZapisatRisunok(sim, Papka, railway::kFailGDP, railway::WriteBmp4(ToRaster(Image_GDP)));
}

QString TForm_GDP::TekstDlya(QPoint p) {
    return QString::fromStdString(railway::PodskazkaGDP(sim, List, {p.x(), p.y()}));
}

}  // namespace graphs
