#pragma once
// The interlocking: selecting a station for control, turning two route
// keys into switch orders and a route command, carrying the commands out
// (switches in place, stretch direction, free sections, then lock and open
// the signal), supervising and releasing set routes, and the once-a-second
// processes of switches, stretch directions, approach bells and departure
// permissions.
//
// Route key codes are column * 10 + track: 11 and 41 the main lines left and
// right of the station, 12-19 and 42-49 other approaches, 21-29 and 31-39 the
// left and right ends of tracks 1-9.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace railway {

// ----------------------------------------------------------- route tables

enum MarshTable : int { kMarshPoezd = 0, kMarshManevr = 1 };

// One route record of [Data_Marsh_P] / [Data_Marsh_M], found by its keys.
struct MarshRec {
    std::size_t at = 0;  // Mas_Data index of the record's word 0
    int m = 0;           // switch-demand words of the station's records
    int table = kMarshPoezd;
};

// Words of a route record.
inline constexpr unsigned kMarshOt = 0, kMarshDo = 1, kMarshMigA = 2, kMarshMigB = 3, kMarshNach = 4,
                          kMarshKon = 5, kMarshStrel = 6;

// The record of station s with from-key a and to-key b in the table (first
// match), or nullopt.  Never reads past the values of the file.
std::optional<MarshRec> NaitiMarsh(const Sim& sim, int s, int a, int b, int table);

// Word k of a found record.
std::uint16_t MarshWord(const Sim& sim, const MarshRec& r, unsigned k);

// The direction of a route: (tens digit of the from-key) mod 2.
inline int NaprMarsh(int fromKey) { return (fromKey / 10) % 2; }
// The throat of a key pair: the tens digit of the smaller key.
inline int GorlMarsh(int k1, int k2) { return (k1 < k2 ? k1 : k2) / 10; }
// The other end of the same track (21-29 <-> 31-39), else 0.
int ParnKnopka(int key);

// The signal of a route: the lamp at the end of its start section in the
// route direction; 0 = none.
std::uint16_t SvetoforMarsh(const Sim& sim, const MarshRec& r);

// Walks the sections of a route, from the section after the start section
// up to and including the last one, calling visit(section) for each.
// Returns false when the walk finds no next section or would need an 11th
// step (the route's end cannot be found).
template <class Visit>
bool ObhodMarsh(Sim& sim, const MarshRec& r, Visit&& visit);

// A route that leaves a station track through a throat which picks its
// track by a switch group (a special-state byte) turns that group to the
// route's start track when the route is set, as the duty officer does for
// his own departures; the signal at the start then finds the way behind it
// set for the track.  The turn the route needs: the byte and the track
// code; nothing when the byte already holds the code, or for a route whose
// first section leads back by a fixed lead or a switch, or whose start is
// no station track.
struct GroupTurn {
    unsigned byte = 0;
    std::uint8_t code = 0;
};
std::optional<GroupTurn> ThroatGroupTurn(Sim& sim, const MarshRec& r);
// True while a section whose way is picked by the special-state byte (as a
// switch group or a flag) is occupied or locked: turning the byte then
// would change the way under a train or a set route.
bool SpecialStateInUse(const Sim& sim, unsigned byte);

// ------------------------------------------ the stretch behind a route key

// Which stretch a key of a station leads onto, and in which direction a
// departure over it runs.  One mapping for every place that needs it: the
// direction request of route entry, the wait of a train command for the
// direction, and the withdrawal of the request by a cancel.
struct PeregKnopki {
    enum Kind : std::uint8_t { None, Pereg, Missing } kind = None;  // Missing: names no stretch
    int pereg = 0;
    int napr = 0;
    bool special = false;  // a fixed rule of data set 1 (no neighbour check)
};
PeregKnopki PeregPoKnopke(const Sim& sim, int station, int key);

// ------------------------------------------------------------ route entry

// Selects a station for 20 simulated seconds (nothing while paused).
void VibrStanz(Sim& sim, int station);
// One route key (nothing without a selected station or while paused).
void NajatieKnopki(Sim& sim, int key);
// The mode keys: at most one mode is set for an entry; choosing one clears the others.
void UstRejim(Sim& sim, bool otmena, bool manevr, bool bezSignala);
// False when a pending command of the selected station has the throat of the keys entered.
bool ProvGorl(const Sim& sim);
// Orders the switches of the record to the demanded positions (4 seconds).
void PerevodStrelok(Sim& sim, const MarshRec& r);
// Appends a command for the selected station and the entered keys.
void DobavKomandu(Sim& sim, int code);
// Makes sure that the stretch behind the key is, or will be, in the route's direction.
bool SmenaNaprPereg(Sim& sim, int station, int key);

// --------------------------------------------------------- route commands

// The route commands step (after the switch step).
void ObrabKomand(Sim& sim);
// The route supervision step (after the stretch steps).
void KontrolMarsh(Sim& sim);

// ----------------------------------------------- infrastructure processes

void Takt_Perevoda(Sim& sim);    // switches
void Takt_Smeny_Napr(Sim& sim);  // stretch directions
void Takt_Zvonka(Sim& sim);      // approach bells
void Takt_Razresh(Sim& sim);     // departure-permission countdowns
// Sections of the stretch occupied with a train's head on them plus its
// locked sections; 0 for a stretch whose last section is below its first.
int Kol_Poezd_Peregon(Sim& sim, int pereg);

}  // namespace railway

#include "railway/section/topology.h"

namespace railway {

template <class Visit>
bool ObhodMarsh(Sim& sim, const MarshRec& r, Visit&& visit) {
    const int d = NaprMarsh(MarshWord(sim, r, kMarshOt));
    const unsigned last = MarshWord(sim, r, kMarshKon);
    unsigned s = MarshWord(sim, r, kMarshNach);
    for (int step = 1; step <= 10; ++step) {
        s = SledSekz(sim, s, d);
        if (s == 0) return false;
        visit(s);
        if (s == last) return true;
    }
    return false;
}

}  // namespace railway
