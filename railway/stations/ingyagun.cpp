// The passing loop Ингуягун (station 13) on the branch beyond Ульт-Ягун,
// with station 14's exits towards it: the part of the built-in section's
// automation that no throat task drives (Лангепас's shunting engine, the
// other such part, is in langepas.cpp).
//
// Ингуягун: odd trains come from station 14 over stretch 13 (over 372, 373,
// 374) and leave towards Ульт-Ягун over stretch 12 (through 323, 324, 325);
// even trains come from Ульт-Ягун over stretch 12 (over 327, 326, 325) and
// leave over stretch 13 (through 320, 319, 374).  The siding's tracks are
// 321 ("2") and 322 ("1"); switch 24 joins them to the stretch-12 side, 25 to
// the stretch-13 side (1 = 321, 0 = 322); switch 26 is station 14's exit
// (1 = the way from 377, 0 = the way from 378).
//
// A question to the dispatcher is a box under which steps go on: after it
// the state is looked at again, and nothing is done that no longer fits.
#include "railway/stations/automation.h"
#include "railway/stations/automation_detail.h"

#include "railway/stations/dispatcher.h"
#include "railway/interlocking/interlocking.h"
#include "railway/trains/movement.h"
#include "railway/common/rounding.h"
#include "railway/section/topology.h"

#include <string>

namespace railway {

namespace avto {

int Vagonov(int dlina) { return Okrugl(dlina / 140.0); }

}  // namespace avto

namespace {

using namespace avto;

// Report states of the Ингуягун dialogs (TRec_Poezd::Dokl_Vid).
constexpr std::uint8_t kNichego = 0;   // nothing yet
constexpr std::uint8_t kJdet = 13;     // waiting to ask
constexpr std::uint8_t kOtpravka = 14; // sending through or out
constexpr std::uint8_t kOtkaz = 16;    // refused, waiting

// The record is still a train with its head on the section (steps may
// have run under a box).
bool NaMeste(Sim& sim, const TRec_Poezd* t, int s) { return t && Dvijetsya(t->Vid) && PoezdNa(sim, s) == t; }

// Ингуягун's questions count on station 13's busy flag.
constexpr int kIngyagun = 13;

// A train waiting to be asked (state 13): its countdown runs at its phase;
// true in the second it runs out.  A countdown of 0 is a question on the
// screen, under which steps go on; with no question on the screen (a run
// restored from a save made under one) the train is asked again.
bool VoprosPora(Sim& sim, TRec_Poezd& t) {
    if (t.Dokl_Taimer == 0) {
        if (!VoprosNaEkrane::Est(sim, kIngyagun)) t.Dokl_Vid = kNichego;
        return false;
    }
    return EgoFaza(sim, t) && --t.Dokl_Taimer == 0;
}

// ---------------------------------------------------------- the four flags

// L: the way out towards stretch 12 is free.
bool FlagL(Sim& sim) {
    if (const TRec_Zadan_DSP* z = Slot(sim, 2); z && z->Put != 0 && z->Chetnost == 0) return false;
    if (!PeregonNapr(sim, 12, 1) && !ProvPereg(sim, 12, 1)) return false;
    return VseSvobodny(sim, {323, 324, 325});
}

// O: the way in from stretch 13 can be set.
bool FlagO(Sim& sim) {
    if (Zelenyi(sim, 619) || !Svobodna(sim, 319) || !Svobodna(sim, 320)) return false;
    if (!Svobodna(sim, 321) && !Svobodna(sim, 322)) return false;
    if (DvijenieNapr(sim, 321, 1) && PoezdNa(sim, 321) && !Zelenyi(sim, 615)) return false;
    if (DvijenieNapr(sim, 322, 1) && PoezdNa(sim, 322) && !Zelenyi(sim, 617)) return false;
    return true;
}

// Station 14 is sending an odd train towards Ингуягун: its exit from 377
// open, its way out locked, or an odd movement on that way (the way from 376
// over 378 has no signal that would hold a train before the stretch).
bool Stanciya14Otpravlyaet(const Sim& sim) {
    if (Zelenyi(sim, 609) || Zamknuta(sim, 352)) return true;
    for (int s : {376, 378, 381, 379, 380, 352})
        if (DvijenieNapr(sim, s, 1)) return true;
    return false;
}

// U: the way out towards stretch 13 is free.  The stretch turns as soon as
// it is free of trains: while station 14 sends an odd train towards
// Ингуягун, an even train sent out over it would meet that train head on,
// so the way out waits for it.
bool FlagU(Sim& sim) {
    if (PeregonNapr(sim, 13, 1) && !ProvPereg(sim, 13, 1)) return false;
    if (Stanciya14Otpravlyaet(sim)) return false;
    return VseSvobodny(sim, {320, 319, 374});
}

// W: the way in from stretch 12 can be set.
bool FlagW(Sim& sim) {
    if (Zelenyi(sim, 618) || !Svobodna(sim, 324) || !Svobodna(sim, 323)) return false;
    if (!Svobodna(sim, 321) && !Svobodna(sim, 322)) return false;
    if (DvijenieNapr(sim, 321, 0) && PoezdNa(sim, 321) && !Zelenyi(sim, 614)) return false;
    if (DvijenieNapr(sim, 322, 0) && PoezdNa(sim, 322) && !Zelenyi(sim, 616)) return false;
    return true;
}

// --------------------------------------------- odd trains towards stretch 12

// The exit from the siding's track (322 or 321) towards Ульт-Ягун, once
// stretch 12 runs odd: switch 24 to the track, 323-325 locked, the exit
// signal green.
void VyhodNaPeregon12(Sim& sim, TRec_Poezd& t, bool na_322) {
    if (!PeregonNapr(sim, 12, 1)) {
        SmenaNaprPereg(sim, 13, 41);
        return;
    }
    if (!VseSvobodny(sim, {323, 324, 325})) return;
    Strelka(sim, 24, na_322 ? 0 : 1);
    Zamknut(sim, {323, 324, 325});
    Zajech(sim, na_322 ? 617 : 615);
    t.Dokl_Vid = kNichego;
}

// Process A: odd trains standing on the siding.
void ProcessA(Sim& sim, bool l) {
    for (int s : {321, 322}) {
        TRec_Poezd* t = PoezdNa(sim, s);
        if (!t || t->Napr != 1) continue;
        // A refused train is asked again 60 to 119 seconds later, whether
        // or not the way out is free meanwhile: counted only while it is
        // not, a train refused while the way stays free would stand on the
        // siding for good.
        if (t->Dokl_Vid == kOtkaz) {
            if (EgoFaza(sim, *t) && (t->Dokl_Taimer == 0 || --t->Dokl_Taimer == 0)) t->Dokl_Vid = kNichego;
            continue;
        }
        if (!l) continue;
        switch (t->Dokl_Vid) {
        case kNichego:
            t->Dokl_Taimer = static_cast<std::uint8_t>(sim.Random(55) + 5);
            t->Dokl_Vid = kJdet;
            break;
        case kJdet: {
            if (!VoprosPora(sim, *t)) break;
            const std::string mesto = s == 321 ? "со 2-го" : "с 1-го";
            const std::string nomer = std::to_string(t->Nomer);
            if ((SChetnoi(sim, 321) || SChetnoi(sim, 322)) && PeregonNapr(sim, 13, 1) &&
                Kol_Poezd_Peregon(sim, 13) > 0) {
                t->Dokl_Vid = kOtpravka;
                Soobsh_Disp(sim, "Необходимо отправить " + nomer + "-й " + mesto + " пути по Ингуягуну.", 0,
                            kDialogInfo, kZvukSoobsh);
            } else {
                bool da;
                {
                    VoprosNaEkrane v(sim, kIngyagun);
                    da = Soobsh_Disp(sim, "Отправить " + nomer + "-й " + mesto + " пути по Ингуягуну?", 0,
                                     kDialogOkCancel, kZvukSoobsh) != 0;
                }
                // Steps ran under the box: a train that has left the track
                // meanwhile is looked at afresh where it is now.
                if (!Dvijetsya(t->Vid) || t->Dokl_Vid != kJdet) return;
                if (!NaMeste(sim, t, s)) {
                    t->Dokl_Vid = kNichego;
                } else if (da) {
                    t->Dokl_Vid = kOtpravka;
                } else {
                    t->Dokl_Vid = kOtkaz;
                    t->Dokl_Taimer = static_cast<std::uint8_t>(sim.Random(60) + 60);
                }
            }
            return;  // a box was shown: the rest waits for the next step
        }
        case kOtpravka:
            VyhodNaPeregon12(sim, *t, s == 322);
            break;
        default:
            break;
        }
    }
}

// ------------------------------------------- odd trains from stretch 13

// The through route: a free track of the siding (322 first), the way in
// from stretch 13 and the entry signal.
bool Naprohod(Sim& sim, TRec_Poezd& t) {
    const bool na_322 = Svobodna(sim, 322);
    const int put = na_322 ? 322 : 321;
    if (!VseSvobodny(sim, {put, 319, 320})) return false;
    t.Dokl_Vid = kOtpravka;
    Strelka(sim, 25, na_322 ? 0 : 1);
    Zamknut(sim, {put, 319, 320});
    Zajech(sim, 619);
    return true;
}

// The reception on the siding: 321 ("2") when free, else 322 ("1").
bool Priem(Sim& sim, TRec_Poezd& t, bool posle_otkaza, std::string& slovo) {
    const bool na_321 = Svobodna(sim, 321);
    const int put = na_321 ? 321 : 322;
    if (!VseSvobodny(sim, {put, 319, 320})) return false;
    slovo = na_321 ? "2" : "1";
    Strelka(sim, 25, na_321 ? 1 : 0);
    Zamknut(sim, {put, 319, 320});
    Zajech(sim, 619);
    if (posle_otkaza) {
        t.Dokl_Vid = kOtkaz;
        t.Dokl_Taimer = static_cast<std::uint8_t>(sim.Random(60) + 60);
    } else {
        t.Dokl_Vid = kNichego;
    }
    return true;
}

// The odd train approaching over stretch 13 that process B decides about:
// the first of 374, 373, 372 occupied by an odd movement, when a train's
// head is on it.
TRec_Poezd* NaPodhode(Sim& sim) {
    for (int k : {374, 373, 372})
        if (DvijenieNapr(sim, k, 1)) return PoezdNa(sim, k);
    return nullptr;
}

// Process B: odd trains approaching over stretch 13.
void ProcessB(Sim& sim, bool l) {
    TRec_Poezd* t = NaPodhode(sim);
    if (!t) return;
    switch (t->Dokl_Vid) {
    case kNichego:
        if (!FlagO(sim)) return;
        t->Dokl_Taimer = static_cast<std::uint8_t>(sim.Random(55) + 5);
        t->Dokl_Vid = kJdet;
        return;
    case kJdet: {
        if (!FlagO(sim) || !VoprosPora(sim, *t)) return;
        const std::string golova = "На подходе к Ингуягуну грузовой состав №" + std::to_string(t->Nomer) + "\r\rДлина " +
                                   std::to_string(Vagonov(t->Dlina)) + " у.в., вес " + std::to_string(100 * t->Ves) +
                                   " т.\r\r";
        if (l && (SChetnoi(sim, 321) || SChetnoi(sim, 322)) && Kol_Poezd_Peregon(sim, 13) > 1) {
            if (Naprohod(sim, *t))
                Soobsh_Disp(sim, golova + "Необходимо отправить напроход до Ульт-Ягуна.", 0, kDialogInfo, kZvukSoobsh);
            else
                t->Dokl_Vid = kNichego;
            return;
        }
        if (l) {
            bool da;
            {
                VoprosNaEkrane v(sim, kIngyagun);
                da = Soobsh_Disp(sim, golova + "Отправить напроход до Ульт-Ягуна?", 0, kDialogOkCancel,
                                 kZvukSoobsh) != 0;
            }
            // Steps ran under the box, and the train may have run on into
            // the next section of its approach: the answer holds for it
            // wherever it is on the approach now, with the way in looked
            // at again.  Off the approach, or with the way in taken, it is
            // asked again later.
            if (!Dvijetsya(t->Vid) || t->Dokl_Vid != kJdet) return;
            std::string slovo;
            const bool sdelano =
                NaPodhode(sim) == t && FlagO(sim) && (da ? Naprohod(sim, *t) : Priem(sim, *t, true, slovo));
            if (!sdelano) t->Dokl_Vid = kNichego;
            return;
        }
        std::string slovo;
        if (Priem(sim, *t, false, slovo))
            Soobsh_Disp(sim, golova + "Принимаю на " + slovo + "-й путь", 0, kDialogInfo, kZvukSoobsh);
        else
            t->Dokl_Vid = kNichego;
        return;
    }
    case kOtpravka:
        // Sent through: on from the track its way in was locked over.
        VyhodNaPeregon12(sim, *t, Zamknuta(sim, 322));
        return;
    default:
        return;
    }
}

// ------------------------------------------------------------ even trains

// Process C: even trains leaving the siding over stretch 13.
void ProcessC(Sim& sim, bool u) {
    if (!u) return;
    for (int s : {321, 322}) {
        const TRec_Poezd* t = PoezdNa(sim, s);
        if (!((t && t->Napr == 0) || Zamknuta(sim, s))) continue;
        if (!PeregonNapr(sim, 13, 0)) {
            SmenaNaprPereg(sim, 13, 11);
            return;
        }
        if (!VseSvobodny(sim, {320, 319, 374})) return;
        Strelka(sim, 25, s == 321 ? 1 : 0);
        Zamknut(sim, {320, 319, 374});
        Zajech(sim, s == 321 ? 614 : 616);
        return;  // the way out is taken now
    }
}

// Process D: even trains approaching over stretch 12.
void ProcessD(Sim& sim, bool u, bool w) {
    for (int s : {327, 326, 325}) {
        if (!DvijenieNapr(sim, s, 0)) continue;
        if (!PoezdNa(sim, s) || !w) return;
        int put;
        if (u)
            put = Svobodna(sim, 322) ? 322 : 321;
        else
            put = Svobodna(sim, 321) ? 321 : 322;
        if (!VseSvobodny(sim, {put, 323, 324})) return;
        Strelka(sim, 24, put == 322 ? 0 : 1);
        Zamknut(sim, {put, 323, 324});
        Zajech(sim, 618);
        return;
    }
}

// The dispatcher is setting a route at station 14: a command of the
// station is pending or switch 26 is being thrown.  The switch is then left
// to the route.
bool RouteUStanzii14(const Sim& sim) {
    for (const TKomanda& k : sim.M.Komandi)
        if (k.Stanz == 14) return true;
    return sim.M.Strel.Has(26) && sim.M.Strel.GetItem(26).Zapros != 2;
}

// Process E: station 14's odd departures towards Ингуягун.
void ProcessE(Sim& sim) {
    // Ингуягун has asked stretch 13 to turn for an even train: no odd train
    // is sent onto it meanwhile (it would turn under that train's route).
    const TRec_Peregon* p13 = Peregon(sim, 13);
    const bool vstrechnyi = p13 && p13->Zapros_Napr == 0;
    // The exit from 377 is the only signal before the stretch's first block
    // section: it opens only while that section is free, or the train would
    // run onto a train standing there.
    const int pervaya = p13 ? p13->Sekz_Perv : 0;
    if (DvijenieNapr(sim, 377, 1) && !Zelenyi(sim, 609) && !DvijenieNapr(sim, 378, 1) && Prov_Zator_Ingu(sim, 1)) {
        if (!PeregonNapr(sim, 13, 1)) {
            SmenaNaprPereg(sim, 14, 41);
        } else if (!vstrechnyi && VseSvobodny(sim, {379, 380, 352, pervaya})) {
            Strelka(sim, 26, 1);
            Zamknut(sim, {379, 380, 352});
            Zajech(sim, 609);
        }
    }
    if (DvijenieNapr(sim, 378, 1)) {
        if (!PeregonNapr(sim, 13, 1)) {
            SmenaNaprPereg(sim, 14, 41);
        } else if (VseSvobodny(sim, {379, 380, 352})) {
            Strelka(sim, 26, 0);
            Zamknut(sim, {352});
        }
    } else if (Svobodna(sim, 380) && Svobodna(sim, 352) && !RouteUStanzii14(sim)) {
        // Back towards 378 once the way from 377 is clear, 352 too: a train
        // leaving from 377 still has its last metres on the switch's own
        // section when 380 frees.
        Strelka(sim, 26, 0);
    }
}

}  // namespace

void Processy_Ingyagun(Sim& sim) {
    if (!EstVstroennyi(sim)) return;
    // Trains that leave the line during a box are freed only after it.
    ObhodPoezdov obhod(sim.M);
    const bool l = FlagL(sim);
    ProcessA(sim, l);
    // Process A may have taken the way out for a train of the siding.
    ProcessB(sim, FlagL(sim));
    const bool u = FlagU(sim);
    ProcessC(sim, u);
    ProcessD(sim, u, FlagW(sim));
    ProcessE(sim);
}

}  // namespace railway
