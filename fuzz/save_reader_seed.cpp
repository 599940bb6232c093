// Makes the seeds of the save reader's fuzz target: saves of the built-in
// section as the program writes them, one at the start of a run and one
// after two simulated hours with trains queued and on the line, a route
// set and a command pending, as in the save tests, one once the first
// train has come onto the line, and that one with the train damaged to
// direction 251, position 80000000h and speed 11776, which the reader must
// refuse (taken, it ran the train step into a signed overflow).
// Usage: save_reader_seed <folder of data.dat> <output folder>.
#include "railway/builtin_routes.h"
#include "railway/load.h"
#include "railway/savefile/save.h"
#include "railway/step.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace railway;

namespace {

bool Write(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

bool Write(const std::filesystem::path& p, Sim& sim) {
    auto b = SostavitSohr(sim);
    return b && Write(p, *b);
}

// The place in block 12 of the first train on the line (kinds 1 to 5)
// among the records a save holds; -1 when none is on the line.
long PervyiNaLinii(const Sim& sim) {
    long mesto = 0;
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
        const int vid = sim.M.Poezd.GetItem(static_cast<long long>(i)).Vid;
        if (vid == kVidUdalen) continue;  // not saved
        if (vid >= 1 && vid <= 5) return mesto;
        ++mesto;
    }
    return -1;
}

// The save with its first train on the line at direction 251, position
// 80000000h and speed 11776; empty when it has none on the line.
std::string Povrejdennyi(Sim& sim) {
    auto b = SostavitSohr(sim);
    const long mesto = PervyiNaLinii(sim);
    if (!b || mesto < 0) return {};
    std::string& s = *b;
    const std::size_t zapis = s.find("--------------12") + 16 + 80 * static_cast<std::size_t>(mesto);
    s[zapis + 1] = static_cast<char>(251);
    s.replace(zapis + 32, 4, std::string("\x80\x00\x00\x00", 4));
    s.replace(zapis + 36, 2, std::string("\x2E\x00", 2));
    return s;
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
    // On until the first train has come onto the line, then on to two hours.
    long takty = 0;
    for (; takty < 2L * 3600 * 10 && PervyiNaLinii(sim) < 0; ++takty) Takt(sim);
    ok = Write(out / "builtin_train_on_line.sav", sim) && ok;
    const std::string damaged = Povrejdennyi(sim);
    ok = !damaged.empty() && Write(out / "builtin_train_overflow.sav", damaged) && ok;
    for (; takty < 2L * 3600 * 10; ++takty) Takt(sim);
    testing::MarshrutyDlyaSohraneniya(sim);
    ok = Write(out / "builtin_two_hours.sav", sim) && ok;
    if (!ok) std::fprintf(stderr, "save_reader_seed: the seeds could not be written to %s\n", argv[2]);
    return ok ? 0 : 1;
}
