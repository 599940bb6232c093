// Turning a standing train round and uncoupling its locomotive.
#include "railway/turnaround.h"

#include "railway/dynamics.h"
#include "railway/movement.h"
#include "railway/rounding.h"
#include "railway/topology.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace railway {

namespace {

// Negative distances become 0 and large ones 65535, where a plain cast would wrap round.
std::uint16_t Slovo(long long v) { return static_cast<std::uint16_t>(std::clamp<long long>(v, 0, 0xFFFF)); }

std::string Hex4(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", v & 0xFFFFu);
    return buf;
}

void PerevernutNapr(Sim& sim, unsigned s) {
    if (!sim.M.Sekziya.Has(s)) return;
    TRec_Sekziya& r = sim.M.Sekziya.GetItem(s);
    r.Napr = r.Napr == 0 ? 1 : 0;
}

}  // namespace

// Turns the train in place: head and tail swap sections and distances, then the direction bytes
// beneath it are flipped. A moving train is reported and left unchanged.
void Razvorot(Sim& sim, TRec_Poezd& t) {
    if (t.Skor > 0) {
        OshibkaPoezda(sim, "п/п Razvorot - попытка развернуть поезд №" + std::to_string(t.Nomer) + " на скорости");
        return;
    }
    t.Napr = t.Napr == 0 ? 1 : 0;
    const unsigned gol = t.Sekz_Gol, hv = t.Sekz_Hv;
    // Distances run to the section's end in the direction of travel, so turning leaves the
    // remainder: with length 8000 and the tail 5000 from the end, the new head distance is 3000.
    // Both are computed before either is overwritten.
    const std::uint16_t do_gol = Slovo(DlinaSekz(sim, hv) - static_cast<long long>(t.Do_Konca_Hv));
    const std::uint16_t do_hv = Slovo(DlinaSekz(sim, gol) - static_cast<long long>(t.Do_Konca_Gol));
    t.Do_Konca_Gol = do_gol;
    t.Do_Konca_Hv = do_hv;
    t.Sekz_Gol = static_cast<std::uint16_t>(hv);
    t.Sekz_Hv = static_cast<std::uint16_t>(gol);
    // Napr is already the new direction here; Polog marks the head and grows towards direction 0.
    t.Polog += t.Napr == 0 ? t.Dlina : -static_cast<int>(t.Dlina);

    // The direction bytes of the sections under the train, head to tail.
    unsigned s = t.Sekz_Gol;
    PerevernutNapr(sim, s);
    // Bounded by the number of sections: a long train may stand over many short ones.
    const std::size_t predel = sim.M.Kol_Sekz() + 1;
    // The walk goes backwards from the new head; passing the bound yields 0, so a closed loop of
    // track ends in the same error as a track end.
    for (std::size_t shag = 1; s != t.Sekz_Hv; ++shag) {
        s = shag <= predel ? SledSekz(sim, s, t.Napr ^ 1) : 0;
        if (s == 0) {
            OshibkaPoezda(sim, "п/п Razvorot - Ошибка при вычислении следующей секции (поезд №" +
                                   std::to_string(t.Nomer) + ", секция - " + Hex4(t.Sekz_Gol) + "h)");
            return;
        }
        PerevernutNapr(sim, s);
    }
}

// Splits the front off a standing train: the engine and its cars become a new record, while t
// keeps the rest. Refusals return null before anything has changed.
TRec_Poezd* Otcepka(Sim& sim, TRec_Poezd& t, int cars) {
    if (t.Skor > 0) {
        OshibkaPoezda(sim, "п/п Otcepka - попытка отцепить локомотив от поезда №" + std::to_string(t.Nomer) +
                               " на скорости");
        return nullptr;
    }
    if (t.Sekz_Gol != t.Sekz_Hv) {
        OshibkaPoezda(sim, "п/п Otcepka - при отцепке локомотива голова и хвост состава находятся на разных секциях");
        return nullptr;
    }
    const long long c = static_cast<long long>(kDlinaVagona) * std::max(cars, 0) + kDlinaLokomotiva;
    if (c >= t.Dlina) {
        OshibkaPoezda(sim, "п/п Otcepka - длина отцепа больше или равна длине состава");
        return nullptr;
    }

    // Done before the kind becomes 6, since only kinds 1 to 5 have a band.
    sim.S.graphs->Ubr_setku_poezda(t);
    t.Vid = 6;

    auto nov = std::make_unique<TRec_Poezd>();
    TRec_Poezd& e = *nov;
    e.Vid = 5;
    e.Napr = t.Napr;
    e.Dlina = static_cast<std::uint16_t>(c);
    e.Tip = kTipOtcep;
    e.Sekz_Gol = t.Sekz_Gol;
    e.Sekz_Hv = t.Sekz_Gol;
    e.Do_Konca_Gol = t.Do_Konca_Gol;
    e.Do_Konca_Hv = Slovo(t.Do_Konca_Gol + c);
    e.Polog = t.Polog;
    e.Skor_Max = cars > 0 ? 111 : 167;
    e.Faza = 5;
    e.Rejim = 2;
    e.Zapas_Par = static_cast<std::uint8_t>(sim.Random(18) + 5);
    e.Ogr_Par = e.Zapas_Par;
    // The cars' share of the weight, rounded in whole numbers.
    e.Ves = static_cast<std::uint8_t>(std::clamp<long long>(
        OkruglDrob((c - kDlinaLokomotiva) * static_cast<long long>(t.Ves), t.Dlina), 0, t.Ves));
    Ust_Dinamiku(e, 2, *sim.S.random);

    // The cars stay where they stood: their front is now the cut point, c
    // behind the engine's head.
    t.Dlina = static_cast<std::uint16_t>(t.Dlina - c);
    t.Do_Konca_Gol = Slovo(t.Do_Konca_Gol + c);
    t.Polog += t.Napr == 0 ? -static_cast<int>(c) : static_cast<int>(c);
    // The share was clamped to t.Ves, so this cannot go below zero.
    t.Ves = static_cast<std::uint8_t>(t.Ves - e.Ves);

    // The list takes ownership; the band is added afterwards because it belongs to the train at
    // the list's end.
    TRec_Poezd& added = sim.M.Poezd.Add(std::move(nov));
    sim.S.graphs->Dob_setki_poezda();
    return &added;
}

}  // namespace railway
