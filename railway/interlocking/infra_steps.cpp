// The once-a-second processes of the infrastructure: switch throwing,
// stretch direction changes, the approach bells and the countdown of the
// departure permissions.  Each runs only in the step whose tenth equals its
// phase.
#include "railway/interlocking/indication.h"
#include "railway/interlocking/interlocking.h"
#include "railway/section/lookups.h"

namespace railway {

namespace {

bool Free(const Sim& sim, unsigned s) { return !sim.M.Sekziya.Has(s) || sim.M.Sekziya.GetItem(s).Sost == 0; }

// The sections of a switch group that interlock: a pair for kinds 1 and 2,
// the triple for every other kind.
int GroupSize(const TRec_Gr_Str& g) { return g.Vid == 1 || g.Vid == 2 ? 2 : 3; }
std::uint16_t GroupMember(const TRec_Gr_Str& g, int i) { return i == 0 ? g.s1 : i == 1 ? g.s2 : g.s3; }

// A switch may not move while any section of a group holding it is in use,
// nor while one of its own sections (the first two of its records) is.
bool SwitchBlocked(Sim& sim, int nom) {
    for (const TRec_Gr_Str& g : sim.M.Mas_Gr_Str) {
        const int n = GroupSize(g);
        bool holds = false;
        for (int i = 0; i < n && !holds; ++i) holds = VichNomStr(sim, GroupMember(g, i)).value_or(0) == nom;
        if (!holds) continue;
        for (int i = 0; i < n; ++i)
            if (!Free(sim, GroupMember(g, i))) return true;
    }
    int own = 0;
    for (const TRec_Data_Str& ds : sim.M.Mas_Data_Str) {
        if (ds.Nom_Strel != nom) continue;
        if (!Free(sim, ds.Sekz)) return true;
        if (++own == 2) break;
    }
    return false;
}

// Changes a position or direction with the highlight of the selected
// station taken back before and shown again after.
template <class F>
void UnderHighlight(Sim& sim, F&& change) {
    const bool podsvet = sim.Podsvet_Vkl == 1;
    if (podsvet) PodsvetStanz(sim, 0, 0);
    change();
    if (podsvet) PodsvetStanz(sim, 2, 0);
}

int PermissionLamp(const Sim& sim, int station, bool odd) {
    return sim.M.Data.W(Block::Data_Graph_Fragm, 12u * static_cast<unsigned>(station - 1) + (odd ? 10u : 9u));
}

void CountPermission(Sim& sim, int station, std::uint8_t& taimer, std::uint8_t& faza, bool odd) {
    if (taimer == 0 || faza != sim.Clock.Desyat_Sek) return;
    taimer -= 1;
    if (taimer != 0) return;
    faza = 0;
    // Lamp 0 means that the station has no permission lamp.
    if (const int lamp = PermissionLamp(sim, station, odd); lamp != 0) UstLamp(sim, lamp, 0);
}

}  // namespace

namespace {

// A requested value (a switch position, a stretch direction): 2 = no
// request.  At its phase and while its track is free the countdown runs;
// at zero the requested value becomes the actual one, inside a highlight
// refresh, and the request is cleared.
void TaktZaprosa(Sim& sim, bool free, std::uint8_t& value, std::uint8_t& zapros, std::uint8_t& taimer,
                 std::uint8_t& faza) {
    if (!free) return;
    if (taimer != 0) {
        taimer -= 1;
        return;
    }
    UnderHighlight(sim, [&] { value = zapros; });
    zapros = 2;
    taimer = 0;
    faza = 0;
}

}  // namespace

void Takt_Perevoda(Sim& sim) {
    const int tenth = sim.Clock.Desyat_Sek;
    for (std::size_t nom = 1; nom < sim.M.Strel.Count(); ++nom) {
        TRec_Strel& st = sim.M.Strel.GetItem(static_cast<long long>(nom));
        if (st.Zapros == 2 || st.Faza != tenth) continue;
        TaktZaprosa(sim, !SwitchBlocked(sim, static_cast<int>(nom)), st.Polojenie, st.Zapros, st.Taimer, st.Faza);
    }
}

void Takt_Smeny_Napr(Sim& sim) {
    const int tenth = sim.Clock.Desyat_Sek;
    for (std::size_t n = 1; n < sim.M.Pereg.Count(); ++n) {
        TRec_Peregon& p = sim.M.Pereg.GetItem(static_cast<long long>(n));
        if (p.Zapros_Napr == 2 || p.Faza_Napr != tenth) continue;
        TaktZaprosa(sim, ProvPereg(sim, static_cast<int>(n), 1), p.Napr, p.Zapros_Napr, p.Taimer_Napr, p.Faza_Napr);
    }
}

void Takt_Zvonka(Sim& sim) {
    const bool builtin = sim.M.Tip_Uchastka() == 1;
    const int tenth = sim.Clock.Desyat_Sek;
    for (std::size_t n = 1; n < sim.M.Pereg.Count(); ++n) {
        TRec_Peregon& p = sim.M.Pereg.GetItem(static_cast<long long>(n));
        // On the built-in section the branch's stretch 13 never rings and
        // stretch 12 only towards the junction.
        if (builtin && (n == 13 || (n == 12 && p.Napr == 0))) break;
        const int d = p.Napr != 0 ? 1 : 0;
        const unsigned s = d == 1 ? p.Sekz_Posl : p.Sekz_Perv;
        bool cond = false;
        if (sim.M.Sekziya.Has(s) && sim.M.Sekziya.GetItem(s).Sost == 1) {
            const unsigned next = SledSekz(sim, s, d);
            const bool notPassed = !sim.M.Sekziya.Has(next) || sim.M.Sekziya.GetItem(next).Sost != 1;
            cond = notPassed && SvetoforSekz(sim, s, d) != 0 && !ProvSvetofor(sim, s, 0, d);
        }
        if (!cond) {
            p.Taimer_Zvonka = 0;
            p.Faza_Zvonka = 0;
            continue;
        }
        if (p.Taimer_Zvonka == 0 && p.Faza_Zvonka == 0) {
            if (sim.S.sound->WaveOutDevices() > 0) sim.S.sound->Play("Sound/Ring.wav");
            p.Taimer_Zvonka = 60;
            p.Faza_Zvonka = static_cast<std::uint8_t>(tenth);
            continue;
        }
        if (p.Faza_Zvonka == tenth && p.Taimer_Zvonka > 0) {
            p.Taimer_Zvonka -= 1;
            if (p.Taimer_Zvonka == 0) p.Faza_Zvonka = 0;
        }
    }
}

void Takt_Razresh(Sim& sim) {
    const int count = sim.M.Data.W(1);
    for (int st = 1; st <= count && sim.M.Stanz.Has(st); ++st) {
        TRec_Stanz& s = sim.M.Stanz.GetItem(st);
        CountPermission(sim, st, s.Taimer_Razr_Ch, s.Faza_Razr_Ch, false);
        CountPermission(sim, st, s.Taimer_Razr_N, s.Faza_Razr_N, true);
    }
}

int Kol_Poezd_Peregon(Sim& sim, int pereg) {
    if (!sim.M.Pereg.Has(pereg) || pereg == 0) return 0;
    const TRec_Peregon& p = sim.M.Pereg.GetItem(pereg);
    if (p.Sekz_Posl < p.Sekz_Perv) return 0;
    int n = 0;
    for (unsigned s = p.Sekz_Perv; s <= p.Sekz_Posl && sim.M.Sekziya.Has(s); ++s) {
        const std::uint8_t st = sim.M.Sekziya.GetItem(s).Sost;
        if (st == 2 || (st == 1 && Find_Gol(sim.M, static_cast<std::uint16_t>(s), 0) >= 0)) ++n;
    }
    return n;
}

}  // namespace railway
