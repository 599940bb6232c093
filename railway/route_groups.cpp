// The switch group of a throat turned to the track a route leaves from.
#include "railway/interlocking.h"
#include "railway/topology.h"

namespace railway {

void SetThroatGroup(Sim& sim, const MarshRec& r) {
    const int d = NaprMarsh(MarshWord(sim, r, kMarshOt));
    const unsigned start = MarshWord(sim, r, kMarshNach);
    const int code = Stanz_Put_Sekz(sim, start, 2);
    if (code <= 0 || code > 255) return;
    const unsigned first = SledSekz(sim, start, d);
    if (first == 0) return;
    // The selector of the first section that leads back towards the start.
    const unsigned sel = SlSekz(sim.M, first, d == 1 ? kSlSelector0 : kSlSelector1);
    if (sel < kSelGroup || sel >= kSelFlag) return;
    // The group names tracks of the station of its reference track.
    const unsigned ref = SlSekz(sim.M, first, d == 1 ? kSlNext0 : kSlNext1);
    if (Stanz_Put_Sekz(sim, ref, 1) != Stanz_Put_Sekz(sim, start, 1)) return;
    const unsigned byte = sel - kSelGroup;
    if (byte >= sim.M.Osob_Sost.size()) return;
    sim.M.Osob_Sost[byte] = static_cast<std::uint8_t>(code);
}

}  // namespace railway
