#include "railway/state/pace.h"

#include <string>

namespace railway {

namespace {

void NotifyPace(SimClock& c) {
    if (c.View) c.View->PaceChanged(c.Running, c.Label_pause);
}

std::string SpeedLabel(int uskorenie) { return "x " + std::to_string(uskorenie + 1); }

// A faster pace never makes up steps owed at the slower one: a backlog
// beyond the lag limit is dropped when the speed-up rises, so the clock
// never runs faster than the speed-up just chosen.
void SbrosDolgaPriUskorenii(Sim& sim) {
    SimClock& c = sim.Clock;
    const std::uint32_t now = sim.S.ticks->Ticks();
    if (now - c.Tik_Baza > kLagLimitMs) SbrosDolga(c, now);
}

}  // namespace

void SbrosDolga(SimClock& c, std::uint32_t now) {
    c.Tik_Baza = now;
    c.Tik_Posl = now;
}

void StartClock(Sim& sim) {
    SimClock& c = sim.Clock;
    c.Tik_Baza = sim.S.ticks->Ticks();
    c.Tik_Posl = c.Tik_Baza;
    c.Running = true;
    NotifyPace(c);
}

void PaceFaster(Sim& sim) {
    SimClock& c = sim.Clock;
    if (!c.Running) return;
    if (c.Uskorenie < 499) c.Uskorenie += 1;
    SbrosDolgaPriUskorenii(sim);
    c.Label_pause = SpeedLabel(c.Uskorenie);
    NotifyPace(c);
}

void PaceReal(Sim& sim) {
    SimClock& c = sim.Clock;
    if (!c.Running || c.Uskorenie <= 0) return;
    c.Uskorenie_Pred = c.Uskorenie;
    c.Uskorenie = 0;
    SbrosDolga(c, sim.S.ticks->Ticks());
    c.Label_pause.clear();
    NotifyPace(c);
}

void PaceBack(Sim& sim) {
    SimClock& c = sim.Clock;
    if (!c.Running || c.Uskorenie != 0 || c.Uskorenie_Pred <= 0) return;
    c.Uskorenie = c.Uskorenie_Pred;
    SbrosDolgaPriUskorenii(sim);
    c.Label_pause = SpeedLabel(c.Uskorenie);
    NotifyPace(c);
}

void Pause(Sim& sim) {
    SimClock& c = sim.Clock;
    if (!c.Running) return;
    c.Running = false;
    c.Label_pause = "Пауза";
    c.Uskorenie = 0;
    NotifyPace(c);
}

void DropOwedSteps(Sim& sim) { SbrosDolga(sim.Clock, sim.S.ticks->Ticks()); }

void PauseToggle(Sim& sim) {
    SimClock& c = sim.Clock;
    if (c.Running) {
        Pause(sim);
        return;
    }
    c.Running = true;
    c.Tik_Baza = sim.S.ticks->Ticks();
    c.Label_pause.clear();
    NotifyPace(c);
}

}  // namespace railway
