// Speed of the saved state on the built-in section after six simulated
// hours (trains on the line and queued): the snapshot that every simulated
// second makes (up to 50 a real second at x 500), and the reader with its
// checks.
#include "railway/load.h"
#include "railway/savefile/save.h"
#include "railway/step.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

std::unique_ptr<railway::Sim> SixHours() {
    auto sim = std::make_unique<railway::Sim>();
    static railway::NullDialogs dialogs;
    sim->S.dialogs = &dialogs;
    sim->CheckBox_Dokl = false;
    if (!railway::LoadSectionFile(*sim, std::string(MOLK_BINARY_DIR) + "/run")) throw std::runtime_error("data.dat");
    railway::StartClock(*sim);
    for (long i = 0; i < 6L * 3600 * 10; ++i) railway::Takt(*sim);
    return sim;
}

void BM_Snapshot(benchmark::State& state) {
    auto sim = SixHours();
    for (auto _ : state) {
        railway::Sohr_Sost(*sim, false);
        benchmark::DoNotOptimize(sim->Sohr.Sohr_Potok.data());
    }
    state.counters["bytes"] = static_cast<double>(sim->Sohr.Sohr_Potok.size());
    state.counters["trains"] = static_cast<double>(sim->M.Poezd.Count());
    state.counters["snapshots_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Snapshot);

void BM_ReadSave(benchmark::State& state) {
    auto sim = SixHours();
    const std::string bytes = *railway::SostavitSohr(*sim);
    for (auto _ : state) {
        railway::SohrObraz img;
        benchmark::DoNotOptimize(railway::RazobratSohr(*sim, bytes, img));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadSave);

}  // namespace
