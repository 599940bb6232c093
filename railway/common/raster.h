#pragma once
// A 16-colour palette picture: every pixel is a palette index 0..15.  The
// mnemonic scheme lives in one of these; lamp painting works on indexes and
// the background and brightness change by rewriting the palette only.
#include "railway/common/no_qt.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace railway {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

class Raster {
public:
    Raster() = default;
    Raster(int w, int h, std::uint8_t fill = 0) { Reset(w, h, fill); }

    void Reset(int w, int h, std::uint8_t fill = 0) {
        w_ = std::max(0, w);
        h_ = std::max(0, h);
        px_.assign(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), fill);
        Touch(0, 0, w_, h_);
    }
    int Width() const { return w_; }
    int Height() const { return h_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

    // Reading outside the picture gives 0; writing outside is ignored.
    std::uint8_t At(int x, int y) const { return Inside(x, y) ? px_[Idx(x, y)] : 0; }
    void Set(int x, int y, std::uint8_t index) {
        if (Inside(x, y)) {
            px_[Idx(x, y)] = static_cast<std::uint8_t>(index & 0x0F);
            Touch(x, y, x + 1, y + 1);
        }
    }
    // Copies a w×h rectangle of src at (sx, sy) to (dx, dy), clipped to both pictures.
    void CopyRect(const Raster& src, int sx, int sy, int w, int h, int dx, int dy) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (src.Inside(sx + x, sy + y) && Inside(dx + x, dy + y))
                    px_[Idx(dx + x, dy + y)] = src.px_[src.Idx(sx + x, sy + y)];
        Touch(dx, dy, dx + w, dy + h);
    }
    void FillRect(int x0, int y0, int w, int h, std::uint8_t index) {
        for (int y = std::max(0, y0); y < std::min(h_, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(w_, x0 + w); ++x) px_[Idx(x, y)] = index & 0x0F;
        Touch(x0, y0, x0 + w, y0 + h);
    }

    // The part of the picture written since the last TakeDirty(), clipped to
    // the picture; the window copies only that part to the screen.
    struct Area {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };
    Area TakeDirty() {
        Area a = dirty_;
        dirty_ = Area{};
        return a;
    }

    const std::vector<std::uint8_t>& Pixels() const { return px_; }
    std::array<Rgb, 16> Palette{};

private:
    std::size_t Idx(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x);
    }
    void Touch(int x0, int y0, int x1, int y1) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, w_);
        y1 = std::min(y1, h_);
        if (x1 <= x0 || y1 <= y0) return;
        if (dirty_.Empty()) {
            dirty_ = Area{x0, y0, x1, y1};
            return;
        }
        dirty_.x0 = std::min(dirty_.x0, x0);
        dirty_.y0 = std::min(dirty_.y0, y0);
        dirty_.x1 = std::max(dirty_.x1, x1);
        dirty_.y1 = std::max(dirty_.y1, y1);
    }
    int w_ = 0, h_ = 0;
    std::vector<std::uint8_t> px_;
    Area dirty_;
};

}  // namespace railway
