#include "railway/interlocking/indication.h"

#include "railway/state/messages.h"

#include "railway/section/lookups.h"
#include "railway/section/topology.h"

#include <cstdio>
#include <optional>
#include <string>

namespace railway {

namespace {

constexpr std::uint16_t kEnd = 0xFFFF;


bool Svobodna(Sim& sim, int sekz) { return sim.M.Sekziya.GetItem(sekz).Sost == 0; }

// True while the highlight is on and the switch section's station is selected.
bool PodsvetStanzSekz(Sim& sim, int sekz) {
    if (sim.Podsvet_Vkl != 1 || sim.Nom_Vibr_Stanz == 0) return false;
    const std::optional<std::uint8_t> st = VichNomStanz(sim, static_cast<std::uint16_t>(sekz));
    return st && *st == sim.Nom_Vibr_Stanz;
}

struct Colors {
    std::uint8_t body, edgeBlack, edgeFon;
};
constexpr Colors kColors[4] = {
    {kPalDarkGrey, kPalGreyBlack, kPalGreyFon},
    {kPalRed, kPalRedBlack, kPalRedFon},
    {kPalYellow, kPalYellowBlack, kPalYellowFon},
    {kPalGreen, kPalGreenBlack, kPalGreenFon},
};

bool IsHalfTone(std::uint8_t p) {
    switch (p) {
        case kPalGreyBlack: case kPalGreyFon: case kPalYellowBlack: case kPalYellowFon:
        case kPalRedBlack: case kPalRedFon: case kPalGreenBlack: case kPalGreenFon: return true;
        default: return false;
    }
}
bool IsColourBlack(std::uint8_t p) {
    return p == kPalGreyBlack || p == kPalYellowBlack || p == kPalRedBlack || p == kPalGreenBlack;
}
bool IsColourFon(std::uint8_t p) {
    return p == kPalGreyFon || p == kPalYellowFon || p == kPalRedFon || p == kPalGreenFon;
}
bool KeepsOutline(std::uint8_t p) { return p == kPalBlack || p == kPalFon || p == kPalFonPol; }

void Paint(Raster& r, int x, int y, int s, int code) {
    const Colors& c = kColors[code];
    const std::uint8_t B = c.body;
    std::uint8_t E = c.edgeBlack;
    if (((s >= 1 && s <= 44) || s > 200) && r.At(x - 1, y) == kPalFon) E = c.edgeFon;

    if (s >= 100 && s <= 200) {
        for (int dy = 0; dy < s - 100; ++dy)
            for (int dx = 0; dx < 5; ++dx) {
                const std::uint8_t p = r.At(x + dx, y + dy);
                if (KeepsOutline(p) || IsColourFon(p)) continue;
                r.Set(x + dx, y + dy, IsColourBlack(p) ? E : B);
            }
        return;
    }
    int w, h;
    if (s <= 45) { w = s; h = 3; }
    else if (s <= 99) { w = s; h = 9; }
    else { w = 3; h = s - 200; }
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx) {
            if (!r.Inside(x + dx, y + dy)) continue;
            const std::uint8_t p = r.At(x + dx, y + dy);
            if (KeepsOutline(p)) continue;
            r.Set(x + dx, y + dy, IsHalfTone(p) ? E : B);
        }
    if (s >= 46 && s <= 99) {
        // Curved ends, written whatever was there.
        for (int side = 0; side < 2; ++side) {
            const int c1 = side == 0 ? x - 1 : x + s;
            const int c2 = side == 0 ? x - 2 : x + s + 1;
            const int c3 = side == 0 ? x - 3 : x + s + 2;
            for (int row = 1; row <= 7; ++row) r.Set(c1, y + row, B);
            for (int row = 2; row <= 6; ++row) r.Set(c2, y + row, B);
            r.Set(c2, y + 1, E);
            r.Set(c2, y + 7, E);
            for (int row = 3; row <= 5; ++row) r.Set(c3, y + row, E);
        }
    }
}

// Paints a blinking lamp for the phase: white in the on phase, else red for
// code 1 and dark for any other code.
void PaintMig(Sim& sim, int lamp, int code, bool on) { UstLamp(sim, lamp, on ? 2 : (code == 1 ? 1 : 0)); }

// The [Data_Put] row of a section: first lamp and lamp count; false if none.
bool PutLamps(const Sim& sim, int sekz, int& first, int& count) {
    const DataFile& d = sim.M.Data;
    const std::size_t start = d.Start(Block::Data_Put);
    if (start == 0) return false;
    for (std::size_t i = start; i < d.Mas_Data.size(); i += 7) {
        if (d.W(i) == kEnd) return false;
        if (d.W(i) == sekz) {
            first = d.W(i + 1);
            count = d.W(i + 2);
            return true;
        }
    }
    return false;
}

// The [Data_Sekz] lamp of a section; false if the section has none there.
bool SekzLamp(const Sim& sim, int sekz, int& lamp) {
    const DataFile& d = sim.M.Data;
    const std::size_t start = d.Start(Block::Data_Sekz);
    if (start == 0) return false;
    for (std::size_t i = start; i < d.Mas_Data.size(); i += 2) {
        if (d.W(i) == kEnd) return false;
        if (d.W(i) == sekz) {
            lamp = d.W(i + 1);
            return true;
        }
    }
    return false;
}

void RisGruppa(Sim& sim, const TRec_Gr_Str& g, int s, int mode, int c) {
    const bool pair = g.Vid >= 1 && g.Vid <= 3;
    const int members[3] = {g.s1, g.s2, pair ? 0 : g.s3};
    const int nMembers = pair ? 2 : 3;

    // Gate: which states of the group let it be drawn.
    auto othersFree = [&] {
        for (int i = 0; i < nMembers; ++i)
            if (members[i] != s && members[i] != 0 && !Svobodna(sim, members[i])) return false;
        return true;
    };
    auto allFree = [&] {
        for (int i = 0; i < nMembers; ++i)
            if (members[i] != 0 && !Svobodna(sim, members[i])) return false;
        return true;
    };
    switch (mode) {
        case 0:
            if (!othersFree()) return;
            if (PodsvetStanzSekz(sim, s)) c = 2;
            break;
        case 1: case 2: case 3: break;
        case 4:
            if (!othersFree()) return;
            break;
        case 5: case 6:
            if (!allFree()) return;
            break;
        default: return;
    }
    if (g.Vid < 1 || g.Vid > 6) return;

    int pos[3] = {0, 0, 0};
    for (int i = 0; i < nMembers; ++i) {
        const std::optional<std::uint8_t> str = VichNomStr(sim, static_cast<std::uint16_t>(members[i]));
        if (!str) {
            PauseAndShowError(sim, "В блоке Data_Gr_Str секция №" + Hex4(static_cast<unsigned>(members[i])) + "h не относится к стрелке",
                     "Ошибка данных");
            return;
        }
        pos[i] = sim.M.Strel.GetItem(*str).Polojenie != 0 ? 1 : 0;
    }
    const int p1 = pos[0], p2 = pos[1];
    auto ris = [&](int sekz, int code) { RisStrSekz(sim, sekz, code, 0); };
    switch (g.Vid) {
        case 1:
            ris(g.s1, c);
            ris(g.s2, c);
            break;
        case 2:
            if (p1 == 0 && p2 == 0) {
                ris(g.s1, c);
                ris(g.s2, c);
            } else if (p1 == 1 && p2 == 1) {
                ris(s, c);
                if (!Svobodna(sim, s) && PodsvetStanzSekz(sim, s)) ris(s == g.s1 ? g.s2 : g.s1, 0);
            } else if (p1 == 1) {
                ris(g.s1, c);
            } else {
                ris(g.s2, c);
            }
            break;
        case 3:
            ris(g.s1, c);
            if (p1 == 0) ris(g.s2, c);
            break;
        case 4:
            if (p2 == 0) ris(g.s1, c);
            ris(g.s2, c);
            ris(g.s3, c);
            break;
        case 5:
            if (p1 == 1 && p2 == 0) {
                ris(g.s1, c);
            } else if (p1 == 0 && p2 == 1) {
                ris(g.s2, c);
                ris(g.s3, c);
            } else {
                ris(g.s1, c);
                ris(g.s2, c);
                ris(g.s3, c);
            }
            break;
        case 6:
            ris(g.s1, c);
            if (p1 == 0) {
                ris(g.s2, c);
                if (p2 == 0) ris(g.s3, c);
            }
            break;
    }
}

bool GroupHolds(const TRec_Gr_Str& g, int s) {
    if (g.s1 == s || g.s2 == s) return true;
    return !(g.Vid >= 1 && g.Vid <= 3) && g.s3 == s;
}

}  // namespace

int MigLamp(const Sim& sim, int entry) {
    return sim.M.Data.W(Block::Data_Mig_Lamp, static_cast<std::size_t>(entry));
}

void UstLamp(Sim& sim, int lamp, int code) {
    if (!sim.M.Lamp.Has(lamp)) return;
    sim.M.Lamp.GetItem(lamp).Sost = static_cast<std::uint8_t>(code);
    if (code < 0 || code > 3) return;
    if (static_cast<std::size_t>(lamp) >= sim.M.Koord_Lamp.size()) return;
    const TKoord_Lamp& k = sim.M.Koord_Lamp[static_cast<std::size_t>(lamp)];
    if (k.x == 0 || k.y == 0 || k.shape == 0) return;
    Paint(sim.Scheme, k.x, k.y, k.shape, code);
}

void UstLampMig(Sim& sim, int lamp, int code) {
    const int n = static_cast<int>(sim.M.Mig_Sost.size());
    for (int i = 0; i < n; ++i) {
        if (MigLamp(sim, i) != lamp) continue;
        std::uint8_t& b = sim.M.Mig_Sost[static_cast<std::size_t>(i)];
        if ((b & 0x0F) == 0) break;
        b = static_cast<std::uint8_t>(((code & 0x0F) << 4) | 1);
        if (sim.Mig_Vkl != 1) PaintMig(sim, lamp, code, false);
        return;
    }
    UstLamp(sim, lamp, code);
}

bool ProvPereg(Sim& sim, int pereg, int mode) {
    const TRec_Peregon& p = sim.M.Pereg.GetItem(pereg);
    if (p.Sekz_Posl < p.Sekz_Perv) return true;
    for (int s = p.Sekz_Perv; s <= p.Sekz_Posl; ++s) {
        const TRec_Sekziya& r = sim.M.Sekziya.GetItem(s);
        bool match = false;
        switch (mode) {
            case 0: match = r.Sost == 1; break;
            case 1: match = r.Sost != 0; break;
            case 2:
            case 3:
                if (r.Sost == 1 && r.Napr == (mode == 2 ? 0 : 1)) {
                    const long long t = Find_Gol(sim.M, static_cast<std::uint16_t>(s), 0);
                    if (t >= 0) {
                        const int vid = sim.M.Poezd.GetItem(t).Vid;
                        match = vid == 2 || vid == 3;
                    }
                }
                break;
            default: break;
        }
        if (match) return false;
    }
    return true;
}

void UstNaprPereg(Sim& sim, int pereg, int code) {
    const TRec_Peregon& p = sim.M.Pereg.GetItem(pereg);
    const int lamp = p.Napr == 0 ? p.Lamp_Napr0 : p.Lamp_Napr1;
    if (lamp == 0) return;
    if ((code == 0 || code == 2) && !ProvPereg(sim, pereg, 0)) return;
    UstLamp(sim, lamp, code);
    UstLamp(sim, lamp + 1, code);
}

void RisStrSekz(Sim& sim, int sekz, int code, int highlight) {
    const TRec_Data_Str* d = DataStrSekz(sim.M, static_cast<std::uint16_t>(sekz));
    if (d == nullptr) return;
    if (highlight == 1 && sim.Podsvet_Vkl == 1 && sim.Nom_Vibr_Stanz != 0 && d->Stanz == sim.Nom_Vibr_Stanz)
        code = 2;
    for (std::uint16_t l : d->Lamp_Obsh) UstLampMig(sim, l, code);
    const bool plus = sim.M.Strel.GetItem(d->Nom_Strel).Polojenie == 0;
    for (std::uint16_t l : plus ? d->Lamp_Plus : d->Lamp_Minus) UstLampMig(sim, l, code);
}

void UstSostSekz(Sim& sim, int s, int mode) {
    if (s == 0) return;
    const int c = (mode == 0 || mode == 6) ? 0 : (mode == 4 || mode == 5 || mode == 14) ? 2 : 1;

    if (mode != 5 && mode != 6) {
        TRec_Sekziya& r = sim.M.Sekziya.GetItem(s);
        if ((mode == 1 || mode == 2) && r.Sost == 1)
            PauseAndShowError(sim, "Повторное замыкание секции №" + Hex4(static_cast<unsigned>(s)) + "h при поездном движении", "Ошибка");
        if (mode > 10) mode -= 10;
        switch (mode) {
            case 0: r = {0, 0, 0, 0}; break;
            case 1: r = {1, 1, 0, 1}; break;
            case 2: r = {1, 0, 0, 1}; break;
            case 3: r = {1, 0, 1, 1}; break;
            case 4: r = {2, 0, 0, 0}; break;
            default: break;
        }

        int lamp = 0;
        if (SekzLamp(sim, s, lamp)) {
            // Lamp 0 marks a section that is shown by no lamp.
            if (lamp != 0) UstLampMig(sim, lamp, c);
            return;
        }

        int first = 0, n = 0;
        if (PutLamps(sim, s, first, n)) {
            if (n == 0) return;
            for (int i = 0; i < n; ++i) {
                int code;
                switch (mode) {
                    case 0: code = 0; break;
                    case 1: code = (n > 1 && i == 0) ? 0 : 1; break;
                    case 2: code = (n > 1 && i == n - 1) ? 0 : 1; break;
                    case 3: code = 1; break;
                    default: code = 2; break;
                }
                UstLamp(sim, first + i, code);
            }
            return;
        }

        for (std::size_t k = 1; k < sim.M.Pereg.Count(); ++k) {
            const TRec_Peregon& p = sim.M.Pereg.GetItem(static_cast<long long>(k));
            if (s < p.Sekz_Perv || s > p.Sekz_Posl) continue;
            // A stretch whose first block lamp is 0 has no block lamps (lamp 0
            // is the first station's name plate).
            if (p.Lamp_Perv != 0) UstLamp(sim, p.Lamp_Perv + (s - p.Sekz_Perv), c);
            if (c != 2) {
                int ca = c;
                if (mode == 0 && p.Podsvet == 1) ca = 2;
                UstNaprPereg(sim, static_cast<int>(k), ca);
            }
            return;
        }
    }

    for (const TRec_Gr_Str& g : sim.M.Mas_Gr_Str) {
        if (!GroupHolds(g, s)) continue;
        RisGruppa(sim, g, s, mode, c);
        return;
    }
    RisStrSekz(sim, s, c, mode == 0 ? 1 : 0);
}

void PodsvetStanz(Sim& sim, int code, int setFlag) {
    const int st = sim.Nom_Vibr_Stanz;
    if (st == 0) return;
    if (setFlag == 1) sim.Podsvet_Vkl = code != 0 ? 1 : 0;
    if (sim.M.Stanz.Has(st)) {
        const std::vector<std::uint8_t> peregony = sim.M.Stanz.GetItem(st).Peregony;
        for (std::uint8_t k : peregony) {
            if (!sim.M.Pereg.Has(k)) continue;
            UstNaprPereg(sim, k, code);
            sim.M.Pereg.GetItem(k).Podsvet = code != 0 ? 1 : 0;
        }
    }
    const std::vector<TRec_Data_Str> strelki = sim.M.Mas_Data_Str;
    for (const TRec_Data_Str& d : strelki) {
        if (d.Stanz != st || !Svobodna(sim, d.Sekz)) continue;
        UstSostSekz(sim, d.Sekz, code != 0 ? kSekzPodsvetVkl : kSekzPodsvetVikl);
    }
    // A throat whose way to the tracks a special state picks (a switch group
    // byte) has no switch of its own: the free throat section's lamp stands
    // for the throat's switches and takes the highlight as theirs would.
    const std::size_t kol = sim.M.Kol_Sekz();
    for (std::size_t s = 1; s < kol; ++s) {
        const auto sekz = static_cast<unsigned>(s);
        if (DataStrSekz(sim.M, static_cast<std::uint16_t>(sekz)) != nullptr || !Svobodna(sim, static_cast<int>(sekz)))
            continue;
        bool gorlovina = false;
        for (unsigned sel : {kSlSelector0, kSlSelector1}) {
            const unsigned v = SlSekz(sim.M, sekz, sel);
            if (v < kSelGroup || v >= kSelFlag) continue;
            const unsigned put = SlSekz(sim.M, sekz, sel + 1);
            gorlovina = gorlovina || Stanz_Put_Sekz(sim.M, put, 1) == st;
        }
        int lamp = 0;
        if (gorlovina && SekzLamp(sim, static_cast<int>(sekz), lamp) && lamp != 0) UstLampMig(sim, lamp, code != 0 ? 2 : 0);
    }
}

void MiganieLamp(Sim& sim, int phase) {
    sim.Mig_Vkl = phase == 1 ? 1 : 0;
    const int n = static_cast<int>(sim.M.Mig_Sost.size());
    for (int i = 0; i < n; ++i) {
        const std::uint8_t b = sim.M.Mig_Sost[static_cast<std::size_t>(i)];
        if ((b & 0x0F) != 1) continue;
        PaintMig(sim, MigLamp(sim, i), b >> 4, phase == 1);
    }
}

void UstMiganie(Sim& sim, int entry, int start) {
    if (entry < 0 || static_cast<std::size_t>(entry) >= sim.M.Mig_Sost.size()) return;
    std::uint8_t& b = sim.M.Mig_Sost[static_cast<std::size_t>(entry)];
    const int lamp = MigLamp(sim, entry);
    if (start == 1) {
        // An entry that already blinks keeps the code it returns to: the
        // lamp's state now is only the blink's own white or off colour.
        const int sost = (b & 0x0F) != 0 ? (b >> 4) : (sim.M.Lamp.Has(lamp) ? sim.M.Lamp.GetItem(lamp).Sost : 0);
        b = static_cast<std::uint8_t>(((sost & 0x0F) << 4) | 1);
        PaintMig(sim, lamp, sost, sim.Mig_Vkl == 1);
        return;
    }
    // Stopping an entry that does not blink leaves its lamp as it is: its
    // remembered code is stale and would put the lamp out.
    if ((b & 0x0F) == 0) return;
    const int code = b >> 4;
    b = 0;
    UstLamp(sim, lamp, code);
}

}  // namespace railway
