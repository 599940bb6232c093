// The built-in section as the build makes it (build/run/data.dat, from
// data/builtin/): loaded with the program's own reader and model, its fixed
// numbers checked against what the automation names, and every path walked
// with the topology look-ups: no dead end inside the section, every
// transition leads back, every kilometre point adds up exactly, every route
// record walks to its end.
#include "railway/model/data_file.h"
#include "railway/interlocking/indication.h"
#include "railway/interlocking/interlocking.h"
#include "railway/load.h"
#include "railway/timetable/plan.h"
#include "railway/state/sim.h"
#include "railway/scheme/atlas.h"
#include "railway/scheme/scheme_build.h"
#include "railway/scheme/scheme_palette.h"
#include "railway/section/topology.h"
#include "railway/section/track_names.h"

#include "builtin_ways.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace railway {
namespace {

using testing::Joints;
using testing::Step;
using testing::TracksOf;
using testing::WalkKilometres;
using testing::Ways;

std::string ReadRunFile(const std::string& name) {
    std::ifstream in(std::string(MOLK_BINARY_DIR) + "/run/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class BuiltinSection : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sim_ = std::make_unique<Sim>();
        dialogs_ = std::make_unique<RecordingDialogs>();
        sim_->S.dialogs = dialogs_.get();
        const std::string bytes = ReadRunFile("data.dat");
        loaded_ = !bytes.empty() && LoadSectionText(*sim_, bytes);
    }
    static void TearDownTestSuite() {
        sim_.reset();
        dialogs_.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(loaded_) << "build/run/data.dat did not load" << Messages();
        Reset();
    }
    static std::string Messages() {
        std::string all;
        for (auto& b : dialogs_->shown) all += "\n  box: " + b.text;
        return all;
    }
    // All switches normal, all special states 0.
    static void Reset() {
        for (std::size_t k = 1; k < M().Strel.Count(); ++k) M().Strel.GetItem(k).Polojenie = 0;
        M().Osob_Sost.fill(0);
    }
    static Model& M() { return sim_->M; }
    static Sim& S() { return *sim_; }
    static std::uint16_t Word(Block b, std::size_t k) { return M().Data.W(b, k); }
    // The panel bitmap the build generated next to data.dat.
    static ::testing::AssertionResult ReadPanel(Raster& panel) {
        std::string error;
        if (LoadPanelBitmap(std::string(MOLK_BINARY_DIR) + "/run", panel, &error))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << error;
    }

    static std::unique_ptr<Sim> sim_;
    static std::unique_ptr<RecordingDialogs> dialogs_;
    static bool loaded_;
};
std::unique_ptr<Sim> BuiltinSection::sim_;
std::unique_ptr<RecordingDialogs> BuiltinSection::dialogs_;
bool BuiltinSection::loaded_ = false;

// ------------------------------------------------------------------ walking

// Sections in use: those with a length.
std::vector<int> UsedSections(const Model& m) {
    std::vector<int> out;
    for (unsigned s = 1; s < m.Kol_Sekz(); ++s)
        if (SlSekz(m, s, kSlLength) != 0) out.push_back(static_cast<int>(s));
    return out;
}

// Where a movement may leave the section or stop at its outer edge.
const std::set<std::pair<int, int>> kEnds = {
    {19, 0}, {15, 0},            // exits in direction 0 (378's is 376, which a leaving train never reaches)
    {313, 1}, {314, 1},          // exits in direction 1
    {376, 0}, {377, 0}, {312, 1},  // outer ends of entry sections
};

// ------------------------------------------------------------------ tests

TEST_F(BuiltinSection, HeaderAndListSizes) {
    EXPECT_EQ(M().Data.Tip_Uchastka, 1);
    EXPECT_EQ(M().Stanz.Count(), 15u) << "14 stations and the empty item 0";
    EXPECT_GE(M().Strel.Count(), 27u) << "switches up to 26";
    EXPECT_GT(M().Kol_Sekz(), 380u);
    EXPECT_GT(M().Kol_Lamp(), 644u);
    EXPECT_EQ(M().Pereg.Count(), 14u) << "13 stretches and the empty item 0";
    EXPECT_EQ(M().Zadan_DSP.Count(), 12u);
    EXPECT_GE(M().Ocheredi.size(), 6u);
    EXPECT_TRUE(dialogs_->shown.empty()) << Messages();
}

// The words of [Data_Sl_Sekz] that the automation and the fixed rules rely on.
TEST_F(BuiltinSection, FixedSectionWords) {
    struct Row {
        int section;
        unsigned word;
        int value;
    };
    const Row rows[] = {
        // station 1
        {9, kSlSelector0, 100}, {16, kSlSelector1, 108}, {16, kSlSelector0, 109}, {14, kSlSelector1, 110},
        {1, kSlSignal0, 608}, {1, kSlSignal1, 271}, {17, kSlSignal0, 270}, {19, kSlSignal1, 605},
        {15, kSlSignal1, 607}, {11, kSlSignal0, 606}, {1, kSlLength, 1000},
        // station 3
        {50, kSlSelector1, 111}, {51, kSlSelector0, 112}, {70, kSlSignal1, 288}, {79, kSlSignal0, 289},
        // station 5
        {112, kSlSelector1, 114}, {128, kSlSelector0, 115}, {110, kSlSignal1, 298}, {137, kSlSignal0, 299},
        // station 7
        {194, kSlSelector1, 101}, {195, kSlSelector1, 102}, {204, kSlSelector0, 103}, {182, kSlSignal1, 308},
        {350, kSlSignal1, 312}, {205, kSlSignal0, 309},
        // station 12
        {309, kSlSelector1, 104}, {310, kSlSelector0, 105}, {313, kSlSelector0, 106}, {299, kSlSignal1, 344},
        {311, kSlSignal0, 611}, {303, kSlSignal1, 610}, {304, kSlSignal1, 612}, {316, kSlSignal1, 612},
        {303, kSlLength, 1020},
        // station 13
        {320, kSlSelector1, 25}, {320, kSlNext1, 322}, {320, kSlSide1, 321}, {323, kSlSelector0, 24},
        {323, kSlNext0, 322}, {323, kSlSide0, 321}, {321, kSlSignal0, 614}, {322, kSlSignal0, 616},
        {321, kSlSignal1, 615}, {322, kSlSignal1, 617}, {325, kSlSignal0, 618}, {374, kSlSignal1, 619},
        // station 14
        {352, kSlSelector0, 26}, {352, kSlNext0, 381}, {352, kSlSide0, 380}, {377, kSlSignal1, 609},
        {378, kSlSignal1, 0},  {381, kSlSignal1, 0},  {381, kSlSignal0, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(SlSekz(M(), r.section, r.word), r.value) << "section " << r.section << ", word " << r.word;
    // Station 1's short and long tracks, and Сургут's two groups of tracks, share their signals.
    for (int s : {2, 3, 4, 5, 6, 7}) EXPECT_EQ(SlSekz(M(), s, kSlSignal0), 608) << "section " << s;
    for (int s : {10, 12, 13}) EXPECT_EQ(SlSekz(M(), s, kSlSignal0), 606) << "section " << s;
    for (int s : {301, 302}) EXPECT_EQ(SlSekz(M(), s, kSlSignal1), 610) << "section " << s;
    for (int s : {305, 306, 307, 308, 315}) EXPECT_EQ(SlSekz(M(), s, kSlSignal1), 612) << "section " << s;
}

// Fixed ways in and out of the stations (all switches normal, no special state).
TEST_F(BuiltinSection, FixedWays) {
    struct Row {
        int direction;
        std::vector<int> path;
    };
    const Row rows[] = {
        {0, {17, 8, 9}},        {1, {70, 71, 50}},   {0, {79, 78, 51}},    {1, {110, 111, 112}},
        {0, {137, 136, 128}},   {1, {182, 183, 194}}, {1, {350, 184, 195}}, {0, {205, 193, 204}},
        {1, {299, 300, 309}},   {0, {312, 311, 310}}, {0, {320, 319, 374}}, {1, {323, 324, 325}},
        {1, {377, 379, 380, 352}}, {1, {376, 378, 381, 352}}, {0, {352, 381, 378, 376}}, {0, {14, 19}},
        {1, {19, 14}},          {1, {15, 16}},
    };
    for (const Row& r : rows)
        for (std::size_t i = 0; i + 1 < r.path.size(); ++i)
            EXPECT_EQ(SledSekz(S(), r.path[i], r.direction), r.path[i + 1])
                << "from " << r.path[i] << " in direction " << r.direction;
    for (auto [s, d] : kEnds) EXPECT_EQ(SledSekz(S(), s, d), 0) << "section " << s << " direction " << d;
}

TEST_F(BuiltinSection, ThroatsQueuesAndStations) {
    const int throats[12][3] = {{1, 1, 1}, {7, 0, 6}, {7, 0, 12}, {7, 1, 7},  {12, 0, 11}, {12, 1, 0},
                                {1, 0, 0}, {1, 0, 0}, {3, 0, 2},  {3, 1, 3}, {5, 0, 4},   {5, 1, 5}};
    for (int i = 0; i < 12; ++i) {
        const auto& z = M().Zadan_DSP.GetItem(i);
        EXPECT_EQ(z.Stanz, throats[i][0]) << "slot " << i;
        EXPECT_EQ(z.Napr, throats[i][1]) << "slot " << i;
        EXPECT_EQ(z.Pereg, throats[i][2]) << "slot " << i;
    }
    const int queues[6][3] = {{1, 1, 19}, {1, 1, 15}, {12, 0, 311}, {12, 0, 312}, {0, 0, 0}, {13, 1, 377}};
    for (int i = 0; i < 6; ++i) {
        if (queues[i][0] == 0) continue;  // queue 4 is not used
        EXPECT_EQ(M().Ocheredi[i].Stanz, queues[i][0]) << "queue " << i;
        EXPECT_EQ(M().Ocheredi[i].Napr, queues[i][1]) << "queue " << i;
        EXPECT_EQ(M().Ocheredi[i].Sekz_Vhoda, queues[i][2]) << "queue " << i;
    }
    const std::set<int> withDsp = {1, 3, 5, 7, 12};
    for (int n = 1; n <= 14; ++n) {
        const bool dsp = withDsp.count(n) != 0;
        EXPECT_EQ(M().Stanz.GetItem(n).Est_DSP, dsp ? 1 : 0) << "station " << n;
        const std::size_t rec = 12 * static_cast<std::size_t>(n - 1);
        EXPECT_EQ(Word(Block::Data_Graph_Fragm, rec + 9) != 0, dsp) << "РОЧ lamp of station " << n;
        EXPECT_EQ(Word(Block::Data_Graph_Fragm, rec + 10) != 0, dsp) << "РОН lamp of station " << n;
    }
    EXPECT_GE(M().Data.Mas_Stanz_Name.size(), 31u) << "names up to origin 31";
    for (std::size_t i = 0; i < M().Data.Mas_Stanz_Name.size(); ++i)
        EXPECT_FALSE(M().Data.Mas_Stanz_Name[i].empty()) << "name " << i + 1;
    EXPECT_EQ(M().Data.Mas_Stanz_Name[11], "Сургут(/у/)");
}

TEST_F(BuiltinSection, StationTracks) {
    struct Row {
        int section, station, code;
    };
    const Row rows[] = {
        {185, 7, 8}, {186, 7, 6}, {187, 7, 4}, {188, 7, 2}, {189, 7, 1}, {190, 7, 5}, {191, 7, 3}, {192, 7, 7},
        {1, 1, 1}, {11, 1, 0},  {303, 12, 104},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Stanz_Put_Sekz(M(), r.section, 1), r.station) << "section " << r.section;
        if (r.code != 0) { EXPECT_EQ(Stanz_Put_Sekz(M(), r.section, 0), r.code) << "section " << r.section; }
    }
    EXPECT_GT(Stanz_Put_Sekz(M(), 11, 0), 100) << "section 11 is a long track of station 1";
    // Rows that are no station tracks: the near dead end, Сургут's arrival
    // track, and the tracks of the branch (Ингуягун and station 14), which
    // has no band on the graph sheets.
    EXPECT_EQ(Stanz_Put_Sekz(M(), 15, 1), 0);
    EXPECT_EQ(Konv_Put_Sekz(M(), 1, 104), 15);
    EXPECT_EQ(Konv_Put_Sekz(M(), 12, 1), 311);
    const Row branch[] = {{321, 13, 2}, {322, 13, 1}, {377, 14, 2}, {378, 14, 1}};
    for (const Row& r : branch) {
        EXPECT_EQ(Stanz_Put_Sekz(M(), r.section, 1), 0) << "section " << r.section;
        EXPECT_EQ(Konv_Put_Sekz(M(), r.station, r.code), r.section) << "section " << r.section;
    }
    // Сургут: tracks 101, 103, 104 leave over 310, the others (102, 107..117) over 313.
    for (auto [code, sec] : TracksOf(M(), 12)) {
        if (sec == 311) continue;
        const bool over310 = code == 101 || code == 103 || code == 104;
        EXPECT_EQ(SlSekz(M(), sec, kSlNext1), over310 ? 310 : 313) << "track " << code;
        if (!over310) { EXPECT_TRUE((sec >= 304 && sec <= 308) || sec == 315 || sec == 316) << "track " << code; }
    }
    for (int code : {1, 2, 3, 4, 5, 6, 7}) EXPECT_NE(Konv_Put_Sekz(M(), 1, code), 0) << "station 1 track " << code;
    for (int code : {101, 102, 103, 105}) EXPECT_NE(Konv_Put_Sekz(M(), 1, code), 0) << "station 1 track " << code;
    for (int code : {1, 2, 3, 4, 6, 8}) EXPECT_NE(Konv_Put_Sekz(M(), 3, code), 0) << "station 3 track " << code;
    for (int code = 1; code <= 7; ++code) EXPECT_NE(Konv_Put_Sekz(M(), 5, code), 0) << "station 5 track " << code;
}

TEST_F(BuiltinSection, StretchEnds) {
    struct Row {
        int stretch, first, last;  // 0 = not fixed
    };
    const Row rows[] = {{1, 17, 18}, {2, 0, 70}, {3, 79, 0},  {4, 0, 110},  {5, 137, 0}, {6, 0, 182},
                        {7, 205, 0}, {11, 0, 299}, {12, 325, 350}, {13, 0, 374}};
    for (const Row& r : rows) {
        const auto& p = M().Pereg.GetItem(r.stretch);
        if (r.first) { EXPECT_EQ(p.Sekz_Perv, r.first) << "stretch " << r.stretch; }
        if (r.last) { EXPECT_EQ(p.Sekz_Posl, r.last) << "stretch " << r.stretch; }
    }
    for (std::size_t k = 1; k < M().Pereg.Count(); ++k) {
        const auto& p = M().Pereg.GetItem(k);
        EXPECT_GE(p.Sekz_Posl, p.Sekz_Perv + 1) << "stretch " << k << " has at least two sections";
        EXPECT_NE(p.Lamp_Napr0, 0) << "stretch " << k;
        EXPECT_NE(p.Lamp_Napr1, 0) << "stretch " << k;
        for (int s = p.Sekz_Perv; s < p.Sekz_Posl; ++s)
            EXPECT_EQ(SledSekz(S(), s, 1), s + 1) << "stretch " << k << " section " << s;
    }
    // Lamp 464 shows the block section next but one to Ингуягун on stretch 12.
    const auto& p12 = M().Pereg.GetItem(12);
    EXPECT_EQ(p12.Lamp_Perv + (326 - p12.Sekz_Perv), 464);
    // Lamp 644 is the arrow of stretch 13 towards station 14: red while an
    // even train runs there, which keeps a queued train from entering 376 at
    // speed against it.
    EXPECT_EQ(M().Pereg.GetItem(13).Lamp_Napr0, 644);
}

// Every lamp number named anywhere lies below Kol_Lamp.
TEST_F(BuiltinSection, LampNumbersBelowTheLampCount) {
    const std::size_t kol = M().Kol_Lamp();
    auto check = [&](unsigned lamp, const std::string& where) { EXPECT_LT(lamp, kol) << where; };
    for (int s : UsedSections(M())) {
        check(SlSekz(M(), s, kSlSignal0), "signal 0 of section " + std::to_string(s));
        check(SlSekz(M(), s, kSlSignal1), "signal 1 of section " + std::to_string(s));
    }
    for (std::size_t k = 1; k < M().Pereg.Count(); ++k) {
        const auto& p = M().Pereg.GetItem(k);
        for (unsigned l : {p.Lamp_Napr0 + 1u, p.Lamp_Napr1 + 1u, unsigned{p.Lamp_Posl}})
            check(l, "lamps of stretch " + std::to_string(k));
    }
    for (auto& d : M().Mas_Data_Str)
        for (auto* v : {&d.Lamp_Obsh, &d.Lamp_Plus, &d.Lamp_Minus})
            for (unsigned l : *v) check(l, "switch section " + std::to_string(d.Sekz));
    const DataFile& f = M().Data;
    for (std::size_t r = f.Start(Block::Data_Put); f.W(r) != 0xFFFF; r += kPutWords)
        check(f.W(r + 1) + f.W(r + 2) - 1u, "track strip of section " + std::to_string(f.W(r)));
    for (std::size_t r = f.Start(Block::Data_Sekz); f.W(r) != 0xFFFF; r += 2)
        check(f.W(r + 1), "lamp of section " + std::to_string(f.W(r)));
    for (std::size_t r = f.Start(Block::Data_Zakr_Sv); f.W(r) != 0xFFFF; r += 2)
        check(f.W(r), "closing signal at section " + std::to_string(f.W(r + 1)));
    for (std::size_t r = f.Start(Block::Data_Mig_Lamp); f.W(r) != 0xFFFF; ++r) check(f.W(r), "blinking lamp");
    for (int n = 0; n < 14; ++n)
        for (int w : {9, 10}) check(f.W(Block::Data_Graph_Fragm, 12 * n + w), "permission lamp of station " + std::to_string(n + 1));
    EXPECT_EQ(f.W(Block::Data_Graph_Lamp, 0) + f.W(Block::Data_Graph_Lamp, 1), kol);
}

TEST_F(BuiltinSection, ClosingSignals) {
    std::set<std::pair<int, int>> pairs;
    const DataFile& f = M().Data;
    for (std::size_t r = f.Start(Block::Data_Zakr_Sv); f.W(r) != 0xFFFF; r += 2) pairs.insert({f.W(r), f.W(r + 1)});
    const std::pair<int, int> fixed[] = {{270, 8},   {271, 9},   {605, 14},  {606, 14},  {607, 16},  {608, 16},
                                         {307, 194}, {311, 195}, {308, 183}, {312, 184}, {309, 193}, {344, 300},
                                         {610, 310}, {611, 310}, {612, 313}, {614, 320}, {616, 320}, {615, 323},
                                         {617, 323}, {618, 324}, {619, 319}, {609, 379}};
    for (auto p : fixed) EXPECT_TRUE(pairs.count(p)) << "pair (" << p.first << ", " << p.second << ")";
}

// No way inside the section ends, and every way leads back the way it came.
TEST_F(BuiltinSection, EveryWayLeadsOnAndBack) {
    for (int s : UsedSections(M()))
        for (int d : {0, 1}) {
            const bool end = kEnds.count({s, d}) != 0;
            for (const Step& w : Ways(S(), s, d, 0)) {
                EXPECT_GT(w.lengthDm, 0) << "section " << s;
                if (w.next == 0) {
                    EXPECT_TRUE(end) << "dead end at section " << s << " in direction " << d;
                    continue;
                }
                EXPECT_FALSE(end) << "section " << s << " leads on in direction " << d << " to " << w.next;
                bool back = false;
                for (const Step& b : Ways(S(), w.next, 1 - d, 0)) back = back || b.next == s;
                EXPECT_TRUE(back) << "section " << s << " -> " << w.next << " in direction " << d
                                  << " does not lead back";
            }
        }
    EXPECT_TRUE(dialogs_->shown.empty()) << Messages();
}

TEST_F(BuiltinSection, KilometresAddUpOnEveryPath) {
    const Joints j = WalkKilometres(S());
    for (auto& f : j.faults) ADD_FAILURE() << f;
    for (int s : UsedSections(M())) EXPECT_TRUE(j.reached.count(s)) << "section " << s << " is reached by no way";

    // The fixed points of the kilometre checks and of the placement of formed trains.
    struct Point {
        const char* what;
        long actual, expected;
    };
    const long L303 = DlinaSekz(S(), 303), L310 = DlinaSekz(S(), 310), L311 = DlinaSekz(S(), 311);
    const long L1 = DlinaSekz(S(), 1), L16 = DlinaSekz(S(), 16), L11 = DlinaSekz(S(), 11), L14 = DlinaSekz(S(), 14);
    const Point points[] = {
        {"Сургут tracks, direction 0 end", j.At(303, 309), 6988000},
        {"Сургут: 311 for trains formed at the station", j.At(311, 310), 6988000 - L303 - L310},
        {"Сургут: 312 for arriving trains", j.At(312, 311), 6988000 - L303 - L310 - L311},
        {"Нижневартовск-I short tracks, direction 1 end", j.At(9, 1), 9131000},
        {"Нижневартовск-I short tracks, direction 0 end", j.At(1, 16), 9141000},
        {"Нижневартовск-I near dead end 15", j.At(16, 15), 9131000 + L1 + L16},
        {"Нижневартовск-I far dead end 19", j.At(14, 19), 9131000 + L1 + L16 + L11 + L14},
        {"Ингуягун track 2 (321)", j.At(323, 321), 7842600},
        {"Ингуягун track 1 (322)", j.At(323, 322), 7843100},
        {"377", j.At(379, 377), 8092000},
        {"378", j.At(381, 378), 8092000},
        {"376 (placement at speed, behind 378)", j.At(378, 376), 8092000 + DlinaSekz(S(), 378)},
        {"352, direction 0 end towards 378", j.At(352, 381), 8089000},
        {"352, direction 0 end towards 377", j.At(352, 380), 8089000},
    };
    for (const Point& p : points) EXPECT_EQ(p.actual, p.expected) << p.what;
    for (auto [code, sec] : TracksOf(M(), 1))
        if (code <= 100 && sec != 15) { EXPECT_EQ(j.At(sec, 16), 9141000) << "station 1 track " << code; }
}

TEST_F(BuiltinSection, ExitAndEntrySectionsAreLongEnough) {
    for (int s : {378, 19, 15, 313, 314}) EXPECT_GE(DlinaSekz(S(), s), 10500) << "exit section " << s;
    for (int s : {15, 19, 311, 312, 376, 377}) EXPECT_GE(DlinaSekz(S(), s), 10000) << "entry section " << s;
}

// Passenger trains on the branch see no stopping mark of a main-line
// station within 5 km ahead (the branch kilometres overlap the main line's).
TEST_F(BuiltinSection, NoMainLineStopNearTheBranch) {
    const Joints j = WalkKilometres(S());
    long lo = 0, hi = 0;
    bool any = false;
    for (auto& [k, pos] : j.at) {
        const bool branch = (k.first >= 319 && k.first <= 380) || (k.second >= 319 && k.second <= 380);
        if (!branch) continue;
        lo = any ? std::min(lo, pos) : pos;
        hi = any ? std::max(hi, pos) : pos;
        any = true;
    }
    ASSERT_TRUE(any);
    for (int n = 1; n <= 12; ++n) {
        if (n == 7) continue;  // the junction itself
        const auto& st = M().Stanz.GetItem(n);
        for (long mark : {10L * st.Ost_Chet, 10L * st.Ost_Nechet})
            EXPECT_FALSE(mark > lo - 50000 && mark < hi + 50000)
                << "station " << n << " has a stopping mark at " << mark << " dm, near the branch (" << lo << " .. "
                << hi << " dm)";
    }
}

// Every route record walks from its start section to its last section with
// its switches set, on sections and switches that exist.
TEST_F(BuiltinSection, RouteRecordsWalkToTheirEnd) {
    const DataFile& f = M().Data;
    const std::size_t kolMig = M().Mig_Sost.size();
    int records = 0;
    std::set<int> withRoutes;
    for (Block b : {Block::Data_Marsh_P, Block::Data_Marsh_M}) {
        std::size_t r = f.Start(b);
        for (int station = 1; station <= 14; ++station) {
            const int m = f.W(r), count = f.W(r + 1);
            if (count > 0 && b == Block::Data_Marsh_P) withRoutes.insert(station);
            r += 2;
            for (int i = 0; i < count; ++i, r += 6 + static_cast<std::size_t>(m), ++records) {
                const int from = f.W(r), to = f.W(r + 1);
                const std::string what = "station " + std::to_string(station) + " route " + std::to_string(from) +
                                         "-" + std::to_string(to);
                EXPECT_LT(f.W(r + 2), kolMig) << what;
                EXPECT_LT(f.W(r + 3), kolMig) << what;
                Reset();
                for (int k = 0; k < m; ++k) {
                    const int dem = f.W(r + 6 + static_cast<std::size_t>(k));
                    if (dem % 100 == 0) continue;
                    ASSERT_LT(static_cast<std::size_t>(dem % 100), M().Strel.Count()) << what;
                    M().Strel.GetItem(dem % 100).Polojenie = static_cast<std::uint8_t>(dem / 100);
                }
                const int dir = (from / 10) % 2, start = f.W(r + 4), last = f.W(r + 5);
                EXPECT_NE(SvetoforSekz(S(), start, dir), 0) << what << ": no signal at the start";
                int s = start, steps = 0;
                while (s != last && s != 0 && steps <= 10) {
                    s = SledSekz(S(), s, dir);
                    ++steps;
                }
                EXPECT_EQ(s, last) << what << " does not reach its last section within 10 steps";
                // The signal counts as open only when the way behind it is set for the start
                // section, once the route is set (a throat's switch group turned to the track).
                const auto rec = NaitiMarsh(S(), station, from, to, b == Block::Data_Marsh_P ? kMarshPoezd : kMarshManevr);
                ASSERT_TRUE(rec.has_value()) << what;
                if (const auto turn = ThroatGroupTurn(S(), *rec)) M().Osob_Sost[turn->byte] = turn->code;
                EXPECT_EQ(SledSekz(S(), SledSekz(S(), start, dir), 1 - dir), start) << what;
            }
        }
    }
    Reset();
    EXPECT_GT(records, 0);
    // The stations without a duty officer are worked from the keypad, and so
    // are the staffed ones on the ways that no special state picks.
    for (int station : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14})
        EXPECT_TRUE(withRoutes.count(station)) << "station " << station << " has no keypad routes";
}

// Every departure of the keypad locks a section of the stretch it leaves
// onto, so that the stretch cannot turn for an opposing departure while the
// exit signal is green.
TEST_F(BuiltinSection, EveryDepartureLocksASectionOfItsStretch) {
    const DataFile& f = M().Data;
    std::size_t r = f.Start(Block::Data_Marsh_P);
    int departures = 0;
    for (int station = 1; station <= 14; ++station) {
        const int m = f.W(r), count = f.W(r + 1);
        r += 2;
        for (int i = 0; i < count; ++i, r += 6 + static_cast<std::size_t>(m)) {
            const int from = f.W(r), to = f.W(r + 1);
            const PeregKnopki pk = PeregPoKnopke(S(), station, to);
            if (pk.kind != PeregKnopki::Pereg) continue;
            ++departures;
            const std::string what = "station " + std::to_string(station) + " route " + std::to_string(from) + "-" +
                                     std::to_string(to);
            Reset();
            for (int k = 0; k < m; ++k) {
                const int dem = f.W(r + 6 + static_cast<std::size_t>(k));
                if (dem % 100 != 0) M().Strel.GetItem(dem % 100).Polojenie = static_cast<std::uint8_t>(dem / 100);
            }
            const auto rec = NaitiMarsh(S(), station, from, to, kMarshPoezd);
            ASSERT_TRUE(rec.has_value()) << what;
            const TRec_Peregon& p = M().Pereg.GetItem(pk.pereg);
            bool locks = false;
            EXPECT_TRUE(ObhodMarsh(S(), *rec, [&](unsigned s) { locks = locks || (s >= p.Sekz_Perv && s <= p.Sekz_Posl); }))
                << what;
            EXPECT_TRUE(locks) << what << " locks no section of stretch " << pk.pereg;
        }
    }
    Reset();
    EXPECT_GT(departures, 0);
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// Every lamp that shows a section or a signal has its place on the scheme
// built from the generated panel bitmap.
TEST_F(BuiltinSection, EveryLampOfTheTrackIsOnTheScheme) {
    Raster panel;
    ASSERT_TRUE(ReadPanel(panel));
    const Raster atlas = MakeAtlas();
    SchemeBuild b(S(), panel, atlas);
    ASSERT_TRUE(ProrisMnemoshemi(b));
    EXPECT_TRUE(dialogs_->shown.empty()) << Messages();
    auto placed = [&](unsigned lamp) { return lamp < M().Koord_Lamp.size() && M().Koord_Lamp[lamp].shape != 0; };
    const DataFile& f = M().Data;
    for (int s : UsedSections(M()))
        for (unsigned k : {kSlSignal0, kSlSignal1})
            if (const unsigned sig = SlSekz(M(), s, k); sig != 0) {
                EXPECT_TRUE(placed(sig)) << "signal " << sig << " at section " << s;
            }
    for (std::size_t r = f.Start(Block::Data_Put); f.W(r) != 0xFFFF; r += kPutWords)
        for (unsigned l = f.W(r + 1); l < f.W(r + 1) + f.W(r + 2); ++l)
            EXPECT_TRUE(placed(l)) << "track strip lamp " << l << " of section " << f.W(r);
    for (std::size_t r = f.Start(Block::Data_Sekz); f.W(r) != 0xFFFF; r += 2)
        EXPECT_TRUE(placed(f.W(r + 1))) << "lamp " << f.W(r + 1) << " of section " << f.W(r);
    for (auto& d : M().Mas_Data_Str)
        for (auto* v : {&d.Lamp_Obsh, &d.Lamp_Plus, &d.Lamp_Minus})
            for (unsigned l : *v) EXPECT_TRUE(placed(l)) << "lamp " << l << " of switch section " << d.Sekz;
    for (std::size_t r = f.Start(Block::Data_Mig_Lamp); f.W(r) != 0xFFFF; ++r)
        EXPECT_TRUE(placed(f.W(r))) << "route key lamp " << f.W(r);
    for (unsigned l : {311u, 307u, 464u, 644u}) EXPECT_TRUE(placed(l)) << "lamp " << l;
    // Every stretch is drawn (a stretch of impossible geometry registers no lamp):
    // its arrows and its first and last block sections.
    for (std::size_t k = 1; k < M().Pereg.Count(); ++k) {
        const auto& p = M().Pereg.GetItem(k);
        for (unsigned l : {unsigned{p.Lamp_Napr0}, unsigned{p.Lamp_Napr1}, unsigned{p.Lamp_Perv}, unsigned{p.Lamp_Posl}})
            EXPECT_TRUE(placed(l)) << "lamp " << l << " of stretch " << k;
    }
    for (int n = 1; n <= 14; ++n) EXPECT_TRUE(placed(8 * (n - 1))) << "name plate of station " << n;
}

// The panel reads as a panel: no two things drawn on the scheme stand on
// each other (station fragments, name plates, arrows with their РОЧ/РОН
// labels, block sections, lamps), every lamp an element shows is the place
// of its lamp, and every lamp of the hand-drawn fragments belongs to a band,
// a signal or a switch (a black pixel touches it), none floats alone.
TEST_F(BuiltinSection, PanelElementsNeitherOverlapNorFloat) {
    Raster panel;
    ASSERT_TRUE(ReadPanel(panel));
    const Raster atlas = MakeAtlas();
    // Both layouts of the stretches: the compact one and "Перегоны со всеми
    // точками" (every block section with its signals).
    for (bool vseTochki : {false, true}) {
    SCOPED_TRACE(vseTochki ? "every block section" : "compact stretches");
    SchemeBuild b(S(), panel, atlas);
    b.Vse_Tochki = vseTochki;
    std::vector<ElementCopy> copies;
    b.Copies = &copies;
    ASSERT_TRUE(ProrisMnemoshemi(b));
    ASSERT_GT(copies.size(), 100u);
    auto same = [](const AtlasRect& a, const AtlasRect& c) { return a.l == c.l && a.t == c.t && a.r == c.r && a.b == c.b; };
    auto overlap = [](int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh) {
        return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
    };
    auto what = [&](const ElementCopy& c) {
        std::ostringstream o;
        o << (c.station ? "fragment of station " + std::to_string(c.station) : std::string("element"));
        if (!c.station) o << " (" << c.from.l << "," << c.from.t << ")-(" << c.from.r << "," << c.from.b << ")";
        o << " at (" << c.x << "," << c.y << ") " << c.w << "x" << c.h;
        return o.str();
    };
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const auto& a = copies[i];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= S().Scheme.Width() && a.y + a.h <= S().Scheme.Height())
            << what(a) << " leaves the scheme";
        for (std::size_t j = i + 1; j < copies.size(); ++j) {
            const auto& c = copies[j];
            // The two halves of a wide name plate overlap by design.
            const bool plate = (same(a.from, atlas::PlateLeft) && same(c.from, atlas::PlateRight)) ||
                               (same(a.from, atlas::PlateRight) && same(c.from, atlas::PlateLeft));
            if (plate && a.y == c.y) continue;
            EXPECT_FALSE(overlap(a.x, a.y, a.w, a.h, c.x, c.y, c.w, c.h)) << what(a) << " and " << what(c);
        }
    }
    // Lamps: the painted rectangle of each shape (name plates with their
    // rounded ends).
    struct Box {
        int x, y, w, h;
    };
    auto box = [](const TKoord_Lamp& k) {
        const int s = k.shape;
        if (s >= 46 && s <= 99) return Box{k.x - 3, k.y, s + 6, 9};
        if (s >= 100 && s <= 200) return Box{k.x, k.y, 5, s - 100};
        if (s > 200) return Box{k.x, k.y, 3, s - 200};
        return Box{k.x, k.y, s, 3};
    };
    std::vector<unsigned> lamps;
    for (unsigned l = 0; l < M().Koord_Lamp.size(); ++l)
        if (M().Koord_Lamp[l].shape != 0) lamps.push_back(l);
    for (std::size_t i = 0; i < lamps.size(); ++i)
        for (std::size_t j = i + 1; j < lamps.size(); ++j) {
            const Box a = box(M().Koord_Lamp[lamps[i]]), c = box(M().Koord_Lamp[lamps[j]]);
            EXPECT_FALSE(overlap(a.x, a.y, a.w, a.h, c.x, c.y, c.w, c.h))
                << "lamps " << lamps[i] << " and " << lamps[j] << " at (" << a.x << "," << a.y << ")";
        }
    // Every lamp an element shows is a lamp of the table, registered at that
    // spot: none is drawn twice with one of its pictures left dark for good.
    std::set<std::pair<int, int>> registered;
    for (unsigned l : lamps) registered.insert({M().Koord_Lamp[l].x, M().Koord_Lamp[l].y});
    const std::pair<AtlasRect, std::vector<AtlasSpot>> kSpots[] = {
        {atlas::LeftArrow, {atlas::LeftArrowLamp}},
        {atlas::LeftArrowWithLabel, {atlas::LeftArrowLamp, atlas::RochLamp}},
        {atlas::RightArrow, {atlas::RightArrowLamp}},
        {atlas::RightArrowWithLabel, {atlas::RightArrowLamp, atlas::RonLamp}},
        {atlas::Block, {atlas::BlockLamp}},
        {atlas::BlockRightJoint, {atlas::BlockLamp}},
        {atlas::LeftJointBlock, {atlas::BlockLamp}},
        {atlas::Plate, {atlas::VkLamp, atlas::KaLamp}},
        {atlas::LampRow, {atlas::LampRowLamp(0), atlas::LampRowLamp(1), atlas::LampRowLamp(2), atlas::LampRowLamp(3)}},
    };
    for (const auto& c : copies)
        for (const auto& [rect, spots] : kSpots) {
            if (c.station != 0 || !same(c.from, rect)) continue;
            for (const AtlasSpot& sp : spots)
                EXPECT_TRUE(registered.count({c.x + sp.x - rect.l, c.y + sp.y - rect.t}))
                    << what(c) << ": its lamp at atlas (" << sp.x << "," << sp.y << ") is no lamp of the table";
        }

    const DataFile& f = M().Data;
    const unsigned f0 = f.W(Block::Data_Graph_Lamp, 0), count = f.W(Block::Data_Graph_Lamp, 1);
    for (unsigned l = f0; l < f0 + count && l < M().Koord_Lamp.size(); ++l) {
        // Only the lamps drawn in the panel's fragments.
        if (f.W(Block::Data_Graph_Lamp, 2 + 3 * (l - f0)) == 0) continue;
        const TKoord_Lamp& k = M().Koord_Lamp[l];
        if (k.shape == 0) continue;
        const Box a = box(k);
        bool touches = false;
        for (int y = a.y - 1; y <= a.y + a.h && !touches; ++y)
            for (int x = a.x - 1; x <= a.x + a.w && !touches; ++x)
                touches = S().Scheme.Inside(x, y) && S().Scheme.At(x, y) == kPalBlack;
        EXPECT_TRUE(touches) << "lamp " << l << " at (" << k.x << "," << k.y << ") floats alone";
    }
    }
}

// "Перегоны со всеми точками" shows more of a stretch than the compact
// layout's two first and two last block sections wherever the stretch has
// more: the panel leaves room for the sections on both rows of a stretch
// split across the row wrap (Чумпас - Ульт-Ягун, the branch into Ульт-Ягун),
// and the stretches of few sections show them all.
TEST_F(BuiltinSection, EveryBlockSectionLayoutShowsMoreThanTheCompactOne) {
    Raster panel;
    ASSERT_TRUE(ReadPanel(panel));
    const Raster atlas = MakeAtlas();
    // The block lamps of each stretch that have a place on the scheme.
    auto shown = [&](bool vseTochki) {
        SchemeBuild b(S(), panel, atlas);
        b.Vse_Tochki = vseTochki;
        EXPECT_TRUE(ProrisMnemoshemi(b));
        std::map<int, int> n;
        for (std::size_t k = 1; k < M().Pereg.Count(); ++k) {
            const TRec_Peregon& p = M().Pereg.GetItem(static_cast<long long>(k));
            for (unsigned l = p.Lamp_Perv; l <= p.Lamp_Posl; ++l) n[static_cast<int>(k)] += M().Koord_Lamp[l].shape != 0;
        }
        return n;
    };
    const std::map<int, int> compact = shown(false), full = shown(true);
    for (std::size_t k = 1; k < M().Pereg.Count(); ++k) {
        const TRec_Peregon& p = M().Pereg.GetItem(static_cast<long long>(k));
        const int n = p.Lamp_Posl - p.Lamp_Perv + 1, i = static_cast<int>(k);
        SCOPED_TRACE("stretch " + std::to_string(i) + " of " + std::to_string(n) + " block sections");
        EXPECT_EQ(compact.at(i), std::min(n, 4));
        if (n > 4) {
            EXPECT_GT(full.at(i), compact.at(i));
        } else {
            EXPECT_EQ(full.at(i), n);
        }
        EXPECT_NE(M().Koord_Lamp[p.Lamp_Perv].shape, 0) << "the first section";
        EXPECT_NE(M().Koord_Lamp[p.Lamp_Posl].shape, 0) << "the last section";
    }
}

// "Подсвет" at a station whose throats a special state picks (Ульт-Ягун:
// no switch of its own) lights the throats' lamps as it lights a passing
// station's switch lamps, and takes them back; an occupied throat keeps its
// red.
TEST_F(BuiltinSection, HighlightLightsTheThroatsOfUltYagun) {
    const DataFile& f = M().Data;
    auto lampOf = [&](int sekz) {
        for (std::size_t r = f.Start(Block::Data_Sekz); f.W(r) != 0xFFFF; r += 2)
            if (f.W(r) == sekz) return static_cast<int>(f.W(r + 1));
        return 0;
    };
    struct Row {
        int station;
        std::vector<int> lit;  // lamps the highlight lights
    };
    std::vector<int> switchLamps;
    for (auto& d : M().Mas_Data_Str)
        if (d.Stanz == 2) switchLamps.insert(switchLamps.end(), d.Lamp_Obsh.begin(), d.Lamp_Obsh.end());
    const Row rows[] = {{7, {lampOf(194), lampOf(195), lampOf(204)}}, {2, switchLamps}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.station);
        ASSERT_FALSE(r.lit.empty());
        S().Nom_Vibr_Stanz = static_cast<std::uint8_t>(r.station);
        PodsvetStanz(S(), 2, 1);
        for (int l : r.lit) {
            ASSERT_NE(l, 0);
            EXPECT_EQ(M().Lamp.GetItem(l).Sost, 2) << "lamp " << l;
        }
        PodsvetStanz(S(), 0, 1);
        for (int l : r.lit) EXPECT_EQ(M().Lamp.GetItem(l).Sost, 0) << "lamp " << l;
    }
    // Another station's throat stays dark; an occupied throat stays red.
    S().Nom_Vibr_Stanz = 7;
    UstSostSekz(S(), 204, 1);
    PodsvetStanz(S(), 2, 1);
    EXPECT_EQ(M().Lamp.GetItem(lampOf(204)).Sost, 1);
    EXPECT_EQ(M().Lamp.GetItem(lampOf(50)).Sost, 0) << "Мегион's throat";
    PodsvetStanz(S(), 0, 1);
    EXPECT_EQ(M().Lamp.GetItem(lampOf(204)).Sost, 1);
    UstSostSekz(S(), 204, 0);
    S().Nom_Vibr_Stanz = 0;
}

// Every station track is named under its band as the texts name it (I, 2,
// IА, 17А): the small glyphs under each track's strip, read back, give the
// track-name routine's bare name.
TEST_F(BuiltinSection, TracksAreNamedOnThePanel) {
    Raster panel;
    ASSERT_TRUE(ReadPanel(panel));
    static const std::pair<const char*, std::array<const char*, 5>> kGlyphs[] = {
        {"0", {"###", "#.#", "#.#", "#.#", "###"}}, {"1", {".#.", "##.", ".#.", ".#.", "###"}},
        {"2", {"###", "..#", "###", "#..", "###"}}, {"3", {"###", "..#", ".##", "..#", "###"}},
        {"4", {"#.#", "#.#", "###", "..#", "..#"}}, {"5", {"###", "#..", "###", "..#", "###"}},
        {"6", {"###", "#..", "###", "#.#", "###"}}, {"7", {"###", "..#", ".#.", ".#.", ".#."}},
        {"8", {"###", "#.#", "###", "#.#", "###"}}, {"9", {"###", "#.#", "###", "..#", "###"}},
        {"I", {"###", ".#.", ".#.", ".#.", "###"}}, {"А", {".#.", "#.#", "###", "#.#", "#.#"}}};
    const DataFile& f = M().Data;
    const unsigned f0 = f.W(Block::Data_Graph_Lamp, 0);
    int named = 0;
    for (std::size_t r = f.Start(Block::Data_Put); f.W(r) != 0xFFFF; r += kPutWords) {
        const int sekz = f.W(r), lamp = f.W(r + 1), station = f.W(r + 3), code = f.W(r + 4);
        if (f.W(r + 2) == 0) continue;
        // The strip's first lamp lies one row above the band's middle; the
        // name's top is 4 rows below that middle, in the fragment's middle.
        const unsigned at = 2 + 3 * static_cast<unsigned>(lamp - static_cast<int>(f0));
        const int top = f.W(Block::Data_Graph_Lamp, at + 1) + 5;
        const int left = f.W(Block::Data_Graph_Fragm, 12 * static_cast<std::size_t>(station - 1));
        std::string read;
        for (int x = left + 60; x < left + 110; ++x) {
            bool ink = false;
            for (int y = top; y < top + 5; ++y) ink = ink || panel.At(x, y) == kPalBlack;
            if (!ink) continue;
            const char* found = "?";
            for (const auto& [text, g] : kGlyphs) {
                bool match = true;
                for (int yy = 0; yy < 5 && match; ++yy)
                    for (int xx = 0; xx < 3 && match; ++xx)
                        match = (g[static_cast<std::size_t>(yy)][xx] == '#') == (panel.At(x + xx, top + yy) == kPalBlack);
                if (match) found = text;
            }
            read += found;
            x += 3;
        }
        EXPECT_EQ(read, Put_Str(S(), code, "")) << "section " << sekz << " of station " << station;
        ++named;
    }
    EXPECT_GE(named, 60);
}

// The sounds that start-up requires and the duty officers' voices.
TEST_F(BuiltinSection, SoundFiles) {
    auto checkWave = [](const std::string& name) {
        const std::string w = ReadRunFile(name);
        ASSERT_GT(w.size(), 44u) << name;
        EXPECT_EQ(w.substr(0, 4), "RIFF") << name;
        EXPECT_EQ(w.substr(8, 8), "WAVEfmt ") << name;
        EXPECT_EQ(static_cast<unsigned char>(w[20]), 1u) << name << " is PCM";
        const std::uint32_t data = static_cast<unsigned char>(w[40]) | static_cast<unsigned char>(w[41]) << 8 |
                                   static_cast<unsigned char>(w[42]) << 16 | static_cast<std::uint32_t>(static_cast<unsigned char>(w[43])) << 24;
        EXPECT_EQ(data + 44u, w.size()) << name;
        EXPECT_GT(data, 2000u) << name << " is audible";
    };
    for (const char* name : {"Sound/Ring.wav", "Sound/Msg.wav", "Sound/Err.wav"}) checkWave(name);
    int voices = 0;
    for (int n = 1; n <= 14; ++n) {
        const int golos = M().Stanz.GetItem(n).Golos;
        if (golos == 0) continue;
        char folder[64];
        std::snprintf(folder, sizeof folder, "Sound/%02d/%s/disp1.wav", n, golos == 1 ? "woman" : "man");
        checkWave(folder);
        ++voices;
    }
    EXPECT_GE(voices, 1);
}

// The timetable threads and the plan rows refer to what exists.
TEST_F(BuiltinSection, TimetableAndPlanFitTheSection) {
    const DataFile& f = M().Data;
    std::set<int> timetabled;
    struct Blk {
        Block b;
        int parity;  // 0 even, 1 odd numbers
        bool passenger;
    };
    for (Blk blk : {Blk{Block::Data_Graf_Pass_Ch, 0, true}, Blk{Block::Data_Graf_Pass_N, 1, true},
                    Blk{Block::Data_Graf_Gruz_Ch, 0, false}, Blk{Block::Data_Graf_Gruz_N, 1, false}}) {
        std::size_t r = f.Start(blk.b);
        int threads = 0;
        while (f.W(r) != 0xFFFF && r < f.Start(Block::Data_Plan_Form)) {
            const int term = f.W(r + 4);
            std::string what = "thread " + std::to_string(f.W(r));
            for (int i = 0; i < 4; ++i)
                if (const int n = f.W(r + i); n != 0) {
                    EXPECT_EQ(n % 2, blk.parity) << what << ": number " << n << " in the wrong block";
                    const bool pass = n < 950 || (n > 6000 && n < 7500) || (n >= 950 && n <= 999);
                    EXPECT_EQ(pass, blk.passenger) << what << ": number " << n << " in the wrong block";
                    timetabled.insert(n);
                }
            EXPECT_GE(term, 1) << what;
            EXPECT_LE(term, 14) << what;
            r += 7;
            int prev = 0, stops = 0;
            for (;; r += 3, ++stops) {
                const int st = f.W(r), arr = f.W(r + 1), dep = f.W(r + 2);
                EXPECT_TRUE(st >= 1 && st <= 14) << what << ": station " << st;
                EXPECT_TRUE(arr % 100 < 60 && arr / 100 < 24 && dep % 100 < 60 && dep / 100 < 24) << what;
                // Consecutive stops are neighbours along the line or over the branch.
                if (prev != 0) {
                    const bool neighbours = std::abs(st - prev) == 1 && st <= 12 && prev <= 12;
                    const bool branch = (prev == 7 && st == 13) || (prev == 13 && st == 7) ||
                                        (prev == 13 && st == 14) || (prev == 14 && st == 13);
                    EXPECT_TRUE(neighbours || branch) << what << ": " << prev << " to " << st;
                }
                prev = st;
                if (st == term || stops > 20) break;
            }
            r += 3;
            ++threads;
        }
        EXPECT_EQ(f.W(r), 0xFFFF) << "timetable block ends before the plan";
        EXPECT_GT(threads, 0);
    }
    const std::size_t queues = M().Ocheredi.size();
    int rows = 0;
    std::set<int> origins;
    for (std::size_t r = f.Start(Block::Data_Plan_Form); f.W(r) != 0xFFFF; ++rows) {
        const int number = f.W(r + 1), from = f.W(r + 3), first = f.W(r + 7), last = f.W(r + 8), period = f.W(r + 9);
        const std::string what = "plan row of train " + std::to_string(number);
        EXPECT_LT(f.W(r + 2), queues) << what;
        EXPECT_EQ(first == 0, last == 0) << what << ": a period needs both dates";
        EXPECT_FALSE(first != 0 && period == 3) << what << ": a period and listed dates";
        EXPECT_LE(period, 4) << what;
        if (from != 0) { EXPECT_TRUE(timetabled.count(from)) << what << ": turned from a train without a thread"; }
        const bool passenger = number < 950 || (number > 6000 && number < 7500) || (number >= 950 && number <= 999);
        if (passenger) { EXPECT_TRUE(timetabled.count(number)) << what << " has no timetable thread"; }
        EXPECT_LT(f.W(r + 4), M().Data.Mas_Stanz_Name.size() + 1) << what << ": origin without a name";
        EXPECT_LT(f.W(r + 5), M().Data.Mas_Stanz_Name.size() + 1) << what << ": destination without a name";
        origins.insert(f.W(r + 4));
        r += period == 0 ? 10 : 11 + f.W(r + 10);
        ASSERT_LT(r, f.Start(Block::Data_Stanz_Name)) << "the plan ends before the names";
    }
    EXPECT_GT(rows, 0);
    for (int o : {15, 18, 31}) EXPECT_TRUE(origins.count(o)) << "a plan row from origin " << o;
}

// The approach report's forms follow the queues' kinds.  At Сургут a
// train formed there (origin 12) enters on 311 standing and is put on a
// track by the duty officer, any other comes in over 312 from the
// approach: queue 2 is local formation (form 91), queue 3 an approach
// (form 92).  At Нижневартовск-I the duty officer puts every train of both
// queues on a track from the dead ends ("выставляю"), as at Сургут's 311:
// both are local formation.  The branch's queue is an approach.  No train
// formed at a station waits in an approach queue of that station: not the
// plan's rows that can be queued (those not turned from a train that ends
// on the section), nor random formation's.
TEST_F(BuiltinSection, QueuesAreOfTheirKind) {
    const std::pair<int, int> kinds[] = {{0, 2}, {1, 2}, {2, 2}, {3, 1}, {5, 1}};
    for (auto [queue, kind] : kinds) EXPECT_EQ(M().Ocheredi[static_cast<std::size_t>(queue)].Tip_Ocheredi, kind) << "queue " << queue;

    struct Vhod {
        std::string what;
        int queue, origin;
    };
    std::vector<Vhod> vhody = {{"random formation, draw 1", 1, 1}, {"random formation, draws 2 and 4", 3, 19}};
    for (int o : {14, 15, 17, 18}) vhody.push_back({"random formation, draw 3 from " + std::to_string(o), 5, o});
    std::map<int, int> nazn;  // train -> destination
    std::vector<TRec_Data_Plan_Form> rows;
    PlanWalker pw(M().Data);
    TRec_Data_Plan_Form row;
    while (pw.Next(row) == PlanShag::Zapis) {
        rows.push_back(row);
        nazn[row.Nomer] = row.St_Nazn;
    }
    for (const TRec_Data_Plan_Form& r : rows) {
        const bool vyhodit = r.Oborot == 0 || !nazn.count(r.Oborot) || nazn[r.Oborot] > 14;
        if (vyhodit) vhody.push_back({"plan row of train " + std::to_string(r.Nomer), r.Ochered, r.St_Otpr});
    }
    for (const Vhod& v : vhody) {
        ASSERT_LT(static_cast<std::size_t>(v.queue), M().Ocheredi.size()) << v.what;
        const TOchered_Form& q = M().Ocheredi[static_cast<std::size_t>(v.queue)];
        if (q.Tip_Ocheredi == 1) {
            EXPECT_NE(v.origin, q.Stanz) << v.what << ": formed at station " << int{q.Stanz} << ", in its approach queue "
                                         << v.queue;
        }
    }
}

}  // namespace
}  // namespace railway

#include "railway/interlocking/indication.h"
#include "railway/interlocking/interlocking.h"
#include "railway/step.h"

namespace railway {
namespace {

// The boxes of a run on the built-in section, recorded; a duty officer's
// Yes/No question is answered No (these runs set their own routes), any
// other box OK.
class OknaLinii final : public IDialogs {
public:
    std::vector<BoxRequest> shown;
    bool Show(const BoxRequest& b) override {
        shown.push_back(b);
        return b.buttons != BoxButtons::YesNo;
    }
};

// The built-in section with a running clock, after its first second.
struct BuiltinLine {
    OknaLinii dialogs;
    Sim sim;
    bool ok = false;
    BuiltinLine() {
        sim.S.dialogs = &dialogs;
        // The duty officers' arrival and departure reports are not what these
        // runs look at: every box they show is a fault.
        sim.CheckBox_Dokl = false;
        // These runs drive trains of their own: the plan queues none.
        sim.PlanOcheredi = nullptr;
        static const std::string bytes = ReadRunFile("data.dat");
        ok = LoadSectionText(sim, bytes);
        StartClock(sim);
        Seconds(1);
    }
    void Seconds(int n) {
        for (int i = 0; i < 10 * n; ++i) Takt(sim);
    }
    // Where a run sets its routes from the keypad at a staffed station, the
    // duty officer reports the train standing before the closed signal ready
    // to leave (and asks whether to send it, answered No): the first box of
    // any other kind is the fault; empty when none.
    std::string Lishnee() const {
        for (const BoxRequest& b : dialogs.shown)
            if (b.text.find("к отправлению готов.") == std::string::npos) return b.text;
        return {};
    }
};

// Every train route of the keypad, entered at its station, is set by the
// interlocking: switches thrown, sections locked and the signal green.
TEST(BuiltinSectionRoutes, EveryTrainRouteIsSet) {
    BuiltinLine probe;
    ASSERT_TRUE(probe.ok);
    const DataFile& f = probe.sim.M.Data;
    struct Route {
        int station, from, to;
    };
    std::vector<Route> routes;
    std::size_t r = f.Start(Block::Data_Marsh_P);
    for (int station = 1; station <= 14; ++station) {
        const int m = f.W(r), count = f.W(r + 1);
        r += 2;
        for (int i = 0; i < count; ++i, r += 6 + static_cast<std::size_t>(m)) routes.push_back({station, f.W(r), f.W(r + 1)});
    }
    ASSERT_FALSE(routes.empty());
    for (const Route& rt : routes) {
        const std::string what = "station " + std::to_string(rt.station) + " route " + std::to_string(rt.from) + "-" +
                                 std::to_string(rt.to);
        BuiltinLine l;
        VibrStanz(l.sim, rt.station);
        NajatieKnopki(l.sim, rt.from);
        NajatieKnopki(l.sim, rt.to);
        l.Seconds(12);
        const auto rec = NaitiMarsh(l.sim, rt.station, rt.from, rt.to, kMarshPoezd);
        ASSERT_TRUE(rec.has_value()) << what;
        const int signal = SvetoforMarsh(l.sim, *rec);
        EXPECT_EQ(l.sim.M.Lamp.GetItem(signal).Sost, 3) << what << ": signal " << signal << " is not green";
        std::vector<int> sections;
        EXPECT_TRUE(ObhodMarsh(l.sim, *rec, [&](int s) { sections.push_back(s); })) << what;
        for (int s : sections) EXPECT_EQ(l.sim.M.Sekziya.GetItem(s).Sost, 2) << what << ": section " << s << " not locked";
        // A train standing at the start may go: the way behind the signal is set for it.
        const int start = MarshWord(l.sim, *rec, kMarshNach), dir = NaprMarsh(rt.from);
        EXPECT_TRUE(ProvSvetofor(l.sim, start, 0, dir)) << what << ": the signal is not open for section " << start;
        ASSERT_EQ(l.sim.M.Ust_Marsh.size(), 1u) << what;
        EXPECT_TRUE(l.sim.M.Komandi.empty()) << what;
        EXPECT_TRUE(l.dialogs.shown.empty()) << what;
    }
}

// A through run on the main track (11 then 41, and back) sets both halves.
TEST(BuiltinSectionRoutes, ThroughRunsOnTheMainTrack) {
    for (int station : {2, 4, 6, 8, 9, 10, 11})
        for (auto [k1, k2] : {std::pair{11, 41}, std::pair{41, 11}}) {
            BuiltinLine l;
            ASSERT_TRUE(l.ok);
            VibrStanz(l.sim, station);
            NajatieKnopki(l.sim, k1);
            NajatieKnopki(l.sim, k2);
            l.Seconds(12);
            EXPECT_EQ(l.sim.M.Ust_Marsh.size(), 2u) << "station " << station << " " << k1 << "-" << k2;
            EXPECT_TRUE(l.sim.M.Komandi.empty()) << "station " << station << " " << k1 << "-" << k2;
        }
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// Every station with a duty officer can take every kind of train on some
// track: freight (category 1 or 3), passenger (2 or 3), suburban (4, else 2
// or 3), light engine (0 to 4); Лангепас also its shunting engine (0 or 1,
// else 2 to 5).  Нижневартовск-I on both its sides.
TEST_F(BuiltinSection, EveryKindHasATrackAtTheStaffedStations) {
    const std::map<int, std::vector<std::set<int>>> kinds = {
        {1, {{1, 3}}}, {2, {{2, 3}}}, {3, {{4}, {2, 3}}}, {4, {{0, 1, 2, 3, 4}}}, {5, {{0, 1}, {2, 3, 4, 5}}}};
    struct Place {
        int station;
        int filter;  // 0 any track, 1 codes above 100, 2 codes below 100
        std::vector<int> kinds;
    };
    const Place places[] = {{1, 1, {2, 3, 4}}, {1, 2, {1, 4}}, {3, 0, {1, 2, 3, 4}}, {5, 0, {1, 2, 3, 4, 5}},
                            {7, 0, {1, 2, 3, 4}}, {12, 0, {1, 2, 3, 4}}};
    const DataFile& f = M().Data;
    for (const Place& p : places)
        for (int kind : p.kinds) {
            bool found = false;
            for (const auto& tryCats : kinds.at(kind))
                for (std::size_t r = f.Start(Block::Data_Put); f.W(r) != 0xFFFF; r += kPutWords) {
                    const int code = f.W(r + kPutKod), cat = f.W(r + kPutKategoriya);
                    if (f.W(r + kPutStanz) != p.station || cat == kPutNoTrackRow) continue;
                    if ((p.filter == 1 && code <= 100) || (p.filter == 2 && code >= 100)) continue;
                    found = found || tryCats.count(cat) != 0;
                }
            EXPECT_TRUE(found) << "station " << p.station << " (filter " << p.filter << ") has no track for kind " << kind;
        }
}

// The timetable keeps to what the line allows: between two consecutive
// entries of a thread no train would have to run faster than 80 km/h.
TEST_F(BuiltinSection, TimetableRunsAtMost80KmH) {
    const Joints j = WalkKilometres(S());
    // A station's place: the direction 1 end of its first track.
    // The station tracks first; the branch's stations have only rows that
    // are none (no band on the graph sheets).
    std::map<int, long> place;
    for (int n = 1; n <= 14; ++n) {
        const auto tracks = TracksOf(M(), n);
        for (bool lyuboi : {false, true}) {
            for (auto [code, sec] : tracks) {
                if (!lyuboi && Stanz_Put_Sekz(M(), sec, 1) != n) continue;  // no station track
                const long at = j.At(SledSekz(S(), sec, 1), sec);
                if (at >= 0) {
                    place[n] = at;
                    break;
                }
            }
            if (place.count(n)) break;
        }
        ASSERT_TRUE(place.count(n)) << "station " << n;
    }
    const DataFile& f = M().Data;
    auto minutes = [](int hhmm) { return hhmm / 100 * 60 + hhmm % 100; };
    for (Block b : {Block::Data_Graf_Pass_Ch, Block::Data_Graf_Pass_N, Block::Data_Graf_Gruz_Ch, Block::Data_Graf_Gruz_N})
        for (std::size_t r = f.Start(b); f.W(r) != 0xFFFF;) {
            const int number = f.W(r), term = f.W(r + 4);
            r += 7;
            int prevSt = 0, prevDep = 0;
            for (int guard = 0; guard < 20; ++guard, r += 3) {
                const int st = f.W(r), arr = f.W(r + 1), dep = f.W(r + 2);
                const int reach = minutes(arr != 0 ? arr : dep);
                if (prevSt != 0) {
                    const int run = (reach - prevDep + 1440) % 1440;
                    const long dm = std::labs(place[st] - place[prevSt]);
                    // 80 km/h is 1333 m a minute.
                    EXPECT_GE(run * 13333L, dm) << "train " << number << " from " << prevSt << " to " << st << ": " << run
                                                << " minutes for " << dm / 10 << " m";
                    // A stop lasts less than three hours (arrival and departure not swapped).
                    if (arr != 0) { EXPECT_LE((minutes(dep) - reach + 1440) % 1440, 180) << "train " << number << " at " << st; }
                }
                prevSt = st;
                prevDep = minutes(dep);
                if (st == term) break;
            }
            r += 3;
        }
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// No lamp shows two different things (signals may be shared by several
// tracks of one throat, as the automation lights one lamp for them).
TEST_F(BuiltinSection, EveryLampHasOneUse) {
    std::map<unsigned, std::string> use;
    auto claim = [&](unsigned lamp, const std::string& what) {
        if (lamp == 0) return;
        auto [it, fresh] = use.emplace(lamp, what);
        if (!fresh && it->second != what) ADD_FAILURE() << "lamp " << lamp << " is " << it->second << " and " << what;
    };
    for (unsigned n = 1; n <= 14; ++n)
        for (unsigned k = 0; k < 8; ++k) claim(8 * (n - 1) + k, "station " + std::to_string(n) + "'s own lamp");
    const DataFile& f = M().Data;
    for (int n = 0; n < 14; ++n)
        for (int w : {9, 10}) claim(f.W(Block::Data_Graph_Fragm, 12 * n + w), "a permission lamp");
    for (std::size_t k = 1; k < M().Pereg.Count(); ++k) {
        const auto& p = M().Pereg.GetItem(k);
        for (unsigned l = p.Lamp_Perv; l <= p.Lamp_Posl; ++l) claim(l, "a block lamp of stretch " + std::to_string(k));
        for (unsigned l : {p.Lamp_Napr0 + 0u, p.Lamp_Napr0 + 1u, p.Lamp_Napr1 + 0u, p.Lamp_Napr1 + 1u})
            claim(l, "an arrow of stretch " + std::to_string(k));
    }
    for (std::size_t r = f.Start(Block::Data_Put); f.W(r) != 0xFFFF; r += kPutWords)
        for (unsigned l = f.W(r + 1); l < f.W(r + 1) + f.W(r + 2); ++l) claim(l, "the strip of section " + std::to_string(f.W(r)));
    for (std::size_t r = f.Start(Block::Data_Sekz); f.W(r) != 0xFFFF; r += 2)
        claim(f.W(r + 1), "the lamp of section " + std::to_string(f.W(r)));
    for (auto& d : M().Mas_Data_Str)
        for (auto* v : {&d.Lamp_Obsh, &d.Lamp_Plus, &d.Lamp_Minus})
            for (unsigned l : *v) claim(l, "a lamp of switch section " + std::to_string(d.Sekz));
    for (std::size_t r = f.Start(Block::Data_Mig_Lamp); f.W(r) != 0xFFFF; ++r) claim(f.W(r), "a route key lamp");
    for (int s : UsedSections(M()))
        for (unsigned k : {kSlSignal0, kSlSignal1}) claim(SlSekz(M(), s, k), "a signal");
    for (std::size_t r = f.Start(Block::Data_Zakr_Sv); f.W(r) != 0xFFFF; r += 2) claim(f.W(r), "a signal");
}

}  // namespace
}  // namespace railway

#include "railway/state/clock.h"
#include "railway/timetable/plan.h"
#include "railway/timetable/timetable.h"
#include "railway/model/train_kind.h"

#include "train_fixture.h"

namespace railway {
namespace {

// The program's own timetable and plan readers take the blocks as written:
// every block ends, every thread's scheduled times are found by the
// stop-time look-up, every plan row runs on some day of the year without a
// data error.  A light engine's thread stands among the freight threads,
// where the normative graph colours the numbers 4301 to 4399; the look-up
// gives light engines the stations' own stops, not the thread's.
TEST_F(BuiltinSection, TimetableAndPlanReadByTheProgram) {
    const DataFile& f = M().Data;
    EXPECT_TRUE(ProvKonecGrafov(f));
    for (Block b : {Block::Data_Graf_Pass_Ch, Block::Data_Graf_Pass_N, Block::Data_Graf_Gruz_Ch, Block::Data_Graf_Gruz_N}) {
        GrafWalker w(f, b);
        TRec_Data_Graf rec;
        while (w.Next(rec) == GrafShag::Zapis)
            for (int number : rec.Nomera) {
                if (number == 0) continue;
                const int kind = Vid_Po_Nomeru(number);
                if (kind == 4) {
                    EXPECT_EQ(BlokGrafa(1, number), b) << "light engine " << number;
                    continue;
                }
                EXPECT_EQ(BlokGrafa(kind, number), b) << "train " << number;
                for (std::size_t k = 0; k < rec.Kol_Ostanovok; ++k) {
                    const GrafOstanovka o = rec.Ostanovka(f, k);
                    EXPECT_EQ(Vremya_Stoyanki(S(), o.Stanz, kind, number, 1), MinutyHHMM(o.Prib ? o.Prib : o.Otpr))
                        << "train " << number << " at station " << o.Stanz;
                }
            }
        EXPECT_EQ(w.Last(), GrafShag::Konec);
    }
    PlanWalker pw(f);
    TRec_Data_Plan_Form row;
    const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    while (pw.Next(row) == PlanShag::Zapis) {
        int days = 0;
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= monthDays[m - 1]; ++d) days += Prov_Kurs(S(), row, d * 100 + m) ? 1 : 0;
        EXPECT_GT(days, 0) << "train " << row.Nomer << " never runs";
    }
    EXPECT_EQ(pw.Last(), PlanShag::Konec);
    EXPECT_TRUE(dialogs_->shown.empty()) << Messages();
}

// A train whose run ends at Мегион, Лангепас or Ульт-Ягун has its
// locomotive uncoupled there, and only Лангепас's shunting engine takes cars
// of the even direction away again: every such run of the plan is an even
// one ending at Лангепас (at least one, the shunting engine's work), so
// that no cars are left for good.
TEST_F(BuiltinSection, RunsEndOnlyWhereTheCarsAreTakenAway) {
    const DataFile& f = M().Data;
    int v_langepas = 0;
    PlanWalker pw(f);
    TRec_Data_Plan_Form row;
    while (pw.Next(row) == PlanShag::Zapis) {
        const int nazn = row.St_Nazn;
        if (nazn != 3 && nazn != 5 && nazn != 7) continue;
        EXPECT_EQ(nazn, 5) << "train " << row.Nomer << " ends at station " << nazn;
        EXPECT_EQ(row.Nomer % 2, 0) << "train " << row.Nomer << " ends at Лангепас in the odd direction";
        v_langepas += nazn == 5;
    }
    EXPECT_GE(v_langepas, 1) << "no train of the plan ends at Лангепас";
}

// A freight train that arrives on time at a station where its thread stops
// (not its origin or destination) stands no longer than its thread's stop
// there, whatever the station's standard freight stop draws: the stop-time
// look-up gives 70 to 75 minutes to a scheduled stop shorter than that
// draw, so every such stop of the timetable is at least the longest draw.
// A light engine's thread among them is held to the light engines' own
// stop, 5 to 10 minutes wherever freight trains stop.
TEST_F(BuiltinSection, FreightStopsOfTheTimetableAgreeWithTheStationRule) {
    const DataFile& f = M().Data;
    IRandom* bylo = S().S.random;
    int ostanovok = 0;
    for (int sluchai : {0, 20}) {
        testing::FixedRandom rnd(sluchai);
        S().S.random = &rnd;
        for (Block b : {Block::Data_Graf_Gruz_Ch, Block::Data_Graf_Gruz_N}) {
            GrafWalker w(f, b);
            TRec_Data_Graf rec;
            while (w.Next(rec) == GrafShag::Zapis)
                for (int nomer : rec.Nomera) {
                    if (nomer == 0) continue;
                    const int vid = Vid_Po_Nomeru(nomer) == 4 ? 4 : 1;
                    TRec_Poezd& t = M().Poezd.Add(std::make_unique<TRec_Poezd>());
                    t.Vid = static_cast<std::uint8_t>(vid);
                    t.Nomer = static_cast<std::uint16_t>(nomer);
                    t.St_Otpr = static_cast<std::uint8_t>(rec.Ostanovka(f, 0).Stanz);
                    t.St_Nazn = static_cast<std::uint8_t>(rec.Konech_Stanz);
                    for (std::size_t k = 1; k + 1 < rec.Kol_Ostanovok; ++k) {
                        const GrafOstanovka o = rec.Ostanovka(f, k);
                        if (o.Prib == 0) continue;
                        const int prib = MinutyHHMM(o.Prib);
                        const int po_grafiku = (MinutyHHMM(o.Otpr) - prib + 1440) % 1440;
                        UstVremya(S().Clock, prib / 60, prib % 60, 0, 0);
                        EXPECT_LE(Vremya_Stoyanki(S(), o.Stanz, vid, nomer, 0), po_grafiku)
                            << "train " << nomer << " at station " << o.Stanz << " (scheduled " << po_grafiku
                            << " min, draw " << sluchai << ")";
                        ++ostanovok;
                    }
                    M().Poezd.Delete(M().Poezd.Count() - 1);
                }
        }
    }
    S().S.random = bylo;
    EXPECT_GT(ostanovok, 0) << "no freight thread stops on its way";
    EXPECT_TRUE(dialogs_->shown.empty()) << Messages();
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// The reception calls of the station automation, slot by slot (throat
// section a, entry section b, group byte g, stretch c, entry signal d), fit
// the track: d stands at the end of the section before b, a follows b
// inwards (or is b), a's selector inwards is group g and leads to the
// station's tracks, and the stretch ends at the section before b.
TEST_F(BuiltinSection, ReceptionCallsFitTheTrack) {
    struct Call {
        int slot, a, b, g, c, d;
    };
    const Call calls[] = {{6, 14, 14, 10, 0, 605},  {7, 16, 16, 8, 0, 607},    {0, 9, 8, 0, 1, 270},
                          {0, 16, 8, 9, 1, 270},    {8, 50, 71, 11, 2, 288},   {9, 51, 78, 12, 3, 289},
                          {10, 112, 111, 14, 4, 298}, {11, 128, 136, 15, 5, 299}, {1, 194, 183, 1, 6, 308},
                          {2, 195, 184, 2, 12, 312}, {3, 204, 193, 3, 7, 309}, {4, 309, 300, 4, 11, 344},
                          {5, 310, 310, 5, 0, 611}};
    for (const Call& k : calls) {
        const std::string what = "slot " + std::to_string(k.slot) + " call (" + std::to_string(k.a) + ", " +
                                 std::to_string(k.b) + ")";
        const int n = M().Zadan_DSP.GetItem(k.slot).Napr;  // trains come in in direction 1 - n
        const int in = 1 - n, out = n;
        Reset();
        if (k.slot == 7) M().Osob_Sost[9] = 104;  // the automation names the dead end 15 first
        if (k.slot == 5) M().Osob_Sost[7] = 1;    // and Сургут's arrival track 311
        const int before = SledSekz(S(), k.b, out);  // the section in front of the entry signal
        ASSERT_NE(before, 0) << what;
        EXPECT_EQ(SvetoforSekz(S(), before, in), k.d) << what << ": entry signal";
        EXPECT_EQ(SledSekz(S(), before, in), k.b) << what;
        if (k.a != k.b && k.slot != 0) { EXPECT_EQ(SledSekz(S(), k.b, in), k.a) << what; }
        EXPECT_EQ(SlSekz(M(), k.a, in == 0 ? kSlSelector0 : kSlSelector1), 100u + k.g) << what << ": group byte";
        if (k.c != 0) {
            const auto& p = M().Pereg.GetItem(k.c);
            EXPECT_EQ(before, n == 1 ? p.Sekz_Perv : p.Sekz_Posl) << what << ": the stretch's near end";
        }
        // The group leads to tracks of the slot's station.
        bool any = false;
        for (auto [code, sec] : TracksOf(M(), M().Zadan_DSP.GetItem(k.slot).Stanz)) {
            bool back = false;
            for (const Step& w : Ways(S(), sec, out, 0)) back = back || w.next == k.a;
            M().Osob_Sost[k.g] = static_cast<std::uint8_t>(code);  // Ways leaves the special states at 0
            if (back) {
                EXPECT_EQ(SledSekz(S(), k.a, in), sec) << what << ": track " << code;
                any = true;
            }
        }
        Reset();
        EXPECT_TRUE(any) << what << " leads to no track";
    }
    // Station 1's long tracks are reached over track I and the joint 16.
    M().Osob_Sost[0] = 1;
    M().Osob_Sost[9] = 102;
    EXPECT_EQ(SledSekz(S(), 9, 0), 1);
    EXPECT_EQ(SledSekz(S(), 1, 0), 16);
    EXPECT_EQ(SledSekz(S(), 16, 0), 11);
    Reset();
    EXPECT_TRUE(dialogs_->shown.empty()) << Messages();
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// The departures that the automation sets from a throat slot with a stretch:
// from every track that the throat serves, the exit signal, the section e
// behind it with the slot's group byte, and on over the section h before the
// stretch onto its near end f.
TEST_F(BuiltinSection, DepartureCallsFitTheTrack) {
    struct Slot {
        int slot, g;
    };
    const Slot slots[] = {{0, 0}, {8, 11}, {9, 12}, {10, 14}, {11, 15}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    for (const Slot& k : slots) {
        const auto& z = M().Zadan_DSP.GetItem(k.slot);
        const int n = z.Napr;
        const auto& p = M().Pereg.GetItem(z.Pereg);
        const int f = n == 1 ? p.Sekz_Perv : p.Sekz_Posl;
        const int h = SledSekz(S(), f, 1 - n);
        int tracks = 0;
        for (auto [code, t] : TracksOf(M(), z.Stanz)) {
            if (Stanz_Put_Sekz(M(), t, 1) == 0) continue;  // no station track
            int e = SledSekz(S(), t, n);
            if (z.Stanz == 7 && n == 0) e = z.Pereg == 6 ? 194 : 195;  // station 7's exits are fixed
            const unsigned sel = SlSekz(M(), e, n == 1 ? kSlSelector0 : kSlSelector1);
            if (sel != 100u + k.g) continue;  // a track that this throat does not serve
            ++tracks;
            const std::string what = "slot " + std::to_string(k.slot) + " track " + std::to_string(code);
            if (!(z.Stanz == 7 && n == 0)) { EXPECT_NE(SvetoforSekz(S(), t, n), 0) << what << ": exit signal"; }
            EXPECT_EQ(SledSekz(S(), e, n), h) << what;
            EXPECT_EQ(SledSekz(S(), h, n), f) << what;
        }
        EXPECT_GT(tracks, 0) << "slot " << k.slot << " serves no track";
    }
    EXPECT_TRUE(dialogs_->shown.empty()) << Messages();
}

}  // namespace
}  // namespace railway

#include "train_fixture.h"

namespace railway {
namespace {

// A long freight train runs the built-in section from Вач - Ягун over
// Сурмятин, Почекуйка and Силинский on keypad routes and comes to a stand
// before Сургут's closed entry signal, with its sections, length and
// position consistent all the way and no message.
TEST(BuiltinSectionRun, FreightTrainOverThePassingStations) {
    BuiltinLine l;
    ASSERT_TRUE(l.ok);
    testing::ZapisGrafikov grafiki;
    l.sim.S.graphs = &grafiki;
    std::vector<int> line = {214, 216};
    for (int s = 217; s <= 224; ++s) line.push_back(s);
    line.insert(line.end(), {225, 226, 228});
    for (int s = 229; s <= 236; ++s) line.push_back(s);
    line.insert(line.end(), {237, 238, 240});
    for (int s = 241; s <= 248; ++s) line.push_back(s);
    line.insert(line.end(), {249, 250, 252});
    for (int s = 290; s <= 299; ++s) line.push_back(s);
    testing::ProverkaSostoyaniya proverka(l.sim, line);

    testing::NovyiPoezd n;
    n.vid = 1;
    n.nomer = 2001;
    n.sostav = 71;
    n.napr = 1;
    n.sekz = 214;  // track I of Вач - Ягун, km 739.450 - 740.500
    n.do_konca = 30;
    n.polog = 7394500 + 30;
    n.st_otpr = 1;
    n.st_nazn = 12;
    TRec_Poezd& t = testing::PostavitPoezd(l.sim, n);
    ASSERT_EQ(proverka.Proverit(), "");
    auto route = [&](int station, int k1, int k2) {
        VibrStanz(l.sim, station);
        NajatieKnopki(l.sim, k1);
        NajatieKnopki(l.sim, k2);
    };
    route(8, 31, 41);
    for (int station : {9, 10, 11}) route(station, 11, 41);

    bool stood = false;
    long long step = 0;
    for (; step < 100000 && !stood; ++step) {
        Takt(l.sim);
        ASSERT_TRUE(l.dialogs.shown.empty()) << "step " << step << ": " << l.dialogs.shown.front().text;
        if (step % 10 == 0) { ASSERT_EQ(proverka.Proverit(), "") << "step " << step; }
        // The selection lapses after 20 s: the routes ahead are set again as the train comes.
        stood = t.Sekz_Gol == 299 && t.Skor == 0 && t.Stoyanka > 30;
    }
    ASSERT_TRUE(stood) << "the train stands at section " << t.Sekz_Gol << ", " << t.Do_Konca_Gol << " dm from its end";
    // About 40 km at up to 80 km/h: half an hour at least.
    EXPECT_GT(step, 18000) << "the train arrived too soon";
    EXPECT_EQ(t.Polog, 6991500 + t.Do_Konca_Gol) << "299 ends at km 699.15";
    EXPECT_LT(t.Do_Konca_Gol, 2000) << "stopped far from the entry signal";
    EXPECT_EQ(l.sim.M.Lamp.GetItem(344).Sost, 0) << "Сургут's entry signal stays closed";

    // Received on Сургут's track 104 the way the automation sets it (group
    // byte 4, entry signal green), the train runs in and stands before the
    // closed exit signal; on the way the movement step's kilometre check of
    // Сургут's tracks (km 697.78) holds.
    l.sim.M.Osob_Sost[4] = 104;
    UstLamp(l.sim, 344, 3);
    stood = false;
    for (step = 0; step < 20000 && !stood; ++step) {
        Takt(l.sim);
        ASSERT_TRUE(l.dialogs.shown.empty()) << "step " << step << ": " << l.dialogs.shown.front().text;
        stood = t.Sekz_Gol == 303 && t.Skor == 0 && t.Stoyanka > 30;
    }
    ASSERT_TRUE(stood) << "the train stands at section " << t.Sekz_Gol;
    EXPECT_EQ(t.Sekz_Hv, 303) << "the whole train on the track";
    EXPECT_EQ(t.Polog, 6977800 + t.Do_Konca_Gol);
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// The longest train leaves the section over each exit the way the terminal
// automation sends it (special states set, exit sections locked, signal
// green): it runs wholly into the exit section, stops short of its end and
// is taken off the line, with no message.
TEST(BuiltinSectionRun, TheLongestTrainLeavesOverEveryExit) {
    struct Exit {
        const char* what;
        int track, napr, number;
        std::int32_t polog;  // head 30 dm before the track's end
        std::vector<std::pair<int, int>> states;  // special state byte, value
        std::vector<int> lock;
        int signal;
        std::vector<std::pair<int, int>> switches = {};  // switch, position
    };
    const Exit exits[] = {
        {"Нижневартовск-I near dead end 15", 3, 0, 2002, 9141000 - 30, {{8, 3}, {9, 104}}, {16, 15}, 608},
        {"Нижневартовск-I far dead end 19", 11, 0, 2002, 9153000 - 30, {{10, 102}}, {14, 19}, 606},
        {"Сургут over 313", 304, 1, 2001, 6977800 + 30, {{6, 102}}, {313}, 612},
        {"Сургут over 314", 303, 1, 2001, 6977800 + 30, {{5, 104}, {7, 3}}, {310, 314}, 610},
        {"the branch over 378, from Ингуягун's track 2", 321, 0, 2002, 7853600 - 30, {}, {320, 319, 374}, 614, {{25, 1}}},
    };
    for (const Exit& e : exits) {
        BuiltinLine l;
        ASSERT_TRUE(l.ok);
        testing::ZapisGrafikov grafiki;
        l.sim.S.graphs = &grafiki;
        testing::NovyiPoezd n;
        n.vid = 1;
        n.nomer = e.number;
        n.sostav = 71;
        n.napr = e.napr;
        n.sekz = e.track;
        n.do_konca = 30;
        n.polog = e.polog;
        n.st_otpr = 12;
        n.st_nazn = 1;
        // The terminals' freight stop is not what this run looks at: the
        // train goes as soon as its route is set.
        for (int st : {1, 12}) l.sim.M.Stanz.GetItem(st).Stoyanka_Gruz = 0;
        testing::PostavitPoezd(l.sim, n);
        for (auto [byte, v] : e.states) l.sim.M.Osob_Sost[byte] = static_cast<std::uint8_t>(v);
        for (auto [k, pos] : e.switches) l.sim.M.Strel.GetItem(k).Polojenie = static_cast<std::uint8_t>(pos);
        for (int s : e.lock) UstSostSekz(l.sim, s, 4);
        UstLamp(l.sim, e.signal, 3);
        long long step = 0;
        for (; step < 40000 && l.sim.M.Poezd.Count() > 0; ++step) {
            Takt(l.sim);
            ASSERT_TRUE(l.dialogs.shown.empty()) << e.what << ", step " << step << ": " << l.dialogs.shown.front().text;
        }
        EXPECT_EQ(l.sim.M.Poezd.Count(), 0u) << e.what << ": the train did not leave the line";
    }
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// A shunting route entered at Нижневартовск-I while a departing train is
// still in the throat would turn the throat's group (special-state byte 0)
// to its own track under the train.  The route waits until the train has
// left every section it names, and only then turns the group and opens.
TEST(BuiltinSectionRun, AShuntingRouteWaitsUntilTheThroatIsClear) {
    BuiltinLine l;
    ASSERT_TRUE(l.ok);
    testing::ZapisGrafikov grafiki;
    l.sim.S.graphs = &grafiki;
    testing::NovyiPoezd n;
    n.vid = 1;
    n.nomer = 2003;
    n.sostav = 56;
    n.napr = 1;
    n.sekz = 2;  // track 2
    n.do_konca = 30;
    n.polog = 9131000 + 30;
    n.st_otpr = 1;
    n.st_nazn = 12;
    testing::PostavitPoezd(l.sim, n);
    TRec_Poezd& t = l.sim.M.Poezd.GetItem(0);
    VibrStanz(l.sim, 1);
    NajatieKnopki(l.sim, 32);
    NajatieKnopki(l.sim, 41);
    bool entered = false;
    const auto shunting = NaitiMarsh(l.sim, 1, 33, 41, kMarshManevr);
    ASSERT_TRUE(shunting);
    const int signal = SvetoforMarsh(l.sim, *shunting);
    bool opened = false;
    for (int step = 0; step < 40000 && !opened; ++step) {
        Takt(l.sim);
        t.Treb_Stoyanka = 0;
        ASSERT_EQ(l.Lishnee(), "") << "step " << step;
        // The head on the stretch, the tail still in the throat: "Маневры" 33 -> 41.
        if (!entered && t.Sekz_Gol == 17 && l.sim.M.Sekziya.GetItem(9).Sost == 1) {
            ASSERT_EQ(l.sim.M.Osob_Sost[0], 2);
            VibrStanz(l.sim, 1);
            UstRejim(l.sim, false, true, false);
            NajatieKnopki(l.sim, 33);
            NajatieKnopki(l.sim, 41);
            ASSERT_EQ(l.sim.M.Komandi.size(), 1u);
            entered = true;
        }
        if (!entered) continue;
        const bool inRoute = l.sim.M.Sekziya.GetItem(9).Sost == 1 || l.sim.M.Sekziya.GetItem(8).Sost == 1 ||
                             l.sim.M.Sekziya.GetItem(17).Sost == 1;
        opened = l.sim.M.Lamp.GetItem(signal).Sost == 2;
        if (inRoute) {
            ASSERT_EQ(l.sim.M.Osob_Sost[0], 2) << "the group turned under the train, step " << step;
            ASSERT_FALSE(opened) << "step " << step;
        }
    }
    ASSERT_TRUE(entered) << "the train never stood across the throat";
    EXPECT_TRUE(opened) << "the shunting route was never set";
    EXPECT_EQ(l.sim.M.Osob_Sost[0], 3);
    EXPECT_TRUE(ProvSvetofor(l.sim, 3, 1, 1)) << "open for a movement on track 3";
}

// A train standing on a staffed station's track leaves over a departure
// route entered from the keypad: the throat's switch group is turned to
// its track, so the signal lets it go and it runs onto the stretch.
TEST(BuiltinSectionRun, KeypadDeparturesAtTheStaffedStations) {
    struct Case {
        int station, from, to, track, napr;
        std::int32_t polog;  // head 30 dm before the track's end
        int last;            // the route's last section, on the stretch
    };
    const Case cases[] = {
        {1, 31, 41, 1, 1, 9131000 + 30, 17},      // Нижневартовск-I track 1 towards stretch 1
        {3, 21, 11, 72, 0, 8796500 - 30, 70},     // Мегион track 1 towards stretch 2
        {3, 38, 41, 77, 1, 8786000 + 30, 79},     // Мегион track 8 towards stretch 3
        {5, 27, 11, 119, 0, 8406500 - 30, 110},   // Лангепас track 7 towards stretch 4
        {5, 31, 41, 113, 1, 8396000 + 30, 137},   // Лангепас track 1 towards stretch 5
        {7, 31, 41, 189, 1, 7489500 + 30, 205},   // Ульт-Ягун track 1 towards stretch 7
        {7, 38, 41, 185, 1, 7489500 + 30, 205},   // Ульт-Ягун track 8
    };
    for (const Case& c : cases) {
        const std::string what = "station " + std::to_string(c.station) + " route " + std::to_string(c.from) + "-" +
                                 std::to_string(c.to);
        BuiltinLine l;
        ASSERT_TRUE(l.ok);
        testing::ZapisGrafikov grafiki;
        l.sim.S.graphs = &grafiki;
        testing::NovyiPoezd n;
        n.vid = 4;
        n.nomer = c.napr == 0 ? 4002 : 4001;
        n.napr = c.napr;
        n.sekz = c.track;
        n.do_konca = 30;
        n.polog = c.polog;
        n.st_otpr = c.station;
        n.st_nazn = c.napr == 0 ? 1 : 12;
        testing::PostavitPoezd(l.sim, n);
        VibrStanz(l.sim, c.station);
        NajatieKnopki(l.sim, c.from);
        NajatieKnopki(l.sim, c.to);
        bool reached = false;
        for (int step = 0; step < 3000 && !reached; ++step) {
            Takt(l.sim);
            // The stations' standard stop holds the train until the driver is
            // told to go; that order is given at once.
            if (l.sim.M.Poezd.Count() > 0) l.sim.M.Poezd.GetItem(0).Treb_Stoyanka = 0;
            ASSERT_EQ(l.Lishnee(), "") << what << ", step " << step;
            reached = l.sim.M.Sekziya.GetItem(c.last).Sost == 1;
        }
        EXPECT_TRUE(reached) << what << ": the train did not reach section " << c.last;
    }
}

}  // namespace
}  // namespace railway

#include "railway/stations/task_dialog.h"

namespace railway {
namespace {

// Every even reception that the task dialog offers at Нижневартовск-I, for
// each kind of train, ends with the train standing wholly on its track: a
// passenger or suburban train received on a long track runs over track I and
// the joint 16 and stops at the station's stopping mark near the long
// tracks' far end, not short of its route under 16.  Track I itself is
// refused by the dialog.
TEST(BuiltinSectionRun, EveryReceptionTheDialogOffersAtNizhnevartovskEndsOnItsTrack) {
    struct Vid {
        const char* what;
        int vid, nomer, sostav;
        int chas, min;  // ten minutes before its timetable arrival at Нижневартовск-I
    };
    const Vid vidy[] = {
        {"freight 2002", 1, 2002, 56, 11, 14},
        {"passenger 602", 2, 602, 12, 13, 21},
        {"suburban 6002", 3, 6002, 6, 7, 38},
    };
    int prinyato = 0;
    for (int knopka = 0; knopka < kKnopokPuti; ++knopka) {
        const int put = KodPutiKnopki(1, knopka);
        ASSERT_NE(put, 0) << "button " << knopka;
        for (const Vid& v : vidy) {
            const std::string what = std::string(v.what) + " onto track " + std::to_string(put);
            BuiltinLine l;
            ASSERT_TRUE(l.ok);
            testing::ZapisGrafikov grafiki;
            l.sim.S.graphs = &grafiki;
            UstVremya(l.sim.Clock, v.chas, v.min, 0, 0);
            testing::NovyiPoezd n;
            n.vid = v.vid;
            n.nomer = v.nomer;
            n.sostav = v.sostav;
            n.napr = 0;
            n.sekz = 17;  // stretch 1, 3 km out; its end joins the entry 8 at km 912.75
            n.do_konca = 30000;
            n.polog = 9131000 - DlinaSekz(l.sim, 9) - DlinaSekz(l.sim, 8) - n.do_konca;
            n.st_otpr = 12;
            n.st_nazn = 1;
            TRec_Poezd& t = testing::PostavitPoezd(l.sim, n);
            t.Skor = 150;

            ZadanieDSP(l.sim, 1, Operaciya::PriemCh, false, put);
            const std::string otvet = l.dialogs.shown.empty() ? "" : l.dialogs.shown.back().text;
            if (put == 1) {
                EXPECT_EQ(otvet, "На I-й путь принимать нельзя") << what;
                EXPECT_EQ(l.sim.M.Zadan_DSP.GetItem(0).Put, 0) << what;
                continue;
            }
            ASSERT_EQ(otvet, "Задание принято") << what;
            l.dialogs.shown.clear();
            const int sekz = Konv_Put_Sekz(l.sim, 1, put);
            bool stoit = false;
            for (int step = 0; step < 20 * 60 * 10 && !stoit; ++step) {
                Takt(l.sim);
                ASSERT_TRUE(l.dialogs.shown.empty()) << what << ", step " << step << ": " << l.dialogs.shown.front().text;
                stoit = t.Skor == 0 && t.Stoyanka > 60;
            }
            ASSERT_TRUE(stoit) << what << ": still moving at section " << t.Sekz_Gol;
            EXPECT_EQ(t.Sekz_Gol, sekz) << what << ": the head stands short of its track";
            EXPECT_EQ(t.Sekz_Hv, sekz) << what << ": the tail stands outside its track";
            EXPECT_LT(t.Do_Konca_Gol, 1000) << what << ": stopped far from the track's end";
            EXPECT_EQ(l.sim.M.Sekziya.GetItem(16).Sost, 0) << what << ": the joint 16 stays taken";
            ++prinyato;
        }
    }
    EXPECT_EQ(prinyato, 10 * 3);
}

}  // namespace
}  // namespace railway

#include "railway/sheets/graph_sheet.h"
#include "railway/sheets/normative_threads.h"
#include "railway/common/raster.h"

#include "graph_canvas_fixture.h"

namespace railway {
namespace {

// The normative graph of the built-in section draws freight threads in
// every colour of the number classes: black up to 3000, teal from 3001,
// purple for 4301 to 4399, olive from 5101.
TEST_F(BuiltinSection, FreightThreadsInEveryColourOfTheNormativeGraph) {
    const GrafList g(M().Data);
    testing::ZapisHolst h(kShirinaLista, g.VisotaGDP());
    Ris_Nit_GDP(S(), g, h, 2);
    Ris_Nit_GDP(S(), g, h, 3);
    EXPECT_TRUE(dialogs_->shown.empty()) << Messages();
    std::set<std::uint8_t> cveta;
    for (const auto& l : h.linii) cveta.insert(l.cvet);
    EXPECT_EQ(cveta, (std::set<std::uint8_t>{kVgaBlack, kVgaTeal, kVgaPurple, kVgaOlive}));
}

}  // namespace
}  // namespace railway
