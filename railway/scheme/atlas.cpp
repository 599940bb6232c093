#include "railway/scheme/atlas.h"

#include "railway/scheme/scheme_palette.h"

#include <cstdint>

namespace railway {

// The pixels, generated from tools/atlas/atlas.txt at build time.
extern const int AtlasArtWidth;
extern const int AtlasArtHeight;
extern const std::uint8_t AtlasArtPixels[];

Raster MakeAtlas() {
    Raster r(AtlasArtWidth, AtlasArtHeight);
    for (int y = 0; y < AtlasArtHeight; ++y)
        for (int x = 0; x < AtlasArtWidth; ++x) r.Set(x, y, AtlasArtPixels[y * AtlasArtWidth + x]);
    r.Palette = DefaultSchemePalette();
    return r;
}

}  // namespace railway
