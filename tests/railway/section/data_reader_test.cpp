// The reader of data.dat: the grammar of numeric lines, the value errors and
// their boxes, the block table, the station names and the checks that keep
// later readers within the values of the file.
#include "railway/section/data_checks.h"
#include "railway/section/data_reader.h"
#include "railway/common/texts.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace railway {
namespace {

// Code page 1251 to 866 for the Cyrillic letters (the reverse of the
// reader's conversion), so that names can be written here in UTF-8.
std::string ToCp866(const std::string& utf8) {
    std::string out;
    for (char ch : Utf8ToCp1251(utf8)) {
        const auto b = static_cast<unsigned char>(ch);
        unsigned char r = b;
        if (b >= 0xC0 && b <= 0xEF)
            r = b & ~0x40;
        else if (b >= 0xF0)
            r = b & ~0x10;
        else if (b == 0xA8)
            r = 0xF0;
        else if (b == 0xB8)
            r = 0xF1;
        out += static_cast<char>(r);
    }
    return out;
}

// A small complete file: one station, no switches, sections 0..1.  Every
// block is present with contents that fit; a test replaces a block's
// contents or moves a block to the end of the numeric blocks.
constexpr const char* kHeader = "1,1,0,2,0,3  ; data set, stations, switches, sections, colours, scale";

std::map<Block, std::string> ValidBlocks() {
    return {
        {Block::Data_Graph_Fragm, "0,0,10,10,0,0,0,0,0,0,0,0"},
        {Block::Data_Graph_Vid, "1, 800,600,0, 10,10,0,0"},
        {Block::Data_Graph_Peregon, "0,0,0,0,0,0,0,0,0,0,0,0\nFFFFh"},
        {Block::Data_Graph_Lamp, "0,1, 5,5,11"},
        {Block::Data_Sekz, "1,2, FFFFh"},
        {Block::Data_Stanz, "1,1,1"},
        {Block::Data_Gorl_Stanz, "1,0,0, FFFFh"},
        {Block::Data_Put, "1,1,1,1,1,1,1, FFFFh"},
        {Block::Data_Str, "1,0,0, 1,1,1,7, FFFFh"},
        {Block::Data_Gr_Str, "FFFFh"},
        {Block::Data_Mig_Lamp, "3,4,FFFFh"},
        {Block::Data_Marsh_P, "0,0"},
        {Block::Data_Marsh_M, "1,1, 21,31,0,0,1,1,101"},
        {Block::Data_Zakr_Sv, "FFFFh"},
        {Block::Data_Sl_Sekz, "0,0,0,0,0,0,0,0,0,0,0,0,0"},
        {Block::Data_Ost_Lok, "1,0,1,0,2,3"},
        {Block::Data_Prov_Torm, "0"},
        {Block::Data_Graf_Pass_Ch, "2,0,0,0, 1, 0,0, 1,0,1000\nFFFFh"},
        {Block::Data_Graf_Pass_N, "FFFFh"},
        {Block::Data_Graf_Gruz_Ch, "FFFFh"},
        {Block::Data_Graf_Gruz_N, "FFFFh"},
        {Block::Data_Podhod_Form, "1,0,1,1, FFFFh"},
        {Block::Data_Num_Poezd, "2000,2998,2001,2999,4002,4998,4001,4999,6002,6998,6001,6999"},
        {Block::Data_Plan_Form, "800,2,0,0,1,1,0,0,0,0\n900,4,0,0,1,1,0,0,0,3,1,2503\nFFFFh"},
    };
}

// The file text: header, body lines, the numeric blocks in their table
// order except that `last` (if given) comes after all others, then the
// names block.  A block absent from `blocks` gets no marker at all.
std::string FileText(const std::string& body, const std::map<Block, std::string>& blocks,
                     std::optional<Block> last = std::nullopt, const std::string& names = "Березовка") {
    std::string text = std::string(kHeader) + "\n" + body + "\n";
    auto put = [&](Block b) {
        auto it = blocks.find(b);
        if (it == blocks.end()) return;
        text += "[" + std::string(BlockName(b)) + "]\n" + it->second + "\n";
    };
    for (std::size_t k = 0; k + 1 < kBlockCount; ++k)
        if (!last || static_cast<Block>(k) != *last) put(static_cast<Block>(k));
    if (last) put(*last);
    text += "[Data_Stanz_Name]\n" + ToCp866(names) + "\n";
    return text;
}

std::string FileText(const std::string& body) { return FileText(body, ValidBlocks()); }

enum class Kind { Values, ValueError, Fault };

struct GrammarCase {
    const char* name;
    std::string body;  // lines 2.. of the file
    Kind kind;
    std::vector<std::uint16_t> values;  // Kind::Values: the values of the body
    std::string message;                // Kind::ValueError: the text of the box
};

std::string LineMsg(int line, const std::string& tail) { return "Ошибка в data.dat, строка - " + std::to_string(line) + tail; }

TEST(DataReader, GrammarOfNumericLines) {
    const std::string k866 = ", недопустимый символ";
    const std::vector<GrammarCase> cases = {
        {"hex two digits", "0Ah", Kind::Values, {10}, ""},
        {"hex suffix and digits in either case", "0aH", Kind::Values, {10}, ""},
        {"hex four digits", "FFFFh", Kind::Values, {0xFFFF}, ""},
        {"hex four lower-case digits", "ffffh, 1A2bH", Kind::Values, {0xFFFF, 0x1A2B}, ""},
        {"largest decimal", "65535", Kind::Values, {65535}, ""},
        {"leading zeros", "000012", Kind::Values, {12}, ""},
        {"empty piece between commas is 0", "1,,2", Kind::Values, {1, 0, 2}, ""},
        {"blank piece is 0", "1, ,2", Kind::Values, {1, 0, 2}, ""},
        {"leading comma gives a 0", ",5", Kind::Values, {0, 5}, ""},
        {"one trailing comma dropped", "1,2,", Kind::Values, {1, 2}, ""},
        {"only one trailing comma dropped", "1,2,,", Kind::Values, {1, 2}, ""},
        {"a single comma gives nothing", ",", Kind::Values, {}, ""},
        {"an empty line gives nothing", "", Kind::Values, {}, ""},
        {"spaces around pieces", "  12 ,  0 ,7  ", Kind::Values, {12, 0, 7}, ""},
        {"values over several lines", "1,2\n3\n\n4", Kind::Values, {1, 2, 3, 4}, ""},
        {"comment cut", "12,34 ; the rest 56,78", Kind::Values, {12, 34}, ""},
        {"bracketed non-block word in a comment ignored", "12,34 ; [Remark]", Kind::Values, {12, 34}, ""},
        {"bracketed non-block word removed from a line", "12,[Remark]34", Kind::Values, {12, 34}, ""},
        {"comment-only line", "; nothing here", Kind::Values, {}, ""},
        {"tab at the end of a line", "1,2\t", Kind::Values, {1, 2}, ""},
        {"CR LF line ends", "1\r\n2\r\n3", Kind::Values, {1, 2, 3}, ""},
        {"lone CR ends a line", "1\r2", Kind::Values, {1, 2}, ""},

        {"three hex digits", "0FFh", Kind::ValueError, {}, LineMsg(2, ", шестнадцатеричное значение имеет 3 символа")},
        {"five hex digits", "12345h", Kind::ValueError, {}, LineMsg(2, ", шестнадцатеричное значение имеет более 4-х символов")},
        {"one hex digit", "7h", Kind::ValueError, {}, LineMsg(2, ", шестнадцатеричное значение имеет 1 символ")},
        {"decimal above 65535", "65536", Kind::ValueError, {}, LineMsg(2, ", десятеричное значение больше 65535")},
        {"largest 32-bit decimal is a value error", "2147483647", Kind::ValueError, {},
         LineMsg(2, ", десятеричное значение больше 65535")},
        {"error after good values names its line", "1,2\n3,65536", Kind::ValueError, {},
         LineMsg(3, ", десятеричное значение больше 65535")},
        {"empty and comment lines count", "\n; c\n[Remark]\n7h", Kind::ValueError, {},
         LineMsg(5, ", шестнадцатеричное значение имеет 1 символ")},
        {"CR LF lines count once", "1\r\n2\r\n7h", Kind::ValueError, {}, LineMsg(4, ", шестнадцатеричное значение имеет 1 символ")},
        {"tab between values", "1\t2", Kind::ValueError, {}, LineMsg(2, k866)},
        {"letter outside the hex digits", "1,G", Kind::ValueError, {}, LineMsg(2, k866)},
        {"minus sign", "-1", Kind::ValueError, {}, LineMsg(2, k866)},
        {"closing bracket before opening keeps both", "1 ] 2 [ 3", Kind::ValueError, {}, LineMsg(2, k866)},
        {"only the first bracketed part is removed", "[Remark] 1 [Other]", Kind::ValueError, {}, LineMsg(2, k866)},
        {"decimal point", "1.5", Kind::ValueError, {}, LineMsg(2, k866)},

        {"space inside a decimal", "12 34", Kind::Fault, {}, ""},
        {"hex letters without suffix", "1A", Kind::Fault, {}, ""},
        {"suffix alone", "1,h", Kind::Fault, {}, ""},
        {"suffix inside a decimal", "1h2", Kind::Fault, {}, ""},
        {"suffix as a hex digit", "HHh", Kind::Fault, {}, ""},
        {"space as a hex digit", "0 h", Kind::Fault, {}, ""},
        {"too many digits for a number", "99999999999", Kind::Fault, {}, ""},
        {"just beyond 32 bits", "2147483648", Kind::Fault, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        RecordingDialogs dialogs;
        const std::string text = FileText(c.body);
        switch (c.kind) {
            case Kind::Values: {
                ASSERT_TRUE(ReadDataDat(text, m, dialogs));
                EXPECT_TRUE(dialogs.shown.empty());
                EXPECT_EQ(m.Oshibka_Dannih, 0);
                const std::vector<std::uint16_t> got(m.Data.Mas_Data.begin() + 6,
                                                     m.Data.Mas_Data.begin() + 6 + static_cast<long>(c.values.size()));
                EXPECT_EQ(got, c.values);
                // The first block starts right after the body's values.
                EXPECT_EQ(m.Data.Start(Block::Data_Graph_Fragm), 6 + c.values.size());
                break;
            }
            case Kind::ValueError:
                EXPECT_FALSE(ReadDataDat(text, m, dialogs));
                EXPECT_EQ(m.Oshibka_Dannih, 1);
                ASSERT_EQ(dialogs.shown.size(), 1u);
                EXPECT_EQ(dialogs.shown[0].text, c.message);
                EXPECT_TRUE(dialogs.shown[0].standardErrorDialog);
                EXPECT_EQ(dialogs.shown[0].buttons, BoxButtons::Ok);
                // Reading stopped there: no block was found after it.
                EXPECT_EQ(m.Data.Start(Block::Data_Graph_Fragm), 0);
                break;
            case Kind::Fault:
                EXPECT_THROW(ReadDataDat(text, m, dialogs), DataFault);
                EXPECT_EQ(m.Oshibka_Dannih, 1);
                EXPECT_TRUE(dialogs.shown.empty());
                break;
        }
    }
}

TEST(DataReader, FaultTextNamesTheLineAndThePiece) {
    Model m;
    NullDialogs dialogs;
    try {
        ReadDataDat(FileText("1\n12 34"), m, dialogs);
        FAIL() << "no fault";
    } catch (const DataFault& f) {
        const std::string what = f.what();
        EXPECT_NE(what.find("строка - 3"), std::string::npos) << what;
        EXPECT_NE(what.find("12 34"), std::string::npos) << what;
    }
}

TEST(DataReader, HeaderWordsAndTypeOfSection) {
    Model m;
    NullDialogs dialogs;
    ASSERT_TRUE(ReadDataDat("7" + FileText("").substr(1), m, dialogs));
    EXPECT_EQ(m.Data.Tip_Uchastka, 7);
    EXPECT_EQ(m.Data.W(1), 1);
    EXPECT_EQ(m.Data.W(5), 3);
}

TEST(DataReader, MarkersSetTheStartOfTheNextValue) {
    auto blocks = ValidBlocks();
    blocks.erase(Block::Data_Put);
    // Values on the marker line belong to the block, before and after the
    // brackets.
    const std::string body = "9 ; [Data_Put] marks the next value even inside a comment\n"
                             "8, [Data_Prov_Torm] 7";
    Model m;
    RecordingDialogs dialogs;
    ASSERT_TRUE(ReadDataDat(FileText(body, blocks), m, dialogs)) << (dialogs.shown.empty() ? "" : dialogs.shown[0].text);
    EXPECT_EQ(m.Data.Start(Block::Data_Put), 6);       // the comment's marker, before the 9
    EXPECT_EQ(m.Data.W(Block::Data_Put, 0), 9);
    // [Data_Prov_Torm] comes again in the blocks: the later marker wins.
    EXPECT_GT(m.Data.Start(Block::Data_Prov_Torm), 8);

    // Brackets removed leave the two values in one piece: no number.
    Model bad;
    EXPECT_THROW(ReadDataDat(FileText("8 [Data_Prov_Torm] 7"), bad, dialogs), DataFault);

    Model m2;
    auto blocks2 = ValidBlocks();
    blocks2.erase(Block::Data_Prov_Torm);
    ASSERT_TRUE(ReadDataDat(FileText("8, [Data_Prov_Torm] 7", blocks2), m2, dialogs));
    EXPECT_EQ(m2.Data.Start(Block::Data_Prov_Torm), 6);  // the value before the marker is the block's first
    EXPECT_EQ(m2.Data.W(6), 8);
    EXPECT_EQ(m2.Data.W(7), 7);
}

TEST(DataReader, MarkerNamesAreExactAndCaseSensitive) {
    auto blocks = ValidBlocks();
    blocks.erase(Block::Data_Sekz);
    for (const char* line : {"[data_sekz]", "[Data_Sekz ]", "[ Data_Sekz]", "[Data_Sekz2]"}) {
        SCOPED_TRACE(line);
        Model m;
        RecordingDialogs dialogs;
        EXPECT_FALSE(ReadDataDat(FileText(std::string(line) + "\nFFFFh", blocks), m, dialogs));
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, "Не найден блок данных Data_Sekz в data.dat");
    }
}

TEST(DataReader, EveryMissingBlockIsReportedByName) {
    for (std::size_t k = 0; k < kBlockCount; ++k) {
        const auto b = static_cast<Block>(k);
        SCOPED_TRACE(std::string(BlockName(b)));
        auto blocks = ValidBlocks();
        blocks.erase(b);
        std::string text = FileText("", blocks);
        if (b == Block::Data_Stanz_Name) text = text.substr(0, text.find("[Data_Stanz_Name]"));
        Model m;
        RecordingDialogs dialogs;
        EXPECT_FALSE(ReadDataDat(text, m, dialogs));
        EXPECT_EQ(m.Oshibka_Dannih, 1);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        const BoxRequest& box = dialogs.shown[0];
        EXPECT_EQ(box.text, "Не найден блок данных " + std::string(BlockName(b)) + " в data.dat");
        EXPECT_EQ(box.caption, "Ошибка!");
        EXPECT_EQ(box.icon, BoxIcon::Error);
        EXPECT_TRUE(box.systemModal);
        EXPECT_FALSE(box.standardErrorDialog);
    }
}

TEST(DataReader, OnlyTheFirstMissingBlockIsReported) {
    auto blocks = ValidBlocks();
    blocks.erase(Block::Data_Plan_Form);
    std::string text = FileText("", blocks);
    text = text.substr(0, text.find("[Data_Stanz_Name]"));
    Model m;
    RecordingDialogs dialogs;
    EXPECT_FALSE(ReadDataDat(text, m, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Не найден блок данных Data_Plan_Form в data.dat");
}

TEST(DataReader, MarkerBeforeTheFirstValueCountsAsMissing) {
    const std::string text = "[Data_Graph_Fragm]\n" + FileText("");
    // The later [Data_Graph_Fragm] would win; drop it to see the start 0.
    auto blocks = ValidBlocks();
    blocks.erase(Block::Data_Graph_Fragm);
    const std::string text2 = "[Data_Graph_Fragm]\n" + FileText("", blocks);
    Model m;
    RecordingDialogs dialogs;
    EXPECT_FALSE(ReadDataDat(text2, m, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Не найден блок данных Data_Graph_Fragm в data.dat");
    Model ok;
    EXPECT_TRUE(ReadDataDat(text, ok, dialogs));
}

TEST(DataReader, StationNamesFromCodePage866) {
    Model m;
    RecordingDialogs dialogs;
    // Two names on a line, a name with digits and Latin letters, the
    // variant group and the break mark; a comment and a trailing comma.
    const std::string names = "Ёлкино, Лесн(ая/ой/ую)\n  Ново-&Селки 2 B ; comment\nпост ё,";
    ASSERT_TRUE(ReadDataDat(FileText("", ValidBlocks(), std::nullopt, names), m, dialogs));
    const std::vector<std::string> expected = {"Ёлкино", "Лесн(ая/ой/ую)", "Ново-&Селки 2 B", "пост ё"};
    EXPECT_EQ(m.Data.Mas_Stanz_Name, expected);
    // Names are not values: the value count stops at the marker.
    EXPECT_EQ(m.Data.ValueCount, m.Data.Start(Block::Data_Stanz_Name));
    EXPECT_EQ(m.Data.W(m.Data.ValueCount), 0);
}

TEST(DataReader, ValuesCrossingAThousandContinueWithoutAGap) {
    std::string body;
    for (int k = 0; k < 1500; ++k) body += std::to_string(k % 1000 + 1) + (k % 10 == 9 ? "\n" : ",");
    Model m;
    NullDialogs dialogs;
    ASSERT_TRUE(ReadDataDat(FileText(body), m, dialogs));
    for (int k = 0; k < 1500; ++k) ASSERT_EQ(m.Data.Mas_Data[6 + k], k % 1000 + 1) << k;
    // The array grows in whole thousands and always has a zero word after the
    // last value.
    EXPECT_EQ(m.Data.Mas_Data.size() % 1000, 0u);
    ASSERT_GT(m.Data.Mas_Data.size(), m.Data.ValueCount);
    for (std::size_t i = m.Data.ValueCount; i < m.Data.Mas_Data.size(); ++i) ASSERT_EQ(m.Data.Mas_Data[i], 0) << i;
}

TEST(DataReader, ArrayGrowsExactlyWhenTheNextIndexWouldNotFit) {
    // 994 body values + 6 header values fill indexes 0..999; the next index
    // needs the second thousand.
    std::string body;
    for (int k = 0; k < 994; ++k) body += "1\n";
    auto blocks = ValidBlocks();
    Model m;
    NullDialogs dialogs;
    ASSERT_TRUE(ReadDataDat(FileText(body, blocks), m, dialogs));
    EXPECT_EQ(m.Data.Mas_Data[999], 1);
    EXPECT_GE(m.Data.Mas_Data.size(), 2000u);
}

struct BadBlockCase {
    Block block;
    std::string contents;  // the block's contents, placed after all other numeric blocks
};

TEST(DataReader, BlocksThatRunPastTheValuesAreMalformed) {
    const std::vector<BadBlockCase> cases = {
        {Block::Data_Graph_Fragm, "0,0,10,10,0,0,0,0,0,0,0"},
        {Block::Data_Graph_Vid, "1, 800,600,0, 10,10,0"},
        {Block::Data_Graph_Vid, "2, 800,600,0, 10,10,0,0"},
        {Block::Data_Graph_Peregon, "0,0,0,0,0,0,0,0,0,0,0,0"},
        {Block::Data_Graph_Peregon, "0,0,0,0,0,0,0,0,0,0,0\nFFFFh"},
        {Block::Data_Graph_Lamp, "0,2, 5,5,11"},
        {Block::Data_Graph_Lamp, "0"},
        {Block::Data_Sekz, "1,2"},
        {Block::Data_Stanz, "1,2,5"},
        {Block::Data_Gorl_Stanz, "1,0,0"},
        {Block::Data_Put, "1,1,1,1,1,1,1"},
        {Block::Data_Put, "1,1,1,1,1,1\nFFFFh"},
        {Block::Data_Str, "1,0,0, 1,1,1,7"},
        {Block::Data_Str, "1,0"},
        {Block::Data_Gr_Str, "1,2,3,4"},
        {Block::Data_Mig_Lamp, "3,4"},
        {Block::Data_Marsh_P, "1,1, 21,31,0,0,1,1"},
        {Block::Data_Marsh_M, "0"},
        {Block::Data_Zakr_Sv, "1,2"},
        {Block::Data_Sl_Sekz, "0,0,0,0,0,0,0,0,0,0,0,0"},
        {Block::Data_Ost_Lok, "1,0,1,0,2"},
        // A thread that never reaches its terminal station; the FFFFh in
        // the place of a stop's station does not end it.
        {Block::Data_Graf_Pass_Ch, "2,0,0,0, 5, 0,0, 1,0,1000\nFFFFh"},
        {Block::Data_Graf_Gruz_N, "2,0,0,0, 1, 0,0, 1,0,1000"},
        {Block::Data_Podhod_Form, "1,0,1,1"},
        {Block::Data_Num_Poezd, "2000,2998,2001,2999,4002,4998,4001,4999,6002,6998,6001"},
        // A row of listed dates whose last entry swallows the end mark.
        {Block::Data_Plan_Form, "900,4,0,0,1,1,0,0,0,3,2,2503\nFFFFh"},
        {Block::Data_Plan_Form, "900,4,0,0,1,1,0,0,0\nFFFFh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(BlockName(c.block)) + ": " + c.contents);
        auto blocks = ValidBlocks();
        blocks[c.block] = c.contents;
        Model m;
        RecordingDialogs dialogs;
        EXPECT_FALSE(ReadDataDat(FileText("", blocks, c.block), m, dialogs));
        EXPECT_EQ(m.Oshibka_Dannih, 1);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, "Неверный формат блока данных " + std::string(BlockName(c.block)) + " в data.dat");
        EXPECT_EQ(dialogs.shown[0].caption, "Ошибка!");
        EXPECT_TRUE(dialogs.shown[0].systemModal);
        EXPECT_EQ(dialogs.shown[0].icon, BoxIcon::Error);
    }
}

TEST(DataReader, EveryValidBlockFitsWhenItComesLast) {
    for (std::size_t k = 0; k + 1 < kBlockCount; ++k) {
        const auto b = static_cast<Block>(k);
        SCOPED_TRACE(std::string(BlockName(b)));
        Model m;
        RecordingDialogs dialogs;
        EXPECT_TRUE(ReadDataDat(FileText("", ValidBlocks(), b), m, dialogs))
            << (dialogs.shown.empty() ? "" : dialogs.shown[0].text);
    }
}

TEST(DataReader, EndMarkInsideARecordOfATestedBlockIsMalformed) {
    // Only the blocks whose records are tested reject an FFFFh inside one.
    auto blocks = ValidBlocks();
    blocks[Block::Data_Gorl_Stanz] = "1,FFFFh,0, FFFFh";
    Model m;
    RecordingDialogs dialogs;
    EXPECT_FALSE(ReadDataDat(FileText("", blocks), m, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Неверный формат блока данных Data_Gorl_Stanz в data.dat");

    auto blocks2 = ValidBlocks();
    blocks2[Block::Data_Sekz] = "1,FFFFh, FFFFh";
    Model m2;
    EXPECT_TRUE(ReadDataDat(FileText("", blocks2), m2, dialogs));
}

TEST(DataReader, MarkerAmongTheNamesIsMalformed) {
    for (const char* names : {"Березовка\n[Data_Put]\n1,FFFFh", "Березовка [Data_Num_Poezd]", "А\n[Data_Stanz_Name]\nБ"}) {
        SCOPED_TRACE(names);
        Model m;
        RecordingDialogs dialogs;
        EXPECT_FALSE(ReadDataDat(FileText("", ValidBlocks(), std::nullopt, names), m, dialogs));
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].caption, "Ошибка!");
        EXPECT_EQ(dialogs.shown[0].text.rfind("Неверный формат блока данных Data_", 0), 0u) << dialogs.shown[0].text;
    }
    // A bracketed word that is no block name is only removed from the name.
    Model m;
    RecordingDialogs dialogs;
    ASSERT_TRUE(ReadDataDat(FileText("", ValidBlocks(), std::nullopt, "Березовка [пост]"), m, dialogs));
    EXPECT_EQ(m.Data.Mas_Stanz_Name, std::vector<std::string>{"Березовка"});
}

TEST(DataReader, StartsBeyondSixteenBitsAreMalformedNotWrapped) {
    // 65530 values in the body put the first block's marker at index 65536.
    std::string body;
    for (int k = 0; k < 65530; ++k) body += k % 20 == 19 ? "0\n" : "0,";
    Model m;
    RecordingDialogs dialogs;
    EXPECT_FALSE(ReadDataDat(FileText(body), m, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Неверный формат блока данных Data_Graph_Fragm в data.dat");
    EXPECT_EQ(m.Oshibka_Dannih, 1);

    // 65529 values: the first marker stands at 65535 and still fits, the next ones do not.
    body = body.substr(2);
    Model m2;
    RecordingDialogs dialogs2;
    EXPECT_FALSE(ReadDataDat(FileText(body), m2, dialogs2));
    ASSERT_EQ(dialogs2.shown.size(), 1u);
    EXPECT_EQ(dialogs2.shown[0].text, "Неверный формат блока данных Data_Graph_Vid в data.dat");
}

TEST(DataReader, HelpersOnTheirOwn) {
    EXPECT_TRUE(Prov_Simvol(""));
    EXPECT_TRUE(Prov_Simvol(" 0Ah, ffffH ,12 \t"));
    EXPECT_FALSE(Prov_Simvol("1;2"));
    EXPECT_FALSE(Prov_Simvol("x"));
    EXPECT_FALSE(Prov_Simvol("1\t2"));
    EXPECT_EQ(Hex_Cifra('a'), 10);
    EXPECT_EQ(Hex_Cifra('F'), 15);
    EXPECT_EQ(Hex_Cifra('7'), 7);
    EXPECT_THROW(Hex_Cifra('g'), DataFault);
    Model m;
    RecordingDialogs dialogs;
    EXPECT_EQ(Str_V_Chislo("  ", 1, m, dialogs), 0);
    EXPECT_EQ(Str_V_Chislo(" 1A2Bh ", 1, m, dialogs), 0x1A2B);
    EXPECT_EQ(m.Oshibka_Dannih, 0);
    EXPECT_EQ(Str_V_Chislo("123h", 9, m, dialogs), 0);
    EXPECT_EQ(m.Oshibka_Dannih, 1);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Ошибка в data.dat, строка - 9, шестнадцатеричное значение имеет 3 символа");
}

TEST(DataReader, DosVWinMapsEachRangeOfBytes) {
    struct Case {
        unsigned char from, to;
    };
    const Case cases[] = {
        {0x41, 0x41}, {0x7F, 0x7F}, {0x80, 0xC0}, {0x9F, 0xDF}, {0xA0, 0xE0}, {0xAF, 0xEF},
        {0xB0, 0xB0}, {0xDF, 0xDF}, {0xE0, 0xF0}, {0xEF, 0xFF}, {0xF0, 0xA8}, {0xF1, 0xB8},
        {0xF2, 0xF2}, {0xFF, 0xFF}, {0x00, 0x00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        const std::string in(1, static_cast<char>(c.from));
        EXPECT_EQ(static_cast<unsigned char>(Dos_V_Win(in)[0]), c.to);
    }
    // A whole word: "Ёлки" in code page 866 is F0 AB AA A8.
    EXPECT_EQ(Cp1251ToUtf8(Dos_V_Win("\xF0\xAB\xAA\xA8")), "Ёлки");
    EXPECT_EQ(Cp1251ToUtf8(Dos_V_Win("\x80\x9F\xA0\xAF\xE0\xEF")), "АЯапря");
}

}  // namespace
}  // namespace railway
