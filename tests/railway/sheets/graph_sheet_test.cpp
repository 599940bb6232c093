// The sheet of the train graphs without pixels: the rows and stations of
// both sheets, the empty sheet's texts, numbers along sloped threads, the
// windows' snapping, hints, erased layer band and scroll proportion, the
// lateness, the normative threads and the picture files.
#include "railway/scheme/bmp4.h"
#include "railway/sheets/graph_files.h"
#include "railway/sheets/graph_sheet.h"
#include "railway/sheets/normative_threads.h"
#include "railway/common/rounding.h"
#include "railway/sheets/train_threads.h"

#include "builtin_fixture.h"
#include "data_builder.h"
#include "graph_canvas_fixture.h"
#include "temp_files.h"
#include "test_section.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <array>
#include <map>
#include <set>
#include <tuple>
#include <string_view>

namespace railway {
namespace {

using testing::ZapisHolst;
constexpr int F = 0xFFFF;

using testing::DataBuilder;

// A data file of five stations, the graph colour and scale given and the
// blocks added.
DataBuilder Dannye(int tip = 2, int cvet = 0, int masshtab = 10) {
    return DataBuilder({tip, 5, 0, 0, cvet, masshtab},
                       {"Первая", "Втор(ая/ой/ую)", "Северная&Сортировочная", "Четвертая", "Пятая"});
}

// [Data_Put] rows: section, station, track code, category, gap.
std::vector<int> Ryady(const std::vector<std::array<int, 5>>& rows) {
    std::vector<int> v;
    for (const auto& r : rows) v.insert(v.end(), {r[0], 0, 0, r[1], r[2], r[3], r[4]});
    v.push_back(F);
    return v;
}

// Stations 1, 1, 2, 2, 2, 3 with gaps 0, 0, 4, 0, 0, 2 at scale 10.
DataFile ShestRyadov() {
    return Dannye().Add(Block::Data_Put, Ryady({{11, 1, 1, 3, 0},
                                                 {12, 1, 2, 3, 0},
                                                 {21, 2, 1, 3, 4},
                                                 {22, 2, 2, 3, 0},
                                                 {23, 2, 3, 3, 0},
                                                 {31, 3, 1, 3, 2}}))
        .Finish();
}

TEST(GraphSheet, RowsAndStationsOfBothSheets) {
    const GrafList g(ShestRyadov());
    std::vector<int> verh, stVerh, stNiz, liniya;
    for (const GrafRyad& r : g.Ryady()) {
        verh.push_back(r.Verh);
        if (r.Konec_Stanz) {
            stVerh.push_back(r.St_Verh);
            stNiz.push_back(r.St_Niz);
            liniya.push_back(r.St_Liniya);
        }
    }
    EXPECT_EQ(verh, (std::vector<int>{80, 91, 142, 153, 164, 195}));
    EXPECT_EQ(stVerh, (std::vector<int>{80, 142, 195}));
    EXPECT_EQ(stNiz, (std::vector<int>{102, 175, 206}));
    EXPECT_EQ(liniya, (std::vector<int>{80, 120, 140}));

    struct Case {
        int key, kind, y;
    };
    const Case cases[] = {
        {0, 0, 267},  {0, 4, 201},                  // the two sheet heights
        {22, 1, 164}, {99, 1, 50},                  // a row's bottom line; no such section
        {23, 2, 142}, {23, 3, 175}, {99, 2, 267}, {99, 3, 267},
        {2, 5, 120},  {3, 5, 140},  {9, 5, 201},    // station lines; no such station
        {2, 6, 142},  {2, 7, 175},  {1, 7, 102}, {9, 6, 267}, {9, 7, 267},
    };
    for (const Case& c : cases) EXPECT_EQ(g.Vich_Visoti(c.key, c.kind), c.y) << c.key << " kind " << c.kind;
}

TEST(GraphSheet, RowsThatBeginNoStation) {
    struct Case {
        const char* what;
        std::vector<std::array<int, 5>> rows;
        std::vector<int> verh;
        int hGid, hGdp;
        std::vector<int> nomStanz;  // the name's station number of each row
    };
    const Case cases[] = {
        {"codes 0 and 1 stay in station 5's band",
         {{51, 5, 1, 3, 3}, {52, 0, 2, 3, 7}, {53, 1, 3, 3, 7}, {61, 6, 1, 3, 2}},
         {80, 91, 102, 133},
         205,
         161,
         {1, 1, 1, 2}},
        {"a throat row has no band, its gap counts after the last row of a station",
         {{11, 1, 1, 3, 0}, {19, 2, 104, 6, 5}, {21, 2, 1, 3, 9}},
         {80, 141},
         213,
         191,
         {1, 2}},
        {"a throat row of a station between it and the next one",
         {{11, 1, 1, 3, 0}, {19, 1, 104, 6, 0}, {21, 2, 1, 3, 4}},
         {80, 131},
         203,
         181,
         {1, 2}},
        {"a throat row of station 1 after the last station",
         {{11, 1, 1, 3, 0}, {21, 2, 1, 3, 3}, {19, 1, 104, 6, 0}},
         {80, 121},
         193,
         171,
         {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GrafList g(Dannye().Add(Block::Data_Put, Ryady(c.rows)).Finish());
        std::vector<int> verh, nom;
        for (const GrafRyad& r : g.Ryady()) {
            verh.push_back(r.Verh);
            nom.push_back(r.Nom_Stanz);
        }
        EXPECT_EQ(verh, c.verh);
        EXPECT_EQ(nom, c.nomStanz);
        EXPECT_EQ(g.Vich_Visoti(0, 0), c.hGid);
        EXPECT_EQ(g.Vich_Visoti(0, 4), c.hGdp);
        // Every station ends, so every station is named.
        ASSERT_FALSE(g.Ryady().empty());
        EXPECT_TRUE(g.Ryady().back().Konec_Stanz);
        EXPECT_EQ(g.Ryady().back().St_Niz, c.verh.back() + 11);
    }
}

// The empty sheet's texts on a canvas that records them.
TEST(GraphSheet, TitleNamesAndTrackLabels) {
    struct Case {
        int tip, mode;
        const char* title;  // empty: none
    };
    const Case cases[] = {
        {1, 0, "График исполненного движения поездов на участке Сургут - Нижневартовск-I  Варгинской ж.д. за «07» марта 20** г."},
        {2, 1, "График исполненного движения поездов на участке Сургут - Куть-Ях  Варгинской ж.д. за «07» марта 20** г."},
        {3, 0, "График исполненного движения поездов на участке  за «07» марта 20** г."},
        {3, 4, "Нормативный график движения поездов на участке "},
        {2, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        sim.M.Data = Dannye(c.tip).Add(Block::Data_Put, Ryady({{11, 1, 1, 3, 0}, {12, 1, 101, 3, 0}, {31, 3, 3, 3, 4}}))
                         .Finish();
        sim.Clock.Den = 7;
        sim.Clock.Mesyac = 3;
        const GrafList g(sim.M.Data);
        ZapisHolst h(kShirinaLista, c.mode == 4 ? g.VisotaGDP() : g.VisotaGID());
        RisPustGIDiGDP(sim, g, h, c.mode);
        EXPECT_TRUE(dialogs.shown.empty());

        const ZapisHolst::Tekst* title = nullptr;
        for (const auto& t : h.teksty)
            if (t.font == kShriftZagolovka) title = &t;
        if (*c.title == 0) {
            EXPECT_EQ(title, nullptr);
        } else {
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text, c.title);
            EXPECT_EQ(title->y, 5);
            EXPECT_EQ(title->x, Okrugl(kShirinaLista / 2.0 - 7 * ZapisHolst::Dlina(c.title) / 2.0));
        }

        // Track labels: " I" and " IА" with a blank, black at the left
        // margin ending at x 115, grey at 06:00, 12:00 and 18:00, black at
        // the right margin, as the mode draws its part.
        std::map<std::pair<int, std::string>, std::uint8_t> labels;
        for (const auto& t : h.teksty)
            if (t.font == kShriftRyada) labels[{t.x, t.text}] = t.cvet;
        const bool left = c.mode == 0 || c.mode == 1, right = c.mode == 0 || c.mode == 2;
        EXPECT_EQ(labels.count({115 - 14, " I"}), left ? 1u : 0u);
        EXPECT_EQ(labels.count({115 - 21, " IА"}), left ? 1u : 0u);
        EXPECT_EQ(labels.count({768, "3"}), left ? 1u : 0u);
        if (left) {
            EXPECT_EQ((labels[{768, "3"}]), kVgaGrey);
            EXPECT_EQ((labels[{2064, " I"}]), kVgaGrey);
        }
        EXPECT_EQ(labels.count({2716, "3"}), right ? 1u : 0u);  // the normative sheet has none

        // The names go by band order (the second band's station code is 3,
        // its name the second one), centred on the band or the line, at the
        // left margin unless in mode 2 and at the right one unless in mode 1.
        const int yn1 = c.mode == 4 ? Okrugl((81 - 80 - 13) / 2.0) + 80 : Okrugl((103 - 80 - 13) / 2.0) + 80;
        std::map<std::string, std::vector<std::pair<int, int>>> names;
        for (const auto& t : h.teksty)
            if (t.text == "Первая" || t.text == "Вторая" || t.text.starts_with("Северная")) names[t.text].push_back({t.x, t.y});
        std::vector<std::pair<int, int>> want1;
        if (c.mode != 2) want1.push_back({10, yn1});
        if (c.mode != 1) want1.push_back({2742, yn1});
        EXPECT_EQ(names["Первая"], want1);
        EXPECT_EQ(names["Вторая"].size(), want1.size());
        EXPECT_EQ(names.count("Северная-"), 0u);
    }
}

TEST(GraphSheet, AStationNameInTwoLines) {
    Sim sim;
    sim.M.Data = Dannye().Add(Block::Data_Put, Ryady({{11, 1, 1, 3, 0}, {12, 1, 2, 3, 0}})).Finish(
        {"Северная&Сортировочная"});
    const GrafList g(sim.M.Data);
    ZapisHolst h(kShirinaLista, g.VisotaGID());
    RisPustGIDiGDP(sim, g, h, 1);
    // The band runs from 80 to 102; the centre line yn = round((103 - 80 - 13) / 2) + 80 = 85.
    const auto* a = h.Naiti("Северная-");
    const auto* b = h.Naiti("Сортировочная");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->x, 10);
    EXPECT_EQ(a->y, 85 - 6);  // round(13 / 2) = 6
    EXPECT_EQ(b->y, 85 + 6);
}

// A station's name fits its margin, measured in its font (7 px a letter
// here, less a tenth of a pixel per point of closer setting): at its place
// (x 10, x 2742) when it fits there, else moved left, else with its letters
// closer, else in two lines at a blank or hyphen; it never covers the track
// labels beside it (" I" and "2", 14 px) nor comes within 2 px of the
// sheet's edge.
// The normative sheet has no labels: its margin is wider.
TEST(GraphSheet, AStationNameFitsItsMargin) {
    struct Mesto {
        int x, ujatie;
        std::vector<std::string> stroki;
    };
    struct Case {
        const char* name;
        int mode;
        Mesto lev, prav;
    };
    const Case cases[] = {
        {"Первая", 0, {10, 0, {"Первая"}}, {2742, 0, {"Первая"}}},
        {"Нижневартовск", 0, {10, 0, {"Нижневартовск"}}, {2830 - 91, 0, {"Нижневартовск"}}},
        {"Ростов-Главный", 0, {101 - 98, 0, {"Ростов-Главный"}}, {2830 - 98, 0, {"Ростов-Главный"}}},
        {"Нижневартовская", 0, {101 - 97, 5, {"Нижневартовская"}}, {2830 - 97, 5, {"Нижневартовская"}}},
        {"Нижневартовская", 4, {10, 0, {"Нижневартовская"}}, {2830 - 105, 0, {"Нижневартовская"}}},
        {"Первомайская Горка", 0, {10, 0, {"Первомайская", "Горка"}}, {2742, 0, {"Первомайская", "Горка"}}},
        {"Нижневартовск-Сортировочная", 0, {101 - 98, 0, {"Нижневартовск-", "Сортировочная"}},
         {2830 - 98, 0, {"Нижневартовск-", "Сортировочная"}}},
        {"Ново-Сибирская Главная", 0, {101 - 98, 0, {"Ново-Сибирская", "Главная"}},
         {2830 - 98, 0, {"Ново-Сибирская", "Главная"}}},  // the break that leaves the narrower lines
        {"Абвгдежзийклмнопрсту", 0, {2, 10, {"Абвгдежзийклмнопрсту"}}, {2716 + 14, 10, {"Абвгдежзийклмнопрсту"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(c.mode));
        Sim sim;
        sim.M.Data = Dannye()
                         .Add(Block::Data_Put, Ryady({{11, 1, 1, 3, 0}, {12, 1, 2, 3, 0}, {21, 2, 1, 3, 4}}))
                         .Finish({c.name, "Вторая"});
        const GrafList g(sim.M.Data);
        ZapisHolst h(kShirinaLista, c.mode == 4 ? g.VisotaGDP() : g.VisotaGID());
        RisPustGIDiGDP(sim, g, h, c.mode);
        // The band runs from 80 to 102, its name centred on 85; the
        // normative line is at 80, its name centred on 74.
        const int yn = c.mode == 4 ? Okrugl((81 - 80 - 13) / 2.0) + 80 : 85;
        for (const Mesto* m : {&c.lev, &c.prav}) {
            const bool levyi = m == &c.lev;
            SCOPED_TRACE(levyi ? "left margin" : "right margin");
            std::vector<const ZapisHolst::Tekst*> got;
            for (const auto& t : h.teksty)
                if (std::string_view(t.font.face) == kShriftRyada.face && t.font.bold && (t.x < 120) == levyi &&
                    std::find(m->stroki.begin(), m->stroki.end(), t.text) != m->stroki.end())
                    got.push_back(&t);
            ASSERT_EQ(got.size(), m->stroki.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i]->text, m->stroki[i]);
                EXPECT_EQ(got[i]->x, m->x);
                EXPECT_EQ(got[i]->font.ujatie, m->ujatie);
                EXPECT_EQ(got[i]->y, m->stroki.size() == 1 ? yn : yn + (i == 0 ? -6 : 6));
            }
        }
        // What follows the name is written in the rows' own font again.
        int dalshe = 0;
        for (const auto& t : h.teksty)
            if (t.text == "Вторая" || (t.y == 142 && t.text == " I")) {
                EXPECT_EQ(t.font, kShriftRyada) << t.text;
                ++dalshe;
            }
        EXPECT_EQ(dalshe, c.mode == 4 ? 2 : 7);
    }
}

TEST(GraphSheet, TheSecondLineOfAStationNameKeepsAHundredCharacters) {
    std::string dlinnoe;
    for (int i = 0; i < 105; ++i) dlinnoe += i < 100 ? "я" : "ю";
    Sim sim;
    sim.M.Data = Dannye().Add(Block::Data_Put, Ryady({{11, 1, 1, 3, 0}})).Finish({"Северная&" + dlinnoe});
    const GrafList g(sim.M.Data);
    ZapisHolst h(kShirinaLista, g.VisotaGID());
    RisPustGIDiGDP(sim, g, h, 0);
    std::string sto;
    for (int i = 0; i < 100; ++i) sto += "я";
    EXPECT_NE(h.Naiti("Северная-"), nullptr);
    EXPECT_NE(h.Naiti(sto), nullptr);
    EXPECT_EQ(h.Naiti(dlinnoe), nullptr);
}

TEST(GraphSheet, NumberAlongALeg) {
    struct Case {
        const char* what;
        GTochka from, to;
        const char* label;
        int esc;
        std::vector<std::tuple<std::string, int, int>> written;  // text, x, y
    };
    const Case cases[] = {
        // Down the sheet: t = 0, the numbers stand right of the leg.
        {"two numbers split on a short leg", {100, 100}, {100, 160}, "2001/2002", -900,
         {{"2002", 119, 116}, {"2001", 134, 116}}},
        {"the whole label fits", {100, 100}, {100, 200}, "2001/2002", -900, {{"2001/2002", 119, 118}}},  // 118.5
        {"one number is never split", {100, 100}, {100, 110}, "123456789012", -900, {{"123456789012", 119, 63}}},
        {"down and to the right at 45 degrees", {0, 0}, {100, 100}, "7", -450, {{"7", 61, 34}}},
        {"up and to the right at 45 degrees", {0, 100}, {100, 0}, "7", 450, {{"7", 34, 39}}},
        // A level leg: the number lies along it, above it.
        {"a level leg", {100, 50}, {200, 50}, "601", 0, {{"601", 140, 31}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZapisHolst h(400, 400);
        h.MoveTo(3, 4);
        Ris_Nom_Nitki(h, c.to.x, c.to.y, c.from.x, c.from.y, c.label);
        EXPECT_EQ(h.PenPos(), (GTochka{3, 4}));
        ASSERT_EQ(h.nomera.size(), c.written.size());
        for (std::size_t i = 0; i < c.written.size(); ++i) {
            EXPECT_EQ(h.nomera[i].text, std::get<0>(c.written[i]));
            EXPECT_EQ(h.nomera[i].x, std::get<1>(c.written[i]));
            EXPECT_EQ(h.nomera[i].y, std::get<2>(c.written[i]));
            EXPECT_EQ(h.nomera[i].esc, c.esc);
        }
    }
}

// ------------------------------------------------------------ the windows' arithmetic

TEST(GraphWindows, SnappingAndHints) {
    Sim sim;
    RecordingDialogs dialogs;
    sim.S.dialogs = &dialogs;
    sim.M.Data = ShestRyadov();
    const GrafList g(sim.M.Data);
    auto poezd = [&](int nomer, int sost, int x, int y) {
        auto t = std::make_unique<TRec_Poezd>();
        t->Vid = 1;
        t->Nomer = static_cast<std::uint16_t>(nomer);
        t->GID_Sost = static_cast<std::uint8_t>(sost);
        t->GID_X = static_cast<std::uint16_t>(x);
        t->GID_Y = static_cast<std::uint16_t>(y);
        sim.M.Poezd.Add(std::move(t));
    };
    poezd(2001, 2, 1300, 164);  // standing on station 2's track 2
    poezd(2003, 0, 1500, 190);  // running
    poezd(2005, 1, 1700, 190);  // entering: neither snapped to by hints nor shown

    struct Snap {
        GTochka p, got;
    };
    const Snap snaps[] = {
        {{1303, 168}, {1300, 163}},  // a standing train's thread end, one pixel higher
        {{1497, 186}, {1500, 190}},  // a running one's as it is
        {{500, 167}, {500, 163}},    // 3 px below a row's bottom line: the pixel above it
        {{500, 84}, {500, 80}},      // near the first row's top line
        {{500, 125}, {500, 125}},    // between the stations: unchanged
    };
    for (const Snap& s : snaps) EXPECT_EQ(Prilip(sim, g, s.p), s.got) << s.p.x << "," << s.p.y;

    struct Hint {
        GTochka p;
        const char* gid;
    };
    const Hint hints[] = {
        {{1290, 164}, "10:50  Вторая  2-й путь"},
        {{1290, 142}, "10:50  Вторая"},  // a top line: no track
        {{100, 164}, ""},                // the left margin has no time
        {{1302, 166}, "10:57  Вторая  2-й путь\nпоезд № 2001"},
        {{1505, 195}, "12:49  СевернаяСортировочная\nпоезд № 2003"},
        {{1506, 196}, "12:50  СевернаяСортировочная\nпоезд № 2003"},  // a running train's within 6 px
        {{1306, 166}, "10:59  Вторая  2-й путь"},                      // a standing one's only within 5
        {{1700, 190}, "14:38  СевернаяСортировочная"},  // an entering train is not named
    };
    // The hints name a row's station by its station code.
    for (const Hint& h : hints) EXPECT_EQ(PodskazkaGID(sim, g, h.p), h.gid) << h.p.x << "," << h.p.y;

    // The normative graph: less than 10 px from a station line.
    EXPECT_EQ(PodskazkaGDP(sim, g, {1290, 111}), "10:50  Вторая");
    EXPECT_EQ(PodskazkaGDP(sim, g, {1290, 110}), "");
    EXPECT_EQ(PodskazkaGDP(sim, g, {2711, 80}), "23:59  Первая");
    EXPECT_EQ(PodskazkaGDP(sim, g, {2712, 80}), "");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(GraphWindows, ErasedBandOfTheDrawingLayer) {
    struct Case {
        int x;
        std::vector<std::pair<int, int>> bands;
    };
    const Case cases[] = {
        {1200, {{949, 1164}}},                // 10:00
        {228, {{0, 192}, {2569, 2831}}},      // 01:00: the band reaches back before 00:00
        {371, {{120, 335}}},                  // x - 251 = 120 exactly: one band
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> got;
        for (const PolosaPGD& b : PolosyClearPGD(c.x)) got.push_back({b.x0, b.x1});
        EXPECT_EQ(got, c.bands) << c.x;
    }
}

TEST(GraphWindows, VerticalScrollInProportion) {
    EXPECT_EQ(DolyaProkrutki(50, 200, 400), 25);
    EXPECT_EQ(DolyaProkrutki(-50, 300, 200), -75);
    EXPECT_EQ(DolyaProkrutki(1, 1, 2), 0);  // 0.5 to the even neighbour
    // A sheet not taller than its window has no range: the other goes to its top.
    EXPECT_EQ(DolyaProkrutki(50, 200, 0), std::nullopt);
    EXPECT_EQ(DolyaProkrutki(50, 200, -30), std::nullopt);
}

// ------------------------------------------------------------ lateness

TEST(TrainThreads, LatenessAgainstTheTimetable) {
    // 601 due at station 2 at 23:58 (arrival), at station 3 at 00:04 (passing).
    const DataFile d = Dannye()
                           .Add(Block::Data_Graf_Pass_N, {601, 0, 0, 0, 3, 0, 0, 1, 0, 2330, 2, 2358, 2359, 3, 0, 4, F})
                           .Add(Block::Data_Plan_Form, {F})
                           .Finish();
    struct Case {
        int stanz, vid, nomer, now;
        std::optional<int> L;
    };
    const Case cases[] = {
        {2, 2, 601, 5, 7},           // 00:05 against 23:58: seven minutes late across midnight
        {3, 2, 601, 4, 0},           // on time
        {3, 2, 601, 5, 1},
        {2, 2, 601, 23 * 60 + 50, -8},
        {3, 3, 601, 1439, -5},       // early across midnight the other way
        {2, 2, 601, 1438 - 19, -19},   // early by 19 minutes to 3 hours: early, not 21 hours late
        {2, 2, 601, 1438 - 180, -180},
        {2, 2, 601, 1438 - 181, 1259},  // more than 3 hours early: late from the day before
        {3, 2, 601, 4 + 1260, 1260},     // up to 21 hours late: late
        {3, 2, 601, 4 + 1261, -179},     // more: early for the next day
        {2, 2, 603, 5, std::nullopt},  // a number the timetable does not list
        {4, 2, 601, 5, std::nullopt},  // a station the thread does not stop at
    };
    for (const Case& c : cases)
        EXPECT_EQ(Opozdanie(d, c.stanz, c.vid, c.nomer, c.now), c.L) << c.stanz << " " << c.nomer << " " << c.now;
}

TEST(TrainThreads, ColoursOfTheConsists) {
    const std::uint8_t want[] = {kVgaBlack, kVgaMaroon, kVgaRed,  kVgaPurple, kVgaGreen, kVgaBlue,   kVgaNavy,
                                 kVgaGreen, kVgaBlue,   kVgaNavy, kVgaOlive,  kVgaTeal,  kVgaYellow, kVgaBlack};
    for (int tip = 0; tip < 14; ++tip) EXPECT_EQ(Cvet_Tipa(tip), want[tip]) << tip;
    for (int tip = 0; tip < 14; ++tip) EXPECT_EQ(PustoiSostav(tip), tip >= 7 && tip <= 9) << tip;
}

// ------------------------------------------------------------ normative threads

TEST(NormativeThreads, LabelsAndColours) {
    TRec_Data_Graf rec;
    rec.Nomera[0] = 2001;
    rec.Nomera[1] = 2002;
    EXPECT_EQ(MetkaNitki(rec), "2001/2002");
    rec.Nomera[1] = 0;
    rec.Nomera[3] = 2008;
    EXPECT_EQ(MetkaNitki(rec), "2001/2008");

    const DataFile serebro = Dannye(2, 1).Finish(), belyi = Dannye(2, 0).Finish();
    struct Case {
        bool pass;
        int nomer;
        std::uint8_t s, b;
    };
    const Case cases[] = {
        {false, 4350, kVgaPurple, kVgaPurple}, {false, 4400, kVgaTeal, kVgaTeal},   {false, 3000, kVgaBlack, kVgaBlack},
        {false, 5101, kVgaOlive, kVgaOlive},   {false, 5100, kVgaTeal, kVgaTeal},   {false, 4301, kVgaPurple, kVgaPurple},
        {true, 951, kVgaYellow, kVgaRed},      {true, 950, kVgaRed, kVgaRed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CvetNitkiGDP(serebro, c.pass, c.nomer), c.s) << c.nomer;
        EXPECT_EQ(CvetNitkiGDP(belyi, c.pass, c.nomer), c.b) << c.nomer;
    }
}

// The numbers of a normative thread stand along the legs that end at a
// station with an even code, a leg across midnight getting one on each of
// its two pieces; none along the legs to odd stations.  605 runs from
// station 1 (line 80) at 10:00 by 2 (120), 3 (160) to 4 (200) at 20-minute
// steps; 607 leaves 1 at 23:50 for 2 at 00:10 and 3 at 00:30, 609 leaves
// 2 at 23:50 for 3 at 00:10 and 4 at 00:30.
TEST(NormativeThreads, NumbersAlongTheLegsToEvenStations) {
    Sim sim;
    RecordingDialogs dialogs;
    sim.S.dialogs = &dialogs;
    sim.M.Data = Dannye()
                     .Add(Block::Data_Put, Ryady({{11, 1, 1, 3, 0}, {21, 2, 1, 3, 4}, {31, 3, 1, 3, 4}, {41, 4, 1, 3, 4}}))
                     .Add(Block::Data_Graf_Pass_Ch, {F})
                     .Add(Block::Data_Graf_Pass_N, {605, 0, 0, 0, 4, 0, 0, 1, 0, 1000, 2, 0, 1020, 3, 0, 1040, 4, 1100, 1100,
                                                    607, 0, 0, 0, 3, 0, 0, 1, 0, 2350, 2, 0, 10, 3, 30, 30,
                                                    609, 0, 0, 0, 4, 0, 0, 2, 0, 2350, 3, 0, 10, 4, 30, 30, F})
                     .Add(Block::Data_Plan_Form, {F})
                     .Finish();
    const GrafList g(sim.M.Data);
    ZapisHolst h(kShirinaLista, g.VisotaGDP());
    Ris_Nit_GDP(sim, g, h, 1);
    EXPECT_TRUE(dialogs.shown.empty());
    // The middles of the legs; a number stands within 30 px of its leg's.
    struct Noga {
        const char* nomer;
        GTochka a, b;
        bool chetnaya;
    };
    const Noga nogi[] = {
        {"605", {1200, 80}, {1236, 120}, true},   {"605", {1236, 120}, {1272, 160}, false},
        {"605", {1272, 160}, {1308, 200}, true},  {"607", {2694, 80}, {2730, 120}, true},
        {"607", {102, 80}, {138, 120}, true},     {"607", {138, 120}, {174, 160}, false},
        {"609", {2694, 120}, {2730, 160}, false}, {"609", {102, 120}, {138, 160}, false},
        {"609", {138, 160}, {174, 200}, true},
    };
    std::vector<int> u(std::size(nogi), 0);
    for (const auto& n : h.nomera) {
        int k = -1;
        for (std::size_t i = 0; i < std::size(nogi); ++i) {
            const int xm = (nogi[i].a.x + nogi[i].b.x) / 2, ym = (nogi[i].a.y + nogi[i].b.y) / 2;
            if (n.text == nogi[i].nomer && std::abs(n.x - xm) <= 30 && std::abs(n.y - ym) <= 30) k = static_cast<int>(i);
        }
        ASSERT_GE(k, 0) << n.text << " at " << n.x << "," << n.y << " is along no leg";
        ++u[static_cast<std::size_t>(k)];
    }
    for (std::size_t i = 0; i < std::size(nogi); ++i)
        EXPECT_EQ(u[i], nogi[i].chetnaya ? 1 : 0) << nogi[i].nomer << " leg to (" << nogi[i].b.x << ", " << nogi[i].b.y << ")";
}

// The dotted threads on a canvas whose points are read back.
struct Tochki {
    Sim sim;
    RecordingDialogs dialogs;
    explicit Tochki(const std::vector<int>& passN, const std::vector<int>& afterPassN = {F}) {
        sim.S.dialogs = &dialogs;
        sim.M.Data = Dannye()
                         .Add(Block::Data_Put, Ryady({{11, 1, 1, 3, 0}, {21, 2, 1, 3, 4}, {31, 3, 1, 3, 4},
                                                      {131, 13, 1, 3, 4}}))
                         .Add(Block::Data_Graf_Pass_Ch, {F})
                         .Add(Block::Data_Graf_Pass_N, passN)
                         .Add(Block::Data_Graf_Gruz_Ch, afterPassN)
                         .Add(Block::Data_Plan_Form, {F})
                         .Finish();
    }
    // The red points of direction 1 drawn in mode rejim.
    std::vector<GTochka> Odd(int rejim = 0) {
        const GrafList g(sim.M.Data);
        testing::ZapisHolst h(kShirinaLista, g.VisotaGID());
        Ris_Nit_PGD(sim, g, h, 1, rejim);
        std::vector<GTochka> v;
        for (int y = 0; y < h.Visota(); ++y)
            for (int x = 0; x < h.Shirina(); ++x)
                if (h.px.At(x, y) == kVgaRed) v.push_back({x, y});
        return v;
    }
};

TEST(NormativeThreads, DottedThreadsOnTheExecutedGraph) {
    // 601 leaves station 1 at 10:00 (x 1200) and passes station 2 at 10:10
    // (x 1218): the leg from station 1's bottom (91) to station 2's top
    // (131), and the crossing of station 2 from 131 to 142.
    Tochki a({601, 0, 0, 0, 3, 0, 0, 1, 0, 1000, 2, 0, 1010, 3, 1020, 1020, F});
    const auto pts = a.Odd();
    ASSERT_FALSE(pts.empty());
    std::set<std::pair<int, int>> s;
    for (const GTochka& p : pts) s.insert({p.x, p.y});
    EXPECT_TRUE(s.count({1200, 91}));   // the first point of the direction is lit
    EXPECT_FALSE(s.count({1200, 92}));  // and every second one after it
    EXPECT_TRUE(s.count({1201, 93}));
    // Every second point: the leg walks 40 points (1200,91)..(1218,130); 20 lit.
    int leg = 0, crossing = 0;
    for (const GTochka& p : pts) {
        if (p.y >= 91 && p.y < 131) ++leg;
        if (p.x == 1218 && p.y >= 131 && p.y < 142) ++crossing;
    }
    EXPECT_EQ(leg, 20);
    EXPECT_GT(crossing, 0);
    EXPECT_TRUE(a.dialogs.shown.empty());

    // A record that starts at station 13 starts at its next stop; one whose
    // first stop is its terminal station is passed over, and the records
    // after it are drawn.
    Tochki b({603, 0, 0, 0, 3, 0, 0, 13, 0, 1000, 2, 0, 1010, 3, 1020, 1020,   //
              605, 0, 0, 0, 2, 0, 0, 2, 1100, 1105,                             //
              607, 0, 0, 0, 3, 0, 0, 2, 0, 1200, 3, 1210, 1210, F});
    const auto pb = b.Odd();
    int from13 = 0, at2 = 0;
    for (const GTochka& p : pb) {
        if (p.y < 120) ++from13;             // nothing above station 2 (its top is at 131)
        if (p.x >= 1416 && p.x < 1434) ++at2;  // 607's leg from 12:00 at station 2
    }
    EXPECT_EQ(from13, 0);
    EXPECT_GT(at2, 0);
    EXPECT_TRUE(b.dialogs.shown.empty());
}

TEST(NormativeThreads, APartOfTheSheetGetsOnlyItsPoints) {
    // A leg from 20:00 at station 1 to 22:00 at station 2 crosses 21:00: in
    // mode 1 only its points left of x 2390 are lit, in mode 2 only those
    // right of 2386; together they are the whole leg.
    Tochki a({611, 0, 0, 0, 2, 0, 0, 1, 0, 2000, 2, 2200, 2200, F});
    const auto all = a.Odd(0), m1 = a.Odd(1), m2 = a.Odd(2);
    ASSERT_FALSE(all.empty());
    for (const GTochka& p : m1) EXPECT_LT(p.x, 2390);
    for (const GTochka& p : m2) EXPECT_GT(p.x, 2386);
    std::set<std::pair<int, int>> u, w;
    for (const GTochka& p : m1) u.insert({p.x, p.y});
    for (const GTochka& p : m2) u.insert({p.x, p.y});
    for (const GTochka& p : all) w.insert({p.x, p.y});
    EXPECT_EQ(u, w);
    EXPECT_LT(m1.size(), all.size());
    EXPECT_LT(m2.size(), all.size());
}

TEST(NormativeThreads, ABlockWithoutItsEnd) {
    // The odd passenger block has no end mark: its record runs into the next
    // block.  What lies within the block is drawn, the fault is reported once
    // and the data are marked faulty.
    Tochki a({601, 0, 0, 0, 3, 0, 0, 1, 0, 1000, 2, 0, 1010}, {2002, 0, 0, 0, 1, 0, 0, 3, 0, 1400, 1, 1500, 1500, F});
    const auto pts = a.Odd();
    ASSERT_EQ(a.dialogs.shown.size(), 1u);
    EXPECT_EQ(a.dialogs.shown[0].text, kOshibkaKoncaGraf);
    EXPECT_EQ(a.dialogs.shown[0].icon, BoxIcon::Error);
    EXPECT_TRUE(a.dialogs.shown[0].systemModal);
    EXPECT_EQ(a.sim.M.Oshibka_Dannih, 1);
    EXPECT_FALSE(pts.empty());
    for (const GTochka& p : pts) EXPECT_LT(p.x, 1240) << "nothing of the next block is drawn";

    Tochki b({F});
    const GrafList g(b.sim.M.Data);
    testing::ZapisHolst h(kShirinaLista, g.VisotaGID());
    Ris_Nit_PGD(b.sim, g, h, 2, 0);
    ASSERT_EQ(b.dialogs.shown.size(), 1u);
    EXPECT_EQ(b.dialogs.shown[0].text, "Ris_Nit_PGD - неверный код 2");
    EXPECT_EQ(b.sim.M.Oshibka_Dannih, 1);
}

// Where a thread enters and leaves the section: decoration 2 a slanted stub
// with a horizontal line under (or over) the label, 4k and 12k px away for
// the start and 4(k + 1) and 12(k + 1) for the end, k 2 for passenger and 3
// for freight blocks; decoration 1 the label alone.  602 leaves station 3
// (line 160) at 10:00 (x 1200) and ends at station 1 (line 80), arriving at
// 10:30 (x 1254) and leaving at 10:35 (x 1263); 603 runs the other way.  The label is 3 characters, 21 px.
TEST(NormativeThreads, DecorationsAtTheEnds) {
    struct Case {
        const char* what;
        int kat, u1, u2;
        std::vector<std::pair<GTochka, GTochka>> linii;  // decoration lines wanted
        std::vector<GTochka> metki;                      // where the label stands
    };
    const Case cases[] = {
        {"even passenger", 0, 2, 2,
         {{{1200, 160}, {1192, 184}}, {{1192, 184}, {1166, 184}}, {{1263, 80}, {1275, 44}}, {{1275, 44}, {1301, 44}}},
         {{1169, 172}, {1277, 32}}},
        {"even freight", 2, 2, 2,
         {{{1200, 160}, {1188, 196}}, {{1188, 196}, {1162, 196}}, {{1263, 80}, {1279, 32}}, {{1279, 32}, {1305, 32}}},
         {{1165, 184}, {1281, 20}}},
        {"odd passenger", 1, 2, 2,
         {{{1200, 80}, {1192, 56}}, {{1192, 56}, {1166, 56}}, {{1263, 160}, {1275, 196}}, {{1275, 196}, {1301, 196}}},
         {{1169, 44}, {1277, 184}}},
        {"odd freight", 3, 2, 2,
         {{{1200, 80}, {1188, 44}}, {{1188, 44}, {1162, 44}}, {{1263, 160}, {1279, 208}}, {{1279, 208}, {1305, 208}}},
         {{1165, 32}, {1281, 196}}},
        {"the label alone: at the start, at the arrival at the end", 0, 1, 1, {}, {{1202, 148}, {1256, 68}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool chet = c.kat == 0 || c.kat == 2;
        const int nomer = chet ? 602 : 603;
        const std::vector<int> rec = chet ? std::vector<int>{nomer, 0, 0, 0, 1, c.u1, c.u2, 3, 0, 1000, 1, 1030, 1035, F}
                                          : std::vector<int>{nomer, 0, 0, 0, 3, c.u1, c.u2, 1, 0, 1000, 3, 1030, 1035, F};
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        DataBuilder d = Dannye();
        d.Add(Block::Data_Put, Ryady({{11, 1, 1, 3, 0}, {21, 2, 1, 3, 4}, {31, 3, 1, 3, 4}}));
        for (int k = 0; k < 4; ++k)
            d.Add(k == 0   ? Block::Data_Graf_Pass_Ch
                  : k == 1 ? Block::Data_Graf_Pass_N
                  : k == 2 ? Block::Data_Graf_Gruz_Ch
                           : Block::Data_Graf_Gruz_N,
                  k == c.kat ? rec : std::vector<int>{F});
        sim.M.Data = d.Add(Block::Data_Plan_Form, {F}).Finish();
        const GrafList g(sim.M.Data);
        ZapisHolst h(kShirinaLista, g.VisotaGDP());
        Ris_Nit_GDP(sim, g, h, c.kat);
        EXPECT_TRUE(dialogs.shown.empty());
        for (const auto& [a, b] : c.linii) {
            bool est = false;
            for (const auto& l : h.linii) est = est || (l.a == a && l.b == b);
            EXPECT_TRUE(est) << "(" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
        }
        std::vector<GTochka> metki;
        for (const auto& t : h.teksty)
            if (t.text == std::to_string(nomer)) metki.push_back({t.x, t.y});
        EXPECT_EQ(metki, c.metki);
    }
}

TEST(NormativeThreads, AStandAcrossMidnight) {
    // Arrival 23:55 (x 2703), departure 00:05 (x 129): the standing line to
    // x 2721 and again from 111 to 129, the label at 2715 and once more
    // ending before 129.
    Sim sim;
    RecordingDialogs dialogs;
    sim.S.dialogs = &dialogs;
    sim.M.Data = Dannye()
                     .Add(Block::Data_Put, Ryady({{11, 1, 1, 3, 0}, {21, 2, 1, 3, 4}, {31, 3, 1, 3, 4}}))
                     .Add(Block::Data_Graf_Pass_Ch, {F})
                     .Add(Block::Data_Graf_Pass_N, {601, 0, 0, 0, 3, 0, 0, 1, 0, 2330, 2, 2355, 5, 3, 30, 30, F})
                     .Add(Block::Data_Plan_Form, {F})
                     .Finish();
    const GrafList g(sim.M.Data);
    testing::ZapisHolst h(kShirinaLista, g.VisotaGDP());
    Ris_Nit_GDP(sim, g, h, 1);
    EXPECT_TRUE(dialogs.shown.empty());
    const int y = g.Vich_Visoti(2, 5);
    bool late = false, early = false;
    for (const auto& l : h.linii) {
        if (l.a == GTochka{2703, y} && l.b == GTochka{2721, y}) late = true;
        if (l.a == GTochka{111, y} && l.b == GTochka{129, y}) early = true;
    }
    EXPECT_TRUE(late);
    EXPECT_TRUE(early);
    int labels = 0;
    for (const auto& t : h.teksty)
        if (t.text == "601" && t.y == y - 12) {
            EXPECT_TRUE(t.x == 2715 || t.x == 129 - 7 * 5 - 2) << t.x;
            ++labels;
        }
    EXPECT_EQ(labels, 2);
}

// ------------------------------------------------------------ files

TEST(GraphFiles, DailyArchive) {
    const testing::Papka d("graph_archive");
    int den = 0;
    auto polnoch = [&](int n) {
        ++den;
        ArhivGID(d.p, n, [&](const std::filesystem::path& path) {
            return ZapisatCelikom(path, "day " + std::to_string(den));
        });
    };
    for (int i = 0; i < 3; ++i) polnoch(3);
    EXPECT_EQ(testing::Read(d.p / "GID_01.bmp"), "day 3");
    EXPECT_EQ(testing::Read(d.p / "GID_02.bmp"), "day 2");
    EXPECT_EQ(testing::Read(d.p / "GID_03.bmp"), "day 1");
    polnoch(3);  // the fourth midnight: the oldest goes
    EXPECT_EQ(testing::Read(d.p / "GID_01.bmp"), "day 4");
    EXPECT_EQ(testing::Read(d.p / "GID_03.bmp"), "day 2");
    EXPECT_FALSE(std::filesystem::exists(d.p / "GID_04.bmp"));
    polnoch(0);  // no copies kept: nothing happens
    EXPECT_EQ(testing::Read(d.p / "GID_01.bmp"), "day 4");
    // A copy written in another case is found as the same file.
    std::filesystem::rename(d.p / "GID_02.bmp", d.p / "gid_02.BMP");
    polnoch(3);
    EXPECT_EQ(testing::Read(d.p / "GID_03.bmp"), "day 3");
    EXPECT_FALSE(std::filesystem::exists(d.p / "gid_02.BMP"));
}

TEST(GraphFiles, PicturesReadOnlyWholeAndOfTheSheetsSize) {
    const testing::Papka d("graph_pictures");
    Raster r4(30, 20, kVgaSilver);
    r4.Palette = kVgaPalette;
    r4.Set(3, 4, kVgaRed);
    r4.Set(29, 19, kVgaNavy);
    Raster r1(30, 20, 1);
    r1.Palette[0] = kVgaPalette[kVgaGrey];
    r1.Palette[1] = kVgaPalette[kVgaWhite];
    for (int x = 0; x < 30; ++x) r1.Set(x, x % 20, 0);
    ASSERT_TRUE(ZapisatCelikom(d.p / "GID.bmp", WriteBmp4(r4)));
    ASSERT_TRUE(ZapisatCelikom(d.p / "PGD.bmp", WriteBmp1(r1)));

    const auto g = ChitatKartinku4(d.p, kFailGID, 30, 20);
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->Pixels(), r4.Pixels());
    EXPECT_EQ(g->Palette, kVgaPalette);
    const auto p = ChitatKartinku1(d.p, kFailPGD, 30, 20);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->Pixels(), r1.Pixels());
    EXPECT_EQ(p->Palette[0], kVgaPalette[kVgaGrey]);
    // The 1-bit file: 62 bytes of headers and palette, rows of 4 bytes.
    const std::string b = testing::Read(d.p / "PGD.bmp");
    EXPECT_EQ(b.size(), 62u + 4u * 20u);
    EXPECT_EQ(b[28], 1);

    EXPECT_FALSE(ChitatKartinku4(d.p, kFailGID, 31, 20).has_value()) << "another sheet size";
    EXPECT_FALSE(ChitatKartinku1(d.p, kFailPGD, 30, 21).has_value());
    EXPECT_FALSE(ChitatKartinku4(d.p, kFailPGD, 30, 20).has_value()) << "a 1-bit file is no 16-colour picture";
    EXPECT_FALSE(ChitatKartinku4(d.p, kFailGDP, 30, 20).has_value()) << "missing";
    // Cut short.
    const std::string g4 = testing::Read(d.p / "GID.bmp");
    ASSERT_TRUE(ZapisatCelikom(d.p / "GID.bmp", g4.substr(0, g4.size() - 5)));
    EXPECT_FALSE(ChitatKartinku4(d.p, kFailGID, 30, 20).has_value());
    ASSERT_TRUE(ZapisatCelikom(d.p / "GID.bmp", "not a picture"));
    EXPECT_FALSE(ChitatKartinku4(d.p, kFailGID, 30, 20).has_value());
    EXPECT_FALSE(std::filesystem::exists(d.p / "GID.bmp.tmp"));
}

// The timetable blocks end where the next block of the file begins.
TEST(NormativeThreads, ABlockEndsAtTheNextBlock) {
    const DataFile d = Dannye()
                           .Add(Block::Data_Graf_Pass_Ch, {602, 0, 0, 0, 1, 0, 0, 3, 0, 1000, 2, 0, 1010})
                           .Add(Block::Data_Graf_Pass_N, {601, 0, 0, 0, 3, 0, 0, 1, 0, 800, 3, 900, 900, F})
                           .Add(Block::Data_Plan_Form, {F})
                           .Finish();
    GrafWalker w(d, Block::Data_Graf_Pass_Ch);
    TRec_Data_Graf rec;
    EXPECT_EQ(w.Next(rec), GrafShag::NetKonca);
    EXPECT_EQ(rec.Kol_Ostanovok, 2u);
    GrafWalker n(d, Block::Data_Graf_Pass_N);
    EXPECT_EQ(n.Next(rec), GrafShag::Zapis);
    EXPECT_EQ(rec.Nomera[0], 601);
    EXPECT_EQ(n.Next(rec), GrafShag::Konec);
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// When a running train's thread begins to enter a station track: its head
// on the track, the whole train on it or its head near the end of a track
// shorter than the train; at Нижневартовск-I of the built-in section only
// when the signal ahead is closed.
TEST(TrainThreads, EnteringAStationTrack) {
    struct Case {
        const char* what;
        bool builtin;
        int gol, hv, put, stanz, svob;
        int dlina, skor, doKonca;
        int sost;
    };
    const Case cases[] = {
        {"the test section's station 1, a signal open ahead", false, 1, 1, 1, 1, 2, 3000, 100, 5000, 1},
        {"off a station track", false, 6, 6, 0, 0, 2, 3000, 100, 5000, 0},
        {"head on the track, the tail still behind, far from its end", false, 11, 10, 1, 2, 2, 3000, 100, 5000, 0},
        {"longer than the track (1050 m), head near its end", false, 11, 10, 1, 2, 2, 11000, 100, 120, 1},
        {"longer than the track, head not yet near its end", false, 11, 10, 1, 2, 2, 11000, 100, 160, 0},
        {"built-in: Вач - Ягун, a signal open ahead", true, 214, 214, 1, 8, 2, 3000, 100, 5000, 1},
        {"built-in: Нижневартовск-I, a signal open ahead", true, 1, 1, 1, 1, 2, 3000, 100, 5000, 0},
        {"built-in: Нижневартовск-I, the signal closed", true, 1, 1, 1, 1, 0, 3000, 100, 5000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        ASSERT_TRUE(c.builtin ? testing::LoadBuiltinSection(sim) : testing::LoadTestSection(sim));
        const GrafList g(sim.M.Data);
        ZapisHolst h(kShirinaLista, g.VisotaGID());
        TRec_Poezd t;
        t.Vid = 1;
        t.Napr = 1;
        t.Nomer = 2001;
        t.Sekz_Gol = static_cast<std::uint16_t>(c.gol);
        t.Sekz_Hv = static_cast<std::uint16_t>(c.hv);
        t.Dlina = static_cast<std::uint16_t>(c.dlina);
        t.Skor = static_cast<std::uint16_t>(c.skor);
        t.Do_Konca_Gol = static_cast<std::uint16_t>(c.doKonca);
        Ris_Nit_GID(sim, g, h, t, c.put, c.stanz, c.svob);
        EXPECT_EQ(t.GID_Sost, c.sost);
        EXPECT_TRUE(h.linii.empty() && h.teksty.empty()) << "nothing is drawn on the way in";
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// Leaving the built-in section's graph: an odd train out of Сургут past
// its right throat, an even one out of Ульт-Ягун onto the branch over 195,
// drawn with the two lines and the number that show the train going off
// the sheet and no departure stub; an odd train leaving Ульт-Ягун along the
// main line gets its stub as anywhere.  The throats' track bytes say which
// track each came from.
TEST(TrainThreads, LeavingTheBuiltInSectionsGraph) {
    struct Case {
        const char* what;
        int napr, gol, bait, kod;  // direction, head section, the throat's byte and the track it holds
        int key;                   // the track the train crossed
        bool vyhod;
    };
    const Case cases[] = {
        {"odd, out of Сургут", 1, 310, 5, 101, 301, true},
        {"even, out of Ульт-Ягун onto the branch", 0, 195, 2, 1, 189, true},
        {"odd, out of Ульт-Ягун along the line", 1, 204, 3, 1, 189, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        ASSERT_TRUE(testing::LoadBuiltinSection(sim));
        sim.CheckBox_Dokl = false;
        sim.M.Osob_Sost[static_cast<std::size_t>(c.bait)] = static_cast<std::uint8_t>(c.kod);
        sim.Clock.Chas = 12;
        const GrafList g(sim.M.Data);
        ZapisHolst h(kShirinaLista, g.VisotaGID());
        TRec_Poezd t;
        t.Vid = 1;
        t.Napr = static_cast<std::uint8_t>(c.napr);
        t.Nomer = static_cast<std::uint16_t>(c.napr == 1 ? 2001 : 2002);
        t.Sekz_Gol = t.Sekz_Hv = static_cast<std::uint16_t>(c.gol);
        t.Skor = 200;
        t.GID_Sost = 1;
        t.GID_X = 1300;
        t.GID_Y = 500;
        Ris_Nit_GID(sim, g, h, t, 0, 0, 3);
        const int x = 1416;
        const int y = g.Vich_Visoti(c.key, c.napr == 1 ? 3 : 2);  // the edge the train leaves the station by
        const int dy = c.napr == 1 ? 36 : -36;
        auto liniya = [&](GTochka a, GTochka b) {
            for (const auto& l : h.linii)
                if (l.a == a && l.b == b) return true;
            return false;
        };
        EXPECT_EQ(liniya({x, y}, {x + 9, y + dy}), c.vyhod);
        EXPECT_EQ(liniya({x + 9, y + dy}, {x + 39, y + dy}), c.vyhod);
        const ZapisHolst::Tekst* n = h.Naiti(std::to_string(t.Nomer));
        EXPECT_EQ(n != nullptr && n->x == x + 10 && n->y == (c.napr == 1 ? y + 24 : y - 48), c.vyhod);
        EXPECT_EQ(liniya({x, y}, {x + 3, y + dy / 3}), !c.vyhod) << "the departure stub";
        EXPECT_EQ(t.GID_X, c.vyhod ? x : x + 3);
        EXPECT_EQ(t.GID_Y, c.vyhod ? y : y + dy / 3);
        EXPECT_EQ(t.GID_Sost, 0);
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// A train entering a station track: the stop is decided while it runs on
// only within 100 m of its stopping mark, at once when it has stopped or
// its signal is closed; a train first seen gets its stub, except one at its
// origin in front of a closed signal, whose thread begins without a mark.
TEST(TrainThreads, TheStopDecidedOnAStationTrack) {
    struct Case {
        const char* what;
        int gidX, skor, svob, doOst, otpr;
        int sost;         // afterwards
        bool risuet;      // something drawn
        int x, y, metka;  // the thread's last point and its number mark afterwards
    };
    const Case cases[] = {
        {"running on, far from its stop", 1000, 100, 2, 0, 3, 1, false, 1000, 150, 0},
        {"running on, 100 m before its stop", 1000, 100, 2, 1000, 3, 1, false, 1000, 150, 0},
        {"running on, just within 100 m of its stop", 1000, 100, 2, 999, 3, 2, true, 1200, 91, 0},
        {"stopped", 1000, 0, 2, 0, 3, 2, true, 1200, 91, 0},
        {"its signal closed", 1000, 100, 0, 0, 3, 2, true, 1200, 91, 0},
        {"first seen standing", 0, 0, 2, 0, 3, 2, true, 1200, 91, 1},
        {"first seen at its origin, its signal closed", 0, 100, 0, 0, 1, 2, false, 1200, 91, 0},
        {"first seen at its origin, on its way", 0, 100, 2, 500, 1, 2, true, 1200, 91, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        ASSERT_TRUE(testing::LoadTestSection(sim));
        sim.Clock.Chas = 10;
        const GrafList g(sim.M.Data);
        ZapisHolst h(kShirinaLista, g.VisotaGID());
        TRec_Poezd t;
        t.Vid = 1;
        t.Napr = 1;
        t.Nomer = 2001;
        t.Sekz_Gol = t.Sekz_Hv = 1;  // station 1's track I
        t.St_Otpr = static_cast<std::uint8_t>(c.otpr);
        t.St_Nazn = 3;
        t.Skor = static_cast<std::uint16_t>(c.skor);
        t.Do_Ostanovki = static_cast<std::uint16_t>(c.doOst);
        t.GID_Sost = 1;
        t.GID_X = static_cast<std::uint16_t>(c.gidX);
        t.GID_Y = c.gidX ? 150 : 0;
        Ris_Nit_GID(sim, g, h, t, 1, 1, c.svob);
        EXPECT_EQ(t.GID_Sost, c.sost);
        EXPECT_EQ(!h.linii.empty(), c.risuet);
        EXPECT_EQ(t.GID_X, c.x);
        EXPECT_EQ(t.GID_Y, c.y);
        EXPECT_EQ(t.GID_Metka, c.metka);
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

}  // namespace
}  // namespace railway

namespace railway {
namespace {

// An empty consist's thread: the segment in its colour, 2 px, and a maroon
// line of 1 px beside it, one pixel to the right and below for a level or
// rising segment, to the right and above otherwise; the pen then goes on
// from the segment's end in the thread's colour.
TEST(TrainThreads, TheSecondLineOfAnEmptyConsist) {
    struct Case {
        const char* what;
        GTochka to;
        int dy;  // the maroon line's shift in y
    };
    const Case cases[] = {
        {"level", {140, 100}, 1},
        {"up and to the right", {140, 60}, 1},
        {"down and to the right", {140, 140}, -1},
        {"up and to the left", {60, 60}, -1},
        {"straight down", {100, 140}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZapisHolst h(300, 300);
        h.Pero(kVgaBlue, 2, false);
        h.MoveTo(100, 100);
        Ris_Liniya(h, c.to.x, c.to.y, 8, kVgaBlue);
        h.LineTo(200, 200);
        ASSERT_EQ(h.linii.size(), 3u);
        EXPECT_EQ(h.linii[0].a, (GTochka{100, 100}));
        EXPECT_EQ(h.linii[0].b, c.to);
        EXPECT_EQ(h.linii[0].cvet, kVgaBlue);
        EXPECT_EQ(h.linii[1].a, (GTochka{101, 100 + c.dy}));
        EXPECT_EQ(h.linii[1].b, (GTochka{c.to.x + 1, c.to.y + c.dy}));
        EXPECT_EQ(h.linii[1].cvet, kVgaMaroon);
        EXPECT_EQ(h.linii[1].shirina, 1);
        EXPECT_EQ(h.linii[2].a, c.to);
        EXPECT_EQ(h.linii[2].cvet, kVgaBlue);
        EXPECT_EQ(h.linii[2].shirina, 2);
    }
    // Other consists get the segment alone.
    ZapisHolst h(300, 300);
    h.MoveTo(100, 100);
    Ris_Liniya(h, 140, 60, 5, kVgaBlue);
    EXPECT_EQ(h.linii.size(), 1u);
}

}  // namespace
}  // namespace railway
