// The scheme build on a full-screen view and the background change, which
// rewrites the palette only and so costs the same whatever the scheme holds.
#include "railway/scheme/atlas.h"
#include "railway/scheme/scheme_build.h"
#include "railway/scheme/scheme_palette.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using railway::Block;

// Twelve stations in two rows of a 1920 x 1080 view, each with a 200 x 60
// fragment, a lamp row and a number, joined by stretches of four block
// sections.
void LaySection(railway::Sim& sim) {
    // Stations are numbered from 1 in the data, so index j stands for station j + 1; j % 6 is the
    // column and j < 6 the upper row.
    const int S = 12;
    std::vector<std::uint16_t> words{2, S};
    // Notes the block's start before appending its words, so each start is simply the length so
    // far. The two leading words put the first block at 2; its 12 records of 12 words put the next
    // at 146, and the others follow at 198 and 319.
    auto block = [&](Block b, const std::vector<std::uint16_t>& w) {
        sim.M.Data.Nach[static_cast<std::size_t>(b)] = static_cast<std::uint16_t>(words.size());
        words.insert(words.end(), w.begin(), w.end());
    };
    std::vector<std::uint16_t> fragm, vid{1, 1920, 1080, 1800}, pereg, lamps{200, 40};
    for (int j = 0; j < S; ++j) {
        // The panel has room for six fragments side by side, so stations 7 to 12 reuse the
        // rectangles of stations 1 to 6.
        const auto x = static_cast<std::uint16_t>(200 * (j % 6));
        fragm.insert(fragm.end(), {x, 140, static_cast<std::uint16_t>(x + 199), 199,
                                   static_cast<std::uint16_t>(x + 100), 170, 0, 1,
                                   static_cast<std::uint16_t>(j + 1), 0, 0, 5});
        vid.insert(vid.end(), {static_cast<std::uint16_t>(160 + 320 * (j % 6)),
                               static_cast<std::uint16_t>(j < 6 ? 300 : 800), 0, 0});
        // The last station of a row has no right-hand neighbour, so j = 5 and j = 11 add nothing
        // and ten stretches remain.
        if (j % 6 != 5)
            pereg.insert(pereg.end(), {static_cast<std::uint16_t>(j + 1), static_cast<std::uint16_t>(j + 2), 100,
                                       1010, 1100, 1010, 1, static_cast<std::uint16_t>(100 + 8 * j),
                                       static_cast<std::uint16_t>(102 + 8 * j),
                                       static_cast<std::uint16_t>(104 + 8 * j),
                                       static_cast<std::uint16_t>(107 + 8 * j), 0});
    }
    pereg.push_back(0xFFFF);
    // The 40 records match the count in the block's second word; the last x is 20 + 30 * 39 =
    // 1190, still on the 1200-pixel panel.
    for (int i = 0; i < 40; ++i)
        lamps.insert(lamps.end(), {static_cast<std::uint16_t>(20 + 30 * i), 160, 20});
    block(Block::Data_Graph_Fragm, fragm);
    block(Block::Data_Graph_Vid, vid);
    block(Block::Data_Graph_Peregon, pereg);
    block(Block::Data_Graph_Lamp, lamps);
    // Zero words behind the last block; the starts are already noted, so the padding shifts none
    // of them.
    words.resize(words.size() + 1000, 0);
    sim.M.Data.Mas_Data = words;
    sim.M.Lamp.Resize(240);
}

// The source picture must agree with LaySection: 1200 pixels take six 200-pixel fragments, whose
// rows 140 to 199 end at the bottom edge, and the black band covers the lamp row at y 160. The
// cyan pixels lie just outside the grey plates, under the first and to the right of each, so no
// fill overwrites them.
railway::Raster Panel() {
    railway::Raster p(1200, 200, railway::kPalFon);
    p.Palette = railway::DefaultSchemePalette();
    p.Set(0, 9, railway::kPalCyan);
    for (int j = 0; j < 12; ++j) {
        p.FillRect(0, 10 * j, 40, 9, railway::kPalDarkGrey);
        p.Set(40, 10 * j, railway::kPalCyan);
    }
    p.FillRect(0, 150, 1200, 40, railway::kPalBlack);
    return p;
}

void BM_ProrisMnemoshemi(benchmark::State& state) {
    railway::Sim sim;
    LaySection(sim);
    const railway::Raster panel = Panel();
    const railway::Raster atlas = railway::MakeAtlas();
    for (auto _ : state) {
        // Constructed anew in each pass, so its set-up is timed too; panel and atlas are made
        // once, outside the loop.
        railway::SchemeBuild b(sim, panel, atlas);
        benchmark::DoNotOptimize(railway::ProrisMnemoshemi(b));
    }
}
BENCHMARK(BM_ProrisMnemoshemi)->Unit(benchmark::kMillisecond);

void BM_Ust_Cvet_Fona(benchmark::State& state) {
    railway::Raster scheme(1920, 1079, railway::kPalFon);
    int y = 50;
    for (auto _ : state) {
        benchmark::DoNotOptimize(railway::Ust_Cvet_Fona(scheme, 80, 128, 80, y));
        // Steps through 50, 60 up to 150 and starts again, so each call gets a different value
        // from the one before.
        y = y == 150 ? 50 : y + 10;
    }
}
BENCHMARK(BM_Ust_Cvet_Fona);

}  // namespace
