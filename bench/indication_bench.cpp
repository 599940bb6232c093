// Speed of the indication: painting one lamp, showing a section state
// through a switch group, and one blink phase over a full blink table.
#include "railway/interlocking/indication.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace railway {
namespace {

// Valid lamp numbers are 0 to 599: 1 to 599 form the grid of MakeSim, 0 is left for the wide
// plate, and the blink table uses 300 to 554.
constexpr int kLamps = 600;

// Records the lamp's position and shape and paints its plate into the scheme. The size w by h goes
// to the picture only, and Koord_Lamp must already be long enough to hold the lamp.
void Place(Sim& sim, int lamp, int x, int y, int w, int h, int shape) {
    sim.M.Koord_Lamp[static_cast<std::size_t>(lamp)] = {static_cast<std::uint16_t>(x),
                                                        static_cast<std::uint16_t>(y),
                                                        static_cast<std::uint16_t>(shape)};
    sim.Scheme.FillRect(x, y, w, h, kPalDarkGrey);
}

// The tables are sized and the scheme reset before the first Place, which writes to both. Lamps
// stand 50 to a row, 24 by 12 pixels apart: lamp 599 falls in column 49, row 11, at x 1186, y 142,
// well inside the picture.
std::unique_ptr<Sim> MakeSim() {
    auto sim = std::make_unique<Sim>();
    sim->M.Lamp.Resize(kLamps);
    sim->M.Koord_Lamp.assign(kLamps, TKoord_Lamp{});
    sim->Scheme.Reset(1280, 1023, kPalFon);
    for (int i = 1; i < kLamps; ++i) Place(*sim, i, 10 + (i % 50) * 24, 10 + (i / 50) * 12, 11, 3, 11);
    return sim;
}

void BM_UstLamp_WidePlate(benchmark::State& state) {
    auto sim = MakeSim();
    Place(*sim, 0, 600, 900, 99, 9, 99);
    int code = 0;
    for (auto _ : state) {
        // Alternates 2, 0, 2 and so on, so no pass asks for the code that the pass before it set.
        code = code == 2 ? 0 : 2;
        UstLamp(*sim, 0, code);
    }
    benchmark::DoNotOptimize(sim->Scheme.At(610, 904));
}
BENCHMARK(BM_UstLamp_WidePlate);

// A triple switch group far down the data tables: occupied and freed in turn.
void BM_UstSostSekz_SwitchGroup(benchmark::State& state) {
    auto sim = MakeSim();
    sim->M.Sekziya.Resize(400);
    sim->M.Strel.Resize(200);
    for (int k = 0; k < 150; ++k) {
        const int s = 100 + k;
        sim->M.Mas_Data_Str.push_back({static_cast<std::uint16_t>(s), static_cast<std::uint8_t>(1 + k), 1,
                                       {static_cast<std::uint16_t>(100 + 3 * k)},
                                       {static_cast<std::uint16_t>(101 + 3 * k)},
                                       {static_cast<std::uint16_t>(102 + 3 * k)}});
    }
    // Groups of three consecutive numbers, from 100, 101, 102 up to 217, 218, 219, all within the
    // 100 to 249 that the records above cover.
    for (int k = 0; k < 40; ++k)
        sim->M.Mas_Gr_Str.push_back({5, static_cast<std::uint16_t>(100 + 3 * k), static_cast<std::uint16_t>(101 + 3 * k),
                                     static_cast<std::uint16_t>(102 + 3 * k)});
    int mode = 0;
    for (auto _ : state) {
        mode = mode == 1 ? 0 : 1;
        // 100 + 3 * 39 + 1 is 218, the middle member of the last group; its record above is the
        // one with k = 118, holding 454, 455 and 456.
        UstSostSekz(*sim, 100 + 3 * 39 + 1, mode);
    }
}
BENCHMARK(BM_UstSostSekz_SwitchGroup);

// One phase of the blink step with all 255 entries blinking.
void BM_MiganieLamp_FullTable(benchmark::State& state) {
    auto sim = MakeSim();
    DataFile& d = sim->M.Data;
    d.Nach[static_cast<std::size_t>(Block::Data_Mig_Lamp)] = 10;
    // The entries fill words 10 to 264 and name lamps 300 to 554; the 0xFFFF goes into word 265,
    // right behind them.
    for (int i = 0; i < 255; ++i) d.Mas_Data[10 + static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(300 + i);
    d.Mas_Data[10 + 255] = 0xFFFF;
    sim->M.Mig_Sost.assign(255, 0x11);
    int phase = 0;
    for (auto _ : state) {
        phase ^= 1;
        MiganieLamp(*sim, phase);
    }
}
BENCHMARK(BM_MiganieLamp_FullTable);

}  // namespace
}  // namespace railway
