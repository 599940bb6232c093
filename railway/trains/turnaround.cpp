// Turning a standing train round and uncoupling its locomotive.
#include "railway/trains/turnaround.h"

#include "railway/trains/dynamics.h"
#include "railway/interlocking/indication.h"
#include "railway/trains/movement.h"
#include "railway/common/rounding.h"
#include "railway/section/topology.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace railway {

namespace {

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

void Razvorot(Sim& sim, TRec_Poezd& t) {
    if (t.Skor > 0) {
        OshibkaPoezda(sim, "п/п Razvorot - попытка развернуть поезд №" + std::to_string(t.Nomer) + " на скорости");
        return;
    }
    t.Napr = t.Napr == 0 ? 1 : 0;
    const unsigned gol = t.Sekz_Gol, hv = t.Sekz_Hv;
    const std::uint16_t do_gol = Slovo(DlinaSekz(sim, hv) - static_cast<long long>(t.Do_Konca_Hv));
    const std::uint16_t do_hv = Slovo(DlinaSekz(sim, gol) - static_cast<long long>(t.Do_Konca_Gol));
    t.Do_Konca_Gol = do_gol;
    t.Do_Konca_Hv = do_hv;
    t.Sekz_Gol = static_cast<std::uint16_t>(hv);
    t.Sekz_Hv = static_cast<std::uint16_t>(gol);
    t.Polog += t.Napr == 0 ? t.Dlina : -static_cast<int>(t.Dlina);

    // The direction bytes of the sections under the train, head to tail.
    unsigned s = t.Sekz_Gol;
    PerevernutNapr(sim, s);
    // Bounded by the number of sections: a long train may stand over many short ones.
    const std::size_t predel = sim.M.Kol_Sekz() + 1;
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
    t.Ves = static_cast<std::uint8_t>(t.Ves - e.Ves);

    TRec_Poezd& added = sim.M.Poezd.Add(std::move(nov));
    sim.S.graphs->Dob_setki_poezda();
    return &added;
}

TRec_Poezd* Scepka(Sim& sim, TRec_Poezd& vagony, TRec_Poezd& lokomotiv, int nomer, int st_otpr, int st_nazn) {
    TRec_Poezd& v = vagony;
    TRec_Poezd& e = lokomotiv;
    if (v.Vid != 6 || e.Vid != 5 || e.Dlina != kDlinaLokomotiva || v.Skor != 0 || e.Skor != 0) return nullptr;
    if (v.Sekz_Gol != v.Sekz_Hv || v.Do_Konca_Gol < kDlinaLokomotiva) return nullptr;
    TPoezd& list = sim.M.Poezd;
    const long long iv = list.IndexOf(&v), ie = list.IndexOf(&e);
    if (iv < 0 || ie < 0) return nullptr;

    // The train where it stood before its locomotive was cut off.
    auto nov = std::make_unique<TRec_Poezd>();
    TRec_Poezd& t = *nov;
    t.Vid = 1;
    t.Napr = v.Napr;
    t.Dlina = static_cast<std::uint16_t>(v.Dlina + kDlinaLokomotiva);
    t.Ves = static_cast<std::uint8_t>(std::min(255, v.Ves + e.Ves));
    t.Tip = v.Tip;
    t.Sekz_Gol = t.Sekz_Hv = v.Sekz_Gol;
    t.Do_Konca_Gol = static_cast<std::uint16_t>(v.Do_Konca_Gol - kDlinaLokomotiva);
    t.Do_Konca_Hv = v.Do_Konca_Hv;
    t.Polog = v.Polog + (v.Napr == 0 ? kDlinaLokomotiva : -kDlinaLokomotiva);
    t.Nomer = Slovo(nomer);
    t.St_Otpr = static_cast<std::uint8_t>(st_otpr);
    t.St_Nazn = static_cast<std::uint8_t>(st_nazn);
    t.Skor_Max = 222;
    t.Faza = e.Faza;
    t.Rejim = 2;
    Novyi_Mashinist(sim, t);

    // The engine's band goes while it is still an engine; both records leave
    // the list (the later one first, so that the other keeps its index).
    const unsigned sekcii_lok[2] = {e.Sekz_Gol, e.Sekz_Hv};
    const unsigned sekz = v.Sekz_Gol;
    sim.S.graphs->Ubr_setku_poezda(e);
    UdalitPoezd(sim.M, static_cast<std::size_t>(std::max(iv, ie)));
    UdalitPoezd(sim.M, static_cast<std::size_t>(std::min(iv, ie)));

    TRec_Poezd& added = list.Add(std::move(nov));
    // The section is occupied already (the cars stand on it): mode + 10
    // occupies it for the train without the double-occupation check.
    UstSostSekz(sim, static_cast<int>(sekz), 10 + (added.Napr == 0 ? kSekzZanChet : kSekzZanNechet));
    for (unsigned s : sekcii_lok)
        if (s != sekz) OsvobSekz(sim, s, nullptr);
    sim.S.graphs->Dob_setki_poezda();
    return &added;
}

}  // namespace railway
