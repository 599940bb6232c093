#include "builtin_fixture.h"

#include "railway/load.h"
#include "railway/step.h"
#include "railway/section/topology.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace railway::testing {

const std::string& BuiltinSectionBytes() {
    // An empty result is cached as well, so a file that appears later in the same run is not seen.
    static const std::string bytes = [] {
        std::ifstream in(std::string(MOLK_BINARY_DIR) + "/run/data.dat", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return bytes;
}

bool LoadBuiltinSection(Sim& sim) {
    const std::string& bytes = BuiltinSectionBytes();
    return !bytes.empty() && LoadSectionText(sim, bytes);
}

std::function<void()> ShagiPodKorobkoi(Sim& sim, int desyatye) {
    auto vnutri = std::make_shared<bool>(false);
    return [&sim, desyatye, vnutri] {
        if (*vnutri) return;
        *vnutri = true;
        for (int i = 0; i < desyatye; ++i) Takt(sim);
        *vnutri = false;
    };
}

std::vector<std::uint32_t> SeedsIzOkrujeniya(const char* peremennaya) {
    const char* e = std::getenv(peremennaya);
    if (!e || !*e) return {1};
    std::vector<std::uint32_t> v;
    std::stringstream ss(e);
    std::string part;
    while (std::getline(ss, part, ',')) {
        const std::size_t dash = part.find('-');
        const auto a = static_cast<std::uint32_t>(std::stoul(part.substr(0, dash)));
        const auto b = dash == std::string::npos ? a : static_cast<std::uint32_t>(std::stoul(part.substr(dash + 1)));
        for (std::uint32_t s = a; s <= b; ++s) v.push_back(s);
    }
    return v;
}

bool OshibkaKorobki(const BoxRequest& b) { return b.icon == BoxIcon::Error || b.standardErrorDialog; }

TRec_Poezd& PoezdNaSekciyah(Sim& sim, int gol, int hv, int napr, int nomer, int vid, int st_nazn, int skor) {
    Mesto m;
    m.vid = vid;
    m.napr = napr;
    m.gol = gol;
    m.do_gol = 100;
    m.hv = hv;
    m.do_hv = 900;
    m.dlina = gol == hv ? 800 : 2000;
    m.skor = skor;
    TRec_Poezd& t = PostavitRuchnoi(sim, m, nomer);
    t.St_Nazn = static_cast<std::uint8_t>(st_nazn);
    return t;
}

void Zadanie(Sim& sim, int slot, int put, int chetnost) {
    TRec_Zadan_DSP& z = sim.M.Zadan_DSP.GetItem(slot);
    z.Put = static_cast<std::uint8_t>(put);
    z.Chetnost = static_cast<std::uint8_t>(chetnost);
}

// The simulation points at this object's own dialogs, so the object must stay where it was built.
Vstroennyi::Vstroennyi() {
    sim.S.dialogs = &dialogs;
    sim.PlanOcheredi = nullptr;
    if (!LoadBuiltinSection(sim)) throw std::runtime_error("build/run/data.dat does not load");
}

int Vstroennyi::L(int s) { return DlinaSekz(sim, static_cast<unsigned>(s)); }

StendVstroennyi::StendVstroennyi(int sluchai) : rnd(sluchai) {
    sim.S.dialogs = &okna;
    sim.S.random = &rnd;
    ok = LoadBuiltinSection(sim);
    // Drops the boxes shown while loading, so a test sees only its own; `ok` tells whether the
    // load succeeded.
    okna.shown.clear();
}

std::vector<std::string> StendVstroennyi::Teksty() const {
    std::vector<std::string> t;
    for (const auto& b : okna.shown) t.push_back(b.text);
    return t;
}

}  // namespace railway::testing
