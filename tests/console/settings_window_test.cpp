// The settings window on the small test section: the settings file read at
// creation and its effects, the run settings of the save header, the file
// written only when the window closes (keeping whatever else it holds), the
// background recoloured while the window is open, "Сброс" and "Случ.", the
// console keys off while it is shown, and the permanent menu switched while
// the clock runs.
#include "console/settings_window.h"

#include "console/console_controls.h"
#include "console/ini_file.h"
#include "railway/scheme/bmp4.h"
#include "railway/savefile/save.h"
#include "railway/scheme/scheme_palette.h"
#include "railway/step.h"
#include "railway/temp_files.h"
#include "railway/test_section.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace console {
namespace {

namespace fs = std::filesystem;

using railway::testing::FreshDir;
using railway::testing::Read;

// Records the ranges asked for and draws the scripted values.
class ScriptRandom final : public railway::IRandom {
public:
    std::vector<int> values, ranges;
    int Random(int n) override {
        ranges.push_back(n);
        const int v = values.empty() ? 0 : values.front();
        if (!values.empty()) values.erase(values.begin());
        return n <= 0 ? 0 : std::min(v, n - 1);
    }
};

struct Window {
    // `prepare` runs once the folder holds the files, before the window
    // is made: it may change the folder or where the settings file lives.
    explicit Window(const std::string& ini, const std::string* save = nullptr,
                    const std::function<void(Window&)>& prepare = {})
        : dir(FreshDir("w")), mesto{dir / "Molk.ini", dir / "Molk.ini"}, screen({QSize(1920, 1080)}) {
        loaded = railway::testing::LoadTestSection(sim);
        sim.S.dialogs = &boxes;
        sim.Sohr.Papka = dir;
        if (save) {
            std::ofstream(dir / "Save.sav", std::ios::binary) << *save;
            railway::VosstanovitSostoyanie(sim);
        } else {
            railway::VosstanovitSostoyanie(sim);
        }
        if (!ini.empty()) std::ofstream(dir / "Molk.ini", std::ios::binary) << ini;
        panelRead = railway::ReadBmp4File(MOLK_BINARY_DIR "/test_panel/Molk.bmp", panel);
        if (prepare) prepare(*this);
        form = std::make_unique<TForm1>(sim, screen, nastr);
        okno = std::make_unique<TForm_Nastr>(*form, sim, nastr, mesto);
        okno->FormCreate(&panel);
    }
    ~Window() {
        okno.reset();
        form.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    railway::Rgb Fon() const { return sim.Scheme.Palette[railway::kPalFon]; }

    fs::path dir;
    MestoNastroek mesto;
    railway::Sim sim;
    railway::RecordingDialogs boxes;
    FixedScreen screen;
    WindowSettings nastr;
    railway::Raster panel;
    bool loaded = false, panelRead = false;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm_Nastr> okno;
};

const char* const kKeys[] = {"Pokaz_Knopki", "Podskazki", "Sohr_Kajd", "Sohr_GID", "Ne_skrivat_menu", "Bez_Zagol",
                             "Dokl", "Golos", "Vse_Tochki", "Sohr_Kajd_Min", "Vsego_Zagr", "Vsego_File", "Vid",
                             "Fon_Blue", "Fon_Green", "Fon_Red", "Yarkost"};

const char kDamaged[] = "\xFF\xFE\x00[Setting]\x01\nFon_Green=12\x00\n=5\n[Setting\nYarkost\n";

// What the file holds, and where each setting then acts.
TEST(SettingsWindow, TheFileAndWhereEachSettingActs) {
    struct Case {
        const char* what;
        std::string ini;
        std::function<void(Window&)> check;
    };
    const Case cases[] = {
        {"no file: the design values",
         "",
         [](Window& w) {
             EXPECT_TRUE(w.nastr.CheckBox_Pokaz_Knopki);
             EXPECT_TRUE(w.form->Knopki[17]->isVisibleTo(w.form.get()));
             EXPECT_EQ(w.form->Knopki[17]->toolTip(), QStringLiteral("F1/Shift+F1"));
             EXPECT_TRUE(w.nastr.CheckBox_Ne_skrivat_menu);
             EXPECT_FALSE(w.nastr.CheckBox_Bez_Zagol);
             EXPECT_FALSE(w.nastr.CheckBox_Vse_Tochki);
             EXPECT_TRUE(w.sim.CheckBox_Dokl);
             EXPECT_TRUE(w.sim.CheckBox_Golos);
             EXPECT_TRUE(w.sim.Nastroiki_Faila.Sohr_Kajd);
             EXPECT_TRUE(w.sim.Nastroiki_Faila.Sohr_GID);
             EXPECT_EQ(w.sim.Nastroiki_Faila.Vsego_Zagr, 10);
             EXPECT_EQ(w.sim.Nastroiki_Faila.Vsego_File, 10);
             EXPECT_EQ(w.sim.Clock.Sohr_Kajd_Min, 10);
             EXPECT_EQ(w.Fon(), (railway::Rgb{80, 128, 80}));
             EXPECT_EQ(w.okno->Label2->text(), QStringLiteral("100%"));
             EXPECT_EQ(w.okno->Label18->text(), QStringLiteral("1280 x 1024"));
             EXPECT_FALSE(fs::exists(w.dir / "Molk.ini"));
         }},
        {"every setting changed",
         "[Setting]\r\nPokaz_Knopki=0\r\nPodskazki=0\r\nSohr_Kajd=0\r\nSohr_GID=0\r\nNe_skrivat_menu=0\r\n"
         "Bez_Zagol=1\r\nDokl=0\r\nGolos=0\r\nVse_Tochki=1\r\nSohr_Kajd_Min=3\r\nVsego_Zagr=4\r\nVsego_File=5\r\n"
         "Vid=1\r\nFon_Blue=10\r\nFon_Green=20\r\nFon_Red=30\r\nYarkost=60\r\n",
         [](Window& w) {
             // The buttons hidden from the first frame, and the keys then
             // act on the handlers directly.
             for (int n : {1, 17, 29, 34}) EXPECT_FALSE(w.form->Knopki[static_cast<std::size_t>(n)]->isVisibleTo(w.form.get())) << n;
             EXPECT_FALSE(w.nastr.CheckBox_Pokaz_Knopki);
             EXPECT_TRUE(w.form->Knopki[17]->toolTip().isEmpty());
             EXPECT_FALSE(w.nastr.CheckBox_Ne_skrivat_menu);
             EXPECT_TRUE(w.nastr.CheckBox_Bez_Zagol);
             EXPECT_FALSE(w.form->HasBorder());  // the scheme is built after reading
             EXPECT_TRUE(w.nastr.CheckBox_Vse_Tochki);
             EXPECT_FALSE(w.sim.CheckBox_Dokl);
             EXPECT_FALSE(w.sim.CheckBox_Golos);
             EXPECT_FALSE(w.sim.Nastroiki_Faila.Sohr_Kajd);
             EXPECT_FALSE(w.sim.Nastroiki_Faila.Sohr_GID);
             EXPECT_EQ(w.sim.Nastroiki_Faila.Vsego_Zagr, 4);
             EXPECT_EQ(w.sim.Nastroiki_Faila.Vsego_File, 5);
             EXPECT_EQ(w.sim.Clock.Sohr_Kajd_Min, 3);
             EXPECT_EQ(w.Fon(), railway::BackgroundColour(30, 20, 10, 60));
             EXPECT_EQ(w.okno->Label2->text(), QStringLiteral("60%"));
         }},
        {"values out of range are brought to the nearest bound",
         "[Setting]\nYarkost=200\nSohr_Kajd_Min=0\nVsego_Zagr=500\nVid=7\nFon_Red=-4\n",
         [](Window& w) {
             EXPECT_EQ(w.okno->TrackBar_Yarkost->value(), 150);
             EXPECT_EQ(w.okno->Label2->text(), QStringLiteral("150%"));
             EXPECT_EQ(w.sim.Clock.Sohr_Kajd_Min, 1);
             EXPECT_EQ(w.sim.Nastroiki_Faila.Vsego_Zagr, 99);
             EXPECT_EQ(w.okno->SpinEdit_Vid->value(), 1);
             EXPECT_EQ(w.okno->SpinEdit_Fon_Red->value(), 0);
         }},
        {"names without regard to case, blanks, hex, not an integer, another section",
         "; settings\n[other]\nDokl=0\n[ setting ]\n  pokaz_knopki = 0 \nGOLOS=abc\nSohr_Kajd_Min=0x0C\n"
         "Vsego_File=$0F\nSohr_GID=2\n",
         [](Window& w) {
             EXPECT_TRUE(w.sim.CheckBox_Dokl);
             EXPECT_FALSE(w.nastr.CheckBox_Pokaz_Knopki);
             EXPECT_TRUE(w.sim.CheckBox_Golos);
             EXPECT_EQ(w.sim.Clock.Sohr_Kajd_Min, 12);
             EXPECT_EQ(w.sim.Nastroiki_Faila.Vsego_File, 15);
             EXPECT_TRUE(w.sim.Nastroiki_Faila.Sohr_GID);
         }},
        {"a damaged file: what cannot be read keeps its default",
         std::string(kDamaged, sizeof kDamaged - 1),
         [](Window& w) {
             EXPECT_EQ(w.okno->SpinEdit_Fon_Green->value(), 128);
             EXPECT_EQ(w.okno->TrackBar_Yarkost->value(), 100);
             ASSERT_EQ(w.boxes.shown.size(), 1u);
             EXPECT_EQ(w.boxes.shown[0].text,
                       "Файл настроек " + (w.dir / "Molk.ini").string() +
                           " повреждён.\r\nНе удалось прочитать значения: Fon_Green, Yarkost.\r\n"
                           "Не удалось разобрать строки: 1, 3, 4.\r\nВместо них взяты значения по умолчанию. "
                           "Файл оставлен как есть; при закрытии окна «Настройки» в него будут записаны текущие "
                           "значения, а неразобранные строки останутся в нём как комментарии.");
             EXPECT_EQ(Read(w.dir / "Molk.ini"), std::string(kDamaged, sizeof kDamaged - 1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window w(c.ini);
        ASSERT_TRUE(w.loaded);
        ASSERT_TRUE(w.panelRead);
        c.check(w);
    }
}

// A settings file whose values or lines cannot be used is said once at
// creation, naming the file and the keys or lines, and stays as it was; the
// window's close then writes the values and keeps every other line.  A
// file that cannot be read at all is never replaced.
TEST(SettingsWindow, ADamagedFileIsSaidOnceAndKept) {
    struct Case {
        const char* what;
        std::string ini;
        const char* said;  // the keys' and lines' part of the warning; null: no warning
        int red;           // Fon_Red as read
    };
    const Case cases[] = {
        {"values that are no integers", "[Setting]\r\nFon_Red=abc\r\nYarkost=12.5\r\nDokl=\r\nVid=1\r\n",
         "Не удалось прочитать значения: Dokl, Fon_Red, Yarkost.", 80},
        {"broken lines in the section, one of them a key without its \"=\"",
         "; notes\r\n[Setting]\r\nFon_Red=90\r\n#$%^ garbage\r\nYarkost 70\r\n=5\r\n",
         "Не удалось прочитать значения: Yarkost.\r\nНе удалось разобрать строки: 4, 6.", 90},
        {"the section's name lost: the keys stand before any section", "Fon_Red=90\r\nVid=1\r\nOther=2\r\n",
         "Не удалось прочитать значения: Vid, Fon_Red.", 80},
        {"broken lines of another section are not ours", "[Other]\r\ngarbage\r\n[Setting]\r\nFon_Red=90\r\n",
         nullptr, 90},
        {"a UTF-8 byte order mark before the section", "\xEF\xBB\xBF[Setting]\r\nFon_Red=90\r\n", nullptr, 90},
        {"a value out of range is brought into it without a word", "[Setting]\r\nFon_Red=300\r\n", nullptr, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window w(c.ini);
        EXPECT_EQ(w.okno->SpinEdit_Fon_Red->value(), c.red);
        EXPECT_EQ(Read(w.dir / "Molk.ini"), c.ini);
        if (!c.said) {
            EXPECT_TRUE(w.boxes.shown.empty());
            continue;
        }
        ASSERT_EQ(w.boxes.shown.size(), 1u);
        const railway::BoxRequest& b = w.boxes.shown[0];
        EXPECT_EQ(b.caption, "Предупреждение");
        EXPECT_EQ(b.icon, railway::BoxIcon::Warning);
        EXPECT_EQ(b.text, "Файл настроек " + (w.dir / "Molk.ini").string() + " повреждён.\r\n" + c.said +
                              "\r\nВместо них взяты значения по умолчанию. Файл оставлен как есть; при закрытии окна "
                              "«Настройки» в него будут записаны текущие значения, а неразобранные строки "
                              "останутся в нём как комментарии.");
        // Closed, the window writes its values over the bad ones, keeps
        // every other line and turns the broken or misplaced ones into
        // comments; the file then reads without a word.
        w.okno->FormClose();
        const std::string after = Read(w.dir / "Molk.ini");
        EXPECT_NE(after.find("Fon_Red=" + std::to_string(c.red) + "\r\n"), std::string::npos) << after;
        EXPECT_NE(after.find("Yarkost=100\r\n"), std::string::npos) << after;
        for (const char* kept : {"; notes\r\n", "; #$%^ garbage\r\n", "; Yarkost 70\r\n", "; =5\r\n",
                                 "; Fon_Red=90\r\n; Vid=1\r\nOther=2\r\n"})
            if (c.ini.find(std::string(kept).substr(2)) != std::string::npos) {
                EXPECT_NE(after.find(kept), std::string::npos) << kept << " in " << after;
            }
        EXPECT_EQ(w.boxes.shown.size(), 1u);
        Window again(after);
        EXPECT_EQ(again.okno->SpinEdit_Fon_Red->value(), c.red);
        EXPECT_TRUE(again.boxes.shown.empty());
    }

    // A file that cannot be read (here a folder stands in its place): the
    // defaults, said once, and the close does not replace it.
    Window w("", nullptr, [](Window& w) { fs::create_directories(w.dir / "Molk.ini" / "inside"); });
    EXPECT_EQ(w.okno->SpinEdit_Fon_Red->value(), 80);
    ASSERT_EQ(w.boxes.shown.size(), 1u);
    EXPECT_EQ(w.boxes.shown[0].caption, "Предупреждение");
    EXPECT_EQ(w.boxes.shown[0].text, "Не удалось прочитать файл настроек " + (w.dir / "Molk.ini").string() +
                                         ".\r\nВсе настройки взяты по умолчанию. Файл оставлен как есть и не будет "
                                         "перезаписан.");
    w.okno->FormClose();
    EXPECT_TRUE(fs::is_directory(w.dir / "Molk.ini" / "inside"));
    ASSERT_EQ(w.boxes.shown.size(), 2u);
    EXPECT_EQ(w.boxes.shown[1].text, "Настройки не записаны: не удалось прочитать файл " +
                                         (w.dir / "Molk.ini").string() + ", и он оставлен как есть.");
}

// A settings file that cannot be written is said; the window has kept
// the settings, and the file where it was read stays as it was.
TEST(SettingsWindow, AFileThatCannotBeWrittenIsSaid) {
    Window w("[Setting]\r\nFon_Red=90\r\n", nullptr, [](Window& w) {
        std::ofstream(w.dir / "plain") << "a file, not a folder";
        w.mesto.pisat = w.dir / "plain" / "Molk.ini";
    });
    EXPECT_TRUE(w.boxes.shown.empty());
    w.okno->SpinEdit_Fon_Red->setValue(91);
    w.okno->FormClose();
    ASSERT_EQ(w.boxes.shown.size(), 1u);
    EXPECT_EQ(w.boxes.shown[0].caption, "Предупреждение");
    EXPECT_EQ(w.boxes.shown[0].text,
              "Настройки не записаны: не удалось записать файл " + (w.dir / "plain" / "Molk.ini").string() + ".");
    EXPECT_EQ(Read(w.dir / "Molk.ini"), "[Setting]\r\nFon_Red=90\r\n");
    EXPECT_EQ(w.okno->Mesto().chitat, w.dir / "Molk.ini");
}

// The seven run settings: taken from a restored save header (into their
// ranges), or the design values written into the header without a save.
TEST(SettingsWindow, RunSettingsTravelInTheSaveHeader) {
    {
        Window w("");
        EXPECT_TRUE(w.sim.Nastroiki.Avtom_Formir);
        const auto& z = w.sim.Sohr.Sohr_Zagol;
        EXPECT_EQ(std::vector<int>(z.begin() + 19, z.end()), (std::vector<int>{1, 2, 5, 2, 5, 2, 5}));
    }
    railway::Sim src;
    ASSERT_TRUE(railway::testing::LoadTestSection(src));
    src.Nastroiki = {false, 7, 200, 3, 0, 9, 1};
    const std::string save = *railway::SostavitSohr(src);
    Window w("", &save);
    EXPECT_FALSE(w.okno->CheckBox_Avtom_Formir->isChecked());
    EXPECT_FALSE(w.sim.Nastroiki.Avtom_Formir);
    EXPECT_EQ(w.sim.Nastroiki.Max_Opozd_Pass, 7);
    EXPECT_EQ(w.sim.Nastroiki.Max_Opozd_Gruz, 12);
    EXPECT_EQ(w.sim.Nastroiki.Sr_Opozd_Pass, 3);
    EXPECT_EQ(w.sim.Nastroiki.Sr_Opozd_Gruz, 0);
    EXPECT_EQ(w.sim.Nastroiki.Avt_Form_Nij, 9);
    EXPECT_EQ(w.sim.Nastroiki.Avt_Form_Sever, 1);
    // A change in the window reaches the simulation and the next save.
    w.okno->SpinEdit_Avt_Form_Nij->setValue(4);
    EXPECT_EQ(w.sim.Nastroiki.Avt_Form_Nij, 4);
    EXPECT_EQ((*railway::SostavitSohr(w.sim))[16 + 24], 4);
}

// The file is written only when the window closes, in the order of
// reading, keeping everything else it holds; never opened, it stays.
TEST(SettingsWindow, TheFileIsWrittenWhenTheWindowCloses) {
    const std::string ini =
        "; the dispatcher's own notes\r\n[Other]\r\nX=1\r\n\r\n[Setting]\r\nYarkost = 70\r\nMine=keep\r\n"
        "Dokl=1\r\n\r\n[Tail]\r\nY=2\r\n";
    {
        Window w(ini);
        w.okno->SpinEdit_Fon_Red->setValue(99);
        w.form.reset();  // the program ends with the window never closed
        EXPECT_EQ(Read(w.dir / "Molk.ini"), ini);
    }
    Window w(ini);
    w.okno->show();
    w.okno->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.okno.get()));
    w.okno->CheckBox_Dokl->setChecked(false);
    w.okno->SpinEdit_Fon_Red->setValue(99);
    w.okno->TrackBar_Yarkost->setValue(55);
    QTest::keyClick(w.okno.get(), Qt::Key_Escape);
    EXPECT_FALSE(w.okno->isVisible());
    const std::string text = Read(w.dir / "Molk.ini");
    EXPECT_EQ(text.substr(0, text.find("[Setting]")), "; the dispatcher's own notes\r\n[Other]\r\nX=1\r\n\r\n");
    EXPECT_NE(text.find("Yarkost = 55\r\nMine=keep\r\nDokl=0\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[Tail]\r\nY=2\r\n"), std::string::npos) << text;
    // The keys the file did not have are added to its section in the order
    // of reading.
    std::size_t at = text.find("Dokl=0");
    for (const char* key : kKeys) {
        if (std::string(key) == "Dokl" || std::string(key) == "Yarkost") continue;
        const std::size_t k = text.find(std::string(key) + "=");
        ASSERT_NE(k, std::string::npos) << key;
        EXPECT_LT(k, text.find("[Tail]")) << key;
    }
    EXPECT_LT(text.find("Pokaz_Knopki="), text.find("Fon_Red=99"));
    EXPECT_LT(text.find("Vse_Tochki="), text.find("Sohr_Kajd_Min="));
    EXPECT_GT(at, text.find("[Setting]"));
    // Read back by a new window.
    Window again(text);
    EXPECT_FALSE(again.sim.CheckBox_Dokl);
    EXPECT_EQ(again.okno->SpinEdit_Fon_Red->value(), 99);
    EXPECT_EQ(again.okno->TrackBar_Yarkost->value(), 55);
}

// Leaving the program (the main window closed, which ends the application
// and closes every window left open) writes no file, whether the settings
// window is open or was never opened.
TEST(SettingsWindow, LeavingTheProgramWritesNoFile) {
    const std::string ini = "[Setting]\r\nFon_Red=90\r\n";
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "window open" : "never opened");
        Window w(ini);
        w.form->OnClosed = [] { QCoreApplication::quit(); };
        w.form->show();
        if (open) {
            w.okno->show();
            w.okno->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.okno.get()));
        }
        w.okno->SpinEdit_Fon_Red->setValue(99);
        QTimer::singleShot(0, w.form.get(), [&w] { w.form->close(); });
        QTimer nikogda;  // a close that never comes ends the loop too
        nikogda.setSingleShot(true);
        QObject::connect(&nikogda, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        nikogda.start(5000);
        EXPECT_EQ(QApplication::exec(), 0);
        nikogda.stop();
        EXPECT_FALSE(w.form->isVisible());
        EXPECT_FALSE(w.okno->isVisible());
        EXPECT_EQ(Read(w.dir / "Molk.ini"), ini);
    }
}

// With the window open the scheme recolours on every step of a colour
// control; "Сброс" brings back the standard background; hidden, a change
// waits.
TEST(SettingsWindow, BackgroundColourAndReset) {
    Window w("[Setting]\nFon_Red=40\nYarkost=120\n");
    EXPECT_EQ(w.Fon(), railway::BackgroundColour(40, 128, 80, 120));
    w.okno->SpinEdit_Fon_Blue->setValue(90);
    EXPECT_EQ(w.Fon(), railway::BackgroundColour(40, 128, 80, 120));  // not shown: nothing yet
    w.okno->show();
    for (int i = 0; i < 5; ++i) {
        w.okno->SpinEdit_Fon_Green->stepUp();
        EXPECT_EQ(w.Fon(), railway::BackgroundColour(40, 129 + i, 90, 120)) << i;
    }
    QTest::keyClick(w.okno->SpinEdit_Fon_Red, Qt::Key_Up);
    EXPECT_EQ(w.okno->SpinEdit_Fon_Red->value(), 41);
    // Typing is not taken by the colour controls.
    QTest::keyClicks(w.okno->SpinEdit_Fon_Red, "7");
    EXPECT_EQ(w.okno->SpinEdit_Fon_Red->value(), 41);
    w.okno->TrackBar_Yarkost->setValue(80);
    EXPECT_EQ(w.okno->Label2->text(), QStringLiteral("80%"));
    EXPECT_EQ(w.Fon(), railway::BackgroundColour(41, 133, 90, 80));
    // The main window's picture takes the colour.
    w.form->ObnovitKartinki();
    EXPECT_EQ(QColor(w.form->Image_mnem->Picture().color(railway::kPalFon)),
              QColor(w.Fon().r, w.Fon().g, w.Fon().b));
    QTest::mouseClick(w.okno->Button_Sbros, Qt::LeftButton);
    EXPECT_EQ(w.okno->TrackBar_Yarkost->value(), 100);
    EXPECT_EQ(w.Fon(), railway::kDefaultFon);
}

// "Случ.": each of the six numbers drawn from 0 to its maximum in a fixed
// order, brought up to its minimum.
TEST(SettingsWindow, RandomRunSettings) {
    Window w("");
    ScriptRandom r;
    w.sim.S.random = &r;
    r.values = {7, 3, 0, 1, 10, 0};
    QTest::mouseClick(w.okno->Button_Sluch, Qt::LeftButton);
    EXPECT_EQ(r.ranges, (std::vector<int>{11, 11, 13, 13, 11, 11}));
    EXPECT_EQ(w.okno->SpinEdit_Sr_Opozd_Pass->value(), 7);
    EXPECT_EQ(w.okno->SpinEdit_Sr_Opozd_Gruz->value(), 3);
    EXPECT_EQ(w.okno->SpinEdit_Max_Opozd_Pass->value(), 1);
    EXPECT_EQ(w.okno->SpinEdit_Max_Opozd_Gruz->value(), 1);
    EXPECT_EQ(w.okno->SpinEdit_Avt_Form_Nij->value(), 10);
    EXPECT_EQ(w.okno->SpinEdit_Avt_Form_Sever->value(), 0);
    EXPECT_EQ(w.sim.Nastroiki.Sr_Opozd_Pass, 7);
    EXPECT_EQ(w.sim.Nastroiki.Max_Opozd_Gruz, 1);
}

// While the window is shown the console keys do nothing; the automatic
// menu goes in when the mouse moves over it; "Настройки" shows it.
TEST(SettingsWindow, ShownFromTheMenuWithTheConsoleKeysOff) {
    Window w("");
    w.form->Form_Nastr = w.okno.get();
    TAction* esc = w.form->Pult->FindAction(QStringLiteral("ActionEsc"));
    ASSERT_NE(esc, nullptr);
    EXPECT_TRUE(esc->enabled);
    w.form->N[6]->trigger();
    EXPECT_TRUE(w.okno->isVisible());
    for (const TAction& a : w.form->Pult->ActionList1) EXPECT_FALSE(a.enabled) << a.name.toStdString();
    // The main window active meanwhile enables its keys; back in this
    // window, a digit typed goes into the control, not to the route keypad.
    w.form->show();
    w.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.form.get()));
    EXPECT_TRUE(esc->enabled);
    w.okno->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.okno.get()));
    for (const TAction& a : w.form->Pult->ActionList1) EXPECT_FALSE(a.enabled) << a.name.toStdString();
    w.okno->SpinEdit_Vsego_Zagr->setFocus();
    w.okno->SpinEdit_Vsego_Zagr->selectAll();
    QTest::keyClicks(w.okno->SpinEdit_Vsego_Zagr, "2");
    EXPECT_EQ(w.okno->SpinEdit_Vsego_Zagr->value(), 2);
    EXPECT_TRUE(w.sim.M.Komandi.empty());
    w.okno->close();
    for (const TAction& a : w.form->Pult->ActionList1) EXPECT_TRUE(a.enabled) << a.name.toStdString();
    // Closed while active, it hands the keys back to the main window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.form.get()));
}

// The permanent menu changes the window only while the clock runs in a
// bordered window; paused, it waits for the next start.
TEST(SettingsWindow, PermanentMenuWhileRunningOrPaused) {
    Window w("[Setting]\nNe_skrivat_menu=0\n");
    const int h = w.form->height();
    ASSERT_GT(w.form->Vis_Menu, 0);
    EXPECT_FALSE(w.form->N[1]->isVisible());
    w.okno->CheckBox_Ne_skrivat_menu->setChecked(true);  // clock stopped
    EXPECT_EQ(w.form->height(), h);
    EXPECT_FALSE(w.form->N[1]->isVisible());
    w.okno->CheckBox_Ne_skrivat_menu->setChecked(false);
    railway::StartClock(w.sim);
    w.okno->CheckBox_Ne_skrivat_menu->setChecked(true);
    EXPECT_EQ(w.form->height(), h + w.form->Vis_Menu);
    for (int i = 1; i <= 7; ++i) EXPECT_TRUE(w.form->N[static_cast<std::size_t>(i)]->isVisible()) << i;
    EXPECT_FALSE(w.form->N[10]->isVisible());
    w.okno->CheckBox_Ne_skrivat_menu->setChecked(false);
    EXPECT_EQ(w.form->height(), h);
    for (int i = 1; i <= 10; ++i) EXPECT_FALSE(w.form->N[static_cast<std::size_t>(i)]->isVisible()) << i;
}

// Where the file lives: the program's folder, or the user's configuration
// folder when the program's folder cannot be written.
TEST(SettingsWindow, WhereTheFileLives) {
    const fs::path prog = FreshDir("prog"), conf = FreshDir("conf");
    auto all = [](const fs::path&) { return true; };
    auto none = [](const fs::path&) { return false; };
    MestoNastroek m = NaitiNastroiki(prog, conf, all);
    EXPECT_EQ(m.chitat, prog / "Molk.ini");
    EXPECT_EQ(m.pisat, prog / "Molk.ini");
    std::ofstream(prog / "MOLK.INI") << "[Setting]\n";
    m = NaitiNastroiki(prog, conf, all);
    EXPECT_EQ(m.chitat, prog / "MOLK.INI");
    EXPECT_EQ(m.pisat, prog / "MOLK.INI");
    // Installed: the program's file is read until the user has one.
    m = NaitiNastroiki(prog, conf, none);
    EXPECT_EQ(m.chitat, prog / "MOLK.INI");
    EXPECT_EQ(m.pisat, conf / "Molk.ini");
    std::ofstream(conf / "Molk.ini") << "[Setting]\n";
    m = NaitiNastroiki(prog, conf, none);
    EXPECT_EQ(m.chitat, conf / "Molk.ini");
    fs::remove_all(prog);
    fs::remove_all(conf);
}

}  // namespace
}  // namespace console
