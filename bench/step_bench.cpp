// Simulated steps per second: single passes of the step, and whole timer
// events at the highest speed-up (500 passes each).
#include "railway/state/sim.h"
#include "railway/step.h"
#include "railway/section/topology.h"
#include "test_section.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using railway::ManualTicks;
using railway::Sim;

// The simulation the steps run on: the small test section.
void Prepare(Sim& sim) {
    if (!railway::testing::LoadTestSection(sim)) throw std::runtime_error("the test section does not load");
}

void BM_StepPass(benchmark::State& state) {
    Sim sim;
    Prepare(sim);
    for (auto _ : state) railway::Takt(sim);
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StepPass);

void BM_TimerEventAtX500(benchmark::State& state) {
    Sim sim;
    Prepare(sim);
    ManualTicks ticks(0);
    sim.S.ticks = &ticks;
    railway::StartClock(sim);
    for (int i = 0; i < 499; ++i) railway::PaceFaster(sim);
    long long passes = 0;
    for (auto _ : state) {
        ticks.now += 100;
        passes += railway::Timer1Timer(sim);
    }
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TimerEventAtX500);

// The track look-ups of a train's look-ahead: from every section in both
// directions, next section, length, signal check and speed limit.
void BM_TrackLookAhead(benchmark::State& state) {
    Sim sim;
    Prepare(sim);
    const unsigned kol = static_cast<unsigned>(sim.M.Kol_Sekz());
    long long looks = 0;
    for (auto _ : state) {
        for (unsigned s = 1; s < kol; ++s)
            for (int d = 0; d < 2; ++d) {
                benchmark::DoNotOptimize(railway::SledSekz(sim, s, d));
                benchmark::DoNotOptimize(railway::DlinaSekz(sim, s));
                benchmark::DoNotOptimize(railway::ProvSvetofor(sim, s, 0, d));
                benchmark::DoNotOptimize(railway::SkorostSekz(sim, s, 2));
            }
        looks += 2 * (kol - 1);
    }
    state.counters["sections_per_s"] = benchmark::Counter(static_cast<double>(looks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TrackLookAhead);

}  // namespace
