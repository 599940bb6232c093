#pragma once
// The executed train threads: every simulated second the movement step
// hands each moving train to Ris_Nit_GID, which adds to its thread on the
// executed graph what that second changed.  The picture is the only record
// of the threads; the train keeps five small fields of where its thread
// ends (GID_Sost, GID_X, GID_Y, GID_Minut, GID_Metka).
#include "railway/common/no_qt.h"

#include "railway/sheets/graph_canvas.h"
#include "railway/sheets/graph_sheet.h"
#include "railway/model/model.h"
#include "railway/state/sim.h"

#include <cstdint>
#include <optional>

namespace railway {

// Cvet_Tipa: the thread colour of a consist kind.
std::uint8_t Cvet_Tipa(int tip);

// The kinds drawn with a thin maroon second line (the empty kinds).
constexpr bool PustoiSostav(int tip) { return tip >= 7 && tip <= 9; }

// Ris_Nit_GID(train, Put, Stanz, Svob): put is the track code of the head's
// section (0 off a station track), stanz its station, svob the free block
// sections ahead.  May arm the train's "passed" report.
void Ris_Nit_GID(Sim& sim, const GrafList& g, IGrafHolst& c, TRec_Poezd& t, int put, int stanz, int svob);

// Ris_Liniya: a thread segment from the pen position to (x, y), the end
// point excluded; the empty kinds get the maroon 1-px line beside it.
void Ris_Liniya(IGrafHolst& c, int x, int y, int tip, std::uint8_t cvet);

// The lateness in minutes of a passenger or suburban train at the station
// now (minutes of the day) against its scheduled time there, taken across
// midnight; nullopt when the timetable has no time for it there.
std::optional<int> Opozdanie(const DataFile& d, int stanz, int vid, int nomer, int now);

// The columns of a standing number's place are free when the pixels there
// show the sheet, the grid or a band's outline.
bool SvobodnoMesto(IGrafHolst& c, int xl, int y, int n, std::uint8_t cvetLista);

}  // namespace railway
