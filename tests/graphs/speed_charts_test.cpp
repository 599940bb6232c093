// The speed-chart window: the fresh chart, a train's three pixels of each
// second and its information line in its band, bands added and removed in
// the order of the train list, the scroll at the right edge, and the chart
// kept in "Speed.bmp".  Every check is on exact colours (the 16 standard
// ones) at coordinates computed from the same font metrics.
#include "graphs/picture16.h"
#include "graphs/speed_charts.h"
#include "railway/scheme/bmp4.h"
#include "railway/state/clock.h"
#include "railway/common/files.h"
#include "railway/common/rounding.h"
#include "railway/step.h"

#include "railway/test_section.h"
#include "railway/train_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

using graphs::TForm_Speed;
using railway::Sim;
using railway::TRec_Poezd;
namespace ts = railway::testing::ts;

const graphs::EkranGrafikov kEkran{QSize(1920, 1080), 4, 19, 17};

int YSkor(int k, int v) { return 110 * k + 10 - railway::Okrugl(0.36 * v + 0.01); }

struct Okno {
    Sim sim;
    QTemporaryDir dir;
    std::unique_ptr<TForm_Speed> form;

    Okno() {
        EXPECT_TRUE(railway::testing::LoadTestSection(sim));
        railway::UstVremya(sim.Clock, 10, 0, 0, 0);
    }
    TForm_Speed& Sozdat() {
        form = std::make_unique<TForm_Speed>(sim, kEkran);
        form->FormCreate(dir.path());
        return *form;
    }
    TRec_Poezd& Poezd(int vid, int nomer, int sekz, int napr = 1) {
        railway::testing::NovyiPoezd n;
        n.vid = vid;
        n.nomer = nomer;
        n.sekz = sekz;
        n.napr = napr;
        n.sostav = vid == 1 ? 20 : 6;
        return railway::testing::PostavitPoezd(sim, n);
    }
    QRgb P(int x, int y) const { return form->Kartinka().pixel(x, y) | 0xFF000000u; }
};

// The pixels of a text drawn as the chart draws it (opaque on silver), as a
// separate picture of the text's box.
QImage TekstKartinka(const QFont& f, const QString& s, QRgb c) {
    const QFontMetrics fm(f);
    QImage img(fm.horizontalAdvance(s), fm.height(), QImage::Format_RGB32);
    img.fill(graphs::kSilver);
    QPainter p(&img);
    p.setFont(f);
    p.setPen(QColor(c));
    p.drawText(0, fm.ascent(), s);
    return img;
}

// The text box at (x, y) of the chart holds exactly that text (in the
// chart font, or the one given).
::testing::AssertionResult TekstNaMeste(const Okno& o, int x, int y, const QString& s, QRgb c,
                                        const QFont* f = nullptr) {
    const QImage t = TekstKartinka(f ? *f : o.form->Shrift(), s, c);
    int cvet = 0;
    for (int yy = 0; yy < t.height(); ++yy)
        for (int xx = 0; xx < t.width() && x + xx < o.form->Kartinka().width(); ++xx) {
            const QRgb want = t.pixel(xx, yy) | 0xFF000000u;
            if (want == c) ++cvet;
            if (o.P(x + xx, y + yy) != want)
                return ::testing::AssertionFailure() << "'" << s.toStdString() << "' at " << x << "," << y
                                                     << ": pixel " << xx << "," << yy << " differs";
        }
    if (cvet == 0) return ::testing::AssertionFailure() << "the text has no pixel of its colour";
    return ::testing::AssertionSuccess();
}

// The text without its trailing blanks (its leading ones kept).
QString BezHvosta(QString s) {
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

QString Metka(int chas, int min) {
    return QStringLiteral("%1:%2").arg(chas, 2, 10, QLatin1Char('0')).arg(min, 2, 10, QLatin1Char('0'));
}

int XMetki(const Okno& o, int i, const QString& s) {
    return 60 * i + 31 - railway::Okrugl(QFontMetrics(o.form->Shrift()).horizontalAdvance(s) / 2.0);
}

// ------------------------------------------------------------ fresh chart

// Without moving trains the chart is the header alone: 30 rows holding the
// 17 minute labels from the current minute (across the hour and midnight),
// everything else silver.  Every pixel is one of the 16 colours.
TEST(SpeedCharts, FreshChartWithoutTrainsHoldsTheMinuteLabelsOnly) {
    Okno o;
    railway::UstVremya(o.sim.Clock, 23, 52, 17, 0);
    TForm_Speed& f = o.Sozdat();
    EXPECT_EQ(f.Kartinka().height(), 30);
    EXPECT_EQ(f.Kartinka().width(), 1016 - 2 * kEkran.frame);
    int chas = 23, min = 52;
    for (int i = 0; i <= 16; ++i) {
        const QString s = Metka(chas, min);
        EXPECT_TRUE(TekstNaMeste(o, XMetki(o, i, s), 5, s, graphs::kBlack)) << i;
        if (++min == 60) min = 0, chas = 0;
    }
    for (int x = 0; x < f.Kartinka().width(); ++x)
        for (int y = 20; y < 30; ++y) ASSERT_EQ(o.P(x, y), graphs::kSilver) << x << "," << y;
    for (int y = 0; y < f.Kartinka().height(); ++y)
        for (int x = 0; x < f.Kartinka().width(); ++x) {
            const QRgb c = o.P(x, y);
            ASSERT_EQ(graphs::kVga[static_cast<std::size_t>(graphs::VgaIndex(c))], c) << x << "," << y;
        }
}

// The grid of each band: nine grey speed lines from x 30 up to 990, the
// minute lines every 60 pixels from the top speed line down to just above
// the bottom one, the four speed labels at the left.
TEST(SpeedCharts, EveryBandHasItsGridAndSpeedLabels) {
    Okno o;
    o.Poezd(2, 601, ts::Pereg1_First);
    o.Poezd(1, 2001, ts::Pereg2_First);
    TForm_Speed& f = o.Sozdat();
    ASSERT_EQ(f.Kartinka().height(), 2 * 110 + 30);
    for (int k = 1; k <= 2; ++k) {
        const int y = 110 * k;
        for (int i = 0; i <= 8; ++i) {
            EXPECT_EQ(o.P(30, y + 10 - 10 * i), graphs::kGrey);
            EXPECT_EQ(o.P(989, y + 10 - 10 * i), graphs::kGrey);
            EXPECT_EQ(o.P(29, y + 10 - 10 * i), graphs::kSilver);
        }
        EXPECT_EQ(o.P(990, y + 10), graphs::kSilver);  // the bottom line ends before the last minute line
        for (int i = 0; i <= 16; ++i) {
            EXPECT_EQ(o.P(30 + 60 * i, y - 70), graphs::kGrey);
            EXPECT_EQ(o.P(30 + 60 * i, y - 5), graphs::kGrey);
            EXPECT_EQ(o.P(30 + 60 * i, y + 8), graphs::kGrey);
            EXPECT_EQ(o.P(30 + 60 * i, y + 9), graphs::kSilver);
            EXPECT_EQ(o.P(30 + 60 * i, y - 71), graphs::kSilver);
            EXPECT_EQ(o.P(31 + 60 * i, y - 5), graphs::kSilver);
        }
        for (int i = 1; i <= 4; ++i)
            EXPECT_TRUE(TekstNaMeste(o, 9, y + 4 - 20 * i, QString::number(20 * i), graphs::kBlack)) << k << " " << i;
    }
}

// ------------------------------------------------------------ the step

// What the train step handed to the chart, with the chart's column then.
class Zapis final : public railway::ITrainGraphs {
public:
    explicit Zapis(const Sim& sim) : sim_(sim) {}
    struct Tochka {
        int band, x, lim, skor, z, vid;
    };
    std::vector<Tochka> tochki;
    std::vector<std::pair<int, const TRec_Poezd*>> info;
    void TochkiSkorosti(int band, const TRec_Poezd& t, int lim, int z) override {
        tochki.push_back({band, sim_.Clock.Koord_Graf_Skor, lim, t.Skor, z, t.Vid});
    }
    void InfoStroka(int band, const TRec_Poezd& t) override { info.push_back({band, &t}); }

private:
    const Sim& sim_;
};

// Two trains run on the test section for two minutes under the whole step:
// in each second the column moves one pixel right, and in its band each
// train has its limit (yellow), its speed (white, over the yellow where they
// are equal) and the aspect ahead (red, yellow, green) at the column; a
// shunting engine's aspect is blue or white.  Other columns of the band's
// speed area are untouched.
TEST(SpeedCharts, TrainsOfTheTestSectionPlotLimitSpeedAndSignalInTheirBands) {
    Okno o;
    o.Poezd(2, 601, ts::Pereg1_First);
    o.Poezd(5, 8001, ts::St3_2, 0);
    o.Poezd(1, 2001, ts::Pereg2_First);
    TForm_Speed& f = o.Sozdat();
    railway::TrainGraphsFanout fan;
    Zapis zapis(o.sim);
    fan.graphs = {&zapis, &f};
    o.sim.S.graphs = &fan;
    o.sim.Clock.Koord_Graf_Skor = 100;
    for (int i = 0; i < 1200; ++i) railway::Takt(o.sim);

    ASSERT_GE(zapis.tochki.size(), 300u);
    std::set<int> bands, aspects;
    for (const Zapis::Tochka& t : zapis.tochki) {
        bands.insert(t.band);
        aspects.insert(t.vid * 10 + t.z);
        const int ys = YSkor(t.band, t.skor), yl = YSkor(t.band, t.lim);
        EXPECT_EQ(o.P(t.x, ys), graphs::kWhite) << t.band << " x " << t.x;
        if (yl != ys) {
            EXPECT_EQ(o.P(t.x, yl), graphs::kYellow) << t.band << " x " << t.x;
        }
        QRgb signal = t.z == 0 ? graphs::kRed : t.z == 1 ? graphs::kYellow : graphs::kLime;
        if (t.vid == 5) signal = t.z == 0 ? graphs::kBlue : graphs::kWhite;
        EXPECT_EQ(o.P(t.x, 110 * t.band + 13), signal) << t.band << " x " << t.x;
    }
    EXPECT_EQ(bands, (std::set<int>{1, 2, 3}));
    // A column beyond the last second and one before the first hold nothing.
    const int x_posl = o.sim.Clock.Koord_Graf_Skor;
    for (int k = 1; k <= 3; ++k)
        for (int y = 110 * k - 70; y <= 110 * k + 13; ++y) {
            const QRgb c = o.P(x_posl + 2, y), d = o.P(99, y);
            EXPECT_TRUE(c == graphs::kSilver || c == graphs::kGrey) << y;
            EXPECT_TRUE(d == graphs::kSilver || d == graphs::kGrey) << y;
        }
    EXPECT_EQ(x_posl, 100 + 120);
    // Each band got its information line in the train's consist colour.
    ASSERT_FALSE(zapis.info.empty());
    for (int k = 1; k <= 3; ++k) {
        const TRec_Poezd* t = nullptr;
        for (auto it = zapis.info.rbegin(); it != zapis.info.rend(); ++it)
            if (it->first == k) {
                t = it->second;
                break;
            }
        ASSERT_NE(t, nullptr) << k;
        const QString s = f.InfoTekst(*t);
        EXPECT_TRUE(TekstNaMeste(o, 28, 110 * k - 85, s, graphs::Cvet_Tipa(t->Tip), &f.ShriftInfo(s))) << k;
    }
}

// A limit of 80 km/h (222 dm/s, the own limit of trains) lands on the top
// speed line; a speed above 80 km/h is drawn above it, not clipped; a point
// outside the picture is left out.
TEST(SpeedCharts, PixelsOfASecondAtTheirSpeedsAndAspects) {
    Okno o;
    TRec_Poezd& a = o.Poezd(2, 601, ts::Pereg1_First);
    TRec_Poezd& b = o.Poezd(5, 8001, ts::St3_2, 0);
    TForm_Speed& f = o.Sozdat();
    o.sim.Clock.Koord_Graf_Skor = 400;
    struct Sluchai {
        TRec_Poezd* t;
        int band, skor, lim, z;
        QRgb signal;
    };
    const Sluchai sl[] = {
        {&a, 1, 111, 222, 0, graphs::kRed},     // 40 km/h under the 80 km/h limit, stop ahead
        {&a, 1, 250, 250, 1, graphs::kYellow},  // 90 km/h: above the top line; speed covers the limit
        {&a, 1, 0, 56, 2, graphs::kLime},
        {&b, 2, 14, 167, 0, graphs::kBlue},
        {&b, 2, 56, 167, 3, graphs::kWhite},
    };
    for (const Sluchai& s : sl) {
        ++o.sim.Clock.Koord_Graf_Skor;
        s.t->Skor = static_cast<std::uint16_t>(s.skor);
        f.TochkiSkorosti(s.band, *s.t, s.lim, s.z);
        const int x = o.sim.Clock.Koord_Graf_Skor;
        EXPECT_EQ(o.P(x, YSkor(s.band, s.skor)), graphs::kWhite) << s.skor;
        if (s.lim != s.skor) {
            EXPECT_EQ(o.P(x, YSkor(s.band, s.lim)), graphs::kYellow) << s.lim;
        }
        EXPECT_EQ(o.P(x, 110 * s.band + 13), s.signal);
        EXPECT_EQ(o.P(x - 1 == 400 ? 399 : x + 1, 110 * s.band + 13), graphs::kSilver);
    }
    EXPECT_EQ(YSkor(1, 222), 110 + 10 - 80);  // the top speed line of band 1
    EXPECT_EQ(o.P(402, 110 + 10 - 90), graphs::kWhite);
    // 555 dm/s in band 1 would be 80 rows above the picture: nothing drawn, no fault.
    o.sim.Clock.Koord_Graf_Skor = 500;
    a.Skor = 0;
    f.TochkiSkorosti(1, a, 555, 2);
    EXPECT_EQ(o.P(500, 110 + 10), graphs::kWhite);
}

// ------------------------------------------------------------ info line

// The line of a train's state field by field; number 0 has no "№" part,
// the widths of speed, distance and delay are padded with spaces to 12, 24
// and 12 pixels, the position is in km with one decimal cut off.
TEST(SpeedCharts, InformationLineText) {
    Okno o;
    TRec_Poezd& t = o.Poezd(2, 601, ts::Pereg1_First);
    TForm_Speed& f = o.Sozdat();
    t.Nomer = 601;
    t.Vid = 2;
    t.Napr = 1;
    t.Dlina = 1685;     // 168.5 m: halves to even gives 168
    t.Ves = 5;
    t.Skor = 153;       // 55.08 km/h
    t.Polog = 1234567;  // 123,4 km
    t.Do_Konca_Gol = 55;
    t.Zaderjka = 7;
    t.Stoyanka = 3725;
    t.Treb_Stoyanka = 60;
    t.Do_Ostanovki = 12345;
    const QString ozhid = QStringLiteral("   № 601   пасс   нечет   длина 168   вес 500 т   скорость ") +
                          f.Nom_Po_Shirine(55, 2) + QStringLiteral(" км/ч   полож 123,4 км   до след секции ") +
                          f.Nom_Po_Shirine(6, 4) + QStringLiteral(" м   задержка ") + f.Nom_Po_Shirine(7, 2) +
                          QStringLiteral(" сек   стоянка 1:02:05   треб стоянка 0:01:00   до остановки 1234 м") +
                          QString(11, QLatin1Char(' '));
    EXPECT_EQ(f.InfoTekst(t), ozhid);

    t.Nomer = 0;
    t.Vid = 5;
    t.Napr = 0;
    EXPECT_TRUE(f.InfoTekst(t).startsWith(QStringLiteral("   ман   чет   длина ")));

    // The padding: one space in front at a time until the width reaches
    // chars * 6 pixels.
    const QFontMetrics fm(f.Shrift());
    struct Shir {
        long long n;
        int chars;
    };
    for (const Shir s : {Shir{5, 2}, Shir{55, 2}, Shir{123, 2}, Shir{6, 4}, Shir{1234, 4}, Shir{99999, 4}}) {
        int w = 0;
        const QString r = f.Nom_Po_Shirine(s.n, s.chars, &w);
        EXPECT_TRUE(r.trimmed() == QString::number(s.n)) << s.n;
        EXPECT_EQ(w, fm.horizontalAdvance(r));
        EXPECT_GE(w, s.chars * 6) << s.n;
        if (r.startsWith(QLatin1Char(' '))) {
            EXPECT_LT(fm.horizontalAdvance(r.mid(1)), s.chars * 6) << s.n;
        }
    }
}

// The line is drawn opaque at (28, 110k - 85) in the consist colour on
// silver; its trailing spaces wipe the end of a longer line before it.
TEST(SpeedCharts, InformationLineBoxWipesALongerLine) {
    Okno o;
    o.Poezd(2, 601, ts::Pereg1_First);
    TRec_Poezd& t = o.Poezd(1, 2001, ts::Pereg2_First);
    TForm_Speed& f = o.Sozdat();
    t.Tip = 4;  // a tank train: green
    t.Stoyanka = 65000;
    t.Treb_Stoyanka = 65000;
    f.InfoStroka(2, t);
    const QString dl = f.InfoTekst(t);
    const int dlinnaya = QFontMetrics(f.ShriftInfo(dl)).horizontalAdvance(BezHvosta(dl));
    // Looked at, the long line is in the picture.
    ASSERT_TRUE(TekstNaMeste(o, 28, 220 - 85, dl, graphs::kGreen, &f.ShriftInfo(dl)));
    t.Stoyanka = 0;
    t.Treb_Stoyanka = 0;
    t.Tip = 1;  // empty cars: maroon
    f.InfoStroka(2, t);
    const QString s = f.InfoTekst(t);
    const QFont& shrift = f.ShriftInfo(s);
    EXPECT_TRUE(TekstNaMeste(o, 28, 220 - 85, s, graphs::kMaroon, &shrift));
    const QFontMetrics fm(f.Shrift());
    const int korotkaya = QFontMetrics(shrift).horizontalAdvance(BezHvosta(s));
    ASSERT_LT(korotkaya, dlinnaya);
    for (int y = 220 - 85; y < 220 - 85 + fm.height(); ++y) {
        EXPECT_EQ(o.P(27, y), graphs::kSilver);
        for (int x = 28 + korotkaya + 1; x <= std::min(28 + dlinnaya, 1007); ++x) ASSERT_EQ(o.P(x, y), graphs::kSilver) << x;
    }
    // Band 1 is untouched.
    for (int x = 28; x < std::min(28 + dlinnaya, 1008); ++x) ASSERT_EQ(o.P(x, 110 - 85 + 3), graphs::kSilver);
}

// An information line fits the picture from x 28 to its right edge: in
// the chart font when it fits so, else in the largest smaller size that
// does; the row beyond it is silver to the edge.  A short line, a freight
// train of the built-in section, and every field as wide as its record
// allows.
TEST(SpeedCharts, InformationLineFitsThePicture) {
    struct Sluchai {
        const char* chto;
        int nomer, vid, dlina, ves, skor, polog, konec, zaderjka, stoyanka, treb, ostanovka;
        bool svoiShrift;  // in the chart font itself
    };
    const Sluchai sl[] = {
        {"a shunting engine without a number", 0, 5, 170, 1, 0, 8470000, 1200, 0, 0, 0, 0, true},
        {"a freight train at Мегион", 2001, 1, 8500, 42, 167, 8793210, 12340, 12, 600, 10080, 12345, false},
        {"every field at its widest", 65535, 1, 65535, 255, 65535, 2147483647, 65535, 255, 65535, 65535, 65535,
         false},
    };
    for (const Sluchai& c : sl) {
        SCOPED_TRACE(c.chto);
        Okno o;
        o.Poezd(2, 601, ts::Pereg1_First);
        TRec_Poezd& t = o.Poezd(c.vid, c.nomer, ts::Pereg2_First);
        TForm_Speed& f = o.Sozdat();
        t.Nomer = static_cast<std::uint16_t>(c.nomer);
        t.Dlina = static_cast<std::uint16_t>(c.dlina);
        t.Ves = static_cast<std::uint8_t>(c.ves);
        t.Skor = static_cast<std::uint16_t>(c.skor);
        t.Polog = c.polog;
        t.Do_Konca_Gol = static_cast<std::uint16_t>(c.konec);
        t.Zaderjka = static_cast<std::uint8_t>(c.zaderjka);
        t.Stoyanka = static_cast<std::uint16_t>(c.stoyanka);
        t.Treb_Stoyanka = static_cast<std::uint16_t>(c.treb);
        t.Do_Ostanovki = static_cast<std::uint16_t>(c.ostanovka);
        // A short line in the chart font first (green), then this one
        // (maroon) over it.
        TRec_Poezd korotkii = t;
        korotkii.Tip = 4;
        korotkii.Nomer = 0;
        korotkii.Vid = 5;
        korotkii.Polog = 0;
        korotkii.Dlina = korotkii.Do_Konca_Gol = korotkii.Skor = korotkii.Do_Ostanovki = 0;
        korotkii.Stoyanka = korotkii.Treb_Stoyanka = 0;
        korotkii.Ves = korotkii.Zaderjka = 0;
        f.InfoStroka(2, korotkii);
        ASSERT_TRUE(f.ShriftInfo(f.InfoTekst(korotkii)) == f.Shrift());
        ASSERT_TRUE(TekstNaMeste(o, 28, 220 - 85, f.InfoTekst(korotkii), graphs::kGreen));
        t.Tip = 1;
        f.InfoStroka(2, t);
        const QString s = f.InfoTekst(t);
        const QString vidno = BezHvosta(s);
        ASSERT_TRUE(s.endsWith(QString(11, QLatin1Char(' '))));
        const QFont& shrift = f.ShriftInfo(s);
        const int w = QFontMetrics(shrift).horizontalAdvance(vidno);
        const int kraj = f.Kartinka().width();
        EXPECT_LE(28 + w, kraj) << "cut at the right edge";
        EXPECT_EQ(shrift == f.Shrift(), c.svoiShrift);
        if (!c.svoiShrift) {
            QFont bolshe = shrift;
            bolshe.setPixelSize(shrift.pixelSize() + 1);
            EXPECT_GT(28 + QFontMetrics(bolshe).horizontalAdvance(vidno), kraj) << "a size larger would fit";
            EXPECT_GE(shrift.pixelSize(), 9) << "still to be read";
        }
        EXPECT_TRUE(TekstNaMeste(o, 28, 220 - 85, vidno, graphs::kMaroon, &shrift));
        // Beyond the text's box the line's row is silver to the edge: the
        // line before it, of another length and size, is wiped.
        const int h = QFontMetrics(shrift).height();
        for (int y = 220 - 85; y < 220 - 85 + QFontMetrics(f.Shrift()).height(); ++y)
            for (int x = y < 220 - 85 + h ? 28 + w + 1 : 28; x < kraj; ++x)
                ASSERT_EQ(o.P(x, y), graphs::kSilver) << x << "," << y;
    }
}

// ------------------------------------------------------------ bands

void Otmetit(Okno& o, TRec_Poezd& t, int band, int x, int skor) {
    o.sim.Clock.Koord_Graf_Skor = x;
    t.Skor = static_cast<std::uint16_t>(skor);
    o.form->TochkiSkorosti(band, t, 222, 2);
    o.form->InfoStroka(band, t);
}

// Removing a band moves every band below it up by one band, its pixels and
// info line with it, and the picture shrinks by 110 rows; removing the last
// band copies nothing.  A new band comes at the bottom with its own grid
// and nothing in it.
TEST(SpeedCharts, BandRemovedMovesTheOthersUpAndANewOneComesAtTheBottom) {
    Okno o;
    TRec_Poezd& a = o.Poezd(2, 601, ts::Pereg1_First);
    TRec_Poezd& b = o.Poezd(1, 2001, ts::Pereg2_First);
    o.Poezd(6, 0, ts::St1_3);  // standing cars: no band
    TRec_Poezd& c = o.Poezd(4, 4001, ts::St3_I, 0);
    TForm_Speed& f = o.Sozdat();
    ASSERT_EQ(f.Kartinka().height(), 3 * 110 + 30);
    Otmetit(o, a, 1, 200, 100);
    Otmetit(o, b, 2, 300, 150);
    Otmetit(o, c, 3, 400, 50);
    const QImage pered = f.Kartinka();

    f.Ubr_setku_poezda(a);
    o.sim.M.Poezd.Delete(0);
    ASSERT_EQ(f.Kartinka().height(), 2 * 110 + 30);
    for (int y = 20; y < 2 * 110 + 20; ++y)
        for (int x = 0; x < f.Kartinka().width(); ++x)
            ASSERT_EQ(o.P(x, y), pered.pixel(x, y + 110) | 0xFF000000u) << x << "," << y;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < f.Kartinka().width(); ++x) ASSERT_EQ(o.P(x, y), pered.pixel(x, y) | 0xFF000000u);
    for (int y = 2 * 110 + 20; y < 2 * 110 + 30; ++y)
        for (int x = 0; x < f.Kartinka().width(); ++x) ASSERT_EQ(o.P(x, y), graphs::kSilver) << x << "," << y;
    EXPECT_EQ(o.P(300, YSkor(1, 150)), graphs::kWhite);
    EXPECT_EQ(o.P(400, YSkor(2, 50)), graphs::kWhite);

    // The last band: only the picture shrinks.
    const QImage pered2 = f.Kartinka();
    f.Ubr_setku_poezda(c);
    ASSERT_EQ(f.Kartinka().height(), 110 + 30);
    for (int y = 0; y < 110 + 20; ++y)
        for (int x = 0; x < f.Kartinka().width(); ++x) ASSERT_EQ(o.P(x, y), pered2.pixel(x, y) | 0xFF000000u);
    for (int y = 110 + 20; y < 110 + 30; ++y)
        for (int x = 0; x < f.Kartinka().width(); ++x) ASSERT_EQ(o.P(x, y), graphs::kSilver) << x << "," << y;

    // A record that is not a moving train has no band to remove.
    TRec_Poezd vne;
    vne.Vid = 2;
    f.Ubr_setku_poezda(vne);
    EXPECT_EQ(f.Kartinka().height(), 110 + 30);

    // A new train at the end of the list gets band 2: a clean grid.
    c.Vid = 6;
    o.Poezd(3, 6001, ts::St3_I, 0);
    f.Dob_setki_poezda();
    ASSERT_EQ(f.Kartinka().height(), 2 * 110 + 30);
    for (int y = 130; y < 250; ++y) {
        const QRgb p = o.P(400, y);
        EXPECT_TRUE(p == graphs::kSilver || p == graphs::kGrey) << y;
    }
    EXPECT_EQ(o.P(30, 220 + 10), graphs::kGrey);
    EXPECT_TRUE(TekstNaMeste(o, 9, 220 + 4 - 80, QStringLiteral("80"), graphs::kBlack));
    EXPECT_EQ(o.P(300, YSkor(1, 150)), graphs::kWhite);  // band 1 kept
}

// A shunting engine has its band among the others: removing a band finds
// it by counting the records of kinds 1 to 5, shunting engines included,
// whether the band removed is the engine's or one below it.
TEST(SpeedCharts, AShuntingEngineCountsWhenABandIsRemoved) {
    struct Sluchai {
        const char* chto;
        int ubrat;                  // the band removed
        std::vector<int> ostalis;   // the x of each band that remains, top down
    };
    const Sluchai sl[] = {
        {"the engine's own band", 1, {300, 400}},
        {"the band after the engine", 2, {200, 400}},
        {"the last band", 3, {200, 300}},
    };
    for (const Sluchai& c : sl) {
        SCOPED_TRACE(c.chto);
        Okno o;
        TRec_Poezd& man = o.Poezd(5, 8001, ts::St3_2, 0);
        TRec_Poezd& a = o.Poezd(2, 601, ts::Pereg1_First);
        TRec_Poezd& b = o.Poezd(1, 2001, ts::Pereg2_First);
        TForm_Speed& f = o.Sozdat();
        ASSERT_EQ(f.Kartinka().height(), 3 * 110 + 30);
        Otmetit(o, man, 1, 200, 100);
        Otmetit(o, a, 2, 300, 100);
        Otmetit(o, b, 3, 400, 100);
        TRec_Poezd* const poezda[] = {&man, &a, &b};
        f.Ubr_setku_poezda(*poezda[c.ubrat - 1]);
        ASSERT_EQ(f.Kartinka().height(), 2 * 110 + 30);
        for (int k = 1; k <= 2; ++k)
            for (int x : {200, 300, 400})
                EXPECT_EQ(o.P(x, YSkor(k, 100)) == graphs::kWhite, x == c.ostalis[static_cast<std::size_t>(k - 1)])
                    << "band " << k << " x " << x;
    }
}

// An information line handed over just before a band above it is removed
// moves up with its band.
TEST(SpeedCharts, LatestInformationLineMovesWithItsBand) {
    Okno o;
    TRec_Poezd& a = o.Poezd(2, 601, ts::Pereg1_First);
    TRec_Poezd& b = o.Poezd(1, 2001, ts::Pereg2_First);
    TRec_Poezd& c = o.Poezd(4, 4001, ts::St3_I, 0);
    TForm_Speed& f = o.Sozdat();
    b.Tip = 4;
    c.Tip = 12;
    f.InfoStroka(1, a);
    f.InfoStroka(2, b);
    f.InfoStroka(3, c);
    f.Ubr_setku_poezda(a);
    EXPECT_TRUE(TekstNaMeste(o, 28, 110 - 85, f.InfoTekst(b), graphs::kGreen, &f.ShriftInfo(f.InfoTekst(b))));
    EXPECT_TRUE(TekstNaMeste(o, 28, 220 - 85, f.InfoTekst(c), graphs::kYellow, &f.ShriftInfo(f.InfoTekst(c))));
}

// ------------------------------------------------------------ scrolling

// The chart scrolls only at a whole second with the column at exactly 990:
// the right half moves to the left half (signal rows included), the right
// half is a fresh grid, the labels from 8 on start at the current minute,
// and the column goes on at 510.
TEST(SpeedCharts, ScrollsAtTheRightEdgeOnlyOnAWholeSecond) {
    Okno o;
    TRec_Poezd& a = o.Poezd(2, 601, ts::Pereg1_First);
    TRec_Poezd& b = o.Poezd(1, 2001, ts::Pereg2_First);
    // Labels 09:45 .. 10:01: the eighth and the last are in different hours.
    railway::UstVremya(o.sim.Clock, 9, 45, 0, 0);
    TForm_Speed& f = o.Sozdat();
    Otmetit(o, a, 1, 700, 100);
    Otmetit(o, b, 2, 989, 150);

    struct Sluchai {
        int koord, desyat;
        bool sdvig;
    };
    for (const Sluchai s : {Sluchai{989, 0, false}, Sluchai{990, 3, false}, Sluchai{991, 0, false}}) {
        const QImage pered = f.Kartinka();
        o.sim.Clock.Desyat_Sek = s.desyat;
        int k = s.koord;
        f.SdvigGrafSkorost(k);
        EXPECT_EQ(k, s.koord);
        EXPECT_TRUE(f.Kartinka() == pered) << s.koord;
    }

    railway::UstVremya(o.sim.Clock, 10, 1, 0, 0);
    const QImage pered = f.Kartinka();
    int k = 990;
    f.SdvigGrafSkorost(k);
    EXPECT_EQ(k, 510);
    const QImage& po = f.Kartinka();
    // The signal row of the last band moved too.
    EXPECT_EQ(o.P(700 - 480, YSkor(1, 100)), graphs::kWhite);
    EXPECT_EQ(o.P(989 - 480, YSkor(2, 150)), graphs::kWhite);
    EXPECT_EQ(o.P(989 - 480, 2 * 110 + 13), graphs::kLime);
    for (int y = 20; y <= 2 * 110 + 13; ++y)
        for (int x = 30; x < 510; ++x) ASSERT_EQ(po.pixel(x, y), pered.pixel(x + 480, y)) << x << "," << y;
    // The right half: nothing but the grid.
    for (int y = 20; y < po.height(); ++y)
        for (int x = 511; x < po.width(); ++x) {
            const QRgb c = o.P(x, y);
            ASSERT_TRUE(c == graphs::kSilver || c == graphs::kGrey) << x << "," << y;
        }
    EXPECT_EQ(o.P(570, 110 + 10), graphs::kGrey);
    EXPECT_EQ(o.P(570, 110 - 35), graphs::kGrey);
    EXPECT_EQ(o.P(571, 110 - 35), graphs::kSilver);
    // The header: 10..530 is the old 490..1010, so labels 0..7 are the old
    // 8..15 (09:53 .. 10:00); 8..16 start at the current minute.
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 510; ++x) ASSERT_EQ(po.pixel(x, y), pered.pixel(x + 480, y)) << x << "," << y;
    for (int i = 0; i <= 7; ++i) {
        const QString s = Metka(i < 7 ? 9 : 10, i < 7 ? 53 + i : 0);
        EXPECT_TRUE(TekstNaMeste(o, XMetki(o, i, s), 5, s, graphs::kBlack)) << i;
    }
    for (int i = 8; i <= 16; ++i) {
        const QString s = Metka(10, 1 + (i - 8));
        EXPECT_TRUE(TekstNaMeste(o, XMetki(o, i, s), 5, s, graphs::kBlack)) << i;
    }
}

// ------------------------------------------------------------ Speed.bmp

// The chart is written as a 16-colour bitmap when trains exist, and read
// back pixel for pixel at the next start with as many moving trains.  A
// file whose size does not fit the trains, or that is not a bitmap, is not
// loaded: the chart is drawn fresh and its column put at the second + 29.
// Without moving trains the file is not read and the column keeps its
// saved value.
TEST(SpeedCharts, SpeedBmpWrittenAndReadBackOrIgnored) {
    Okno o;
    TRec_Poezd& a = o.Poezd(2, 601, ts::Pereg1_First);
    TRec_Poezd& b = o.Poezd(1, 2001, ts::Pereg2_First);
    railway::UstVremya(o.sim.Clock, 9, 30, 0, 0);
    TForm_Speed& f = o.Sozdat();
    Otmetit(o, a, 1, 200, 100);
    Otmetit(o, b, 2, 300, 150);
    const QImage chart = f.Kartinka();
    const QString put = o.dir.filePath(QStringLiteral("Speed.bmp"));

    f.Zapis_Pri_Zakritii(false);
    EXPECT_FALSE(QFile::exists(put));
    f.Zapis_Pri_Zakritii(true);
    ASSERT_TRUE(QFile::exists(put));
    railway::Raster r;
    ASSERT_TRUE(railway::ReadBmp4File(put.toStdString(), r));
    EXPECT_EQ(r.Width(), chart.width());
    EXPECT_EQ(r.Height(), chart.height());
    const auto bytes = railway::ReadWholeFile(put.toStdString());
    ASSERT_TRUE(bytes && bytes->size() > 30);
    EXPECT_EQ(static_cast<unsigned char>((*bytes)[28]), 4u);  // 4 bits per pixel

    struct Sluchai {
        const char* chto;
        int poezda;           // moving trains at the start
        bool portit;          // the file is not a bitmap
        int visota;           // height of the file's picture, 0 = as written
        int shirina;          // its width, 0 = as written
        bool zagrujen;
    };
    const Sluchai sl[] = {
        {"as written", 2, false, 0, 0, true},
        {"another height", 2, false, 110 + 30, 0, false},
        {"another width", 2, false, 0, 1016 - 40, false},
        {"not a bitmap", 2, true, 0, 0, false},
        {"no moving trains", 0, false, 0, 0, false},
    };
    for (const Sluchai& s : sl) {
        Okno n;
        railway::UstVremya(n.sim.Clock, 11, 0, 42, 0);
        n.sim.Clock.Koord_Graf_Skor = 777;
        if (s.poezda >= 1) n.Poezd(2, 601, ts::Pereg1_First);
        if (s.poezda >= 2) n.Poezd(1, 2001, ts::Pereg2_First);
        if (s.poezda == 0) n.Poezd(6, 0, ts::St1_3);  // the train list is not empty
        const QString p = n.dir.filePath(QStringLiteral("speed.BMP"));  // found without regard to case
        if (s.portit) {
            QFile file(p);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("BM not a picture");
        } else if (s.visota || s.shirina) {
            const QImage drugaya = chart.copy(0, 0, s.shirina ? s.shirina : chart.width(), s.visota ? s.visota : chart.height());
            ASSERT_TRUE(graphs::SaveBmp16(drugaya, p));
        } else {
            ASSERT_TRUE(QFile::copy(put, p));
        }
        TForm_Speed& g = n.Sozdat();
        if (s.zagrujen) {
            EXPECT_TRUE(g.Kartinka() == chart) << s.chto;
            EXPECT_EQ(n.sim.Clock.Koord_Graf_Skor, 777) << s.chto;
        } else {
            EXPECT_EQ(g.Kartinka().height(), s.poezda * 110 + 30) << s.chto;
            const QString m = Metka(11, 0);
            EXPECT_TRUE(TekstNaMeste(n, XMetki(n, 0, m), 5, m, graphs::kBlack)) << s.chto;
            EXPECT_EQ(n.sim.Clock.Koord_Graf_Skor, s.poezda > 0 ? 42 + 29 : 777) << s.chto;
        }
    }
}

// ------------------------------------------------------------ window

// Up and Down scroll by 50 pixels, PgDn by 680 and PgUp by 640, so PgDn
// then PgUp does not come back; Esc hides the window.
TEST(SpeedCharts, WindowKeysScrollAndHide) {
    Okno o;
    for (int i = 0; i < 20; ++i) o.Poezd(i % 2 ? 1 : 2, 2001 + 2 * i, ts::Pereg1_First);
    TForm_Speed& f = o.Sozdat();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Графики скоростей составов"));
    EXPECT_EQ(f.width(), 1016 + kEkran.scrollBar - 2 * kEkran.frame);
    EXPECT_EQ(f.maximumWidth(), f.width());
    EXPECT_EQ(f.height(), 1080 - kEkran.caption - 2 * kEkran.frame);
    f.show();
    QCoreApplication::processEvents();
    ASSERT_GT(f.Kartinka().height(), 2000);
    EXPECT_EQ(f.Prokrutka(), 0);
    f.ActionDownExecute();
    EXPECT_EQ(f.Prokrutka(), 50);
    f.ActionPgDnExecute();
    EXPECT_EQ(f.Prokrutka(), 730);
    f.ActionPgUpExecute();
    EXPECT_EQ(f.Prokrutka(), 90);
    f.ActionUpExecute();
    EXPECT_EQ(f.Prokrutka(), 40);
    f.ActionUpExecute();
    EXPECT_EQ(f.Prokrutka(), 0);
    f.ActionEscExecute();
    EXPECT_FALSE(f.isVisible());
}

}  // namespace
