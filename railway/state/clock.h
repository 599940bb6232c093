#pragma once
// The simulated clock and calendar, the pacing of simulation steps against
// the real-time tick counter, the speed-up and the pause, and the clock
// picture of the console (four seven-segment cells and a colon).
#include "railway/common/no_qt.h"

#include "railway/common/raster.h"

#include <array>
#include <cstdint>
#include <string>

namespace railway {

// Told whenever the pace changes: the clock timer starts or stops, or the
// pace label under the clock picture changes.  The console implements it;
// the library works without one.
class IPaceView {
public:
    virtual ~IPaceView() = default;
    virtual void PaceChanged(bool running, const std::string& label) = 0;
};

// The clock picture: 74 x 25 pixels, palette index 0 the background and
// the outlines, 1 an unlit segment, 2 a lit one.
inline constexpr int kClockWidth = 74;
inline constexpr int kClockHeight = 25;
inline constexpr std::uint8_t kClockBack = 0, kClockDark = 1, kClockLit = 2;
inline constexpr Rgb kClockDarkRgb{64, 64, 64};
inline constexpr Rgb kClockLitRgb{0, 255, 255};
inline constexpr std::array<int, 4> kClockCellX{0, 17, 39, 56};
struct ClockPoint {
    int x, y;
};
// Seed points of segments a..g within a cell.
inline constexpr std::array<ClockPoint, 7> kSegmentSeed{{{6, 2}, {14, 4}, {14, 13}, {6, 20}, {3, 13}, {3, 4}, {6, 11}}};
inline constexpr std::array<ClockPoint, 2> kColonSeed{{{36, 7}, {36, 15}}};
// Segment masks, bit 0 = a .. bit 6 = g, for digits 0..9 and 10 = blank.
inline constexpr std::array<std::uint8_t, 11> kSegmentMask{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D,
                                                           0x7D, 0x07, 0x7F, 0x6F, 0x00};
inline constexpr std::uint8_t kBlankCell = 10;

struct SimClock {
    // The clock and the calendar (day and month, no year).
    int Desyat_Sek = 0;  // tenth of the second 0..9, the phase of once-per-second work
    int Sek = 0, Min = 0, Chas = 0;
    int Den = 1, Mesyac = 1;

    // Pacing against the tick counter (unsigned, wraps).
    std::uint32_t Tik_Baza = 0;  // tick of the last due step; the next is due 100 ms later
    std::uint32_t Tik_Posl = 0;  // tick of the last event that passed the catch-up throttle
    int Uskorenie = 0;           // extra passes per due step, 0..499
    int Uskorenie_Pred = 0;      // speed-up remembered by the return to real speed
    bool Running = false;        // the clock timer runs; false = paused (or not started)
    std::string Label_pause;     // "", "x N" or "Пауза"
    IPaceView* View = nullptr;

    // Passes run so far (not saved).  A pass that finds it changed after
    // one of its routines knows that steps ran nested inside a message box
    // of that routine.
    unsigned long long Prohodov = 0;
    // The pass within its due step: 0 for the first, 1 .. Uskorenie for the
    // repetitions of the speed-up (not saved).  A pass run on its own, not by
    // the driver, is a first one.
    int Prohod_Shaga = 0;

    int Sch_Mig = 0;       // blink counter 0..10
    int Sch_Avtosohr = 0;  // simulated seconds since the last autosave
    int Sohr_Kajd_Min = 10;  // autosave period in simulated minutes (setting, 1..240)
    int Liniya_X = 120;    // x of the graphs' time line, before their scroll position
    int Koord_Graf_Skor = 29;  // x of the speed charts' column of the current second

    // The clock picture and the digits it shows (cells 0..3: hours tens,
    // hours units, minutes tens, minutes units; kBlankCell = blank).
    Raster Image_Clock;
    std::array<std::uint8_t, 4> Cell{kBlankCell, 0, 0, 0};
    bool Colon = false;

    SimClock();
};

// The route entry at the station selected for control (Sim::Nom_Vibr_Stanz).
// The selection lapses after Vremya_Vibora seconds, counted in the tenth
// Faza_Vibora of each second.  Those are seconds of the dispatcher's time,
// not of the section's: he keys at a person's pace whatever the speed-up,
// so the selection counts its own tenths, Desyat, one per due step of the
// driver (each due step stands for 100 ms of real time, however many
// passes the speed-up repeats in it).  At real speed that is one per pass,
// in step with the clock's tenth; in pause, and while a box holds the
// steps, it stands still.
struct StationSelect {
    int Vremya_Vibora = 0;
    int Faza_Vibora = 0;
    int Desyat = 0;  // the selection's own tenth 0..9 (not saved: restored as the clock's)
    int Knopka1 = 0, Knopka2 = 0;  // route keys entered
    bool Rejim_Otmena = false, Rejim_Manevr = false, Rejim_Bez_Signala = false;
};

// The selection's phase as the save file holds it: the tenth of the
// simulated clock (desyatSek) at which it would count down had its tenths
// been the clock's, so that a restored selection, whose tenths start again
// at the clock's, keeps its time to the tenth.  No selection, or a phase
// outside 0..9, is written as it stands.
int FazaVibora_VSohranenii(const StationSelect& v, int desyatSek);

// The day after (day, month) as day * 100 + month; February always has 28
// days, and so has any month number outside 1..12.
int Sled_Data(int day, int month);
// day * 100 + month -> month * 100 + day, for ordering dates within a year.
int Data_MMDD(int ddmm);
// Days in a month (28 for February and for months outside 1..12).
int DneyVMesyace(int month);

// x of the graphs' time line for a time of day: minutes / 10 * 18 + 120,
// to the nearest pixel.
int LiniyaVremeniX(int chas, int min);

// Draws one digit cell of the clock picture: every segment area is filled
// with the lit or the dark index by its bit in the code's mask.
void RisCifra(SimClock& c, int cell, int code);
// Lights or darkens both dots of the colon.
void RisDvoetochie(SimClock& c, bool lit);
// A new autosave period (the setting, in simulated minutes, kept within
// 1..240): the count to the next autosave starts again.
void UstPeriodAvtosohr(SimClock& c, int minutes);

// Sets the clock and redraws all four cells (cell 0 blank below 10 hours).
void UstVremya(SimClock& c, int chas, int min, int sek, int desyat);
// Redraws the four cells from the clock.
void RisChasy(SimClock& c);

}  // namespace railway
