// The terminal stations of the built-in section: the entries of Сургут
// (slot 5, over 311) and of Нижневартовск-I (slot 7 over the near dead end
// 15, slot 6 over the far dead end 19), then the sweep over the trains:
// uncoupling at the end of a run, clearing the required stop, the exit
// routes of the terminals.
#include "railway/stations/terminals.h"

#include "railway/stations/automation.h"
#include "railway/stations/automation_detail.h"
#include "railway/stations/dispatcher.h"
#include "railway/trains/movement.h"
#include "railway/stations/task_checks.h"
#include "railway/common/texts.h"
#include "railway/section/topology.h"
#include "railway/section/track_names.h"
#include "railway/trains/turnaround.h"

#include <string>

namespace railway {

namespace {

using namespace avto;

constexpr const char* kCR = "\r";

// One terminal entry: its slot, the entry section and the section and
// signal beyond it, the track filter and the station.
struct Vhod {
    int slot;
    int sekz;       // the entry section the train stands on
    int napr;       // its direction there
    int dalee;      // the section behind it into the station, must be free
    int signal;     // the entry signal, must be dark
    int stanz;
    int filtr;      // for the track choice
    int chetnost;   // of the reception task
};
constexpr Vhod kSurgut{5, 311, 0, 310, 611, 12, 0, 0};
constexpr Vhod kTupik15{7, 15, 1, 16, 607, 1, 2, 1};
constexpr Vhod kTupik19{6, 19, 1, 14, 605, 1, 1, 1};

std::uint8_t Bait8(int v) { return static_cast<std::uint8_t>(v); }

// The track is still free for a reception: its section free and no task of
// the station's throats on it.
bool PutSvoboden(Sim& sim, int stanz, int put) {
    return put != 0 && Svobodna(sim, Konv_Put_Sekz(sim, stanz, put)) && !Put_Pod_Zadaniem(sim, stanz, put);
}

// The reception task the terminal gives itself.
void DatZadanie(Sim& sim, TRec_Zadan_DSP& z, int put, int chetnost) {
    z.Put = Bait8(put);
    z.Chetnost = Bait8(chetnost);
    z.Taimer = Bait8(sim.Random(16) + 5);
    z.Faza = Bait8(sim.Random(10));
    z.Taimer_Avto = 0;
    ObnovitSpisokZadanii(sim);
}

std::string Dlina_Ves(const TRec_Poezd& t) {
    return std::string(kCR) + kCR + "Длина - " + std::to_string(Vagonov(t.Dlina)) + " у.в., вес - " +
           std::to_string(100 * t.Ves) + " т.";
}

// What the duty officer says about the train and the track.
std::string Tekst(Sim& sim, const Vhod& v, const TRec_Poezd& t, int put) {
    const std::string na_put = Put_Str(sim, put, "на *-й");
    const std::string nomer = std::to_string(t.Nomer);
    if (v.stanz == 12) {
        if (t.St_Otpr != 12) return nomer + "-й на I-м пути по Сургуту, принимаю " + na_put;
        if (t.Vid == 1)
            return "по Сургуту выставляю " + std::string(kCR) + ConvertTipSostav(t.Tip, *sim.S.dialogs) + " " + na_put +
                   Dlina_Ves(t);
        if (t.Vid == 2 || t.Vid == 3) return "по Сургуту выставляю " + nomer + "-й " + na_put;
        return "по Сургуту выставляю локомотив " + na_put;
    }
    std::string s = "по Нижневартовску-I выставляю " + std::string(kCR) + ConvertTipSostav(t.Tip, *sim.S.dialogs);
    if (t.Vid == 4) return s + " " + na_put;
    if (v.slot == kTupik19.slot) return s + " №" + nomer + " " + na_put;
    return s + " " + na_put + Dlina_Ves(t);
}

// The train on the entry is still the one the decision was about, and the
// track still free for it: steps ran under the box.
bool VseEshe(Sim& sim, const Vhod& v, const TRec_Poezd* t, int put) {
    const TRec_Zadan_DSP* z = Slot(sim, v.slot);
    return z && z->Put == 0 && t && Dvijetsya(t->Vid) && PoezdNa(sim, v.sekz) == t && PutSvoboden(sim, v.stanz, put);
}

void Vhod_Stanzii(Sim& sim, const Vhod& v) {
    TRec_Zadan_DSP* z = Slot(sim, v.slot);
    if (!z) return;
    // The decision state with no question of the station on the screen: a
    // run restored from a save made while the question was open.  Nobody
    // answers it any more; the entry starts over and asks again.
    if (z->Taimer_Avto == kTerminalReshenie && !VoprosNaEkrane::Est(sim, v.stanz)) z->Taimer_Avto = 0;
    // A refusal or a missing track belongs to the train that stood there.
    if ((z->Taimer_Avto == kTerminalOtkaz || z->Taimer_Avto == kTerminalNetPuti) && Svobodna(sim, v.sekz))
        z->Taimer_Avto = 0;

    if (DvijenieNapr(sim, v.sekz, v.napr) && Svobodna(sim, v.dalee) && Lampa(sim, v.signal) == 0 && z->Put == 0 &&
        z->Taimer_Avto == 0 && (v.slot != kTupik15.slot || ProvPereg(sim, 1, 2))) {
        z->Taimer_Avto = Bait8(sim.Random(6) + 5);
        z->Faza = Bait8(sim.Random(10));
    }

    if (z->Taimer_Avto == 0 || z->Taimer_Avto >= kTerminalReshenie || z->Faza != sim.Clock.Desyat_Sek) return;
    TRec_Poezd* t = PoezdNa(sim, v.sekz);
    if (!t) return;
    const int vid = t->Vid;
    if (z->Taimer_Avto == kTerminalOtkaz) {
        if (Vibor_Puti(sim, v.stanz, vid, v.filtr) == 0) z->Taimer_Avto = kTerminalNetPuti;
        return;
    }
    if (z->Taimer_Avto == kTerminalNetPuti) {
        if (Vibor_Puti(sim, v.stanz, vid, v.filtr) != 0) z->Taimer_Avto = 0;
        return;
    }
    if (--z->Taimer_Avto != 0) return;
    // The duty officer is busy with the decision until it is made; steps run
    // under its box see him busy.
    VoprosNaEkrane zanyat(sim, v.stanz);
    z->Taimer_Avto = kTerminalReshenie;
    const int put = Vibor_Puti(sim, v.stanz, vid, v.filtr);
    if (put == 0) {
        z->Taimer_Avto = kTerminalNetPuti;
        if (v.stanz == 12)
            Soobsh_Disp(sim, std::to_string(t->Nomer) + "-й на I-м пути по Сургуту, принимать некуда", 12, kDialogInfo,
                        kZvukSoobsh);
        else
            Soobsh_Disp(sim, ConvertVidSostav(vid, *sim.S.dialogs) + " по Нижневартовску-I выставлять некуда", 1,
                        kDialogInfo, kZvukSoobsh);
        return;
    }
    const std::string tekst = Tekst(sim, v, *t, put);
    if (v.stanz == 12 && t->St_Otpr != 12) {
        // Proposed to the dispatcher; the answer is acted on when the box
        // closes, if everything still fits.
        const bool da = Soobsh_Disp(sim, tekst, 12, kDialogOkCancel, kZvukSoobsh) != 0;
        z = Slot(sim, v.slot);
        if (z->Taimer_Avto != kTerminalReshenie) return;
        if (!da) {
            z->Taimer_Avto = kTerminalOtkaz;
            return;
        }
        if (VseEshe(sim, v, t, put))
            DatZadanie(sim, *z, put, v.chetnost);
        else
            z->Taimer_Avto = 0;  // looked at anew
        return;
    }
    // Announced: the task is given first, the note follows.
    DatZadanie(sim, *z, put, v.chetnost);
    Soobsh_Disp(sim, tekst, v.stanz, kDialogInfo, kZvukSoobsh);
}

// Сургут's exits for a train that ends its run there (or an odd one): the
// tracks 101, 103, 104 over 310 to 314, the others over 313.
void Vyhod_Surgut(Sim& sim, TRec_Poezd& t) {
    if (t.Napr == 0) Razvorot(sim, t);
    const int put = Stanz_Put_Sekz(sim, t.Sekz_Gol, 0);
    if (put == 101 || put == 103 || put == 104) {
        if (!VseSvobodny(sim, {314, 310})) return;
        Bait(sim, 5, put);
        Bait(sim, 7, 3);
        Zamknut(sim, {314, 310});
        Zajech(sim, 610);
        t.Treb_Stoyanka = 0;
        return;
    }
    if (!Svobodna(sim, 313)) return;
    const int b5 = Bait(sim, 5);
    if (b5 != 101 && b5 != 103 && b5 != 104) {
        if (!Svobodna(sim, 310)) return;
        Bait(sim, 5, 101);
    }
    Bait(sim, 6, put);
    Zamknut(sim, {313});
    Zajech(sim, 612);
    t.Treb_Stoyanka = 0;
}

// Нижневартовск-I's exits: the long tracks over 14 to the far dead end 19,
// the short ones over 16 to the near dead end 15.
void Vyhod_Nijnevartovsk(Sim& sim, TRec_Poezd& t) {
    const int put = Stanz_Put_Sekz(sim, t.Sekz_Gol, 0);
    if (put > 100) {
        if (!VseSvobodny(sim, {19, 14})) return;
        Bait(sim, 10, put);
        Zamknut(sim, {19, 14});
        Zajech(sim, 606);
        t.Treb_Stoyanka = 0;
        return;
    }
    if (!VseSvobodny(sim, {15, 16}) || !ProvPereg(sim, 1, 2)) return;
    Bait(sim, 8, put);
    Bait(sim, 9, 104);
    Zamknut(sim, {16, 15});
    Zajech(sim, 608);
    t.Treb_Stoyanka = 0;
}

// The locomotive is uncoupled only where that can be done: a standing
// train wholly on one section and longer than its engine.
bool MojnoOtcepit(const TRec_Poezd& t) {
    return t.Skor == 0 && t.Sekz_Gol == t.Sekz_Hv && t.Dlina > kDlinaLokomotiva;
}

void Obhod_Poezdov(Sim& sim) {
    const int desyat = sim.Clock.Desyat_Sek;
    // Uncoupling appends a record: the walk covers the list as it was.
    const std::size_t n = sim.M.Poezd.Count();
    for (std::size_t i = 0; i < n && i < sim.M.Poezd.Count(); ++i) {
        TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(i));
        if (t.Vid < 1 || t.Vid > 4 || t.Faza != desyat) continue;
        const int s = Stanz_Put_Sekz(sim, t.Sekz_Gol, 1);
        if ((s == 3 || s == 5 || s == 7) && s == t.St_Nazn && t.Stoyanka > 900 && MojnoOtcepit(t)) {
            Otcepka(sim, t, 0);
            continue;
        }
        if (t.Treb_Stoyanka == 0 || t.Stoyanka <= t.Treb_Stoyanka) continue;
        if (s != t.St_Nazn && !(s == 12 && t.Nomer % 2 == 1)) {
            t.Treb_Stoyanka = 0;
            continue;
        }
        if (t.Skor != 0) continue;
        if (s == 12)
            Vyhod_Surgut(sim, t);
        else if (s == 1)
            Vyhod_Nijnevartovsk(sim, t);
    }
}

}  // namespace

void Konci_Uchastka(Sim& sim) {
    if (!EstVstroennyi(sim)) return;
    ObhodPoezdov obhod(sim.M);
    Vhod_Stanzii(sim, kSurgut);
    Vhod_Stanzii(sim, kTupik15);
    Vhod_Stanzii(sim, kTupik19);
    Obhod_Poezdov(sim);
}

}  // namespace railway
