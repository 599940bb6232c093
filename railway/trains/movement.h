#pragma once
// The train step: once a second, in the tenth of its phase, every train and
// shunting engine moves its head and tail along the sections by its speed,
// occupies and frees the sections, books its stops and starts (arming the
// duty officers' arrival and departure reports), turns round at its
// destination by the formation plan, runs the driver model, checks itself
// and feeds the train graphs.  With data set 1 trains leave the section at
// its exit sections.
//
// The train list and dispatcher message boxes: a box keeps the timer running,
// so steps may run nested inside it.  A train that leaves the line while a
// walk over the list is in progress is only marked (kind kVidUdalen, no
// sections) and freed when the last walk ends, so that no walk loses its
// place and no record that a walk still holds is freed.  Every walk over the
// train list that may show a box holds an ObhodPoezdov while it walks.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <cstdint>
#include <string>

namespace railway {

// Holds a walk over the train list open for its lifetime; the last one to
// end frees the records of the trains that left the line meanwhile.
class ObhodPoezdov {
public:
    explicit ObhodPoezdov(Model& m);
    ~ObhodPoezdov();
    ObhodPoezdov(const ObhodPoezdov&) = delete;
    ObhodPoezdov& operator=(const ObhodPoezdov&) = delete;

private:
    Model& m_;
};

// Takes the record at index i off the line: at once when no walk is in
// progress, else marked and freed when the last walk ends.
void UdalitPoezd(Model& m, std::size_t i);

// The record is a train or shunting engine that moves (kinds 1 to 5).
constexpr bool Dvijetsya(int vid) { return vid >= 1 && vid <= 5; }

// The train step, every 100-ms pass (TPoezd.Dvijenie).
void Dvijenie(Sim& sim);

// The per-second work of one train (the train step calls it in the train's
// phase): band is the train's speed-chart band.  Returns what became of it.
enum class IshodSekundy : std::uint8_t {
    Dalshe,      // done; the step goes on with the next train
    Ushel,       // the train has left the line
    KonecShaga,  // an internal error: the step ends for the trains after it
};
IshodSekundy SekundaPoezda(Sim& sim, TRec_Poezd& t, int band);

// Sets Do_Ostanovki (and may clear St_Ostanovki) from the stopping marks of
// the stations within 5 km ahead of the head; for passenger and suburban
// trains only.
void Vich_Do_Ostanovki(Sim& sim, TRec_Poezd& t);

// The next station after s in the train's direction; 255 when there is none
// for this train (its destination, the end of the line).
std::uint8_t Sled_Stanz(const Sim& sim, const TRec_Poezd& t, int s);

// An internal error of a train: the simulation pauses, then the error box
// (caption "Error", one OK button) shows the text.
void OshibkaPoezda(Sim& sim, const std::string& text);

// Frees the section when no record of the list but `except` has its head or
// tail on it; true when it was freed.
bool OsvobSekz(Sim& sim, unsigned s, const TRec_Poezd* except);

}  // namespace railway
