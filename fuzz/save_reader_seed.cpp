// Makes the seeds of the save reader's fuzz target: saves of the built-in
// section as the program writes them, one at the start of a run and one
// after two simulated hours with trains queued and on the line, a route
// set and a command pending, as in the save tests.  Usage: save_reader_seed <folder of data.dat> <output folder>.
#include "railway/builtin_routes.h"
#include "railway/load.h"
#include "railway/save.h"
#include "railway/step.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace railway;

namespace {

bool Write(const std::filesystem::path& p, Sim& sim) {
    auto b = SostavitSohr(sim);
    if (!b) return false;
    std::ofstream out(p, std::ios::binary);
    out << *b;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: save_reader_seed <folder of data.dat> <output folder>\n");
        return 2;
    }
    Sim sim;
    NullDialogs dialogs;
    sim.S.dialogs = &dialogs;
    sim.CheckBox_Dokl = false;
    if (!LoadSectionFile(sim, argv[1])) {
        std::fprintf(stderr, "save_reader_seed: %s/data.dat does not load\n", argv[1]);
        return 1;
    }
    const std::filesystem::path out(argv[2]);
    std::filesystem::create_directories(out);
    StartClock(sim);
    for (int i = 0; i < 10; ++i) Takt(sim);
    bool ok = Write(out / "builtin_start.sav", sim);
    for (long i = 0; i < 2L * 3600 * 10; ++i) Takt(sim);
    testing::MarshrutyDlyaSohraneniya(sim);
    ok = Write(out / "builtin_two_hours.sav", sim) && ok;
    if (!ok) std::fprintf(stderr, "save_reader_seed: the seeds could not be written to %s\n", argv[2]);
    return ok ? 0 : 1;
}
