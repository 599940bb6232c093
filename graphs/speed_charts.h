#pragma once
// The speed charts: one strip chart per moving train (kinds 1 to 5, in the
// order of the train list), one pixel column per simulated second over a
// 16-minute grid: the limit the driver is held to, the speed it runs at and
// the aspect ahead, with a line of the train's state above the chart.  The
// chart is one 16-colour picture drawn into as the simulation runs, whether
// the window is shown or not; it is the only record of the speed history
// and survives a restart as "Speed.bmp".
//
// Geometry of band k (counted from 1; y grows downwards): the info line's
// top at 110k - 85, speed lines at 110k + 10 - 10i (0..80 km/h), minute
// lines x = 30 + 60i from 110k - 70, the signal pixel at 110k + 13.  The
// header row (y 0..19) holds the minute labels.
#include "graphs/picture16.h"
#include "railway/state/sim.h"
#include "railway/state/train_graphs.h"

#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QScrollArea;

namespace graphs {

// The screen as the graph windows are sized by it.
struct EkranGrafikov {
    QSize monitor0{1920, 1080};  // the first monitor of the system's list
    int frame = 4;               // frame width of a window, each side
    int caption = 19;            // title bar height
    int scrollBar = 17;          // width of a vertical scroll bar
};

inline constexpr int kVisotaPolosi = 110;  // band height
inline constexpr int kVisotaShapki = 30;   // picture height without bands
inline constexpr int kPravKrai = 990;      // the column at which the chart scrolls
inline constexpr int kSdvig = 480;         // the scroll, 8 minutes

class TForm_Speed final : public QWidget, public railway::ITrainGraphs {
public:
    TForm_Speed(railway::Sim& sim, const EkranGrafikov& ekran, QWidget* parent = nullptr);
    ~TForm_Speed() override;

    // Builds the chart (once, at start-up, after the saved state): loads
    // "Speed.bmp" of the folder when it exists, moving trains exist and the
    // file's picture has this chart's width and height; otherwise draws a
    // fresh chart, its labels from the current minute.  A file that was
    // there but could not be used also sets the column to the second + 29.
    void FormCreate(const QString& papka = QStringLiteral("."));

    // ITrainGraphs: the chart's part of the train step.
    void SdvigGrafSkorost(int& koord_graf_skor) override;
    void Dob_setki_poezda() override;
    void Ubr_setku_poezda(const railway::TRec_Poezd& t) override;
    void TochkiSkorosti(int band, const railway::TRec_Poezd& t, int lim, int z) override;
    void InfoStroka(int band, const railway::TRec_Poezd& t) override;
    // At close: the chart is written to "Speed.bmp" when trains exist.
    std::vector<railway::OtkazZapisi> Zapis_Pri_Zakritii(bool est_poezda) override;

    // Writes the chart to "Speed.bmp" in the folder of FormCreate; the
    // failure with its reason when it could not be.
    std::optional<railway::OtkazZapisi> ZapisatSpeedBmp();

    // The window's keys.
    void ActionEscExecute();
    void ActionUpExecute();
    void ActionDownExecute();
    void ActionPgDnExecute();
    void ActionPgUpExecute();

    // The information line of the train (its text, as drawn).
    QString InfoTekst(const railway::TRec_Poezd& t) const;
    // The number as decimal text with spaces in front until it is at least
    // chars * 6 pixels wide in the chart font; *width gets its final width.
    QString Nom_Po_Shirine(long long number, int chars, int* width = nullptr) const;

    // The chart as it stands, the latest information lines in it.
    const QImage& Kartinka();
    const QFont& Shrift() const { return tekst_.Font(); }
    // The font an information line is written in: the chart font when the
    // line fits from x 28 to the picture's right edge, else the largest of
    // the smaller sizes in which it does (the smallest when none does).
    const QFont& ShriftInfo(const QString& tekst) const { return InfoShrift(tekst).Font(); }
    int ShirinaKartinki() const { return bmp_.width(); }
    // The vertical scroll position of the picture in the window.
    int Prokrutka() const;
    QScrollArea* Scroll = nullptr;
    QWidget* Image_speed = nullptr;
    QAction *ActionEsc = nullptr, *ActionUp = nullptr, *ActionDown = nullptr, *ActionPgDn = nullptr,
            *ActionPgUp = nullptr;

    // Run when the window becomes active: the console hides the other graph
    // windows and keeps the main window's navigation keys from acting.
    std::function<void()> OnActivate;

protected:
    bool event(QEvent* e) override;

private:
    void Zakr_Pryam(int x, int y, int w, int h, QRgb c);
    void GorLiniya(int x0, int x1, int y, QRgb c);  // x1 excluded
    void VertLiniya(int x, int y0, int y1, QRgb c);  // y1 excluded
    void Tekst(int x, int y, const QString& s, QRgb c);
    void RisSetku(int k, int x0, int x1, int minut0, int minut1);
    void RisPolosu(int k);
    void RisMetkiMinut(int i0, int i1, int chas, int min);
    void RisNovuyu(int n);
    void Razmer(int h);
    void Izmeneno();

    PixelText& InfoShrift(const QString& tekst) const;

    railway::Sim& sim_;
    EkranGrafikov ekran_;
    QString papka_ = QStringLiteral(".");
    QImage bmp_;
    mutable PixelText tekst_;  // the chart font, MS Sans Serif 9 at 96 dpi
    // The same face a pixel smaller at a time, for information lines too
    // long for the picture in the chart font.
    mutable std::vector<std::unique_ptr<PixelText>> menshe_;
    bool izmeneno_ = false;
    // The latest information line of each band, drawn into the picture
    // when anything looks at it (the screen, a band copy, the file): at
    // x 500 a band gets a new line 500 times a second and shows 25 of them.
    struct Info {
        QString tekst;
        QRgb cvet = 0;
        bool jdet = false;
    };
    std::vector<Info> info_;
    void Dorisovat();
    QTimer obnovlenie_;
};

// The colour of a consist kind (the thread colour of the executed graph).
QRgb Cvet_Tipa(int tip);

}  // namespace graphs
