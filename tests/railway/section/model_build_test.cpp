// Building the model lists from data.dat: the format checks of the blocks,
// the walk that never leaves the values of the file, and the lists that the
// test section gives.
#include "railway/section/model_build.h"

#include "railway/section/data_reader.h"
#include "railway/model/model_digest.h"

#include "test_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace railway {
namespace {

using testing::LoadTestSection;
using testing::LoadTestSectionText;
using testing::kTestSectionText;
namespace ts = testing::ts;

// The test section text with each (from, to) replaced once, in order; a
// `from` that is not in the text fails the test.
std::string Edited(const std::vector<std::pair<std::string, std::string>>& edits) {
    std::string t = kTestSectionText;
    for (const auto& [from, to] : edits) {
        const std::size_t at = t.find(from);
        if (at == std::string::npos) {
            ADD_FAILURE() << "not in the test section: " << from;
            continue;
        }
        t.replace(at, from.size(), to);
    }
    return t;
}

// The test section with one block (marker to the next marker) moved to just
// before the station names, so that its values are the last of the file, and
// with `cut` removed from the end of the moved block's text.
std::string MovedLast(const std::string& block, const std::string& cut) {
    std::string t = kTestSectionText;
    const std::size_t a = t.find("[" + block + "]");
    const std::size_t b = t.find("\n[", a + 1);
    if (a == std::string::npos || b == std::string::npos) {
        ADD_FAILURE() << "no block " << block;
        return t;
    }
    std::string text = t.substr(a, b + 1 - a);
    t.erase(a, b + 1 - a);
    const std::size_t c = text.rfind(cut);
    if (c == std::string::npos) ADD_FAILURE() << "not in block " << block << ": " << cut;
    else text.erase(c, cut.size());
    t.insert(t.find("[Data_Stanz_Name]"), text);
    return t;
}

// Reads a well-formed text with the reader only, so that a test can spoil
// words of the values and build the lists itself.
void ReadOnly(Sim& sim, const std::string& text) {
    RecordingDialogs quiet;
    ASSERT_TRUE(ReadDataDat(testing::Utf8ToCp866(text), sim.M, quiet));
}

void SetWord(DataFile& d, Block b, std::size_t k, std::uint16_t v) { d.Mas_Data[std::size_t{d.Start(b)} + k] = v; }

std::string MalformedText(const std::string& block) {
    return "Неверный формат блока данных " + block + " в data.dat";
}

TEST(ModelBuild, TestSectionLoadsWithoutAMessage) {
    Sim sim;
    RecordingDialogs dialogs;
    sim.S.dialogs = &dialogs;
    ASSERT_TRUE(LoadTestSection(sim));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    EXPECT_EQ(sim.M.Oshibka_Dannih, 0);
    EXPECT_EQ(sim.M.Tip_Uchastka(), 2);
    EXPECT_EQ(sim.M.Data.Mas_Stanz_Name.size(), 3u);
    EXPECT_EQ(sim.M.Data.Mas_Stanz_Name[1], "Лесн(ая/ой/ую)");
}

// Loading a file with a malformed block gives that block's message, once,
// in the error box, and sets the data error flag.
TEST(ModelBuild, MalformedBlocksAreReportedByNameWhenLoading) {
    struct Case {
        const char* what;
        std::string text;
        const char* block;
    };
    const std::vector<Case> cases = {
        {"end mark inside a station record", Edited({{"2, 2, 1, 2\n", "2, 2, 1, FFFFh\n"}}), "Data_Stanz"},
        {"end mark as a station's voice", Edited({{"1, 1, 1\n2, 2", "FFFFh, 1, 1\n2, 2"}}), "Data_Stanz"},
        {"station record past the values", MovedLast("Data_Stanz", ", 2\n"), "Data_Stanz"},
        {"stretch count past the values", Edited({{"1, 1, 2\n\n[Data_Gorl", "1, 5000, 2\n\n[Data_Gorl"}}),
         "Data_Stanz"},
        {"stop marks after the brake test block",
         Edited({{"[Data_Prov_Torm]\n0\n", ""}, {"[Data_Ost_Lok]", "[Data_Prov_Torm]\n0\n[Data_Ost_Lok]"}}),
         "Data_Ost_Lok"},
        {"stop marks past the values", MovedLast("Data_Ost_Lok", ", 10\n"), "Data_Ost_Lok"},
        {"end mark inside a throat", Edited({{"3, 0, 2\nFFFFh", "3, FFFFh, 2\nFFFFh"}}), "Data_Gorl_Stanz"},
        {"throats without end mark", MovedLast("Data_Gorl_Stanz", "FFFFh\n"), "Data_Gorl_Stanz"},
        {"end mark among the lamps of a switch section",
         Edited({{"13, 4, 2, 70, 0, 71, 72", "13, 4, 2, 70, FFFFh, 71, 72"}}), "Data_Str"},
        {"switch sections without end mark", MovedLast("Data_Str", "FFFFh\n"), "Data_Str"},
        {"lamp list lengths past the values", Edited({{"2, 1, 1\n", "2, 1, 5000\n"}}), "Data_Str"},
        {"end mark inside a switch group", Edited({{"1, 5, 4, 0", "1, 5, FFFFh, 0"}}), "Data_Gr_Str"},
        {"switch group cut short at the end", MovedLast("Data_Gr_Str", ", 0\nFFFFh\n"), "Data_Gr_Str"},
        {"end mark inside a stretch record", Edited({{"1, 32, 34", "1, FFFFh, 34"}}), "Data_Graph_Peregon"},
        {"stretches without end mark", MovedLast("Data_Graph_Peregon", "FFFFh\n"), "Data_Graph_Peregon"},
        {"end mark inside a queue", Edited({{"3, 0, 18, 2", "3, 0, 18, FFFFh"}}), "Data_Podhod_Form"},
        {"queues without end mark", MovedLast("Data_Podhod_Form", "FFFFh\n"), "Data_Podhod_Form"},
        {"lamp records past the values", Edited({{"43, 54\n", "43, 5000\n"}}), "Data_Graph_Lamp"},
        {"scheme fragments of more stations than the file holds",
         Edited({{"2, 3, 5, 21, 0, 10", "2, 400, 5, 21, 0, 10"}}), "Data_Graph_Fragm"},
        {"blinking lamps without end mark", MovedLast("Data_Mig_Lamp", "FFFFh\n"), "Data_Mig_Lamp"},
        // Two malformed blocks: the building order decides which is reported.
        {"stations before stretches",
         Edited({{"2, 2, 1, 2\n", "2, 2, 1, FFFFh\n"}, {"1, 32, 34", "1, FFFFh, 34"}}), "Data_Stanz"},
        {"throats before stretches",
         Edited({{"3, 0, 2\nFFFFh", "3, FFFFh, 2\nFFFFh"}, {"1, 32, 34", "1, FFFFh, 34"}}), "Data_Gorl_Stanz"},
        {"stop marks before throats",
         Edited({{"[Data_Prov_Torm]\n0\n", ""},
                 {"[Data_Ost_Lok]", "[Data_Prov_Torm]\n0\n[Data_Ost_Lok]"},
                 {"3, 0, 2\nFFFFh", "3, FFFFh, 2\nFFFFh"}}),
         "Data_Ost_Lok"},
        {"switch groups before stretches",
         Edited({{"1, 5, 4, 0", "1, 5, FFFFh, 0"}, {"1, 32, 34", "1, FFFFh, 34"}}), "Data_Gr_Str"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        EXPECT_FALSE(LoadTestSectionText(sim, c.text));
        EXPECT_EQ(sim.M.Oshibka_Dannih, 1);
        EXPECT_EQ(dialogs.shown.size(), 1u);
        if (dialogs.shown.empty()) continue;
        const BoxRequest& box = dialogs.shown[0];
        EXPECT_EQ(box.text, MalformedText(c.block));
        EXPECT_EQ(box.caption, "Ошибка!");
        EXPECT_EQ(box.icon, BoxIcon::Error);
        EXPECT_TRUE(box.systemModal);
        EXPECT_FALSE(box.standardErrorDialog);
    }
}

// The list building makes its own record checks, whoever read the values:
// an end mark inside a record, a record past the last value, a block that
// ends before its end mark.
TEST(ModelBuild, BuildingChecksTheRecordsItself) {
    const std::string text = kTestSectionText;
    auto cutLast = [](std::size_t n) { return [n](DataFile& d) { d.ValueCount -= n; }; };
    auto set = [](Block b, std::size_t k, std::uint16_t v) { return [=](DataFile& d) { SetWord(d, b, k, v); }; };
    struct Case {
        const char* what;
        std::string text;
        std::function<void(DataFile&)> spoil;
        const char* block;
    };
    const std::vector<Case> cases = {
        {"end mark inside a station record", text, set(Block::Data_Stanz, 6, 0xFFFF), "Data_Stanz"},
        {"stretch count past the values", text, set(Block::Data_Stanz, 8, 5000), "Data_Stanz"},
        {"station record past the values", MovedLast("Data_Stanz", "\n"), cutLast(1), "Data_Stanz"},
        {"stop marks after the brake test block", text,
         [](DataFile& d) { d.Nach[static_cast<std::size_t>(Block::Data_Prov_Torm)] = d.Start(Block::Data_Ost_Lok) - 1; },
         "Data_Ost_Lok"},
        {"end mark inside a throat", text, set(Block::Data_Gorl_Stanz, 10, 0xFFFF), "Data_Gorl_Stanz"},
        {"throats without end mark", MovedLast("Data_Gorl_Stanz", "\n"), cutLast(1), "Data_Gorl_Stanz"},
        {"end mark among the lamps of a switch section", text, set(Block::Data_Str, 3 + 7 * 3 + 4, 0xFFFF),
         "Data_Str"},
        {"lamp list lengths past the values", text, set(Block::Data_Str, 2, 5000), "Data_Str"},
        {"switch sections without end mark", MovedLast("Data_Str", "\n"), cutLast(1), "Data_Str"},
        {"end mark inside a switch group", text, set(Block::Data_Gr_Str, 2, 0xFFFF), "Data_Gr_Str"},
        {"switch group cut short at the end", MovedLast("Data_Gr_Str", "\n"), cutLast(2), "Data_Gr_Str"},
        {"end mark inside a stretch record", text, set(Block::Data_Graph_Peregon, 12 + 7, 0xFFFF),
         "Data_Graph_Peregon"},
        {"stretches without end mark", MovedLast("Data_Graph_Peregon", "\n"), cutLast(1), "Data_Graph_Peregon"},
        {"end mark inside a queue", text, set(Block::Data_Podhod_Form, 7, 0xFFFF), "Data_Podhod_Form"},
        {"queues without end mark", MovedLast("Data_Podhod_Form", "\n"), cutLast(1), "Data_Podhod_Form"},
        {"lamp records past the values", text, set(Block::Data_Graph_Lamp, 1, 5000), "Data_Graph_Lamp"},
        {"blinking lamps without end mark", MovedLast("Data_Mig_Lamp", "\n"), cutLast(1), "Data_Mig_Lamp"},
        // Two malformed blocks: the building order decides which is reported.
        {"stations before stretches", text,
         [](DataFile& d) {
             SetWord(d, Block::Data_Graph_Peregon, 7, 0xFFFF);
             SetWord(d, Block::Data_Stanz, 6, 0xFFFF);
         },
         "Data_Stanz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        ReadOnly(sim, c.text);
        c.spoil(sim.M.Data);
        RecordingDialogs dialogs;
        EXPECT_FALSE(BuildModel(sim.M, dialogs));
        EXPECT_EQ(sim.M.Oshibka_Dannih, 1);
        EXPECT_EQ(dialogs.shown.size(), 1u);
        if (dialogs.shown.empty()) continue;
        EXPECT_EQ(dialogs.shown[0].text, MalformedText(c.block));
        EXPECT_EQ(dialogs.shown[0].caption, "Ошибка!");
        EXPECT_EQ(dialogs.shown[0].icon, BoxIcon::Error);
        EXPECT_TRUE(dialogs.shown[0].systemModal);
    }
}

// Builds the lists from the values of d with every word past the last value
// set to pad; the digest of the lists and the messages shown.
std::string BuiltWithPadding(DataFile d, std::uint16_t pad) {
    d.Mas_Data.resize(std::max<std::size_t>(d.Mas_Data.size(), 140000), 0);
    std::fill(d.Mas_Data.begin() + static_cast<std::ptrdiff_t>(d.ValueCount), d.Mas_Data.end(), pad);
    Model m;
    m.Data = std::move(d);
    RecordingDialogs dialogs;
    const bool ok = BuildModel(m, dialogs);
    std::string out = ok ? "ok|" : "error|";
    for (const BoxRequest& b : dialogs.shown) out += b.text + "|";
    return out + BuiltListsDigest(m);
}

// Spoiled values, cut files and misplaced block starts: whatever the values,
// the building never depends on the words past the last value (built with
// zeros and with FFFFh there, it gives the same lists and messages).
TEST(ModelBuild, BuildingNeverReadsPastTheValues) {
    Sim base;
    ReadOnly(base, kTestSectionText);
    const DataFile& good = base.M.Data;
    EXPECT_EQ(BuiltWithPadding(good, 0), BuiltWithPadding(good, 0xFFFF));
    LcgRandom rnd(20261221);
    int errors = 0;
    for (int n = 0; n < 400; ++n) {
        DataFile d = good;
        for (int k = 1 + rnd.Random(3); k > 0; --k) {
            const int vc = static_cast<int>(d.ValueCount);
            switch (rnd.Random(4)) {
                case 0: d.Mas_Data[static_cast<std::size_t>(rnd.Random(vc))] = 0xFFFF; break;
                case 1: d.Mas_Data[static_cast<std::size_t>(rnd.Random(vc))] = static_cast<std::uint16_t>(rnd.Random(65536)); break;
                case 2: d.ValueCount = static_cast<std::size_t>(rnd.Random(vc + 1)); break;
                default: d.Nach[static_cast<std::size_t>(rnd.Random(kBlockCount))] = static_cast<std::uint16_t>(rnd.Random(vc + 50)); break;
            }
        }
        const std::string zeros = BuiltWithPadding(d, 0);
        EXPECT_EQ(zeros, BuiltWithPadding(d, 0xFFFF)) << "spoiling " << n;
        errors += zeros.rfind("error|", 0) == 0;
    }
    // The spoilings reach the checks: most of them make the file malformed.
    EXPECT_GT(errors, 200);
}

// A malformed block stops the building there: the lists built before it
// stay, the later ones are not built.
TEST(ModelBuild, MalformedBlockStopsTheBuildingThere) {
    Sim sim;
    ReadOnly(sim, kTestSectionText);
    SetWord(sim.M.Data, Block::Data_Gr_Str, 2, 0xFFFF);
    EXPECT_FALSE(BuildModel(sim.M, *sim.S.dialogs));
    EXPECT_EQ(sim.M.Stanz.Count(), 4u);
    EXPECT_EQ(sim.M.Zadan_DSP.Count(), 4u);
    EXPECT_EQ(sim.M.Strel.Count(), 6u);
    EXPECT_EQ(sim.M.Mas_Data_Str.size(), 5u);
    EXPECT_EQ(sim.M.Sekziya.Count(), 0u);
    EXPECT_EQ(sim.M.Pereg.Count(), 0u);
    EXPECT_TRUE(sim.M.Ocheredi.empty());
}

// With no station, [Data_Ost_Lok] is not compared with [Data_Prov_Torm].
TEST(ModelBuild, StopMarkOrderIsCheckedOnlyWithStations) {
    Sim sim;
    const std::string text = Edited({{"2, 3, 5, 21, 0, 10", "2, 0, 5, 21, 0, 10"},
                                     {"[Data_Prov_Torm]\n0\n", ""},
                                     {"[Data_Ost_Lok]", "[Data_Prov_Torm]\n0\n[Data_Ost_Lok]"}});
    EXPECT_TRUE(LoadTestSectionText(sim, text));
    EXPECT_EQ(sim.M.Stanz.Count(), 1u);
}

TEST(ModelBuild, ListsOfTheTestSection) {
    Sim sim;
    ASSERT_TRUE(LoadTestSection(sim));
    const Model& m = sim.M;
    EXPECT_EQ(m.Kol_Lamp(), std::size_t{ts::kLamps});
    EXPECT_EQ(m.Koord_Lamp.size(), std::size_t{ts::kLamps});
    EXPECT_EQ(m.Strel.Count(), std::size_t{ts::kSwitches} + 1);
    EXPECT_EQ(m.Kol_Sekz(), std::size_t{ts::kSections});
    EXPECT_EQ(m.Pereg.Count(), std::size_t{ts::kStretches} + 1);
    EXPECT_EQ(m.Stanz.Count(), std::size_t{ts::kStations} + 1);
    EXPECT_EQ(m.Mig_Sost.size(), 13u);
    EXPECT_TRUE(m.Komandi.empty());
    EXPECT_TRUE(m.Ust_Marsh.empty());
    EXPECT_EQ(m.Poezd.Count(), 0u);

    // Stations: voice, stretches, duty officer, stop marks and stops.
    const TRec_Stanz& st2 = m.Stanz.GetItem(2);
    EXPECT_EQ(st2.Golos, 2);
    EXPECT_EQ(st2.Peregony, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(st2.Est_DSP, 1);
    EXPECT_EQ(st2.Ost_Chet, 107050);
    EXPECT_EQ(st2.Ost_Nechet, 106100);
    EXPECT_EQ(st2.Stoyanka_Pass, 2);
    EXPECT_EQ(st2.Stoyanka_Gruz, 5);
    EXPECT_EQ(m.Stanz.GetItem(3).Peregony, (std::vector<std::uint8_t>{2}));
    EXPECT_EQ(m.Stanz.GetItem(1).Est_DSP, 0);
    EXPECT_EQ(m.Stanz.GetItem(1).Ost_Chet, 114000);

    // Throats in file order.
    ASSERT_EQ(m.Zadan_DSP.Count(), 4u);
    EXPECT_EQ(m.Zadan_DSP.GetItem(2).Stanz, 2);
    EXPECT_EQ(m.Zadan_DSP.GetItem(2).Napr, 1);
    EXPECT_EQ(m.Zadan_DSP.GetItem(2).Pereg, 2);

    // Stretches: lamps and sections.
    const TRec_Peregon& p1 = m.Pereg.GetItem(1);
    EXPECT_EQ(p1.Lamp_Napr0, ts::Pereg1_Napr0);
    EXPECT_EQ(p1.Lamp_Napr1, ts::Pereg1_Napr1);
    EXPECT_EQ(p1.Lamp_Perv, ts::Pereg1_Lamp_Perv);
    EXPECT_EQ(p1.Lamp_Posl, ts::Pereg1_Lamp_Posl);
    EXPECT_EQ(p1.Sekz_Perv, ts::Pereg1_First);
    EXPECT_EQ(p1.Sekz_Posl, ts::Pereg1_Last);
    EXPECT_EQ(m.Pereg.GetItem(2).Sekz_Posl, ts::Pereg2_Last);

    // Switch sections: zero lamp places skipped.
    ASSERT_EQ(m.Mas_Data_Str.size(), 5u);
    const TRec_Data_Str& sw1 = m.Mas_Data_Str[0];
    EXPECT_EQ(sw1.Sekz, ts::St1_Sw1);
    EXPECT_EQ(sw1.Nom_Strel, 1);
    EXPECT_EQ(sw1.Stanz, 1);
    EXPECT_EQ(sw1.Lamp_Obsh, (std::vector<std::uint16_t>{ts::Sw1_Obsh}));
    EXPECT_EQ(sw1.Lamp_Plus, (std::vector<std::uint16_t>{ts::Sw1_Plus}));
    EXPECT_EQ(sw1.Lamp_Minus, (std::vector<std::uint16_t>{ts::Sw1_Minus}));

    ASSERT_EQ(m.Mas_Gr_Str.size(), 1u);
    EXPECT_EQ(m.Mas_Gr_Str[0].Vid, 1);
    EXPECT_EQ(m.Mas_Gr_Str[0].s1, ts::St1_Sw1);
    EXPECT_EQ(m.Mas_Gr_Str[0].s2, ts::St1_Sw2);

    ASSERT_EQ(m.Ocheredi.size(), 2u);
    EXPECT_EQ(m.Ocheredi[1].Stanz, 3);
    EXPECT_EQ(m.Ocheredi[1].Napr, 0);
    EXPECT_EQ(m.Ocheredi[1].Sekz_Vhoda, ts::St3_I);
    EXPECT_EQ(m.Ocheredi[1].Tip_Ocheredi, 2);
    EXPECT_TRUE(m.Ocheredi[1].Poezda.empty());

    // New records: a request of 0 (not 2) is pending on switches and stretches.
    EXPECT_EQ(m.Strel.GetItem(3).Zapros, 0);
    EXPECT_EQ(m.Pereg.GetItem(1).Zapros_Napr, 0);
}

// Stretch numbers count only the records that name a first section.
TEST(ModelBuild, DrawingOnlyStretchRecordsTakeNoNumber) {
    Sim sim;
    const std::string text = Edited({{"1, 2, 100, 1010, 1100, 1010, 1, 24, 26, 28, 31,  6",
                                      "1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\n"
                                      "1, 2, 100, 1010, 1100, 1010, 1, 24, 26, 28, 31,  6\n"
                                      "2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0"}});
    ASSERT_TRUE(LoadTestSectionText(sim, text));
    ASSERT_EQ(sim.M.Pereg.Count(), 3u);
    EXPECT_EQ(sim.M.Pereg.GetItem(1).Sekz_Perv, ts::Pereg1_First);
    EXPECT_EQ(sim.M.Pereg.GetItem(2).Sekz_Perv, ts::Pereg2_First);
}

// The last section of a stretch follows its block lamps, in 16-bit words.
TEST(ModelBuild, LastSectionOfAStretch) {
    struct Case {
        const char* lamps_and_section;
        std::uint16_t last;
    };
    const std::vector<Case> cases = {
        {"400, 405, 20", 25},
        {"400, 400, 20", 20},
        {"405, 400, 2", 65533},  // lamps given backwards wrap round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lamps_and_section);
        Sim sim;
        ASSERT_TRUE(LoadTestSectionText(sim, Edited({{"28, 31,  6", c.lamps_and_section}})));
        EXPECT_EQ(sim.M.Pereg.GetItem(1).Sekz_Posl, c.last);
    }
}

// Lamp places holding 0 are skipped in every one of the three lamp lists.
TEST(ModelBuild, ZeroLampPlacesAreSkipped) {
    Sim sim;
    const std::string text = Edited({{"2, 1, 1\n", "3, 2, 2\n"},
                                     {" 5, 1, 1, 51, 0, 52, 53", " 5, 1, 1, 12, 0, 15, 0, 0, 52, 53"},
                                     {" 4, 2, 1, 48, 0, 49, 50", " 4, 2, 1, 0, 0, 0, 0, 0, 0, 0"},
                                     {"10, 3, 2, 59, 0, 60, 61", "10, 3, 2, 59, 0, 0, 60, 0, 61, 0"},
                                     {"13, 4, 2, 70, 0, 71, 72", "13, 4, 2, 70, 0, 0, 71, 0, 72, 0"},
                                     {"17, 5, 3, 75, 0, 76, 77", "17, 5, 3, 75, 0, 0, 76, 0, 77, 0"}});
    ASSERT_TRUE(LoadTestSectionText(sim, text));
    const TRec_Data_Str& a = sim.M.Mas_Data_Str[0];
    EXPECT_EQ(a.Lamp_Obsh, (std::vector<std::uint16_t>{12, 15}));
    EXPECT_TRUE(a.Lamp_Plus.empty());
    EXPECT_EQ(a.Lamp_Minus, (std::vector<std::uint16_t>{52, 53}));
    const TRec_Data_Str& b = sim.M.Mas_Data_Str[1];
    EXPECT_TRUE(b.Lamp_Obsh.empty());
    EXPECT_TRUE(b.Lamp_Plus.empty());
    EXPECT_TRUE(b.Lamp_Minus.empty());
}

// Byte fields taken from data words keep the word's low 8 bits.
TEST(ModelBuild, ByteFieldsKeepTheLowEightBits) {
    Sim sim;
    ASSERT_TRUE(LoadTestSectionText(sim, Edited({{"2, 2, 1, 2\n", "258, 2, 257, 2\n"},
                                                 {"107,  50, 106, 100, 2,  5", "107,  50, 106, 100, 258, 517"},
                                                 {"3, 0, 18, 2 ", "259, 256, 18, 258 "}})));
    const TRec_Stanz& st = sim.M.Stanz.GetItem(2);
    EXPECT_EQ(st.Golos, 2);
    EXPECT_EQ(st.Peregony, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(st.Stoyanka_Pass, 2);
    EXPECT_EQ(st.Stoyanka_Gruz, 5);
    const TOchered_Form& q = sim.M.Ocheredi.at(1);
    EXPECT_EQ(q.Stanz, 3);
    EXPECT_EQ(q.Napr, 0);
    EXPECT_EQ(q.Tip_Ocheredi, 2);
}

// Building again replaces the lists instead of adding to them.
TEST(ModelBuild, BuildingTwiceGivesTheSameLists) {
    Sim sim;
    ASSERT_TRUE(LoadTestSection(sim));
    ASSERT_TRUE(BuildModel(sim.M, *sim.S.dialogs));
    EXPECT_EQ(sim.M.Stanz.Count(), 4u);
    EXPECT_EQ(sim.M.Pereg.Count(), 3u);
    EXPECT_EQ(sim.M.Zadan_DSP.Count(), 4u);
    EXPECT_EQ(sim.M.Mas_Data_Str.size(), 5u);
    EXPECT_EQ(sim.M.Ocheredi.size(), 2u);
}

}  // namespace
}  // namespace railway
