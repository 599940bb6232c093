// Text conversions: station-name forms, code texts, time and padding,
// upper case, colour average, sort comparisons, code page 1251 <-> UTF-8.
#include "railway/common/texts.h"
#include "railway/model/model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace railway {
namespace {

TEST(Texts, StationNameForms) {
    struct Case {
        const char* name;
        const char* f0;
        const char* f1;
        const char* f2;
        const char* f3;
    };
    const Case cases[] = {
        {"Березовка", "Березовка", "Березовка", "Березовка", "Березовка"},
        {"Ново-&Селки", "Ново-Селки", "Ново-Селки", "Ново-Селки", "Ново-&Селки"},
        {"Лесн(ая/ой/ую)", "Лесная", "Лесной", "Лесную", "Лесная"},
        {"Гор(а/е/у) Лесная", "Гора Лесная", "Горе Лесная", "Гору Лесная", "Гора Лесная"},
        // Two forms only: the second is the one after "на".
        {"Березов(ка/ку)", "Березовка", "Березов", "Березовку", "Березовка"},
        // No "/" at all: form 1 empty, the group is forms 2 and 3.
        {"Юг(о)", "Юг", "Юг", "Юго", "Юг"},
        {"Ново-&Сел(ки/кам/ки)", "Ново-Селки", "Ново-Селкам", "Ново-Селки", "Ново-&Селки"},
        // The break mark in the suffix and in the group.
        {"Ст(&а/ы/у)р&ая", "Старая", "Стырая", "Стурая", "Ст&ар&ая"},
        // Only one of the parentheses: the name as it stands.
        {"Пост (1", "Пост (1", "Пост (1", "Пост (1", "Пост (1"},
        {"Пост 1)", "Пост 1)", "Пост 1)", "Пост 1)", "Пост 1)"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameForm(c.name, 0), c.f0);
        EXPECT_EQ(NameForm(c.name, 1), c.f1);
        EXPECT_EQ(NameForm(c.name, 2), c.f2);
        EXPECT_EQ(NameForm(c.name, 3), c.f3);
    }
}

TEST(Texts, StationNameSuffixIsCutAtAHundredCharacters) {
    std::string suffix;
    for (int k = 0; k < 120; ++k) suffix += "ж";
    const std::string got = NameForm("А(б/в/г)" + suffix, 0);
    EXPECT_EQ(got, "Аб" + suffix.substr(0, 200));  // 100 two-byte letters
}

TEST(Texts, NazvStanzIsOneBasedAndNeverPastTheNames) {
    DataFile d;
    d.Mas_Stanz_Name = {"Лесн(ая/ой/ую)", "Ново-&Селки"};
    EXPECT_EQ(Nazv_Stanz(d, 1, 1), "Лесной");
    EXPECT_EQ(Nazv_Stanz(d, 2, 0), "Ново-Селки");
    EXPECT_EQ(Nazv_Stanz(d, 2, 3), "Ново-&Селки");
    EXPECT_EQ(Nazv_Stanz(d, 0, 0), "");
    EXPECT_EQ(Nazv_Stanz(d, 3, 0), "");
    EXPECT_EQ(Nazv_Stanz(d, -1, 0), "");
}

struct CodeCase {
    int code;
    const char* text;  // empty: outside the table
};

void CheckCodes(std::string (*convert)(int, IDialogs&), const char* routine, const std::vector<CodeCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(routine) + " " + std::to_string(c.code));
        RecordingDialogs dialogs;
        EXPECT_EQ(convert(c.code, dialogs), c.text);
        if (*c.text == '\0') {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].text, "п/п " + std::string(routine) + " - неверный код " + std::to_string(c.code));
            EXPECT_TRUE(dialogs.shown[0].standardErrorDialog);
        } else {
            EXPECT_TRUE(dialogs.shown.empty());
        }
    }
}

TEST(Texts, CodeTexts) {
    CheckCodes(ConvertTipSostav, "ConvertTipSostav",
               {{0, "груженый состав"}, {1, "порожний состав"}, {2, "пассажирский"}, {3, "локомотив"},
                {4, "налив"}, {5, "вертушку с щебнем"}, {6, "вертушку с трубами"}, {7, "порожний налив"},
                {8, "порожнюю вертушку из платформ"}, {9, "порожнюю вертушку из полувагонов"}, {10, "дрезину"},
                {11, "сборный"}, {12, ""}, {-1, ""}});
    CheckCodes(ConvertVidSostav, "ConvertVidSostav",
               {{0, ""}, {1, "грузовой"}, {2, "пассажирский"}, {3, "пригородный"}, {4, "локомотив"},
                {5, "маневровый"}, {6, ""}});
    CheckCodes(ConvertMes, "ConvertMes",
               {{0, ""}, {1, "январь"}, {2, "февраль"}, {3, "март"}, {4, "апрель"}, {5, "май"}, {6, "июнь"},
                {7, "июль"}, {8, "август"}, {9, "сентябрь"}, {10, "октябрь"}, {11, "ноябрь"}, {12, "декабрь"},
                {13, ""}, {-3, ""}});
    // The genitive routine reports under the same name.
    CheckCodes(ConvertMes_Rod, "ConvertMes",
               {{0, ""}, {1, "января"}, {2, "февраля"}, {3, "марта"}, {4, "апреля"}, {5, "мая"}, {6, "июня"},
                {7, "июля"}, {8, "августа"}, {9, "сентября"}, {10, "октября"}, {11, "ноября"}, {12, "декабря"},
                {13, ""}});
}

TEST(Texts, SecondsAsTime) {
    struct Case {
        long long s;
        const char* text;
    };
    const Case cases[] = {
        {0, "0:00:00"}, {59, "0:00:59"}, {60, "0:01:00"}, {3725, "1:02:05"}, {36000 + 600 + 10, "10:10:10"},
        {25 * 3600, "25:00:00"}, {100 * 3600 + 59 * 60 + 59, "100:59:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(Sek_V_Vremya(c.s), c.text) << c.s;
}

TEST(Texts, PaddingOnTheLeft) {
    struct Case {
        const char* text;
        const char* filler;
        std::size_t width;
        std::string result;
    };
    const Case cases[] = {
        {"7", "0", 2, "07"},
        {"123", "0", 2, "123"},
        {"12", "0", 2, "12"},
        {"1", "-", 16, std::string(15, '-') + "1"},
        {"", "0", 3, "000"},
        // The filler goes in whole, so the result may pass the width.
        {"1", "ab", 4, "abab1"},
        // Width counts characters, not bytes.
        {"ж", " ", 2, " ж"},
        {"5", "ж", 3, "жж5"},
        {"5", "", 3, "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + "/" + c.filler);
        EXPECT_EQ(Dop_Sleva(c.text, c.filler, c.width), c.result);
    }
}

TEST(Texts, UpperCaseOfCyrillicOnly) {
    EXPECT_EQ(Verh_Reg("абвгдеёжзийклмнопрстуфхцчшщъыьэюя"), "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    EXPECT_EQ(Verh_Reg("ёлка abc Ёж XYZ 12"), "ЁЛКА abc ЁЖ XYZ 12");
    EXPECT_EQ(Verh_Reg("№ і"), "№ і");  // other letters of the code page stay as they are
}

TEST(Texts, ColourAverageRoundsHalvesToEven) {
    struct Case {
        TColor a, b, avg;
    };
    const Case cases[] = {
        {0x000000, 0xFFFFFF, 0x808080},   // 127.5 -> 128
        {0x010101, 0x020202, 0x020202},   // 1.5 -> 2
        {0x020202, 0x030303, 0x020202},   // 2.5 -> 2
        {0x0000FF, 0xFF0000, 0x800080},
        {0x102030, 0x102030, 0x102030},
        {0x00000A, 0x000014, 0x00000F},   // exact
        {0xFF123456, 0xAA123456, 0x123456},  // the fourth byte is 0
        {0x000003, 0x000000, 0x000002},   // 1.5 -> 2 in the red channel
    };
    for (const auto& c : cases) EXPECT_EQ(Sred_Cvet(c.a, c.b), c.avg) << std::hex << c.a << " " << c.b;
}

TEST(Texts, SortComparisons) {
    TRec_Poezd a, b;
    a.Poz_v_Ocheredi = 3;
    b.Poz_v_Ocheredi = 200;
    EXPECT_LT(Sort_Ocher(a, b), 0);
    EXPECT_GT(Sort_Ocher(b, a), 0);
    EXPECT_EQ(Sort_Ocher(a, a), 0);
    a.Nomer = 60000;
    b.Nomer = 2;
    EXPECT_GT(Sort_Nom(a, b), 0);  // unsigned: 60000 comes after 2
    EXPECT_LT(Sort_Nom(b, a), 0);
    EXPECT_EQ(Sort_Nom(b, b), 0);
}

TEST(Texts, CodePage1251AndUtf8) {
    EXPECT_EQ(Cp1251ToUtf8("\xC0\xDF\xE0\xFF\xA8\xB8\xB9 A"), "АЯаяЁё№ A");
    EXPECT_EQ(Utf8ToCp1251("АЯаяЁё№ A"), "\xC0\xDF\xE0\xFF\xA8\xB8\xB9 A");
    // Every byte survives the round trip.
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all)), all);
    // Characters the code page lacks and broken UTF-8 become "?".
    EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\xAD" "b"), "a?b");    // a CJK letter
    EXPECT_EQ(Utf8ToCp1251("a\xD0"), "a?");             // cut short
    EXPECT_EQ(Utf8ToCp1251("\x80x"), "?x");             // a stray continuation byte
    EXPECT_EQ(Utf8Length("ЁжA"), 3u);
}

}  // namespace
}  // namespace railway
