// A busy line: simulated steps per second with 48 trains of all kinds
// running round a long ring of block sections behind one another.
//
// The ring is added to the small test section: 160 sections without
// signals (automatic block by occupancy), some of them limited to 60 km/h,
// so that the trains keep running for as long as the benchmark lasts.  One
// ring has sections of 1 to 2 km only; the other has short sections of
// 400 m between the long ones, one or two at a time, which a block takes in
// with the long section they lead to.  The counters show the trains moving
// at the end and the error pauses (an overspeed would pause), which must be
// 0.
#include "busy_ring.h"
#include "railway/step.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using busy::kKolca;
using busy::Kolco;
using railway::Sim;

// Argument: 0 the ring of long sections, 1 the ring with short ones.
void BM_BusyLineStep(benchmark::State& state) {
    const Kolco& k = kKolca[state.range(0)];
    Sim sim;
    if (!railway::LoadSectionText(sim, railway::testing::Utf8ToCp866(busy::TekstSKolcom(k))))
        throw std::runtime_error("the ring section does not load");
    railway::UstVremya(sim.Clock, 8, 0, 0, 0);
    railway::StartClock(sim);
    busy::PostavitPoezda(sim, k);
    // Ten simulated minutes first, so that every train is under way.
    for (int i = 0; i < 6000; ++i) railway::Takt(sim);
    for (auto _ : state) railway::Takt(sim);
    int dvijutsya = 0;
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i)
        if (sim.M.Poezd.GetItem(static_cast<long long>(i)).Skor > 0) ++dvijutsya;
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["trains"] = static_cast<double>(sim.M.Poezd.Count());
    state.counters["moving_at_end"] = dvijutsya;
    state.counters["error_pauses"] = sim.S.defaultPause.count;
}
BENCHMARK(BM_BusyLineStep)->Arg(0)->Arg(1)->MinTime(2.0);

}  // namespace
