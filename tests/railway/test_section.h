#pragma once
// The small test section: a data.dat of data set 2 with three stations, the
// shared fixture of the railway tests.  Its text (UTF-8 here, station names
// in Cyrillic) is in test_section.cpp with a comment on every block; the
// numbers that tests refer to are collected below.
//
//   station 1 "Березовка"        stretch 1           station 2 "Лесная"      stretch 2      station 3 "Ново-Селки"
//   (terminal)                (4 block sections)     (passing station)      (3 sections)    (terminal)
//
//   |=1== I ====\                                   /== 11 I ==\                              /== 18 I ===|
//   |=2== 2 ===\ 5 (sw 1) - 6 - 7 - 8 - 9 -  10 (sw 3)          13 (sw 4) - 14 - 15 - 16 - 17 (sw 5)
//   |=3== 3 ==4 (sw 2)                              \== 12 2 ==/                              \== 19 2 ===|
//
// Left of station 1's tracks lies its left throat, section 20: the tracks
// lead to it in direction 0 only while flag 1 (Osob_Sost byte 1) is set, and
// it leads in direction 1 to the track whose code switch group 0
// (Osob_Sost byte 0) holds; its [Data_Put] row is of category 6 (code 104).
//
// Odd trains (direction 1) run left to right, from station 1 towards
// station 3; even trains (direction 0) right to left.  Stretch k lies between
// stations k and k + 1; its first section is at station k.
#include "railway/state/sim.h"

#include <string>

namespace railway::testing {

// The data.dat text as a person writes it (UTF-8, names in Cyrillic).
extern const char* const kTestSectionText;

// The bytes of data.dat as stored: the text above with the station names in
// code page 866.
std::string TestSectionBytes();

// UTF-8 text to code page 866 (Cyrillic letters, Ё/ё; ASCII unchanged).
std::string Utf8ToCp866(const std::string& utf8);

// Reads the test section into sim and builds the model; true when no data
// error was found.
bool LoadTestSection(Sim& sim);

// The same for another data.dat text (UTF-8), e.g. the test section with a
// block changed.
bool LoadTestSectionText(Sim& sim, const std::string& utf8Text);

// Numbers of the test section.
namespace ts {
inline constexpr int kStations = 3;
inline constexpr int kSwitches = 5;
inline constexpr int kSections = 21;  // section items 0..20
inline constexpr int kLamps = 97;     // lamps 0..96
inline constexpr int kStretches = 2;

// Sections.
inline constexpr int St1_I = 1, St1_2 = 2, St1_3 = 3, St1_Sw2 = 4, St1_Sw1 = 5;
inline constexpr int Pereg1_First = 6, Pereg1_Last = 9;
inline constexpr int St2_Sw3 = 10, St2_I = 11, St2_2 = 12, St2_Sw4 = 13;
inline constexpr int Pereg2_First = 14, Pereg2_Last = 16;
inline constexpr int St3_Sw5 = 17, St3_I = 18, St3_2 = 19;
inline constexpr int St1_Left = 20;  // group 0 in direction 1, reached by flag 1
inline constexpr int St1_Left_Kod = 104;

// Lamps (stations own 8(n - 1) .. 8(n - 1) + 7).
inline constexpr int Pereg1_Napr0 = 24, Pereg1_Napr1 = 26, Pereg1_Lamp_Perv = 28, Pereg1_Lamp_Posl = 31;
inline constexpr int Pereg2_Napr0 = 32, Pereg2_Napr1 = 34, Pereg2_Lamp_Perv = 36, Pereg2_Lamp_Posl = 38;
inline constexpr int St1_RON = 39, St2_ROCh = 40, St2_RON = 41, St3_ROCh = 42;
inline constexpr int kFirstFragmentLamp = 43;
inline constexpr int St1_Track_I_Strip = 43, St1_Track_2_Strip = 45, St1_Track_3_Lamp = 47;
inline constexpr int Sw2_Obsh = 48, Sw2_Plus = 49, Sw2_Minus = 50;
inline constexpr int Sw1_Obsh = 51, Sw1_Plus = 52, Sw1_Minus = 53;
inline constexpr int St1_Exit_I = 54, St1_Exit_2 = 55, St1_Exit_3 = 56, St1_Entry_Even = 57;
inline constexpr int St2_Entry_Odd = 58, Sw3_Obsh = 59, Sw3_Plus = 60, Sw3_Minus = 61;
inline constexpr int St2_Track_I_Strip = 62, St2_Track_2_Strip = 64;
inline constexpr int St2_Exit_Even_I = 66, St2_Exit_Even_2 = 67, St2_Exit_Odd_I = 68, St2_Exit_Odd_2 = 69;
inline constexpr int Sw4_Obsh = 70, Sw4_Plus = 71, Sw4_Minus = 72, St2_Entry_Even = 73;
inline constexpr int St3_Entry_Odd = 74, Sw5_Obsh = 75, Sw5_Plus = 76, Sw5_Minus = 77;
inline constexpr int St3_Track_I_Strip = 78, St3_Track_2_Strip = 80, St3_Exit_I = 82, St3_Exit_2 = 83;
// Route-key lamps (blink entries 0..12 in [Data_Mig_Lamp]), each just right
// of the signal of its key.
inline constexpr int kFirstKeyLamp = 84;
}  // namespace ts

}  // namespace railway::testing
