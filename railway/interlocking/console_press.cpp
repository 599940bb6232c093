#include "railway/interlocking/console_press.h"

#include "railway/model/data_file.h"
#include "railway/interlocking/indication.h"
#include "railway/interlocking/interlocking.h"

namespace railway {

namespace {

bool ClockRuns(const Sim& sim) { return sim.Clock.Running; }

// Words of a station's scheme fragment record (12 words per station).
inline constexpr unsigned kFragmDSP = 6;       // 1: a duty officer on site
inline constexpr unsigned kFragmLampCh = 9;    // lamp of the even departure permission, 0 none
inline constexpr unsigned kFragmLampN = 10;    // lamp of the odd departure permission, 0 none
inline constexpr unsigned kFragmWords = 12;

std::uint16_t FragmWord(const Sim& sim, int s, unsigned k) {
    return sim.M.Data.W(Block::Data_Graph_Fragm, kFragmWords * static_cast<unsigned>(s - 1) + k);
}

}  // namespace

bool VzyatZashchelku(std::uint8_t& Knopka_Najata) {
    if (Knopka_Najata == 1) return false;
    Knopka_Najata = 1;
    return true;
}

bool StanzEst(const Sim& sim, int n) {
    return n >= 1 && n <= static_cast<int>(sim.M.Data.W(1)) && sim.M.Stanz.Has(n);
}

void NajatieStanz(Sim& sim, std::uint8_t& Knopka_Najata, int n) {
    if (!VzyatZashchelku(Knopka_Najata)) return;
    // The console has twelve station buttons whatever the data set; a
    // station the data set does not have would light another station's lamp
    // and read its records past their end.
    if (!StanzEst(sim, n)) return;
    VibrStanz(sim, n);
}

int KodMarshKnopki(int n) {
    // Column * 10 + the track digit of the row; rows from the top carry the
    // tracks 2, 1, 3 and 5.
    switch (n) {
    case 1: return 12;
    case 2: return 11;
    case 3: return 13;
    case 5: return 22;
    case 6: return 21;
    case 7: return 23;
    case 8: return 25;
    case 10: return 32;
    case 11: return 31;
    case 12: return 33;
    case 13: return 35;
    case 14: return 42;
    case 15: return 41;
    case 16: return 43;
    default: return 0;
    }
}

void NajatieMarshKnopki(Sim& sim, std::uint8_t& Knopka_Najata, int n) {
    if (!VzyatZashchelku(Knopka_Najata)) return;
    const int kod = KodMarshKnopki(n);
    if (kod != 0) NajatieKnopki(sim, kod);
}

void NajatiePodsvet(Sim& sim, std::uint8_t& Knopka_Najata) {
    if (!VzyatZashchelku(Knopka_Najata)) return;
    if (ClockRuns(sim)) PodsvetStanz(sim, 2, 1);
}

void OtpuskPodsvet(Sim& sim, std::uint8_t& Knopka_Najata) {
    PodsvetStanz(sim, 0, 1);
    Knopka_Najata = 0;
}

void NajatieRejim(Sim& sim, std::uint8_t& Knopka_Najata, Rejim r) {
    if (!VzyatZashchelku(Knopka_Najata)) return;
    if (sim.Nom_Vibr_Stanz == 0 || !ClockRuns(sim)) return;
    UstRejim(sim, r == Rejim::Otmena, r == Rejim::Manevr, r == Rejim::BezSignala);
}

void NajatieRazresh(Sim& sim, std::uint8_t& Knopka_Najata, bool odd) {
    if (!VzyatZashchelku(Knopka_Najata)) return;
    const int s = sim.Nom_Vibr_Stanz;
    if (s == 0 || !ClockRuns(sim)) return;
    UstRejim(sim, false, false, false);
    if (!StanzEst(sim, s)) return;
    if (FragmWord(sim, s, kFragmDSP) != 1) return;
    const int lamp = FragmWord(sim, s, odd ? kFragmLampN : kFragmLampCh);
    if (lamp == 0) return;
    UstLamp(sim, lamp, 2);
    TRec_Stanz& st = sim.M.Stanz.GetItem(s);
    const auto faza = static_cast<std::uint8_t>(sim.Clock.Desyat_Sek);
    if (odd) {
        st.Taimer_Razr_N = kRazreshSek;
        st.Faza_Razr_N = faza;
    } else {
        st.Taimer_Razr_Ch = kRazreshSek;
        st.Faza_Razr_Ch = faza;
    }
}

}  // namespace railway
