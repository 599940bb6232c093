// The speed charts' cost in the train step: simulated steps per second of
// the busy line (48 trains) with the speed charts drawing every train's
// pixels and information line, against the same line without them.  At
// x 500 the step must reach 5,000 steps a second with room to spare.
#include "busy_ring.h"
#include "console/fonts.h"
#include "graphs/speed_charts.h"
#include "railway/step.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

// Argument: 0 without graphs, 1 with the speed charts.
void BM_BusyLineWithSpeedCharts(benchmark::State& state) {
    const busy::Kolco& k = busy::kKolca[0];
    railway::Sim sim;
    if (!railway::LoadSectionText(sim, railway::testing::Utf8ToCp866(busy::TekstSKolcom(k))))
        throw std::runtime_error("the ring section does not load");
    railway::UstVremya(sim.Clock, 8, 0, 0, 0);
    railway::StartClock(sim);
    busy::PostavitPoezda(sim, k);
    QTemporaryDir dir;
    std::unique_ptr<graphs::TForm_Speed> speed;
    railway::TrainGraphsFanout fan;
    if (state.range(0) == 1) {
        speed = std::make_unique<graphs::TForm_Speed>(sim, graphs::EkranGrafikov{});
        speed->FormCreate(dir.path());
        fan.graphs.push_back(speed.get());
    }
    sim.S.graphs = &fan;
    for (int i = 0; i < 6000; ++i) railway::Takt(sim);
    for (auto _ : state) railway::Takt(sim);
    state.counters["steps_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bands"] = speed ? (speed->Kartinka().height() - graphs::kVisotaShapki) / graphs::kVisotaPolosi : 0;
}
BENCHMARK(BM_BusyLineWithSpeedCharts)->Arg(0)->Arg(1)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    console::InstallFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
