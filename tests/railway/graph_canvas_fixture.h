#pragma once
// A canvas for the graph logic's tests: it keeps a palette raster of the
// pixels that single points and filled rectangles set, and records every
// text, number and line with the pen and font it was drawn with.  Every
// character is 7 px wide (less a font's closer setting) and a text 13 px
// high; the number font's characters are 7 px wide too.
#include "railway/sheets/graph_canvas.h"
#include "railway/common/raster.h"

#include <string>
#include <vector>

namespace railway::testing {

class ZapisHolst final : public IGrafHolst {
public:
    ZapisHolst(int w, int h) : px(w, h, kVgaWhite) {}

    struct Tekst {
        int x, y;
        std::string text;
        ShriftGrafa font;
        std::uint8_t cvet;
        int kist;
    };
    struct Nomer {
        int x, y;
        std::string text;
        int esc;
    };
    struct Liniya {
        GTochka a, b;
        std::uint8_t cvet;
        int shirina;
        bool punktir;
    };
    struct Ramka {
        int x1, y1, x2, y2;
        std::uint8_t pero;
        int kist;
    };
    std::vector<Tekst> teksty;
    std::vector<Nomer> nomera;
    std::vector<Liniya> linii;
    std::vector<Ramka> ramki;
    std::vector<Ramka> ellipsy;
    Raster px;

    // Counts UTF-8 characters, not bytes, by skipping continuation bytes (10xxxxxx). "Вторая" is
    // 12 bytes but gives 6, hence a width of 42 px.
    static int Dlina(std::string_view s) {
        int n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    }
    // Finds the first exact match in drawing order, or null. The pointer goes into teksty, so a
    // later TextOut may invalidate it.
    const Tekst* Naiti(std::string_view text) const {
        for (const Tekst& t : teksty)
            if (t.text == text) return &t;
        return nullptr;
    }

    int Shirina() const override { return px.Width(); }
    int Visota() const override { return px.Height(); }
    void Pero(std::uint8_t cvet, int shirina, bool punktir) override {
        pero_ = cvet;
        shirina_ = shirina;
        punktir_ = punktir;
    }
    void Kist(int cvet) override { kist_ = cvet; }
    void Shrift(const ShriftGrafa& f, std::uint8_t cvet) override {
        font_ = f;
        fontCvet_ = cvet;
    }
    void MoveTo(int x, int y) override { pos_ = {x, y}; }
    void LineTo(int x, int y) override {
        linii.push_back({pos_, {x, y}, pero_, shirina_, punktir_});
        pos_ = {x, y};
    }
    GTochka PenPos() const override { return pos_; }
    void Rectangle(int x1, int y1, int x2, int y2) override { ramki.push_back({x1, y1, x2, y2, pero_, kist_}); }
    void Ellipse(int x1, int y1, int x2, int y2) override { ellipsy.push_back({x1, y1, x2, y2, pero_, kist_}); }
    void FillRect(int x, int y, int w, int h) override {
        if (kist_ == kBezKisti) return;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                if (InClip(xx)) px.Set(xx, yy, static_cast<std::uint8_t>(kist_));
    }
    void TextOut(int x, int y, std::string_view text) override {
        if (!text.empty()) teksty.push_back({x, y, std::string(text), font_, fontCvet_, kist_});
    }
    int TextWidth(std::string_view text) override { return (70 - font_.ujatie) * Dlina(text) / 10; }
    int TextHeight(std::string_view) override { return 13; }
    void NumberOut(int x, int y, std::string_view text, int esc) override {
        nomera.push_back({x, y, std::string(text), esc});
    }
    int NumberWidth(std::string_view text) override { return 7 * Dlina(text); }
    std::uint8_t Pixel(int x, int y) override { return px.At(x, y); }
    void SetPixel(int x, int y, std::uint8_t cvet) override {
        if (InClip(x)) px.Set(x, y, cvet);
    }
    void Clip(int x0, int x1) override {
        clip_ = true;
        c0_ = x0;
        c1_ = x1;
    }
    void NoClip() override { clip_ = false; }

private:
    bool InClip(int x) const { return !clip_ || (x >= c0_ && x < c1_); }
    GTochka pos_;
    std::uint8_t pero_ = 0;
    int shirina_ = 1;
    bool punktir_ = false;
    int kist_ = kVgaWhite;
    ShriftGrafa font_;
    std::uint8_t fontCvet_ = 0;
    bool clip_ = false;
    int c0_ = 0, c1_ = 0;
};

}  // namespace railway::testing
