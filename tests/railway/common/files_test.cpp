// Finding the program's files without regard to case.
#include "railway/common/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace railway {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("molk_files_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "SOUND");
        Write(dir_ / "Data.DAT", "1,2");
        Write(dir_ / "SOUND" / "Ring.WAV", "r");
        Write(dir_ / "Станция.txt", "s");
    }
    void TearDown() override { fs::remove_all(dir_); }
    static void Write(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    fs::path dir_;
};

TEST_F(FilesTest, FindsEveryPartOfTheNameRegardlessOfCase) {
    struct Case {
        const char* name;
        const char* found;  // relative to the folder; empty = not found
    };
    const Case cases[] = {
        {"data.dat", "Data.DAT"},
        {"DATA.DAT", "Data.DAT"},
        {"Data.DAT", "Data.DAT"},
        {"Sound/Ring.wav", "SOUND/Ring.WAV"},
        {"sound\\ring.wav", "SOUND/Ring.WAV"},
        {"СТАНЦИЯ.TXT", "Станция.txt"},
        {"Sound/Msg.wav", ""},
        {"Ring.wav", ""},  // only inside the sound folder
        {"data.da", ""},
        {"Molk.bmp", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = FindFileNoCase(dir_, c.name);
        if (*c.found == '\0') {
            EXPECT_FALSE(p.has_value());
            EXPECT_FALSE(FileExistsNoCase(dir_, c.name));
        } else {
            ASSERT_TRUE(p.has_value());
            EXPECT_EQ(fs::relative(*p, dir_).generic_string(), c.found);
            EXPECT_TRUE(FileExistsNoCase(dir_, c.name));
        }
    }
    // A folder is found but is no file.
    EXPECT_TRUE(FindFileNoCase(dir_, "sound").has_value());
    EXPECT_FALSE(FileExistsNoCase(dir_, "sound"));
}

TEST_F(FilesTest, ExactNameIsPreferredAndChoiceIsStable) {
    Write(dir_ / "data.dat", "exact");
    const auto exact = FindFileNoCase(dir_, "data.dat");
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->filename(), "data.dat");
    // Neither spelling is exact: the first in name order.
    const auto other = FindFileNoCase(dir_, "DaTa.dAt");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->filename(), "Data.DAT");
}

TEST_F(FilesTest, ReadsTheWholeFile) {
    EXPECT_EQ(ReadWholeFile(dir_ / "Data.DAT"), std::optional<std::string>("1,2"));
    EXPECT_FALSE(ReadWholeFile(dir_ / "missing").has_value());
}

}  // namespace
}  // namespace railway
