#pragma once
// Building the mnemonic scheme: the station fragments of the panel bitmap,
// the name plates, lamp rows, numbers and markers from the element atlas and
// the stretches, all laid out by the blocks [Data_Graph_Fragm],
// [Data_Graph_Vid], [Data_Graph_Lamp] and [Data_Graph_Peregon].  The build
// registers every lamp it places in the lamp table Koord_Lamp, from which
// the indication later repaints single lamps in place.
#include "railway/common/no_qt.h"

#include "railway/scheme/atlas.h"
#include "railway/model/model.h"
#include "railway/common/raster.h"
#include "railway/common/services.h"
#include "railway/state/sim.h"
#include "railway/scheme/stretch_draw.h"

#include <cstdint>
#include <string>
#include <vector>

namespace railway {

// A signed offset of the layout blocks: below 1000 that many pixels in the
// positive direction, 1000 + k stands for -k.
constexpr int SignedOffset(std::uint16_t w) { return w < 1000 ? int{w} : -(int{w} - 1000); }

// One scheme view of [Data_Graph_Vid].
struct SchemeView {
    int Width = 0;       // width of the scheme picture
    int HeightWord = 0;  // screen height the view is made for; the picture is one less
    int ClockX = 0;      // x of the clock picture
};

// Number of views Nv (word 0 of [Data_Graph_Vid]).
int ViewCount(const DataFile& d);
// View v (1-based); zeros when v is outside 1..Nv.
SchemeView ReadView(const DataFile& d, int v);

// The view check made when data.dat is loaded: at least one view, and every
// view at least 1 pixel wide and high and no larger than a picture can be
// (16384 pixels a side).  A degenerate view shows "Неверный формат блока
// данных Data_Graph_Vid в data.dat", sets Oshibka_Dannih and gives false.
bool ProvVidMnemoshemi(Model& m, IDialogs& dialogs);

// The place of a station in a view, words of its view group.
struct StationPlace {
    int X = 0, Y = 0;   // where the fragment's anchor lands
    int Lift = 0;       // extra pixels the name plate stands higher
    int Separator = 0;  // 1 = separator line above the name plate
};

// The state of one scheme build, shared by the stations and the stretches.
struct SchemeBuild {
    SchemeBuild(Sim& sim, const Raster& panel, const Raster& atlasPicture)
        : S(sim), M(sim.M), Scheme(sim.Scheme), Panel(panel), Atlas(atlasPicture), Dialogs(*sim.S.dialogs) {}

    Sim& S;
    Model& M;             // Mas_Data and the block starts; Koord_Lamp is filled
    Raster& Scheme;       // the scheme picture being built (sim.Scheme)
    const Raster& Panel;  // the panel bitmap "Molk.bmp"
    const Raster& Atlas;  // the element atlas
    IDialogs& Dialogs;

    // When set, every copy of the build is listed here (the layout checks).
    std::vector<ElementCopy>* Copies = nullptr;

    int Vid = 1;              // selected view (SpinEdit_Vid), 1-based
    bool Vse_Tochki = false;  // full block-section layout of the stretches (CheckBox_Vse_Tochki)

    int W() const { return Scheme.Width(); }
    int H() const { return Scheme.Height(); }
    int StationCount() const;                  // S, header word 1
    StationPlace Place(int station) const;     // station 1..S in the selected view
    // Word k of station n's [Data_Graph_Fragm] record.
    std::uint16_t Fragm(int station, int k) const;

    // Kopir_Elem: copies the atlas rectangle e to the scheme with its top-left
    // pixel at (x, y); a lamp other than 0 is registered at the element's
    // lamp spot (an 11 x 3 bar).
    void Kopir_Elem(const AtlasRect& e, int x, int y, int lamp = 0, AtlasSpot spot = {});
    // Koord_Lamp[lamp] := (x, y, shape).  A lamp number at or beyond Kol_Lamp
    // has no entry: it is skipped, and the first such number of the build is
    // reported once.
    void RegLamp(int lamp, int x, int y, int shape);
    // Reports a lamp number without an entry, once per build.
    void ReportLampOutside(int lamp);

    bool lampOverflowReported = false;
};

// TForm1.ProrisMnemoshemi, the scheme part: gives the scheme the selected
// view's size (width x height word - 1) and the panel's palette, draws the
// stations and the stretches and fills Koord_Lamp (sized to Kol_Lamp, all
// entries 0 first).  Returns false, leaving an empty scheme, when the view
// is degenerate (the load has reported it already).
bool ProrisMnemoshemi(SchemeBuild& b);

// Molk.bmp in dir, found without regard to case; false with a reason when
// it is missing or no 4-bit bitmap.
bool LoadPanelBitmap(const std::string& dir, Raster& panel, std::string* error = nullptr);

}  // namespace railway
