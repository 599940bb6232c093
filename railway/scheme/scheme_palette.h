#pragma once
// The palette of the mnemonic scheme.  Every index has a fixed role, so lamp
// painting recognises a pixel by its index, and the background colour and
// brightness change by rewriting the 16 entries only: nothing is redrawn.
#include "railway/common/no_qt.h"

#include "railway/common/raster.h"

#include <array>
#include <cstdint>

namespace railway {

// Palette index roles of the scheme, the panel bitmap and the atlas.
inline constexpr std::uint8_t kPalBlack = 0;        // track bands, outlines, text
inline constexpr std::uint8_t kPalFon = 1;          // background, Cvet_Fona
inline constexpr std::uint8_t kPalFonPol = 2;       // background/black half-tone, Cvet_Fona_Pol
inline constexpr std::uint8_t kPalDarkGrey = 3;     // unlit lamps, name plates, separators
inline constexpr std::uint8_t kPalGreyBlack = 4;    // Cvet_Polut[0]
inline constexpr std::uint8_t kPalGreyFon = 5;      // Cvet_Polut[1]
inline constexpr std::uint8_t kPalYellow = 6;       // pale yellow, white lamps
inline constexpr std::uint8_t kPalYellowBlack = 7;  // Cvet_Polut[2]
inline constexpr std::uint8_t kPalYellowFon = 8;    // Cvet_Polut[3]
inline constexpr std::uint8_t kPalRed = 9;          // red lamps, faulty stretch lines
inline constexpr std::uint8_t kPalRedBlack = 10;    // Cvet_Polut[4]
inline constexpr std::uint8_t kPalRedFon = 11;      // Cvet_Polut[5]
inline constexpr std::uint8_t kPalGreen = 12;       // green lamps
inline constexpr std::uint8_t kPalGreenBlack = 13;  // Cvet_Polut[6]
inline constexpr std::uint8_t kPalGreenFon = 14;    // Cvet_Polut[7]
inline constexpr std::uint8_t kPalCyan = 15;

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
