// Reads arbitrary bytes as "Save.sav" of the built-in section.  Nothing may
// crash or read outside the data; a file that is accepted is put into the
// model, which then runs a few steps with the duty officers' reports on
// (they read the saved trains' stations and stops; faults the failure
// handler would show are allowed, memory errors are not); its state
// written out reads back and writes the same bytes again.
#include "railway/load.h"
#include "railway/save.h"
#include "railway/step.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

using namespace railway;

namespace {

Sim* g_sim = nullptr;

std::string SaveOf(Sim& sim) {
    auto b = SostavitSohr(sim);
    if (!b) __builtin_trap();  // a state read from a file always fits its counts
    return *b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static Sim sim;
    static NullDialogs dialogs;
    sim.S.dialogs = &dialogs;
    sim.CheckBox_Dokl = true;
    if (!LoadSectionFile(sim, MOLK_RUN_DIR)) std::abort();
    // No pictures there: the restored threads and speed-chart column start
    // afresh, as the reader's last steps say.
    sim.Sohr.Papka = MOLK_RUN_DIR "/no-such-folder";
    g_sim = &sim;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Sim& sim = *g_sim;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SohrObraz img;
    if (RazobratSohr(sim.M, bytes, img) != RezultatChteniya::Ok) return 0;
    PrimenitSohr(sim, img);
    NachatIzZagolovka(sim);
    NastroikiIzZagolovka(sim);

    const std::string first = SaveOf(sim);
    SohrObraz again;
    if (RazobratSohr(sim.M, first, again) != RezultatChteniya::Ok) __builtin_trap();
    PrimenitSohr(sim, again);
    NachatIzZagolovka(sim);
    if (SaveOf(sim) != first) __builtin_trap();

    StartClock(sim);
    for (int i = 0; i < 12; ++i) {
        try {
            Takt(sim);
        } catch (const std::exception&) {
            break;
        }
    }
    return 0;
}
