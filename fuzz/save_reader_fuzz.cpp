// Reads arbitrary bytes as "Save.sav" of the built-in section.  Nothing may
// crash or read outside the data; a file that is accepted is put into the
// model, its state written out reads back and writes the same bytes again,
// and the model then runs a simulated minute with the duty officers'
// reports on (they read the saved trains' stations and stops).  A save that
// the reader takes must run on as a state the simulation could have reached
// itself: a fault, or an error box other than the train supervision's
// reports of a train (caption "Error": over its limit, off its way, away
// from the kilometre it should be at, which a damaged speed, acceleration
// or direction within what the section allows causes as a driver's fault
// would), is a finding.
#include "railway/load.h"
#include "railway/savefile/save.h"
#include "railway/step.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

using namespace railway;

namespace {

Sim* g_sim = nullptr;

// Error boxes end the run; the dispatcher's messages are answered Yes.
class Okna final : public IDialogs {
public:
    bool Show(const BoxRequest& b) override {
        const bool oshibka = b.icon == BoxIcon::Error || b.standardErrorDialog;
        if (oshibka && b.caption != "Error") {
            std::fprintf(stderr, "error box after a save was taken: [%s] %s\n", b.caption.c_str(), b.text.c_str());
            __builtin_trap();
        }
        return true;
    }
};

std::string SaveOf(Sim& sim) {
    auto b = SostavitSohr(sim);
    if (!b) __builtin_trap();  // a state read from a file always fits its counts
    return *b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static Sim sim;
    static Okna dialogs;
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
    if (RazobratSohr(sim, bytes, img) != RezultatChteniya::Ok) return 0;
    PrimenitSohr(sim, img);
    NachatIzZagolovka(sim);
    NastroikiIzZagolovka(sim);

    const std::string first = SaveOf(sim);
    SohrObraz again;
    if (RazobratSohr(sim, first, again) != RezultatChteniya::Ok) __builtin_trap();
    PrimenitSohr(sim, again);
    NachatIzZagolovka(sim);
    if (SaveOf(sim) != first) __builtin_trap();

    StartClock(sim);
    for (int i = 0; i < 600 && sim.Clock.Running; ++i) {
        try {
            Takt(sim);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "fault after a save was taken: %s\n", e.what());
            __builtin_trap();
        }
    }
    return 0;
}
