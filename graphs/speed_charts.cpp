#include "graphs/speed_charts.h"

#include "console/fonts.h"
#include "graphs/picture16.h"
#include "railway/scheme/bmp4.h"
#include "railway/common/files.h"
#include "railway/sheets/graph_files.h"
#include "railway/section/lookups.h"
#include "railway/common/rounding.h"
#include "railway/common/texts.h"

#include <QAction>
#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace graphs {

namespace {

using railway::Okrugl;

// The picture in the window, drawn as it is.
class KartinkaView final : public QWidget {
public:
    // The view keeps a reference, so when bmp_ is replaced by a picture of another height the next
    // paint shows the new one. It covers its whole area with the image, hence no background erase.
    KartinkaView(const QImage& img, QWidget* parent) : QWidget(parent), img_(img) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, img_);
    }

private:
    const QImage& img_;
};

QString DvaZnaka(int v) { return QString::fromStdString(railway::Dop_Sleva(std::to_string(v), "0", 2)); }

// y of a speed (dm/s) in band k: 0 km/h on the band's bottom speed line,
// one pixel per km/h upwards.
int YSkorosti(int k, int v) { return kVisotaPolosi * k + 10 - Okrugl(0.36 * v + 0.01); }

}  // namespace

// Kinds 4 to 6 share their colours with 7 to 9, and an unlisted kind is black. All are among the
// 16 palette colours, so they survive the 4-bit file unchanged.
QRgb Cvet_Tipa(int tip) {
    switch (tip) {
    case 1: return kMaroon;
    case 2: return kRed;
    case 3: return kPurple;
    case 4: return kGreen;
    case 5: return kBlue;
    case 6: return kNavy;
    case 7: return kGreen;
    case 8: return kBlue;
    case 9: return kNavy;
    case 10: return kOlive;
    case 11: return kTeal;
    case 12: return kYellow;
    default: return kBlack;
    }
}

TForm_Speed::TForm_Speed(railway::Sim& sim, const EkranGrafikov& ekran, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      sim_(sim), ekran_(ekran), tekst_(console::PixelFont(QStringLiteral("MS Sans Serif"), 9)) {
    for (int px : {11, 10, 9}) {
        QFont f = tekst_.Font();
        f.setPixelSize(px);
        menshe_.push_back(std::make_unique<PixelText>(f));
    }
    setObjectName(QStringLiteral("Form_Speed"));
    setWindowTitle(QStringLiteral("Графики скоростей составов"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(kSilver));
    setPalette(pal);

    // 1016 pixels of chart and frame beside the scroll bar, the whole height
    // of the first monitor; never wider.
    const int naruzh = 1016 + ekran_.scrollBar;
    const int shir = naruzh - 2 * ekran_.frame;
    const int vis = std::max(100, ekran_.monitor0.height() - ekran_.caption - 2 * ekran_.frame);
    resize(shir, vis);
    setMaximumWidth(shir);
    move(std::max(0, (ekran_.monitor0.width() - naruzh) / 2), 0);
    if (ekran_.monitor0.width() < naruzh) setWindowState(Qt::WindowMaximized);

    Scroll = new QScrollArea(this);
    Scroll->setFrameShape(QFrame::NoFrame);
    Scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Scroll->setWidgetResizable(false);
    Scroll->setGeometry(0, 0, shir, vis);
    Scroll->setFocusPolicy(Qt::NoFocus);
    bmp_ = QImage(shir - ekran_.scrollBar, kVisotaShapki, QImage::Format_RGB32);
    bmp_.fill(kSilver);
    Image_speed = new KartinkaView(bmp_, nullptr);
    Image_speed->setObjectName(QStringLiteral("Image_speed"));
    Image_speed->setFixedSize(bmp_.size());
    Scroll->setWidget(Image_speed);

    auto bind = [this](QAction*& a, const char* name, Qt::Key key, void (TForm_Speed::*fn)()) {
        a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(QKeySequence(key));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, fn);
        addAction(a);
    };
    bind(ActionEsc, "ActionEsc", Qt::Key_Escape, &TForm_Speed::ActionEscExecute);
    bind(ActionDown, "ActionDown", Qt::Key_Down, &TForm_Speed::ActionDownExecute);
    bind(ActionUp, "ActionUp", Qt::Key_Up, &TForm_Speed::ActionUpExecute);
    bind(ActionPgDn, "ActionPgDn", Qt::Key_PageDown, &TForm_Speed::ActionPgDnExecute);
    bind(ActionPgUp, "ActionPgUp", Qt::Key_PageUp, &TForm_Speed::ActionPgUpExecute);

    // The chart is drawn into at step pace; the window shows it at screen pace.
    obnovlenie_.setInterval(40);
    connect(&obnovlenie_, &QTimer::timeout, this, [this] {
        if (!izmeneno_) return;
        izmeneno_ = false;
        if (isVisible()) Dorisovat();
        if (Image_speed->size() != bmp_.size()) Image_speed->setFixedSize(bmp_.size());
        if (isVisible()) Image_speed->update();
    });
    obnovlenie_.start();
}

TForm_Speed::~TForm_Speed() = default;

void TForm_Speed::Izmeneno() { izmeneno_ = true; }

// ------------------------------------------------------------ drawing

void TForm_Speed::Zakr_Pryam(int x, int y, int w, int h, QRgb c) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(bmp_.width(), x + w), y1 = std::min(bmp_.height(), y + h);
    for (int yy = y0; yy < y1; ++yy) {
        auto* line = reinterpret_cast<QRgb*>(bmp_.scanLine(yy));
        // For a rectangle wholly outside the picture x1 can be less than x0; the max makes the
        // range empty instead of reversed.
        std::fill(line + x0, line + std::max(x0, x1), c);
    }
}

void TForm_Speed::GorLiniya(int x0, int x1, int y, QRgb c) { Zakr_Pryam(x0, y, x1 - x0, 1, c); }

void TForm_Speed::VertLiniya(int x, int y0, int y1, QRgb c) { Zakr_Pryam(x, y0, 1, y1 - y0, c); }

// Opaque, on silver, with its box's top-left corner at (x, y).
void TForm_Speed::Tekst(int x, int y, const QString& s, QRgb c) { tekst_.Draw(bmp_, x, y, s, c, kSilver); }

// The grid of band k between x0 and x1: its speed lines, and the minute
// lines x = 30 + 60i for i = minut0 .. minut1.
void TForm_Speed::RisSetku(int k, int x0, int x1, int minut0, int minut1) {
    // For band 1 the speed lines lie at y = 120, 110, ... 40 and the minute lines cover rows 40 to
    // 118, as the end row is excluded.
    const int y = kVisotaPolosi * k;
    for (int i = 0; i <= 8; ++i) GorLiniya(x0, x1, y + 10 - 10 * i, kGrey);
    for (int i = minut0; i <= minut1; ++i) VertLiniya(30 + 60 * i, y - 70, y + 9, kGrey);
}

void TForm_Speed::RisPolosu(int k) {
    RisSetku(k, 30, kPravKrai, 0, 16);
    // The text's top is 6 pixels above the speed line it names: in band 1 the line of 20 km/h is
    // at y = 100 and its label starts at 94.
    for (int i = 1; i <= 4; ++i) Tekst(9, kVisotaPolosi * k + 4 - 20 * i, QString::number(20 * i), kBlack);
}

// Labels i0..i1 of the header, the first showing chas:min, one minute apart.
void TForm_Speed::RisMetkiMinut(int i0, int i1, int chas, int min) {
    for (int i = i0; i <= i1; ++i) {
        const QString s = DvaZnaka(chas) + QLatin1Char(':') + DvaZnaka(min);
        // Half the text's width is taken off to centre the label on its minute line. The time
        // wraps at midnight: 23:59 is followed by 00:00.
        Tekst(60 * i + 31 - Okrugl(tekst_.Width(s) / 2.0), 5, s, kBlack);
        if (++min >= 60) {
            min = 0;
            if (++chas >= 24) chas = 0;
        }
    }
}

void TForm_Speed::RisNovuyu(int n) {
    // A new QImage has undefined pixels, so the silver fill has to come before the bands. Three
    // trains give a height of 3 * 110 + 30 = 360.
    bmp_ = QImage(bmp_.width(), n * kVisotaPolosi + kVisotaShapki, QImage::Format_RGB32);
    Zakr_Pryam(0, 0, bmp_.width(), bmp_.height(), kSilver);
    for (int k = 1; k <= n; ++k) RisPolosu(k);
    RisMetkiMinut(0, 16, sim_.Clock.Chas, sim_.Clock.Min);
    Izmeneno();
}

// A new height; what stays keeps its pixels, new rows are silver.
void TForm_Speed::Razmer(int h) {
    h = std::max(h, kVisotaShapki);
    // An unchanged height leaves the picture as it is, without a copy.
    if (h == bmp_.height()) return;
    QImage nov(bmp_.width(), h, QImage::Format_RGB32);
    nov.fill(kSilver);
    const int rows = std::min(h, bmp_.height());
    for (int y = 0; y < rows; ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(bmp_.constScanLine(y)), bmp_.width(),
                    reinterpret_cast<QRgb*>(nov.scanLine(y)));
    bmp_ = std::move(nov);
    Izmeneno();
}

// ------------------------------------------------------------ creation

void TForm_Speed::FormCreate(const QString& papka) {
    // The folder is remembered because ZapisatSpeedBmp later writes to it.
    papka_ = papka;
    const int n = railway::Kol_Aktivnih(sim_.M, 0);
    const auto fail = railway::FindFileNoCase(papka.toStdString(), "Speed.bmp");
    if (fail && n > 0) {
        const QImage f = LoadBmp16(QString::fromStdString(fail->string()));
        // A picture of another size belongs to another run or another set of
        // trains: its bands would not match the trains.
        if (!f.isNull() && f.width() == bmp_.width() && f.height() == n * kVisotaPolosi + kVisotaShapki) {
            bmp_ = f.convertToFormat(QImage::Format_RGB32);
            Izmeneno();
            return;
        }
        // Reached only when a file exists and trains are moving but the picture did not fit. The
        // old column belongs to the lost chart; the fresh one begins at x = 30 with the current
        // minute, so second 15 gives column 44.
        sim_.Clock.Koord_Graf_Skor = sim_.Clock.Sek + 29;
    }
    RisNovuyu(n);
}

std::optional<railway::OtkazZapisi> TForm_Speed::ZapisatSpeedBmp() {
    Dorisovat();
    return railway::ZapisatRisunok(sim_, papka_.toStdString(), "Speed.bmp", railway::WriteBmp4(ToRaster(bmp_)));
}

std::vector<railway::OtkazZapisi> TForm_Speed::Zapis_Pri_Zakritii(bool est_poezda) {
    if (!est_poezda) return {};
    if (auto o = ZapisatSpeedBmp()) return {*o};
    return {};
}

// ------------------------------------------------------------ the step

void TForm_Speed::SdvigGrafSkorost(int& koord) {
    // The column is compared for equality, so one already past kPravKrai does not scroll. After a
    // scroll it stands at 990 - 480 = 510, and a repeated call does nothing.
    if (sim_.Clock.Desyat_Sek != 0 || koord != kPravKrai) return;
    // The waiting texts are drawn first, so that the shift works on the same pixels as if each
    // line had been drawn at once.
    Dorisovat();
    // The number of bands comes from the picture's height, not from the train list: (360 - 30) /
    // 110 = 3.
    const int n = (bmp_.height() - kVisotaShapki) / kVisotaPolosi;
    // The right half of every band, its signal row included, moves left by
    // eight minutes, and the header's labels with it.
    // The header first, from the picture as it was: the band copy below
    // would otherwise put the start of the last label under the first.
    CopyWithin(bmp_, 490, 0, 520, 20, 10, 0);
    // The height ends the copy right after the last signal row: for one band it takes 104 rows
    // from 20, the last being 123 = 110 + 13.
    CopyWithin(bmp_, 510, 20, kSdvig, n * kVisotaPolosi - 6, 30, 20);
    // The width reaches beyond the picture on purpose of covering its right edge; Zakr_Pryam clips
    // it.
    Zakr_Pryam(510, 0, 1029 - 510 + 1, n * kVisotaPolosi + 20, kSilver);
    for (int k = 1; k <= n; ++k) {
        const int y = kVisotaPolosi * k;
        for (int i = 0; i <= 8; ++i) GorLiniya(510, kPravKrai, y + 10 - 10 * i, kGrey);
        for (int i = 0; i <= 8; ++i) VertLiniya(510 + 60 * i, y - 70, y + 9, kGrey);
    }
    // The writing column now stands at the minute line of label 8, x = 510, so that label takes
    // the current time and the next ones run ahead of it.
    RisMetkiMinut(8, 16, sim_.Clock.Chas, sim_.Clock.Min);
    // koord is the caller's variable; it must move by the same distance as the pixels.
    koord -= kSdvig;
    Izmeneno();
}

// The new train must already be counted in the list, and its band is taken to be the last one.
// With n = 3 the picture grows to 360 rows, and rows 250 to 359 are cleared before the band is
// drawn.
void TForm_Speed::Dob_setki_poezda() {
    const int n = railway::Kol_Aktivnih(sim_.M, 0);
    Razmer(n * kVisotaPolosi + kVisotaShapki);
    Zakr_Pryam(0, kVisotaPolosi * n - 80, bmp_.width(), kVisotaPolosi, kSilver);
    RisPolosu(n);
    Izmeneno();
}

void TForm_Speed::Ubr_setku_poezda(const railway::TRec_Poezd& t) {
    // k becomes the band of the train and a the number of bands, both counted with the leaving
    // train still in the list. The train is found by address, so t must refer to the list's own
    // element, not to a copy.
    int a = 0, k = 0;
    for (std::size_t i = 0; i < sim_.M.Poezd.Count(); ++i) {
        const railway::TRec_Poezd& p = sim_.M.Poezd.GetItem(static_cast<long long>(i));
        if (p.Vid < 1 || p.Vid > 5) continue;
        ++a;
        if (&p == &t) k = a;
    }
    if (k == 0) return;  // not a moving train of the list: it has no band
    // The latest lines still to be drawn move with their bands.
    if (info_.size() >= static_cast<std::size_t>(k)) info_.erase(info_.begin() + (k - 1));
    // The bands below move up by one, each with its info line and signal row.
    if (k != a) CopyWithin(bmp_, 0, kVisotaPolosi * k + 20, bmp_.width(), kVisotaPolosi * (a - k) - 6, 0,
                           kVisotaPolosi * (k - 1) + 20);
    // The picture is shortened only after the copy, which still needs the last band. With a = 3
    // and k = 1, rows 130 to 343 move up to 20, the height drops from 360 to 250, and rows 240 to
    // 249 are cleared below.
    Razmer(bmp_.height() - kVisotaPolosi);
    // Below the last band only the margin is left: what the moved band left
    // there (the top of its info line) is cleared.
    const int niz = kVisotaPolosi * (a - 1) + 20;
    Zakr_Pryam(0, niz, bmp_.width(), bmp_.height() - niz, kSilver);
    Izmeneno();
}

void TForm_Speed::TochkiSkorosti(int band, const railway::TRec_Poezd& t, int lim, int z) {
    // The column comes from the clock, so all trains of one step write to the same x. Points
    // outside the picture are dropped.
    const int x = sim_.Clock.Koord_Graf_Skor;
    auto tochka = [this, x](int y, QRgb c) {
        if (x >= 0 && y >= 0 && x < bmp_.width() && y < bmp_.height())
            reinterpret_cast<QRgb*>(bmp_.scanLine(y))[x] = c;
    };
    tochka(YSkorosti(band, lim), kYellow);
    // The speed is drawn after the limit, so white wins where both fall on one pixel. A speed of
    // 200 dm/s is 72 km/h, which in band 2 gives y = 220 + 10 - 72 = 158.
    tochka(YSkorosti(band, t.Skor), kWhite);
    // Kind 5 has two signal colours, blue for 0 and white otherwise; the other kinds have red for
    // 0, yellow for 1 and lime for the rest.
    QRgb signal;
    if (t.Vid == 5)
        signal = z == 0 ? kBlue : kWhite;
    else
        signal = z == 0 ? kRed : z == 1 ? kYellow : kLime;
    tochka(kVisotaPolosi * band + 13, signal);
    Izmeneno();
}

// The padding is measured in pixels because a space and a digit may differ in width; it keeps the
// text after a changing number from jumping about. Adding the width of a space each time is exact,
// as the font has no kerning.
QString TForm_Speed::Nom_Po_Shirine(long long number, int chars, int* width) const {
    QString s = QString::number(number);
    int w = tekst_.Width(s);
    const int probel = tekst_.Width(QStringLiteral(" "));
    while (w < chars * 6) {
        s.prepend(QLatin1Char(' '));
        w += probel;
    }
    if (width) *width = w;
    return s;
}

QString TForm_Speed::InfoTekst(const railway::TRec_Poezd& t) const {
    QString s;
    if (t.Nomer != 0) s += QStringLiteral("   № ") + QString::number(t.Nomer);
    switch (t.Vid) {
    case 1: s += QStringLiteral("   груз"); break;
    case 2: s += QStringLiteral("   пасс"); break;
    case 3: s += QStringLiteral("   приг"); break;
    case 4: s += QStringLiteral("   рез"); break;
    case 5: s += QStringLiteral("   ман"); break;
    default: break;
    }
    s += t.Napr == 0 ? QStringLiteral("   чет") : QStringLiteral("   нечет");
    s += QStringLiteral("   длина ") + QString::number(Okrugl(t.Dlina / 10.0));
    s += QStringLiteral("   вес ") + QString::number(t.Ves * 100);
    s += QStringLiteral(" т   скорость ") + Nom_Po_Shirine(Okrugl(t.Skor / 10.0 * 3.6), 2);
    // The position is cut to a tenth of a kilometre, not rounded: 1234567 gives 123 and 4567 /
    // 1000 = 4, shown as "123,4".
    s += QStringLiteral(" км/ч   полож ") + QString::number(t.Polog / 10000) + QLatin1Char(',') +
         QString::number(t.Polog % 10000 / 1000);
    s += QStringLiteral(" км   до след секции ") + Nom_Po_Shirine(Okrugl(t.Do_Konca_Gol / 10.0), 4);
    s += QStringLiteral(" м   задержка ") + Nom_Po_Shirine(t.Zaderjka, 2);
    s += QStringLiteral(" сек   стоянка ") + QString::fromStdString(railway::Sek_V_Vremya(t.Stoyanka));
    s += QStringLiteral("   треб стоянка ") + QString::fromStdString(railway::Sek_V_Vremya(t.Treb_Stoyanka));
    s += QStringLiteral("   до остановки ") + QString::number(Okrugl(t.Do_Ostanovki / 10.0)) + QStringLiteral(" м");
    // The text is drawn opaque, so these trailing spaces wipe out the end of a longer line drawn
    // before.
    s += QString(11, QLatin1Char(' '));
    return s;
}

void TForm_Speed::InfoStroka(int band, const railway::TRec_Poezd& t) {
    if (band < 1) return;
    if (info_.size() < static_cast<std::size_t>(band)) info_.resize(static_cast<std::size_t>(band));
    Info& i = info_[static_cast<std::size_t>(band - 1)];
    // The text is made at once, so the train need not exist any more when the line is drawn. A
    // newer line simply replaces one still waiting.
    i.tekst = InfoTekst(t);
    i.cvet = Cvet_Tipa(t.Tip);
    i.jdet = true;
    Izmeneno();
}

PixelText& TForm_Speed::InfoShrift(const QString& tekst) const {
    // The trailing blanks need not fit: they only wipe.
    QString s = tekst;
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    const int mesto = bmp_.width() - 28;
    if (tekst_.Width(s) <= mesto) return tekst_;
    for (const auto& f : menshe_)
        if (f->Width(s) <= mesto) return *f;
    return *menshe_.back();
}

void TForm_Speed::Dorisovat() {
    for (std::size_t b = 0; b < info_.size(); ++b) {
        Info& i = info_[b];
        if (!i.jdet) continue;
        i.jdet = false;
        // The line's row is wiped to the picture's edge, so that nothing of
        // a longer line before it, or of one in a larger size, is left.
        const int y = kVisotaPolosi * static_cast<int>(b + 1) - 85;
        Zakr_Pryam(28, y, bmp_.width() - 28, tekst_.Height(), kSilver);
        InfoShrift(i.tekst).Draw(bmp_, 28, y, i.tekst, i.cvet, kSilver);
    }
}

// The reference is to the live picture, which later steps draw into or replace; a caller that
// needs a fixed state must take a copy.
const QImage& TForm_Speed::Kartinka() {
    Dorisovat();
    return bmp_;
}

// ------------------------------------------------------------ the window

int TForm_Speed::Prokrutka() const { return Scroll->verticalScrollBar()->value(); }

// The window is hidden, not destroyed, and the chart goes on recording.
void TForm_Speed::ActionEscExecute() { hide(); }

// The scroll bar keeps a set value within its range, so the scrolling actions need no checks at
// the ends.
void TForm_Speed::ActionUpExecute() {
    QScrollBar* s = Scroll->verticalScrollBar();
    s->setValue(s->value() - 50);
}
void TForm_Speed::ActionDownExecute() {
    QScrollBar* s = Scroll->verticalScrollBar();
    s->setValue(s->value() + 50);
}
void TForm_Speed::ActionPgDnExecute() {
    QScrollBar* s = Scroll->verticalScrollBar();
    s->setValue(s->value() + 680);
}
void TForm_Speed::ActionPgUpExecute() {
    QScrollBar* s = Scroll->verticalScrollBar();
    s->setValue(s->value() - 640);
}

bool TForm_Speed::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && OnActivate) OnActivate();
    // There is no layout, so the scroll area is fitted by hand. Scroll is null until the
    // constructor has created it.
    if (e->type() == QEvent::Resize && Scroll) Scroll->setGeometry(rect());
    if (e->type() == QEvent::Show) {
        // The timer leaves the texts undrawn while the window is hidden, so they are brought up to
        // date here before it is painted.
        Dorisovat();
        if (Image_speed->size() != bmp_.size()) Image_speed->setFixedSize(bmp_.size());
    }
    return QWidget::event(e);
}

}  // namespace graphs
