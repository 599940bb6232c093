// The built-in section through a whole day and a whole month: the plan's
// trains from midnight with the scripted dispatcher of the tests setting
// the routes at the remote stations and giving the duty officers their
// tasks, every step of the program in its order (automation, terminals,
// queues, the reports), the steps going on under the boxes as long as the
// dispatcher reads them.  The day runs as the tests' day used to, with
// random formation off; the month with the settings the program starts
// with.  Reported: simulated steps per second and the wall-clock seconds
// one simulated day (one simulated month of 30 days) takes; one core.
#include "railway/load.h"
#include "railway/state/sim.h"
#include "railway/step.h"

#include "scripted_dispatcher.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr int kSekundVSutkah = 24 * 3600;

// Runs `dnei` simulated days from midnight with the scripted dispatcher;
// the wall-clock seconds per run in s_per_run.
void Dni(benchmark::State& state, int dnei, bool nastroiki_programmy, const char* s_per_run) {
    long long shagov = 0, vyshlo = 0;
    double sekund = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto sim = std::make_unique<railway::Sim>();
        auto d = std::make_unique<railway::testing::Dispetcher>(*sim);
        if (nastroiki_programmy) sim->Nastroiki = railway::kNastroikiProgrammy;
        if (!railway::LoadSectionFile(*sim, std::string(MOLK_BINARY_DIR) + "/run")) {
            state.SkipWithError("build/run/data.dat does not load");
            return;
        }
        railway::UstVremya(sim->Clock, 0, 0, 0, 0);
        railway::StartClock(*sim);
        const unsigned long long bylo = sim->Clock.Prohodov;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        while (d->sekund < dnei * kSekundVSutkah) d->Shag();
        sekund += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        shagov += static_cast<long long>(sim->Clock.Prohodov - bylo);
        for (const auto& p : d->Ushedshie()) vyshlo += p.vyshel;
        benchmark::DoNotOptimize(sim->M.Poezd.Count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(shagov), benchmark::Counter::kIsRate);
    state.counters[s_per_run] = sekund / n;
    state.counters["trains_left_per_day"] = static_cast<double>(vyshlo) / n / dnei;
}

void BM_ScriptedDispatcherDay(benchmark::State& state) { Dni(state, 1, false, "s_per_day"); }
BENCHMARK(BM_ScriptedDispatcherDay)->Unit(benchmark::kSecond)->Iterations(3);

void BM_ScriptedDispatcherMonth(benchmark::State& state) { Dni(state, 30, true, "s_per_month"); }
BENCHMARK(BM_ScriptedDispatcherMonth)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
