#include "railway/scheme/scheme_palette.h"

#include <algorithm>

namespace railway {

namespace {

// a / b rounded to the nearest integer, an exact half to the even one
// (a >= 0, b > 0).
int RoundDiv(int a, int b) {
    int q = a / b;
    const int twice = 2 * (a % b);
    if (twice > b || (twice == b && q % 2 != 0)) ++q;
    return q;
}

// The half-tone of two colours: the per-channel average, rounded.
Rgb Sred(Rgb a, Rgb b) {
    return Rgb{static_cast<std::uint8_t>(RoundDiv(a.r + b.r, 2)), static_cast<std::uint8_t>(RoundDiv(a.g + b.g, 2)),
               static_cast<std::uint8_t>(RoundDiv(a.b + b.b, 2))};
}

std::uint8_t Channel(int value, int yarkost) {
    value = std::clamp(value, 0, 255);
    yarkost = std::max(yarkost, 0);
    return static_cast<std::uint8_t>(std::min(255, RoundDiv(value * yarkost, 100)));
}

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kDarkGrey{64, 64, 64};
constexpr Rgb kPaleYellow{255, 255, 128};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kCyan{0, 255, 255};

}  // namespace

Rgb BackgroundColour(int red, int green, int blue, int yarkost) {
    return Rgb{Channel(red, yarkost), Channel(green, yarkost), Channel(blue, yarkost)};
}

std::array<Rgb, 16> SchemePalette(Rgb fon) {
    return {kBlack,
            fon,
            Sred(fon, kBlack),
            kDarkGrey,
            Sred(kDarkGrey, kBlack),
            Sred(kDarkGrey, fon),
            kPaleYellow,
            Sred(kPaleYellow, kBlack),
            Sred(kPaleYellow, fon),
            kRed,
            Sred(kRed, kBlack),
            Sred(kRed, fon),
            kGreen,
            Sred(kGreen, kBlack),
            Sred(kGreen, fon),
            kCyan};
}

Rgb Ust_Cvet_Fona(Raster& scheme, int red, int green, int blue, int yarkost) {
    const Rgb fon = BackgroundColour(red, green, blue, yarkost);
    scheme.Palette = SchemePalette(fon);
    return fon;
}

}  // namespace railway
