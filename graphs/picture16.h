#pragma once
// The graph pictures: drawn on RGB32 images in the 16 standard colours of
// the platform, kept on disk as 4-bit bitmap files whose palette holds those
// colours.  The conversions map each colour to its palette index exactly.
#include "railway/common/raster.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <array>
#include <unordered_map>
#include <vector>

namespace graphs {

// The 16 standard colours in the order of the platform's 16-colour palette.
inline constexpr std::array<QRgb, 16> kVga{
    0xFF000000u, 0xFF800000u, 0xFF008000u, 0xFF808000u, 0xFF000080u, 0xFF800080u, 0xFF008080u, 0xFFC0C0C0u,
    0xFF808080u, 0xFFFF0000u, 0xFF00FF00u, 0xFFFFFF00u, 0xFF0000FFu, 0xFFFF00FFu, 0xFF00FFFFu, 0xFFFFFFFFu,
};

inline constexpr QRgb kBlack = kVga[0];
inline constexpr QRgb kMaroon = kVga[1];
inline constexpr QRgb kGreen = kVga[2];
inline constexpr QRgb kOlive = kVga[3];
inline constexpr QRgb kNavy = kVga[4];
inline constexpr QRgb kPurple = kVga[5];
inline constexpr QRgb kTeal = kVga[6];
inline constexpr QRgb kSilver = kVga[7];
inline constexpr QRgb kGrey = kVga[8];
inline constexpr QRgb kRed = kVga[9];
inline constexpr QRgb kLime = kVga[10];
inline constexpr QRgb kYellow = kVga[11];
inline constexpr QRgb kBlue = kVga[12];
inline constexpr QRgb kFuchsia = kVga[13];
inline constexpr QRgb kAqua = kVga[14];
inline constexpr QRgb kWhite = kVga[15];

// The palette index of a colour: its own when it is one of the 16, else the
// nearest of them.
int VgaIndex(QRgb c);

// A picture as palette indexes (the 16 colours as its palette) and back.
railway::Raster ToRaster(const QImage& image);
QImage FromRaster(const railway::Raster& raster);

// "Speed.bmp" and the other pictures as 4-bit bitmap files.  Load gives a
// null image when the file is missing or cannot be read as such a bitmap.
bool SaveBmp16(const QImage& image, const QString& path);
QImage LoadBmp16(const QString& path);

// Copies the rectangle (sx, sy, w, h) of the image onto itself at (dx, dy),
// as one move: the parts of either rectangle outside the image are left out.
void CopyWithin(QImage& image, int sx, int sy, int w, int h, int dx, int dy);

// Text in a font without antialiasing, drawn from a cache of each
// character's pixels: the same pixels as QPainter draws (no kerning), at a
// small part of its cost, for the texts that the charts redraw every second.
class PixelText {
public:
    explicit PixelText(const QFont& font);
    const QFont& Font() const { return font_; }
    int Height() const { return height_; }
    int Ascent() const { return ascent_; }
    // The advance of the text: the width of its box.
    int Width(const QString& s);
    // The box (x, y, Width(s), Height()) filled with fon, the text in cvet
    // on it; the picture is RGB32, anything outside it is left out.
    void Draw(QImage& img, int x, int y, const QString& s, QRgb cvet, QRgb fon);

private:
    struct Glyph {
        int advance = 0;
        std::vector<QPoint> px;  // from the pen position at the box's top
    };
    const Glyph& G(char16_t c);
    Glyph Render(char16_t c) const;

    QFont font_;
    int ascent_ = 0, height_ = 0;
    std::vector<Glyph> low_;  // characters below U+0500
    std::vector<bool> haveLow_;
    std::unordered_map<char16_t, Glyph> high_;
};

}  // namespace graphs
