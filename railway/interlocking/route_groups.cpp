// The switch group of a throat turned to the track a route leaves from.
#include "railway/interlocking/interlocking.h"
#include "railway/section/topology.h"

namespace railway {

std::optional<GroupTurn> ThroatGroupTurn(Sim& sim, const MarshRec& r) {
    const int d = NaprMarsh(MarshWord(sim, r, kMarshOt));
    const unsigned start = MarshWord(sim, r, kMarshNach);
    const int code = Stanz_Put_Sekz(sim, start, 2);
    if (code <= 0 || code > 255) return std::nullopt;
    const unsigned first = SledSekz(sim, start, d);
    if (first == 0) return std::nullopt;
    // The selector of the first section that leads back towards the start.
    const unsigned sel = SlSekz(sim.M, first, d == 1 ? kSlSelector0 : kSlSelector1);
    if (sel < kSelGroup || sel >= kSelFlag) return std::nullopt;
    // The group names tracks of the station of its reference track.
    const unsigned ref = SlSekz(sim.M, first, d == 1 ? kSlNext0 : kSlNext1);
    if (Stanz_Put_Sekz(sim, ref, 1) != Stanz_Put_Sekz(sim, start, 1)) return std::nullopt;
    const unsigned byte = sel - kSelGroup;
    if (byte >= sim.M.Osob_Sost.size() || sim.M.Osob_Sost[byte] == code) return std::nullopt;
    return GroupTurn{byte, static_cast<std::uint8_t>(code)};
}

bool SpecialStateInUse(const Sim& sim, unsigned byte) {
    const Model& m = sim.M;
    for (std::size_t s = 1; s < m.Kol_Sekz() && m.Sekziya.Has(static_cast<long long>(s)); ++s) {
        if (m.Sekziya.GetItem(static_cast<long long>(s)).Sost == 0) continue;
        for (unsigned k : {kSlSelector0, kSlSelector1}) {
            const unsigned sel = SlSekz(m, static_cast<unsigned>(s), k);
            if (sel == kSelGroup + byte || sel == kSelFlag + byte) return true;
        }
    }
    return false;
}

}  // namespace railway
