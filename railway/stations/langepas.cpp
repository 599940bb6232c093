// The shunting engine of Лангепас (station 5).  A freight train that ends
// its run there has its locomotive uncoupled (terminals.cpp); the engine
// runs off the cars onto the throat section 112, is given a free track
// (the engines' tracks 7 to 10 first), turns round there after two minutes
// and runs onto that track.
//
// Left at that, every such train would leave its cars on a track of the
// station and its engine on another for good, and a daily train fills the
// station within a week.  So the engine, once it has stood a minute on its
// track, goes back out over 112 for cars that wait there, runs up to their
// front and couples on: the cars, unloaded, leave as an empty freight train
// of the even direction towards Нижневартовск-I, from the place where the
// train that brought them stood.  The moves over 112 wait, as the first one
// does, until the throat is clear of trains coming in from stretch 4.
#include "railway/stations/automation.h"
#include "railway/stations/automation_detail.h"

#include "railway/traffic/formation.h"
#include "railway/trains/movement.h"
#include "railway/section/topology.h"
#include "railway/section/track_names.h"
#include "railway/trains/turnaround.h"

namespace railway {

namespace {

using namespace avto;

constexpr int kStanciya = 5;
constexpr int kGorlovina = 112;       // the left throat, the engine's turning spot
constexpr int kNaznachenie = 1;       // where the empty train goes
constexpr std::uint8_t kPorojnii = 1; // consist kind: empty
constexpr int kZazor = 20;            // dm the engine stops short of the cars

bool NaPutiStancii(const Sim& sim, unsigned s) { return Stanz_Put_Sekz(sim, s, 1) == kStanciya; }

// No record of the list but r has its head or tail on section s.
bool OdinNaSekcii(const Sim& sim, const TRec_Poezd& r, unsigned s) {
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
        const TRec_Poezd& p = sim.M.Poezd.GetItem(static_cast<long long>(i));
        if (&p == &r || p.Vid == kVidUdalen) continue;
        if (p.Sekz_Gol == s || p.Sekz_Hv == s) return false;
    }
    return true;
}

// Cars of the even direction standing wholly on a track of the station with
// room for a locomotive ahead of them, nobody else on their track: the first
// such in list order, or null.
TRec_Poezd* VagonyJdut(Sim& sim) {
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
        TRec_Poezd& v = sim.M.Poezd.GetItem(static_cast<long long>(i));
        if (v.Vid != 6 || v.Napr != 0 || v.Sekz_Gol != v.Sekz_Hv || v.Do_Konca_Gol < kDlinaLokomotiva) continue;
        if (NaPutiStancii(sim, v.Sekz_Gol) && OdinNaSekcii(sim, v, v.Sekz_Gol)) return &v;
    }
    return nullptr;
}

// Standing cars with their head on section s, wherever they are in the list
// (an engine coming up to them may come before them), or null.
TRec_Poezd* VagonyNa(Sim& sim, unsigned s) {
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
        TRec_Poezd& v = sim.M.Poezd.GetItem(static_cast<long long>(i));
        if (v.Vid == 6 && v.Sekz_Gol == s) return &v;
    }
    return nullptr;
}

// The throat 112 may be used for a move: no train coming in over stretch 4
// next to the station, the entry 111 and 112 itself free, no task of the
// throat's slot.
bool GorlovinaSvobodna(Sim& sim) {
    if (DvijenieNapr(sim, 108, 1) || DvijenieNapr(sim, 109, 1) || DvijenieNapr(sim, 110, 1)) return false;
    if (!Svobodna(sim, 111) || !Svobodna(sim, kGorlovina)) return false;
    const TRec_Zadan_DSP* z = Slot(sim, 10);
    return !(z && z->Put != 0);
}

// An engine of direction 0 standing on one of the station's tracks with
// cars on it: off the cars onto 112.
void SCarsNa112(Sim& sim, TRec_Poezd& t) {
    const unsigned gol = t.Sekz_Gol;
    if (!GorlovinaSvobodna(sim)) return;
    if (Vibor_Puti(sim, kStanciya, 5, 0) == 0) return;
    if (Find_Gol(sim.M, static_cast<std::uint16_t>(gol), 1) < 0) return;
    Bait(sim, 13, 0);
    Bait(sim, 14, Stanz_Put_Sekz(sim, gol, 0));
    Zamknut(sim, {kGorlovina});
    UstLamp(sim, SvetoforSekz(sim, gol, 0), 4);
    t.Do_Ostanovki = static_cast<std::uint16_t>(DlinaSekz(sim, SledSekz(sim, gol, 0)));
}

// An engine of direction 0 standing on 112.
void Na112(Sim& sim, TRec_Poezd& t) {
    const unsigned szadi = SledSekz(sim, kGorlovina, 1);
    // Come out of its own track for cars that wait (the track behind it is
    // free again): turned round at once towards their front.
    if (szadi != 0 && Svobodna(sim, static_cast<int>(szadi))) {
        if (TRec_Poezd* v = VagonyJdut(sim)) {
            Bait(sim, 14, Stanz_Put_Sekz(sim, v->Sekz_Gol, 0));
            Razvorot(sim, t);
            t.Zaderjka = static_cast<std::uint8_t>(sim.Random(60) + 60);
            t.Do_Ostanovki = static_cast<std::uint16_t>(t.Do_Konca_Gol + v->Do_Konca_Gol - kZazor);
            return;
        }
    }
    // Off the cars: a free track for it, then turned round after two minutes
    // there, once its track is set: it never runs back onto the cars.
    if (t.Stoyanka > 10 && !Zamknuta(sim, static_cast<int>(szadi)) && Vibor_Puti(sim, kStanciya, 5, 0) != 0) {
        const int k = Vibor_Puti(sim, kStanciya, 5, 0);
        const int sekz = Konv_Put_Sekz(sim, kStanciya, k);
        if (k != 0 && Svobodna(sim, sekz)) {
            Bait(sim, 14, k);
            Zamknut(sim, {sekz});
        }
    }
    if (t.Stoyanka >= 120 && Zamknuta(sim, static_cast<int>(SledSekz(sim, kGorlovina, 1)))) {
        Razvorot(sim, t);
        t.Zaderjka = static_cast<std::uint8_t>(sim.Random(60) + 60);
        t.Do_Ostanovki = 15000;
    }
}

// An engine of direction 1 standing on one of the station's tracks.
void NaSvoemPuti(Sim& sim, TRec_Poezd& t) {
    const unsigned gol = t.Sekz_Gol;
    // Come up to the front of cars: coupled on, they leave as a train.
    if (TRec_Poezd* vagony = VagonyNa(sim, gol)) {
        TRec_Poezd& v = *vagony;
        if (v.Napr == 0 && v.Sekz_Hv == gol && t.Polog + 100 >= v.Polog) {
            // Unloaded: an empty consist, weighed as formation weighs one.
            v.Tip = kPorojnii;
            v.Ves = static_cast<std::uint8_t>(sim.Random(11) + 15);
            Scepka(sim, v, t, Nov_Nom_Poezd(sim, 1, 0), kStanciya, kNaznachenie);
        }
        return;
    }
    // Parked for a minute, alone on its track: back out over 112 for cars
    // that wait.
    if (t.Stoyanka <= 60 || !OdinNaSekcii(sim, t, gol) || !VagonyJdut(sim) || !GorlovinaSvobodna(sim)) return;
    Bait(sim, 13, 0);
    Bait(sim, 14, Stanz_Put_Sekz(sim, gol, 0));
    Zamknut(sim, {kGorlovina});
    Razvorot(sim, t);
    UstLamp(sim, SvetoforSekz(sim, gol, 0), 4);
    t.Zaderjka = static_cast<std::uint8_t>(sim.Random(60) + 60);
    t.Do_Ostanovki = static_cast<std::uint16_t>(t.Do_Konca_Gol + DlinaSekz(sim, kGorlovina) - kZazor);
}

}  // namespace

void Manevry_Langepas(Sim& sim) {
    if (!EstVstroennyi(sim)) return;
    ObhodPoezdov obhod(sim.M);
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
        TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(i));
        if (t.Vid != 5 || !EgoFaza(sim, t) || t.Dlina != kDlinaLokomotiva || t.Skor != 0 || t.Do_Ostanovki != 0)
            continue;
        const bool na_puti = NaPutiStancii(sim, t.Sekz_Gol);
        if (t.Napr == 1) {
            if (na_puti) NaSvoemPuti(sim, t);
        } else if (na_puti) {
            SCarsNa112(sim, t);
        } else if (t.Sekz_Gol == kGorlovina) {
            Na112(sim, t);
        }
    }
}

}  // namespace railway
