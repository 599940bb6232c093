#pragma once
// TForm_GDP, "Нормативный график движения поездов": the timetable of the
// section as train threads on the normative sheet, drawn once and kept in
// "GDP.bmp" as its cache, with the time line; it scrolls in step with the
// executed graph.
#include "graphs/form_gid.h"
#include "graphs/qt_canvas.h"
#include "graphs/graph_window.h"
#include "railway/sheets/graph_files.h"

#include <QImage>

#include <filesystem>
#include <optional>

namespace graphs {

class TForm_GDP final : public OknoGrafika {
public:
    // Reads "GDP.bmp" of papka when it is whole and of the sheet's size;
    // otherwise draws the sheet and the four timetable blocks.  The sheet's
    // geometry is the executed-graph window's.
    TForm_GDP(railway::Sim& sim, TForm_GID& gid, std::filesystem::path papka = ".", QWidget* parent = nullptr);
    ~TForm_GDP() override;

    QImage Image_GDP;  // RGB32 in the 16 standard colours
    railway::IGrafHolst& Canvas_GDP() { return holst_; }
    bool Zagrujen_GDP = false;  // read from its file at creation

    QSize RazmerLista() const override { return Image_GDP.size(); }

    // "GDP.bmp" written when it does not exist yet; the failure with its
    // reason when it could not be.
    std::optional<railway::OtkazZapisi> Zapis_GDP_Esli_Net();

protected:
    const QImage& Kartinka() const override { return Image_GDP; }
    QString TekstDlya(QPoint p) override;
    bool IzmenilasKartinka() override;

private:
    HolstQt holst_;
};

}  // namespace graphs
