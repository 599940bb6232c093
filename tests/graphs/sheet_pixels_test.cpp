// The empty executed sheet as pixels on the test section (a white sheet):
// the title, the time axis with its labels, the grid, the track bands with
// their labels, the station names and the dotted timetable threads, each
// at the place its rule and the font's metrics give; and the redraws of a
// part of the sheet at midnight and at 03:00.
#include "graph_fixture.h"

#include "railway/graph_sheet.h"
#include "railway/rounding.h"

#include <gtest/gtest.h>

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

}  // namespace
