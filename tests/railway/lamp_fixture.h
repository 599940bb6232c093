#pragma once
// Small hand-made models for the lamp and stretch tests: data blocks placed
// into Mas_Data by hand, a lamp table and a scheme raster of background.
#include "railway/interlocking/indication.h"
#include "railway/state/sim.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace railway::testing_lamps {

// Appends a block's words to Mas_Data and records where it starts.
inline void PutBlock(Sim& sim, Block b, std::initializer_list<int> words) {
    DataFile& d = sim.M.Data;
    if (d.ValueCount == 0) d.ValueCount = 10;  // keep index 0 meaning "no block"
    d.Nach[static_cast<std::size_t>(b)] = static_cast<std::uint16_t>(d.ValueCount);
    for (int w : words) {
        if (d.ValueCount >= d.Mas_Data.size()) d.Mas_Data.resize(d.Mas_Data.size() + 1000, 0);
        d.Mas_Data[d.ValueCount++] = static_cast<std::uint16_t>(w);
    }
    if (d.ValueCount >= d.Mas_Data.size()) d.Mas_Data.resize(d.Mas_Data.size() + 1000, 0);
}

// A model with `lamps` lamps (places all 0) and a w×h scheme of background.
inline void Prepare(Sim& sim, int lamps, int w = 200, int h = 100) {
    sim.M.Lamp.Resize(static_cast<std::size_t>(lamps));
    sim.M.Koord_Lamp.assign(static_cast<std::size_t>(lamps), TKoord_Lamp{});
    sim.Scheme.Reset(w, h, kPalFon);
}

// Places lamp at (x, y) with the shape and draws its unlit picture: a
// rectangle of dark grey, as the panel bitmap and the atlas hold it.
inline void PlaceBar(Sim& sim, int lamp, int x, int y, int w, int h, int shape) {
    sim.M.Koord_Lamp[static_cast<std::size_t>(lamp)] = {static_cast<std::uint16_t>(x),
                                                        static_cast<std::uint16_t>(y),
                                                        static_cast<std::uint16_t>(shape)};
    sim.Scheme.FillRect(x, y, w, h, kPalDarkGrey);
}

// An 11×3 lamp bar (shape 11) at (x, y).
inline void PlaceLamp(Sim& sim, int lamp, int x, int y) { PlaceBar(sim, lamp, x, y, 11, 3, 11); }

// The colour of the middle pixel of an 11×3 lamp bar at the lamp's place.
inline std::uint8_t LampPixel(const Sim& sim, int lamp) {
    const TKoord_Lamp& k = sim.M.Koord_Lamp[static_cast<std::size_t>(lamp)];
    return sim.Scheme.At(k.x + 5, k.y + 1);
}

inline std::uint8_t BodyOf(int code) {
    constexpr std::uint8_t body[4] = {kPalDarkGrey, kPalRed, kPalYellow, kPalGreen};
    return body[code];
}

}  // namespace railway::testing_lamps
