// Speed of the driver model and of the timetable look-ups: one second of
// speed control of a train running at a closed block, the longest braking
// distance, the stop-time look-up and the ten-minute plan check.
#include "railway/trains/dynamics.h"
#include "railway/timetable/plan.h"
#include "railway/timetable/timetable.h"

#include "test_section.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace railway {
namespace {

// Gives null when the section does not load, so a caller must test the pointer and leave through
// SkipWithError before its timing loop.
std::unique_ptr<Sim> TestSection() {
    auto sim = std::make_unique<Sim>();
    if (!testing::LoadTestSection(*sim)) return nullptr;
    return sim;
}

// The fixed starting state for the speed control; fields not set here keep what TRec_Poezd is
// constructed with.
TRec_Poezd Train() {
    TRec_Poezd t;
    t.Vid = 1;
    t.Napr = 1;
    t.Nomer = 2001;
    t.Sekz_Gol = 8;
    t.Sekz_Hv = 7;
    t.Do_Konca_Gol = 150;
    t.Dlina = 5000;
    t.Skor = 100;
    t.Uskor = 10;
    t.Skor_Max = 222;
    t.Zapas_Par = 10;
    t.Uskor_Max = 3;
    t.Shag_Uskor = 2;
    t.Torm_Max = 2;
    t.Shag_Torm = 2;
    t.Zapas_Torm = 20;
    return t;
}

void BM_UpravlenieSkorostyu(benchmark::State& state) {
    auto sim = TestSection();
    if (!sim) {
        state.SkipWithError("test section not loaded");
        return;
    }
    const TRec_Poezd start = Train();
    for (auto _ : state) {
        // A fresh copy each pass, so that nothing the speed control does to t carries over to the
        // next one; the copy is part of the measured time.
        TRec_Poezd t = start;
        // z feeds the call below, so the two are timed together.
        const int z = Vich_Svob_Blok(*sim, t, t.Sekz_Gol);
        benchmark::DoNotOptimize(UpravlenieSkorostyu(*sim, t, z));
        benchmark::DoNotOptimize(t.Uskor);
    }
}
BENCHMARK(BM_UpravlenieSkorostyu);

void BM_Vich_Tormoz_Put_FromNoLimit(benchmark::State& state) {
    int p = 555;
    for (auto _ : state) {
        // Makes the compiler treat p as possibly changed, so the call cannot be folded to a
        // constant or moved out of the loop.
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(Vich_Tormoz_Put(2, 2, p, 0));
    }
}
BENCHMARK(BM_Vich_Tormoz_Put_FromNoLimit);

void BM_Vremya_Stoyanki(benchmark::State& state) {
    auto sim = TestSection();
    if (!sim) {
        state.SkipWithError("test section not loaded");
        return;
    }
    sim->Clock.Chas = 10;
    for (auto _ : state) benchmark::DoNotOptimize(Vremya_Stoyanki(*sim, 2, 2, 602, 0));
}
BENCHMARK(BM_Vremya_Stoyanki);

// Stands in for the real queues: it reports 0 for every Kol_Zatora call and only counts the trains
// handed over, so nothing piles up between passes.
class NullQueues final : public IPlanOcheredi {
public:
    int n = 0;
    int Kol_Zatora(std::size_t) override { return 0; }
    void Dob_Poezd(std::size_t, std::uint16_t, std::uint16_t, std::uint16_t, std::uint8_t, std::uint8_t,
                   std::uint8_t) override {
        ++n;
    }
};

void BM_Prov_Plan_Form(benchmark::State& state) {
    auto sim = TestSection();
    if (!sim) {
        state.SkipWithError("test section not loaded");
        return;
    }
    // The loop runs no simulation step, so the clock stays here and each pass checks the plan for
    // the same moment.
    sim->Clock.Chas = 7;
    sim->Clock.Min = 50;
    sim->Clock.Desyat_Sek = 1;
    NullQueues q;
    for (auto _ : state) Prov_Plan_Form(*sim, q);
    benchmark::DoNotOptimize(q.n);
}
BENCHMARK(BM_Prov_Plan_Form);

}  // namespace
}  // namespace railway
