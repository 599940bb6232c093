#pragma once
// The drawing surface of the train graphs as the graph logic sees it: the
// picture of the executed or the normative graph, drawn with a pen, a brush
// and a font like a window canvas.  Colours are the 16 standard colours,
// named by their index in a 16-colour bitmap's palette, so that what is
// read back from a picture is an index too.  The graph windows implement it
// on their pictures; the logic that decides what to draw lives here, without
// pixels.
#include "railway/common/no_qt.h"

#include "railway/common/raster.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace railway {

// The 16 standard colours in the order of a 16-colour bitmap's palette.
inline constexpr std::uint8_t kVgaBlack = 0;    //   0,   0,   0
inline constexpr std::uint8_t kVgaMaroon = 1;   // 128,   0,   0
inline constexpr std::uint8_t kVgaGreen = 2;    //   0, 128,   0
inline constexpr std::uint8_t kVgaOlive = 3;    // 128, 128,   0
inline constexpr std::uint8_t kVgaNavy = 4;     //   0,   0, 128
inline constexpr std::uint8_t kVgaPurple = 5;   // 128,   0, 128
inline constexpr std::uint8_t kVgaTeal = 6;     //   0, 128, 128
inline constexpr std::uint8_t kVgaSilver = 7;   // 192, 192, 192
inline constexpr std::uint8_t kVgaGrey = 8;     // 128, 128, 128
inline constexpr std::uint8_t kVgaRed = 9;      // 255,   0,   0
inline constexpr std::uint8_t kVgaLime = 10;    //   0, 255,   0
inline constexpr std::uint8_t kVgaYellow = 11;  // 255, 255,   0
inline constexpr std::uint8_t kVgaBlue = 12;    //   0,   0, 255
inline constexpr std::uint8_t kVgaFuchsia = 13; // 255,   0, 255
inline constexpr std::uint8_t kVgaAqua = 14;    //   0, 255, 255
inline constexpr std::uint8_t kVgaWhite = 15;   // 255, 255, 255

inline constexpr std::array<Rgb, 16> kVgaPalette{{{0, 0, 0},
                                                  {128, 0, 0},
                                                  {0, 128, 0},
                                                  {128, 128, 0},
                                                  {0, 0, 128},
                                                  {128, 0, 128},
                                                  {0, 128, 128},
                                                  {192, 192, 192},
                                                  {128, 128, 128},
                                                  {255, 0, 0},
                                                  {0, 255, 0},
                                                  {255, 255, 0},
                                                  {0, 0, 255},
                                                  {255, 0, 255},
                                                  {0, 255, 255},
                                                  {255, 255, 255}}};

// The standard colour of an RGB value: the exact one, else the nearest.
std::uint8_t VgaIndex(Rgb c);

// The faces and sizes the graphs write with.
struct ShriftGrafa {
    const char* face = "MS Sans Serif";
    int points = 8;
    bool bold = false;
    int ujatie = 0;  // letters set closer by this many tenths of a pixel
    friend bool operator==(const ShriftGrafa& a, const ShriftGrafa& b) {
        return std::string_view(a.face) == b.face && a.points == b.points && a.bold == b.bold && a.ujatie == b.ujatie;
    }
};
inline constexpr ShriftGrafa kShriftZagolovka{"Times New Roman", 20, true};  // the sheet's title
inline constexpr ShriftGrafa kShriftChasa{"MS Sans Serif", 14, false};      // hours of the grid
inline constexpr ShriftGrafa kShriftMinut{"MS Sans Serif", 8, false};       // ten-minute steps
inline constexpr ShriftGrafa kShriftRyada{"MS Sans Serif", 8, true};        // track labels, station names
inline constexpr ShriftGrafa kShriftNitki{"MS Sans Serif", 9, true};        // executed threads

// The brush that fills nothing: texts are drawn transparent, rectangles and
// ellipses are only outlined.
inline constexpr int kBezKisti = -1;

struct GTochka {
    int x = 0, y = 0;
    friend bool operator==(const GTochka&, const GTochka&) = default;
};

class IGrafHolst {
public:
    virtual ~IGrafHolst() = default;

    virtual int Shirina() const = 0;
    virtual int Visota() const = 0;

    // The pen: colour, width in pixels (1 or 2), dotted or solid.
    virtual void Pero(std::uint8_t cvet, int shirina = 1, bool punktir = false) = 0;
    // The brush: a colour index or kBezKisti.
    virtual void Kist(int cvet) = 0;
    // The font of TextOut and TextWidth, with its colour.
    virtual void Shrift(const ShriftGrafa& f, std::uint8_t cvet) = 0;

    virtual void MoveTo(int x, int y) = 0;
    // A line from the pen position to (x, y), the end point excluded; the
    // pen then stands at (x, y).
    virtual void LineTo(int x, int y) = 0;
    virtual GTochka PenPos() const = 0;

    // A rectangle from (x1, y1) to (x2, y2), right and bottom edges
    // excluded: outlined with the pen, filled with the brush.
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    // The ellipse inscribed in that box, outlined and filled the same way.
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    // Fills w x h pixels at (x, y) with the brush (nothing without one).
    virtual void FillRect(int x, int y, int w, int h) = 0;

    // A text with the top left of its cell at (x, y), in the font colour; a
    // brush fills the cell behind it first.  Texts are UTF-8.
    virtual void TextOut(int x, int y, std::string_view text) = 0;
    virtual int TextWidth(std::string_view text) = 0;
    virtual int TextHeight(std::string_view text) = 0;

    // A train number along a thread: the number font ("Microsoft Sans
    // Serif", cell height 17 px) turned counter-clockwise by esc tenths of a
    // degree about the top left of its cell at (x, y), in the font colour,
    // with the brush behind it as for TextOut.  The current font is kept.
    virtual void NumberOut(int x, int y, std::string_view text, int esc) = 0;
    virtual int NumberWidth(std::string_view text) = 0;

    // One pixel, read and written as a colour index.
    virtual std::uint8_t Pixel(int x, int y) = 0;
    virtual void SetPixel(int x, int y, std::uint8_t cvet) = 0;

    // Drawing is kept to the columns x0 .. x1 - 1 until the clip is lifted.
    virtual void Clip(int x0, int x1) = 0;
    virtual void NoClip() = 0;
};

// Zakr_Pryam: the brush becomes solid in the colour and fills the
// rectangle from (x, y) to (x + w, y + h), right and bottom edges excluded.
inline void Zakr_Pryam(IGrafHolst& c, int x, int y, int w, int h, std::uint8_t cvet) {
    c.Kist(cvet);
    c.FillRect(x, y, w, h);
}

}  // namespace railway
