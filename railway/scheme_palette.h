#pragma once
// The palette of the mnemonic scheme.  Every index has a fixed role, so lamp
// painting recognises a pixel by its index, and the background colour and
// brightness change by rewriting the 16 entries only: nothing is redrawn.
#include "railway/no_qt.h"

#include "railway/raster.h"

#include <array>
#include <cstdint>

namespace railway {

// Palette index roles of the scheme, the panel bitmap and the atlas.
namespace pal {
inline constexpr std::uint8_t Black = 0;
inline constexpr std::uint8_t Fon = 1;            // background, Cvet_Fona
inline constexpr std::uint8_t FonPol = 2;         // background/black, Cvet_Fona_Pol
inline constexpr std::uint8_t DarkGrey = 3;       // unlit lamps, name plates, separators
inline constexpr std::uint8_t GreyBlack = 4;      // Cvet_Polut[0]
inline constexpr std::uint8_t GreyFon = 5;        // Cvet_Polut[1]
inline constexpr std::uint8_t PaleYellow = 6;     // white lamps
inline constexpr std::uint8_t YellowBlack = 7;    // Cvet_Polut[2]
inline constexpr std::uint8_t YellowFon = 8;      // Cvet_Polut[3]
inline constexpr std::uint8_t Red = 9;            // red lamps, faulty stretch lines
inline constexpr std::uint8_t RedBlack = 10;      // Cvet_Polut[4]
inline constexpr std::uint8_t RedFon = 11;        // Cvet_Polut[5]
inline constexpr std::uint8_t Green = 12;         // green lamps
inline constexpr std::uint8_t GreenBlack = 13;    // Cvet_Polut[6]
inline constexpr std::uint8_t GreenFon = 14;      // Cvet_Polut[7]
inline constexpr std::uint8_t Cyan = 15;
}  // namespace pal

inline constexpr Rgb kDefaultFon{80, 128, 80};

// Cvet_Fona from the three background settings (0..255) and the brightness
// in per cent: each channel rounded (halves to even), at most 255.
Rgb BackgroundColour(int red, int green, int blue, int yarkost);

// The 16 entries for a background colour, in the order of the index roles;
// each half-tone is the per-channel average of its two colours, rounded.
std::array<Rgb, 16> SchemePalette(Rgb fon);

// The palette for the default background at brightness 100 %.
inline std::array<Rgb, 16> DefaultSchemePalette() { return SchemePalette(kDefaultFon); }

// Ust_Cvet_Fona: computes the background from the settings and rewrites the
// scheme's palette; every pixel keeps its index.  Returns Cvet_Fona (the
// console gives the speed label this colour).
Rgb Ust_Cvet_Fona(Raster& scheme, int red, int green, int blue, int yarkost);

}  // namespace railway
