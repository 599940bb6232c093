#pragma once
// The sheet of the two train graphs: one day 2832 px wide, time running left
// to right (x = minutes / 10 * 18 + 120), the stations of [Data_Put] from top
// to bottom.  On the executed graph every station track is a band 11 px
// high; on the normative graph a station is one line.  Here: the row and
// station geometry (Vich_Visoti), the empty sheet drawn whole or in part,
// a train number along a sloped thread, and what the graph windows compute
// without pixels (snapping, hint texts, the erased band of the drawing
// layer, the archive copies' names, the scroll proportion).
#include "railway/common/no_qt.h"

#include "railway/sheets/graph_canvas.h"
#include "railway/state/sim.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace railway {

inline constexpr int kShirinaLista = 2832;  // sheet width
inline constexpr int kDlinaSutok = 2592;    // one day on the time axis
inline constexpr int kX24 = 2712;           // x of 24:00
inline constexpr int kX21 = 2388;           // x of 21:00
inline constexpr int kVisotaRyada = 11;     // a track's band on the executed graph

// x of a time of t minutes after 00:00, to the nearest pixel.
int XMinut(double minutes);
// x of an hhmm value of the timetable.
int XHHMM(int hhmm);

// One counted row of [Data_Put] (a station track) with its place on both
// sheets.
struct GrafRyad {
    std::uint16_t Sekz = 0, Stanz = 0, Kod = 0;
    int Verh = 0;        // executed graph: the band's top line (its bottom line is Verh + 11)
    int St_Verh = 0;     // executed graph: top and bottom of the row's station
    int St_Niz = 0;
    int St_Liniya = 0;   // normative graph: the station line
    int Nom_Stanz = 0;   // the station counter in band order (1, 2, ...), the name's number
    bool Konec_Stanz = false;  // the next record begins a new station (or ends the block)
    int Promejutok = 0;  // pixels left after this row when it ends its station
};

// The geometry of both sheets, built once from [Data_Put] and the graph
// scale (data word 5).
class GrafList {
public:
    GrafList() = default;
    explicit GrafList(const DataFile& d) { Postroit(d); }
    void Postroit(const DataFile& d);

    // TForm_GID.Vich_Visoti(key, kind):
    //   0 executed-graph height         4 normative-graph height
    //   1 section: its row's bottom line (50 when none)
    //   2 section: top of its station   3 section: bottom of its station
    //   5 station: its normative line   6 station: top of its band
    //   7 station: bottom of its band
    // Kinds 2, 3, 6 and 7 without a match give the executed height, kind 5
    // the normative height.
    int Vich_Visoti(int key, int kind) const;

    int Masshtab() const { return masshtab_; }
    int VisotaGID() const { return h_gid_; }
    int VisotaGDP() const { return h_gdp_; }
    const std::vector<GrafRyad>& Ryady() const { return ryady_; }

private:
    std::vector<GrafRyad> ryady_;
    int masshtab_ = 0;
    int h_gid_ = 141;
    int h_gdp_ = 141;
};

// The sheet colour: silver when data word 4 is 1, else white.
std::uint8_t CvetLista(const DataFile& d);

// TForm_GID.RisPustGIDiGDP: the empty sheet on c, whole or in part.  Modes:
// 0 the whole executed sheet, 1 its hours 0 to 21 (x below 2388), 2 its
// hours 21 to 24 (x from 2388), 4 the whole normative sheet.  Modes 0 to 2
// also draw the dotted timetable threads of the passenger trains.  Any
// other mode draws nothing.
void RisPustGIDiGDP(Sim& sim, const GrafList& g, IGrafHolst& c, int mode);

// Ris_Nom_Nitki: the label along the leg from (x1, y1) to (x2, y2), centred
// on its middle, 19 px from it (a first line split off a label of several
// numbers 34 px), on the side of the perpendicular (cos t, -sin t).  The
// canvas keeps its pen position and font.
void Ris_Nom_Nitki(IGrafHolst& c, int x2, int y2, int x1, int y1, std::string_view label);

// Prilip: a point of the executed graph snapped to a train's last thread
// point within 5 px (one pixel higher when the train stands), else to a row
// line within 5 px in y (the pixel above a bottom line, or the top line).
GTochka Prilip(const Sim& sim, const GrafList& g, GTochka p);

// The hint texts for a point: the executed graph's (time, station and
// track at a row line, and on a line of its own the train whose thread
// ends there) and the normative graph's (time and station at a station
// line).
std::string PodskazkaGID(Sim& sim, const GrafList& g, GTochka p);
std::string PodskazkaGDP(const Sim& sim, const GrafList& g, GTochka p);

// The columns of the drawing layer that ClearPGD whitens at the time line's
// x: one band, or two when the band reaches back before 00:00.
struct PolosaPGD {
    int x0 = 0, x1 = 0;  // inclusive
};
std::vector<PolosaPGD> PolosyClearPGD(int x, int shirina = kShirinaLista);

// The name of the daily archive copy k ("GID_01.bmp").
std::string ImyaArhivaGID(int k);

// The other window's vertical move for a move of dv in this one, in
// proportion to the two windows' vertical scroll ranges.  Without a range
// of this window (its sheet not taller than the window) there is no
// proportion (nullopt): the other window then keeps its place.
std::optional<int> DolyaProkrutki(int dv, int drugoiDiapazon, int moiDiapazon);

}  // namespace railway
