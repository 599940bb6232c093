// The built-in section through a whole day: the plan's trains from
// midnight to midnight with the scripted dispatcher of the tests setting
// the routes at the remote stations and giving the duty officers their
// tasks, every step of the program in its order (automation, terminals,
// queues, the reports).  Reported: simulated steps per second and the
// wall-clock seconds one simulated day takes; one core.
#include "railway/load.h"
#include "railway/sim.h"
#include "railway/step.h"

#include "scripted_dispatcher.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr long long kShagovVSutkah = 24LL * 3600 * 10;

void BM_ScriptedDispatcherDay(benchmark::State& state) {
    long long shagov = 0, vyshlo = 0;
    double sekund = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto sim = std::make_unique<railway::Sim>();
        auto d = std::make_unique<railway::testing::Dispetcher>(*sim);
        if (!railway::LoadSectionFile(*sim, std::string(MOLK_BINARY_DIR) + "/run")) {
            state.SkipWithError("build/run/data.dat does not load");
            return;
        }
        railway::UstVremya(sim->Clock, 0, 0, 0, 0);
        railway::StartClock(*sim);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (long long i = 0; i < kShagovVSutkah; ++i) d->Shag();
        sekund += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        shagov += kShagovVSutkah;
        vyshlo += static_cast<long long>(d->Ushedshie().size());
        benchmark::DoNotOptimize(sim->M.Poezd.Count());
    }
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(shagov), benchmark::Counter::kIsRate);
    state.counters["s_per_day"] = sekund / static_cast<double>(state.iterations());
    state.counters["trains_done_per_day"] = static_cast<double>(vyshlo) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScriptedDispatcherDay)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
