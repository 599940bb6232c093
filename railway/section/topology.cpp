#include "railway/section/topology.h"

#include "railway/section/data_checks.h"
#include "railway/state/messages.h"

#include "railway/section/track_names.h"

#include <cstdio>
#include <string>

namespace railway {

namespace {

constexpr bool IsSwitch(unsigned sel) { return sel >= 1 && sel < kSelGroup; }
constexpr bool IsGroup(unsigned sel) { return sel >= kSelGroup && sel < kSelFlag; }
constexpr bool IsFlag(unsigned sel) { return sel >= kSelFlag && sel < kSelEnd; }

// The special-state byte of group or flag i; 0 for a byte that does not exist.
inline std::uint8_t Osob(const Model& m, unsigned i) { return i < m.Osob_Sost.size() ? m.Osob_Sost[i] : 0; }

// The switch stands reverse.  A number outside the switch list counts as
// normal (the model build rejects such data).
inline bool Reverse(const Model& m, unsigned n) {
    return m.Strel.Has(n) && m.Strel.GetItem(static_cast<long long>(n)).Polojenie != 0;
}

inline std::uint8_t LampSost(const Model& m, unsigned lamp) {
    return m.Lamp.Has(lamp) ? m.Lamp.GetItem(static_cast<long long>(lamp)).Sost : 0;
}

// Start of section s's record in Mas_Data; 0 when it has none.
inline std::size_t Record(const Model& m, unsigned s) {
    const std::size_t start = m.Data.Start(Block::Data_Sl_Sekz);
    if (s == 0 || s >= m.Kol_Sekz() || start == 0) return 0;
    return start + std::size_t{kSlSekzWords} * (s - 1);
}


// The fixed rules of the built-in section; 0 = no fixed answer.
std::uint16_t FixedNext(const Model& m, unsigned s, bool odd) {
    if (!odd && s >= 185 && s <= 192) {
        // The eight tracks of station 7 in their order across the station.
        static constexpr std::uint8_t kKod[8] = {8, 6, 4, 2, 1, 5, 3, 7};
        const std::uint8_t b1 = m.Osob_Sost[1], b2 = m.Osob_Sost[2];
        if (b1 == 0) return 195;
        if (b2 == 0) return 194;
        const std::uint8_t t = kKod[s - 185];
        if (t == b2) return 195;
        if (t == b1) return 194;
        return 0;
    }
    if (odd && s == 310) {
        if (m.Osob_Sost[7] == 1) return 311;
        if (m.Osob_Sost[7] == 3) return 314;
        return 0;
    }
    if (odd && ((s >= 304 && s <= 308) || s == 315 || s == 316) && m.Osob_Sost[6] == 0) return 310;
    return 0;
}

// Last index (exclusive) of block b: the start of the block that follows
// it in the file, or the end of the values.
std::size_t BlockEnd(const DataFile& d, Block b) {
    const std::size_t start = d.Start(b);
    std::size_t end = d.ValueCount;
    for (std::size_t c = 0; c < kBlockCount; ++c) {
        if (c == static_cast<std::size_t>(b)) continue;
        const std::size_t other = d.Nach[c];
        if (other >= start && other < end) end = other;
    }
    return end;
}

bool BlockError(Model& m, IDialogs& dialogs, Block b) {
    SoobNevernFormat(b, m, dialogs);
    return false;
}

}  // namespace

std::uint16_t SlSekz(const Model& m, unsigned s, unsigned k) {
    const std::size_t r = Record(m, s);
    return r ? m.Data.W(r + k) : 0;
}

std::uint16_t SledSekz(Sim& sim, unsigned s, int d) {
    const Model& m = sim.M;
    const std::size_t r = Record(m, s);
    if (r == 0) return 0;
    const bool odd = d == 1;
    const std::size_t kol = m.Kol_Sekz();
    if (m.Data.Tip_Uchastka == 1) {
        const std::uint16_t f = FixedNext(m, s, odd);
        if (f != 0) return f < kol ? f : 0;
    }
    const DataFile& D = m.Data;
    const unsigned sel = D.W(r + (odd ? kSlSelector1 : kSlSelector0));
    const std::uint16_t next = D.W(r + (odd ? kSlNext1 : kSlNext0));
    if (sel == 0) return next;
    if (IsGroup(sel)) {
        const unsigned i = sel - kSelGroup;
        const std::uint8_t kod = Osob(m, i);
        if (kod == 0) return 0;  // the group has no track chosen: no route through it
        const int stanz = Stanz_Put_Sekz(m, next, 1);
        const std::uint16_t t = Konv_Put_Sekz(m, stanz, kod);
        if (t == 0) {
            PauseAndShowError(sim, "Неверное положение группы стрелкок №" + std::to_string(i), "Программная ошибка!");
            return 0;
        }
        return t < kol ? t : 0;
    }
    const std::uint16_t side = D.W(r + (odd ? kSlSide1 : kSlSide0));
    if (IsFlag(sel)) return Osob(m, sel - kSelFlag) == 0 ? next : side;
    return Reverse(m, sel) ? side : next;
}

int DlinaSekz(const Model& m, unsigned s, const char** oshibka) {
    const std::size_t r = Record(m, s);
    if (r == 0) return 0;
    const DataFile& D = m.Data;
    unsigned metres = D.W(r + kSlLength);
    const unsigned side = D.W(r + kSlSideLength);
    if (side != 0) {
        const unsigned w0 = D.W(r + kSlSelector0), w3 = D.W(r + kSlSelector1);
        bool reverse;
        if (IsSwitch(w0)) {
            reverse = Reverse(m, w0);
        } else if (IsSwitch(w3)) {
            reverse = Reverse(m, w3);
        } else if (IsFlag(w3) || IsFlag(w0)) {
            // No switch but a flag: the flag chooses the branch, as it does
            // for the next section.
            reverse = Osob(m, (IsFlag(w3) ? w3 : w0) - kSelFlag) != 0;
        } else {
            if (oshibka) *oshibka = "H есть длина набок, но не указана стрелка";
            return 0;
        }
        if (reverse) metres = side;
    }
    if (metres == 0) {
        if (oshibka) *oshibka = "H длина равна нулю";
        return 0;
    }
    return static_cast<int>(metres) * 10;
}

int DlinaSekz(Sim& sim, unsigned s) {
    const char* oshibka = nullptr;
    const int d = DlinaSekz(sim.M, s, &oshibka);
    if (oshibka) PauseAndShowError(sim, "В data.dat у секции " + Hex4(s) + oshibka, "Ошибка!");
    return d;
}

std::uint16_t SvetoforSekz(const Sim& sim, unsigned s, int d) {
    return SlSekz(sim.M, s, d == 1 ? kSlSignal1 : kSlSignal0);
}

bool ProvSvetofor(Sim& sim, unsigned s, int mode, int d) {
    const Model& m = sim.M;
    const bool odd = d == 1;
    if (m.Data.Tip_Uchastka == 1 && !odd && Stanz_Put_Sekz(m, s, 1) == 7) {
        // The exits of station 7 towards its two stretches.
        const int t = Stanz_Put_Sekz(m, s, 2);
        return (LampSost(m, 307) == 3 && t == m.Osob_Sost[1]) || (LampSost(m, 311) == 3 && t == m.Osob_Sost[2]);
    }
    const std::uint16_t g = SvetoforSekz(sim, s, d);
    if (g == 0) return false;
    const std::uint8_t st = LampSost(m, g);
    const bool open = mode == 0 ? st == 3 : mode == 1 ? (st == 2 || st == 4) : false;
    if (!open) return false;
    // The switch behind the signal must be set for this section.
    return SledSekz(sim, SledSekz(sim, s, odd ? 1 : 0), odd ? 0 : 1) == s;
}

int SkorostSekz(Sim& sim, unsigned s, int kind) {
    const Model& m = sim.M;
    const std::size_t r = Record(m, s);
    if (r == 0) return 0;
    const DataFile& D = m.Data;
    const unsigned general = D.W(r + ((kind == 1 || kind == 3) ? kSlSpeedFreight : kSlSpeed));
    const unsigned sideKmh = D.W(r + kSlSpeedSide);
    const unsigned w0 = D.W(r + kSlSelector0), w3 = D.W(r + kSlSelector1);
    bool side;
    if (w0 == 0 && w3 == 0) {
        side = false;
    } else if (w0 < kSelGroup && w3 < kSelGroup) {
        side = Reverse(m, w0 != 0 ? w0 : w3);
    } else {
        // A group or flag in one direction: diverging when it leads elsewhere
        // than the straight next section; a switch by its position.
        side = false;
        if (w0 != 0) side = w0 < kSelGroup ? Reverse(m, w0) : SledSekz(sim, s, 0) != D.W(r + kSlNext0);
        if (!side && w3 != 0) side = w3 < kSelGroup ? Reverse(m, w3) : SledSekz(sim, s, 1) != D.W(r + kSlNext1);
    }
    return KmhToDms(side ? sideKmh : general);
}

int Stanz_Put_Sekz(const Model& m, unsigned s, int what) {
    const DataFile& d = m.Data;
    const std::size_t row = NaitiStrokuPut(d, [&](std::size_t r) {
        return d.W(r + kPutKategoriya) != kPutNoTrackRow && d.W(r + kPutSekz) == s;
    });
    return row == 0 ? 0 : d.W(row + (what == 1 ? kPutStanz : kPutKod));
}

bool ProvDannyeSekz(Model& m, IDialogs& dialogs) {
    const DataFile& d = m.Data;
    const std::size_t kolSekz = m.Kol_Sekz();
    const std::size_t kolStrel = m.Strel.Count();
    const std::size_t kolLamp = m.Lamp.Count();

    // [Data_Sl_Sekz]: a whole record for every section 1 .. Kol_Sekz - 1.
    if (kolSekz > 1) {
        const std::size_t start = d.Start(Block::Data_Sl_Sekz);
        if (start == 0 || start + kSlSekzWords * (kolSekz - 1) > BlockEnd(d, Block::Data_Sl_Sekz))
            return BlockError(m, dialogs, Block::Data_Sl_Sekz);
        auto sectionOk = [&](unsigned v) { return v < kolSekz; };
        auto selectorOk = [&](unsigned sel) {
            if (sel == 0) return true;
            if (IsSwitch(sel)) return sel < kolStrel;
            if (IsGroup(sel)) return sel - kSelGroup < m.Osob_Sost.size();
            if (IsFlag(sel)) return sel - kSelFlag < m.Osob_Sost.size();
            return false;  // no switch has such a number
        };
        for (unsigned s = 1; s < kolSekz; ++s) {
            const std::size_t r = start + std::size_t{kSlSekzWords} * (s - 1);
            for (unsigned dir = 0; dir < 2; ++dir) {
                const unsigned sel = d.W(r + 3 * dir);
                if (!selectorOk(sel) || !sectionOk(d.W(r + 3 * dir + 1)))
                    return BlockError(m, dialogs, Block::Data_Sl_Sekz);
                // The diverging next section is read for switches and flags only.
                if ((IsSwitch(sel) || IsFlag(sel)) && !sectionOk(d.W(r + 3 * dir + 2)))
                    return BlockError(m, dialogs, Block::Data_Sl_Sekz);
            }
            const unsigned g0 = d.W(r + kSlSignal0), g1 = d.W(r + kSlSignal1);
            if ((g0 != 0 && g0 >= kolLamp) || (g1 != 0 && g1 >= kolLamp))
                return BlockError(m, dialogs, Block::Data_Sl_Sekz);
        }
    }

    // [Data_Put]: rows of whole records, each naming an existing section,
    // and the end mark inside the block.
    const std::size_t putStart = d.Start(Block::Data_Put);
    if (putStart != 0) {
        const std::size_t end = BlockEnd(d, Block::Data_Put);
        std::size_t row = putStart;
        for (;; row += kPutWords) {
            if (row >= end) return BlockError(m, dialogs, Block::Data_Put);
            const std::uint16_t sekz = d.W(row);
            if (sekz == 0xFFFF) break;
            if (row + kPutWords > end || sekz >= kolSekz) return BlockError(m, dialogs, Block::Data_Put);
        }
    }
    return true;
}

}  // namespace railway
