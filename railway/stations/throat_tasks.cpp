// The station automation of the built-in section: the throat tasks carried
// out with each throat's fixed sections, lamps and special-state bytes.
#include "railway/stations/throat_tasks.h"

#include "railway/stations/automation.h"
#include "railway/interlocking/indication.h"
#include "railway/stations/reception_departure.h"

#include <cstdint>

namespace railway {

namespace {

bool Svobodna(const Sim& sim, int s) { return sim.M.Sekziya.Has(s) && sim.M.Sekziya.GetItem(s).Sost == 0; }

void Bait(Sim& sim, int i, int v) { sim.M.Osob_Sost[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v); }
int Bait(const Sim& sim, int i) { return sim.M.Osob_Sost[static_cast<std::size_t>(i)]; }

const TRec_Zadan_DSP* Slot(const Sim& sim, int i) {
    return sim.M.Zadan_DSP.Has(i) ? &sim.M.Zadan_DSP.GetItem(i) : nullptr;
}
// The slot holds a task of the parity.
bool Zadanie(const Sim& sim, int i, int chetnost) {
    const TRec_Zadan_DSP* z = Slot(sim, i);
    return z && z->Put != 0 && z->Chetnost == chetnost;
}

// The reception of a slot's task through its throat (the table of the
// built-in section's throats).
struct Priem {
    int a, b, g, pereg, svetofor;
};
bool Prinyat(Sim& sim, int slot, const Priem& p) {
    return Vip_Zadan_DSP_priem(sim, slot, p.a, p.b, p.g, p.pereg, p.svetofor);
}

// A throat with one reception parity and one departure parity.
void Gorlovina(Sim& sim, int slot, const Priem& p, int chetnost_priema) {
    if (Zadanie(sim, slot, chetnost_priema)) Prinyat(sim, slot, p);
    if (Zadanie(sim, slot, 1 - chetnost_priema)) Vip_Zadan_DSP_otpr(sim, slot);
}

// Нижневартовск-I towards stretch 1: the short tracks over section 9, the
// long tracks (codes above 100) over track I and the joint 16.
void NijnevartovskI(Sim& sim) {
    const TRec_Zadan_DSP* z = Slot(sim, kSlotNV);
    if (!z || z->Put == 0) return;
    const bool dlinnyi = z->Put > 100;
    if (z->Chetnost == 0) {
        if (!dlinnyi) {
            Prinyat(sim, kSlotNV, {9, 8, 0, 1, 270});
        } else if (Svobodna(sim, 9)) {
            Bait(sim, 0, 1);
            if (Svobodna(sim, 1) && Prinyat(sim, kSlotNV, {16, 8, 9, 1, 270})) {
                UstSostSekz(sim, 1, kSekzZamknuta);
                UstSostSekz(sim, 9, kSekzZamknuta);
                Bait(sim, 8, 1);
                UstLamp(sim, 608, 3);
            }
        }
    } else {
        if (!dlinnyi) {
            Vip_Zadan_DSP_otpr(sim, kSlotNV);
        } else if (Svobodna(sim, 1) && Svobodna(sim, 9)) {
            Bait(sim, 0, 1);
            if (Vip_Zadan_DSP_otpr(sim, kSlotNV)) {
                UstSostSekz(sim, 1, kSekzZamknuta);
                UstSostSekz(sim, 9, kSekzZamknuta);
                Bait(sim, 8, 1);
                UstLamp(sim, 271, 3);
            }
        }
    }
}

// Ульт-Ягун's two exits towards Нижневартовск (byte 1, section 194) and
// Ингуягун (byte 2, section 195) must not cross: byte 1's track lies left
// of byte 2's across the station.
void UltYagunVyhod(Sim& sim, int slot) {
    const TRec_Zadan_DSP* z = Slot(sim, slot);
    if (!z || z->Put == 0) return;
    const bool priem = z->Chetnost == 1;
    const int poz = Poryadok_Puti(z->Put);
    bool srazu;
    if (slot == kSlotUYNijn)
        srazu = priem ? poz < Poryadok_Puti(Bait(sim, 2)) : Bait(sim, 2) == 0 || poz < Poryadok_Puti(Bait(sim, 2));
    else
        srazu = priem ? Poryadok_Puti(Bait(sim, 1)) < poz : Bait(sim, 1) == 0 || Poryadok_Puti(Bait(sim, 1)) < poz;
    if (!srazu) {
        // The other exit is turned out of the way, while it is free.
        if (slot == kSlotUYNijn) {
            if (!Svobodna(sim, 195)) return;
            Bait(sim, 2, Put_po_Poryadku(poz + 1));
        } else {
            if (!Svobodna(sim, 194)) return;
            Bait(sim, 1, Put_po_Poryadku(poz - 1));
        }
    }
    if (priem) {
        if (slot == kSlotUYNijn)
            Prinyat(sim, slot, {194, 183, 1, 6, 308});
        else
            Prinyat(sim, slot, {195, 184, 2, 12, 312});
    } else {
        Vip_Zadan_DSP_otpr(sim, slot);
    }
}

// Сургут's entry over 311: only while the throat section 310 is free.
void SurgutPriem(Sim& sim) {
    const TRec_Zadan_DSP* z = Slot(sim, kSlotSurgut1);
    if (!z || z->Put == 0 || z->Chetnost != 0 || !Svobodna(sim, 310)) return;
    Bait(sim, 7, 1);
    const bool cherez313 = z->Put == 102 || (z->Put >= 107 && z->Put <= 117);
    if (cherez313) {
        if (!Svobodna(sim, 313)) return;
        Bait(sim, 6, 0);
    }
    Prinyat(sim, kSlotSurgut1, {310, 310, 5, 0, 611});
}

}  // namespace

void Avto_DSP(Sim& sim) {
    // Нижневартовск-I: the two dead ends and the throat towards stretch 1.
    if (Zadanie(sim, kSlotNVTupik19, 1)) Prinyat(sim, kSlotNVTupik19, {14, 14, 10, 0, 605});
    if (Zadanie(sim, kSlotNVTupik15, 1) && Svobodna(sim, 16)) {
        Bait(sim, 9, 104);
        Prinyat(sim, kSlotNVTupik15, {16, 16, 8, 0, 607});
    }
    NijnevartovskI(sim);
    // Мегион and Лангепас.
    Gorlovina(sim, kSlotMegion0, {50, 71, kGruppaMegion0, 2, 288}, 1);
    Gorlovina(sim, kSlotMegion1, {51, 78, kGruppaMegion1, 3, 289}, 0);
    Gorlovina(sim, kSlotLangepas0, {112, 111, kGruppaLangepas0, 4, 298}, 1);
    Gorlovina(sim, kSlotLangepas1, {128, 136, kGruppaLangepas1, 5, 299}, 0);
    Manevry_Langepas(sim);  // the shunting engine of Лангепас
    // Ульт-Ягун.
    UltYagunVyhod(sim, kSlotUYNijn);
    UltYagunVyhod(sim, kSlotUYNoyab);
    Gorlovina(sim, kSlotUYSurgut, {204, 193, 3, 7, 309}, 0);
    // Сургут.
    Gorlovina(sim, kSlotSurgut0, {309, 300, 4, 11, 344}, 1);
    SurgutPriem(sim);
    Processy_Ingyagun(sim);  // the passing loop Ингуягун and station 14
}

}  // namespace railway
