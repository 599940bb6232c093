#pragma once
// Drawing the stretches on the mnemonic scheme: the black track band from
// station to station, the block sections as lamps set into it (compact or
// full layout, the full one with the passing signals), and the direction
// arrows with the stations' departure-permission lamps РОЧ and РОН.  Every
// lamp drawn is registered in Koord_Lamp for the indication to light.
#include "railway/common/no_qt.h"

#include "railway/scheme/atlas.h"
#include "railway/common/raster.h"
#include "railway/state/sim.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace railway {

// One copy onto the scheme: an atlas element or a station's fragment of the
// panel bitmap, where it landed and where it came from.
struct ElementCopy {
    int x = 0, y = 0, w = 0, h = 0;
    AtlasRect from;   // the source rectangle (atlas, or panel for a fragment)
    int station = 0;  // the station whose fragment it is; 0 for an atlas element
};

struct StretchDrawOptions {
    int view = 1;            // the selected scheme view (1-based)
    bool vseTochki = false;  // "Перегоны со всеми точками": full block layout
    // When set, every element copied is listed here (the layout checks).
    std::vector<ElementCopy>* copies = nullptr;
};

// Draws every record of [Data_Graph_Peregon] in order onto sim.Scheme, up to
// the record whose word 0 is FFFFh; records whose words 0 and 1 are both 0
// are skipped.  atlas is the element atlas (palette indexes kept).  Run by
// the scheme build after all stations are drawn.
void RisPeregony(Sim& sim, const Raster& atlas, const StretchDrawOptions& opt);

// Draws the one record that starts at word index rec of Mas_Data.
void RisPeregon(Sim& sim, const Raster& atlas, const StretchDrawOptions& opt, std::size_t rec);

// Copies the atlas rectangle (sl, st)-(sr, sb) (inclusive) to the scheme
// with its top-left at (x, y); a non-zero lamp is registered at the
// element's lamp spot (lx, ly), given in atlas coordinates, with shape 11.
// A lamp number outside the lamp table is not registered.
void KopirElemPereg(Sim& sim, const Raster& atlas, int sl, int st, int sr, int sb, int x, int y, int lamp,
                    int lx, int ly);

// Registers a lamp at (x, y) with a shape code; numbers outside the table
// are ignored.
void RegLamp(Sim& sim, int lamp, int x, int y, int shape);

}  // namespace railway
