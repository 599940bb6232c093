// What one autosave costs: "Save.sav" written with the rotation of its
// copies and the executed graph's picture "GID.bmp" (1.6 MB on the built-in
// section) written after it, on the real disk, with the graph windows of
// the program.  The built-in section after six simulated hours.  Reported:
// the time of an autosave, and the bytes it leaves for the disk to write
// (what the process wrote less what was replaced before the system wrote
// it out, from /proc/self/io).  At x 500 with the default period of ten
// simulated minutes an autosave comes every 1.2 s of real time.
#include "graphs/form_gdp.h"
#include "graphs/form_gid.h"
#include "graphs/graphs_connection.h"
#include "railway/load.h"
#include "railway/savefile/save.h"
#include "railway/state/sim.h"
#include "railway/step.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// write_bytes - cancelled_write_bytes of this process so far.
long long ZapisanoNaDisk() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long v = 0, write = 0, cancelled = 0;
    while (io >> key >> v) {
        if (key == "write_bytes:") write = v;
        if (key == "cancelled_write_bytes:") cancelled = v;
    }
    return write - cancelled;
}

void BM_Autosave(benchmark::State& state) {
    const auto papka = std::filesystem::path(MOLK_BINARY_DIR) / "bench_autosave";
    std::filesystem::remove_all(papka);
    std::filesystem::create_directories(papka);
    railway::Sim sim;
    railway::NullDialogs dialogs;
    railway::RealDisk disk;
    sim.S.dialogs = &dialogs;
    sim.CheckBox_Dokl = false;
    if (!railway::LoadSectionFile(sim, std::string(MOLK_BINARY_DIR) + "/run")) throw std::runtime_error("data.dat");
    sim.Sohr.Papka = papka;
    sim.Sohr.Disk = &disk;
    graphs::TForm_GID gid(sim, papka);
    graphs::TForm_GDP gdp(sim, gid, papka);
    graphs::SvyazGrafikov svyaz(gid, gdp);
    sim.S.graphs = &svyaz;
    railway::StartClock(sim);
    for (long i = 0; i < 6L * 3600 * 10; ++i) railway::Takt(sim);
    railway::Sohr_Sost(sim, true);

    const long long pered = ZapisanoNaDisk();
    for (auto _ : state) railway::Sohr_Sost(sim, true);
    const double n = static_cast<double>(state.iterations());
    state.counters["disk_bytes_per_save"] = static_cast<double>(ZapisanoNaDisk() - pered) / n;
    state.counters["GID_bmp_bytes"] = static_cast<double>(std::filesystem::file_size(papka / "GID.bmp"));
    state.counters["Save_sav_bytes"] = static_cast<double>(std::filesystem::file_size(papka / "Save.sav"));
    sim.S.graphs = &sim.S.nullGraphs;
    std::filesystem::remove_all(papka);
}
BENCHMARK(BM_Autosave)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
