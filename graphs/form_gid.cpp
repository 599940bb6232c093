#include "graphs/form_gid.h"

#include "graphs/picture16.h"
#include "railway/scheme/bmp4.h"
#include "railway/sheets/graph_files.h"
#include "railway/sheets/normative_threads.h"
#include "railway/savefile/save.h"
#include "railway/sheets/train_threads.h"

#include <QPainter>

#include <cstdlib>

namespace graphs {

namespace {

constexpr QRgb kProzrachno = 0;  // the layer's white
constexpr int kPolLastika = 8;   // the eraser box reaches 8 px left and up, 9 right and down

bool Belyi(const railway::Rgb& c) { return c.r == 255 && c.g == 255 && c.b == 255; }

}  // namespace

TForm_GID::TForm_GID(railway::Sim& s, std::filesystem::path papka, QWidget* parent)
    : OknoGrafika(s, Geometriya, std::move(papka), parent), Geometriya(s.M.Data), holst_(Image_GID) {
    setWindowTitle(QStringLiteral("График исполненного движения"));
    const int w = railway::kShirinaLista, h = Geometriya.Vich_Visoti(0, 0);
    Image_GID = QImage(w, h, QImage::Format_RGB32);
    Image_GID.fill(VgaRgb(railway::kVgaWhite));

    // The drawing layer, grey on white unless its file says otherwise.
    Image_PGD = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    Image_PGD.fill(kProzrachno);
    palitraPGD_ = {railway::kVgaPalette[railway::kVgaGrey], railway::kVgaPalette[railway::kVgaWhite]};
    if (auto r = railway::ChitatKartinku1(Papka, railway::kFailPGD, w, h)) {
        // The ink is the palette entry that is not white.
        const int chernila = Belyi(r->Palette[0]) && !Belyi(r->Palette[1]) ? 1 : 0;
        // With a palette of white, grey the index is 1; with grey, white it is 0, as it is when
        // both entries are white. The second entry kept is white whatever order the file had.
        palitraPGD_ = {r->Palette[static_cast<std::size_t>(chernila)], railway::kVgaPalette[railway::kVgaWhite]};
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(Image_PGD.scanLine(y));
            for (int x = 0; x < w; ++x) {
                // The mask keeps the index inside the two palette entries. White pixels are
                // skipped and so stay transparent, letting the graph below show through.
                const railway::Rgb c = r->Palette[r->At(x, y) & 1];
                if (!Belyi(c)) line[x] = qRgb(c.r, c.g, c.b);
            }
        }
        Zagrujen_PGD = true;
    }

    if (auto r = railway::ChitatKartinku4(Papka, railway::kFailGID, w, h)) {
        // holst_ holds a reference to the Image_GID object, so later drawing lands on the picture
        // assigned here. No painter has been opened on it yet, which the assignment needs.
        Image_GID = FromRaster(*r);
        Zagrujen_GID = true;
    } else {
        // Without its picture no train's thread can go on: they start afresh.
        for (std::size_t i = 0; i < s.M.Poezd.Count(); ++i) {
            railway::TRec_Poezd& t = s.M.Poezd.GetItem(static_cast<long long>(i));
            t.GID_Sost = 0;
            t.GID_X = 0;
            t.GID_Y = 0;
        }
        RisPustGID(0);
    }
    Obnovit();
}

TForm_GID::~TForm_GID() { holst_.End(); }

bool TForm_GID::IzmenilasKartinka() {
    holst_.End();
    // TakeChanged() stands on the left so that it runs, and clears its mark, even when the layer
    // has changed too. Swapped, a set sloiIzmenen_ would skip it and leave a stale mark for the
    // next call.
    const bool c = holst_.TakeChanged() || sloiIzmenen_;
    sloiIzmenen_ = false;
    return c;
}

// ------------------------------------------------------------ from the step

void TForm_GID::Ris_Nit_GID(railway::TRec_Poezd& t, int put, int stanz, int svob) {
    railway::Ris_Nit_GID(sim, Geometriya, holst_, t, put, stanz, svob);
}

void TForm_GID::RisPustGID(int mode) {
    railway::RisPustGIDiGDP(sim, Geometriya, holst_, mode);
    holst_.End();
}

void TForm_GID::ArhivGID() {
    if (!sim.Nastroiki_Faila.Sohr_GID) return;
    holst_.End();
    const railway::Raster r = ToRaster(Image_GID);
    std::optional<railway::OtkazZapisi> otkaz;
    railway::ArhivGID(Papka, sim.Nastroiki_Faila.Vsego_File, [&](const std::filesystem::path& p) {
        otkaz = railway::ZapisatRisunok(sim, p.parent_path(), p.filename().string(), railway::WriteBmp4(r));
        return !otkaz;
    });
    if (otkaz)
        railway::SkazatOtkaz(sim, *otkaz, "График прошедших суток в архив не записан.");
    else
        railway::ZapisUdalas(sim, railway::ImyaArhivaGID(1));
}

void TForm_GID::ClearPGD() {
    for (const railway::PolosaPGD& b : railway::PolosyClearPGD(railway::LiniyaVremeniX(sim.Clock.Chas, sim.Clock.Min), Image_PGD.width())) {
        // Both end columns belong to the band, hence the + 1: x0 = 10 and x1 = 19 clear 10
        // columns.
        const QRect r(b.x0, 0, b.x1 - b.x0 + 1, Image_PGD.height());
        QPainter p(&Image_PGD);
        // Source mode replaces the pixels. With the default blending a transparent fill would
        // change nothing.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(r, QColor(Qt::transparent));
        ObnovitSloi(r);
    }
}

std::optional<railway::OtkazZapisi> TForm_GID::Zapis_GID() {
    holst_.End();
    return railway::ZapisatRisunok(sim, Papka, railway::kFailGID, railway::WriteBmp4(ToRaster(Image_GID)));
}

railway::Raster TForm_GID::SloiVRaster() const {
    railway::Raster r(Image_PGD.width(), Image_PGD.height(), 1);
    r.Palette[0] = palitraPGD_[0];
    r.Palette[1] = palitraPGD_[1];
    for (int y = 0; y < Image_PGD.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(Image_PGD.constScanLine(y));
        for (int x = 0; x < Image_PGD.width(); ++x)
            if (qAlpha(line[x]) != 0) r.Set(x, y, 0);
    }
    return r;
}

std::optional<railway::OtkazZapisi> TForm_GID::Zapis_PGD() {
    return railway::ZapisatRisunok(sim, Papka, railway::kFailPGD, railway::WriteBmp1(SloiVRaster()));
}

// ------------------------------------------------------------ the drawing layer

void TForm_GID::ObnovitSloi(const QRect& r) {
    sloiIzmenen_ = true;
    if (Soderjimoe()) Soderjimoe()->update(r.adjusted(-1, -1, 1, 1));
}

void TForm_GID::LiniyaNaSloi(QPoint a, QPoint b) {
    const QRgb ink = qRgb(palitraPGD_[0].r, palitraPGD_[0].g, palitraPGD_[0].b);
    railway::ObhodLinii(a.x(), a.y(), b.x(), b.y(), [&](int x, int y) {
        if (Image_PGD.valid(x, y)) Image_PGD.setPixel(x, y, ink);
    });
    ObnovitSloi(QRect(a, b).normalized());
}

void TForm_GID::KvadratLastika(QPoint c, bool stirat) {
    // The box is centred: for c = (100, 50) it covers x 92 to 108 and y 42 to 58. It is cleared
    // either way; stirat only decides whether the outline is left out afterwards. That outline is
    // real ink in the layer, so it has to be cleared again at the same centre, which is what
    // lastikC_ is kept for.
    const QRect r(c.x() - kPolLastika, c.y() - kPolLastika, 17, 17);
    QPainter p(&Image_PGD);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(r, QColor(Qt::transparent));
    if (!stirat) {
        const QColor ink(qRgb(palitraPGD_[0].r, palitraPGD_[0].g, palitraPGD_[0].b));
        p.fillRect(QRect(r.left(), r.top(), 17, 1), ink);
        p.fillRect(QRect(r.left(), r.bottom(), 17, 1), ink);
        p.fillRect(QRect(r.left(), r.top(), 1, 17), ink);
        p.fillRect(QRect(r.right(), r.top(), 1, 17), ink);
    }
    ObnovitSloi(r);
}

void TForm_GID::RisovatSverhu(QPainter& p, const QRect& r) {
    p.drawImage(r.topLeft(), Image_PGD, r);
    if (liniya_ && liniyaNach_ != liniyaKon_) {
        // The rubber band lies over the layer until the button is released.
        const QColor ink(qRgb(palitraPGD_[0].r, palitraPGD_[0].g, palitraPGD_[0].b));
        railway::ObhodLinii(liniyaNach_.x(), liniyaNach_.y(), liniyaKon_.x(), liniyaKon_.y(),
                            [&](int x, int y) { p.fillRect(x, y, 1, 1, ink); });
    }
}

void TForm_GID::MouseDown(Qt::MouseButton b, Qt::KeyboardModifiers mods, QPoint p) {
    if (b == Qt::LeftButton && (mods & Qt::ControlModifier)) {
        const railway::GTochka s = railway::Prilip(sim, Geometriya, {p.x(), p.y()});
        liniyaNach_ = QPoint(s.x, s.y);
        liniyaKon_ = p;
        liniya_ = true;
        Soderjimoe()->setCursor(Qt::CrossCursor);
        ObnovitSloi(QRect(liniyaNach_, liniyaKon_).normalized());
    } else if (b == Qt::LeftButton) {
        NachatTashchit(p);
    } else if (b == Qt::RightButton) {
        lastik_ = true;
        lastikC_ = p;
        KvadratLastika(p, false);
    }
}

void TForm_GID::MouseMove(Qt::KeyboardModifiers mods, QPoint p) {
    if (!isActiveWindow()) return;
    if (liniya_) {
        if (p == liniyaKon_) return;
        // The old extent is taken before the end moves, since the repaint has to cover both the
        // band that vanishes and the new one.
        const QRect old = QRect(liniyaNach_, liniyaKon_).normalized();
        const railway::GTochka k = railway::Prilip(sim, Geometriya, {p.x(), p.y()});
        liniyaKon_ = QPoint(k.x, k.y);
        ObnovitSloi(old.united(QRect(liniyaNach_, liniyaKon_).normalized()));
        return;
    }
    if (tashchit_) TashchitDo(p);
    if (lastik_) {
        // The old box is cleared before the new one is drawn. In the other order the clearing
        // would cut into the new outline wherever the two overlap.
        KvadratLastika(lastikC_, true);
        KvadratLastika(p, false);
        lastikC_ = p;
    }
    PodskazkaPriDvijenii(mods & Qt::ControlModifier, p);
}

void TForm_GID::MouseUp(QPoint p) {
    Soderjimoe()->unsetCursor();
    if (lastik_) {
        // Clearing the last box removes its outline, which would otherwise stay in the layer as
        // ink.
        KvadratLastika(lastikC_, true);
        lastik_ = false;
    } else if (liniya_) {
        LiniyaNaSloi(liniyaNach_, liniyaKon_);
        liniya_ = false;
    } else {
        KonecTashchit(p);
    }
}

QString TForm_GID::TekstDlya(QPoint p) {
    return QString::fromStdString(railway::PodskazkaGID(sim, Geometriya, {p.x(), p.y()}));
}

}  // namespace graphs
