#include "railway/section/lookups.h"

#include "railway/state/messages.h"

#include <cstdio>

namespace railway {

namespace {

void NotASwitchSection(Sim& sim, const char* routine, std::uint16_t sekz) {
    PauseAndShowError(sim, std::string("п/п ") + routine + " - секция " + Hex4(sekz) + "H не относится к стрелке",
                      "Ошибка!");
}

}  // namespace

const TRec_Data_Str* DataStrSekz(const Model& m, std::uint16_t sekz) {
    for (const TRec_Data_Str& d : m.Mas_Data_Str)
        if (d.Sekz == sekz) return &d;
    return nullptr;
}

std::optional<std::uint8_t> VichNomStr(Sim& sim, std::uint16_t sekz) {
    if (const TRec_Data_Str* d = DataStrSekz(sim.M, sekz)) return d->Nom_Strel;
    NotASwitchSection(sim, "Strel.VichNomStr", sekz);
    return std::nullopt;
}

std::optional<std::uint8_t> VichNomStanz(Sim& sim, std::uint16_t sekz) {
    if (const TRec_Data_Str* d = DataStrSekz(sim.M, sekz)) return d->Stanz;
    NotASwitchSection(sim, "Strel.VichNomStanz", sekz);
    return std::nullopt;
}

bool Est_Zadan_Otpr(const Model& m, std::uint8_t stanz, std::uint8_t napr, std::uint8_t put) {
    for (const TRec_Zadan_DSP& z : m.Zadan_DSP)
        if (z.Stanz == stanz && z.Napr == napr && z.Put == put && z.Chetnost == napr) return true;
    return false;
}

int Kol_Aktivnih(const Model& m, int flag) {
    const int top = flag == 0 ? 5 : 4;
    int n = 0;
    for (std::size_t i = 0; i < m.Poezd.Count(); ++i) {
        const int vid = m.Poezd.GetItem(static_cast<long long>(i)).Vid;
        if (vid >= 1 && vid <= top) ++n;
    }
    return n;
}

long long Find_Gol(const Model& m, std::uint16_t sekz, int mode) {
    for (std::size_t i = 0; i < m.Poezd.Count(); ++i) {
        const TRec_Poezd& p = m.Poezd.GetItem(static_cast<long long>(i));
        // A train that has left the line and waits to be freed is no longer there.
        if (p.Vid == kVidUdalen || p.Sekz_Gol != sekz) continue;
        // Only the first record with its head on the section is considered.
        if (mode == 0 && p.Vid >= 1 && p.Vid <= 5) return static_cast<long long>(i);
        if (mode == 1 && p.Vid > 5) return static_cast<long long>(i);
        return -1;
    }
    return -1;
}

std::optional<std::size_t> Find_index_nom_poezd(Sim& sim, std::uint16_t nomer, bool tolko_poezda) {
    const TPoezd& list = sim.M.Poezd;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const TRec_Poezd& p = list.GetItem(static_cast<long long>(i));
        const bool vid = tolko_poezda ? p.Vid >= 1 && p.Vid <= 5 : p.Vid != 0 && p.Vid != kVidUdalen;
        if (vid && p.Nomer == nomer) return i;
    }
    sim.S.pause->Pause();
    BoxRequest box;
    box.text = "п/п Poezd.Find_index_nom_poezd - не найден номер поезда " + std::to_string(nomer);
    box.buttons = BoxButtons::Ok;
    box.standardErrorDialog = true;
    sim.S.dialogs->Show(box);
    return std::nullopt;
}

}  // namespace railway
