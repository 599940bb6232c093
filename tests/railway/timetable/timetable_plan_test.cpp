// The timetable look-up and the formation plan: stop times, running dates,
// the ten-minute plan check, turnaround workings, lateness and the ends of
// the timetable and plan blocks.
#include "railway/timetable/plan.h"
#include "railway/step.h"
#include "railway/timetable/timetable.h"

#include "builtin_fixture.h"
#include "data_builder.h"
#include "test_section.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace railway {
namespace {

using testing::DataBuilder;
using testing::FixedRandom;

// A data file of five stations and the blocks added.
DataBuilder Dannye(int tip = 2) {
    return DataBuilder({tip, 5, 0, 0, 0, 1}, {"Первая", "Втор(ая/ой/ую)", "Тре&тья", "Четвертая", "Пятая"});
}

constexpr int F = 0xFFFF;

// Stations 1..5: passenger and freight stops in minutes.
void Stancii(Sim& sim) {
    const int pass[] = {0, 0, 5, 0, 0, 0};
    const int gruz[] = {0, 0, 30, 40, 0, 20};
    sim.M.Stanz.Resize(6);
    for (int s = 1; s <= 5; ++s) {
        sim.M.Stanz.GetItem(s).Stoyanka_Pass = static_cast<std::uint8_t>(pass[s]);
        sim.M.Stanz.GetItem(s).Stoyanka_Gruz = static_cast<std::uint8_t>(gruz[s]);
    }
    sim.M.Ocheredi.resize(3);
    sim.M.Ocheredi[0].Stanz = 1;
    sim.M.Ocheredi[1].Stanz = 2;
    sim.M.Ocheredi[2].Stanz = 3;
}

const std::vector<int> kPassCh = {
    // trains 2 and suburban 6002 to station 4; passing station 1 at 10:00 and station 3 at 14:35
    2, 6002, 0, 0, 4, 0, 0, 1, 0, 1000, 2, 1030, 1400, 3, 0, 1435, 4, 1500, 1505,
    // train 4 to station 2
    4, 0, 0, 0, 2, 0, 0, 1, 0, 1200, 2, 1225, 1230, F};
const std::vector<int> kPassN = {1, 0, 0, 0, 1, 0, 0, 4, 0, 800, 2, 830, 835, 1, 900, 905, F};
const std::vector<int> kGruzCh = {2002, 0, 0, 0, 5, 0, 0, 1, 0, 100, 3, 200, 330, 5, 400, 400, F};
const std::vector<int> kGruzN = {F};

DataBuilder Timetable(int tip = 2) {
    DataBuilder b = Dannye(tip);
    b.Add(Block::Data_Graf_Pass_Ch, kPassCh)
        .Add(Block::Data_Graf_Pass_N, kPassN)
        .Add(Block::Data_Graf_Gruz_Ch, kGruzCh)
        .Add(Block::Data_Graf_Gruz_N, kGruzN);
    return b;
}

void UstVremyaData(Sim& sim, int hhmm, int ddmm = 101, int sek = 0, int desyat = 0) {
    sim.Clock.Chas = hhmm / 100;
    sim.Clock.Min = hhmm % 100;
    sim.Clock.Sek = sek;
    sim.Clock.Desyat_Sek = desyat;
    sim.Clock.Den = ddmm / 100;
    sim.Clock.Mesyac = ddmm % 100;
}

TRec_Poezd& DobPoezd(Sim& sim, int nomer, int vid, int otpr = 0, int nazn = 0, int vozrast = 0) {
    auto p = std::make_unique<TRec_Poezd>();
    p->Nomer = static_cast<std::uint16_t>(nomer);
    p->Vid = static_cast<std::uint8_t>(vid);
    p->St_Otpr = static_cast<std::uint8_t>(otpr);
    p->St_Nazn = static_cast<std::uint8_t>(nazn);
    p->Vozrast = static_cast<std::uint8_t>(vozrast);
    return sim.M.Poezd.Add(std::move(p));
}

std::vector<TRec_Data_Plan_Form> Stroki(const DataFile& d) {
    std::vector<TRec_Data_Plan_Form> rows;
    PlanWalker w(d);
    TRec_Data_Plan_Form r;
    while (w.Next(r) == PlanShag::Zapis) rows.push_back(r);
    return rows;
}

// The stop-time look-up and the running dates, pinned by one table of dates
// and times.  Random draws all answer 1.
TEST(TimetablePlan, StopTimesAndRunningDates) {
    const std::vector<int> plan = {
        1000, 10, 0, 0, 1, 4, 8, 0, 0, 0,                  // row 0: daily
        1000, 11, 0, 0, 1, 4, 8, 0, 0, 1, 1, 101,          // row 1: odd days, not on the 1st after a 31st
        1000, 12, 0, 0, 1, 4, 8, 0, 0, 2, 1, 1,            // row 2: even days, and the 1st after a 31st
        1000, 13, 0, 0, 1, 4, 8, 0, 0, 1, 1, 131,          // row 3: odd days, never on a 31st
        1000, 14, 0, 0, 1, 4, 8, 0, 0, 3, 2, 2503, 101,    // row 4: listed dates
        1000, 15, 0, 0, 1, 4, 8, 0, 0, 4, 2, 5, 20,        // row 5: listed days of the month
        1000, 16, 0, 0, 1, 4, 8, 1512, 1502, 0,            // row 6: daily across the new year
        1000, 17, 0, 0, 1, 4, 8, 103, 3103, 4, 1, 10,      // row 7: in March on the 10th
        1000, 18, 0, 0, 1, 4, 8, 103, 0, 0,                // row 8: start date only
        1000, 19, 0, 0, 1, 4, 8, 101, 3112, 3, 1, 2503,    // row 9: period and listed dates
        1000, 20, 0, 0, 1, 4, 8, 0, 0, 7, 0,               // row 10: unknown periodicity
        1000, 21, 0, 0, 1, 4, 8, 105, 3108, 1, 1, 101,     // row 11: odd days May to August
        1000, 22, 0, 0, 1, 4, 8, 1003, 1003, 0,            // row 12: daily for one day, 10 March
        F};
    const DataFile data = Timetable().Add(Block::Data_Plan_Form, plan).Finish();

    struct Case {
        const char* what;
        int row;   // >= 0: running date of that plan row on `data`; -1: stop look-up at `time`
        int data;  // ddmm
        int time;  // hhmm
        int stanz, vid, nomer, zapros;
        int expect;
        const char* msg;  // part of the error text, or null for none
    };
    const Case cases[] = {
        // running dates
        {"daily", 0, 1503, 0, 0, 0, 0, 0, 1, nullptr},
        {"odd day", 1, 3101, 0, 0, 0, 0, 0, 1, nullptr},
        {"odd: not on 1 February after 31 January", 1, 102, 0, 0, 0, 0, 0, 0, nullptr},
        {"odd: not on 1 January after 31 December", 1, 101, 0, 0, 0, 0, 0, 0, nullptr},
        {"odd: 3 February", 1, 302, 0, 0, 0, 0, 0, 1, nullptr},
        {"odd: not on an even day", 1, 202, 0, 0, 0, 0, 0, 0, nullptr},
        {"odd: 1 May after 30 April keeps the rhythm", 1, 105, 0, 0, 0, 0, 0, 1, nullptr},
        {"even: runs on 1 February", 2, 102, 0, 0, 0, 0, 0, 1, nullptr},
        {"even: 2 February", 2, 202, 0, 0, 0, 0, 0, 1, nullptr},
        {"even: not on 3 February", 2, 302, 0, 0, 0, 0, 0, 0, nullptr},
        {"even: not on 1 March after 28 February", 2, 103, 0, 0, 0, 0, 0, 0, nullptr},
        {"131: not on 31 January", 3, 3101, 0, 0, 0, 0, 0, 0, nullptr},
        {"131: not on 31 March", 3, 3103, 0, 0, 0, 0, 0, 0, nullptr},
        {"131: other odd days run", 3, 2901, 0, 0, 0, 0, 0, 1, nullptr},
        {"listed date", 4, 2503, 0, 0, 0, 0, 0, 1, nullptr},
        {"listed date 1 January", 4, 101, 0, 0, 0, 0, 0, 1, nullptr},
        {"date not listed", 4, 2603, 0, 0, 0, 0, 0, 0, nullptr},
        {"listed day", 5, 503, 0, 0, 0, 0, 0, 1, nullptr},
        {"listed day in another month", 5, 2011, 0, 0, 0, 0, 0, 1, nullptr},
        {"day not listed", 5, 603, 0, 0, 0, 0, 0, 0, nullptr},
        {"across the new year: 1 January in", 6, 101, 0, 0, 0, 0, 0, 1, nullptr},
        {"across the new year: 1 March out", 6, 103, 0, 0, 0, 0, 0, 0, nullptr},
        {"across the new year: first day in", 6, 1512, 0, 0, 0, 0, 0, 1, nullptr},
        {"across the new year: last day in", 6, 1502, 0, 0, 0, 0, 0, 1, nullptr},
        {"across the new year: the day after out", 6, 1602, 0, 0, 0, 0, 0, 0, nullptr},
        {"across the new year: the day before out", 6, 1412, 0, 0, 0, 0, 0, 0, nullptr},
        {"across the new year: 31 December in", 6, 3112, 0, 0, 0, 0, 0, 1, nullptr},
        {"period and listed day", 7, 1003, 0, 0, 0, 0, 0, 1, nullptr},
        {"listed day outside the period", 7, 1004, 0, 0, 0, 0, 0, 0, nullptr},
        {"period, day not listed", 7, 503, 0, 0, 0, 0, 0, 0, nullptr},
        {"odd period: 1 August after 31 July", 11, 108, 0, 0, 0, 0, 0, 0, nullptr},
        {"odd period: first day", 11, 105, 0, 0, 0, 0, 0, 1, nullptr},
        {"odd period: last day", 11, 3108, 0, 0, 0, 0, 0, 1, nullptr},
        {"one-day period: that day", 12, 1003, 0, 0, 0, 0, 0, 1, nullptr},
        {"one-day period: the day before", 12, 903, 0, 0, 0, 0, 0, 0, nullptr},
        {"one-day period: the day after", 12, 1103, 0, 0, 0, 0, 0, 0, nullptr},
        {"one-day period: another month", 12, 1007, 0, 0, 0, 0, 0, 0, nullptr},
        {"start date only", 8, 103, 0, 0, 0, 0, 0, 0, "нет даты начала или конца курсирования\r\nу поезда №18"},
        {"period with listed dates", 9, 2503, 0, 0, 0, 0, 0, 0,
         "указан диапазон курсирования и формирование по датам\r\nу поезда №19"},
        {"unknown periodicity", 10, 103, 0, 0, 0, 0, 0, 0, "неверно указана периодичность курсирования\r\nу поезда №20"},
        // stop look-up: passenger and suburban
        {"scheduled time of a passing train", -1, 101, 1000, 3, 2, 2, 1, 875, nullptr},
        {"scheduled time is the arrival", -1, 101, 1000, 2, 2, 2, 1, 630, nullptr},
        {"departure 4 hours ahead counts as 20 hours past", -1, 101, 1000, 2, 2, 2, 2, 0, nullptr},
        {"departure 2.5 hours ahead", -1, 101, 1000, 2, 2, 4, 2, 150, nullptr},
        {"minutes to departure", -1, 101, 1300, 2, 2, 2, 2, 60, nullptr},
        {"departure already past", -1, 101, 850, 2, 2, 1, 2, 0, nullptr},
        {"odd train's scheduled arrival", -1, 101, 850, 2, 2, 1, 1, 510, nullptr},
        {"a passing train does not stop", -1, 101, 1000, 3, 2, 2, 0, 0, nullptr},
        {"timetable stop longer than the standard", -1, 101, 1350, 2, 2, 2, 0, 10, nullptr},
        {"standard stop longer than the timetable's", -1, 101, 1358, 2, 2, 2, 0, 5 + 1, nullptr},
        {"suburban without standard stop or time left", -1, 101, 1510, 4, 3, 6002, 0, 1, nullptr},
        {"passenger without standard stop or time left", -1, 101, 1510, 4, 2, 2, 0, 0, nullptr},
        {"passenger not in the timetable", -1, 101, 1000, 2, 2, 8, 0, 0, nullptr},
        {"passenger not in the timetable, scheduled time", -1, 101, 1000, 2, 2, 8, 1, 0, nullptr},
        {"odd number looked up in the odd block only", -1, 101, 1000, 2, 2, 3, 0, 0, nullptr},
        // stop look-up: freight, light engine, shunting
        {"freight, timetable stop longer than the standard", -1, 101, 150, 3, 1, 2002, 0, 41, nullptr},
        {"freight, short timetable stop raised to 70", -1, 101, 300, 3, 1, 2002, 0, 71, nullptr},
        {"freight minutes to departure", -1, 101, 300, 3, 1, 2002, 2, 30, nullptr},
        {"freight scheduled time", -1, 101, 300, 3, 1, 2002, 1, 120, nullptr},
        {"freight at a station without freight stops", -1, 101, 1000, 4, 1, 2004, 0, 0, nullptr},
        {"freight at its origin", -1, 101, 1000, 2, 1, 2004, 0, 121, nullptr},
        {"freight at its destination", -1, 101, 1000, 5, 1, 2004, 0, 21 + 1, nullptr},
        {"freight elsewhere without timetable", -1, 101, 1000, 3, 1, 2004, 0, 41, nullptr},
        {"freight station not in its thread", -1, 101, 1000, 2, 1, 2002, 0, 31, nullptr},
        {"freight number no train has", -1, 101, 1000, 3, 1, 2006, 0, 41, "не найден номер поезда 2006"},
        // Standing cars cut from an earlier 2008 (they came from station 3)
        // stand before the train 2008 from station 2 in the list.
        {"freight whose number standing cars carry: the train's own origin", -1, 101, 1000, 3, 1, 2008, 0, 41,
         nullptr},
        {"freight whose number standing cars carry, at its origin", -1, 101, 1000, 2, 1, 2008, 0, 121, nullptr},
        {"light engine", -1, 101, 1000, 2, 4, 4002, 0, 6, nullptr},
        {"light engine at a station without freight stops", -1, 101, 1000, 4, 4, 4002, 0, 0, nullptr},
        {"shunting engine", -1, 101, 1000, 2, 5, 1, 0, 0, nullptr},
    };
    const std::vector<TRec_Data_Plan_Form> rows = Stroki(data);
    ASSERT_EQ(rows.size(), 13u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        RecordingDialogs dialogs;
        FixedRandom rnd(1);
        sim.S.dialogs = &dialogs;
        sim.S.random = &rnd;
        sim.M.Data = data;
        Stancii(sim);
        DobPoezd(sim, 2002, 1, 1, 5);
        DobPoezd(sim, 2004, 1, 2, 5);
        DobPoezd(sim, 2006, 0);  // queued: not found by number
        DobPoezd(sim, 2008, 6, 3, 5);  // standing cars
        DobPoezd(sim, 2008, 1, 2, 5);
        UstVremyaData(sim, c.time, c.data);
        int got;
        if (c.row >= 0)
            got = Prov_Kurs(sim, rows[static_cast<std::size_t>(c.row)], c.data) ? 1 : 0;
        else
            got = Vremya_Stoyanki(sim, c.stanz, c.vid, c.nomer, c.zapros);
        EXPECT_EQ(got, c.expect);
        if (c.msg) {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_NE(dialogs.shown[0].text.find(c.msg), std::string::npos) << dialogs.shown[0].text;
            EXPECT_EQ(sim.S.defaultPause.count, 1);
            if (c.row >= 0) {
                EXPECT_EQ(dialogs.shown[0].text.rfind("Ошибка в блоке [Data_Plan_Form] - \r\n", 0), 0u);
                EXPECT_EQ(dialogs.shown[0].caption, "Ошибка!");
                EXPECT_EQ(dialogs.shown[0].icon, BoxIcon::Error);
                EXPECT_TRUE(dialogs.shown[0].systemModal);
            }
        } else {
            EXPECT_TRUE(dialogs.shown.empty());
            EXPECT_EQ(sim.S.defaultPause.count, 0);
        }
    }
}

TEST(TimetablePlan, TimetableBlockEnds) {
    struct Case {
        const char* what;
        std::vector<int> pass_ch;
        bool after_plan;  // the block stands after [Data_Plan_Form] in the file, at the end of the values
        int records;      // records read before the walk stops
        GrafShag end;
        int partial;      // stops of the faulty record within the block's room
    };
    const Case cases[] = {
        {"two records and the end mark", kPassCh, false, 2, GrafShag::Konec, 0},
        {"empty block", {F}, false, 0, GrafShag::Konec, 0},
        {"no end mark before the plan block", {4, 0, 0, 0, 2, 0, 0, 1, 0, 1200, 2, 1225, 1230}, false, 1,
         GrafShag::NetKonca, 0},
        {"stops run into the plan block", {4, 0, 0, 0, 2, 0, 0, 1, 0, 1200, 3, 1225, 1230}, false, 0,
         GrafShag::NetKonca, 2},
        {"a stop cut by the plan block", {4, 0, 0, 0, 2, 0, 0, 1, 0, 1200, 3, 1225}, false, 0, GrafShag::NetKonca, 1},
        {"header cut by the plan block", {4, 0, 0, 0, 2}, false, 0, GrafShag::NetKonca, 0},
        {"block after the plan with its end mark", kPassCh, true, 2, GrafShag::Konec, 0},
        {"block after the plan without end mark", {4, 0, 0, 0, 2, 0, 0, 1, 0, 1200, 2, 1225, 1230}, true, 1,
         GrafShag::NetKonca, 0},
        {"stops run to the end of the values", {4, 0, 0, 0, 2, 0, 0, 1, 0, 1200, 3, 1225, 1230}, true, 0,
         GrafShag::NetKonca, 2},
    };
    const std::vector<int> plan = {1000, 10, 0, 0, 1, 4, 8, 0, 0, 0, F};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataBuilder b = Dannye();
        b.Add(Block::Data_Graf_Pass_N, kPassN).Add(Block::Data_Graf_Gruz_Ch, kGruzCh).Add(Block::Data_Graf_Gruz_N, kGruzN);
        if (c.after_plan)
            b.Add(Block::Data_Plan_Form, plan).Add(Block::Data_Graf_Pass_Ch, c.pass_ch);
        else
            b.Add(Block::Data_Graf_Pass_Ch, c.pass_ch).Add(Block::Data_Plan_Form, plan);
        const DataFile d = b.Finish();

        GrafWalker w(d, Block::Data_Graf_Pass_Ch);
        TRec_Data_Graf rec;
        int n = 0;
        GrafShag s;
        while ((s = w.Next(rec)) == GrafShag::Zapis) ++n;
        EXPECT_EQ(n, c.records);
        EXPECT_EQ(s, c.end);
        EXPECT_EQ(rec.Kol_Ostanovok, static_cast<std::size_t>(c.partial));
        EXPECT_EQ(w.Next(rec), c.end);  // the walk stays stopped
        EXPECT_EQ(ProvKonecGrafov(d), c.end == GrafShag::Konec);

        // The look-up stays silent and finds what lies before the fault.
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        sim.M.Data = d;
        Stancii(sim);
        UstVremyaData(sim, 1000);
        EXPECT_EQ(Vremya_Stoyanki(sim, 2, 2, 4, 1), c.records >= 1 ? 745 : 0);
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

TEST(TimetablePlan, TimetableRecordFields) {
    const DataFile d = Timetable().Add(Block::Data_Plan_Form, {F}).Finish();
    TRec_Data_Graf rec;
    ASSERT_TRUE(NaitiNitku(d, Block::Data_Graf_Pass_Ch, 6002, rec));
    EXPECT_EQ(rec.Konech_Stanz, 4);
    EXPECT_EQ(rec.Kol_Ostanovok, 4u);
    EXPECT_EQ(rec.Ostanovka(d, 2).Stanz, 3);
    EXPECT_EQ(rec.Ostanovka(d, 2).Otpr, 1435);
    EXPECT_FALSE(NaitiNitku(d, Block::Data_Graf_Pass_Ch, 0, rec));  // empty places name no train
    EXPECT_EQ(BlokGrafa(1, 2001), Block::Data_Graf_Gruz_N);
    EXPECT_EQ(BlokGrafa(1, 2002), Block::Data_Graf_Gruz_Ch);
    EXPECT_EQ(BlokGrafa(3, 6001), Block::Data_Graf_Pass_N);
    EXPECT_EQ(BlokGrafa(2, 2), Block::Data_Graf_Pass_Ch);
}

// Records what the plan hands to the queues.
struct Vyzov {
    std::size_t q;
    int nomer, ojidanie, minuty, otpr, nazn, sostav;
    bool operator==(const Vyzov&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Vyzov& v) {
    return os << "{q " << v.q << " #" << v.nomer << " wait " << v.ojidanie << " min " << v.minuty << " " << v.otpr
              << "->" << v.nazn << " consist " << v.sostav << "}";
}
class RecordingQueues final : public IPlanOcheredi {
public:
    std::vector<int> zator;
    std::vector<Vyzov> calls;
    int Kol_Zatora(std::size_t q) override { return q < zator.size() ? zator[q] : 0; }
    void Dob_Poezd(std::size_t q, std::uint16_t nomer, std::uint16_t ojidanie, std::uint16_t minuty,
                   std::uint8_t otpr, std::uint8_t nazn, std::uint8_t sostav) override {
        calls.push_back({q, nomer, ojidanie, minuty, otpr, nazn, sostav});
    }
};

TEST(TimetablePlan, PlanCheck) {
    struct Poezd {
        int nomer, vid, vozrast, ochered;  // ochered -1: not queued
    };
    struct Case {
        const char* what;
        std::vector<int> plan;
        int time, sek, desyat, date, draw;
        std::vector<Poezd> poezda;
        std::vector<int> zator;
        std::vector<Vyzov> calls;
        const char* msg;
    };
    const std::vector<int> row601 = {1000, 601, 1, 0, 1, 3, 8, 0, 0, 0, F};
    const Case cases[] = {
        {"queued 2 minutes early", row601, 940, 0, 1, 101, 0, {}, {}, {{1, 601, 0, 18, 1, 3, 8}}, nullptr},
        {"queued 3 minutes early", row601, 940, 0, 1, 101, 1, {}, {}, {{1, 601, 0, 17, 1, 3, 8}}, nullptr},
        {"only in tenth 1", row601, 940, 0, 0, 101, 0, {}, {}, {}, nullptr},
        {"only at second 0", row601, 940, 1, 1, 101, 0, {}, {}, {}, nullptr},
        {"only every ten minutes", row601, 945, 0, 1, 101, 0, {}, {}, {}, nullptr},
        {"approach time at least 1", row601, 1000, 0, 1, 101, 1, {}, {}, {{1, 601, 0, 1, 1, 3, 8}}, nullptr},
        {"due just under twelve hours ahead", row601, 2210, 0, 1, 101, 0, {}, {}, {{1, 601, 0, 708, 1, 3, 8}},
         nullptr},
        {"due twelve hours ahead", row601, 2200, 0, 1, 101, 0, {}, {}, {}, nullptr},
        {"after midnight with the next day's date", {20, 12, 0, 0, 1, 3, 8, 0, 0, 3, 1, 102, F}, 2350, 0, 1, 3101, 0,
         {}, {}, {{0, 12, 0, 28, 1, 3, 8}}, nullptr},
        {"after midnight: 27 minutes", {20, 12, 0, 0, 1, 3, 8, 0, 0, 3, 1, 102, F}, 2350, 0, 1, 3101, 1, {}, {},
         {{0, 12, 0, 27, 1, 3, 8}}, nullptr},
        {"not on today's date after midnight", {20, 12, 0, 0, 1, 3, 8, 0, 0, 3, 1, 3101, F}, 2350, 0, 1, 3101, 0, {},
         {}, {}, nullptr},
        {"passenger not running today", {1000, 12, 0, 0, 1, 3, 8, 0, 0, 2, 0, F}, 940, 0, 1, 301, 0, {}, {}, {},
         nullptr},
        {"freight runs every day", {1000, 2001, 0, 0, 1, 3, 0, 0, 0, 2, 0, F}, 940, 0, 1, 301, 0, {}, {},
         {{0, 2001, 0, 18, 1, 3, 0}}, nullptr},
        {"freight with a faulty period runs, silently", {1000, 2001, 0, 0, 1, 3, 0, 103, 0, 0, F}, 940, 0, 1, 301, 0,
         {}, {}, {{0, 2001, 0, 18, 1, 3, 0}}, nullptr},
        {"passenger with a faulty period is not queued", {1000, 12, 0, 0, 1, 3, 8, 103, 0, 0, F}, 940, 0, 1, 301, 0,
         {}, {}, {}, "нет даты начала или конца курсирования"},
        {"turnaround workings are left to the inbound train", {1000, 12, 0, 11, 1, 3, 8, 0, 0, 0, F}, 940, 0, 1, 101,
         0, {}, {}, {}, nullptr},
        {"already in its queue", row601, 940, 0, 1, 101, 0, {{601, 0, 0, 1}}, {}, {}, nullptr},
        {"in another queue", row601, 940, 0, 1, 101, 0, {{601, 0, 0, 0}}, {}, {{1, 601, 0, 18, 1, 3, 8}}, nullptr},
        {"on the line for 59 minutes", row601, 940, 0, 1, 101, 0, {{601, 2, 59, -1}}, {}, {}, nullptr},
        {"on the line for an hour", row601, 940, 0, 1, 101, 0, {{601, 2, 60, -1}}, {}, {{1, 601, 0, 18, 1, 3, 8}},
         nullptr},
        {"a queued record of another queue is no train on the line", row601, 940, 0, 1, 101, 0, {{601, 0, 0, -1}}, {},
         {{1, 601, 0, 18, 1, 3, 8}}, nullptr},
        {"standing cars cut from a train of that number are no train on the line", row601, 940, 0, 1, 101, 0,
         {{601, 6, 5, -1}}, {}, {{1, 601, 0, 18, 1, 3, 8}}, nullptr},
        {"no such queue", {1000, 601, 7, 0, 1, 3, 8, 0, 0, 0, F}, 940, 0, 1, 101, 0, {}, {}, {}, nullptr},
        {"rows in block order",
         {1000, 601, 1, 0, 1, 3, 8, 0, 0, 0, 1005, 2002, 0, 0, 3, 1, 1, 0, 0, 1, 2, 5, 6, F}, 940, 0, 1, 101, 0, {}, {},
         {{1, 601, 0, 18, 1, 3, 8}, {0, 2002, 0, 23, 3, 1, 1}}, nullptr},
        {"jam of 10 trains is no alert", row601, 940, 0, 1, 101, 0, {}, {0, 10, 0}, {{1, 601, 0, 18, 1, 3, 8}},
         nullptr},
        {"jam alert", row601, 940, 0, 1, 101, 0, {}, {0, 0, 11}, {}, "Затор на подходе к ст.(р-зд.) Третья"},
        {"jam alert names the station's first form", row601, 940, 0, 1, 101, 0, {}, {0, 11, 0}, {},
         "Затор на подходе к ст.(р-зд.) Вторая"},
        {"no end mark: rows before are queued", {1000, 601, 1, 0, 1, 3, 8, 0, 0, 0}, 940, 0, 1, 101, 0, {}, {},
         {{1, 601, 0, 18, 1, 3, 8}}, kOshibkaKoncaPlana},
        {"a row cut by the end of the values", {1000, 601, 1, 0, 1, 3, 8, 0, 0, 0, 1000, 12, 1, 0, 1, 3, 8, 0, 0, 3, 2, 101}, 940,
         0, 1, 101, 0, {}, {}, {{1, 601, 0, 18, 1, 3, 8}}, kOshibkaKoncaPlana},
        {"a plan block without rows or end mark", {}, 940, 0, 1, 101, 0, {}, {}, {}, kOshibkaKoncaPlana},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        RecordingDialogs dialogs;
        FixedRandom rnd(c.draw);
        sim.S.dialogs = &dialogs;
        sim.S.random = &rnd;
        DataBuilder b = Timetable();
        b.Add(Block::Data_Plan_Form, c.plan);
        sim.M.Data = b.Finish();
        Stancii(sim);
        for (const Poezd& p : c.poezda) {
            TRec_Poezd& r = DobPoezd(sim, p.nomer, p.vid, 0, 0, p.vozrast);
            if (p.ochered >= 0) sim.M.Ocheredi[static_cast<std::size_t>(p.ochered)].Poezda.push_back(&r);
        }
        UstVremyaData(sim, c.time, c.date, c.sek, c.desyat);
        RecordingQueues q;
        q.zator = c.zator;
        Prov_Plan_Form(sim, q);
        EXPECT_EQ(q.calls, c.calls);
        if (c.msg) {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_NE(dialogs.shown[0].text.find(c.msg), std::string::npos) << dialogs.shown[0].text;
            EXPECT_EQ(sim.S.defaultPause.count, 1);
        } else {
            EXPECT_TRUE(dialogs.shown.empty());
            EXPECT_EQ(sim.S.defaultPause.count, 0);
        }
    }
}

TEST(TimetablePlan, PlanCheckOnTheTestSection) {
    struct Case {
        int date;
        std::vector<Vyzov> calls;
    };
    // 07:50 on an odd and on an even day: train 602 runs on odd days only.
    const Case cases[] = {
        {301, {{0, 601, 0, 3, 1, 3, 8}, {1, 602, 0, 123, 3, 1, 8}, {0, 2001, 0, 243, 1, 3, 0}, {1, 2002, 0, 363, 3, 1, 1}}},
        {401, {{0, 601, 0, 3, 1, 3, 8}, {0, 2001, 0, 243, 1, 3, 0}, {1, 2002, 0, 363, 3, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        Sim sim;
        ASSERT_TRUE(testing::LoadTestSection(sim));
        FixedRandom rnd(0);
        sim.S.random = &rnd;
        UstVremyaData(sim, 750, c.date, 0, 1);
        RecordingQueues q;
        sim.PlanOcheredi = &q;
        Prov_Plan_Form(sim);
        EXPECT_EQ(q.calls, c.calls);
    }
}

// The built-in section's own plan, checked every ten minutes through each
// day: of its passenger trains whose running dates are checked, 612 runs
// on odd days but not on the 1st after a month of 31 days, 614 on even days
// and on that 1st (so the thread they share runs every day), and 616 on its
// listed dates.
TEST(TimetablePlan, RunningDatesOfTheBuiltInSectionsPlan) {
    struct Case {
        int date;
        std::set<int> trains;
    };
    const Case cases[] = {
        {101, {614, 616}},   // the 1st after 31 December; listed
        {201, {614}},        //
        {301, {612}},        //
        {701, {612, 616}},   // listed
        {3101, {612}},       //
        {102, {614}},        // the 1st after 31 January
        {2302, {612, 616}},  // listed
        {2802, {614}},       //
        {103, {612}},        // the 1st after 28 February
        {803, {614, 616}},   // listed
        {105, {612, 616}},   // the 1st after 30 April; listed
        {3112, {612, 616}},  // listed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        ASSERT_TRUE(testing::LoadBuiltinSection(sim));
        FixedRandom rnd(0);  // queued 2 minutes before the due time
        sim.S.random = &rnd;
        std::set<int> poshli;
        for (int t = 0; t < 1440; t += 10) {
            UstVremyaData(sim, t / 60 * 100 + t % 60, c.date, 0, 1);
            RecordingQueues q;
            Prov_Plan_Form(sim, q);
            for (const Vyzov& v : q.calls)
                if ((v.nomer == 612 || v.nomer == 614 || v.nomer == 616) && t + v.minuty + 2 < 1440)
                    poshli.insert(v.nomer);  // due on this date
        }
        EXPECT_EQ(poshli, c.trains);
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

TEST(TimetablePlan, PlanCheckRunsInTheStepAtTenthOne) {
    Sim sim;
    ASSERT_TRUE(testing::LoadTestSection(sim));
    FixedRandom rnd(0);
    sim.S.random = &rnd;
    UstVremyaData(sim, 749, 301, 59, 9);
    RecordingQueues q;
    sim.PlanOcheredi = &q;
    Takt(sim);  // 07:50:00.0
    EXPECT_TRUE(q.calls.empty());
    Takt(sim);  // 07:50:00.1
    EXPECT_EQ(q.calls.size(), 4u);
    for (int i = 0; i < 10; ++i) Takt(sim);  // the rest of the second and into the next
    EXPECT_EQ(q.calls.size(), 4u);
}

TEST(TimetablePlan, TurnaroundWorking) {
    struct Case {
        const char* what;
        int tip, ochered, otpr, due, oborot, inbound, time;
        bool called;
        int wait, minutes;
    };
    // Train 1 arrives at station 1 (queue 0) at 09:00 and station 2 (queue 1) at 08:30.
    const Case cases[] = {
        {"minimum 1 minute, no wait", 2, 0, 1, 1600, 1, 1, 910, true, 0, 410},
        {"origin rules only for the built-in section", 2, 0, 31, 1600, 1, 1, 910, true, 0, 410},
        {"from the queue's station", 2, 1, 1, 1600, 1, 1, 900, true, 0, 420},
        {"origin 31: at least 8 hours, half waited", 1, 0, 31, 1800, 1, 1, 910, true, 265, 265},
        {"half of an odd time rounds to even", 1, 0, 31, 1800, 1, 1, 919, true, 260, 261},
        {"origin 15: at least 11 hours", 1, 0, 15, 800, 1, 1, 910, true, 685, 685},
        {"origin 18: at least a day", 1, 0, 18, 800, 1, 1, 910, true, 1405, 1405},
        {"lateness eats the turnaround down to its minimum", 1, 0, 31, 1800, 1, 1, 1700, true, 240, 240},
        {"an early train counts as a day late", 2, 0, 1, 1600, 1, 1, 500, true, 0, 1},
        {"not a passenger number", 2, 0, 1, 1600, 4001, 4001, 910, false, 0, 0},
        {"no working is formed from the train", 2, 0, 1, 1600, 1, 3, 910, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        DataBuilder b = Timetable(c.tip);
        b.Add(Block::Data_Plan_Form, {1000, 601, 0, 0, 1, 3, 8, 0, 0, 0,  //
                                      c.due, 2, c.ochered, c.oborot, c.otpr, 4, 8, 0, 0, 0, F});
        sim.M.Data = b.Finish();
        Stancii(sim);
        UstVremyaData(sim, c.time);
        RecordingQueues q;
        Plan_Oborot(sim, q, c.inbound);
        if (c.called) {
            ASSERT_EQ(q.calls.size(), 1u);
            EXPECT_EQ(q.calls[0], (Vyzov{static_cast<std::size_t>(c.ochered), 2, c.wait, c.minutes, c.otpr, 4, 8}));
        } else {
            EXPECT_TRUE(q.calls.empty());
        }
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

TEST(TimetablePlan, LatenessOfAQueuedTrain) {
    struct Case {
        const char* what;
        int nomer, due, time, podhod;
        int late;
    };
    const Case cases[] = {
        {"not in the plan", 99, 1030, 1000, 20, 1},
        {"10 minutes early", 601, 1030, 1000, 20, -10},
        {"10 minutes late", 601, 1030, 1000, 40, 10},
        {"rounded to 5 minutes", 601, 1030, 1000, 17, -15},
        {"rounded down to 5 minutes", 601, 1030, 1000, 18, -10},
        {"due after midnight", 601, 10, 2350, 10, -10},
        {"due before midnight", 601, 2350, 10, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        sim.M.Data = Timetable().Add(Block::Data_Plan_Form, {c.due, 601, 0, 0, 1, 3, 8, 0, 0, 0, F}).Finish();
        UstVremyaData(sim, c.time);
        TRec_Poezd p;
        p.Nomer = static_cast<std::uint16_t>(c.nomer);
        p.Vrem_Podhoda = static_cast<std::uint16_t>(c.podhod);
        EXPECT_EQ(Vich_Opozd_Plan(sim, p), c.late);
    }
}

}  // namespace
}  // namespace railway
