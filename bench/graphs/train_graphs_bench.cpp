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
#include "graphs/form_gdp.h"
#include "graphs/form_gid.h"
#include "graphs/svyaz_grafikov.h"
#include "railway/dynamics.h"
#include "railway/indication.h"
#include "railway/load.h"
#include "railway/sim.h"
#include "railway/step.h"
#include "test_section.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using railway::Sim;
using railway::TRec_Poezd;

constexpr int kPervaya = 21;  // first section of the ring
constexpr int kKolco = 160;   // sections of the ring
constexpr int kPoezda = 48;
constexpr int kDliny[] = {1500, 1200, 2000, 1400, 1800, 1000};  // metres, in turn
constexpr int kShagovVChas = 36000;

int Dlina(int i) { return kDliny[i % 6]; }
bool Put(int i) { return i % 8 == 4; }            // every eighth section a station track
int StanciyaPuti(int i) { return 1 + (i / 8) % 3; }

std::string Tekst() {
    std::string text = railway::testing::kTestSectionText;
    auto zamenit = [&](const std::string& old, const std::string& now) {
        const std::size_t at = text.find(old);
        if (at == std::string::npos) throw std::runtime_error("not in the test section: " + old);
        text.replace(at, old.size(), now);
    };
    zamenit("2, 3, 5, 21, 0, 10", "2, 3, 5, " + std::to_string(kPervaya + kKolco) + ", 0, 10");
    std::string ring;
    for (int i = 0; i < kKolco; ++i) {
        const int prev = kPervaya + (i + kKolco - 1) % kKolco;
        const int next = kPervaya + (i + 1) % kKolco;
        ring += "0, " + std::to_string(prev) + ", 0, 0, " + std::to_string(next) + ", 0, " + std::to_string(Dlina(i)) +
                ", 0, 0, 0, 100, 80, 0\n";
    }
    const std::size_t at = text.find("\n[Data_Ost_Lok]");
    if (at == std::string::npos) throw std::runtime_error("[Data_Ost_Lok] not found");
    text.insert(at + 1, ring + "\n");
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

void PostavitPoezda(Sim& sim) {
    int placed = 0;
    for (int i = 0, next = 0; i < kKolco && placed < kPoezda; ++i) {
        if (Dlina(i) < 1000 || i < next || Put(i)) continue;
        next = i + 3;
        const int vid = 1 + placed % 4;
        auto t = std::make_unique<TRec_Poezd>();
        t->Vid = static_cast<std::uint8_t>(vid);
        t->Napr = 1;
        t->Tip = static_cast<std::uint8_t>(placed % 12);
        t->Dlina = static_cast<std::uint16_t>(vid == 1 ? 140 * 60 : vid == 2 ? 250 * 12 + 180 : vid == 3 ? 250 * 8 + 180 : 360);
        t->Ves = static_cast<std::uint8_t>(vid == 1 ? 40 : vid == 2 ? 8 : vid == 3 ? 5 : 0);
        t->Nomer = static_cast<std::uint16_t>(vid == 1 ? 2001 + 2 * placed : vid == 2 ? 601 + 2 * placed
                                                         : vid == 3 ? 6001 + 2 * placed : 4001 + 2 * placed);
        const unsigned s = static_cast<unsigned>(kPervaya + i);
        t->Sekz_Gol = t->Sekz_Hv = static_cast<std::uint16_t>(s);
        t->Do_Konca_Gol = 100;
        t->Do_Konca_Hv = static_cast<std::uint16_t>(100 + t->Dlina);
        t->Skor_Max = 222;
        t->Polog = 2000000000 - 1000000 * placed;
        t->Zapas_Par = static_cast<std::uint8_t>(sim.Random(18) + 5);
        t->Ogr_Par = t->Zapas_Par;
        t->Zaderjka = static_cast<std::uint8_t>(sim.Random(20) + 10);
        t->Faza = static_cast<std::uint8_t>(placed % 10);
        railway::Ust_Dinamiku(*t, 2, *sim.S.random);
        sim.M.Poezd.Add(std::move(t));
        railway::UstSostSekz(sim, static_cast<int>(s), railway::kSekzZanNechet);
        ++placed;
    }
    if (placed < kPoezda) throw std::runtime_error("the ring holds too few trains");
}

// The line at 08:00 with its trains under way after ten simulated minutes.
void Prigotovit(Sim& sim) {
    if (!railway::LoadSectionText(sim, railway::testing::Utf8ToCp866(Tekst())))
        throw std::runtime_error("the ring section does not load");
    sim.CheckBox_Dokl = false;
    railway::UstVremya(sim.Clock, 8, 0, 0, 0);
    railway::StartClock(sim);
    PostavitPoezda(sim);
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
