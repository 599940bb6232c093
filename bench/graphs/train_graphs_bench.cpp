// What the executed and normative graphs cost the simulation: one simulated
// hour of a busy line stepped with the graph windows connected, against the
// same hour with no graphs.  The line is the small test section with a ring
// of 160 block sections added, every eighth of them a station track of one
// of its three stations, and 48 trains of all kinds running round it: every
// train passes a station track every few minutes, so its thread gets a leg,
// a crossing, a tick, a minute digit and, at the even station, its number
// along the leg.  The windows are not shown: the cost measured is the
// drawing into the pictures, which the windows copy to the screen at screen
// pace only.
#include "busy_ring.h"
#include "graphs/form_gdp.h"
#include "graphs/form_gid.h"
#include "graphs/graphs_connection.h"
#include "railway/state/sim.h"
#include "railway/step.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using busy::kKolco;
using busy::kPervaya;
using railway::Sim;

constexpr int kShagovVChas = 36000;
const busy::Kolco& kDlinnoe = busy::kKolca[0];  // the ring of long sections

bool Put(int i) { return i % 8 == 4; }            // every eighth section a station track
int StanciyaPuti(int i) { return 1 + (i / 8) % 3; }

// The ring without speed limits, its station tracks as rows of [Data_Put]
// after their stations' own tracks.
std::string Tekst() {
    std::string text = busy::TekstSKolcom(kDlinnoe, false);
    auto zamenit = [&](const std::string& old, const std::string& now) {
        const std::size_t at = text.find(old);
        if (at == std::string::npos) throw std::runtime_error("not in the test section: " + old);
        text.replace(at, old.size(), now);
    };
    // The ring's station tracks, each with its station's other tracks.
    std::string rows[4];
    for (int i = 0; i < kKolco; ++i)
        if (Put(i))
            rows[StanciyaPuti(i)] += std::to_string(kPervaya + i) + ", 0, 0, " + std::to_string(StanciyaPuti(i)) +
                                     ", " + std::to_string(10 + i / 8) + ", 3, 0\n";
    zamenit(" 3,  0, 0, 1, 3, 0, 0    ; track 3 (engines; shown by its one lamp, see above)\n",
            " 3,  0, 0, 1, 3, 0, 0\n" + rows[1]);
    zamenit("12, 64, 2, 2, 2, 3, 0    ; track 2\n", "12, 64, 2, 2, 2, 3, 0\n" + rows[2]);
    zamenit("19, 80, 2, 3, 2, 2, 0    ; track 2 (passenger)\n", "19, 80, 2, 3, 2, 2, 0\n" + rows[3]);
    return text;
}

// The line at 08:00 with its trains under way after ten simulated minutes.
void Prigotovit(Sim& sim) {
    if (!railway::LoadSectionText(sim, railway::testing::Utf8ToCp866(Tekst())))
        throw std::runtime_error("the ring section does not load");
    sim.CheckBox_Dokl = false;
    railway::UstVremya(sim.Clock, 8, 0, 0, 0);
    railway::StartClock(sim);
    busy::PostavitPoezda(sim, kDlinnoe, Put);
    for (int i = 0; i < 6000; ++i) railway::Takt(sim);
}

// Argument 1: the graph windows connected; 0: none.
void BM_SimulatedHour(benchmark::State& state) {
    const bool grafiki = state.range(0) == 1;
    const auto papka = std::filesystem::temp_directory_path() / "molk_graphs_bench";
    std::filesystem::create_directories(papka);
    long long nitki = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto sim = std::make_unique<Sim>();
        std::unique_ptr<graphs::TForm_GID> gid;
        std::unique_ptr<graphs::TForm_GDP> gdp;
        std::unique_ptr<graphs::SvyazGrafikov> svyaz;
        if (grafiki) {
            gid = std::make_unique<graphs::TForm_GID>(*sim, papka);
            gdp = std::make_unique<graphs::TForm_GDP>(*sim, *gid, papka);
            svyaz = std::make_unique<graphs::SvyazGrafikov>(*gid, *gdp);
        }
        Prigotovit(*sim);
        if (grafiki) {
            // The geometry of the ring's rows is read at the windows' creation.
            gid = std::make_unique<graphs::TForm_GID>(*sim, papka);
            gdp = std::make_unique<graphs::TForm_GDP>(*sim, *gid, papka);
            svyaz = std::make_unique<graphs::SvyazGrafikov>(*gid, *gdp);
            sim->S.graphs = svyaz.get();
        }
        state.ResumeTiming();
        for (int i = 0; i < kShagovVChas; ++i) railway::Takt(*sim);
        state.PauseTiming();
        for (std::size_t i = 0; i < sim->M.Poezd.Count(); ++i) nitki += sim->M.Poezd.GetItem(static_cast<long long>(i)).GID_X != 0;
        sim->S.graphs = &sim->S.nullGraphs;
        svyaz.reset();
        gdp.reset();
        gid.reset();
        sim.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(papka);
    state.counters["sim_hours_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["trains_with_thread"] = static_cast<double>(nitki) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SimulatedHour)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
