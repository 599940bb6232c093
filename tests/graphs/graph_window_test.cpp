// The graph windows as the dispatcher works them: the drawing layer's line,
// rubber band and eraser, the mouse ignored while the window is not active,
// the hint where the mouse rests, scrolling by keys and dragging with the
// other window in step; and their picture files: "GID.bmp" and "GDP.bmp" as
// 16-colour bitmaps in the standard palette, "PGD.bmp" with 1 bit, each read
// back equal, a damaged or wrong-sized file giving a fresh picture, and the
// daily copies at simulated midnight.
#include "graph_fixture.h"

#include "graphs/picture16.h"
#include "graphs/speed_charts.h"

#include "railway/scheme/bmp4.h"
#include "railway/state/clock.h"
#include "railway/sheets/graph_files.h"
#include "railway/sheets/graph_sheet.h"
#include "railway/savefile/save.h"
#include "railway/common/rounding.h"
#include "railway/step.h"
#include "railway/timetable/timetable.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace graphs_test;
using namespace railway;

bool Chernila(const QImage& layer, int x, int y) { return qAlpha(layer.pixel(x, y)) != 0; }


void Pokazat(QWidget& w) {
    w.setWindowState(Qt::WindowNoState);
    w.resize(800, 300);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

TEST(DrawingLayer, LineRubberBandAndEraser) {
    Grafiki g("molk_layer");
    graphs::TForm_GID& w = *g.gid;
    Pokazat(w);
    const QImage& sloi = w.Image_PGD;

    // Ctrl and the left button draw a line, committed on release.
    w.MouseDown(Qt::LeftButton, Qt::ControlModifier, {500, 150});
    EXPECT_TRUE(w.RisuetsyaLiniya());
    w.MouseMove(Qt::ControlModifier, {600, 150});
    EXPECT_FALSE(Chernila(sloi, 550, 150)) << "the band is not on the layer before the release";
    w.MouseUp({600, 150});
    for (int x = 500; x < 600; ++x) EXPECT_TRUE(Chernila(sloi, x, 150)) << x;
    EXPECT_FALSE(Chernila(sloi, 600, 150));
    EXPECT_EQ(sloi.pixel(520, 150), graphs::kGrey);

    // A rubber band dragged across it leaves it whole: only the final line
    // is drawn.
    w.MouseDown(Qt::LeftButton, Qt::ControlModifier, {550, 125});
    w.MouseMove(Qt::ControlModifier, {550, 175});
    // On the screen the band lies over the layer.
    const QImage ekran = w.Soderjimoe()->grab(QRect(540, 120, 20, 60)).toImage();
    EXPECT_EQ(graphs::VgaIndex(ekran.pixel(10, 20)), kVgaGrey) << "the band at (550, 140) is shown";
    EXPECT_FALSE(Chernila(sloi, 550, 140));
    w.MouseMove(Qt::ControlModifier, {700, 200});
    w.MouseUp({700, 200});
    EXPECT_TRUE(Chernila(sloi, 550, 150)) << "the band crossed the line and erased nothing";
    EXPECT_FALSE(Chernila(sloi, 550, 170)) << "the band's earlier place is not drawn";
    EXPECT_TRUE(Chernila(sloi, 550, 125));
    EXPECT_TRUE(Chernila(sloi, 625, 163));  // on the final line from (550, 125) to (700, 200)

    // The right button erases a 17 x 17 box wherever it goes.
    w.MouseDown(Qt::RightButton, Qt::NoModifier, {520, 150});
    EXPECT_EQ(sloi.pixel(512, 145), graphs::kGrey) << "the eraser's outline";
    EXPECT_FALSE(Chernila(sloi, 520, 150));
    for (int x = 524; x <= 540; x += 4) w.MouseMove(Qt::NoModifier, {x, 150});
    w.MouseUp({540, 150});
    for (int x = 512; x <= 548; ++x) EXPECT_FALSE(Chernila(sloi, x, 150)) << x;
    EXPECT_FALSE(Chernila(sloi, 512, 145)) << "the box goes with the release";
    EXPECT_TRUE(Chernila(sloi, 511, 150));
    EXPECT_TRUE(Chernila(sloi, 549, 150));

    // Not active, the window neither draws nor drags.
    w.MouseDown(Qt::LeftButton, Qt::ControlModifier, {300, 150});
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const int h0 = w.HorzScroll()->value();
    w.MouseMove(Qt::ControlModifier, {400, 150});
    w.MouseUp({400, 150});
    EXPECT_FALSE(Chernila(sloi, 350, 150));
    EXPECT_EQ(w.HorzScroll()->value(), h0);
}

TEST(DrawingLayer, OldDrawingIsErasedEveryFiveMinutes) {
    Grafiki g("molk_layer_clear");
    graphs::TForm_GID& w = *g.gid;
    QImage& sloi = w.Image_PGD;
    for (int x : {948, 949, 1164, 1165}) sloi.setPixel(x, 150, graphs::kGrey);
    // 09:59:59.9 -> 10:00:00.0: the step erases the band of 08:00 to 10:00 less 20 minutes.
    UstVremya(g.sim.Clock, 9, 59, 59, 9);
    StartClock(g.sim);
    Takt(g.sim);
    ASSERT_EQ(g.sim.Clock.Chas, 10);
    EXPECT_TRUE(Chernila(sloi, 948, 150));
    EXPECT_FALSE(Chernila(sloi, 949, 150));
    EXPECT_FALSE(Chernila(sloi, 1164, 150));
    EXPECT_TRUE(Chernila(sloi, 1165, 150));
    EXPECT_EQ(w.LiniyaX(), 1200) << "the time line moved too";
    EXPECT_EQ(g.gdp->LiniyaX(), 1200);
}

TEST(GraphWindows, HintWhereTheMouseRests) {
    Grafiki g("molk_hint");
    graphs::TForm_GID& w = *g.gid;
    Pokazat(w);
    // Over station 2's track 2 bottom line (255) at 10:50 (x 1290).
    w.MouseMove(Qt::NoModifier, {1290, 254});
    w.MouseMove(Qt::NoModifier, {1290, 255});
    EXPECT_TRUE(w.TimerHint.isActive());
    QTest::qWait(700);
    EXPECT_EQ(w.TekstPodskazki(), QStringLiteral("10:50  Лесная  2-й путь"));
    // With Ctrl held (a line of the drawing layer) no hint is looked for.
    w.TimerHint.stop();
    w.MouseMove(Qt::ControlModifier, {1300, 255});
    EXPECT_FALSE(w.TimerHint.isActive());
    // The normative graph: at station 2's line (200).
    graphs::TForm_GDP& n = *g.gdp;
    Pokazat(n);
    EXPECT_FALSE(w.isVisible()) << "activating one graph window hides the other";
    n.MouseMove(Qt::NoModifier, {1290, 195});
    n.MouseMove(Qt::NoModifier, {1290, 196});
    QTest::qWait(700);
    EXPECT_EQ(n.TekstPodskazki(), QStringLiteral("10:50  Лесная"));
    // Ctrl means nothing there: the hint follows the mouse all the same.
    n.MouseMove(Qt::ControlModifier, {1308, 196});
    QTest::qWait(700);
    EXPECT_EQ(n.TekstPodskazki(), QStringLiteral("11:00  Лесная"));
}

// The hint shown at the mouse: the train under it on a line of its own
// below the time, station and track.
TEST(GraphWindows, TheHintNamesTheTrainOnASecondLine) {
    Grafiki g("molk_hint_lines");
    graphs::TForm_GID& w = *g.gid;
    auto t = std::make_unique<TRec_Poezd>();
    t->Vid = 1;
    t->Nomer = 2001;
    t->GID_Sost = 2;  // standing on station 2's track 2 (bottom line 255)
    t->GID_X = 1290;
    t->GID_Y = 255;
    g.sim.M.Poezd.Add(std::move(t));
    Pokazat(w);
    w.MouseMove(Qt::NoModifier, {1290, 254});
    w.MouseMove(Qt::NoModifier, {1290, 255});
    QTest::qWait(700);
    EXPECT_EQ(w.TekstPodskazki(), QStringLiteral("10:50  Лесная  2-й путь\nпоезд № 2001"));
    const QLabel* tip = nullptr;
    for (QWidget* v : QApplication::topLevelWidgets())
        if (v->isVisible() && v->inherits("QLabel") && QByteArray(v->metaObject()->className()) == "QTipLabel")
            tip = static_cast<const QLabel*>(v);
    ASSERT_NE(tip, nullptr) << "the hint is shown";
    EXPECT_EQ(tip->text(), w.TekstPodskazki());
    // Two lines: the label is as high as two lines of its font, and as wide
    // as the longer of them only.
    const QFontMetrics fm(tip->font());
    EXPECT_GE(tip->sizeHint().height(), 2 * fm.height());
    EXPECT_LT(tip->sizeHint().width(), fm.horizontalAdvance(QStringLiteral("10:50  Лесная  2-й путь поезд № 2001")));
}

TEST(GraphWindows, KeysAndDraggingScrollBothInStep) {
    Grafiki g("molk_scroll");
    graphs::TForm_GID& gid = *g.gid;
    graphs::TForm_GDP& gdp = *g.gdp;
    Pokazat(gdp);
    Pokazat(gid);
    const int rGid = gid.VertDiapazon(), rGdp = gdp.VertDiapazon();
    ASSERT_GT(rGid, 0);
    ASSERT_GT(rGdp, 0);
    ASSERT_EQ(gid.VertScroll()->maximum(), rGid);

    QTest::keyClick(&gid, Qt::Key_Right);
    EXPECT_EQ(gid.HorzScroll()->value(), 50);
    EXPECT_EQ(gdp.HorzScroll()->value(), 50);
    QTest::keyClick(&gid, Qt::Key_End);
    const int end = 50 + Okrugl((2832 - gid.Klient().width()) / 2.0);
    EXPECT_EQ(gid.HorzScroll()->value(), end);
    EXPECT_EQ(gdp.HorzScroll()->value(), end);
    QTest::keyClick(&gid, Qt::Key_Down);
    EXPECT_EQ(gid.VertScroll()->value(), 50);
    EXPECT_EQ(gdp.VertScroll()->value(), Okrugl(rGdp * 50.0 / rGid));
    QTest::keyClick(&gid, Qt::Key_PageDown);
    EXPECT_EQ(gid.VertScroll()->value(), std::min(rGid, 50 + Okrugl(rGid / 2.0)));

    // A drag: the sheet follows the hand, the other window follows at the release.
    gid.Postavit(500, 0);
    gdp.Postavit(500, 0);
    gid.MouseDown(Qt::LeftButton, Qt::NoModifier, {1000, 200});
    gid.MouseMove(Qt::NoModifier, {900, 160});
    EXPECT_EQ(gid.HorzScroll()->value(), 600);
    EXPECT_EQ(gid.VertScroll()->value(), 40);
    EXPECT_EQ(gdp.HorzScroll()->value(), 500);
    gid.MouseUp({900, 160});
    EXPECT_EQ(gdp.HorzScroll()->value(), 600);
    EXPECT_EQ(gdp.VertScroll()->value(), Okrugl(rGdp * 40.0 / rGid));
    // At its limit the sheet stays and the anchor follows the hand, so the
    // sheet moves as soon as the hand turns back.
    gid.HorzScroll()->setValue(0);
    gid.MouseDown(Qt::LeftButton, Qt::NoModifier, {1000, 200});
    gid.MouseMove(Qt::NoModifier, {1100, 200});
    EXPECT_EQ(gid.HorzScroll()->value(), 0);
    gid.MouseMove(Qt::NoModifier, {1050, 200});
    EXPECT_EQ(gid.HorzScroll()->value(), 50);
    gid.MouseUp({1050, 200});

    // A sheet not taller than its window gives no proportion: the other
    // window keeps its place.
    gdp.VertScroll()->setValue(30);
    gdp.resize(800, 500);  // the normative sheet is 351 px high
    gdp.show();
    QApplication::processEvents();
    ASSERT_LE(gdp.VertDiapazon(), 0);
    gid.show();
    QApplication::processEvents();
    gid.Postavit(gid.Mesto().x(), 40);
    ASSERT_EQ(gid.VertScroll()->value(), 40);
    gdp.Scrolling(50, 1);
    EXPECT_EQ(gid.VertScroll()->value(), 40);
    EXPECT_EQ(gid.Mesto().y(), 40);

    // Esc hides the window.
    QTest::keyClick(&gid, Qt::Key_Escape);
    EXPECT_FALSE(gid.isVisible());
}

TEST(GraphWindows, AHiddenWindowIsInStepWhenShown) {
    // The normative window is hidden while the executed one is scrolled;
    // shown, it stands at the same time and the same share of its height,
    // the height its window has now: never shown before, or shown once and
    // made taller while hidden.
    struct Case {
        const char* what;
        bool pokazan;
    };
    for (const Case& c : {Case{"never shown", false}, Case{"shown once, taller since", true}}) {
        SCOPED_TRACE(c.what);
        Grafiki g("molk_scroll_hidden");
        graphs::TForm_GID& gid = *g.gid;
        graphs::TForm_GDP& gdp = *g.gdp;
        if (c.pokazan) {
            Pokazat(gdp);
            gdp.resize(800, 200);
            QApplication::processEvents();
            ASSERT_GT(gdp.VertDiapazon(), 150);
        }
        gdp.setWindowState(Qt::WindowNoState);
        Pokazat(gid);
        ASSERT_FALSE(gdp.isVisible());
        gdp.resize(800, 300);
        QTest::keyClick(&gid, Qt::Key_End);
        QTest::keyClick(&gid, Qt::Key_Down);
        const int h = gid.HorzScroll()->value();
        ASSERT_GT(h, 0);
        gdp.show();
        QApplication::processEvents();
        ASSERT_EQ(gdp.Klient().height() + gdp.HorzScroll()->height(), 300);
        EXPECT_EQ(gdp.HorzScroll()->value(), h);
        EXPECT_EQ(gdp.VertScroll()->value(), Okrugl(50.0 * gdp.VertDiapazon() / gid.VertDiapazon()));
    }
}

TEST(GraphFiles, PicturesWrittenAndReadBack) {
    Grafiki g("molk_files");
    g.gid->Canvas_GID().SetPixel(1500, 85, kVgaRed);
    g.gid->Image_PGD.setPixel(700, 150, graphs::kGrey);
    g.gid->Image_PGD.setPixel(2831, g.gid->Image_PGD.height() - 1, graphs::kGrey);
    const QImage gid = g.GID();
    const QImage sloi = g.gid->Image_PGD;
    const QImage gdp = g.gdp->Image_GDP;
    g.svyaz->Zapis_GID();
    g.svyaz->Zapis_Pri_Zakritii(false);
    const std::filesystem::path p = g.papka.p;

    // GID.bmp and GDP.bmp: 4 bits per pixel, the 16 standard colours as palette.
    for (const char* name : {"GID.bmp", "GDP.bmp"}) {
        const std::string b = railway::testing::Read(p / name);
        ASSERT_GT(b.size(), 118u) << name;
        EXPECT_EQ(b[28], 4) << name;
        for (int i = 0; i < 16; ++i) {
            const Rgb c = kVgaPalette[static_cast<std::size_t>(i)];
            EXPECT_EQ(static_cast<unsigned char>(b[54 + 4 * i]), c.b) << name << " " << i;
            EXPECT_EQ(static_cast<unsigned char>(b[54 + 4 * i + 1]), c.g) << name << " " << i;
            EXPECT_EQ(static_cast<unsigned char>(b[54 + 4 * i + 2]), c.r) << name << " " << i;
        }
    }
    EXPECT_EQ(railway::testing::Read(p / "PGD.bmp")[28], 1);

    // A new start reads all three back as they were.
    g.Sozdat();
    EXPECT_TRUE(g.gid->Zagrujen_GID);
    EXPECT_TRUE(g.gid->Zagrujen_PGD);
    EXPECT_TRUE(g.gdp->Zagrujen_GDP);
    EXPECT_TRUE(g.GID() == gid);
    EXPECT_TRUE(g.gid->Image_PGD == sloi);
    EXPECT_TRUE(g.gdp->Image_GDP == gdp);

    // GDP.bmp is written only while it does not exist.
    std::filesystem::remove(p / "GID_01.bmp");
    std::ofstream(p / "GDP.bmp", std::ios::binary | std::ios::app) << "x";
    const std::string pered = railway::testing::Read(p / "GDP.bmp");
    g.svyaz->Zapis_Pri_Zakritii(true);
    EXPECT_EQ(railway::testing::Read(p / "GDP.bmp"), pered);
}

// A disk that takes no picture: every ".bmp" written fails as a full disk
// does; the rest is written.
class BezMestaDlyaKartinok final : public railway::ISaveDisk {
public:
    std::error_code Write(const std::filesystem::path& path, std::string_view bytes, bool na_disk) override {
        if (path.filename().string().find(".bmp") != std::string::npos)
            return std::make_error_code(std::errc::no_space_on_device);
        return railway::RealDisk().Write(path, bytes, na_disk);
    }
};

// Each picture that cannot be written gives its name and the system's
// reason: "GID.bmp" with the save, "GDP.bmp" and "PGD.bmp" at the close,
// "Speed.bmp" at the close with trains; the previous files stay whole.
// The daily copy at midnight is said once until one is written again.
TEST(GraphFiles, PicturesThatCannotBeWrittenAreSaid) {
    Grafiki g("molk_files_full");
    BezMestaDlyaKartinok disk;
    g.sim.Sohr.Disk = &disk;
    railway::testing::Write(g.papka.p / "PGD.bmp", "the previous layer");
    auto imena = [](const std::vector<railway::OtkazZapisi>& o) {
        std::string s;
        for (const railway::OtkazZapisi& z : o) s += z.fail + ": " + z.prichina + "; ";
        return s;
    };
    EXPECT_EQ(imena(g.svyaz->Zapis_GID()), "GID.bmp: нет места на диске; ");
    EXPECT_EQ(imena(g.svyaz->Zapis_Pri_Zakritii(true)), "GDP.bmp: нет места на диске; PGD.bmp: нет места на диске; ");
    EXPECT_EQ(railway::testing::Read(g.papka.p / "PGD.bmp"), "the previous layer");
    EXPECT_FALSE(std::filesystem::exists(g.papka.p / "GID.bmp"));
    graphs::TForm_Speed speed(g.sim, graphs::EkranGrafikov{});
    speed.FormCreate(QString::fromStdString(g.papka.p.string()));
    EXPECT_EQ(imena(speed.Zapis_Pri_Zakritii(true)), "Speed.bmp: нет места на диске; ");
    EXPECT_TRUE(speed.Zapis_Pri_Zakritii(false).empty());

    // The daily copy: said once, with the clock running, until a copy is
    // written again.
    g.sim.Nastroiki_Faila.Vsego_File = 3;
    railway::StartClock(g.sim);
    g.gid->ArhivGID();
    ASSERT_EQ(g.dialogs.shown.size(), 1u);
    EXPECT_EQ(g.dialogs.shown[0].caption, "Ошибка сохранения");
    EXPECT_TRUE(g.dialogs.shown[0].text.starts_with("Не удалось записать файл GID_01.bmp: нет места на диске.\r\n"
                                                    "График прошедших суток в архив не записан."))
        << g.dialogs.shown[0].text;
    railway::StartClock(g.sim);
    g.gid->ArhivGID();
    EXPECT_EQ(g.dialogs.shown.size(), 1u);
    g.sim.Sohr.Disk = nullptr;  // the real disk
    g.gid->ArhivGID();
    EXPECT_TRUE(std::filesystem::exists(g.papka.p / "GID_01.bmp"));
    g.sim.Sohr.Disk = &disk;
    g.gid->ArhivGID();
    EXPECT_EQ(g.dialogs.shown.size(), 2u);
}

// A drawing layer read from a file with another two colours (white first,
// the ink navy) keeps its ink through the next save and start.
TEST(GraphFiles, ADrawingLayerKeepsTheInkOfItsFile) {
    Grafiki g("molk_files_ink", railway::testing::kTestSectionText, false);
    Raster l(2832, GrafList(g.sim.M.Data).Vich_Visoti(0, 0), 0);
    l.Palette[0] = kVgaPalette[kVgaWhite];
    l.Palette[1] = kVgaPalette[kVgaNavy];
    l.Set(700, 150, 1);
    ASSERT_TRUE(ZapisatCelikom(g.papka.p / "PGD.bmp", WriteBmp1(l)));
    for (int raz = 0; raz < 2; ++raz) {
        SCOPED_TRACE(raz == 0 ? "read from the file" : "after its own save");
        g.Sozdat();
        ASSERT_TRUE(g.gid->Zagrujen_PGD);
        EXPECT_EQ(g.gid->Image_PGD.pixel(700, 150), graphs::kNavy);
        EXPECT_EQ(qAlpha(g.gid->Image_PGD.pixel(701, 150)), 0) << "white is transparent";
        ASSERT_EQ(g.gid->Zapis_PGD(), std::nullopt);
    }
}

TEST(GraphFiles, ADamagedOrWrongSizedPictureGivesAFreshOne) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> isportit;
    };
    const Case cases[] = {
        {"another sheet size",
         [](const std::filesystem::path& p) {
             Raster r(2832, 300, kVgaRed);
             r.Palette = kVgaPalette;
             for (const char* n : {"GID.bmp", "GDP.bmp"}) ZapisatCelikom(p / n, WriteBmp4(r));
             Raster l(2832, 300, 0);
             ZapisatCelikom(p / "PGD.bmp", WriteBmp1(l));
         }},
        {"cut short",
         [](const std::filesystem::path& p) {
             for (const char* n : {"GID.bmp", "GDP.bmp", "PGD.bmp"}) {
                 const std::string b = railway::testing::Read(p / n);
                 ZapisatCelikom(p / n, b.substr(0, b.size() / 2));
             }
         }},
        {"not a picture",
         [](const std::filesystem::path& p) {
             for (const char* n : {"GID.bmp", "GDP.bmp", "PGD.bmp"}) ZapisatCelikom(p / n, "BM and nothing more");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grafiki g("molk_files_bad");
        const QImage fresh = g.GID();
        g.gid->Canvas_GID().SetPixel(1500, 85, kVgaRed);
        g.gid->Image_PGD.setPixel(700, 150, graphs::kGrey);
        g.svyaz->Zapis_GID();
        g.svyaz->Zapis_Pri_Zakritii(false);
        c.isportit(g.papka.p);
        // A restored train whose thread went on in the lost picture.
        auto t = std::make_unique<TRec_Poezd>();
        t->Vid = 1;
        t->GID_Sost = 2;
        t->GID_X = 1500;
        t->GID_Y = 91;
        TRec_Poezd& poezd = g.sim.M.Poezd.Add(std::move(t));
        g.Sozdat();
        EXPECT_FALSE(g.gid->Zagrujen_GID);
        EXPECT_FALSE(g.gid->Zagrujen_PGD);
        EXPECT_FALSE(g.gdp->Zagrujen_GDP);
        EXPECT_TRUE(g.GID() == fresh) << "the empty sheet";
        EXPECT_EQ(Px(g.GID(), 1500, 85), kVgaWhite);
        EXPECT_FALSE(Chernila(g.gid->Image_PGD, 700, 150));
        EXPECT_EQ(g.gdp->Image_GDP.size(), QSize(2832, g.VV(0, 4)));
        // Its thread starts afresh.
        EXPECT_EQ(poezd.GID_Sost, 0);
        EXPECT_EQ(poezd.GID_X, 0);
        EXPECT_EQ(poezd.GID_Y, 0);
        EXPECT_TRUE(g.dialogs.shown.empty());
    }
}

TEST(GraphFiles, TheCachedNormativeGraphReadsNoTimetable) {
    // The odd passenger block has lost its end mark.
    std::string text = railway::testing::kTestSectionText;
    const std::string blok = "3, 845, 845\nFFFFh";
    text.replace(text.find(blok), blok.size(), "3, 845, 845\n");
    {
        Grafiki g("molk_files_gdp", text);
        int reported = 0;
        for (const auto& b : g.dialogs.shown) reported += b.text == kOshibkaKoncaGraf;
        EXPECT_GE(reported, 1) << "drawn from the blocks, the fault is found";
        EXPECT_EQ(g.sim.M.Oshibka_Dannih, 1);
        g.gdp->Zapis_GDP_Esli_Net();
        std::filesystem::copy_file(g.papka.p / "GDP.bmp", std::filesystem::temp_directory_path() / "molk_gdp_cache.bmp",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    Grafiki g("molk_files_gdp", text, false);
    std::filesystem::copy_file(std::filesystem::temp_directory_path() / "molk_gdp_cache.bmp", g.papka.p / "GDP.bmp");
    std::filesystem::remove(std::filesystem::temp_directory_path() / "molk_gdp_cache.bmp");
    // Only the executed graph's dotted threads still read the blocks.
    graphs::TForm_GID gid(g.sim, g.papka.p);
    const std::size_t poGID = g.dialogs.shown.size();
    graphs::TForm_GDP gdp(g.sim, gid, g.papka.p);
    EXPECT_TRUE(gdp.Zagrujen_GDP);
    EXPECT_EQ(g.dialogs.shown.size(), poGID) << "the normative window reported nothing";
}

// The normative graph draws the freight blocks first: a passenger thread
// lies over a freight thread on the same times.  Here 2001 runs 601's times.
TEST(NormativeGraph, PassengerThreadsLieOverFreight) {
    std::string text = railway::testing::kTestSectionText;
    const std::string old = "2001, 0, 0, 0, 3, 0, 0,  1, 0, 1200,   2, 0, 1225,      3, 1250, 1250";
    text.replace(text.find(old), old.size(), "2001, 0, 0, 0, 3, 0, 0,  1, 0, 800,   2, 822, 824,   3, 845, 845");
    Grafiki g("molk_gdp_order", text);
    const QImage& img = g.gdp->Image_GDP;
    // Half way along the leg from station 1 at 08:00 to station 2 at 08:22
    // (the numbers along it stand 19 px and more away).
    const int xm = (XHHMM(800) + XHHMM(822)) / 2, ym = (g.VV(1, 5) + g.VV(2, 5)) / 2;
    const QRect seredina(xm - 2, ym - 2, 5, 5);
    EXPECT_GT(graphs_test::Schet(img, seredina, kVgaRed), 3);
    EXPECT_EQ(graphs_test::Schet(img, seredina, kVgaBlack), 0);
}

TEST(GraphFiles, DailyArchiveAtMidnight) {
    Grafiki g("molk_files_archive");
    g.sim.Nastroiki_Faila.Sohr_GID = true;
    g.sim.Nastroiki_Faila.Vsego_File = 2;
    const std::filesystem::path p = g.papka.p;
    auto polnoch = [&](int mark) {
        g.gid->Canvas_GID().SetPixel(mark, 85, kVgaRed);
        UstVremya(g.sim.Clock, 23, 59, 59, 9);
        StartClock(g.sim);
        Takt(g.sim);
        EXPECT_EQ(g.sim.Clock.Chas, 0);
    };
    polnoch(1000);
    ASSERT_TRUE(std::filesystem::exists(p / "GID_01.bmp"));
    auto kopiya = [&](const char* name) {
        const auto r = ChitatKartinku4(p, name, 2832, g.VV(0, 0));
        return r ? r->At(1000, 85) * 100 + r->At(1100, 85) : -1;
    };
    EXPECT_EQ(kopiya("GID_01.bmp"), kVgaRed * 100 + kVgaWhite) << "the whole day before its redraw";
    EXPECT_EQ(Px(g.GID(), 1000, 85), kVgaWhite) << "then hours 0 to 21 are drawn afresh";
    polnoch(1100);
    EXPECT_EQ(kopiya("GID_01.bmp"), kVgaWhite * 100 + kVgaRed);
    EXPECT_EQ(kopiya("GID_02.bmp"), kVgaRed * 100 + kVgaWhite);
    polnoch(1000);
    EXPECT_EQ(kopiya("GID_02.bmp"), kVgaWhite * 100 + kVgaRed) << "the oldest kept is the second";
    EXPECT_FALSE(std::filesystem::exists(p / "GID_03.bmp"));
    // Without the setting nothing is archived.
    g.sim.Nastroiki_Faila.Sohr_GID = false;
    polnoch(1100);
    EXPECT_EQ(kopiya("GID_01.bmp"), kVgaRed * 100 + kVgaWhite);
}

}  // namespace
