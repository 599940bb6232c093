#include "railway/scheme/stretch_draw.h"

#include "railway/scheme/atlas.h"
#include "railway/scheme/scheme_palette.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace railway {

namespace {

constexpr std::size_t kRecWords = 12;

// Atlas elements: rectangle (inclusive) and lamp spot.
struct Elem {
    int l, t, r, b, lx, ly;
};
constexpr Elem E(AtlasRect r, AtlasSpot s = {}) { return {r.l, r.t, r.r, r.b, s.x, s.y}; }
constexpr Elem kS1 = E(atlas::Block, atlas::BlockLamp);               // block section
constexpr Elem kS2 = E(atlas::BlockRightJoint, atlas::BlockLamp);     // block section with right joint
constexpr Elem kS3 = E(atlas::LeftJointBlock, atlas::BlockLamp);      // left joint and block section
constexpr Elem kJoint = E(atlas::Joint);                              // joint
constexpr Elem kArrowL = E(atlas::LeftArrow, atlas::LeftArrowLamp);  // left arrow
constexpr Elem kArrowLLab = E(atlas::LeftArrowWithLabel, atlas::LeftArrowLamp);  // with the РОЧ label
constexpr int kRochX = atlas::RochLamp.x, kRochY = atlas::RochLamp.y;
constexpr Elem kArrowR = E(atlas::RightArrow, atlas::RightArrowLamp);  // right arrow
constexpr Elem kArrowRLab = E(atlas::RightArrowWithLabel, atlas::RightArrowLamp);  // with the РОН label
constexpr int kRonX = atlas::RonLamp.x, kRonY = atlas::RonLamp.y;
constexpr Elem kSigL = E(atlas::LeftSignal);   // left-facing signal
constexpr Elem kSigR = E(atlas::RightSignal);  // right-facing signal

// A signed offset of the data file: below 1000 positive, 1000 + k is -k.
int Offset(std::uint16_t w) { return w < 1000 ? w : -(static_cast<int>(w) - 1000); }

// Rounds a/2 to the nearest integer, halves to the even neighbour.
int HalfEven(int a) {
    const int q = static_cast<int>(std::floor(a / 2.0));
    if (a % 2 == 0) return a / 2;
    return (q % 2 == 0) ? q : q + 1;
}

int FloorDiv2(int a) { return static_cast<int>(std::floor(a / 2.0)); }

struct Ctx;
void Put(Ctx& c, const Elem& e, int x, int y, int lamp);

void Band(Raster& r, int xa, int xb, int y) {
    if (xb < xa) return;
    r.FillRect(xa, y - 2, xb - xa + 1, 5, kPalBlack);
}

// Red one-pixel line from (xa, ya) towards (xb, yb), the end point excluded.
void RedLine(Raster& r, int xa, int ya, int xb, int yb) {
    int dx = std::abs(xb - xa), sx = xa < xb ? 1 : -1;
    int dy = -std::abs(yb - ya), sy = ya < yb ? 1 : -1;
    int err = dx + dy;
    int x = xa, y = ya;
    while (!(x == xb && y == yb)) {
        r.Set(x, y, kPalRed);
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
}

// One drawn block section: its element, its body's left edge and its row.
struct Placed {
    int bx, y;
};

struct Ctx {
    Sim& sim;
    const Raster& atlas;
    const StretchDrawOptions& opt;
    Ctx(Sim& s, const Raster& a, const StretchDrawOptions& o) : sim(s), atlas(a), opt(o) {}
    int W = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int mx = 0;
    int n = 0, F = 0, Lst = 0;
    bool forward = false;
    std::uint16_t w0 = 0, w1 = 0;
    std::vector<Placed> drawn;  // block sections in left-to-right order

    // Places a block section with its element's left edge at x on row y.
    void Sec(const Elem& e, int x, int y, int lamp) {
        Put(*this, e, x, y - 2, lamp);
        drawn.push_back({x + (kS1.l - e.l), y});
    }
};

void Put(Ctx& c, const Elem& e, int x, int y, int lamp) {
    KopirElemPereg(c.sim, c.atlas, e.l, e.t, e.r, e.b, x, y, lamp, e.lx, e.ly);
    if (c.opt.copies) c.opt.copies->push_back({x, y, e.r - e.l + 1, e.b - e.t + 1, AtlasRect{e.l, e.t, e.r, e.b}, 0});
}

void CompactBlocks(Ctx& c) {
    const int F = c.F, L = c.Lst;
    const bool fw = c.forward;
    switch (c.n) {
        case 1:
            if (fw) c.Sec(kS1, c.mx - 7, c.y0, F);
            else c.Sec(kS1, c.W - 20, c.y0, F);
            break;
        case 2:
            c.Sec(kS1, c.x0, c.y0, F);
            c.Sec(kS1, c.x1 - 14, c.y1, L);
            Put(c, kJoint, fw ? c.mx - 1 : c.W - 6, c.y0 - 2, 0);
            break;
        case 3:
            c.Sec(kS2, c.x0, c.y0, F);
            c.Sec(kS3, c.x1 - 17, c.y1, L);
            c.Sec(kS1, fw ? c.mx - 7 : c.W - 20, c.y0, F + 1);
            break;
        case 4:
            c.Sec(kS2, c.x0, c.y0, F);
            c.Sec(kS1, c.x0 + 18, c.y0, F + 1);
            c.Sec(kS3, c.x1 - 17, c.y1, L);
            c.Sec(kS1, c.x1 - 32, c.y1, L - 1);
            Put(c, kJoint, fw ? c.mx - 1 : c.W - 6, c.y0 - 2, 0);
            break;
        default:
            if (c.w0 != 0) {
                c.Sec(kS2, c.x0, c.y0, F);
                c.Sec(kS2, c.x0 + 18, c.y0, F + 1);
            }
            if (c.w1 != 0) {
                c.Sec(kS3, c.x1 - 17, c.y1, L);
                c.Sec(kS3, c.x1 - 35, c.y1, L - 1);
            }
            break;
    }
}

// The a sections at the left end (upper row) and the b at the right end
// (lower row), with the lamps between left without a place.
void EndGroups(Ctx& c, int a, int b) {
    for (int X = 0; X < a; ++X) c.Sec(kS2, c.x0 + 6 + 18 * X, c.y0, c.F + X);
    for (int X = b - 1; X >= 0; --X) c.Sec(kS3, c.x1 - 18 * (X + 1) - 5, c.y1, c.Lst - X);
}

void FullBlocks(Ctx& c) {
    const int n = c.n;
    if (n == 1) {
        CompactBlocks(c);
        return;
    }
    if (n < 1) return;  // a last lamp below the first: nothing to place
    if (c.forward) {
        if (c.x1 - c.x0 - 11 >= 18 * n - 3) {
            const int d = (n % 2 == 1) ? 9 : 0;
            const int half = (n + 1) / 2;
            for (int X = 0; X < n; ++X)
                c.Sec(X < n - 1 ? kS2 : kS1, c.mx + 2 + d + 18 * (X - half), c.y0, c.F + X);
        } else {
            const int a = HalfEven(c.x1 - c.x0 - 27) / 18;
            EndGroups(c, a, a);
        }
        return;
    }
    const int a = (c.W - 2 - (c.x0 + 6)) / 18;
    const int b = (c.x1 - 7) / 18;
    if (n > a + b) {
        EndGroups(c, a, b);
        return;
    }
    int ap = a - FloorDiv2(a + b - n);
    if (ap < 1) ap = 1;
    if (ap > n - 1) ap = n - 1;
    const int bp = n - ap;
    for (int X = ap - 1; X >= 0; --X) c.Sec(kS2, c.W - 18 * (X + 1) - 2, c.y0, c.F + ap - 1 - X);
    for (int X = 0; X < bp; ++X) {
        if (X == 0) c.Sec(kS1, 5, c.y1, c.F + ap);
        else c.Sec(kS3, 18 * X + 2, c.y1, c.F + ap + X);
    }
}

void Signals(Ctx& c, std::uint16_t w7, std::uint16_t w8) {
    const std::size_t k = c.drawn.size();
    for (std::size_t i = 0; i < k; ++i) {
        const Placed& p = c.drawn[i];
        if (w7 != 0 && i + 1 != k) Put(c, kSigL, p.bx + 3, p.y - 11, 0);
        if (w8 != 0 && i != 0) Put(c, kSigR, p.bx - 3, p.y + 7, 0);
    }
}

std::uint16_t FragmWord(const Sim& sim, int stanz, int word) {
    if (stanz == 0) return 0;
    return sim.M.Data.W(Block::Data_Graph_Fragm, 12 * static_cast<std::size_t>(stanz - 1) +
                                                    static_cast<std::size_t>(word));
}

void ViewPlace(const Sim& sim, int view, int stanz, int& X, int& Y) {
    const DataFile& d = sim.M.Data;
    const std::size_t nv = d.W(Block::Data_Graph_Vid, 0);
    const std::size_t j = static_cast<std::size_t>(stanz - 1);
    const std::size_t at = 1 + 3 * nv + 4 * nv * j + 4 * static_cast<std::size_t>(view - 1);
    X = d.W(Block::Data_Graph_Vid, at);
    Y = d.W(Block::Data_Graph_Vid, at + 1);
}

}  // namespace

void RegLamp(Sim& sim, int lamp, int x, int y, int shape) {
    if (lamp <= 0 || static_cast<std::size_t>(lamp) >= sim.M.Koord_Lamp.size()) return;
    sim.M.Koord_Lamp[static_cast<std::size_t>(lamp)] = {static_cast<std::uint16_t>(x),
                                                        static_cast<std::uint16_t>(y),
                                                        static_cast<std::uint16_t>(shape)};
}

void KopirElemPereg(Sim& sim, const Raster& atlas, int sl, int st, int sr, int sb, int x, int y, int lamp,
                    int lx, int ly) {
    sim.Scheme.CopyRect(atlas, sl, st, sr - sl + 1, sb - st + 1, x, y);
    if (lamp != 0) RegLamp(sim, lamp, x + lx - sl, y + ly - st, 11);
}

void RisPeregon(Sim& sim, const Raster& atlas, const StretchDrawOptions& opt, std::size_t rec) {
    const DataFile& d = sim.M.Data;
    auto w = [&](std::size_t k) { return d.W(rec + k); };
    Ctx c(sim, atlas, opt);
    c.W = sim.Scheme.Width();
    c.w0 = w(0);
    c.w1 = w(1);
    if (c.w0 != 0) {
        int X, Y;
        ViewPlace(sim, opt.view, c.w0, X, Y);
        c.x0 = X + Offset(w(2));
        c.y0 = Y + Offset(w(3));
    }
    if (c.w1 != 0) {
        int X, Y;
        ViewPlace(sim, opt.view, c.w1, X, Y);
        c.x1 = X + Offset(w(4));
        c.y1 = Y + Offset(w(5));
    }
    Raster& r = sim.Scheme;
    const bool faulty = (c.y0 == c.y1 && c.x1 - c.x0 < 14) || (c.y0 != c.y1 && c.x0 < c.x1) || c.x0 < 0 ||
                        c.x0 > c.W || c.x1 < 0 || c.x1 > c.W;
    if (faulty) {
        RedLine(r, c.x0, c.y0, c.x1 + 1, c.y1);
        return;
    }
    c.forward = c.x1 > c.x0;
    c.mx = HalfEven(c.x0 + c.x1);
    c.F = w(9);
    c.Lst = w(10);
    c.n = c.Lst - c.F + 1;

    // Track band.
    if (c.w0 == 0) {
        Band(r, 0, c.x1, c.y1);
    } else if (c.w1 == 0) {
        Band(r, c.x0, c.W - 1, c.y0);
    } else if (c.forward) {
        Band(r, c.x0, c.x1, c.y0);
    } else {
        Band(r, c.x0, c.W - 1, c.y0);
        Band(r, 0, c.x1, c.y1);
    }

    // Block sections.
    if (w(6) == 1) {
        if (opt.vseTochki) {
            FullBlocks(c);
            if (c.n > 1) Signals(c, w(7), w(8));
        } else {
            CompactBlocks(c);
        }
    }

    const int lift = (opt.vseTochki && c.n > 1) ? 10 : 0;

    // Left-pointing arrow.
    if (const int A = w(7); A != 0) {
        int px, py;
        if (c.w0 == 0) { px = 21; py = c.y1 - 17; }
        else if (c.w1 != 0 && c.x0 <= c.x1) { px = c.mx - 11; py = c.y0 - 17; }
        else { px = c.W - 44; py = c.y0 - 17; }
        py -= lift;
        if (c.x0 > c.x1) {
            Put(c, kArrowL, px, py, A + 1);
            px = 21;
            py = c.y1 - 17 - lift;
        }
        const int roch = FragmWord(sim, c.w1, 9);
        if (c.w1 != 0 && roch != 0) {
            const int ex = px - (kArrowL.l - kArrowLLab.l), ey = py - (kArrowL.t - kArrowLLab.t);
            Put(c, kArrowLLab, ex, ey, A);
            RegLamp(sim, roch, ex + kRochX - kArrowLLab.l, ey + kRochY - kArrowLLab.t, 11);
        } else {
            Put(c, kArrowL, px, py, A);
        }
    }

    // Right-pointing arrow.
    if (const int B = w(8); B != 0) {
        int px, py;
        if (c.w0 == 0) { px = 23; py = c.y1 + 7; }
        else if (c.w1 != 0 && c.x0 <= c.x1) { px = c.mx - 9; py = c.y0 + 7; }
        else { px = c.W - 42; py = c.y0 + 7; }
        py += lift;
        if (c.x0 > c.x1) Put(c, kArrowR, 23, c.y1 + 7 + lift, B + 1);
        const int ron = FragmWord(sim, c.w0, 10);
        if (c.w0 != 0 && ron != 0) {
            const int ex = px - (kArrowR.l - kArrowRLab.l), ey = py - (kArrowR.t - kArrowRLab.t);
            Put(c, kArrowRLab, ex, ey, B);
            RegLamp(sim, ron, ex + kRonX - kArrowRLab.l, ey + kRonY - kArrowRLab.t, 11);
        } else {
            Put(c, kArrowR, px, py, B);
        }
    }
}

void RisPeregony(Sim& sim, const Raster& atlas, const StretchDrawOptions& opt) {
    const DataFile& d = sim.M.Data;
    const std::size_t start = d.Start(Block::Data_Graph_Peregon);
    if (start == 0) return;
    for (std::size_t rec = start; rec < d.Mas_Data.size(); rec += kRecWords) {
        if (d.W(rec) == 0xFFFF) break;
        if (d.W(rec) == 0 && d.W(rec + 1) == 0) continue;
        RisPeregon(sim, atlas, opt, rec);
    }
}

}  // namespace railway
