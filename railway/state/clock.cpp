#include "railway/state/clock.h"

#include <cmath>
#include <vector>

namespace railway {

namespace {

// Segment areas of one cell as rectangles (x0, y0, x1, y1 inclusive), a..g.
// Neighbouring segments touch at most at a corner, so a four-way flood fill
// from a seed stays inside its own segment.
struct Box {
    int x0, y0, x1, y1;
};
constexpr std::array<Box, 7> kSegmentBox{{
    {5, 1, 11, 3},     // a
    {12, 4, 14, 9},    // b
    {12, 13, 14, 19},  // c
    {5, 20, 11, 22},   // d
    {2, 13, 4, 19},    // e
    {2, 4, 4, 9},      // f
    {5, 10, 11, 12},   // g
}};
constexpr std::array<Box, 2> kColonBox{{{35, 6, 37, 8}, {35, 14, 37, 16}}};

// Four-way flood fill of the area of equal index around (x, y).
void FloodFill(Raster& r, int x, int y, std::uint8_t index) {
    if (!r.Inside(x, y)) return;
    const std::uint8_t old = r.At(x, y);
    if (old == index) return;
    std::vector<ClockPoint> stack{{x, y}};
    while (!stack.empty()) {
        ClockPoint p = stack.back();
        stack.pop_back();
        if (!r.Inside(p.x, p.y) || r.At(p.x, p.y) != old) continue;
        r.Set(p.x, p.y, index);
        stack.push_back({p.x + 1, p.y});
        stack.push_back({p.x - 1, p.y});
        stack.push_back({p.x, p.y + 1});
        stack.push_back({p.x, p.y - 1});
    }
}

}  // namespace

SimClock::SimClock() {
    Image_Clock.Reset(kClockWidth, kClockHeight, kClockBack);
    Image_Clock.Palette[kClockBack] = Rgb{0, 0, 0};
    Image_Clock.Palette[kClockDark] = kClockDarkRgb;
    Image_Clock.Palette[kClockLit] = kClockLitRgb;
    for (int cx : kClockCellX)
        for (const Box& b : kSegmentBox)
            Image_Clock.FillRect(cx + b.x0, b.y0, b.x1 - b.x0 + 1, b.y1 - b.y0 + 1, kClockDark);
    for (const Box& b : kColonBox) Image_Clock.FillRect(b.x0, b.y0, b.x1 - b.x0 + 1, b.y1 - b.y0 + 1, kClockDark);
    RisChasy(*this);
}

int DneyVMesyace(int month) {
    switch (month) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
        case 4: case 6: case 9: case 11: return 30;
        default: return 28;
    }
}

int FazaVibora_VSohranenii(const StationSelect& v, int desyatSek) {
    if (v.Vremya_Vibora <= 0 || v.Faza_Vibora < 0 || v.Faza_Vibora > 9) return v.Faza_Vibora;
    return (v.Faza_Vibora - v.Desyat + desyatSek % 10 + 10) % 10;
}

int Sled_Data(int day, int month) {
    if (day + 1 <= DneyVMesyace(month)) return (day + 1) * 100 + month;
    if (month >= 12) return 101;
    return 100 + month + 1;
}

int Data_MMDD(int ddmm) { return (ddmm % 100) * 100 + ddmm / 100; }

int LiniyaVremeniX(int chas, int min) {
    return static_cast<int>(std::nearbyint((chas * 60 + min) / 10.0 * 18.0 + 120.0));
}

void RisCifra(SimClock& c, int cell, int code) {
    if (cell < 0 || cell > 3) return;
    if (code < 0 || code > kBlankCell) code = kBlankCell;
    c.Cell[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(code);
    const std::uint8_t mask = kSegmentMask[static_cast<std::size_t>(code)];
    const int cx = kClockCellX[static_cast<std::size_t>(cell)];
    for (int seg = 0; seg < 7; ++seg) {
        const ClockPoint p = kSegmentSeed[static_cast<std::size_t>(seg)];
        FloodFill(c.Image_Clock, cx + p.x, p.y, (mask >> seg) & 1 ? kClockLit : kClockDark);
    }
}

void RisDvoetochie(SimClock& c, bool lit) {
    c.Colon = lit;
    for (const ClockPoint& p : kColonSeed) FloodFill(c.Image_Clock, p.x, p.y, lit ? kClockLit : kClockDark);
}

void RisChasy(SimClock& c) {
    RisCifra(c, 0, c.Chas < 10 ? kBlankCell : c.Chas / 10);
    RisCifra(c, 1, c.Chas % 10);
    RisCifra(c, 2, c.Min / 10);
    RisCifra(c, 3, c.Min % 10);
}

void UstPeriodAvtosohr(SimClock& c, int minutes) {
    c.Sohr_Kajd_Min = minutes < 1 ? 1 : minutes > 240 ? 240 : minutes;
    c.Sch_Avtosohr = 0;
}

void UstVremya(SimClock& c, int chas, int min, int sek, int desyat) {
    c.Chas = chas;
    c.Min = min;
    c.Sek = sek;
    c.Desyat_Sek = desyat;
    RisChasy(c);
}

}  // namespace railway
