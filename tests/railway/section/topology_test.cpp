// Track topology over small hand-made section records: the data faults,
// the fixed rules of the built-in section, the checks made when the model
// is built, and the track names.
#include "railway/section/topology.h"
#include "railway/section/track_names.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace railway {
namespace {

using SlRec = std::array<std::uint16_t, 13>;
using PutRow = std::array<std::uint16_t, 7>;

// A model with only what the look-ups read: the header word 0, the blocks
// [Data_Sl_Sekz] (records of sections 1..n) and [Data_Put], the section,
// switch and lamp lists.
struct Topo {
    Sim sim;
    RecordingDialogs dialogs;

    Topo(const std::vector<std::pair<unsigned, SlRec>>& recs, const std::vector<PutRow>& put, int tip = 2,
         unsigned kolSekz = 0, unsigned kolStrel = 10, unsigned kolLamp = 700) {
        sim.S.dialogs = &dialogs;
        unsigned last = 0;
        for (const auto& r : recs) last = std::max(last, r.first);
        if (kolSekz == 0) kolSekz = last + 1;
        DataFile& d = sim.M.Data;
        d.Tip_Uchastka = tip;
        std::vector<std::uint16_t> w(10, 0);
        w[0] = static_cast<std::uint16_t>(tip);
        d.Nach[static_cast<std::size_t>(Block::Data_Sl_Sekz)] = static_cast<std::uint16_t>(w.size());
        std::vector<SlRec> all(kolSekz > 0 ? kolSekz - 1 : 0, SlRec{});
        for (const auto& r : recs) all[r.first - 1] = r.second;
        for (const SlRec& r : all) w.insert(w.end(), r.begin(), r.end());
        d.Nach[static_cast<std::size_t>(Block::Data_Put)] = static_cast<std::uint16_t>(w.size());
        for (const PutRow& r : put) w.insert(w.end(), r.begin(), r.end());
        w.push_back(0xFFFF);
        d.ValueCount = w.size();
        w.resize(w.size() + 1000, 0);
        d.Mas_Data = w;
        sim.M.Sekziya.Resize(kolSekz);
        sim.M.Strel.Resize(kolStrel);
        sim.M.Lamp.Resize(kolLamp);
    }
    void Strel(unsigned n, int pos) { sim.M.Strel.GetItem(n).Polojenie = static_cast<std::uint8_t>(pos); }
    void Lamp(unsigned n, int sost) { sim.M.Lamp.GetItem(n).Sost = static_cast<std::uint8_t>(sost); }
};

//           sel0 next0 side0 sel1 next1 side1 len sidelen sig0 sig1 v vfr vside
SlRec Rec(std::uint16_t sel0, std::uint16_t n0, std::uint16_t s0, std::uint16_t sel1, std::uint16_t n1,
          std::uint16_t s1, std::uint16_t len, std::uint16_t sideLen, std::uint16_t sig0 = 0, std::uint16_t sig1 = 0,
          std::uint16_t v = 60, std::uint16_t vfr = 40, std::uint16_t vside = 25) {
    return {sel0, n0, s0, sel1, n1, s1, len, sideLen, sig0, sig1, v, vfr, vside};
}

TEST(TopologyFaults, DataFaultsPauseThenShowTheirBox) {
    Topo t({
               {1, Rec(0, 2, 0, 0, 0, 0, 100, 0)},
               {2, Rec(0, 3, 0, 0, 1, 0, 0, 0)},          // length 0
               {3, Rec(0, 0, 0, 0, 2, 0, 50, 30)},        // diverging length, no switch
               {4, Rec(101, 0, 0, 105, 0, 0, 50, 30)},    // groups only: still no switch
               {5, Rec(0, 0, 0, 104, 6, 0, 40, 0)},       // group 4, reference track 6
               {6, Rec(0, 5, 0, 0, 0, 0, 40, 0)},
               {7, Rec(0, 5, 0, 0, 0, 0, 40, 0)},
               {171, Rec(0, 0, 0, 0, 0, 0, 0, 0)},
           },
           {{6, 0, 0, 2, 1, 1, 0}, {7, 0, 0, 2, 3, 1, 0}});
    t.sim.Clock.Running = true;
    struct Row {
        const char* what;
        int (*call)(Sim&);
        int result;
        const char* text;  // nullptr: no box
        const char* caption;
    };
    const Row rows[] = {
        {"length 100 m", [](Sim& s) { return DlinaSekz(s, 1); }, 1000, nullptr, nullptr},
        {"length of section 0", [](Sim& s) { return DlinaSekz(s, 0); }, 0, nullptr, nullptr},
        {"length 0", [](Sim& s) { return DlinaSekz(s, 2); }, 0, "В data.dat у секции 0002H длина равна нулю", "Ошибка!"},
        {"section 171 in hexadecimal", [](Sim& s) { return DlinaSekz(s, 171); }, 0,
         "В data.dat у секции 00ABH длина равна нулю", "Ошибка!"},
        {"diverging length without a switch", [](Sim& s) { return DlinaSekz(s, 3); }, 0,
         "В data.dat у секции 0003H есть длина набок, но не указана стрелка", "Ошибка!"},
        {"diverging length with groups only", [](Sim& s) { return DlinaSekz(s, 4); }, 0,
         "В data.dat у секции 0004H есть длина набок, но не указана стрелка", "Ошибка!"},
        {"group byte 0: no route, no box", [](Sim& s) { return static_cast<int>(SledSekz(s, 5, 1)); }, 0, nullptr,
         nullptr},
        {"group on track 3", [](Sim& s) { s.M.Osob_Sost[4] = 3; return static_cast<int>(SledSekz(s, 5, 1)); }, 7,
         nullptr, nullptr},
        {"group on a track the station lacks",
         [](Sim& s) { s.M.Osob_Sost[4] = 9; return static_cast<int>(SledSekz(s, 5, 1)); }, 0,
         "Неверное положение группы стрелкок №4", "Программная ошибка!"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        t.dialogs.shown.clear();
        t.sim.S.defaultPause.count = 0;
        t.sim.Clock.Running = true;
        EXPECT_EQ(r.call(t.sim), r.result);
        if (r.text) {
            ASSERT_EQ(t.dialogs.shown.size(), 1u);
            EXPECT_EQ(t.dialogs.shown[0].text, r.text);
            EXPECT_EQ(t.dialogs.shown[0].caption, r.caption);
            EXPECT_TRUE(t.dialogs.shown[0].systemModal);
            EXPECT_EQ(t.dialogs.shown[0].icon, BoxIcon::Error);
            EXPECT_EQ(t.sim.S.defaultPause.count, 1);
            EXPECT_FALSE(t.sim.Clock.Running) << "paused before the box";
        } else {
            EXPECT_TRUE(t.dialogs.shown.empty());
            EXPECT_EQ(t.sim.S.defaultPause.count, 0);
            EXPECT_TRUE(t.sim.Clock.Running);
        }
    }
}

TEST(TopologyFaults, SectionsAndSwitchesOutsideTheirListsGiveNothing) {
    Topo t({{1, Rec(0, 2, 0, 0, 0, 0, 100, 0, 5, 0)}, {2, Rec(0, 0, 0, 0, 1, 0, 100, 0)}}, {});
    for (unsigned s : {0u, 3u, 500u, 65535u}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(SledSekz(t.sim, s, 0), 0);
        EXPECT_EQ(SledSekz(t.sim, s, 1), 0);
        EXPECT_EQ(DlinaSekz(t.sim, s), 0);
        EXPECT_EQ(SvetoforSekz(t.sim, s, 0), 0);
        EXPECT_EQ(SkorostSekz(t.sim, s, 2), 0);
        EXPECT_FALSE(ProvSvetofor(t.sim, s, 0, 0));
    }
    EXPECT_TRUE(t.dialogs.shown.empty());
}

TEST(TopologyBuiltIn, FixedRulesOfStation7And12) {
    std::vector<std::pair<unsigned, SlRec>> recs;
    // Tracks 185..192 of station 7 lead by their own records to 200; 310,
    // 304..308, 315, 316 to 320 in direction 1.
    for (unsigned s = 185; s <= 192; ++s) recs.push_back({s, Rec(0, 200, 0, 0, 0, 0, 100, 0)});
    for (unsigned s : {304u, 305u, 306u, 307u, 308u, 310u, 315u, 316u}) recs.push_back({s, Rec(0, 0, 0, 0, 320, 0, 100, 0)});
    recs.push_back({320, Rec(0, 0, 0, 0, 0, 0, 100, 0)});
    struct Row {
        int tip;
        unsigned s;
        int d;
        std::uint8_t b1, b2, b6, b7;
        unsigned want;
    };
    const Row rows[] = {
        {1, 185, 0, 0, 0, 0, 0, 195},  // both bytes 0: every track to 195
        {1, 192, 0, 0, 0, 0, 0, 195},
        {1, 185, 0, 0, 5, 0, 0, 195},  // byte 1 zero wins
        {1, 188, 0, 4, 0, 0, 0, 194},  // byte 2 zero
        {1, 188, 0, 2, 7, 0, 0, 194},  // 188 is track 2 = byte 1
        {1, 191, 0, 2, 3, 0, 0, 195},  // 191 is track 3 = byte 2
        {1, 189, 0, 1, 1, 0, 0, 195},  // both match: 195
        {1, 190, 0, 2, 3, 0, 0, 200},  // track 5 is neither: its record
        {1, 185, 1, 0, 0, 0, 0, 0},    // direction 1 is not fixed
        {2, 185, 0, 0, 0, 0, 0, 200},  // another data set follows the records
        {1, 310, 1, 0, 0, 1, 1, 311},
        {1, 310, 1, 0, 0, 1, 3, 314},
        {1, 310, 1, 0, 0, 1, 2, 320},
        {1, 304, 1, 0, 0, 0, 0, 310},
        {1, 316, 1, 0, 0, 0, 0, 310},
        {1, 315, 1, 0, 0, 1, 0, 320},
        {1, 309, 1, 0, 0, 0, 0, 0},
        {2, 304, 1, 0, 0, 0, 0, 320},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("data set " + std::to_string(r.tip) + " section " + std::to_string(r.s) + " dir " +
                     std::to_string(r.d));
        Topo t(recs, {}, r.tip, 400);
        t.sim.M.Osob_Sost[1] = r.b1;
        t.sim.M.Osob_Sost[2] = r.b2;
        t.sim.M.Osob_Sost[6] = r.b6;
        t.sim.M.Osob_Sost[7] = r.b7;
        EXPECT_EQ(SledSekz(t.sim, r.s, r.d), r.want);
    }
}

TEST(TopologyBuiltIn, ExitSignalsOfStation7) {
    std::vector<std::pair<unsigned, SlRec>> recs;
    for (unsigned s = 185; s <= 192; ++s) recs.push_back({s, Rec(0, 200, 0, 0, 0, 0, 100, 0, 0, 0)});
    recs.push_back({210, Rec(0, 211, 0, 0, 0, 0, 100, 0, 300, 0)});
    recs.push_back({211, Rec(0, 0, 0, 0, 210, 0, 100, 0)});
    const std::vector<PutRow> put{{186, 0, 0, 7, 6, 1, 0}, {188, 0, 0, 7, 2, 1, 0}, {210, 0, 0, 6, 1, 1, 0}};
    struct Row {
        int tip;
        unsigned s;
        int mode;
        int lamp307, lamp311;
        std::uint8_t b1, b2;
        bool open;
    };
    const Row rows[] = {
        {1, 186, 0, 3, 0, 6, 0, true},   // 307 green for track 6
        {1, 186, 1, 3, 0, 6, 0, true},   // whatever the mode
        {1, 186, 0, 3, 0, 2, 6, false},  // 307 is green for another track
        {1, 186, 0, 0, 3, 2, 6, true},   // 311 green for track 6
        {1, 188, 0, 2, 0, 2, 0, false},  // 307 white
        {2, 186, 0, 3, 0, 6, 0, false},  // another data set reads the signal words: none here
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.s) + " mode " + std::to_string(r.mode));
        Topo t(recs, put, r.tip, 400);
        t.Lamp(307, r.lamp307);
        t.Lamp(311, r.lamp311);
        t.sim.M.Osob_Sost[1] = r.b1;
        t.sim.M.Osob_Sost[2] = r.b2;
        EXPECT_EQ(ProvSvetofor(t.sim, r.s, r.mode, 0), r.open);
    }
    // Elsewhere with data set 1 the signal word rules.
    Topo t(recs, put, 1, 400);
    t.Lamp(300, 3);
    EXPECT_TRUE(ProvSvetofor(t.sim, 210, 0, 0));
}

TEST(TopologyBuild, BadIndexesAreDataErrorsOfTheirBlock) {
    const std::string slError = "Неверный формат блока данных Data_Sl_Sekz в data.dat";
    const std::string putError = "Неверный формат блока данных Data_Put в data.dat";
    struct Row {
        const char* what;
        SlRec rec;     // record of section 2 (of sections 1..3, switches 1..9, lamps 0..99)
        PutRow put;    // one [Data_Put] row
        std::string error;  // empty: no error
    };
    const PutRow okPut{3, 0, 0, 1, 1, 1, 0};
    const Row rows[] = {
        {"sound", Rec(5, 1, 3, 203, 3, 1, 100, 50, 99, 7), okPut, ""},
        {"group 15 and flag 215", Rec(115, 1, 0, 215, 3, 1, 100, 0), okPut, ""},
        {"next section beyond the list", Rec(0, 4, 0, 0, 1, 0, 100, 0), okPut, slError},
        {"direction-1 next beyond the list", Rec(0, 1, 0, 0, 9, 0, 100, 0), okPut, slError},
        {"diverging next of a switch beyond the list", Rec(3, 1, 4, 0, 1, 0, 100, 0), okPut, slError},
        {"diverging next of a flag beyond the list", Rec(0, 1, 0, 201, 1, 40, 100, 0), okPut, slError},
        {"diverging word of a fixed selector is not read", Rec(0, 1, 999, 0, 1, 999, 100, 0), okPut, ""},
        {"switch beyond the switch list", Rec(10, 1, 3, 0, 1, 0, 100, 0), okPut, slError},
        {"group beyond the special states", Rec(116, 1, 0, 0, 1, 0, 100, 0), okPut, slError},
        {"flag beyond the special states", Rec(0, 1, 0, 216, 1, 3, 100, 0), okPut, slError},
        {"selector of no kind", Rec(300, 1, 3, 0, 1, 0, 100, 0), okPut, slError},
        {"signal beyond the lamps", Rec(0, 1, 0, 0, 3, 0, 100, 0, 100, 0), okPut, slError},
        {"direction-1 signal beyond the lamps", Rec(0, 1, 0, 0, 3, 0, 100, 0, 0, 100), okPut, slError},
        {"track on a section beyond the list", Rec(0, 1, 0, 0, 3, 0, 100, 0), {4, 0, 0, 1, 1, 1, 0}, putError},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Topo t({{1, Rec(0, 2, 0, 0, 0, 0, 100, 0)}, {2, r.rec}, {3, Rec(0, 0, 0, 0, 2, 0, 100, 0)}}, {r.put}, 2, 4,
               10, 100);
        const bool ok = ProvDannyeSekz(t.sim.M, t.dialogs);
        EXPECT_EQ(ok, r.error.empty());
        EXPECT_EQ(t.sim.M.Oshibka_Dannih, r.error.empty() ? 0 : 1);
        if (r.error.empty()) {
            EXPECT_TRUE(t.dialogs.shown.empty());
        } else {
            ASSERT_EQ(t.dialogs.shown.size(), 1u);
            EXPECT_EQ(t.dialogs.shown[0].text, r.error);
            EXPECT_EQ(t.dialogs.shown[0].caption, "Ошибка!");
            EXPECT_TRUE(t.dialogs.shown[0].systemModal);
        }
    }
}

TEST(TopologyBuild, MissingRecordsAndEndMarkAreDataErrors) {
    {
        // Four sections need three records; the block holds two before [Data_Put].
        Topo t({{1, Rec(0, 2, 0, 0, 0, 0, 100, 0)}, {2, Rec(0, 0, 0, 0, 1, 0, 100, 0)}}, {}, 2, 3);
        t.sim.M.Sekziya.Resize(4);
        EXPECT_FALSE(ProvDannyeSekz(t.sim.M, t.dialogs));
        ASSERT_EQ(t.dialogs.shown.size(), 1u);
        EXPECT_EQ(t.dialogs.shown[0].text, "Неверный формат блока данных Data_Sl_Sekz в data.dat");
    }
    {
        // [Data_Put] without its end mark before the next block.
        Topo t({{1, Rec(0, 0, 0, 0, 0, 0, 100, 0)}}, {{1, 0, 0, 1, 1, 1, 0}});
        DataFile& d = t.sim.M.Data;
        d.Nach[static_cast<std::size_t>(Block::Data_Ost_Lok)] = static_cast<std::uint16_t>(d.ValueCount - 1);
        EXPECT_FALSE(ProvDannyeSekz(t.sim.M, t.dialogs));
        ASSERT_EQ(t.dialogs.shown.size(), 1u);
        EXPECT_EQ(t.dialogs.shown[0].text, "Неверный формат блока данных Data_Put в data.dat");
    }
    {
        // A look-up over [Data_Put] without an end mark stops at the last value.
        Topo t({{1, Rec(0, 0, 0, 0, 0, 0, 100, 0)}}, {{1, 0, 0, 4, 2, 1, 0}});
        DataFile& d = t.sim.M.Data;
        d.Mas_Data[d.ValueCount - 1] = 0;  // the end mark becomes a zero word
        EXPECT_EQ(Stanz_Put_Sekz(t.sim.M, 9, 1), 0);
        EXPECT_EQ(Konv_Put_Sekz(t.sim.M, 4, 7), 0);
        EXPECT_EQ(Konv_Put_Sekz(t.sim.M, 4, 2), 1);
    }
}

TEST(TrackNames, PatternsAndCodes) {
    struct Row {
        int kod;
        const char* shablon;
        const char* want;
    };
    const Row rows[] = {
        {3, "с *-го", "с 3-го пути"},   {2, "с *-го", "со 2-го пути"},  {102, "с *-го", "со 2А пути"},
        {12, "с *-го", "с 12-го пути"}, {1, "с *-го", "с I-го пути"},   {101, "с *-го", "с IА пути"},
        {1, "на *-й", "на I-й путь"},   {101, "на *-й", "на IА путь"},  {2, "на *-й", "на 2-й путь"},
        {117, "на *-й", "на 17А путь"}, {5, "*-й", "5-й путь"},         {100, "*-й", "100-й путь"},
        {4, "по *-му", "по 4-му пути"}, {102, "по *-му", "по 2А пути"}, {103, "", "3А"},
        {1, "", "I"},                   {2, "", "2"},                   {101, "", "IА"},
        {105, "", "5А"},
    };
    RecordingDialogs dialogs;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.kod) + " '" + r.shablon + "'");
        EXPECT_EQ(Put_Str(dialogs, r.kod, r.shablon), r.want);
    }
    EXPECT_TRUE(dialogs.shown.empty());
    // The letter А is Cyrillic, the I Latin.
    EXPECT_EQ(Put_Str(dialogs, 101, ""), "I\xD0\x90");
}

TEST(TrackNames, UnknownPatternIsReported) {
    RecordingDialogs dialogs;
    for (const char* bad : {"с *-й", "*", "на *-го путь", "c *-го"}) {  // the last with a Latin c
        SCOPED_TRACE(bad);
        dialogs.shown.clear();
        EXPECT_EQ(Put_Str(dialogs, 3, bad), "");
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, std::string("Неверный параметр \"") + bad + "\"");
        EXPECT_EQ(dialogs.shown[0].caption, "Ошибка");
        EXPECT_EQ(dialogs.shown[0].icon, BoxIcon::Error);
        EXPECT_TRUE(dialogs.shown[0].systemModal);
    }
}

TEST(TrackNames, TrackSectionsFromTheTrackRows) {
    Topo t({{1, Rec(0, 0, 0, 0, 0, 0, 100, 0)}},
           {{11, 0, 0, 1, 1, 1, 0}, {12, 0, 0, 1, 2, 6, 0}, {13, 0, 0, 2, 1, 1, 0}, {14, 0, 0, 2, 1, 1, 0},
            {15, 0, 0, 2, 104, 6, 0}},
           2, 20);
    struct Row {
        int stanz, kod;
        unsigned sekz;
    };
    const Row rows[] = {{1, 1, 11}, {1, 2, 12}, {2, 1, 13}, {2, 104, 15}, {2, 2, 0}, {3, 1, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.stanz) + "/" + std::to_string(r.kod));
        EXPECT_EQ(Konv_Put_Sekz(t.sim.M, r.stanz, r.kod), r.sekz);  // category 6 rows count
    }
    // ... but the station-track look-up leaves them out.
    EXPECT_EQ(Stanz_Put_Sekz(t.sim.M, 12, 1), 0);
    EXPECT_EQ(Stanz_Put_Sekz(t.sim.M, 15, 2), 0);
    EXPECT_EQ(Stanz_Put_Sekz(t.sim.M, 13, 1), 2);
    EXPECT_EQ(Stanz_Put_Sekz(t.sim.M, 13, 2), 1);
    EXPECT_EQ(Stanz_Put_Sekz(t.sim.M, 14, 1), 2);
    EXPECT_EQ(Stanz_Put_Sekz(t.sim.M, 99, 1), 0);
}

TEST(Topology, SpeedsInDecimetresPerSecond) {
    struct Row {
        unsigned kmh;
        int dms;
    };
    const Row rows[] = {{60, 167}, {15, 42}, {80, 222}, {40, 111}, {20, 56}, {5, 14}, {200, 556}, {0, 0}, {1, 3}};
    for (const Row& r : rows) EXPECT_EQ(KmhToDms(r.kmh), r.dms) << r.kmh << " km/h";
}

}  // namespace
}  // namespace railway
