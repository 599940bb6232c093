#include "railway/sheets/graph_canvas.h"

namespace railway {

std::uint8_t VgaIndex(Rgb c) {
    std::uint8_t best = 0;
    long long bestD = -1;
    for (std::size_t i = 0; i < kVgaPalette.size(); ++i) {
        const Rgb& p = kVgaPalette[i];
        const long long dr = c.r - p.r, dg = c.g - p.g, db = c.b - p.b;
        const long long d = dr * dr + dg * dg + db * db;
        if (d == 0) return static_cast<std::uint8_t>(i);
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = static_cast<std::uint8_t>(i);
        }
    }
    return best;
}

}  // namespace railway
