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
#include "railway/dynamics.h"
#include "railway/indication.h"
#include "railway/load.h"
#include "railway/rounding.h"
#include "railway/sim.h"
#include "railway/step.h"
#include "test_section.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using railway::Sim;
using railway::TRec_Poezd;

constexpr int kPervaya = 21;   // first section of the ring
constexpr int kKolco = 160;    // sections of the ring
constexpr int kPoezda = 48;
constexpr int kDlinyDlinnye[] = {1500, 1200, 2000, 1400, 1800, 1000};  // metres, in turn
constexpr int kDlinySKorotkimi[] = {1500, 400, 1200, 400, 400, 2000, 1400, 400, 1800, 400, 400, 1000};

struct Kolco {
    const int* dliny;
    int n;
    int Dlina(int i) const { return dliny[i % n]; }
};
constexpr Kolco kKolca[] = {{kDlinyDlinnye, 6}, {kDlinySKorotkimi, 12}};

std::string TekstSKolcom(const Kolco& k) {
    std::string text = railway::testing::kTestSectionText;
    const std::string header = "2, 3, 5, 21, 0, 10";
    const std::size_t h = text.find(header);
    if (h == std::string::npos) throw std::runtime_error("test section header not found");
    text.replace(h, header.size(), "2, 3, 5, " + std::to_string(kPervaya + kKolco) + ", 0, 10");
    std::string ring;
    for (int i = 0; i < kKolco; ++i) {
        const int prev = kPervaya + (i + kKolco - 1) % kKolco;
        const int next = kPervaya + (i + 1) % kKolco;
        const int speed = (i % 12 == 4) ? 60 : 100;  // a section of 60 km/h now and then
        ring += "0, " + std::to_string(prev) + ", 0, 0, " + std::to_string(next) + ", 0, " +
                std::to_string(k.Dlina(i)) + ", 0, 0, 0, " + std::to_string(speed) + ", 80, 0\n";
    }
    const std::size_t at = text.find("\n[Data_Ost_Lok]");
    if (at == std::string::npos) throw std::runtime_error("[Data_Ost_Lok] not found");
    text.insert(at + 1, ring + "\n");
    return text;
}

// Trains as formation puts them on the line, one in every few sections of
// 1 km or more, all running in direction 1.
void PostavitPoezda(Sim& sim, const Kolco& k) {
    int placed = 0;
    for (int i = 0, next = 0; i < kKolco && placed < kPoezda; ++i) {
        if (k.Dlina(i) < 1000 || i < next) continue;
        next = i + 3;
        const int vid = 1 + placed % 4;
        auto t = std::make_unique<TRec_Poezd>();
        t->Vid = static_cast<std::uint8_t>(vid);
        t->Napr = 1;
        t->Dlina = vid == 1 ? 140 * 60 : vid == 2 ? 250 * 12 + 180 : vid == 3 ? 250 * 8 + 180 : 360;
        t->Ves = static_cast<std::uint8_t>(vid == 1 ? 40 : vid == 2 ? 8 : vid == 3 ? 5 : 0);
        t->Nomer = static_cast<std::uint16_t>(vid == 1 ? 2001 + 2 * placed : vid == 2 ? 601 + 2 * placed
                                                         : vid == 3 ? 6001 + 2 * placed : 4001 + 2 * placed);
        const unsigned s = static_cast<unsigned>(kPervaya + i);
        t->Sekz_Gol = t->Sekz_Hv = static_cast<std::uint16_t>(s);
        t->Do_Konca_Gol = 100;
        t->Do_Konca_Hv = static_cast<std::uint16_t>(100 + t->Dlina);
        t->Skor_Max = 222;
        t->Polog = 2000000000 - 1000000 * placed;  // far from every stopping mark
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

// Argument: 0 the ring of long sections, 1 the ring with short ones.
void BM_BusyLineStep(benchmark::State& state) {
    const Kolco& k = kKolca[state.range(0)];
    Sim sim;
    if (!railway::LoadSectionText(sim, railway::testing::Utf8ToCp866(TekstSKolcom(k))))
        throw std::runtime_error("the ring section does not load");
    railway::UstVremya(sim.Clock, 8, 0, 0, 0);
    railway::StartClock(sim);
    PostavitPoezda(sim, k);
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
