// The duty officers' reports and questions.
#include "railway/stations/dispatcher.h"

#include "railway/trains/dynamics.h"
#include "railway/section/lookups.h"
#include "railway/state/messages.h"
#include "railway/trains/movement.h"
#include "railway/stations/task_checks.h"
#include "railway/common/texts.h"
#include "railway/section/topology.h"
#include "railway/section/track_names.h"

#include <string>

namespace railway {

namespace {

std::uint8_t Bait(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

bool EstDSP(const Sim& sim, int st) { return st > 0 && sim.M.Stanz.Has(st) && sim.M.Stanz.GetItem(st).Est_DSP != 0; }

enum class Ishod { Dalshe, KonecShaga };

const char* Sobytie(int vid) {
    switch (vid) {
        case 0: return "прибыл";
        case 1: return "отправился";
        default: return "проследовал";
    }
}

// The train's head is still on the station track it was asked about.
bool NaSvoemPuti(Sim& sim, const TRec_Poezd& t, int st, int tr) {
    return Dvijetsya(t.Vid) && Stanz_Put_Sekz(sim, t.Sekz_Gol, 1) == st && Stanz_Put_Sekz(sim, t.Sekz_Gol, 0) == tr;
}

// The countdown of one train has run out: its report, or its departure
// question.  KonecShaga when the routine ends for this step.
Ishod DokladIliVopros(Sim& sim, TRec_Poezd& t, int st, int tr) {
    const std::string nomer = std::to_string(t.Nomer);
    if (t.Dokl_Vid <= 2) {
        const std::string text =
            nomer + "-й " + Sobytie(t.Dokl_Vid) + " в " + std::to_string(t.Dokl_Min) + " мин.";
        t.Dokl_Min = 0;
        t.Dokl_Vid = 0;
        if (!sim.CheckBox_Dokl) return Ishod::Dalshe;
        Soobsh_Disp(sim, text, 0, kDialogInfo, kZvukSoobsh);
        return Ishod::KonecShaga;
    }

    // A question about a train that is no longer on a station track has
    // nothing to ask about.
    if (st == 0) {
        t.Dokl_Vid = 0;
        return Ishod::Dalshe;
    }
    // Nor one whose way out has been set since the question was armed: it
    // is leaving, and a Yes would leave a task for the empty track behind.
    if (Vich_Svob_Blok(sim, t, t.Sekz_Gol) != 0) {
        t.Dokl_Vid = 0;
        return Ishod::Dalshe;
    }
    const int napr = t.Napr;
    if (Est_Zadan_Otpr(sim.M, Bait(st), Bait(napr), Bait(tr))) {
        t.Dokl_Vid = 4;
        return Ishod::KonecShaga;
    }
    const int h = PeregOtpravleniya(sim.M, st, napr, t.St_Nazn);

    const int vid = t.Dokl_Vid;
    if (Vsp_Zadan_DSP_otpr(sim, st, napr, h, kRejimProverka, tr)) {
        // The officer is busy until the answer is dealt with.
        VoprosNaEkrane zanyat(sim, st);
        bool sprosil = false;
        bool da = false;
        if (vid == 3) {
            sprosil = true;
            da = Soobsh_Disp(sim,
                             ", " + nomer + "-й к отправлению готов.\n\rОтправить " + Put_Str(sim, tr, "с *-го") + "?",
                             st + kIstochnikDSP, kDialogDaNet, kZvukSoobsh) == 1;
        } else if (vid == 5) {
            sprosil = true;
            da = Soobsh_Disp(sim, ". \n\rОтправить " + nomer + "-й " + Put_Str(sim, tr, "с *-го") + "?",
                             st + kIstochnikDSP, kDialogDaNet, kZvukSoobsh) == 1;
        }
        // The record is still held by this walk, whatever the steps inside
        // the box did to the train.  One that has left its track meanwhile
        // (the dispatcher sent it himself) leaves nothing to answer: its
        // report state is the movement's now.
        if (sprosil && !NaSvoemPuti(sim, t, st, tr)) {
            if (t.Dokl_Vid == vid) t.Dokl_Vid = 0;
            return Ishod::KonecShaga;
        }
        if (da) {
            // The departure as it stands now: a stretch taken or a jam of
            // the Ингуягун line formed under the box refuses the Yes with
            // the dialog's words, and the train is asked again later.
            std::string otkaz;
            if (!Vsp_Zadan_DSP_otpr(sim, st, napr, h, kRejimProverka, tr, &otkaz) && !otkaz.empty()) {
                Soobsh_Disp(sim, otkaz, 0, kDialogInfo, kZvukOshibka);
                t.Dokl_Vid = 5;
                t.Dokl_Taimer = Bait(sim.Random(60) + 60);
            } else {
                Vsp_Zadan_DSP_otpr(sim, st, napr, h, kRejimZapis, tr);
                t.Dokl_Vid = 4;
            }
            return Ishod::KonecShaga;
        }
        t.Dokl_Vid = 6;
        t.Dokl_Taimer = Bait(sim.Random(60) + 60);
        return sprosil ? Ishod::KonecShaga : Ishod::Dalshe;
    }

    // Set before the note: a train sent off under it keeps the report state
    // its departure gives it.
    t.Dokl_Vid = 5;
    t.Dokl_Taimer = Bait(sim.Random(60) + 60);
    if (vid == 3) {
        VoprosNaEkrane zanyat(sim, st);
        Soobsh_Disp(sim, ", " + nomer + "-й к отправлению готов.", st + kIstochnikDSP, kDialogInfo, kZvukSoobsh);
    }
    return Ishod::KonecShaga;
}

// One train's second.
Ishod SekundaDoklada(Sim& sim, TRec_Poezd& t) {
    const int st = Stanz_Put_Sekz(sim, t.Sekz_Gol, 1);
    const int tr = Stanz_Put_Sekz(sim, t.Sekz_Gol, 0);
    const bool stanz_svobodna = !VoprosNaEkrane::Est(sim, st);

    // A departure question has its countdown at 0 while its box is open,
    // and the station is busy meanwhile.  Found so at a station that is not
    // busy, the question was open when the state was saved and the run was
    // restored from that save: nobody answers it any more, so it is asked
    // again now.
    if ((t.Dokl_Vid == 3 || t.Dokl_Vid == 5) && t.Dokl_Taimer == 0 && stanz_svobodna) t.Dokl_Taimer = 1;

    if (t.Dokl_Taimer > 0 && t.Dokl_Vid < 10 && stanz_svobodna) {
        if (t.Dokl_Taimer > 1) {
            t.Dokl_Taimer -= 1;
        } else {
            t.Dokl_Taimer = 0;
            if (DokladIliVopros(sim, t, st, tr) == Ishod::KonecShaga) return Ishod::KonecShaga;
        }
    } else if (t.Dokl_Vid == 4 && !Est_Zadan_Otpr(sim.M, Bait(st), t.Napr, Bait(tr))) {
        t.Dokl_Vid = 6;
        t.Dokl_Taimer = Bait(sim.Random(60) + 60);
    }

    // Five minutes before the required stop ends, the train standing at a
    // staffed station before a closed signal: the ready question.  A train
    // with no required stop there (one at its origin, one that passes in
    // the timetable) is ready as soon as it stands.
    if (Dvijetsya(t.Vid) && t.Dokl_Vid <= 2 && t.Skor == 0 && t.Stoyanka > 0 &&
        static_cast<int>(t.Stoyanka) > static_cast<int>(t.Treb_Stoyanka) - 300 && EstDSP(sim, st) &&
        st != t.St_Nazn && !(sim.M.Tip_Uchastka() == 1 && st == 12 && t.Nomer % 2 == 1) &&
        Vich_Svob_Blok(sim, t, t.Sekz_Gol) == 0) {
        t.Dokl_Taimer = Bait(sim.Random(55) + 5);
        t.Dokl_Vid = 3;
    }
    return Ishod::Dalshe;
}

}  // namespace

void Doklady_DSP(Sim& sim) {
    // A train that leaves the line in a step nested inside one of the boxes
    // below stays in the list, marked, until this walk ends.
    ObhodPoezdov obhod(sim.M);
    const int desyat = sim.Clock.Desyat_Sek;
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
        TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(i));
        if (t.Vid < 1 || t.Vid > 4 || t.Faza != desyat) continue;
        if (SekundaDoklada(sim, t) == Ishod::KonecShaga) return;
    }
}

}  // namespace railway
