// Executed threads as pixels: trains set up by hand in the state their
// thread is in are handed to the graph as the movement step hands them,
// and each piece of the thread is looked for where its rule puts it.
//
// The test section's rows: station 1 tracks I, 2, 3 with top lines 80, 91,
// 102 (station 80 to 113); station 2 tracks I, 2 at 233 and 244 (233 to
// 255); station 3 tracks I, 2 at 345 and 356 (345 to 367).
#include "graph_fixture.h"

#include "railway/state/clock.h"
#include "railway/sheets/graph_sheet.h"
#include "railway/sheets/train_threads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace graphs_test;
using namespace railway;

// A train whose head (and tail) stand on section gol, its thread in state
// sost with its last point at (x, y).
TRec_Poezd& Poezd(Sim& sim, int vid, int tip, int nomer, int napr, int gol, int sost = 0, int x = 0, int y = 0) {
    auto r = std::make_unique<TRec_Poezd>();
    r->GID_Sost = static_cast<std::uint8_t>(sost);
    r->GID_X = static_cast<std::uint16_t>(x);
    r->GID_Y = static_cast<std::uint16_t>(y);
    r->Vid = static_cast<std::uint8_t>(vid);
    r->Tip = static_cast<std::uint8_t>(tip);
    r->Nomer = static_cast<std::uint16_t>(nomer);
    r->Napr = static_cast<std::uint8_t>(napr);
    r->Sekz_Gol = static_cast<std::uint16_t>(gol);
    r->Sekz_Hv = static_cast<std::uint16_t>(gol);
    r->St_Otpr = 1;
    r->St_Nazn = 3;
    return sim.M.Poezd.Add(std::move(r));
}

void Vremya(Sim& sim, int h, int m) { UstVremya(sim.Clock, h, m, 0, 0); }

QRect Nomer(int x, int y, int nomer) { return Korobka(kShriftNitki, x, y, QString::number(nomer)); }

TEST(ThreadPixels, FirstSeenStandingAtItsOrigin) {
    Grafiki g("molk_thread_origin");
    Vremya(g.sim, 10, 0);
    TRec_Poezd& t = Poezd(g.sim, 1, 0, 2001, 1, ts::St1_I, 1);
    g.svyaz->Ris_Nit_GID(t, 1, 1, 0);
    const QImage& img = g.GID();
    // The stub from 10:00 less 30 px along track I's bottom line (91).
    for (int x = 1170; x < 1200; ++x) {
        EXPECT_EQ(Px(img, x, 91), kVgaBlack) << x;
        EXPECT_EQ(Px(img, x, 90), kVgaBlack) << x;
    }
    EXPECT_NE(Px(img, 1169, 91), kVgaBlack);
    EXPECT_NE(Px(img, 1200, 91), kVgaBlack);
    // The number at (1170, 79).
    const QRect n = Nomer(1170, 79, 2001);
    EXPECT_GT(Schet(img, QRect(n.left(), n.top(), n.width(), 10), kVgaBlack), 15);
    EXPECT_EQ(Schet(img, QRect(1150, 70, 20, 10), kVgaBlack), 0);
    EXPECT_EQ(t.GID_X, 1200);
    EXPECT_EQ(t.GID_Y, 91);
    EXPECT_EQ(t.GID_Metka, 1);
    EXPECT_EQ(t.GID_Sost, 2);
}

TEST(ThreadPixels, TheNumberOnAStand) {
    struct Case {
        const char* what;
        int minut;    // minutes stood before this minute
        int zanyato;  // something drawn so many pixels above the line where the number would go, 0 none
        bool nomer;
    };
    const Case cases[] = {
        {"16th minute: 29 px is not more than 30", 15, 0, false},
        {"17th minute: 31 px", 16, 0, true},
        {"17th minute, the place taken 3 px above the line", 16, 3, false},
        {"17th minute, the place taken 9 px above the line", 16, 9, false},
        {"17th minute, a pixel 6 px above the line is not looked at", 16, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grafiki g("molk_thread_stand");
        TRec_Poezd& t = Poezd(g.sim, 1, 0, 2001, 1, ts::St1_3, 2, 1200, 113);  // track 3's bottom line
        t.GID_Minut = static_cast<std::uint8_t>(c.minut);
        const int xn = XMinut(600 + c.minut + 1);
        if (c.zanyato) g.gid->Canvas_GID().SetPixel(xn - 20, 113 - c.zanyato, kVgaRed);
        Vremya(g.sim, 10, c.minut + 1);
        g.svyaz->Ris_Nit_GID(t, 3, 1, 0);
        const QImage& img = g.GID();
        EXPECT_EQ(t.GID_Minut, c.minut + 1);
        EXPECT_EQ(t.GID_Metka, c.nomer ? 1 : 0);
        EXPECT_EQ(t.GID_X, xn);
        // The standing line to the current minute.
        EXPECT_EQ(Px(img, xn - 1, 113), kVgaBlack);
        EXPECT_NE(Px(img, xn, 113), kVgaBlack);
        // The number 30 px before now, above the line (rows 101 to 110).
        const QRect n = Nomer(xn - 30, 101, 2001);
        EXPECT_EQ(Schet(img, QRect(n.left(), 101, n.width(), 10), kVgaBlack) > 15, c.nomer);
    }
}

TEST(ThreadPixels, PassingAStation) {
    struct Case {
        int min;
        bool cifra;
    };
    for (const Case& c : {Case{34, true}, Case{30, false}}) {
        SCOPED_TRACE(c.min);
        Grafiki g("molk_thread_pass");
        Vremya(g.sim, 12, c.min);
        // An odd train whose head has just left station 2's track I for the
        // switch section beyond it, its thread last at (1350, 125).
        TRec_Poezd& t = Poezd(g.sim, 1, 0, 2001, 1, ts::St2_Sw4, 1, 1350, 125);
        t.Skor = 200;
        g.svyaz->Ris_Nit_GID(t, 0, 0, 3);
        const QImage& img = g.GID();
        const int xn = XMinut(12 * 60 + c.min);
        // Across the station from its top (233) to its bottom (255).
        EXPECT_EQ(Px(img, xn, 240), kVgaBlack);
        EXPECT_EQ(Px(img, xn, 250), kVgaBlack);
        // The tick on the passed track's row (244), the stub down to the right.
        EXPECT_EQ(Px(img, xn - 4, 244), kVgaBlack);
        EXPECT_EQ(Px(img, xn + 2, 244), kVgaBlack);
        EXPECT_NE(Px(img, xn + 4, 244), kVgaBlack);
        EXPECT_EQ(t.GID_X, xn + 3);
        EXPECT_EQ(t.GID_Y, 255 + 12);
        EXPECT_EQ(t.GID_Sost, 0);
        // The minute digit left of the crossing, below the station.
        const QRect d = Korobka(kShriftNitki, xn - 9, 255, QStringLiteral("4"));
        EXPECT_EQ(Schet(img, QRect(d.left(), d.top() + 1, xn - 2 - d.left(), d.height() - 1), kVgaBlack) > 5, c.cifra);
        // Station 2 has an even code: the number stands along the leg, on
        // the side of the perpendicular (cos t, -sin t), 19 to 34 px off it.
        const double tt = std::atan2(xn - 1350.0, 233 - 125.0);
        const double xm = (1350 + xn) / 2.0 + 27 * std::cos(tt), ym = (125 + 233) / 2.0 - 27 * std::sin(tt);
        EXPECT_GT(Schet(img, QRect(static_cast<int>(xm) - 15, static_cast<int>(ym) - 15, 30, 30), kVgaBlack), 15);
        // The duty officer of station 2 will report the pass.
        EXPECT_EQ(t.Dokl_Vid, 2);
        EXPECT_EQ(t.Dokl_Min, c.min);
        EXPECT_GE(t.Dokl_Taimer, 5);
        EXPECT_LE(t.Dokl_Taimer, 59);
    }
}

TEST(ThreadPixels, NoNumberAlongALegToAStationWithAnOddCode) {
    Grafiki g("molk_thread_odd_station");
    Vremya(g.sim, 12, 34);
    // Reaching station 3's track I from stretch 2.
    TRec_Poezd& t = Poezd(g.sim, 1, 0, 2001, 1, ts::St3_I, 1, 1350, 267);
    t.Skor = 50;
    t.Do_Ostanovki = 500;
    g.svyaz->Ris_Nit_GID(t, 1, 3, 0);
    const QImage& img = g.GID();
    const int xn = XMinut(12 * 60 + 34);
    EXPECT_EQ(t.GID_Sost, 2);
    EXPECT_EQ(t.GID_X, xn);
    EXPECT_EQ(t.GID_Y, 356);  // onto track I's row
    EXPECT_EQ(Px(img, xn, 350), kVgaBlack);
    const double tt = std::atan2(xn - 1350.0, 345 - 267.0);
    const double xm = (1350 + xn) / 2.0 + 27 * std::cos(tt), ym = (267 + 345) / 2.0 - 27 * std::sin(tt);
    EXPECT_EQ(Schet(img, QRect(static_cast<int>(xm) - 15, static_cast<int>(ym) - 15, 30, 30), kVgaBlack), 0);
    // The arrival digit right of the station's top.
    EXPECT_GT(Schet(img, Korobka(kShriftNitki, xn + 1, 345 - 12, QStringLiteral("4")), kVgaBlack), 5);
}

// Due at station 2: 601 at 23:58, 603 at 00:04, 607 at 00:03, 609 at 00:02,
// 611 at 00:24, 613 at 03:05; 605 is not in the timetable.
std::string SPozdnimRaspisaniem() {
    std::string text = railway::testing::kTestSectionText;
    const std::string old = "601, 0, 0, 0, 3, 0, 0,   1, 0, 800,    2, 822, 824,     3, 845, 845";
    text.replace(text.find(old), old.size(),
                 "601, 0, 0, 0, 3, 0, 0, 1, 0, 2330, 2, 2358, 2359, 3, 20, 20\n"
                 "603, 0, 0, 0, 3, 0, 0, 1, 0, 2340, 2, 4, 6, 3, 30, 30\n"
                 "607, 0, 0, 0, 3, 0, 0, 1, 0, 2340, 2, 3, 6, 3, 30, 30\n"
                 "609, 0, 0, 0, 3, 0, 0, 1, 0, 2340, 2, 2, 6, 3, 30, 30\n"
                 "611, 0, 0, 0, 3, 0, 0, 1, 0, 10, 2, 24, 26, 3, 40, 40\n"
                 "613, 0, 0, 0, 3, 0, 0, 1, 0, 250, 2, 305, 307, 3, 330, 330");
    return text;
}

TEST(ThreadPixels, LatenessMarkAndALegOverMidnight) {
    struct Case {
        int nomer, vid;
        const char* metka;  // nullptr: none
    };
    // Passenger and suburban trains more than 2 minutes late get the mark;
    // a freight train on the same thread does not, nor a train due 1 or 2
    // minutes before or one the timetable does not list, nor one 19 minutes
    // or 3 hours early.
    for (const Case& c : {Case{601, 2, "+7"}, Case{601, 3, "+7"}, Case{601, 1, nullptr}, Case{603, 2, nullptr},
                          Case{607, 2, nullptr}, Case{609, 2, "+3"}, Case{605, 2, nullptr}, Case{611, 2, nullptr},
                          Case{613, 2, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.nomer) + " kind " + std::to_string(c.vid));
        Grafiki g("molk_thread_late", SPozdnimRaspisaniem());
        Vremya(g.sim, 0, 5);
        // A passenger train stopping on station 2's track I at 00:05, its
        // thread last at 23:50 below station 1.
        TRec_Poezd& t = Poezd(g.sim, c.vid, 2, c.nomer, 1, ts::St2_I, 1, XMinut(23 * 60 + 50), 125);
        ASSERT_EQ(t.GID_X, 2694);
        g.svyaz->Ris_Nit_GID(t, 1, 2, 0);
        const QImage& img = g.GID();
        const int xn = XMinut(5);
        ASSERT_EQ(xn, 129);
        // The leg drawn twice: towards 00:05 of the next day past 24:00, and
        // from 23:50 of the day before left of 00:00.
        EXPECT_EQ(Schet(img, QRect(2711, 200, 4, 1), kVgaRed), 2);
        EXPECT_EQ(Schet(img, QRect(119, 200, 4, 1), kVgaRed), 2);
        // The mark: "+7" in a yellow ellipse above the arrival point.
        const QString tekst = QString::fromLatin1(c.metka ? c.metka : "+7");
        const QFontMetrics fm(graphs::ShriftGrafa(kShriftNitki));
        const int w = fm.horizontalAdvance(tekst);
        const QRect box(xn + 4, 233 - 24, w, 10);
        EXPECT_EQ(Schet(img, box, kVgaYellow) > 20, c.metka != nullptr);
        EXPECT_EQ(Schet(img, Korobka(kShriftNitki, xn + 2, 233 - 25, tekst), kVgaRed) > 3, c.metka != nullptr);
        EXPECT_EQ(Schet(img, QRect(0, 0, img.width(), img.height()), kVgaYellow) > 0, c.metka != nullptr);
    }
}

TEST(ThreadPixels, EmptyWagonsGetASecondLine) {
    for (int tip : {8, 5}) {
        SCOPED_TRACE(tip);
        Grafiki g("molk_thread_empty");
        Vremya(g.sim, 10, 5);
        TRec_Poezd& t = Poezd(g.sim, 1, tip, 2001, 1, ts::St1_3, 2, 1200, 113);
        t.GID_Metka = 1;
        g.svyaz->Ris_Nit_GID(t, 3, 1, 0);
        const QImage& img = g.GID();
        // Blue, 2 px on rows 112 and 113; maroon 1 px beside it on row 114.
        for (int x = 1201; x < 1209; ++x) {
            EXPECT_EQ(Px(img, x, 112), kVgaBlue) << x;
            EXPECT_EQ(Px(img, x, 113), kVgaBlue) << x;
            EXPECT_EQ(Px(img, x + 1, 114) == kVgaMaroon, tip == 8) << x;
        }
    }
}

TEST(ThreadPixels, AThreadEndsAtTheDestination) {
    struct Case {
        const char* what;
        int nazn, min;  // destination, minutes of the day now
        int gidX;       // the stand's last point
    };
    const Case cases[] = {
        {"at its destination", 2, 660, 1300},
        {"going on", 3, 660, 1300},
        // Its stand last carried on at 23:59, it leaves in the first second
        // of the day: the line goes on over midnight, not back across the sheet.
        {"at its destination at 00:00", 2, 0, XMinut(23 * 60 + 59)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grafiki g("molk_thread_end");
        Vremya(g.sim, c.min / 60, c.min % 60);
        // Stood on station 2's track I; its head now on the switch beyond.
        TRec_Poezd& t = Poezd(g.sim, 1, 0, 2001, 1, ts::St2_Sw4, 2, c.gidX, 244);
        t.St_Nazn = static_cast<std::uint8_t>(c.nazn);
        t.GID_Metka = 1;
        t.GID_Minut = 20;
        g.svyaz->Ris_Nit_GID(t, 0, 0, 3);
        const QImage& img = g.GID();
        const int xn = XMinut(c.min);
        EXPECT_EQ(t.GID_Sost, 0);
        EXPECT_EQ(Px(img, xn - 1, 244), kVgaBlack) << "the standing line to now";
        // Only a train going on crosses the rest of the station and gets its stub.
        EXPECT_EQ(Px(img, xn, 250) == kVgaBlack, c.nazn != 2);
        EXPECT_EQ(Px(img, xn + 1, 259) == kVgaBlack, c.nazn != 2);
        if (c.nazn == 2) {
            EXPECT_EQ(t.GID_X, c.gidX) << "the thread's end is not moved";
        } else {
            EXPECT_EQ(t.GID_X, xn + 3);
            EXPECT_EQ(t.GID_Y, 267);
        }
        if (c.gidX > xn) {
            EXPECT_EQ(Px(img, 2711, 244), kVgaBlack) << "on to 24:00";
            EXPECT_EQ(Schet(img, QRect(xn + 10, 243, 2700 - xn - 10, 2), kVgaBlack), 0) << "nothing across the day";
        }
    }
}

// A train that stood at its origin with no number written yet (its first
// point only stored while the exit was closed) gets its number as it
// leaves: an odd train above the start of its standing line, an even one
// before its end.  At 11:00 (x 1308), after 20 minutes on station 2's
// track I (bottom line 244), the stand began at x 1272.
TEST(ThreadPixels, TheNumberOfAStandAtTheOrigin) {
    struct Case {
        const char* what;
        int napr, gol, otpr, metka;
        int x;  // where the number goes; 0: none is written
    };
    const Case cases[] = {
        {"odd, from its origin", 1, ts::St2_Sw4, 2, 0, 1272 + 1},
        {"even, from its origin", 0, ts::St2_Sw3, 2, 0, 1308 - 7 * 4 - 2},
        {"odd, the number already written on the stand", 1, ts::St2_Sw4, 2, 5, 0},
        {"odd, not from its origin", 1, ts::St2_Sw4, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grafiki g("molk_thread_origin_stand");
        Vremya(g.sim, 11, 0);
        TRec_Poezd& t = Poezd(g.sim, 1, 0, 2001, c.napr, c.gol, 2, 1300, 244);
        t.St_Otpr = static_cast<std::uint8_t>(c.otpr);
        t.GID_Minut = 20;
        t.GID_Metka = static_cast<std::uint8_t>(c.metka);
        g.svyaz->Ris_Nit_GID(t, 0, 0, 3);
        const QImage& img = g.GID();
        EXPECT_EQ(t.GID_Sost, 0);
        EXPECT_EQ(t.GID_Metka, 0);
        EXPECT_EQ(Px(img, 1307, 244), kVgaBlack) << "the standing line to now";
        // Rows 232 to 241 above the line, left of the crossing at 1308.
        if (c.x) {
            const QRect n = Nomer(c.x, 232, 2001);
            EXPECT_GT(Schet(img, QRect(n.left(), 232, std::min(n.width(), 1304 - n.left()), 10), kVgaBlack), 15);
            EXPECT_EQ(Schet(img, QRect(1250, 232, c.x - 1250, 10), kVgaBlack), 0) << "nowhere before it";
        } else {
            EXPECT_EQ(Schet(img, QRect(1250, 232, 1304 - 1250, 10), kVgaBlack), 0);
        }
    }
}

}  // namespace
