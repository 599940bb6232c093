#pragma once
// Small look-ups shared by the built-in section's automation and terminal
// stations: section and lamp states, special-state bytes, switches set at
// once, and the locking of a route's sections.
#include "railway/common/no_qt.h"

#include "railway/interlocking/indication.h"
#include "railway/section/lookups.h"
#include "railway/state/sim.h"

#include <cstdint>
#include <initializer_list>

namespace railway::avto {

inline int Sost(const Sim& sim, int s) { return sim.M.Sekziya.Has(s) ? sim.M.Sekziya.GetItem(s).Sost : 0; }
inline bool Svobodna(const Sim& sim, int s) { return Sost(sim, s) == 0; }
inline bool Zanyata(const Sim& sim, int s) { return Sost(sim, s) == 1; }
inline bool Zamknuta(const Sim& sim, int s) { return Sost(sim, s) == 2; }
// Occupied by a movement of direction d.
inline bool DvijenieNapr(const Sim& sim, int s, int d) {
    return Zanyata(sim, s) && sim.M.Sekziya.GetItem(s).Napr == d;
}
// Taken from the even side: not free, and its direction byte 0 (an even
// train, a shunting movement or a lock).
inline bool SChetnoi(const Sim& sim, int s) { return !Svobodna(sim, s) && sim.M.Sekziya.GetItem(s).Napr == 0; }

// The train (kinds 1-5) whose head is on the section, or null.
inline TRec_Poezd* PoezdNa(Sim& sim, int s) {
    const long long i = Find_Gol(sim.M, static_cast<std::uint16_t>(s), 0);
    return i >= 0 ? &sim.M.Poezd.GetItem(i) : nullptr;
}

inline int Lampa(const Sim& sim, int l) { return sim.M.Lamp.Has(l) ? sim.M.Lamp.GetItem(l).Sost : 0; }
inline bool Zelenyi(const Sim& sim, int l) { return Lampa(sim, l) == 3; }
inline void Zajech(Sim& sim, int l) { UstLamp(sim, l, 3); }

inline int Bait(const Sim& sim, int i) { return sim.M.Osob_Sost[static_cast<std::size_t>(i)]; }
inline void Bait(Sim& sim, int i, int v) { sim.M.Osob_Sost[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v); }

// A switch set by the automation moves at once.
inline void Strelka(Sim& sim, int k, int polojenie) {
    if (sim.M.Strel.Has(k)) sim.M.Strel.GetItem(k).Polojenie = static_cast<std::uint8_t>(polojenie);
}

inline TRec_Peregon* Peregon(Sim& sim, int p) { return sim.M.Pereg.Has(p) ? &sim.M.Pereg.GetItem(p) : nullptr; }
inline bool PeregonNapr(Sim& sim, int p, int d) {
    const TRec_Peregon* r = Peregon(sim, p);
    return r && r->Napr == d;
}

inline TRec_Zadan_DSP* Slot(Sim& sim, int i) { return sim.M.Zadan_DSP.Has(i) ? &sim.M.Zadan_DSP.GetItem(i) : nullptr; }

// Locks every section of a route, or none when one of them is occupied:
// a lock never takes a section from under a train.  True when locked.
inline bool Zamknut(Sim& sim, std::initializer_list<int> sekcii) {
    for (int s : sekcii)
        if (s == 0 || !sim.M.Sekziya.Has(s) || Zanyata(sim, s)) return false;
    for (int s : sekcii) UstSostSekz(sim, s, kSekzZamknuta);
    return true;
}
// Every section free.
inline bool VseSvobodny(const Sim& sim, std::initializer_list<int> sekcii) {
    for (int s : sekcii)
        if (!Svobodna(sim, s)) return false;
    return true;
}

// The train is served in this tenth of the second (its phase).
inline bool EgoFaza(const Sim& sim, const TRec_Poezd& t) { return t.Faza == sim.Clock.Desyat_Sek; }

// The loaded layout holds what the built-in section's rules name (sections
// up to 381, stretches up to 13, switches up to 26, lamps up to 644, the
// twelve throat slots): without it, data set 1's automation does nothing.
inline bool EstVstroennyi(const Sim& sim) {
    const Model& m = sim.M;
    return m.Tip_Uchastka() == 1 && m.Sekziya.Count() > 381 && m.Pereg.Count() > 13 && m.Strel.Count() > 26 &&
           m.Lamp.Count() > 644 && m.Zadan_DSP.Count() >= 12;
}

// Freight cars of 140 dm, to the nearest whole number (halves to even).
int Vagonov(int dlina);

}  // namespace railway::avto
