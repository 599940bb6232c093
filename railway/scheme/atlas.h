#pragma once
// The element atlas: a small 16-colour picture that is part of the program,
// from which the scheme build copies name plates, lamp rows, block sections,
// arrows, signal symbols, digits and the ЭЦ marker.  Its pixels are drawn as
// text art in tools/atlas/atlas.txt and compiled into the library.
//
// Rectangles are inclusive on all sides, in atlas coordinates.  A lamp spot
// is the top-left pixel of an 11 x 3 unlit lamp bar inside an element; the
// lamp placed with the element is registered there.
#include "railway/common/no_qt.h"

#include "railway/common/raster.h"

namespace railway {

struct AtlasRect {
    int l = 0, t = 0, r = 0, b = 0;
    constexpr int Width() const { return r - l + 1; }
    constexpr int Height() const { return b - t + 1; }
};
struct AtlasSpot {
    int x = 0, y = 0;
};

namespace atlas {

inline constexpr int kWidth = 90;
inline constexpr int kHeight = 105;

// A pixel of the background colour.
inline constexpr AtlasSpot Background{4, 0};

// Digit glyphs, black, 6 rows high: 4 pixels wide, the "1" only 2.
constexpr AtlasRect Digit(int d) { return d == 1 ? AtlasRect{5, 0, 6, 5} : AtlasRect{5 * d, 0, 5 * d + 3, 5}; }

// Direction arrows of a stretch, with their lamps.
inline constexpr AtlasRect LeftArrow{21, 12, 41, 22};
inline constexpr AtlasSpot LeftArrowLamp{28, 16};
inline constexpr AtlasRect LeftArrowWithLabel{21, 8, 56, 22};  // arrow, then РОЧ over a lamp
inline constexpr AtlasSpot RochLamp{46, 16};
inline constexpr AtlasRect RightArrow{23, 56, 43, 66};
inline constexpr AtlasSpot RightArrowLamp{26, 60};
inline constexpr AtlasRect RightArrowWithLabel{8, 56, 43, 70};  // a lamp over РОН, then the arrow
inline constexpr AtlasSpot RonLamp{8, 60};

// Passing signal symbols.
inline constexpr AtlasRect LeftSignal{28, 28, 42, 32};   // head on the left, mast on the right
inline constexpr AtlasRect RightSignal{22, 46, 36, 50};  // mast on the left, head on the right

// Block sections: rows 37 and 41 black, rows 38-40 black but for the lamp
// bar (x 27..37) and the joints (x 22..24 and 40..42, background).
inline constexpr AtlasRect Block{25, 37, 39, 41};           // S1
inline constexpr AtlasRect BlockRightJoint{25, 37, 42, 41};  // S2
inline constexpr AtlasRect LeftJointBlock{22, 37, 39, 41};   // S3
inline constexpr AtlasRect Joint{40, 37, 42, 41};            // J
inline constexpr AtlasSpot BlockLamp{27, 38};

// The framed ЭЦ marker.
inline constexpr AtlasRect Marker{1, 46, 15, 55};

// Name plate: ВК over a lamp, the rounded grey plate (17..72 x 76..86), КА
// over a lamp.  The two parts make plates for wider names.
inline constexpr AtlasRect Plate{2, 73, 86, 86};
inline constexpr AtlasRect PlateLeft{2, 73, 67, 86};
inline constexpr AtlasRect PlateRight{21, 73, 86, 86};
inline constexpr AtlasSpot PlateLamp{21, 77};
inline constexpr AtlasSpot VkLamp{2, 80};
inline constexpr AtlasSpot KaLamp{76, 80};

// The lamp row under a name plate: ЗМН, КСС, АМ, ЗМЧ (and СУ), each label
// over a lamp in row 99.
inline constexpr AtlasRect LampRow{2, 92, 68, 101};
inline constexpr AtlasRect LampRowWithSu{2, 92, 85, 101};
constexpr AtlasSpot LampRowLamp(int k) { return AtlasSpot{3 + 18 * k, 99}; }

}  // namespace atlas

// The atlas picture with the default palette of the scheme.
Raster MakeAtlas();

}  // namespace railway
