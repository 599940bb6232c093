#pragma once
// The timetable drawn as train threads: on the normative graph every record
// of the four timetable blocks as a solid thread with its numbers, minute
// digits and decorations; on the executed graph the passenger timetable as
// dotted red threads under the executed ones.
#include "railway/common/no_qt.h"

#include "railway/sheets/graph_canvas.h"
#include "railway/sheets/graph_sheet.h"
#include "railway/state/sim.h"
#include "railway/timetable/timetable.h"

#include <cstdint>
#include <functional>
#include <string>

namespace railway {

// The label of a record: its numbers joined by "/" (empty places left out).
std::string MetkaNitki(const TRec_Data_Graf& rec);

// The colour of a record's thread on the normative graph: passenger blocks
// red (yellow above 950 on a silver sheet), freight blocks by number.
std::uint8_t CvetNitkiGDP(const DataFile& d, bool passajirskii, int nomer);

// TForm_GDP.Ris_Nit_GDP: every record of the block of category kat (0 even
// passenger, 1 odd passenger, 2 even freight, 3 odd freight) on c.  A block
// whose record runs past the block's room is drawn up to there, reported
// and marks the data faulty.
void Ris_Nit_GDP(Sim& sim, const GrafList& g, IGrafHolst& c, int kat);

// TForm_GID.Ris_Nit_PGD: the dotted passenger threads of one direction (0
// even, 1 odd) on the executed graph.  rejim is the mode of the empty sheet
// being drawn: 1 lights only points left of x 2390, 2 only right of 2386.
void Ris_Nit_PGD(Sim& sim, const GrafList& g, IGrafHolst& c, int napr, int rejim);

// The points of a line walk from (x0, y0) to (x1, y1), the end point
// excluded, in order.
void ObhodLinii(int x0, int y0, int x1, int y1, const std::function<void(int, int)>& tochka);

}  // namespace railway
