/*
 * Supplies the railway tests with a complete data text and feeds it, or an edited variant, to the
 * section loader. The raw string is kept readable in UTF-8; Utf8ToCp866 makes the byte form from
 * it, and LoadTestSectionText hands those bytes to LoadSectionText together with the caller's Sim.
 * Nothing here keeps state between calls, so the order of calls is free. The blocks refer to one
 * another by number, so a change in one must be carried through the others: switch 1 is section 5
 * with lamps 51-53 in [Data_Str], and its selector, lamp places and routes use the same numbers.
 */
#include "test_section.h"

#include "railway/load.h"

#include <cstdint>
#include <string>

namespace railway::testing {

// The test section.  Every block holds what its comment says; whoever needs
// more of a block extends it here, keeping the numbers of test_section.h.
const char* const kTestSectionText = R"DAT(; Test section: three stations of data set 2.
; Header: data set, stations, switches, section items, graph colours, graph scale
2, 3, 5, 21, 0, 10

[Data_Graph_Fragm]
; 12 words per station: fragment left, top, right, bottom in Molk.bmp; anchor x, y;
; duty officer on site; lamp row with СУ; number above the plate; РОЧ lamp; РОН lamp; ЭЦ marker offset
; (the panel is tools/panelgen/test_panel.txt: track I runs on row 60, 10 rows above
; the anchors, like the stretches 10 pixels above the view places)
0,   40, 199, 99, 100, 70, 0, 0,  0,  0, 39, 0     ; station 1: lamp row, РОН of stretch 1
200, 40, 399, 99, 300, 70, 1, 0, 12, 40, 41, 5     ; station 2: duty officer on site, number 12, ЭЦ marker 5 px below
400, 40, 599, 99, 500, 70, 0, 1,  0, 42,  0, 0     ; station 3: lamp row with СУ (lamp 23)

[Data_Graph_Vid]
1                  ; one view
1280, 1024, 1100   ; view 1: width, screen height, clock x
150, 300, 0, 0     ; station 1: X, Y, plate lift, separator
600, 300, 0, 0     ; station 2
1050, 300, 0, 0    ; station 3

[Data_Graph_Peregon]
; left station, right station, left end x, y, right end x, y (1000 + k = -k), block sections drawn,
; arrow lamp direction 0 (pair with the next lamp), arrow lamp direction 1, first and last block lamp, first section
1, 2, 100, 1010, 1100, 1010, 1, 24, 26, 28, 31,  6   ; stretch 1: sections 6..9, block lamps 28..31
2, 3, 100, 1010, 1100, 1010, 1, 32, 34, 36, 38, 14   ; stretch 2: sections 14..16, block lamps 36..38
FFFFh

[Data_Graph_Lamp]
; the lamps of the Molk.bmp fragments: first lamp 43, 54 lamps, then x, y, shape per lamp
; (lamps 84-96 are the route-key lamps, each just right of its signal)
43, 54
 20, 59, 20,   45, 59, 20     ; 43-44 station 1 track I strip (section 1)
 20, 69, 20,   45, 69, 20     ; 45-46 track 2 strip (section 2)
 20, 79, 40                   ; 47 track 3, one lamp (section 3, shown by the one-lamp block)
140, 69, 5,   147, 69, 5,  140, 75, 5   ; 48-50 switch 2 (section 4): common, plus, minus
165, 59, 5,   172, 59, 5,  160, 64, 5   ; 51-53 switch 1 (section 5)
 75, 54, 4,    75, 64, 4,   75, 74, 4   ; 54-56 exit signals of tracks I, 2, 3 (odd)
190, 54, 4                   ; 57 entry signal of station 1 (even, end of section 6)
210, 54, 4                   ; 58 entry signal of station 2 (odd, end of section 9)
225, 59, 5,   232, 59, 5,  230, 64, 5   ; 59-61 switch 3 (section 10)
250, 59, 20,  275, 59, 20    ; 62-63 station 2 track I strip (section 11)
250, 69, 20,  275, 69, 20    ; 64-65 track 2 strip (section 12)
245, 54, 4,   245, 64, 4     ; 66-67 even exit signals of tracks I, 2
300, 54, 4,   300, 64, 4     ; 68-69 odd exit signals of tracks I, 2
320, 59, 5,   327, 59, 5,  322, 64, 5   ; 70-72 switch 4 (section 13)
390, 54, 4                   ; 73 entry signal of station 2 (even, end of section 14)
410, 54, 4                   ; 74 entry signal of station 3 (odd, end of section 16)
425, 59, 5,   432, 59, 5,  430, 64, 5   ; 75-77 switch 5 (section 17)
450, 59, 20,  475, 59, 20    ; 78-79 station 3 track I strip (section 18)
450, 69, 20,  475, 69, 20    ; 80-81 track 2 strip (section 19)
445, 54, 4,   445, 64, 4     ; 82-83 even exit signals of tracks I, 2
 81, 54, 4,   81, 64, 4,   81, 74, 4,  196, 54, 4                         ; 84-87 route keys of station 1
216, 54, 4,  251, 54, 4,  251, 64, 4,  306, 54, 4,  306, 64, 4,  396, 54, 4  ; 88-93 route keys of station 2
416, 54, 4,  451, 54, 4,  451, 64, 4                                     ; 94-96 route keys of station 3

[Data_Sekz]
; sections shown by one lamp: section, lamp
3, 47      ; station 1 track 3
FFFFh

[Data_Stanz]
; per station: voice (1 female, 2 male), number of stretches, the stretches
1, 1, 1
2, 2, 1, 2
1, 1, 2

[Data_Gorl_Stanz]
; throats: station, outbound direction, stretch beyond
1, 1, 1
2, 0, 1
2, 1, 2
3, 0, 2
FFFFh

[Data_Put]
; section, first lamp, lamps, station, track code, category, graph gap before the station
 1, 43, 2, 1, 1, 3, 2    ; station 1 track I (passenger and freight)
 2, 45, 2, 1, 2, 1, 0    ; track 2 (freight)
 3,  0, 0, 1, 3, 0, 0    ; track 3 (engines; shown by its one lamp, see above)
11, 62, 2, 2, 1, 3, 12   ; station 2 track I
12, 64, 2, 2, 2, 3, 0    ; track 2
18, 78, 2, 3, 1, 3, 9    ; station 3 track I
19, 80, 2, 3, 2, 2, 0    ; track 2 (passenger)
20,  0, 0, 1, 104, 6, 0  ; the left throat of station 1: no station track
FFFFh

[Data_Str]
; lengths of the common, plus and minus lamp lists
2, 1, 1
; section, switch, station, common lamps, plus lamp, minus lamp
 5, 1, 1, 51, 0, 52, 53
 4, 2, 1, 48, 0, 49, 50
10, 3, 2, 59, 0, 60, 61
13, 4, 2, 70, 0, 71, 72
17, 5, 3, 75, 0, 76, 77
FFFFh

[Data_Gr_Str]
; kind, sections: switches 1 and 2 of station 1 are one track circuit
1, 5, 4, 0
FFFFh

[Data_Mig_Lamp]
; the route-key lamps that blink while a route is being set (entries 0..12)
84, 85, 86, 87           ; 0-3 station 1: keys 31, 32, 33, 41
88, 89, 90, 91, 92, 93   ; 4-9 station 2: keys 11, 21, 22, 31, 32, 41
94, 95, 96               ; 10-12 station 3: keys 11, 21, 22
FFFFh

[Data_Marsh_P]
; train routes per station: switch words m, route count, then routes of m + 6 words:
; from key, to key, blink entry A, blink entry B, start section, last section, switches (100 = reverse);
; every departure locks the first block section of its stretch, so that the stretch
; cannot turn under its green exit signal
2, 6                              ; station 1
41, 31, 3, 0,  6, 1,   1,   0     ; reception on track I
41, 32, 3, 1,  6, 2, 101,   2     ; reception on track 2
41, 33, 3, 2,  6, 3, 101, 102     ; reception on track 3
31, 41, 0, 3,  1, 6,   1,   0     ; departure from track I
32, 41, 1, 3,  2, 6, 101,   2     ; departure from track 2
33, 41, 2, 3,  3, 6, 101, 102     ; departure from track 3
1, 8                              ; station 2
11, 21, 4, 5,  9, 11,   3         ; odd reception on track I
11, 22, 4, 6,  9, 12, 103         ; odd reception on track 2
31, 41, 7, 9, 11, 14,   4         ; odd departure from track I
32, 41, 8, 9, 12, 14, 104         ; odd departure from track 2
41, 31, 9, 7, 14, 11,   4         ; even reception on track I
41, 32, 9, 8, 14, 12, 104         ; even reception on track 2
21, 11, 5, 4, 11,  9,   3         ; even departure from track I
22, 11, 6, 4, 12,  9, 103         ; even departure from track 2
1, 4                              ; station 3
11, 21, 10, 11, 16, 18,   5       ; reception on track I
11, 22, 10, 12, 16, 19, 105       ; reception on track 2
21, 11, 11, 10, 18, 16,   5       ; departure from track I
22, 11, 12, 10, 19, 16, 105       ; departure from track 2

[Data_Marsh_M]
; shunting routes, same layout
2, 2                              ; station 1: from tracks 2 and 3 out to switch 1
32, 41, 1, 3,  2, 5, 101,   2
33, 41, 2, 3,  3, 5, 101, 102
1, 0                              ; station 2: none
1, 0                              ; station 3: none

[Data_Zakr_Sv]
; signal, section: the signal closes when the section is occupied
57, 5      ; entry of station 1
58, 10     ; odd entry of station 2
73, 13     ; even entry of station 2
74, 17     ; entry of station 3
FFFFh

[Data_Sl_Sekz]
; 13 words per section from section 1: selector, next, diverging next (direction 0);
; the same for direction 1; length, diverging length (m); signal lamp direction 0, direction 1;
; speed, speed of freight and suburban trains, diverging speed (km/h)
201, 0, 20, 0,  5, 0,   850,  0,  0, 54,  60, 60, 25   ;  1 station 1 track I: a dead end at the left while flag 1 is 0, else to 20
201, 0, 20, 0,  4, 0,   850,  0,  0, 55,  60, 60, 25   ;  2 track 2, the same
201, 0, 20, 0,  4, 0,   600,  0,  0, 56,  40, 40, 25   ;  3 track 3, the same
2, 2, 3,    0,  5, 0,    50, 60,  0,  0,  60, 60, 40   ;  4 switch 2: normal to track 2, reverse to track 3
1, 1, 4,    0,  6, 0,    50, 55,  0,  0,  60, 60, 40   ;  5 switch 1: normal to track I, reverse to switch 2
0, 5, 0,    0,  7, 0,  1500,  0, 57,  0, 100, 80,  0   ;  6 stretch 1
0, 6, 0,    0,  8, 0,  1600,  0,  0,  0, 100, 80,  0   ;  7
0, 7, 0,    0,  9, 0,  1400,  0,  0,  0, 100, 80,  0   ;  8
0, 8, 0,    0, 10, 0,  1500,  0,  0, 58, 100, 80,  0   ;  9
0, 9, 0,    3, 11, 12,   50, 60,  0,  0,  60, 60, 40   ; 10 switch 3: normal to track I, reverse to track 2
0, 10, 0,   0, 13, 0,  1050,  0, 66, 68,  80, 80,  0   ; 11 station 2 track I
0, 10, 0,   0, 13, 0,  1050,  0, 67, 69,  60, 60,  0   ; 12 track 2
4, 11, 12,  0, 14, 0,    50, 60,  0,  0,  60, 60, 40   ; 13 switch 4: normal to track I, reverse to track 2
0, 13, 0,   0, 15, 0,  1700,  0, 73,  0, 100, 80,  0   ; 14 stretch 2
0, 14, 0,   0, 16, 0,  1800,  0,  0,  0, 100, 80,  0   ; 15
0, 15, 0,   0, 17, 0,  1600,  0,  0, 74, 100, 80,  0   ; 16
0, 16, 0,   5, 18, 19,   50, 60,  0,  0,  60, 60, 40   ; 17 switch 5: normal to track I, reverse to track 2
0, 17, 0,   0,  0, 0,   850,  0, 82,  0,  60, 60,  0   ; 18 station 3 track I (dead end at the right)
0, 17, 0,   0,  0, 0,   850,  0, 83,  0,  60, 60,  0   ; 19 track 2
0, 0, 0,  100,  1, 0,    50,  0,  0,  0,  40, 40, 25   ; 20 left throat of station 1: to the track of group 0 (Osob_Sost byte 0)

[Data_Ost_Lok]
; per station: even stop mark km, m; odd stop mark km, m; passenger stop, freight stop (minutes)
114,   0, 113, 250, 5, 10
107,  50, 106, 100, 2,  5
100, 800, 100,  50, 5, 10

[Data_Prov_Torm]
0

[Data_Graf_Pass_Ch]
; numbers (4), terminal station, start and end decoration, then station, arrival, departure
602, 0, 0, 0, 1, 0, 0,   3, 0, 1000,   2, 1021, 1023,   1, 1045, 1045
FFFFh

[Data_Graf_Pass_N]
601, 0, 0, 0, 3, 0, 0,   1, 0, 800,    2, 822, 824,     3, 845, 845
FFFFh

[Data_Graf_Gruz_Ch]
2002, 0, 0, 0, 1, 0, 0,  3, 0, 1400,   2, 1428, 1440,   1, 1510, 1510
FFFFh

[Data_Graf_Gruz_N]
2001, 0, 0, 0, 3, 0, 0,  1, 0, 1200,   2, 0, 1225,      3, 1250, 1250   ; passes station 2
FFFFh

[Data_Podhod_Form]
; station, direction, entry section, kind (2 = local formation)
1, 1,  1, 2    ; queue 0: odd trains formed on station 1 track I
3, 0, 18, 2    ; queue 1: even trains formed on station 3 track I
FFFFh

[Data_Num_Poezd]
; free number ranges: freight even, odd; light engines even, odd; shunting even, odd
2002, 2998, 2001, 2999
4002, 4998, 4001, 4999
8002, 8098, 8001, 8099

[Data_Plan_Form]
; due hhmm, number, queue, turned from, origin, destination, consist, first date, last date, periodicity (then n and the list)
 755,  601, 0, 0, 1, 3, 8,   0,    0, 0
 955,  602, 1, 0, 3, 1, 8,   0,    0, 1, 0      ; odd days, no exceptions
1155, 2001, 0, 0, 1, 3, 0,   0,    0, 0         ; loaded freight
1355, 2002, 1, 0, 3, 1, 1, 101, 3112, 0         ; empty freight, 1 January to 31 December
FFFFh

[Data_Stanz_Name]
Березов(ка/ке/ку)
Лесн(ая/ой/ую)
Ново-&Сел(ки/кам/ки)
)DAT";

// Walks the input once and writes exactly one byte for each character, so the result is shorter
// than the input by one byte per two-byte character. The input must consist of ASCII and two-byte
// UTF-8 sequences, which covers all Cyrillic letters used for names; the form of a sequence is not
// checked. Empty input gives an empty string. Line ends, digits, commas, semicolons and bracketed
// block names are ASCII, so the layout of a data text survives the conversion.
std::string Utf8ToCp866(const std::string& utf8) {
    std::string out;
    // The loop header has no step because characters differ in width: the ASCII branch advances i
    // by 1, the two-byte branch by 2. A new branch must advance i as well, or the loop never ends.
    for (std::size_t i = 0; i < utf8.size();) {
        // The cast matters where char is signed: there the byte 0xD0 would be -48, pass the test c
        // < 0x80 and be copied as if it were ASCII.
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The second condition keeps the decoding below from reading past the last character. A
        // final byte of 0x80 or more, with no partner left, is therefore copied as it is and does
        // not become "?".
        if (c < 0x80 || i + 1 >= utf8.size()) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A two-byte sequence carries 5 bits in its first byte and 6 in its second. For Б, stored
        // as D0 91: 0xD0 & 0x1F = 0x10, shifted left by 6 gives 0x400, and 0x91 & 0x3F = 0x11
        // completes it to 0x411.
        const unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
        // Both bytes are consumed before the mapping, so an unmapped character is skipped as a
        // whole and leaves a single "?" behind.
        i += 2;
        // This value stays when none of the ranges below matches, as with the degree sign
        // (U+00B0): one visible byte takes the place of the character, and the conversion reports
        // no error.
        unsigned b = '?';
        // Code page 866 keeps the alphabet in order but splits the small letters: а-п end at 0xAF
        // and р-я start at 0xE0, with the box-drawing characters between them. One common offset
        // would send р (0x440) to 0xB0, not 0xE0. Ё and ё need cases of their own because Unicode
        // puts them at 0x401 and 0x451, outside the run 0x410..0x44F. Example: Б is 0x411, so b =
        // 0x80 + 1 = 0x81.
        if (cp >= 0x410 && cp <= 0x42F) b = 0x80 + (cp - 0x410);       // А-Я
        else if (cp >= 0x430 && cp <= 0x43F) b = 0xA0 + (cp - 0x430);  // а-п
        else if (cp >= 0x440 && cp <= 0x44F) b = 0xE0 + (cp - 0x440);  // р-я
        else if (cp == 0x401) b = 0xF0;                                // Ё
        else if (cp == 0x451) b = 0xF1;                                // ё
        // The largest value that can arrive here is 0xF1 (ё), so the narrowing to one byte loses
        // nothing.
        out += static_cast<char>(b);
    }
    return out;
}

// Converts the whole text anew on each call, comments included, and returns a string the caller
// owns; a test may alter it without touching the shared constant.
std::string TestSectionBytes() { return Utf8ToCp866(kTestSectionText); }

// Takes UTF-8 and converts it itself, so the result of TestSectionBytes must not be passed in: its
// bytes would be converted a second time. Лес is stored as 8B A5 E1; read again as UTF-8, the pair
// 8B A5 gives 0x2E5, which is no Cyrillic letter, and becomes "?".
bool LoadTestSectionText(Sim& sim, const std::string& utf8Text) {
    // The converted string is a temporary that lives until LoadSectionText returns. Its result is
    // passed on unchanged, so a test must check it to learn of a data error.
    return LoadSectionText(sim, Utf8ToCp866(utf8Text));
}

// Goes through LoadTestSectionText with the unconverted constant, so the standard section and a
// changed one take the same path and differ only in their text. The constant becomes a std::string
// for the call and is itself never modified, so one test's load cannot change the text another
// test reads.
bool LoadTestSection(Sim& sim) { return LoadTestSectionText(sim, kTestSectionText); }

}  // namespace railway::testing
