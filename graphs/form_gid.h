#pragma once
// TForm_GID, "График исполненного движения": the executed-movement graph of
// the simulated day, drawn by the trains as they run, with the dispatcher's
// drawing layer over it (lines with Ctrl and the left button, the eraser on
// the right button), the time line, and its picture files: "GID.bmp" with
// every save of the state, "PGD.bmp" (the layer) at exit, a daily copy at
// each simulated midnight.
#include "graphs/qt_canvas.h"
#include "graphs/graph_window.h"
#include "railway/sheets/graph_files.h"
#include "railway/sheets/graph_sheet.h"

#include <QImage>

#include <array>
#include <filesystem>
#include <optional>

namespace graphs {

class TForm_GID final : public OknoGrafika {
public:
    // Builds the pictures: "GID.bmp" and "PGD.bmp" of papka when they are
    // whole and of the sheet's size, else an empty sheet (and the trains'
    // threads start afresh) and an empty layer.
    TForm_GID(railway::Sim& sim, std::filesystem::path papka = ".", QWidget* parent = nullptr);
    ~TForm_GID() override;

    railway::GrafList Geometriya;  // the sheet of both graphs (Masshtab_GID from data word 5)
    QImage Image_GID;              // the executed graph, RGB32 in the 16 standard colours
    // The drawing layer: transparent where the layer is white, its ink
    // opaque.
    QImage Image_PGD;
    railway::IGrafHolst& Canvas_GID() { return holst_; }
    // Whether the pictures were read from their files at creation.
    bool Zagrujen_GID = false;
    bool Zagrujen_PGD = false;

    QSize RazmerLista() const override { return Image_GID.size(); }

    // From the simulation step.
    void Ris_Nit_GID(railway::TRec_Poezd& t, int put, int stanz, int svob);
    void RisPustGID(int mode);
    void ArhivGID();
    void ClearPGD();
    // The picture files; the failure with its reason when the file could
    // not be written.
    std::optional<railway::OtkazZapisi> Zapis_GID();
    std::optional<railway::OtkazZapisi> Zapis_PGD();

    // The drawing layer as a two-colour raster (0 ink, 1 white) and back.
    railway::Raster SloiVRaster() const;

    // The mouse on the sheet.
    void MouseDown(Qt::MouseButton b, Qt::KeyboardModifiers mods, QPoint p) override;
    void MouseMove(Qt::KeyboardModifiers mods, QPoint p) override;
    void MouseUp(QPoint p) override;
    // The rubber band of a line being drawn, when there is one.
    bool RisuetsyaLiniya() const { return liniya_; }

protected:
    const QImage& Kartinka() const override { return Image_GID; }
    void RisovatSverhu(QPainter& p, const QRect& r) override;
    QString TekstDlya(QPoint p) override;
    bool IzmenilasKartinka() override;

private:
    void LiniyaNaSloi(QPoint a, QPoint b);
    void KvadratLastika(QPoint c, bool stirat);
    void ObnovitSloi(const QRect& r);

    HolstQt holst_;
    std::array<railway::Rgb, 2> palitraPGD_{};
    bool sloiIzmenen_ = false;
    bool liniya_ = false;
    QPoint liniyaNach_, liniyaKon_;
    bool lastik_ = false;
    QPoint lastikC_;
};

}  // namespace graphs
