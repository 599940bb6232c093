// Start-up and the end of a run on the main window: the five files checked
// in their order, the About box, the close that saves (or does not), and
// faults that leave an event handler reaching the failure handler.
#include "console/about_box.h"
#include "console/application.h"
#include "console/main_window.h"
#include "console/startup.h"
#include "railway/scheme/bmp4.h"
#include "railway/interlocking/interlocking.h"
#include "railway/savefile/save.h"
#include "railway/step.h"
#include "railway/temp_files.h"
#include "railway/test_section.h"

#include <QAction>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace console {
namespace {

namespace fs = std::filesystem;

using railway::testing::FreshDir;
using railway::testing::Read;

TEST(StartUp, TheFiveFilesInTheirOrder) {
    struct Case {
        const char* what;
        std::vector<const char*> files;
        // std::nullopt stands for a complete set; otherwise this is the exact text, which gives
        // the bare file name without the Sound folder.
        std::optional<std::string> message;
    };
    const std::vector<const char*> all = {"Molk.bmp", "Data.dat", "Sound/Ring.wav", "Sound/Msg.wav", "Sound/Err.wav"};
    const Case cases[] = {
        {"all there", all, std::nullopt},
        {"names in another case", {"molk.BMP", "data.dat", "SOUND/ring.wav", "SOUND/MSG.wav", "SOUND/err.WAV"},
         std::nullopt},
        {"Molk.bmp and Err.wav missing: only the first is said",
         {"Data.dat", "Sound/Ring.wav", "Sound/Msg.wav"},
         "Отсутствует файл Molk.bmp"},
        {"nothing there", {}, "Отсутствует файл Molk.bmp"},
        {"only the panel", {"Molk.bmp"}, "Отсутствует файл Data.dat"},
        {"no sounds", {"Molk.bmp", "Data.dat"}, "Отсутствует файл Ring.wav"},
        {"no data", {"Molk.bmp", "Sound/Ring.wav", "Sound/Msg.wav", "Sound/Err.wav"}, "Отсутствует файл Data.dat"},
        {"Ring.wav beside the others, not in Sound", {"Molk.bmp", "Data.dat", "Ring.wav", "Sound/Msg.wav", "Sound/Err.wav"},
         "Отсутствует файл Ring.wav"},
        {"no Msg.wav", {"Molk.bmp", "Data.dat", "Sound/Ring.wav", "Sound/Err.wav"}, "Отсутствует файл Msg.wav"},
        {"no Err.wav", {"Molk.bmp", "Data.dat", "Sound/Ring.wav", "Sound/Msg.wav"}, "Отсутствует файл Err.wav"},
        {"a folder named like a file does not count", {"Molk.bmp", "Data.dat/x", "Sound/Ring.wav"},
         "Отсутствует файл Data.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = FreshDir("files");
        for (const char* f : c.files) {
            // The parent is made first because ofstream creates no folders. For "Data.dat/x" this
            // step leaves a directory called Data.dat, which is what that case needs.
            fs::create_directories((dir / f).parent_path());
            // One byte is enough, since the check goes by presence: the complete sets pass
            // although no file here is a real bitmap or sound.
            std::ofstream(dir / f) << "x";
        }
        EXPECT_EQ(ProverkaFailov(dir), c.message);
        fs::remove_all(dir);
    }
}

TEST(StartUp, AboutBox) {
    struct Case {
        std::uint16_t v;
        const char* text;
    };
    const Case cases[] = {{0x0848, "v 0.8.4.8"}, {0x0840, "v 0.8.4"}, {0x0800, "v 0.8"}, {0x0805, "v 0.8.0.5"},
                          {0x1F23, "v 1.15.2.3"}};
    for (const Case& c : cases) EXPECT_EQ(VersiyaTekst(c.v), c.text) << c.v;

    for (int monitors : {1, 2}) {
        railway::Sim sim;
        railway::RecordingDialogs boxes;
        sim.S.dialogs = &boxes;
        FixedScreen screen(std::vector<QSize>(static_cast<std::size_t>(monitors), QSize(1920, 1080)));
        WindowSettings nastr;
        TForm1 form(sim, screen, nastr);
        form.N18->trigger();
        ASSERT_EQ(boxes.shown.size(), 1u);
        const railway::BoxRequest& b = boxes.shown[0];
        EXPECT_EQ(b.caption, "   О программе");
        EXPECT_EQ(b.icon, railway::BoxIcon::Information);
        // The box is tied to the default desktop only when there is a second monitor; with one the
        // flag must stay off.
        EXPECT_EQ(b.defaultDesktopOnly, monitors == 2);
        EXPECT_NE(b.text.find("Сургут - Нижневартовск-I"), std::string::npos);
        EXPECT_NE(b.text.find("\r\rv 0.8.4.8\r\r"), std::string::npos) << b.text;
    }
}

// A disk that takes nothing.
class FullDisk final : public railway::ISaveDisk {
public:
    std::error_code Write(const fs::path&, std::string_view, bool) override {
        return std::make_error_code(std::errc::no_space_on_device);
    }
};

struct Progon {
    explicit Progon(const std::string& name) : dir(FreshDir(name)), screen({QSize(1920, 1080)}) {
        loaded = railway::testing::LoadTestSection(sim);
        sim.S.dialogs = &boxes;
        sim.Sohr.Papka = dir;
        sim.Sohr.Disk = &disk;
        railway::ReadBmp4File(MOLK_BINARY_DIR "/test_panel/Molk.bmp", panel);
        form = std::make_unique<TForm1>(sim, screen, nastr);
        form->ProrisMnemoshemi(panel);
        form->Grafiki.graphs.push_back(&graphs);
        form->OnClosed = [this] { ++closed; };
    }
    ~Progon() {
        form.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    struct Graphs final : railway::ITrainGraphs {
        std::vector<bool> zakr;
        std::vector<railway::OtkazZapisi> otkazy;  // what the close's pictures fail with
        std::vector<railway::OtkazZapisi> Zapis_Pri_Zakritii(bool est) override {
            zakr.push_back(est);
            return otkazy;
        }
    };
    fs::path dir;
    railway::Sim sim;
    railway::RecordingDialogs boxes;
    railway::RealDisk disk;
    Graphs graphs;
    FixedScreen screen;
    WindowSettings nastr;
    railway::Raster panel;
    bool loaded = false;
    int closed = 0;
    std::unique_ptr<TForm1> form;
};

// Esc, "Закрыть" and the close box save the state as the autosave does and
// end the program; after a data error nothing is written; a save that
// cannot be written keeps the window open with the fault shown.
TEST(StartUp, TheCloseSavesTheState) {
    for (const char* how : {"close box", "Закрыть", "Esc"}) {
        SCOPED_TRACE(how);
        Progon r("close");
        ASSERT_TRUE(r.loaded);
        r.form->show();
        r.form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(r.form.get()));
        railway::StartClock(r.sim);
        for (int i = 0; i < 25; ++i) railway::Takt(r.sim);
        railway::VibrStanz(r.sim, 2);
        r.sim.Podsvet_Vkl = 1;
        const std::string h = how;
        if (h == "close box")
            r.form->close();
        else if (h == "Закрыть")
            r.form->N[10]->trigger();
        else
            QTest::keyClick(r.form.get(), Qt::Key_Escape);
        EXPECT_EQ(r.closed, 1);
        EXPECT_FALSE(r.form->isVisible());
        EXPECT_EQ(r.sim.Podsvet_Vkl, 0);
        railway::Sim back;
        ASSERT_TRUE(railway::testing::LoadTestSection(back));
        back.Sohr.Papka = r.dir;
        ASSERT_TRUE(railway::VosstanovitSostoyanie(back));
        EXPECT_EQ(back.Clock.Sek, 2);
        EXPECT_EQ(back.Clock.Desyat_Sek, 5);
        EXPECT_EQ(back.Nom_Vibr_Stanz, 2);
        EXPECT_EQ(r.graphs.zakr.size(), 1u);
    }
    {
        Progon r("close_data_error");
        r.sim.M.Oshibka_Dannih = 1;
        r.form->close();
        EXPECT_EQ(r.closed, 1);
        EXPECT_TRUE(fs::is_empty(r.dir));
        EXPECT_TRUE(r.graphs.zakr.empty());
    }
    {
        Progon r("close_full");
        FullDisk full;
        r.sim.Sohr.Disk = &full;
        r.form->show();
        railway::StartClock(r.sim);
        for (int i = 0; i < 15; ++i) railway::Takt(r.sim);
        r.boxes.answers = {false};  // "No": stay
        r.form->close();
        EXPECT_EQ(r.closed, 0);
        EXPECT_TRUE(r.form->isVisible());
        EXPECT_FALSE(r.sim.Clock.Running);
        ASSERT_EQ(r.boxes.shown.size(), 1u);
        EXPECT_EQ(r.boxes.shown[0].caption, "Ошибка сохранения");
        EXPECT_EQ(r.boxes.shown[0].buttons, railway::BoxButtons::YesNo);
        EXPECT_EQ(r.boxes.shown[0].text,
                  "Не удалось записать файл Save.sav: нет места на диске.\r\n"
                  "Сохранённого состояния нет: следующий запуск начнётся заново.\r\n\r\n"
                  "Выйти из программы без сохранения?");
        EXPECT_TRUE(fs::is_empty(r.dir));
        // The disk back: the next close saves and ends.
        r.sim.Sohr.Disk = &r.disk;
        r.form->close();
        EXPECT_EQ(r.closed, 1);
        EXPECT_TRUE(fs::exists(r.dir / "Save.sav"));
    }
    {
        // A folder that takes nothing: "Yes" leaves the program, and the
        // previous save stays as it was.
        Progon r("close_leave");
        std::ofstream(r.dir / "Save.sav", std::ios::binary) << "previous";
        FullDisk full;
        r.sim.Sohr.Disk = &full;
        r.form->show();
        r.boxes.answers = {true};
        r.form->close();
        EXPECT_EQ(r.closed, 1);
        EXPECT_FALSE(r.form->isVisible());
        ASSERT_EQ(r.boxes.shown.size(), 1u);
        EXPECT_NE(r.boxes.shown[0].text.find("Файл Save.sav остался от предыдущего сохранения."), std::string::npos);
        EXPECT_TRUE(r.graphs.zakr.empty());
        EXPECT_EQ(Read(r.dir / "Save.sav"), "previous");
    }
}

// A close that cannot save everything says what and why, whatever the
// clock does (a paused one is no data error), and asks: "No" keeps the
// program, "Yes" leaves it; the previous save stays whole.
TEST(StartUp, ACloseThatCannotSaveSaysWhyAndAsks) {
    struct Case {
        const char* what;
        std::function<void(Progon&)> prepare;
        const char* text;
        bool saved;  // Save.sav written by the close
    };
    static FullDisk full;
    const Case cases[] = {
        {"a full disk, paused",
         [](Progon& r) {
             r.sim.Sohr.Disk = &full;
             railway::PauseToggle(r.sim);
         },
         "Не удалось записать файл Save.sav: нет места на диске.\r\n"
         "Файл Save.sav остался от сохранения в 00:00 01.01.\r\n\r\n"
         "Выйти из программы без сохранения?",
         false},
        {"more than 255 trains",
         [](Progon& r) {
             while (r.sim.M.Poezd.Count() < 256) {
                 auto t = std::make_unique<railway::TRec_Poezd>();
                 t->Nomer = static_cast<std::uint16_t>(1000 + r.sim.M.Poezd.Count());
                 r.sim.M.Poezd.Add(std::move(t));
             }
         },
         "Состояние не сохранено: в файле сохранения помещается не больше 255 поездов, установленных маршрутов и "
         "команд, а сейчас поездов 256.\r\n"
         "Файл Save.sav остался от сохранения в 00:00 01.01.\r\n\r\n"
         "Выйти из программы без сохранения?",
         false},
        {"a picture cannot be written",
         [](Progon& r) { r.graphs.otkazy = {{"PGD.bmp", "нет места на диске"}}; },
         "Не удалось записать файл PGD.bmp: нет места на диске.\r\n"
         "Состояние сохранено в файле Save.sav.\r\n\r\n"
         "Выйти из программы, не сохранив этот файл?",
         true},
    };
    for (const Case& c : cases) {
        for (bool leave : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (leave ? ", Yes" : ", No"));
            Progon r("close_says");
            ASSERT_TRUE(r.loaded);
            r.form->show();
            railway::StartClock(r.sim);
            railway::Sohr_Sost(r.sim, true);  // the save before, at 00:00
            const std::string before = Read(r.dir / "Save.sav");
            for (int i = 0; i < 15; ++i) railway::Takt(r.sim);
            c.prepare(r);
            r.boxes.answers = {leave};
            r.form->close();
            ASSERT_EQ(r.boxes.shown.size(), 1u);
            EXPECT_EQ(r.boxes.shown[0].caption, "Ошибка сохранения");
            EXPECT_EQ(r.boxes.shown[0].buttons, railway::BoxButtons::YesNo);
            EXPECT_EQ(r.boxes.shown[0].text, c.text);
            EXPECT_EQ(r.closed, leave ? 1 : 0);
            EXPECT_EQ(r.form->isVisible(), !leave);
            EXPECT_FALSE(r.sim.Clock.Running);
            EXPECT_EQ(Read(r.dir / "Save.sav") != before, c.saved);
        }
    }
}

// A fault raised in the clock timer's step reaches the failure handler
// through the application's event dispatch: "save-err.sav" holds the last
// whole second, the clock stops, the fault's text is shown, and the
// program goes on.
TEST(StartUp, AFaultInTheTimerReachesTheFailureHandler) {
    auto* app = dynamic_cast<TApplication*>(QCoreApplication::instance());
    // The test needs the program's own application class, since its OnError is the hook being
    // tested; with a plain Qt application it stops here.
    ASSERT_NE(app, nullptr);
    Progon r("fault");
    struct Sboi final : railway::ITrainGraphs {
        railway::Sim* sim = nullptr;
        // Throws inside the step that brings the clock to second 10, so that step is left
        // unfinished.
        void LiniyaVremeni(int) override {
            if (sim->Clock.Sek == 10) throw std::runtime_error("сбой в шаге");
        }
    } sboi;
    sboi.sim = &r.sim;
    // The simulation calls the throwing object directly, in place of the window's fan-out.
    r.sim.S.graphs = &sboi;
    r.sim.Sohr.Disk = &r.disk;
    app->OnError = [&r](const std::string& t) { r.form->AppError(t); };
    railway::ManualTicks ticks(1000);
    r.sim.S.ticks = &ticks;
    railway::StartClock(r.sim);
    r.sim.Clock.Uskorenie = 499;
    ASSERT_TRUE(r.form->Timer1.isActive());
    // The clock reads hand-set ticks, while qWait runs the event loop so that Timer1 can fire. The
    // limit of 200 rounds makes a fault that never arrives fail the assertion below instead of
    // hanging.
    for (int i = 0; i < 200 && r.boxes.shown.empty(); ++i) {
        ticks.now += 100;
        QTest::qWait(5);
    }
    // The handler refers to the local r, while the application outlives this test. It is cleared
    // before the assertions that follow, as any of them may return early.
    app->OnError = nullptr;
    ASSERT_EQ(r.boxes.shown.size(), 1u);
    EXPECT_EQ(r.boxes.shown[0].caption, "Программная ошибка");
    EXPECT_EQ(r.boxes.shown[0].text, "сбой в шаге\r\n\r\nДанные записаны в save-err.sav");
    EXPECT_FALSE(r.sim.Clock.Running);
    EXPECT_FALSE(r.form->Timer1.isActive());
    railway::Sim back;
    ASSERT_TRUE(railway::testing::LoadTestSection(back));
    back.Sohr.Papka = r.dir;
    std::error_code ec;
    // Restoring reads Save.sav, so the emergency file is given that name; this also shows that the
    // two share one format.
    fs::rename(r.dir / "save-err.sav", r.dir / "Save.sav", ec);
    ASSERT_FALSE(ec);
    ASSERT_TRUE(railway::VosstanovitSostoyanie(back));
    // The throw came at second 10, so the saved state is 9 seconds and 0 tenths: neither the
    // tenths run after it nor the broken step is in the file.
    EXPECT_EQ(back.Clock.Sek, 9);
    EXPECT_EQ(back.Clock.Desyat_Sek, 0);
}

}  // namespace
}  // namespace console
