#include "scripted_dispatcher.h"

#include "railway/stations/automation.h"
#include "railway/interlocking/console_press.h"
#include "railway/interlocking/indication.h"
#include "railway/interlocking/interlocking.h"
#include "railway/section/lookups.h"
#include "railway/traffic/queues.h"
#include "railway/step.h"
#include "railway/stations/task_checks.h"
#include "railway/stations/task_dialog.h"
#include "railway/timetable/timetable.h"
#include "railway/section/topology.h"
#include "railway/section/track_names.h"

#include <algorithm>
#include <initializer_list>

namespace railway::testing {

namespace {

int Sost(const Sim& sim, int s) { return sim.M.Sekziya.Has(s) ? sim.M.Sekziya.GetItem(s).Sost : 0; }
int Lampa(const Sim& sim, int l) { return sim.M.Lamp.Has(l) ? sim.M.Lamp.GetItem(l).Sost : 0; }
// What the dispatcher looks up again and again in a second, kept while it
// holds: the train whose head is on each section (as Find_Gol finds it),
// until a step runs or the list changes; and
// which sections are station tracks, for the run.  A new dispatcher starts
// them afresh.
struct Zapomnennoe {
    const Sim* sim = nullptr;
    unsigned long long prohod = 0;
    std::size_t poezdov = 0;
    std::vector<TRec_Poezd*> golovy;
    std::vector<bool> puti;
    // How long each train of the account has stood beyond its required stop
    // (the stop itself is not waiting, even once its required stop is
    // cleared at the end), s; kept by the account every second.
    std::map<const TRec_Poezd*, int> zhdut;
    // How long each has stood beyond its stops since it last came to a
    // staffed station or a terminal, s: its wait to get over the line ahead.
    std::map<const TRec_Poezd*, int> na_linii;
    std::vector<int> stanciya_puti;  // the station of each station track's section, 0 for any other
};
Zapomnennoe& Pamyat() {
    static Zapomnennoe z;
    return z;
}

TRec_Poezd* PoezdNa(Sim& sim, int s) {
    Zapomnennoe& z = Pamyat();
    if (z.sim != &sim || z.prohod != sim.Clock.Prohodov || z.poezdov != sim.M.Poezd.Count() || z.golovy.empty()) {
        // The first record with its head on a section decides, as in Find_Gol.
        std::vector<bool> pervaya(sim.M.Sekziya.Count() + 1, false);
        z.golovy.assign(pervaya.size(), nullptr);
        for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
            TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(i));
            if (t.Vid == kVidUdalen || t.Sekz_Gol >= pervaya.size() || pervaya[t.Sekz_Gol]) continue;
            pervaya[t.Sekz_Gol] = true;
            if (t.Vid >= 1 && t.Vid <= 5) z.golovy[t.Sekz_Gol] = &t;
        }
        if (z.sim != &sim) z.puti.clear();
        z.sim = &sim;
        z.prohod = sim.Clock.Prohodov;
        z.poezdov = sim.M.Poezd.Count();
    }
    return s > 0 && static_cast<std::size_t>(s) < z.golovy.size() ? z.golovy[static_cast<std::size_t>(s)] : nullptr;
}

// Section s is a station track.
bool Put(Sim& sim, int s) {
    Zapomnennoe& z = Pamyat();
    PoezdNa(sim, 0);  // for the run's sim
    if (z.puti.empty()) {
        z.puti.assign(sim.M.Sekziya.Count() + 1, false);
        for (std::size_t k = 1; k < z.puti.size(); ++k) z.puti[k] = Stanz_Put_Sekz(sim, static_cast<int>(k), 0) != 0;
    }
    return s > 0 && static_cast<std::size_t>(s) < z.puti.size() && z.puti[static_cast<std::size_t>(s)];
}
bool EtoPoezd(const TRec_Poezd& t) { return t.Vid >= 1 && t.Vid <= 4; }

// The nearest train running along stretch p in direction d towards the
// station at its end.
TRec_Poezd* NaPodhode(Sim& sim, int p, int d) {
    const TRec_Peregon& r = sim.M.Pereg.GetItem(p);
    TRec_Poezd* best = nullptr;
    for (int s = r.Sekz_Perv; s <= r.Sekz_Posl; ++s) {
        if (Sost(sim, s) != 1 || sim.M.Sekziya.GetItem(s).Napr != d) continue;
        TRec_Poezd* t = PoezdNa(sim, s);
        if (!t || !EtoPoezd(*t) || t->Napr != d) continue;
        if (d == 0) return t;  // the lowest section is nearest to the station before the stretch
        best = t;
    }
    return best;
}

// The lamp of a staffed station's departure permission in direction d.
int LampaRazresheniya(const Sim& sim, int st, int d) {
    return sim.M.Data.W(Block::Data_Graph_Fragm, 12u * (static_cast<unsigned>(st) - 1u) + (d == 1 ? 10u : 9u));
}

// A departure task of a staffed station that may go: its permission is
// given.  One still waiting for it holds nothing; the dispatcher gives it
// only where the stretch lets its train go.
bool OtpravlenieRazresheno(const Sim& sim, const TRec_Zadan_DSP& z) {
    if (z.Put == 0 || z.Chetnost != z.Napr || z.Pereg == 0) return false;
    const int lamp = LampaRazresheniya(sim, z.Stanz, z.Napr);
    return lamp != 0 && Lampa(sim, lamp) == 2;
}

// The stretch lets a train of direction d go: it runs that way, or it is
// wholly free and no one is about to send a train the other way onto it
// (a direction asked for, a departure permitted at a staffed station, a
// route command pending at a remote one).
bool PeregonDlya(Sim& sim, int p, int d) {
    const TRec_Peregon& r = sim.M.Pereg.GetItem(p);
    if (r.Zapros_Napr != 2 && r.Zapros_Napr != d) return false;
    for (const TRec_Zadan_DSP& z : sim.M.Zadan_DSP)
        if (z.Pereg == p && z.Napr != d && OtpravlenieRazresheno(sim, z)) return false;
    for (const TKomanda& k : sim.M.Komandi) {
        const PeregKnopki pk = PeregPoKnopke(sim, k.Stanz, k.Knopka2);
        if (pk.kind == PeregKnopki::Pereg && pk.pereg == p && pk.napr != d) return false;
    }
    return r.Napr == d || ProvPereg(sim, p, 1);
}

// The station a train of direction d reaches over stretch p.
int DalnyayaStanz(int p, int d) {
    if (p == 12) return d == 1 ? 7 : 13;
    if (p == 13) return d == 1 ? 13 : 14;
    return d == 1 ? p + 1 : p;
}

// Free station tracks of station st; with zanyatye, those no train stands
// or runs on, a route set onto them counted free.
int SvobodnyhPutei(Sim& sim, int st, bool zanyatye = false) {
    const DataFile& d = sim.M.Data;
    int n = 0;
    for (std::size_t r = d.Start(Block::Data_Put); r < d.ValueCount && d.W(r) != 0xFFFF; r += kPutWords) {
        if (d.W(r + kPutStanz) != st || d.W(r + kPutKategoriya) == kPutNoTrackRow) continue;
        const int sost = Sost(sim, d.W(r + kPutSekz));
        n += zanyatye ? sost != 1 : sost == 0;
    }
    return n;
}

// Trains on their way to station st (of direction napr only, when given):
// running over the stretches towards it, or about to: a route set onto
// such a stretch (a section of it locked before the train is on it), a
// route command for one pending at a remote station, a departure
// permission given towards it and not yet used.
int IdutK(Sim& sim, int st, int napr = -1) {
    auto k = [&](int p, int d) { return DalnyayaStanz(p, d) == st && (napr < 0 || d == napr); };
    int n = 0;
    for (int p = 1; p < static_cast<int>(sim.M.Pereg.Count()); ++p) {
        const TRec_Peregon& r = sim.M.Pereg.GetItem(p);
        bool zamknut = false;
        for (int s = r.Sekz_Perv; s <= r.Sekz_Posl; ++s) {
            const TRec_Poezd* t = PoezdNa(sim, s);
            if (t && EtoPoezd(*t) && k(p, t->Napr)) ++n;
            zamknut = zamknut || Sost(sim, s) == 2;
        }
        if (zamknut && k(p, r.Napr)) ++n;
        // Off the stretch and in the station's throat, not on a track yet.
        for (int d : {0, 1}) {
            int s = d == 1 ? r.Sekz_Posl : r.Sekz_Perv;
            for (int shag = 0; shag < 5; ++shag) {
                s = SledSekz(sim, s, d);
                if (s <= 0 || Put(sim, s)) break;
                const TRec_Poezd* t = PoezdNa(sim, s);
                if (t && EtoPoezd(*t) && t->Napr == d && k(p, d)) ++n;
            }
        }
    }
    for (const TKomanda& c : sim.M.Komandi) {
        const PeregKnopki pk = PeregPoKnopke(sim, c.Stanz, c.Knopka2);
        if (pk.kind == PeregKnopki::Pereg && k(pk.pereg, pk.napr)) ++n;
    }
    for (const TRec_Zadan_DSP& z : sim.M.Zadan_DSP)
        if (OtpravlenieRazresheno(sim, z) && k(z.Pereg, z.Napr)) ++n;
    return n;
}

// The trains standing or running on the tracks of station st (of
// direction napr only, when given).  The branch's tracks (Ингуягун's siding,
// station 14's) are rows of no category, as are the main line's ways in
// that are no tracks to stand on.
template <class F>
void NaPutyah(Sim& sim, int st, F&& f) {
    const DataFile& d = sim.M.Data;
    for (std::size_t r = d.Start(Block::Data_Put); r < d.ValueCount && d.W(r) != 0xFFFF; r += kPutWords) {
        if (d.W(r + kPutStanz) != st || (d.W(r + kPutKategoriya) == kPutNoTrackRow && st <= 12)) continue;
        TRec_Poezd* t = PoezdNa(sim, d.W(r + kPutSekz));
        if (t && EtoPoezd(*t)) f(*t, static_cast<int>(d.W(r + kPutKod)));
    }
}

bool Terminal(int st) { return st == 1 || st == 12 || st == 13 || st == 14; }
bool Ostanovochnyi(int st) { return st == 2 || st == 4 || st == 6 || (st >= 8 && st <= 11); }

// Station st can take one more train of direction d: it has a free track
// for it beside those of the trains already on their way there (the
// terminals and the branch's automation take their trains themselves).  A
// station with two tracks and nobody on site never gets two trains of one
// direction at once: its other track is kept for a train coming the other
// way, or the two directions could each hold the other's station for good.
bool MozhetPriyat(Sim& sim, int st, int d) {
    // Ингуягун: as long as the line there does not jam (the task dialog's check).
    if (st == 13 && d == 0) return Prov_Zator_Ingu(sim, 0);
    if (Terminal(st)) return true;
    if (SvobodnyhPutei(sim, st) <= IdutK(sim, st)) return false;
    if (!Ostanovochnyi(st)) return true;
    int odnogo = IdutK(sim, st, d);
    NaPutyah(sim, st, [&](const TRec_Poezd& t, int) { odnogo += t.Napr == d; });
    return odnogo == 0;
}

// Station st could take a train of direction e once the trains of that
// direction now running into and through it have gone on: at a station
// with nobody on site no train of that direction stands and the trains of
// the other direction there and on their way do not hold every track, and
// at a staffed one a track is left beside the trains of the other direction
// on their way there.
bool MozhetPriyatPosle(Sim& sim, int st, int e) {
    if (Terminal(st)) return true;
    if (!Ostanovochnyi(st)) return SvobodnyhPutei(sim, st) > IdutK(sim, st, 1 - e);
    bool stoit = false;
    int putei = 0, drugih = IdutK(sim, st, 1 - e);
    NaPutyah(sim, st, [&](const TRec_Poezd& t, int) {
        stoit = stoit || (t.Napr == e && t.Skor == 0);
        drugih += t.Napr != e;
    });
    const DataFile& d = sim.M.Data;
    for (std::size_t r = d.Start(Block::Data_Put); r < d.ValueCount && d.W(r) != 0xFFFF; r += kPutWords)
        putei += d.W(r + kPutStanz) == st && d.W(r + kPutKategoriya) != kPutNoTrackRow;
    return !stoit && drugih < putei;
}

// The stretch a train leaves a station by in its direction.
int PeregonVyhoda(int st, const TRec_Poezd& t) {
    if (st == 7 && t.Napr == 0) return t.St_Nazn > 12 ? 12 : 6;
    if (st == 13) return t.Napr == 1 ? 12 : 13;
    if (st == 14) return 13;
    return t.Napr == 1 ? st : st - 1;
}

// The station whose track section s is, 0 for a section of no track.
int StanciyaPuti(Sim& sim, int s) {
    Zapomnennoe& z = Pamyat();
    if (z.stanciya_puti.empty()) {
        z.stanciya_puti.assign(sim.M.Sekziya.Count() + 1, 0);
        for (std::size_t k = 1; k < z.stanciya_puti.size(); ++k)
            if (Put(sim, static_cast<int>(k))) z.stanciya_puti[k] = Stanz_Put_Sekz(sim, static_cast<int>(k), 1);
    }
    return s > 0 && static_cast<std::size_t>(s) < z.stanciya_puti.size() ? z.stanciya_puti[static_cast<std::size_t>(s)] : 0;
}

// How long a standing train has waited beyond its required stop, s.
int Jdet(const TRec_Poezd& t) {
    if (t.Skor != 0) return 0;
    const auto& zhdut = Pamyat().zhdut;
    const auto it = zhdut.find(&t);
    if (it != zhdut.end()) return it->second;
    return std::max(0, static_cast<int>(t.Stoyanka) - static_cast<int>(t.Treb_Stoyanka));
}

// How long a standing train has waited to get over its line: beyond its
// stops at the stations with nobody on site it crossed other trains at,
// and at the staffed station or terminal it set out from, s.  A train that
// has gone on to the next crossing place keeps its place in the line's
// turn.
int JdetLinii(const TRec_Poezd& t) {
    if (t.Skor != 0) return 0;
    const auto& na_linii = Pamyat().na_linii;
    const auto it = na_linii.find(&t);
    return it != na_linii.end() ? it->second : Jdet(t);
}

// The train that has stood longest at station st to leave over stretch p in
// direction d, or none: the trains leave a station in the order they came
// to wait there.
const TRec_Poezd* PervyiNaVyhod(Sim& sim, int st, int p, int d) {
    const TRec_Poezd* pervyi = nullptr;
    NaPutyah(sim, st, [&](const TRec_Poezd& t, int) {
        if (t.Napr != d || t.Skor != 0 || t.Stoyanka == 0 || t.St_Nazn == st || PeregonVyhoda(st, t) != p) return;
        if (!pervyi || Jdet(t) > Jdet(*pervyi)) pervyi = &t;
    });
    return pervyi;
}

// The slots of a staffed station.
std::vector<int> SlotyStancii(int st) {
    switch (st) {
    case 1: return {0, 6, 7};
    case 3: return {8, 9};
    case 5: return {10, 11};
    case 7: return {1, 2, 3};
    case 12: return {4, 5};
    default: return {};
    }
}

// The single-track lines between the staffed stations, each with its
// stations with nobody on site where trains cross: Нижневартовск-I - Мегион
// (stretches 1, 2), Мегион - Лангепас (3, 4), Лангепас - Ульт-Ягун (5, 6),
// Ульт-Ягун - Сургут (7-11), and the branch to Ингуягун (12).
int Linia(int p) { return p <= 2 ? 1 : p <= 4 ? 2 : p <= 6 ? 3 : p <= 11 ? 4 : 5; }
std::vector<int> StanciiLinii(int l) {
    switch (l) {
    case 1: return {1, 2, 3};
    case 2: return {3, 4, 5};
    case 3: return {5, 6, 7};
    case 4: return {7, 8, 9, 10, 11, 12};
    default: return {7, 13};
    }
}

// The stretch a train standing at station st leaves by, 0 where it leaves
// the section (the terminals' own exits) or no stretch of the line.
int PeregonOtpravleniya(int st, const TRec_Poezd& t) {
    if ((st == 12 && t.Napr == 1) || (st == 1 && t.Napr == 0) || st == 14) return 0;
    const int p = PeregonVyhoda(st, t);
    return p >= 1 && p <= 12 ? p : 0;
}

// The train that has waited longest (above five minutes) at one of line
// l's stations to go over one of its stretches and could go, that is the
// station it goes to would take it once no more trains come the other way:
// its direction and that stretch; direction -1 when none waits so.
struct PervyiNaLinii {
    int napr = -1, pereg = 0;
};
PervyiNaLinii Pervyi(Sim& sim, int l) {
    int dolshe = 300;
    PervyiNaLinii w;
    for (int st : StanciiLinii(l))
        NaPutyah(sim, st, [&](const TRec_Poezd& t, int) {
            if (t.Skor != 0 || t.St_Nazn == st) return;
            const int q = PeregonOtpravleniya(st, t);
            if (q == 0 || Linia(q) != l || JdetLinii(t) <= dolshe) return;
            if (!MozhetPriyatPosle(sim, DalnyayaStanz(q, t.Napr), t.Napr)) return;
            dolshe = JdetLinii(t);
            w = {t.Napr, q};
        });
    return w;
}

// A train of direction d sent onto stretch p would go against the train
// that has waited longest on the line: no more trains come towards it over
// the stretch it waits for, so that it is not passed by a stream from the
// other end.  Trains of the other direction still go on elsewhere on the
// line, to cross it at a station with nobody on site, where its track is
// kept for it.
bool ProtivPervogo(Sim& sim, int p, int d) {
    const PervyiNaLinii w = Pervyi(sim, Linia(p));
    return w.napr >= 0 && w.napr != d && w.pereg == p;
}

// A second train of direction d may follow close behind the one running
// over stretch p towards the station with nobody on site at its far end,
// where that station lies between two staffed ones: no train comes to it
// the other way, none of direction d stands there, and the stretch beyond
// lets the two go on at once to a staffed station with room for both.  A
// train of the other direction standing there waits the few minutes more
// the second takes: the two pass it on the other track, one after the
// other, and no train of its direction is sent towards the station
// meanwhile (it has no track for one).  A long stretch then takes a pair of
// trains a run instead of one.
bool VSled(Sim& sim, int p, int d) {
    const int st = DalnyayaStanz(p, d);
    if (st != 4 && st != 6) return false;
    if (IdutK(sim, st, 1 - d) != 0) return false;
    const int vperedi = IdutK(sim, st, d);
    int na_stancii = 0;
    bool derjit = false;
    NaPutyah(sim, st, [&](const TRec_Poezd& t, int) {
        if (t.Napr == d) ++na_stancii;
        derjit = derjit || (t.Napr == d ? t.Skor == 0 : t.Skor != 0);
    });
    if (derjit || vperedi + na_stancii != 1 || SvobodnyhPutei(sim, st, true) < vperedi) return false;
    // Close behind: the train ahead is still in the first half of the
    // stretch, so that a pair goes and no longer stream.
    const TRec_Peregon& r = sim.M.Pereg.GetItem(p);
    const int polovina = (r.Sekz_Posl - r.Sekz_Perv + 1) / 2;
    bool blizko = false;
    for (int k = 0; k < polovina; ++k) {
        const TRec_Poezd* t = PoezdNa(sim, d == 1 ? r.Sekz_Perv + k : r.Sekz_Posl - k);
        blizko = blizko || (t && EtoPoezd(*t) && t->Napr == d);
    }
    if (!blizko) return false;
    const int q = d == 1 ? st : st - 1;
    const int dal = DalnyayaStanz(q, d);
    return !ProtivPervogo(sim, q, d) && PeregonDlya(sim, q, d) && SvobodnyhPutei(sim, dal) > IdutK(sim, dal) + 1;
}

// A train of direction d may be sent onto stretch p: the stretch lets it,
// goes its way (or no way yet), and the station at the far end can take it
// or it follows the train ahead through that station.
bool MojnoNaPeregon(Sim& sim, int p, int d) {
    if (!PeregonDlya(sim, p, d)) return false;
    return !ProtivPervogo(sim, p, d) && (MozhetPriyat(sim, DalnyayaStanz(p, d), d) || VSled(sim, p, d));
}

// The train has a stop to make at the station: a stop of its timetable
// thread there, or, where its thread does not list the station, the
// station's standard stop for its kind.
bool Ostanovitsya(const Sim& sim, const TRec_Poezd& t, int st) {
    TRec_Data_Graf g;
    if (NaitiNitku(sim.M.Data, BlokGrafa(t.Vid, t.Nomer), t.Nomer, g))
        for (std::size_t k = 0; k < g.Kol_Ostanovok; ++k) {
            const GrafOstanovka o = g.Ostanovka(sim.M.Data, k);
            if (o.Stanz == st) return o.Prib != 0;
        }
    const TRec_Stanz& s = sim.M.Stanz.GetItem(st);
    return t.Vid == 1 ? s.Stoyanka_Gruz > 0 : s.Stoyanka_Pass > 0;
}



// Whether the track's category suits the kind (the categories of the track
// choice); any other track is taken only when none suits.
bool Podhodit(int vid, int kat) {
    switch (vid) {
    case 1: return kat == 1 || kat == 3;
    case 2: return kat == 2 || kat == 3;
    case 3: return kat >= 2 && kat <= 4;
    default: return kat <= 4;
    }
}

int Kategoriya(const Sim& sim, int stanz, int put) {
    const DataFile& d = sim.M.Data;
    const std::size_t r =
        NaitiStrokuPut(d, [&](std::size_t row) { return d.W(row + kPutStanz) == stanz && d.W(row + kPutKod) == put; });
    return r ? d.W(r + kPutKategoriya) : -1;
}

bool VZadanii(Sim& sim, int st, int put) {
    for (int i : SlotyStancii(st))
        if (sim.M.Zadan_DSP.GetItem(i).Put == put) return true;
    return false;
}

// A free track of the staffed station for the train, among those given in
// order of preference, that passes the extra test.
template <class Test>
int SvobodnyiPut(Sim& sim, int st, const TRec_Poezd& t, const std::vector<int>& puti, Test&& test) {
    int zapas = 0;
    for (int put : puti) {
        const int s = Konv_Put_Sekz(sim, st, put);
        if (s == 0 || Sost(sim, s) != 0 || VZadanii(sim, st, put) || !test(put)) continue;
        if (Podhodit(t.Vid, Kategoriya(sim, st, put))) return put;
        if (zapas == 0) zapas = put;
    }
    return zapas;
}
int SvobodnyiPut(Sim& sim, int st, const TRec_Poezd& t, const std::vector<int>& puti) {
    return SvobodnyiPut(sim, st, t, puti, [](int) { return true; });
}

const std::vector<int> kPuti7 = {1, 2, 3, 4, 5, 6, 7, 8};

const TRec_Zadan_DSP& Slot(Sim& sim, int i) { return sim.M.Zadan_DSP.GetItem(i); }
bool Zanyat(Sim& sim, std::initializer_list<int> sloty) {
    for (int i : sloty)
        if (Slot(sim, i).Put != 0) return true;
    return false;
}

// Ульт-Ягун's tracks that lead to the branch's exit, and the even trains
// bound beyond Ульт-Ягун for the branch, which only those tracks take.
constexpr std::array<int, 4> kPutiNaVetku = {7, 3, 5, 1};
bool NaVetku(const TRec_Poezd& t) { return EtoPoezd(t) && t.Napr == 0 && t.St_Nazn > 12; }

int SvobodnyhNaVetku(Sim& sim) {
    int n = 0;
    for (int put : kPutiNaVetku) n += Sost(sim, Konv_Put_Sekz(sim, 7, put)) == 0 && !VZadanii(sim, 7, put);
    return n;
}

// The trains for the branch on their way to Ульт-Ягун over stretch p
// (0: over any stretch from Сургут, or standing at a station before it).
int NaVetkuIdut(Sim& sim, int p) {
    int n = 0;
    for (int q = 7; q <= 11; ++q) {
        if (p != 0 && q != p) continue;
        const TRec_Peregon& r = sim.M.Pereg.GetItem(q);
        for (int sk = r.Sekz_Perv; sk <= r.Sekz_Posl; ++sk) {
            const TRec_Poezd* t = PoezdNa(sim, sk);
            n += t && NaVetku(*t);
        }
    }
    if (p == 0)
        for (int st = 8; st <= 12; ++st) NaPutyah(sim, st, [&](const TRec_Poezd& t, int) { n += NaVetku(t); });
    return n;
}

}  // namespace

Dispetcher::Dispetcher(Sim& sim, Rejim rejim) : sim_(sim), rejim_(rejim), chtenie_(rejim.seed) {
    Pamyat() = Zapomnennoe{};
    sim_.S.dialogs = this;
    sim_.S.graphs = this;
    sim_.S.ticks = &tiki_;
    sim_.Clock.Tik_Baza = sim_.Clock.Tik_Posl = tiki_.now;
    prohod0_ = sim_.Clock.Prohodov;
}

bool Dispetcher::Show(const BoxRequest& box) {
    korobki.push_back(box);
    Sutki& den = Segodnya();
    ++den.korobok;
    const bool pauza = sim_.S.defaultPause.count != pauz_;
    pauz_ = sim_.S.defaultPause.count;
    if (box.icon == BoxIcon::Error || box.standardErrorDialog || pauza) {
        oshibki_.push_back("day " + std::to_string(sekund / 86400 + 1) + ", " + std::to_string(sim_.Clock.Chas) + ":" +
                           std::to_string(sim_.Clock.Min) + " [" + box.caption + "] " + box.text);
        ++den.oshibok;
    }
    // Read for a while, the steps going on under the box as the console's
    // timer runs them inside its modal loop; a box that a step of these
    // opens is read in turn, with the steps under it, before these go on.
    if (box.stepsRunUnder && rejim_.chtenie_s > 0) {
        const int shagov = chtenie_.Random(10 * rejim_.chtenie_s + 1);
        glubina_max = std::max(glubina_max, ++glubina_);
        for (int i = 0; i < shagov && sim_.Clock.Running; ++i) {
            Prohod();
            ++pod_korobkami;
        }
        --glubina_;
    }
    return !rejim_.za_pultom || Otvet(box);
}

// The answer: Yes, except to Ингуягун's questions about a train for
// Ульт-Ягун, answered as Ульт-Ягун can take it, and to a duty officer's
// question whether to send a train off its track ("…к отправлению готов. Отправить с 2-го пути?",
// "Отправить 2005-й с I-го пути?"), which is answered Yes only when the
// train stands there with its route out not set yet and the dispatcher
// would send it now; the officer asks again later.
bool Dispetcher::Otvet(const BoxRequest& box) {
    const std::string& s = box.text;
    auto konchaetsya = [&s](const std::string& konec) {
        return s.size() >= konec.size() && s.compare(s.size() - konec.size(), konec.size(), konec) == 0;
    };
    // Ингуягун's train sent on to Ульт-Ягун (from the siding, or through):
    // only while Ульт-Ягун can take it; else it waits on the siding.
    if (konchaetsya("по Ингуягуну?") || konchaetsya("напроход до Ульт-Ягуна?")) return MozhetPriyat(sim_, 7, 1);
    if (box.buttons != BoxButtons::YesNo || !konchaetsya("пути?")) return true;
    const std::size_t j = s.find("-й");
    std::size_t i = j;
    while (i != std::string::npos && i > 0 && s[i - 1] >= '0' && s[i - 1] <= '9') --i;
    if (j == std::string::npos || i == j) return true;
    const int nomer = std::stoi(s.substr(i, j - i));
    for (std::size_t k = 0; k < sim_.M.Poezd.Count(); ++k) {
        const TRec_Poezd& t = sim_.M.Poezd.GetItem(static_cast<long long>(k));
        if (!EtoPoezd(t) || t.Nomer != nomer || t.Skor != 0) continue;
        const int st = Stanz_Put_Sekz(sim_, t.Sekz_Gol, 1);
        if (SlotyStancii(st).empty()) continue;
        const int p = PeregonVyhoda(st, t);
        return PervyiNaVyhod(sim_, st, p, t.Napr) == &t && MojnoNaPeregon(sim_, p, t.Napr) &&
               !ProvSvetofor(sim_, t.Sekz_Gol, 0, t.Napr);
    }
    return false;  // it no longer stands there waiting: on its way already
}

std::vector<std::string> Dispetcher::Oshibki() const { return oshibki_; }

Dispetcher::Sutki& Dispetcher::Segodnya() {
    const std::size_t d = static_cast<std::size_t>(std::max(0, sekund - 1) / 86400);
    while (sutki_.size() <= d) {
        Sutki s;
        s.svobodno_min.fill(99);
        sutki_.push_back(s);
    }
    return sutki_[d];
}

// The trains whose band was taken away are closed in the account: a record
// still in the list as standing cars was uncoupled; any other left the line
// (its record gone, marked for freeing at the end of a walk, or already
// holding another train).
void Dispetcher::Zakryt() {
    for (auto& [t, p] : snyatye_) {
        const long long i = sim_.M.Poezd.IndexOf(t);
        p.otcepen = i >= 0 && t->Vid == 6;
        p.vyshel = !p.otcepen;
        p.vyhod_sek = sekund;
        ++(p.otcepen ? Segodnya().otcepleno : Segodnya().vyshlo);
        ushedshie_.push_back(p);
    }
    snyatye_.clear();
}

void Dispetcher::Ubr_setku_poezda(const TRec_Poezd& t) {
    Zakryt();
    auto it = poezda_.find(&t);
    if (it == poezda_.end()) return;
    snyatye_.emplace_back(it->first, it->second);
    poezda_.erase(it);
}

void Dispetcher::Dob_setki_poezda() {
    Zakryt();
    const TRec_Poezd* t = &sim_.M.Poezd.GetItem(static_cast<long long>(sim_.M.Poezd.Count()) - 1);
    if (!EtoPoezd(*t)) return;  // an uncoupled engine
    auto it = poezda_.find(t);
    if (it != poezda_.end()) {  // a record whose band was never taken away
        it->second.vyshel = true;
        it->second.vyhod_sek = sekund;
        ushedshie_.push_back(it->second);
        poezda_.erase(it);
    }
    Poezd p;
    p.nomer = p.nomer_seichas = t->Nomer;
    p.vhod_sek = sekund;
    poezda_[t] = p;
    ++Segodnya().voshlo;
}

void Dispetcher::Uchet() {
    Zakryt();
    Sutki& den = Segodnya();
    std::map<const TRec_Poezd*, int>& zhdut = Pamyat().zhdut;
    zhdut.clear();
    std::map<const TRec_Poezd*, int>& na_linii = Pamyat().na_linii;
    na_linii.clear();
    for (auto& [t, p] : poezda_) {
        if (t->Nomer != p.nomer_seichas) {
            p.razvernulsya = true;
            p.nomer_seichas = t->Nomer;
        }
        const bool jdet = t->Skor == 0 && (t->Treb_Stoyanka == 0 || t->Stoyanka > t->Treb_Stoyanka);
        p.stoit = jdet ? p.stoit + 1 : 0;
        if (p.stoit > p.stoit_max) {
            p.stoit_max = p.stoit;
            p.stoit_max_sekz = t->Sekz_Gol;
            p.stoit_max_sek = sekund;
        }
        den.stoit_max = std::max(den.stoit_max, p.stoit);
        zhdut[t] = p.stoit;
        const int st = StanciyaPuti(sim_, t->Sekz_Gol);
        if (st != 0 && st != p.stanciya) {
            p.stanciya = st;
            if (!Ostanovochnyi(st)) p.na_linii = 0;
        }
        p.na_linii += jdet;
        na_linii[t] = p.na_linii;
    }
    if (sekund % 60 == 0) UchetSutok();
}

// Once a simulated minute: the fewest free tracks and the longest queues of
// the day; at midnight what stands on the line.
void Dispetcher::UchetSutok() {
    Sutki& den = Segodnya();
    for (std::size_t k = 0; k < kShtatnye.size(); ++k)
        den.svobodno_min[k] = std::min(den.svobodno_min[k], SvobodnyhPutei(sim_, kShtatnye[k]));
    int vsego = 0;
    for (std::size_t q = 0; q < sim_.M.Ocheredi.size() && q < kOcheredei; ++q) {
        const int n = static_cast<int>(sim_.M.Ocheredi[q].Poezda.size());
        den.ochered_max[q] = std::max(den.ochered_max[q], n);
        den.zator_max = std::max(den.zator_max, Kol_Zatora(sim_.M.Ocheredi[q]));
        vsego += n;
    }
    den.v_ocheredyah_max = std::max(den.v_ocheredyah_max, vsego);
    if (sekund % 86400 != 0) return;
    den.na_linii = static_cast<int>(poezda_.size());
    den.stoyat = 0;
    for (const auto& [t, p] : poezda_) den.stoyat += p.stoit >= 3600;
}

void Dispetcher::Prohod() {
    tiki_.now += 100;
    Timer1Timer(sim_);
    PosleProhoda();
}

// The account once in every simulated second that has passed, whether the
// steps ran here or under a box.
void Dispetcher::PosleProhoda() {
    const int s = static_cast<int>((sim_.Clock.Prohodov - prohod0_) / 10);
    while (sekund < s) {
        ++sekund;
        Uchet();
    }
}

void Dispetcher::Shag() {
    if (!sim_.Clock.Running) PauseToggle(sim_);
    Prohod();
    if (!rejim_.za_pultom || sekund == rabota_sek_) return;
    rabota_sek_ = sekund;
    Rabota();
}

bool Dispetcher::Marshrut(int st, int k1, int k2) {
    const std::size_t bylo = sim_.M.Komandi.size();
    VibrStanz(sim_, st);
    UstRejim(sim_, false, false, false);
    NajatieKnopki(sim_, k1);
    NajatieKnopki(sim_, k2);
    if (sim_.M.Komandi.size() == bylo) return false;
    ++komand;
    return true;
}

// A remote station: its two tracks between stretch st - 1 (odd trains come
// from there) and stretch st.
void Dispetcher::Ostanovka(int st) {
    for (const TKomanda& k : sim_.M.Komandi)
        if (k.Stanz == st) return;  // one route at a time
    // Departures from the tracks: a train on the track, or one received
    // onto it, sent on when the stretch ahead lets it.
    for (int put : {1, 2}) {
        const int s = Konv_Put_Sekz(sim_, st, put);
        TRec_Poezd* t = PoezdNa(sim_, s);
        if (!t || !EtoPoezd(*t) || t->St_Nazn == st) continue;
        const int d = t->Napr;
        if (Lampa(sim_, SvetoforSekz(sim_, s, d)) == 3) continue;
        if (Sost(sim_, SledSekz(sim_, s, d)) != 0) continue;
        if (!MojnoNaPeregon(sim_, d == 1 ? st : st - 1, d)) continue;
        // A train for the branch goes on to Ульт-Ягун only while a track
        // towards the branch is left there for it.
        if (st == 8 && NaVetku(*t) && SvobodnyhNaVetku(sim_) <= NaVetkuIdut(sim_, 7)) continue;
        if (Marshrut(st, d == 1 ? 30 + put : 20 + put, d == 1 ? 41 : 11)) return;
    }
    // Receptions of approaching trains onto a free track, the main one first.
    for (int d : {1, 0}) {
        const int p = d == 1 ? st - 1 : st;
        TRec_Poezd* t = NaPodhode(sim_, p, d);
        if (!t) continue;
        const TRec_Peregon& r = sim_.M.Pereg.GetItem(p);
        const int kraj = d == 1 ? r.Sekz_Posl : r.Sekz_Perv;
        if (Lampa(sim_, SvetoforSekz(sim_, kraj, d)) == 3 || Sost(sim_, SledSekz(sim_, kraj, d)) != 0) continue;
        for (int put : {1, 2}) {
            if (Sost(sim_, Konv_Put_Sekz(sim_, st, put)) != 0) continue;
            if (Marshrut(st, d == 1 ? 11 : 41, d == 1 ? 20 + put : 30 + put)) return;
            break;
        }
    }
}

// A staffed station: the tasks of its duty officer.
void Dispetcher::Shtatnaya(int st) {
    // Trains approaching: a pass-through, or a reception where they end.
    struct Podhod {
        int pereg, napr, signal, podhod1, podhod2;
    };
    auto prinyat = [&](const Podhod& p, auto&& zadat) {
        TRec_Poezd* t = NaPodhode(sim_, p.pereg, p.napr);
        if (!t || Lampa(sim_, p.signal) == 3) return false;
        return zadat(*t);
    };
    auto priem = [&](int put, int zapis, const Podhod& p) {
        return put != 0 && Vsp_Zadan_DSP_priem(sim_, st, put, zapis, p.podhod1, p.podhod2, p.napr) && ++zadanii;
    };
    auto proh = [&](int put, int zapis_priem, int zapis_otpr, int g1, int g2, int pereg, const Podhod& p) {
        return put != 0 &&
               Vsp_Zadan_DSP_proh(sim_, st, put, zapis_priem, zapis_otpr, g1, g2, pereg, p.podhod1, p.podhod2, p.napr) &&
               ++zadanii;
    };
    // Ульт-Ягун: tasks through its two exits must not cross.
    auto poz = [](int put) { return Poryadok_Puti(put); };
    auto levee_noyab = [&](int put) { return Slot(sim_, 2).Put == 0 || poz(Slot(sim_, 2).Put) > poz(put); };
    auto pravee_nijn = [&](int put) { return Slot(sim_, 1).Put == 0 || poz(Slot(sim_, 1).Put) < poz(put); };
    // The last of its tracks towards the branch is kept for a train for the
    // branch on its way from Сургут: taken by any other train, it would leave
    // that one standing at the entry, holding the stretch against the trains
    // waiting on those tracks to go over it.
    auto ne_poslednii = [&](int put) {
        return std::find(kPutiNaVetku.begin(), kPutiNaVetku.end(), put) == kPutiNaVetku.end() ||
               SvobodnyhNaVetku(sim_) > 1 || NaVetkuIdut(sim_, 0) == 0;
    };

    switch (st) {
    case 1: {
        const Podhod p{1, 0, 270, 17, 18};
        if (!Zanyat(sim_, {0}))
            prinyat(p, [&](TRec_Poezd& t) {
                int put = SvobodnyiPut(sim_, 1, t, {7, 6, 5, 4, 3, 2});
                if (put == 0 && Sost(sim_, 1) == 0 && Sost(sim_, 9) == 0) put = SvobodnyiPut(sim_, 1, t, {102, 101, 103, 105});
                return priem(put, 0, p);
            });
        break;
    }
    case 3:
    case 5: {
        const bool m = st == 3;
        const Podhod nech = m ? Podhod{2, 1, 288, 69, 70} : Podhod{4, 1, 298, 109, 110};
        const Podhod chet = m ? Podhod{3, 0, 289, 79, 80} : Podhod{5, 0, 299, 137, 138};
        const int z0 = m ? 8 : 10, z1 = m ? 9 : 11;
        const int g0 = m ? 11 : 14, g1 = m ? 12 : 15;
        const int p0 = m ? 2 : 4, p1 = m ? 3 : 5;
        const std::vector<int> puti = m ? std::vector<int>{1, 2, 6, 8, 3, 4} : std::vector<int>{1, 2, 3, 4, 5, 6, 7};
        // Passed through when the stretch beyond lets it on at once and
        // the way out is free; else received, and sent on later.
        auto zadat = [&](TRec_Poezd& t, int z_priem, int z_otpr, int g, int pereg, const Podhod& p) {
            if (Slot(sim_, z_priem).Put != 0) return false;
            const int put = SvobodnyiPut(sim_, st, t, puti);
            if (t.St_Nazn != st && !Ostanovitsya(sim_, t, st) && Slot(sim_, z_otpr).Put == 0 &&
                !PervyiNaVyhod(sim_, st, pereg, p.napr) && MojnoNaPeregon(sim_, pereg, p.napr))
                return proh(put, z_priem, z_otpr, g, kNetGruppy, pereg, p);
            return priem(put, z_priem, p);
        };
        if (prinyat(nech, [&](TRec_Poezd& t) { return zadat(t, z0, z1, g1, p1, nech); })) break;
        prinyat(chet, [&](TRec_Poezd& t) { return zadat(t, z1, z0, g0, p0, chet); });
        break;
    }
    case 7: {
        const Podhod s_nijn{6, 1, 308, 181, 182}, s_noyab{12, 1, 312, 349, 350}, s_surguta{7, 0, 309, 205, 206};
        // Odd trains go on over stretch 7 (slot 3); even ones over stretch 6
        // (slot 1) or, bound beyond the branch, stretch 12 (slot 2).
        auto nechetnyi = [&](TRec_Poezd& t, int z_priem, const Podhod& p, const std::vector<int>& puti, auto&& test) {
            if (Slot(sim_, z_priem).Put != 0) return false;
            const int put = SvobodnyiPut(sim_, 7, t, puti, test);
            if (t.St_Nazn != 7 && !Ostanovitsya(sim_, t, 7) && Slot(sim_, 3).Put == 0 && !PervyiNaVyhod(sim_, 7, 7, 1) &&
                MojnoNaPeregon(sim_, 7, 1))
                return proh(put, z_priem, 3, 3, kNetGruppy, 7, p);
            return priem(put, z_priem, p);
        };
        auto s_nijn_put = [&](int put) { return levee_noyab(put) && ne_poslednii(put); };
        auto s_noyab_put = [&](int put) { return pravee_nijn(put) && ne_poslednii(put); };
        if (prinyat(s_nijn, [&](TRec_Poezd& t) { return nechetnyi(t, 1, s_nijn, {8, 6, 4, 2, 1, 5, 3, 7}, s_nijn_put); }))
            break;
        if (prinyat(s_noyab, [&](TRec_Poezd& t) { return nechetnyi(t, 2, s_noyab, {7, 3, 5, 1, 2, 4, 6, 8}, s_noyab_put); }))
            break;
        prinyat(s_surguta, [&](TRec_Poezd& t) {
            if (Slot(sim_, 3).Put != 0) return false;
            const bool sever = t.St_Nazn > 12;
            const int z_otpr = sever ? 2 : 1, pereg = sever ? 12 : 6;
            const int put = sever ? SvobodnyiPut(sim_, 7, t, {7, 3, 5, 1}, pravee_nijn)
                                  : SvobodnyiPut(sim_, 7, t, {8, 6, 4, 2, 1, 5, 3, 7}, s_nijn_put);
            if (t.St_Nazn != 7 && !Ostanovitsya(sim_, t, 7) && Slot(sim_, z_otpr).Put == 0 &&
                !PervyiNaVyhod(sim_, 7, pereg, 0) && MojnoNaPeregon(sim_, pereg, 0))
                return proh(put, 3, z_otpr, 1, 2, pereg, s_surguta);
            return priem(put, 3, s_surguta);
        });
        break;
    }
    case 12: {
        const Podhod p{11, 1, 344, 298, 299};
        if (!Zanyat(sim_, {4}))
            prinyat(p, [&](TRec_Poezd& t) {
                return priem(SvobodnyiPut(sim_, 12, t, {104, 103, 101, 102, 107, 109, 111, 113, 115, 117}), 4, p);
            });
        break;
    }
    default:
        break;
    }

    // Trains standing on the station's tracks with no departure given: one
    // whose stop is over, or that the officer is ready to send, is sent on.
    const DataFile& d = sim_.M.Data;
    for (std::size_t r = d.Start(Block::Data_Put); r < d.ValueCount && d.W(r) != 0xFFFF; r += kPutWords) {
        if (d.W(r + kPutStanz) != st || d.W(r + kPutKategoriya) == kPutNoTrackRow) continue;
        const int put = d.W(r + kPutKod);
        TRec_Poezd* t = PoezdNa(sim_, d.W(r + kPutSekz));
        if (!t || !EtoPoezd(*t) || t->St_Nazn == st) continue;
        // Sent when its stop is about over (the stop counts only standing).
        if (t->Skor != 0 || t->Stoyanka == 0 || (t->Treb_Stoyanka != 0 && t->Stoyanka + 30 < t->Treb_Stoyanka)) continue;
        const int n = t->Napr;
        if ((st == 12 && n == 1) || (st == 1 && n == 0)) continue;  // the terminal's own exits
        const int pereg = st == 7 && n == 0 ? (t->St_Nazn > 12 ? 12 : 6) : 0;
        if (Est_Zadan_Otpr(sim_.M, static_cast<std::uint8_t>(st), static_cast<std::uint8_t>(n),
                           static_cast<std::uint8_t>(put)))
            continue;
        // Its route out is set already: it is leaving.
        const int s = d.W(r + kPutSekz);
        if (ProvSvetofor(sim_, s, 0, n) || Sost(sim_, SledSekz(sim_, s, n)) != 0) continue;
        if (st == 7 && n == 0 && (pereg == 6 ? !levee_noyab(put) : !pravee_nijn(put))) continue;
        // Not against a train coming the other way over the stretch.
        const int p_out = pereg != 0 ? pereg : st == 1 ? 1 : st == 12 ? 11 : n == 1 ? st : st - 1;
        if (PervyiNaVyhod(sim_, st, p_out, n) != t || !MojnoNaPeregon(sim_, p_out, n)) continue;
        if (Vsp_Zadan_DSP_otpr(sim_, st, n, pereg, kRejimProverka, put) &&
            Vsp_Zadan_DSP_otpr(sim_, st, n, pereg, kRejimZapis, put))
            ++zadanii;
        return;
    }
}

// A departure task that holds a throat while a train of the other
// direction stands at that throat's entry signal can never be carried out:
// the stretch is that train's until it is received, and it is received
// through the same throat record.  Nor can one that waits for a permission
// that cannot be given while a train of the other direction has waited
// five minutes at the far end to come over the stretch: at Ингуягун the
// automation lets the siding's odd trains out only while Ульт-Ягун holds no
// even departure towards it.  The dispatcher cancels the station's tasks
// (the dialog's "Отмена"); they are given again as the trains need.
void Dispetcher::Razvyazat(int st) {
    for (int i : SlotyStancii(st)) {
        const TRec_Zadan_DSP& z = Slot(sim_, i);
        if (z.Put == 0 || z.Chetnost != z.Napr || z.Pereg == 0) continue;
        const TRec_Peregon& p = sim_.M.Pereg.GetItem(z.Pereg);
        const TRec_Poezd* t = PoezdNa(sim_, z.Napr == 1 ? p.Sekz_Perv : p.Sekz_Posl);
        bool derjit = t && EtoPoezd(*t) && t->Napr != z.Napr && t->Skor == 0;
        if (!derjit && !OtpravlenieRazresheno(sim_, z) && !MojnoNaPeregon(sim_, z.Pereg, z.Napr)) {
            const int dal = DalnyayaStanz(z.Pereg, z.Napr);
            NaPutyah(sim_, dal, [&](const TRec_Poezd& v, int) {
                derjit = derjit || (v.Napr != z.Napr && v.Skor == 0 && Jdet(v) > 300 && v.St_Nazn != dal &&
                                    PeregonOtpravleniya(dal, v) == z.Pereg);
            });
        }
        if (!derjit) continue;
        OtmenitZadaniya(sim_, st);
        ++otmen;
        return;
    }
}

// The permissions the duty officers wait for: a departure task of a
// throat with a stretch, and the station's lamp of that direction dark.  A
// permission is given only where the stretch and the station beyond can
// take the train: one sent towards a station with no track for it would
// stand at the entry signal and hold the stretch against the trains that
// station has to send the other way.  A station's permission serves every
// throat of its direction (Ульт-Ягун sends even trains towards Чумпас and
// towards Ингуягун), so it is given only when each of their tasks may go.
void Dispetcher::Razresheniya() {
    for (std::size_t i = 0; i < sim_.M.Zadan_DSP.Count(); ++i) {
        const TRec_Zadan_DSP& z = sim_.M.Zadan_DSP.GetItem(static_cast<long long>(i));
        if (z.Put == 0 || z.Chetnost != z.Napr || z.Pereg == 0) continue;
        const int lamp = LampaRazresheniya(sim_, z.Stanz, z.Napr);
        if (lamp == 0 || Lampa(sim_, lamp) == 2) continue;
        bool mojno = true;
        for (const TRec_Zadan_DSP& y : sim_.M.Zadan_DSP)
            if (y.Stanz == z.Stanz && y.Napr == z.Napr && y.Put != 0 && y.Chetnost == y.Napr && y.Pereg != 0)
                mojno = mojno && MojnoNaPeregon(sim_, y.Pereg, y.Napr);
        if (!mojno) continue;
        VibrStanz(sim_, z.Stanz);
        zashchelka_ = 0;
        NajatieRazresh(sim_, zashchelka_, z.Napr == 1);
        zashchelka_ = 0;
        ++razreshenii;
    }
}

void Dispetcher::Rabota() {
    if (!sim_.Clock.Running) return;
    for (int st : {2, 4, 6, 8, 9, 10, 11}) Ostanovka(st);
    for (int st : {1, 3, 5, 7, 12}) {
        Razvyazat(st);
        Shtatnaya(st);
    }
    Razresheniya();
}

}  // namespace railway::testing

