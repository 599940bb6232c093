#pragma once
// The canvas of the graph logic on a Qt image: drawn with QPainter on an
// RGB32 picture with antialiasing off, so that every pixel is one of the 16
// standard colours (graphs/picture16.h converts such pictures to and from
// the palette rasters of the bitmap files).
#include "railway/sheets/graph_canvas.h"
#include "railway/common/raster.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace graphs {

QRgb VgaRgb(std::uint8_t index);
QColor VgaColor(std::uint8_t index);

// The font of a face and size of the graphs, at 96 pixels per inch, drawn
// without antialiasing; the train-number font has a cell 17 px high.
QFont ShriftGrafa(const railway::ShriftGrafa& f);
QFont ShriftNomera();

// The canvas on an RGB32 image.  A painter is opened on the first drawing
// and kept until End(); call End() before the image is shown or copied.
class HolstQt final : public railway::IGrafHolst {
public:
    explicit HolstQt(QImage& image);
    ~HolstQt() override;
    HolstQt(const HolstQt&) = delete;
    HolstQt& operator=(const HolstQt&) = delete;

    void End();
    // True once anything has been drawn since the last TakeChanged().
    bool TakeChanged();

    int Shirina() const override { return image_.width(); }
    int Visota() const override { return image_.height(); }
    void Pero(std::uint8_t cvet, int shirina, bool punktir) override;
    void Kist(int cvet) override;
    void Shrift(const railway::ShriftGrafa& f, std::uint8_t cvet) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    railway::GTochka PenPos() const override { return pos_; }
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void FillRect(int x, int y, int w, int h) override;
    void TextOut(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;
    void NumberOut(int x, int y, std::string_view text, int esc) override;
    int NumberWidth(std::string_view text) override;
    std::uint8_t Pixel(int x, int y) override;
    void SetPixel(int x, int y, std::uint8_t cvet) override;
    void Clip(int x0, int x1) override;
    void NoClip() override;

private:
    struct Font {
        railway::ShriftGrafa opis;
        QFont font;
        QFontMetrics metrics;
    };
    QPainter& P();
    const Font& Tekushii();
    const Font& Nomer();  // the number font, made on first use
    QPen PenNow() const;

    QImage& image_;
    std::unique_ptr<QPainter> p_;
    bool changed_ = false;
    railway::GTochka pos_;
    std::uint8_t penCvet_ = railway::kVgaBlack;
    int penW_ = 1;
    bool penDot_ = false;
    int kist_ = railway::kVgaWhite;
    railway::ShriftGrafa shrift_;
    std::uint8_t shriftCvet_ = railway::kVgaBlack;
    std::optional<std::pair<int, int>> clip_;
    std::vector<Font> fonts_;      // every font used so far, made once
    std::size_t font_ = 0;         // the current one in fonts_
    std::unique_ptr<Font> nomer_;  // the number font
};

}  // namespace graphs
