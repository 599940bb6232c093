#include "railway/step.h"

#include "railway/stations/throat_tasks.h"
#include "railway/stations/dispatcher.h"
#include "railway/interlocking/indication.h"
#include "railway/trains/movement.h"
#include "railway/timetable/plan.h"
#include "railway/traffic/queues.h"
#include "railway/savefile/save.h"
#include "railway/interlocking/interlocking.h"
#include "railway/stations/terminals.h"

namespace railway {

namespace {

// The clock and the calendar, with the clock picture.
void TaktChasov(SimClock& c) {
    c.Desyat_Sek += 1;
    if (c.Desyat_Sek >= 10) {
        RisDvoetochie(c, true);
        c.Desyat_Sek = 0;
        c.Sek += 1;
        if (c.Sek >= 60) {
            c.Sek = 0;
            c.Min += 1;
            bool hour = false;
            if (c.Min >= 60) {
                c.Min = 0;
                c.Chas += 1;
                hour = true;
                if (c.Chas >= 24) {
                    c.Chas = 0;
                    const int r = Sled_Data(c.Den, c.Mesyac);
                    c.Den = r / 100;
                    c.Mesyac = r % 100;
                }
            }
            if (hour) {
                RisCifra(c, 0, c.Chas < 10 ? kBlankCell : c.Chas / 10);
                RisCifra(c, 1, c.Chas % 10);
            }
            RisCifra(c, 2, c.Min / 10);
            RisCifra(c, 3, c.Min % 10);
        }
    }
    if (c.Desyat_Sek == 4) RisDvoetochie(c, false);
}

// The selected station's control lapses when its countdown runs out.  The
// countdown is in the dispatcher's time: its tenths go on at the first pass
// of each due step only, so that a selection lasts 20 s of real time at any
// speed-up (at x 50, 20 simulated seconds would be 0.4 s, too short to key
// a route).
void TaktVibora(Sim& sim) {
    if (sim.Clock.Prohod_Shaga != 0) return;
    StationSelect& v = sim.Vibor;
    v.Desyat = (v.Desyat + 1) % 10;
    if (v.Vremya_Vibora <= 0 || v.Faza_Vibora != v.Desyat) return;
    if (v.Vremya_Vibora != 1) {
        v.Vremya_Vibora -= 1;
        return;
    }
    if (sim.Podsvet_Vkl == 1) PodsvetStanz(sim, 0, 1);
    v.Vremya_Vibora = 0;
    v.Faza_Vibora = 0;
    v.Knopka1 = 0;
    v.Knopka2 = 0;
    v.Rejim_Otmena = false;
    v.Rejim_Manevr = false;
    v.Rejim_Bez_Signala = false;
    UstLamp(sim, 8 * (sim.Nom_Vibr_Stanz - 1), 0);
    sim.Nom_Vibr_Stanz = 0;
}

}  // namespace

int Timer1Timer(Sim& sim) {
    SimClock& c = sim.Clock;
    if (!c.Running) return 0;
    const std::uint32_t now = sim.S.ticks->Ticks();
    const std::uint32_t lag = now - c.Tik_Baza;
    // Behind by more than 150 ms: catch up at one due step per 70 ms.
    if (lag > kLagLimitMs && now - c.Tik_Posl < kCatchUpMs) return 0;
    c.Tik_Posl = now;
    if (lag < 100) return 0;
    c.Tik_Baza += 100;
    int passes = 0;
    // Uskorenie is read anew after every pass: a pass that returns to real
    // speed (a dispatcher message) or pauses ends the repetition.
    std::uint32_t before = now;
    do {
        c.Prohod_Shaga = passes;
        Takt(sim);
        ++passes;
        // A pass that held the clock for longer than the lag limit had a box
        // or a dialog open inside it.  The time the box was open is not owed:
        // made up afterwards it would run the clock faster than its speed-up
        // (at x 500, one batch per 70 ms is about x 700), so the steps go on
        // from now.
        const std::uint32_t after = sim.S.ticks->Ticks();
        if (after - before > kLagLimitMs) SbrosDolga(c, after);
        before = after;
    } while (c.Uskorenie > 0 && passes <= c.Uskorenie);
    c.Prohod_Shaga = 0;
    return passes;
}

void Takt(Sim& sim) {
    SimClock& c = sim.Clock;
    const unsigned long long prohod = ++c.Prohodov;
    // Steps run nested inside a message box of a routine below have done
    // the rest of this pass's work at their own clock: the pass ends there,
    // so that nothing is done twice at the clock they left.
    auto vlojennye = [&] { return c.Prohodov != prohod; };
    TaktChasov(c);
    TaktVibora(sim);

    // Blink phase: on for 4 tenths, off for 7.
    c.Sch_Mig += 1;
    if (c.Sch_Mig >= 11) {
        c.Sch_Mig = 0;
        MiganieLamp(sim, 1);
    }
    if (c.Sch_Mig == 4) {
        MiganieLamp(sim, 0);
    }

    // The model's step routines, in this order; each decides from the clock
    // and its own phase bytes on which passes it does its work.
    Takt_Perevoda(sim);    // switch throwing
    ObrabKomand(sim);      // pending route commands
    Takt_Smeny_Napr(sim);  // stretch direction changes
    Takt_Zvonka(sim);      // approach bells
    KontrolMarsh(sim);     // supervision of established routes
    Takt_Razresh(sim);     // departure-permission countdowns
    if (vlojennye()) return;
    Dvijenie(sim);         // trains: movement, occupancy, stops, turnaround
    if (vlojennye()) return;
    Doklady_DSP(sim);      // duty-officer reports and questions
    if (vlojennye()) return;
    if (sim.M.Tip_Uchastka() == 1) {
        Avto_DSP(sim);        // the duty officers carry out the throat tasks
        if (vlojennye()) return;
        Konci_Uchastka(sim);  // the terminal stations
    }
    if (vlojennye()) return;
    // The formation plan (acts every ten simulated minutes; hands its trains
    // to the approach queues).
    Prov_Plan_Form(sim);
    if (vlojennye()) return;
    Avto_Formir(sim);           // random formation of extra trains (data set 1, when switched on)
    if (vlojennye()) return;
    Sdvig_Vseh_Ocheredei(sim);  // the approach queues, in index order; their announcements after the walk
    if (vlojennye()) return;

    // Every ten seconds the graphs' time line moves to the current time.
    if (c.Desyat_Sek == 0 && c.Sek % 10 == 0) {
        c.Liniya_X = LiniyaVremeniX(c.Chas, c.Min);
        sim.S.graphs->LiniyaVremeni(c.Liniya_X);
        if (c.Sek == 0 && c.Min % 5 == 0) {
            sim.S.graphs->ClearPGD();  // erasing the old part of the drawing layer
        }
    }

    // Every second the snapshot, and the save file every Sohr_Kajd_Min minutes.
    if (c.Desyat_Sek == 0) {
        Sohr_Sost(sim, false);  // the state snapshot into memory
        c.Sch_Avtosohr += 1;
        if (c.Sch_Avtosohr == c.Sohr_Kajd_Min * 60) {
            // The count starts again first: a save the disk refuses raises,
            // and the next period tries again.
            c.Sch_Avtosohr = 0;
            Sohr_Sost(sim, true);  // the save to disk
        }
    }
}

}  // namespace railway
