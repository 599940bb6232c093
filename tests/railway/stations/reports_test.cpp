// The dispatcher's reports for a small hand-made state: every line of the
// train report, of the approach report (forms 92 and 91, expected times
// across the new year and past 28 February, lateness) and of the running
// calendars (periodicities, exceptions and a period across the new year),
// the window sizes, the faulty plan row reported once, and the same-day
// check of two trains of one timetable thread.
#include "railway/stations/reports.h"
#include "railway/state/clock.h"
#include "railway/common/texts.h"

#include "builtin_fixture.h"
#include "data_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace railway {
namespace {

constexpr int F = 0xFFFF;

using testing::DataBuilder;

struct Sostoyanie {
    Sim sim;
    RecordingDialogs dialogs;
    explicit Sostoyanie(int tip = 1) {
        sim.S.dialogs = &dialogs;
        sim.M.Data = DataBuilder({tip, 3, 0, 0, 0, 1}, {"Березово", "Сургут(/у/)", "Мег&ион"})
                         .Add(Block::Data_Graf_Pass_Ch, {602, 604, 0, 0, 1, 0, 0, 1, 0, 1300, F})
                         .Add(Block::Data_Plan_Form,
                              {
                                  // daily, queue 2
                                  1400, 602, 2, 0, 1, 2, 10, 0, 0, 0,
                                  // odd days from 15 December to 15 February; not on the 1st after
                                  // a month of 31 days (1 January, 1 February) nor on any 31st
                                  1500, 604, 3, 0, 3, 2, 10, 1512, 1502, 1, 2, 101, 131,
                                  // even days, and the 1st after a month of 31 days
                                  1600, 606, 2, 0, 1, 0, 10, 0, 0, 2, 1, 1,
                                  // not listed: odd, queue 1, freight
                                  1610, 601, 2, 0, 1, 2, 10, 0, 0, 0,
                                  1620, 608, 1, 0, 1, 2, 10, 0, 0, 0,
                                  1630, 2002, 3, 0, 1, 2, 0, 0, 0, 0,
                                  // a faulty row: its period has no end
                                  1640, 610, 3, 0, 1, 2, 10, 1503, 0, 0,
                                  // freight trains of the approach report
                                  0, 2001, 0, 0, 2, 1, 0, 0, 0, 0,
                                  2250, 2009, 0, 0, 2, 1, 0, 0, 0, 0,
                                  2300, 2013, 1, 0, 2, 1, 0, 0, 0, 0,
                                  F,
                              })
                         .Finish();
        sim.M.Stanz.Resize(4);
    }
    // The simulated clock at hh:mm on the day dd.mm.
    void Vremya(int chas, int min, int den, int mesyac) {
        UstVremya(sim.Clock, chas, min, 0, 0);
        sim.Clock.Den = den;
        sim.Clock.Mesyac = mesyac;
    }
    TRec_Poezd& Poezd(int vid, int nomer, int ves, int dlina, int otpr, int nazn) {
        auto r = std::make_unique<TRec_Poezd>();
        r->Vid = static_cast<std::uint8_t>(vid);
        r->Nomer = static_cast<std::uint16_t>(nomer);
        r->Ves = static_cast<std::uint8_t>(ves);
        r->Dlina = static_cast<std::uint16_t>(dlina);
        r->St_Otpr = static_cast<std::uint8_t>(otpr);
        r->St_Nazn = static_cast<std::uint8_t>(nazn);
        return sim.M.Poezd.Add(std::move(r));
    }
    TOchered_Form& Ochered(int stanz, int napr, int tip) {
        TOchered_Form q;
        q.Stanz = static_cast<std::uint8_t>(stanz);
        q.Napr = static_cast<std::uint8_t>(napr);
        q.Tip_Ocheredi = static_cast<std::uint8_t>(tip);
        sim.M.Ocheredi.push_back(q);
        return sim.M.Ocheredi.back();
    }
    void VOchered(std::size_t q, int nomer, int vremya, int ves, int dlina, int otpr, int nazn) {
        TRec_Poezd& t = Poezd(0, nomer, ves, dlina, otpr, nazn);
        t.Vrem_Podhoda = static_cast<std::uint16_t>(vremya);
        sim.M.Ocheredi[q].Poezda.push_back(&t);
    }
};

void Sravnit(const std::vector<std::string>& est, const std::vector<std::string>& ozhid) {
    for (std::size_t i = 0; i < std::min(est.size(), ozhid.size()); ++i) EXPECT_EQ(est[i], ozhid[i]) << "line " << i;
    EXPECT_EQ(est.size(), ozhid.size());
}

constexpr int kM = 1080 / 17;

// ------------------------------------------------------------ trains

TEST(Reports, TrainReportLineByLine) {
    Sostoyanie s;
    s.Poezd(1, 2002, 40, 71 * 140, 2, 1);  // 4000 t, 71 cars
    s.Poezd(2, 601, 6, 2680, 1, 2);        // 19.14 cars: 19
    s.Poezd(4, 0, 0, 350, 3, 0);           // number 0 is even; 2.5 cars: 2; destination 0: empty
    s.Poezd(4, 4001, 0, 360, 0, 3);
    s.Poezd(0, 2004, 40, 9000, 2, 1);      // queued
    s.Poezd(5, 8001, 0, 360, 1, 1);        // shunting engine
    s.Poezd(6, 3001, 20, 5000, 1, 1);      // standing cars
    const Spravka r = Spravka_Po_Sostavam(s.sim, kM);
    EXPECT_EQ(r.caption, "Справка по составам");
    Sravnit(r.stroki, {
                          " НОМЕР   ВЕС   ДЛИНА   СТ. ФОРМИРОВАНИЯ   СТ. НАЗНАЧЕНИЯ",
                          " -----------------------------------------------------------",
                          "    0      0       2   Мегион             ",
                          " 2002   4000      71   Сургут             Березово",
                          " -----------------",
                          "  601    600      19   Березово           Сургут",
                          " 4001      0       3                      Мегион",
                          " =================",
                          " Всего на участке: 4",
                      });
    EXPECT_EQ(r.shirina, 558);
    EXPECT_EQ(r.visota, 17 * 10 + 10);
    EXPECT_FALSE(r.prokrutka);
    // The train list keeps its own order.
    EXPECT_EQ(s.sim.M.Poezd.GetItem(0).Nomer, 2002);
}

TEST(Reports, TrainReportEmptyAndCappedToTheScreen) {
    Sostoyanie s;
    const Spravka r = Spravka_Po_Sostavam(s.sim, kM);
    Sravnit(r.stroki, {
                          " НОМЕР   ВЕС   ДЛИНА   СТ. ФОРМИРОВАНИЯ   СТ. НАЗНАЧЕНИЯ",
                          " -----------------------------------------------------------",
                          " -----------------",
                          " =================",
                          " Всего на участке: 0",
                      });
    EXPECT_EQ(r.visota, 112);
    // More trains than the screen holds: cut to M - 3 lines with a scroll bar.
    for (int i = 0; i < 60; ++i) s.Poezd(1, 2001 + 2 * i, 40, 9000, 1, 2);
    const Spravka d = Spravka_Po_Sostavam(s.sim, kM);
    EXPECT_EQ(d.stroki.size(), 65u);
    EXPECT_TRUE(d.prokrutka);
    EXPECT_EQ(d.visota, 17 * (kM - 3) + 10);
    EXPECT_EQ(d.shirina, 558 + 18);
}

// ------------------------------------------------------------ approaches

// The lines under the headings of forms 92 and 91.
const std::string cherta92 = " " + std::string(79, '-'), cherta91 = " " + std::string(52, '-');
const std::string shapka92 = " НОМЕР   ВЕС   ДЛИНА   СТ. ФОРМИРОВАНИЯ   СТ. НАЗНАЧЕНИЯ    ДАТА   ВРЕМЯ   ОПОЗД ";

// At 23:50 on 31 December: a train expected after midnight carries 01.01;
// lateness 1 h 5 min shows as 01-05, a train not in the plan as НЕГР. in
// both forms, a late train of form 91 shows nothing; trains more than 180
// minutes out (and one being placed) are left out, the headers stay.
TEST(Reports, ApproachReportLineByLine) {
    Sostoyanie s;
    s.Vremya(23, 50, 31, 12);
    s.Ochered(1, 1, 1);
    s.Ochered(2, 0, 2);
    s.Ochered(3, 0, 1);
    s.Ochered(2, 1, 1);
    s.VOchered(0, 2001, 10, 40, 71 * 140, 2, 1);  // due 00:00: on time, after midnight
    s.VOchered(0, 2009, 5, 35, 60 * 140, 2, 1);   // due 22:50: 65 minutes late
    s.VOchered(0, 2003, 100, 30, 56 * 140, 2, 0); // not in the plan
    s.VOchered(0, 2005, 181, 30, 56 * 140, 2, 1);
    s.VOchered(0, 2007, 0xFFFF, 30, 56 * 140, 2, 1);
    s.VOchered(1, 2011, 30, 20, 57 * 140, 2, 3);  // not in the plan
    s.VOchered(1, 2013, 0, 20, 57 * 140, 2, 1);   // late, form 91 has no column for it
    s.VOchered(3, 2015, 200, 20, 57 * 140, 2, 1);
    const Spravka r = Spravka_Po_Podhodam(s.sim, kM);
    EXPECT_EQ(r.caption, "Справка по подходам");
    Sravnit(r.stroki, {
                          " ВЦ ВАРГ   92 31.12 23-50 НОД08",
                          " НАЛИЧИЕ НЕЧЕТНЫХ ПОЕЗДОВ НАЗНАЧЕНИЕМ НА СТ. БЕРЕЗОВО",
                          "",
                          shapka92,
                          cherta92,
                          " 2001   4000      71   Сургут             Березово          01.01  00-02",
                          " 2009   3500      60   Сургут             Березово          31.12  23-57   01-05",
                          " 2003   3000      56   Сургут                               01.01  01-32   НЕГР.",
                          "",
                          "",
                          " ВЦ ВАРГ   92 31.12 23-50 НОД08",
                          " НАЛИЧИЕ ЧЕТНЫХ ПОЕЗДОВ НАЗНАЧЕНИЕМ НА СТ. МЕГИОН",
                          "",
                          shapka92,
                          cherta92,
                          "",
                          "",
                          " ВЦ ВАРГ   92 31.12 23-50 НОД08",
                          " НАЛИЧИЕ НЕЧЕТНЫХ ПОЕЗДОВ НАЗНАЧЕНИЕМ НА СТ. СУРГУТ",
                          "",
                          shapka92,
                          cherta92,
                          "",
                          "",
                          " ВЦ ВАРГ   91 31.12 23-50 НОД08",
                          " НАЛИЧИЕ ПОЕЗДОВ МЕСТНОГО ФОРМИРОВАНИЯ ПО СТ. СУРГУТ",
                          "",
                          " НОМЕР   ВЕС   ДЛИНА   СТ. НАЗНАЧЕНИЯ    ДАТА   ВРЕМЯ",
                          cherta91,
                          " 2011   2000      57   Мегион            01.01  00-22   НЕГР.",
                          " 2013   2000      57   Березово          31.12  23-52",
                          "",
                          "",
                      });
    EXPECT_EQ(r.shirina, 738);
    EXPECT_EQ(r.visota, 17 * 33 + 10);  // 4 blocks of 7 lines and 5 trains
    EXPECT_FALSE(r.prokrutka);
    // On a screen with room for fewer lines: the scroll bar and 18 pixels more.
    const Spravka m = Spravka_Po_Podhodam(s.sim, 20);
    EXPECT_TRUE(m.prokrutka);
    EXPECT_EQ(m.visota, 17 * 17 + 10);
    EXPECT_EQ(m.shirina, 738 + 18);
}

// Queues that would give the same heading share one block: the two local
// formation queues of one station, and two approach queues of one station
// and direction; another direction has a block of its own.
TEST(Reports, ApproachReportOneBlockPerHeading) {
    Sostoyanie s;
    s.Vremya(10, 0, 5, 3);
    s.Ochered(1, 1, 2);
    s.Ochered(3, 0, 1);
    s.Ochered(1, 1, 2);
    s.Ochered(3, 1, 1);
    s.Ochered(3, 0, 1);
    s.VOchered(0, 2021, 10, 30, 56 * 140, 1, 2);
    s.VOchered(1, 2022, 20, 30, 56 * 140, 2, 1);
    s.VOchered(2, 2023, 30, 30, 56 * 140, 1, 2);
    s.VOchered(3, 2025, 40, 30, 56 * 140, 2, 1);
    s.VOchered(4, 2024, 50, 30, 56 * 140, 2, 1);
    const Spravka r = Spravka_Po_Podhodam(s.sim, kM);
    Sravnit(r.stroki, {
                          " ВЦ ВАРГ   92 05.03 10-00 НОД08",
                          " НАЛИЧИЕ ЧЕТНЫХ ПОЕЗДОВ НАЗНАЧЕНИЕМ НА СТ. МЕГИОН",
                          "",
                          shapka92,
                          cherta92,
                          " 2022   3000      56   Сургут             Березово          05.03  10-22   НЕГР.",
                          " 2024   3000      56   Сургут             Березово          05.03  10-52   НЕГР.",
                          "",
                          "",
                          " ВЦ ВАРГ   92 05.03 10-00 НОД08",
                          " НАЛИЧИЕ НЕЧЕТНЫХ ПОЕЗДОВ НАЗНАЧЕНИЕМ НА СТ. МЕГИОН",
                          "",
                          shapka92,
                          cherta92,
                          " 2025   3000      56   Сургут             Березово          05.03  10-42   НЕГР.",
                          "",
                          "",
                          " ВЦ ВАРГ   91 05.03 10-00 НОД08",
                          " НАЛИЧИЕ ПОЕЗДОВ МЕСТНОГО ФОРМИРОВАНИЯ ПО СТ. БЕРЕЗОВО",
                          "",
                          " НОМЕР   ВЕС   ДЛИНА   СТ. НАЗНАЧЕНИЯ    ДАТА   ВРЕМЯ",
                          cherta91,
                          " 2021   3000      56   Сургут            05.03  10-12   НЕГР.",
                          " 2023   3000      56   Сургут            05.03  10-32   НЕГР.",
                          "",
                          "",
                      });
    EXPECT_EQ(r.visota, 17 * 26 + 10);  // 3 blocks of 7 lines and 5 trains
}

// 28 February is followed by 1 March in every year.
TEST(Reports, ApproachAfterMidnightOf28February) {
    Sostoyanie s;
    s.Vremya(23, 59, 28, 2);
    s.Ochered(1, 1, 1);
    s.VOchered(0, 2003, 0, 30, 56 * 140, 2, 1);
    const Spravka r = Spravka_Po_Podhodam(s.sim, kM);
    ASSERT_EQ(r.stroki.size(), 8u);
    EXPECT_EQ(r.stroki[5], " 2003   3000      56   Сургут             Березово          01.03  00-01   НЕГР.");
    EXPECT_EQ(r.stroki[0], " ВЦ ВАРГ   92 28.02 23-59 НОД08");
}

// The expected time of a queued train is two minutes after its approach
// time; from 24:00 on it is the next day's (24:00 itself is 00-00 of the
// next day, never "24-00").
TEST(Reports, ApproachExpectedAroundMidnight) {
    struct Case {
        int vremya;  // the approach time, minutes
        const char* ozhid;
    };
    const Case cases[] = {{7, "31.12  23-59"}, {8, "01.01  00-00"}, {9, "01.01  00-01"}, {130, "01.01  02-02"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vremya);
        Sostoyanie s;
        s.Vremya(23, 50, 31, 12);
        s.Ochered(1, 1, 1);
        s.VOchered(0, 2003, c.vremya, 30, 56 * 140, 2, 1);
        const Spravka r = Spravka_Po_Podhodam(s.sim, kM);
        ASSERT_EQ(r.stroki.size(), 8u);
        EXPECT_EQ(r.stroki[5], std::string(" 2003   3000      56   Сургут             Березово          ") + c.ozhid +
                                   "   НЕГР.");
    }
}

// ------------------------------------------------------------ calendars

// The running flags of a month as the report writes them: "Х" runs, "." not.
std::string Mesyac(const std::string& imya, const std::string& flagi) {
    std::string l = " " + imya;
    for (std::size_t n = Utf8Length(l); n < 9; ++n) l += ' ';
    for (char c : flagi) l += c == 'X' ? "  Х" : "  .";
    return l;
}

const char* const kImena[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                              "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};

TEST(Reports, RunningCalendarsLineByLine) {
    Sostoyanie s;
    std::vector<Kalendar> k;
    const Spravka r = Grafiki_Kursirovaniya(s.sim, kM, k);
    EXPECT_EQ(r.caption, "Графики курсирования четных пассажирских поездов по ст. Сургут");
    EXPECT_EQ(r.shirina, 963);
    EXPECT_EQ(r.visota, 17 * (kM - 3) + 10);
    EXPECT_TRUE(r.prokrutka);

    const std::string cherta = " " + std::string(102, '-');
    const std::string shapka =
        " мес\\день  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31";
    const std::string odd31 = "X.X.X.X.X.X.X.X.X.X.X.X.X.X.X.X";
    const std::string even31 = ".X.X.X.X.X.X.X.X.X.X.X.X.X.X.X.";
    const std::string even30 = ".X.X.X.X.X.X.X.X.X.X.X.X.X.X.X";
    const std::string nigde31(31, '.'), nigde30(30, '.');
    std::vector<std::string> ozhid = {""};
    auto kalendar = [&](const std::string& zagl, const std::vector<std::string>& mesyaci) {
        ozhid.push_back(zagl);
        ozhid.push_back(cherta);
        ozhid.push_back(shapka);
        ozhid.push_back(cherta);
        for (int m = 0; m < 12; ++m) ozhid.push_back(Mesyac(kImena[m], mesyaci[static_cast<std::size_t>(m)]));
        ozhid.push_back("");
        ozhid.push_back("");
    };
    auto vse = [](int dnei) { return std::string(static_cast<std::size_t>(dnei), 'X'); };
    kalendar(" поезд №602  Березово - Сургут",
             {vse(31), vse(28), vse(31), vse(30), vse(31), vse(30), vse(31), vse(31), vse(30), vse(31), vse(30),
              vse(31)});
    // Odd days within 15.12 .. 15.02, never on a 31st, not on 1 January and 1 February.
    kalendar(" поезд №604  Мегион - Сургут",
             {"." + odd31.substr(1, 29) + ".", "..X.X.X.X.X.X.X" + std::string(13, '.'), nigde31, nigde30, nigde31,
              nigde30, nigde31, nigde31, nigde30, nigde31, nigde30, std::string(14, '.') + "X.X.X.X.X.X.X.X.."});
    // Even days, and the 1st in the months after a 31-day month.
    kalendar(" поезд №606  Березово - ",
             {"X" + even31.substr(1), "X" + even31.substr(1, 27), even31, "X" + even30.substr(1),
              even31, "X" + even30.substr(1), even31, "X" + even31.substr(1), "X" + even30.substr(1), even31,
              "X" + even30.substr(1), even31});
    // The faulty row: reported once, runs on no day.
    kalendar(" поезд №610  Березово - Сургут",
             {nigde31, std::string(28, '.'), nigde31, nigde30, nigde31, nigde30, nigde31, nigde31, nigde30,
              nigde31, nigde30, nigde31});
    ozhid.push_back(" =================");
    ozhid.push_back(" Всего поездов: 4");
    Sravnit(r.stroki, ozhid);

    ASSERT_EQ(s.dialogs.shown.size(), 1u);
    EXPECT_EQ(s.dialogs.shown[0].text,
              "Ошибка в блоке [Data_Plan_Form] - \r\nнет даты начала или конца курсирования\r\nу поезда №610");
    EXPECT_EQ(s.sim.S.defaultPause.count, 1);

    ASSERT_EQ(k.size(), 4u);
    EXPECT_EQ(k[1].nomer, 604);
    EXPECT_FALSE(k[1].kurs[0]);        // 1 January
    EXPECT_TRUE(k[1].kurs[2]);         // 3 January
    EXPECT_FALSE(k[1].kurs[31]);       // 1 February
    EXPECT_TRUE(k[1].kurs[364 - 16]);  // 15 December
    EXPECT_FALSE(k[1].kurs[364]);      // 31 December
}

// The characters of a line, one text per letter.
std::vector<std::string> Bukvy(const std::string& s) {
    std::vector<std::string> v;
    for (unsigned char c : s) {
        if ((c & 0xC0) == 0x80 && !v.empty())
            v.back() += static_cast<char>(c);
        else
            v.emplace_back(1, static_cast<char>(c));
    }
    return v;
}

// Every day's mark stands in the column of the last digit of its number in
// the header: the header and a month of 31 days are equally long.
TEST(Reports, RunningCalendarsMarksStandUnderTheirDays) {
    Sostoyanie s;
    std::vector<Kalendar> k;
    const Spravka r = Grafiki_Kursirovaniya(s.sim, kM, k);
    int mesyacev = 0;
    for (std::size_t i = 0; i < r.stroki.size(); ++i) {
        if (r.stroki[i].rfind(" мес\\день", 0) != 0) continue;
        const std::vector<std::string> shapka = Bukvy(r.stroki[i]);
        for (std::size_t m = 0; m < 12; ++m) {
            const std::size_t j = i + 2 + m;
            ASSERT_LT(j, r.stroki.size());
            const std::vector<std::string> l = Bukvy(r.stroki[j]);
            SCOPED_TRACE(r.stroki[j]);
            int den = 0;
            for (std::size_t c = 0; c < l.size(); ++c) {
                if (l[c] != "Х" && l[c] != ".") continue;
                ++den;
                ASSERT_LT(c, shapka.size());
                const std::string d = std::to_string(den);
                EXPECT_EQ(shapka[c], d.substr(d.size() - 1)) << "day " << den << " in column " << c;
                if (c + 1 < shapka.size()) { EXPECT_EQ(shapka[c + 1], " ") << "day " << den; }
            }
            EXPECT_EQ(den, m == 1 ? 28 : (m == 3 || m == 5 || m == 8 || m == 10) ? 30 : 31);
            if (den == 31) { EXPECT_EQ(l.size(), shapka.size()); }
            ++mesyacev;
        }
    }
    EXPECT_EQ(mesyacev, 4 * 12);
}

// 602 and 604 share one timetable thread; the first day on which both run
// is reported once; 606 has no thread of its own and is not paired.
TEST(Reports, SameDayCheckOfOneThread) {
    Sostoyanie s;
    std::vector<Kalendar> k;
    Grafiki_Kursirovaniya(s.sim, kM, k);
    s.dialogs.shown.clear();
    Proverka_Odnogo_Dnya(s.sim, k);
    ASSERT_EQ(s.dialogs.shown.size(), 1u);
    EXPECT_EQ(s.dialogs.shown[0].text,
              "Ошибка в блоке [Data_Plan_Form]\r\nформирование в один день (3 января)\r\nу поездов №602 и №604");
    EXPECT_EQ(s.dialogs.shown[0].caption, "Ошибка!");
    EXPECT_EQ(s.dialogs.shown[0].icon, BoxIcon::Error);
    EXPECT_TRUE(s.dialogs.shown[0].systemModal);

    // Only trains of the thread are paired: 606 listed before 604 changes nothing.
    std::vector<Kalendar> drugoi = {k[0], k[2], k[1]};
    s.dialogs.shown.clear();
    Proverka_Odnogo_Dnya(s.sim, drugoi);
    ASSERT_EQ(s.dialogs.shown.size(), 1u);
    EXPECT_NE(s.dialogs.shown[0].text.find("(3 января)\r\nу поездов №602 и №604"), std::string::npos);

    // Both on 1 January: the day as a plain number and the month's genitive.
    k[1].kurs[0] = true;
    s.dialogs.shown.clear();
    Proverka_Odnogo_Dnya(s.sim, k);
    ASSERT_EQ(s.dialogs.shown.size(), 1u);
    EXPECT_NE(s.dialogs.shown[0].text.find("формирование в один день (1 января)"), std::string::npos);

    // Both on 31 December alone: the check runs to the last day of the year.
    k[0].kurs.fill(false);
    k[1].kurs.fill(false);
    k[0].kurs[364] = k[1].kurs[364] = true;
    s.dialogs.shown.clear();
    Proverka_Odnogo_Dnya(s.sim, k);
    ASSERT_EQ(s.dialogs.shown.size(), 1u);
    EXPECT_NE(s.dialogs.shown[0].text.find("формирование в один день (31 декабря)"), std::string::npos);

    // The first listed train has no thread: nothing is tested at all.
    std::swap(k[0], k[2]);
    s.dialogs.shown.clear();
    Proverka_Odnogo_Dnya(s.sim, k);
    EXPECT_TRUE(s.dialogs.shown.empty());
}

// The built-in section's own plan: the even passenger trains of the Сургут
// queues, among them 612 and 614, which share a thread and take turns (612
// on odd days, 614 on even days and on the 1st after a month of 31 days),
// and 616 on its listed dates; the two of one thread never run on the same
// day, so the check after the calendars is silent.
TEST(Reports, RunningCalendarsOfTheBuiltInSection) {
    Sim sim;
    RecordingDialogs dialogs;
    sim.S.dialogs = &dialogs;
    ASSERT_TRUE(testing::LoadBuiltinSection(sim));
    std::vector<Kalendar> k;
    const Spravka r = Grafiki_Kursirovaniya(sim, kM, k);
    std::vector<int> nomera;
    for (const Kalendar& c : k) nomera.push_back(c.nomer);
    EXPECT_EQ(nomera, (std::vector<int>{602, 604, 606, 612, 614, 616}));
    ASSERT_EQ(k.size(), 6u);
    const Kalendar &k612 = k[3], &k614 = k[4], &k616 = k[5];

    // 612 and 614: one of the two every day; the turns by the date.
    int dnei612 = 0;
    for (int d = 0; d < 365; ++d) {
        EXPECT_NE(k612.kurs[static_cast<std::size_t>(d)], k614.kurs[static_cast<std::size_t>(d)]) << DenGoda(d);
        dnei612 += k612.kurs[static_cast<std::size_t>(d)];
    }
    struct Den {
        int d;  // day of the year from 0
        bool v612;
    };
    for (const Den& x : {Den{0, false}, Den{1, false}, Den{2, true}, Den{30, true}, Den{31, false}, Den{58, false},
                         Den{59, true}, Den{120, true}, Den{364, true}})
        EXPECT_EQ(k612.kurs[static_cast<std::size_t>(x.d)], x.v612) << DenGoda(x.d);
    // Odd days, less the 1st of the seven months after a month of 31 days.
    EXPECT_EQ(dnei612, 186 - 7);

    // 616 on its nine dates only.
    std::vector<int> daty616;
    for (int d = 0; d < 365; ++d)
        if (k616.kurs[static_cast<std::size_t>(d)]) daty616.push_back(DenGoda(d));
    EXPECT_EQ(daty616, (std::vector<int>{101, 701, 2302, 803, 105, 905, 1206, 411, 3112}));

    // The calendar of 612: its heading and January.
    const std::string zagl = " поезд №612  Тюмень - Коротчаево";
    const auto it = std::find(r.stroki.begin(), r.stroki.end(), zagl);
    ASSERT_NE(it, r.stroki.end());
    ASSERT_GT(r.stroki.end() - it, 4);
    EXPECT_EQ(*(it + 4), Mesyac("январь", "..X.X.X.X.X.X.X.X.X.X.X.X.X.X.X"));
    EXPECT_EQ(r.stroki.back(), " Всего поездов: 6");

    EXPECT_TRUE(dialogs.shown.empty());
    Proverka_Odnogo_Dnya(sim, k);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text;
}

// Outside the built-in section's data set: no calendars, the caption kept.
TEST(Reports, RunningCalendarsOfAnotherDataSet) {
    Sostoyanie s(2);
    std::vector<Kalendar> k;
    const Spravka r = Grafiki_Kursirovaniya(s.sim, kM, k);
    EXPECT_TRUE(r.caption.empty());
    Sravnit(r.stroki, {"", " =================", " Всего поездов: 0"});
    EXPECT_TRUE(k.empty());
}

TEST(Reports, DaysOfTheYear) {
    EXPECT_EQ(DenGoda(0), 101);
    EXPECT_EQ(DenGoda(31), 102);
    EXPECT_EQ(DenGoda(58), 2802);
    EXPECT_EQ(DenGoda(59), 103);
    EXPECT_EQ(DenGoda(364), 3112);
}

}  // namespace
}  // namespace railway
