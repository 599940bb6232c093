#pragma once
// Train formation: the record of a queued train (its length, weight, number
// and consist), and putting a train on the line: its entry section and
// position, speed band, driver parameters and dynamics, the occupation of
// the entry section and its speed-chart band.  With data set 1 the stations
// 1, 12 and 13 have their own placement rules; the formation menu's
// refusals and announcements apply only to formations from the menu.
//
// The free-number search over the ranges of [Data_Num_Poezd] belongs here.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <cstdint>
#include <string>

namespace railway {

// What formation asks of the rest of the program.  The defaults:
// - Vibor_Puti and Prov_Zator_Ingu: the built-in section's own track choice
//   and jam check (railway/traffic/station_tracks.h);
// - Stanz_Nazn (the destination dialog of the formation menu): 0, i.e. the
//   dialog is cancelled and no train is formed;
class IFormirovanie {
public:
    virtual ~IFormirovanie() = default;
    // Track code of a free track of the station for the kind, filter 0 any,
    // 1 above 100, 2 below 100; 0 = none.
    virtual int Vibor_Puti(Sim& sim, int stanz, int vid, int filtr);
    // False when the passing loop at station 13 would be jammed (flag 1: the
    // asking train counts as odd).
    virtual bool Prov_Zator_Ingu(Sim& sim, int flag);
    // The destination the dispatcher chooses; 0 cancels the formation.
    virtual int Stanz_Nazn(Sim& /*sim*/) { return 0; }
};

// The connection in use: sim.Formirovanie, or the defaults.
IFormirovanie& Formirovanie(Sim& sim);

// Formation modes.
inline constexpr int kFormOchered = 0;  // a queued train: create it, or put it on the line
inline constexpr int kFormMenu = 1;     // a new train from the formation menu

// Makes or places a train.  Mode 0 without a train creates a queued train
// (kind 0) of the given kind, appends it to the train list and returns it.
// Mode 0 with a train puts that queued train on the line at the station in
// the direction; mode 1 forms a new train from the menu, refusing what the
// layout cannot take.  Returns null whenever a train is put on the line or
// refused.  sekz_vhoda is the queue's entry section, used where the layout
// has no placement rule of its own (0: the entry section of the first queue
// of the station and direction); without one nothing is made.
TRec_Poezd* Formir_Poezd(Sim& sim, int stanz, int vid, int napr, int sostav, int st_otpr, int st_nazn, int nomer,
                         int mode, TRec_Poezd* poezd, int sekz_vhoda = 0);

// The same for a queued train leaving its queue: the announcement, if any,
// is not made but handed back in `soobshenie` (with its source), so that
// the queue can finish with the train before a box opens.  True when the
// train was put on the line.
bool Postavit_Iz_Ocheredi(Sim& sim, int stanz, int napr, TRec_Poezd& poezd, int sekz_vhoda, std::string& soobshenie,
                          int& istochnik);

// A free train number of the kind's range for the direction, of the range's
// parity; when every number of the range is taken the search moves on to
// the next ten, as long as the numbers are of the same kind by number (a
// freight range never runs into the light engines' numbers).  0 when no
// number is free: the formation is then refused with its message.
std::uint16_t Nov_Nom_Poezd(Sim& sim, int vid, int napr);

}  // namespace railway
