// Loading a section: data.dat found without regard to case, read, and the
// model built; faults while reading shown as the failure handler shows them.
#include "railway/load.h"

#include "test_section.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace railway {
namespace {

namespace fs = std::filesystem;

// A fresh empty folder under the system's temporary folder, of a name that
// no other test run uses at the same time.
fs::path FreshDir(const std::string& name) {
    static const std::string run = std::to_string(std::random_device{}());
    fs::path dir = fs::temp_directory_path() / ("molk_load_test_" + run + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(Load, DataFileIsFoundWithoutRegardToCase) {
    for (const char* name : {"data.dat", "Data.dat", "DATA.DAT", "dAtA.DaT"}) {
        SCOPED_TRACE(name);
        const fs::path dir = FreshDir("case");
        std::ofstream(dir / name, std::ios::binary) << testing::TestSectionBytes();
        std::ofstream(dir / "data.dat.bak", std::ios::binary) << "not this one";
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        EXPECT_TRUE(LoadSectionFile(sim, dir.string()));
        EXPECT_TRUE(dialogs.shown.empty());
        EXPECT_EQ(sim.M.Stanz.Count(), 4u);
        EXPECT_EQ(sim.M.Data.Mas_Stanz_Name.at(2), "Ново-&Сел(ки/кам/ки)");
        fs::remove_all(dir);
    }
}

// Every way of failing gives one box and a data error; the model is not
// built after a reading error.
TEST(Load, FailuresAreDataErrors) {
    struct Case {
        const char* what;
        std::string text;  // UTF-8 data.dat text; empty = no data.dat in the folder
        const char* caption;
        const char* textStart;  // of the box, "" = any
    };
    std::string noNumber = testing::kTestSectionText;
    noNumber.replace(noNumber.find("\n2, 3, 5, "), 10, "\n2, 3, 5, 2A0");  // header word 3
    std::string noPlan = testing::kTestSectionText;
    noPlan.replace(noPlan.find("[Data_Plan_Form]"), 16, "");
    std::string badStations = testing::kTestSectionText;
    badStations.replace(badStations.find("2, 2, 1, 2\n"), 11, "2, 2, 1, FFFFh\n");
    const std::vector<Case> cases = {
        {"no data.dat", "", "Ошибка в data.dat", ""},
        {"a piece that is no number", noNumber, "Ошибка в data.dat", ""},
        {"a missing block", noPlan, "Ошибка!", "Не найден блок данных Data_Plan_Form в data.dat"},
        {"a malformed block", badStations, "Ошибка!", "Неверный формат блока данных Data_Stanz в data.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = FreshDir("fail");
        if (!c.text.empty()) std::ofstream(dir / "data.dat", std::ios::binary) << testing::Utf8ToCp866(c.text);
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        EXPECT_FALSE(LoadSectionFile(sim, dir.string()));
        EXPECT_EQ(sim.M.Oshibka_Dannih, 1);
        EXPECT_EQ(sim.M.Zadan_DSP.Count(), 0u);
        EXPECT_EQ(dialogs.shown.size(), 1u);
        if (!dialogs.shown.empty()) {
            const BoxRequest& box = dialogs.shown[0];
            EXPECT_EQ(box.caption, c.caption);
            EXPECT_EQ(box.icon, BoxIcon::Error);
            EXPECT_FALSE(box.text.empty());
            EXPECT_EQ(box.text.rfind(c.textStart, 0), 0u) << box.text;
        }
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace railway
