// Simulated steps per second: single passes of the step, and whole timer
// events at the highest speed-up (500 passes each).
#include "railway/sim.h"
#include "railway/step.h"

#include <benchmark/benchmark.h>

namespace {

using railway::ManualTicks;
using railway::Sim;

// The simulation the steps run on.
void Prepare(Sim& sim) { (void)sim; }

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

}  // namespace
