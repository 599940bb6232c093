#pragma once
// The dispatcher's three text reports, built in one go from the state of
// the moment: the trains on the section, the trains approaching and formed
// at each station (forms 92 and 91) with their expected times and lateness
// against the plan, and, in the built-in section's data set, the running
// calendars of the even passenger trains that the plan puts into queues 2
// and 3, with a check that no two trains of one timetable thread are formed
// on the same day.  The report window shows the lines as they are built.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace railway {

// A report: its caption (empty: the window keeps the one it has), its
// lines, and the window's client size at 96 pixels per inch with its
// vertical scroll bar.  The window is sized for 17 pixels per line; the
// screen has room for M lines (monitor 0's height / 17), and a report
// longer than M - 3 lines is cut to that height with a scroll bar and
// 18 pixels more width.
struct Spravka {
    std::string caption;
    std::vector<std::string> stroki;
    int shirina = 0;
    int visota = 0;
    bool prokrutka = false;
};

// "Справка по составам" (N19).
Spravka Spravka_Po_Sostavam(Sim& sim, int M);
// "Справка по подходам" (N20).
Spravka Spravka_Po_Podhodam(Sim& sim, int M);

// One listed train of the running calendars: its number and whether it runs
// on each day of the year from 1 January (February of 28 days).
struct Kalendar {
    std::uint16_t nomer = 0;
    std::array<bool, 365> kurs{};
};
// The running calendars (N28); the listed trains go into kalendari.  A plan
// row whose running dates are faulty is reported once and shown running on
// no day.
Spravka Grafiki_Kursirovaniya(Sim& sim, int M, std::vector<Kalendar>& kalendari);
// After the calendars are shown: the first day on which two listed trains
// of one even passenger timetable thread both run is reported; nothing when
// the first listed train has no thread.
void Proverka_Odnogo_Dnya(Sim& sim, const std::vector<Kalendar>& kalendari);

// The date of day k of the year (0 = 1 January) as day * 100 + month.
int DenGoda(int k);

}  // namespace railway
