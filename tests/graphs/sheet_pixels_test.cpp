// The empty executed sheet as pixels on the test section (a white sheet):
// the title, the time axis with its labels, the grid, the track bands with
// their labels, the station names and the dotted timetable threads, each
// at the place its rule and the font's metrics give; and the redraws of a
// part of the sheet at midnight and at 03:00.
#include "graph_fixture.h"

#include "railway/sheets/graph_sheet.h"
#include "railway/load.h"
#include "railway/common/rounding.h"
#include "railway/common/texts.h"
#include "railway/section/track_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace graphs_test;
using namespace railway;

// The box's columns that hold some pixel of the colour: leftmost and rightmost.
std::pair<int, int> Kraya(const QImage& img, const QRect& r, std::uint8_t cvet) {
    int l = -1, p = -1;
    for (int x = r.left(); x <= r.right(); ++x)
        if (Schet(img, QRect(x, r.top(), 1, r.height()), cvet) > 0) {
            if (l < 0) l = x;
            p = x;
        }
    return {l, p};
}

TEST(SheetPixels, TitleAxisGridBandsAndNames) {
    Grafiki g("molk_sheet_pixels");
    const QImage& img = g.GID();
    const int H = g.VV(0, 0);
    ASSERT_EQ(img.width(), 2832);
    ASSERT_EQ(img.height(), H);
    ASSERT_EQ(H, 367 + 61);  // station 3's second track ends at 367

    // The title, centred at x 1416 at y 5.
    const QString title =
        QStringLiteral("График исполненного движения поездов на участке Сургут - Куть-Ях  Варгинской ж.д. за «01» "
                       "января 20** г.");
    const QFontMetrics tm(graphs::ShriftGrafa(kShriftZagolovka));
    const int tw = tm.horizontalAdvance(title);
    const QRect tb(Okrugl(1416 - tw / 2.0), 5, tw, tm.height());
    const auto [l, r] = Kraya(img, tb, kVgaBlack);
    EXPECT_GE(l, tb.left());
    EXPECT_LE(l, tb.left() + 3);
    EXPECT_LE(r, tb.right());
    EXPECT_GE(r, tb.right() - 3);
    EXPECT_EQ(Schet(img, QRect(tb.left() - 20, 0, 20, tb.bottom() + 1), kVgaBlack), 0) << "nothing left of the title";
    EXPECT_EQ(Px(img, tb.left() - 2, 10), kVgaWhite);

    // The hours 0 to 24 above the grid (tops at 69 - h) and below it (at H - 50).
    const QFontMetrics hm(graphs::ShriftGrafa(kShriftChasa));
    for (int hour : {0, 10, 24}) {
        const QString s = QString::number(hour);
        const int x = 108 * hour + 120 - hm.horizontalAdvance(s) / 2;
        EXPECT_GT(Schet(img, QRect(x, 69 - hm.height(), hm.horizontalAdvance(s), hm.height()), kVgaBlack), 10) << hour;
        EXPECT_GT(Schet(img, QRect(x, H - 50, hm.horizontalAdvance(s), hm.height()), kVgaBlack), 10) << hour;
    }
    // The ten-minute steps, labelled 10 to 50 in the small font.
    const QFontMetrics mm(graphs::ShriftGrafa(kShriftMinut));
    const int x30 = 1254 - mm.horizontalAdvance("30") / 2;
    EXPECT_GT(Schet(img, QRect(x30, 66 - mm.height(), mm.horizontalAdvance("30"), mm.height()), kVgaBlack), 5);
    EXPECT_GT(Schet(img, QRect(x30, H - 47, mm.horizontalAdvance("30"), mm.height()), kVgaBlack), 5);

    // The grid above the bands: 10:00 two pixels wide, 10:10 one, 10:30 dotted.
    EXPECT_EQ(Px(img, 1198, 75), kVgaWhite);
    EXPECT_EQ(Px(img, 1199, 75), kVgaGrey);
    EXPECT_EQ(Px(img, 1200, 75), kVgaGrey);
    EXPECT_EQ(Px(img, 1201, 75), kVgaWhite);
    EXPECT_EQ(Px(img, 1217, 75), kVgaWhite);
    EXPECT_EQ(Px(img, 1218, 75), kVgaGrey);
    EXPECT_EQ(Px(img, 1219, 75), kVgaWhite);
    EXPECT_EQ(Px(img, 1254, 69), kVgaGrey);
    EXPECT_EQ(Px(img, 1254, 70), kVgaWhite);
    EXPECT_EQ(Px(img, 1254, 71), kVgaGrey);
    EXPECT_EQ(Px(img, 1218, 68), kVgaWhite) << "the grid starts at y 69";
    EXPECT_EQ(Px(img, 1218, H - 51), kVgaGrey);
    EXPECT_EQ(Px(img, 1218, H - 50), kVgaWhite) << "and ends above H - 50";
    // Between the stations the grid shows; inside a band it is hidden.
    EXPECT_EQ(Px(img, 1218, 150), kVgaGrey);
    EXPECT_EQ(Px(img, 1218, 85), kVgaWhite);
    EXPECT_EQ(Px(img, 1200, 85), kVgaWhite);

    // The bands: outlines at their top and bottom lines and at 00:00 and 24:00.
    const int y1 = g.VV(ts::St1_I, 1) - 11;  // track I's top line
    EXPECT_EQ(y1, 80);
    for (int y : {80, 91, 102, 113}) EXPECT_EQ(Px(img, 500, y), kVgaGrey) << y;
    EXPECT_EQ(Px(img, 500, 81), kVgaWhite);
    EXPECT_EQ(Px(img, 500, 114), kVgaWhite);
    EXPECT_EQ(Px(img, 120, 85), kVgaGrey);
    EXPECT_EQ(Px(img, 121, 85), kVgaWhite);
    EXPECT_EQ(Px(img, 2711, 85), kVgaGrey);
    EXPECT_EQ(Px(img, 2387, 85), kVgaWhite) << "no outline at 21:00 on a whole sheet";
    EXPECT_EQ(Px(img, 500, g.VV(ts::St2_I, 1) - 11), kVgaGrey);  // station 2 after a gap of 12 x 10
    EXPECT_EQ(g.VV(ts::St2_I, 1) - 11, 113 + 120);

    // Track labels: " I" black ending at x 115, grey at 06:00, black at 2716.
    const QFontMetrics rm(graphs::ShriftGrafa(kShriftRyada));
    const int wI = rm.horizontalAdvance(" I");
    const QRect lb(115 - wI, 80, wI, rm.height());
    EXPECT_GT(Schet(img, lb, kVgaBlack), 3);
    const auto [ll, lr] = Kraya(img, lb, kVgaBlack);
    EXPECT_GT(ll, lb.left()) << "the blank comes first";
    EXPECT_LE(lr, 114);
    EXPECT_GT(Schet(img, QRect(768, 91, rm.horizontalAdvance("2"), rm.height()), kVgaGrey), 3);
    EXPECT_EQ(Schet(img, QRect(768, 91, rm.horizontalAdvance("2"), rm.height()), kVgaBlack), 0);
    EXPECT_GT(Schet(img, QRect(2716, 102, rm.horizontalAdvance("3"), rm.height()), kVgaBlack), 3);

    // Names: Березовка centred on station 1's bands (80 to 113), both margins.
    const int h = rm.height();
    const int yn = Okrugl((114 - 80 - h) / 2.0) + 80;
    const QRect nb = Korobka(kShriftRyada, 10, yn, QStringLiteral("Березовка"));
    EXPECT_GT(Schet(img, nb, kVgaBlack), 20);
    EXPECT_EQ(Schet(img, QRect(10, yn - 4, nb.width(), 4), kVgaBlack), 0);
    EXPECT_GT(Schet(img, Korobka(kShriftRyada, 2742, yn, QStringLiteral("Березовка")), kVgaBlack), 20);
    // Ново-&Селки in two lines about station 3's middle.
    const int yn3 = Okrugl((368 - 345 - h) / 2.0) + 345;
    EXPECT_GT(Schet(img, Korobka(kShriftRyada, 10, yn3 - Okrugl(h / 2.0), QStringLiteral("Ново--")), kVgaBlack), 10);
    EXPECT_GT(Schet(img, Korobka(kShriftRyada, 10, yn3 + Okrugl(h / 2.0), QStringLiteral("Селки")), kVgaBlack), 10);

    // The dotted timetable thread of 601 leaves station 1's bottom at 08:00.
    EXPECT_EQ(Px(img, 984, 113), kVgaRed);
    EXPECT_TRUE(g.dialogs.shown.empty());
}

TEST(SheetPixels, MidnightAndThreeOClockRedraws) {
    Grafiki g("molk_sheet_redraw");
    IGrafHolst& c = g.gid->Canvas_GID();
    auto nit = [&](int x) {
        c.SetPixel(x, 85, kVgaBlue);
        c.SetPixel(x, 150, kVgaBlue);
    };
    nit(1000);  // a thread of the day before at 08:00
    nit(2500);  // and one at 22:00
    c.SetPixel(2388, 150, kVgaBlue);  // and one crossing 21:00 between stations
    g.gid->RisPustGID(1);
    const QImage& a = g.GID();
    EXPECT_EQ(Px(a, 2388, 150), kVgaBlue) << "nothing drawn right of 21:00, not even the grid line";
    EXPECT_EQ(Px(a, 2387, 150), kVgaGrey) << "the 21:00 line of the new part";
    EXPECT_EQ(Px(a, 1000, 85), kVgaWhite);
    EXPECT_EQ(Px(a, 1000, 150), kVgaWhite);
    EXPECT_EQ(Px(a, 2500, 85), kVgaBlue) << "the last three hours of the day before stay";
    EXPECT_EQ(Px(a, 2500, 150), kVgaBlue);
    // The new part joins the kept one without an outline at 21:00.
    for (int x : {2387, 2388}) {
        EXPECT_EQ(Px(a, x, 85), kVgaWhite) << x;
        EXPECT_EQ(Px(a, x, 80), kVgaGrey) << x;
    }
    EXPECT_EQ(Px(a, 1218, 75), kVgaGrey) << "the grid is drawn again";

    nit(1000);
    c.SetPixel(2387, 150, kVgaBlue);  // the new day's thread crossing 21:00
    g.gid->RisPustGID(2);
    const QImage& b = g.GID();
    EXPECT_EQ(Px(b, 2387, 150), kVgaBlue) << "nothing drawn left of 21:00";
    EXPECT_EQ(Px(b, 2388, 150), kVgaGrey);
    EXPECT_EQ(Px(b, 2500, 85), kVgaWhite);
    EXPECT_EQ(Px(b, 2500, 150), kVgaWhite);
    EXPECT_EQ(Px(b, 1000, 85), kVgaBlue) << "the new day's threads stay";
    for (int x : {2387, 2388}) EXPECT_EQ(Px(b, x, 85), kVgaWhite) << x;
    EXPECT_EQ(Px(b, 2499, 75), kVgaWhite);
    EXPECT_EQ(Px(b, 2496, 75), kVgaGrey);  // 22:00 is at x 2496
}

// The program's canvas, with every text it writes and the text's box as
// measured in the font it was written in.
class ZapisTekstov final : public IGrafHolst {
public:
    explicit ZapisTekstov(QImage& img) : h_(img) {}
    struct Tekst {
        std::string text;
        QRect box;
        ShriftGrafa font;
    };
    std::vector<Tekst> teksty;

    int Shirina() const override { return h_.Shirina(); }
    int Visota() const override { return h_.Visota(); }
    void Pero(std::uint8_t c, int w, bool d) override { h_.Pero(c, w, d); }
    void Kist(int c) override { h_.Kist(c); }
    void Shrift(const ShriftGrafa& f, std::uint8_t c) override {
        font_ = f;
        h_.Shrift(f, c);
    }
    void MoveTo(int x, int y) override { h_.MoveTo(x, y); }
    void LineTo(int x, int y) override { h_.LineTo(x, y); }
    GTochka PenPos() const override { return h_.PenPos(); }
    void Rectangle(int x1, int y1, int x2, int y2) override { h_.Rectangle(x1, y1, x2, y2); }
    void Ellipse(int x1, int y1, int x2, int y2) override { h_.Ellipse(x1, y1, x2, y2); }
    void FillRect(int x, int y, int w, int h) override { h_.FillRect(x, y, w, h); }
    void TextOut(int x, int y, std::string_view t) override {
        teksty.push_back({std::string(t), QRect(x, y, h_.TextWidth(t), h_.TextHeight(t)), font_});
        h_.TextOut(x, y, t);
    }
    int TextWidth(std::string_view t) override { return h_.TextWidth(t); }
    int TextHeight(std::string_view t) override { return h_.TextHeight(t); }
    void NumberOut(int x, int y, std::string_view t, int esc) override { h_.NumberOut(x, y, t, esc); }
    int NumberWidth(std::string_view t) override { return h_.NumberWidth(t); }
    std::uint8_t Pixel(int x, int y) override { return h_.Pixel(x, y); }
    void SetPixel(int x, int y, std::uint8_t c) override { h_.SetPixel(x, y, c); }
    void Clip(int x0, int x1) override { h_.Clip(x0, x1); }
    void NoClip() override { h_.NoClip(); }

private:
    graphs::HolstQt h_;
    ShriftGrafa font_;
};

// Every station name of the built-in section stands whole in both margins
// of both sheets, measured in the font the program writes it in: within
// the sheet, off its edges, and clear of every track label, the widest
// (Нижневартовск-I) included.
TEST(SheetPixels, TheBuiltInSectionsNamesFitTheirMargins) {
    Sim sim;
    RecordingDialogs dialogs;
    sim.S.dialogs = &dialogs;
    ASSERT_TRUE(LoadSectionFile(sim, std::string(MOLK_BINARY_DIR) + "/run"));
    const GrafList g(sim.M.Data);
    for (int mode : {0, 4}) {
        SCOPED_TRACE(mode);
        QImage img(kShirinaLista, mode == 4 ? g.VisotaGDP() : g.VisotaGID(), QImage::Format_RGB32);
        ZapisTekstov c(img);
        RisPustGIDiGDP(sim, g, c, mode);
        // The track labels at the margins and the names, told apart by their rows.
        std::vector<QRect> metki;
        std::vector<const ZapisTekstov::Tekst*> imena;
        for (const auto& t : c.teksty) {
            if (!(std::string_view(t.font.face) == kShriftRyada.face && t.font.bold && t.font.points == 8)) continue;
            if (t.box.left() >= 120 && t.box.left() < 2713) continue;  // the grey copies of the labels
            bool metka = false;
            for (const GrafRyad& r : g.Ryady()) {
                const std::string put = (r.Kod == 1 || r.Kod == 101 ? " " : "") + Put_Str(sim, r.Kod, "");
                metka = metka || (mode != 4 && t.box.top() == r.Verh && t.text == put);
            }
            if (metka)
                metki.push_back(t.box);
            else
                imena.push_back(&t);
        }
        if (mode != 4) {
            ASSERT_EQ(metki.size(), 2 * g.Ryady().size());
        }
        int stancii = 0;
        for (const GrafRyad& r : g.Ryady()) stancii += r.Konec_Stanz;
        ASSERT_EQ(imena.size(), 2u * stancii);
        for (int n = 1; n <= stancii; ++n) {
            const std::string name = Nazv_Stanz(sim.M.Data, n, 3);
            int storony = 0;
            for (const auto* t : imena) {
                if (t->text != name) continue;
                ++storony;
                SCOPED_TRACE(name);
                // 2 px off the sheet's edges.
                EXPECT_GE(t->box.left(), t->box.left() < 120 ? 2 : 2713);
                EXPECT_LE(t->box.right(), t->box.left() < 120 ? 119 : kShirinaLista - 3);
                for (const QRect& m : metki) EXPECT_FALSE(t->box.intersects(m)) << "over a track label";
            }
            EXPECT_EQ(storony, 2) << name << " whole in both margins";
        }
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
