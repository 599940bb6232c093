// The three routines that serve the built-in section's automation, the
// task checks and train formation: the order of Ульт-Ягун's tracks, the jam
// check of the Ингуягун line and the choice of a free receiving track.
#include "railway/traffic/station_tracks.h"

#include "railway/section/lookups.h"
#include "railway/section/track_names.h"

namespace railway {

namespace {

// Ульт-Ягун: position across the station of tracks 1..8.
constexpr int kPoryadok[9] = {0, 5, 4, 7, 3, 6, 2, 8, 1};

int SostSekz(const Sim& sim, int s) { return sim.M.Sekziya.Has(s) ? sim.M.Sekziya.GetItem(s).Sost : 0; }

const TRec_Zadan_DSP* Slot(const Sim& sim, int i) {
    return sim.M.Zadan_DSP.Has(i) ? &sim.M.Zadan_DSP.GetItem(i) : nullptr;
}
int PutSlota(const Sim& sim, int i) {
    const TRec_Zadan_DSP* z = Slot(sim, i);
    return z ? z->Put : 0;
}

// The throat slots whose tasks reserve the tracks of a station; none for
// a station whose tracks the choice never gives.
struct Sloty {
    int n = 0;
    std::array<int, 3> i{};
};
Sloty SlotyStancii(int stanz) {
    switch (stanz) {
    case 1: return {3, {0, 6, 7}};
    case 5: return {2, {10, 11}};
    case 7: return {3, {1, 2, 3}};
    case 12: return {2, {4, 5}};
    default: return {};
    }
}

bool KategoriyaPodhodit(int vid, int kat, bool vtoraya) {
    switch (vid) {
    case 1: return kat == 1 || kat == 3;
    case 2: return kat == 2 || kat == 3;
    case 3: return vtoraya ? (kat == 2 || kat == 3) : kat == 4;
    case 4: return kat >= 0 && kat <= 4;
    case 5: return vtoraya ? (kat >= 2 && kat <= 5) : (kat == 0 || kat == 1);
    default: return false;
    }
}

bool FiltrPodhodit(int filtr, int kod) {
    if (filtr == 1) return kod > 100;
    if (filtr == 2) return kod < 100;
    return true;
}

}  // namespace

int Poryadok_Puti(int put) { return put >= 1 && put <= 8 ? kPoryadok[put] : 0; }

int Put_po_Poryadku(int poryadok) {
    for (int put = 1; put <= 8; ++put)
        if (kPoryadok[put] == poryadok) return put;
    return 0;
}

void Uchet_Poezda(Sim& sim, int sekz, int napr, SchetPoezdov& schet) {
    if (!sim.M.Sekziya.Has(sekz)) return;
    const TRec_Sekziya& s = sim.M.Sekziya.GetItem(sekz);
    if (s.Sost != 1 || s.Napr != napr) return;
    if (Find_Gol(sim.M, static_cast<std::uint16_t>(sekz), 0) < 0) return;
    schet[napr == 1 ? 1 : 0] += 1;
}

bool Prov_Zator_Ingu(Sim& sim, int flag) {
    SchetPoezdov schet{flag == 1 ? 0 : 1, flag == 1 ? 1 : 0};
    // Even: from Ингуягун's tracks over stretch 12 up to its far end.
    for (int s = 321; s <= 350; ++s) Uchet_Poezda(sim, s, 0, schet);
    if (sim.M.Sekziya.Has(350) && sim.M.Sekziya.GetItem(350).Sost == 2 && sim.M.Sekziya.GetItem(350).Napr == 0)
        schet[0] += 1;
    if (const TRec_Zadan_DSP* z = Slot(sim, 2); z && z->Put != 0 && z->Chetnost == 0) schet[0] += 1;
    // Odd: from station 14's exits over stretch 13 up to Ингуягун's tracks.
    // Section 381 joins 378 to 352: a train passing there is on its way too.
    for (int s : {379, 380, 381}) Uchet_Poezda(sim, s, 1, schet);
    for (int s = 352; s <= 374; ++s) Uchet_Poezda(sim, s, 1, schet);
    for (int s = 319; s <= 322; ++s) Uchet_Poezda(sim, s, 1, schet);
    if (SostSekz(sim, 352) == 2) schet[1] += 1;
    return !(schet[0] > 1 && schet[1] > 1);
}

bool Put_Pod_Zadaniem(const Sim& sim, int stanz, int kod) {
    const Sloty sloty = SlotyStancii(stanz);
    for (int k = 0; k < sloty.n; ++k)
        if (PutSlota(sim, sloty.i[static_cast<std::size_t>(k)]) == kod) return true;
    // Нижневартовск-I: a task for a long track runs over track I.
    return stanz == 1 && kod == 1 && PutSlota(sim, 0) > 100;
}

int Vibor_Puti(Sim& sim, int stanz, int vid, int filtr) {
    if (sim.M.Tip_Uchastka() != 1) return 0;
    const Sloty sloty = SlotyStancii(stanz);
    if (sloty.n == 0) return 0;
    const DataFile& d = sim.M.Data;

    // The station's rows: from its first row up to the first row of another
    // station (or the end of the block).
    const std::size_t pervaya = NaitiStrokuPut(d, [&](std::size_t r) { return d.W(r + kPutStanz) == stanz; });
    if (pervaya == 0) return 0;
    auto podhodit = [&](std::size_t r, bool vtoraya) {
        const int kod = d.W(r + kPutKod);
        if (!FiltrPodhodit(filtr, kod)) return false;
        if (!KategoriyaPodhodit(vid, d.W(r + kPutKategoriya), vtoraya)) return false;
        return SostSekz(sim, d.W(r + kPutSekz)) == 0 && !Put_Pod_Zadaniem(sim, stanz, kod);
    };
    auto obhod = [&](auto&& f) {
        for (std::size_t r = pervaya; r < d.ValueCount && d.W(r) != 0xFFFF && d.W(r + kPutStanz) == stanz;
             r += kPutWords)
            if (!f(r)) return;
    };

    bool vtoraya = false;
    int j = 0;
    obhod([&](std::size_t r) { j += podhodit(r, vtoraya) ? 1 : 0; return true; });
    if (j == 0 && (vid == 3 || vid == 5)) {
        vtoraya = true;
        obhod([&](std::size_t r) { j += podhodit(r, vtoraya) ? 1 : 0; return true; });
    }
    if (j == 0) return 0;

    int nomer;  // which qualifying row, counted from 1
    if (vid == 2)
        nomer = stanz == 1 || stanz == 12 ? 1 : j;
    else
        nomer = sim.Random(j) + 1;
    int kod = 0;
    obhod([&](std::size_t r) {
        if (!podhodit(r, vtoraya)) return true;
        if (--nomer > 0) return true;
        kod = d.W(r + kPutKod);
        return false;
    });
    return kod;
}

}  // namespace railway
