// The settings file's reader and writer: values as the ini rules read them,
// and writes that change only the value written.
#include "console/ini_file.h"
#include "railway/temp_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace console {
namespace {

// The result is an optional, so text that is not a whole number gives no value instead of zero.
// Blanks at the ends are dropped, and a sign may stand before decimal or hexadecimal digits:
// "-$10" is minus 16.
TEST(IniFile, Integers) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // The range ends exactly at 32 bits: 2147483647 is read, 2147483648 is not. The lowest value
    // is written as a subtraction because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"0", 0},      {"10", 10},       {" 42 ", 42},   {"-7", -7},     {"+5", 5},
        {"0x1F", 31},  {"0X1f", 31},     {"$FF", 255},   {"-$10", -16},  {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"2147483648", std::nullopt},   {"99999999999999999999", std::nullopt},
        {"", std::nullopt}, {"abc", std::nullopt}, {"12abc", std::nullopt}, {"1 2", std::nullopt},
        {"0x", std::nullopt}, {"$", std::nullopt}, {"-", std::nullopt}, {"1.5", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(IniInteger(c.text), c.value) << "'" << c.text << "'";
}

TEST(IniFile, Reading) {
    // The text sets traps: A stands only in another section, B occurs commented out and twice in
    // different case, and the section name itself is repeated.
    const TIniFile f(
        "; comment\r\n"
        "[One]\r\n"
        "A=1\r\n"
        "[Setting]\r\n"
        "  Key One  =  some value  \r\n"
        ";B=5\r\n"
        "B=2\r\n"
        "b=3\r\n"
        "Flag=7\r\n"
        "Off=0\r\n"
        "Bad=x\r\n"
        "Empty=\r\n"
        "[setting]\r\n"
        "C=4\r\n");
    EXPECT_EQ(f.ReadString("Setting", "Key One"), "some value");
    EXPECT_EQ(f.ReadString("SETTING", "key one"), "some value");
    // The line ";B=5" comes earlier, so reading 2 also shows that a commented key is skipped.
    EXPECT_EQ(f.ReadInteger("Setting", "B", 0), 2);  // the first of equal keys
    EXPECT_EQ(f.ReadInteger("Setting", "A", 9), 9);  // in another section
    EXPECT_EQ(f.ReadInteger("One", "A", 9), 1);
    EXPECT_EQ(f.ReadInteger("Setting", "C", 9), 9);  // the second [setting] is not read
    EXPECT_EQ(f.ReadInteger("Setting", "Bad", 9), 9);
    EXPECT_EQ(f.ReadInteger("Setting", "Empty", 9), 9);
    // A key present without a value gives an empty string, while a key that is not found gives a
    // result that tests false, as the last check shows.
    EXPECT_EQ(f.ReadString("Setting", "Empty"), "");
    // Any non-zero number counts as true, here 7. This default and the next are the opposite of
    // the expected answer, so returning the default would fail.
    EXPECT_TRUE(f.ReadBool("Setting", "Flag", false));
    EXPECT_FALSE(f.ReadBool("Setting", "Off", true));
    EXPECT_TRUE(f.ReadBool("Setting", "Bad", true));
    EXPECT_FALSE(f.ReadBool("Setting", "Missing", false));
    EXPECT_FALSE(f.ReadString("Nowhere", "A"));
}

TEST(IniFile, WritingChangesOnlyTheValue) {
    struct Case {
        const char* what;
        std::string before;
        std::vector<std::pair<const char*, const char*>> writes;  // key, value in section Setting
        std::string after;
    };
    // Writing "a" over "  A = 5  ; old" keeps the key's spelling and the blanks before the value,
    // but drops everything after it, the trailing comment included.
    const Case cases[] = {
        {"a new file", "", {{"A", "1"}, {"B", "2"}}, "[Setting]\r\nA=1\r\nB=2\r\n"},
        {"in place, its blanks kept", "[Setting]\r\n  A = 5  ; old\r\nB=2\r\n", {{"a", "7"}},
         "[Setting]\r\n  A = 7\r\nB=2\r\n"},
        {"a new key after the section's last key, before its blank lines and the next section",
         "[Setting]\r\nA=1\r\n\r\n[Next]\r\nA=1\r\n", {{"C", "3"}}, "[Setting]\r\nA=1\r\nC=3\r\n\r\n[Next]\r\nA=1\r\n"},
        {"the section added at the end of a file without a last line end", "[Other]\nX=1", {{"A", "1"}},
         "[Other]\nX=1\n[Setting]\nA=1\n"},
        {"line feeds stay line feeds, mixed ends stay as they were", "[Setting]\nA=1\r\nB=2\n", {{"B", "3"}, {"C", "4"}},
         "[Setting]\nA=1\r\nB=3\nC=4\n"},
        {"a key at the very end of the file", "[Setting]\r\nA=1", {{"B", "2"}}, "[Setting]\r\nA=1\r\nB=2\r\n"},
        {"an empty value written", "[Setting]\r\nA=\r\n", {{"A", "1"}}, "[Setting]\r\nA=1\r\n"},
        {"a UTF-8 byte order mark is not part of the first line, and stays", "\xEF\xBB\xBF[Setting]\r\nA=1\r\n",
         {{"A", "2"}}, "\xEF\xBB\xBF[Setting]\r\nA=2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TIniFile f(c.before);
        // Loading alone must not normalize anything, neither line ends nor the byte order mark.
        EXPECT_EQ(f.Text(), c.before);
        // The writes run in turn on one object: in the new file, A creates the section and B must
        // then find it.
        for (const auto& [k, v] : c.writes) f.WriteString("Setting", k, v);
        EXPECT_EQ(f.Text(), c.after);
    }
}

TEST(IniFile, SavedWholeOrNotAtAll) {
    namespace fs = std::filesystem;
    const fs::path dir = railway::testing::FreshDir("ini");
    TIniFile f;
    f.WriteBool("Setting", "Dokl", false);
    f.WriteInteger("Setting", "Vid", 2);
    // A failed save ends the test here, before the file is read back.
    ASSERT_TRUE(f.Save(dir / "Molk.ini"));
    EXPECT_EQ(TIniFile::Load(dir / "Molk.ini")->Text(), "[Setting]\r\nDokl=0\r\nVid=2\r\n");
    EXPECT_FALSE(fs::exists(dir / "Molk.ini.tmp"));
    // A folder that is not there: nothing written, false.
    EXPECT_FALSE(f.Save(dir / "missing" / "Molk.ini"));
    // Loading a file that does not exist still yields an object, with empty text.
    EXPECT_EQ(TIniFile::Load(dir / "missing" / "Molk.ini")->Text(), "");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace console
