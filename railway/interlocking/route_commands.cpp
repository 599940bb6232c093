// The route commands and the supervision of set routes.
#include "railway/interlocking/indication.h"
#include "railway/interlocking/interlocking.h"
#include "railway/state/messages.h"

namespace railway {

namespace {

// Stops the blinking of the route's key lamps, with the highlight refreshed
// around the change so that it shows the new state.
void StopBlink(Sim& sim, const MarshRec& r) {
    const bool podsvet = sim.Podsvet_Vkl == 1;
    if (podsvet) PodsvetStanz(sim, 0, 0);
    UstMiganie(sim, MarshWord(sim, r, kMarshMigA), 0);
    UstMiganie(sim, MarshWord(sim, r, kMarshMigB), 0);
    if (podsvet) PodsvetStanz(sim, 2, 0);
}

// The switches named by the record's demand words up to the first word 0.
template <class F>
void ForDemands(Sim& sim, const MarshRec& r, F&& f) {
    for (int i = 0; i < r.m; ++i) {
        const int w = MarshWord(sim, r, kMarshStrel + static_cast<unsigned>(i));
        if (w == 0) break;
        const int nom = w % 100;
        if (nom == 0 || !sim.M.Strel.Has(nom)) continue;
        f(sim.M.Strel.GetItem(nom), w / 100);
    }
}

bool SwitchesInPlace(Sim& sim, const MarshRec& r) {
    bool ok = true;
    ForDemands(sim, r, [&](TRec_Strel& st, int pol) {
        if ((st.Polojenie != 0 ? 1 : 0) != pol) ok = false;
    });
    return ok;
}

void RouteEndFault(Sim& sim) { PauseAndShowError(sim, "Невозможно вычислить конец маршрута", "Ошибка данных"); }

std::optional<MarshRec> FindForCode(const Sim& sim, const TKomanda& k) {
    switch (k.Kod) {
        case 3:
            return NaitiMarsh(sim, k.Stanz, k.Knopka1, k.Knopka2, kMarshManevr);
        case 4:
            return NaitiMarsh(sim, k.Stanz, k.Knopka1, k.Knopka2, kMarshPoezd);
        case 5: {
            auto r = NaitiMarsh(sim, k.Stanz, k.Knopka1, k.Knopka2, kMarshManevr);
            return r ? r : NaitiMarsh(sim, k.Stanz, k.Knopka1, k.Knopka2, kMarshPoezd);
        }
        default: {
            auto r = NaitiMarsh(sim, k.Stanz, k.Knopka1, k.Knopka2, kMarshPoezd);
            return r ? r : NaitiMarsh(sim, k.Stanz, k.Knopka1, k.Knopka2, kMarshManevr);
        }
    }
}

std::optional<MarshRec> FindForRoute(const Sim& sim, const TUst_Marsh& u) {
    return NaitiMarsh(sim, u.Stanz, u.Knopka1, u.Knopka2, u.Kod == 2 ? kMarshPoezd : kMarshManevr);
}

// The route of a train command waits for the direction of the stretch it leaves onto.
bool DirectionReady(const Sim& sim, const TKomanda& k) {
    const PeregKnopki pk = PeregPoKnopke(sim, k.Stanz, k.Knopka2);
    if (pk.kind != PeregKnopki::Pereg) return true;
    return sim.M.Pereg.GetItem(pk.pereg).Napr == pk.napr;
}

enum class Outcome { Wait, Remove, Stop };

Outcome Release(Sim& sim, TKomanda& k) {
    auto& routes = sim.M.Ust_Marsh;
    if (k.Kod == 6) {
        bool any = false;
        for (const TUst_Marsh& u : routes) {
            if (u.Stanz != k.Stanz || u.Knopka1 != k.Knopka1 || u.Knopka2 != k.Knopka2) continue;
            any = true;
            if (auto r = FindForRoute(sim, u)) {
                if (const auto g = SvetoforMarsh(sim, *r)) UstLamp(sim, g, 0);
            }
        }
        // The route was dropped in the meantime (its train cleared it): the
        // release has nothing left to do and must not hold the throat.
        if (!any) return Outcome::Remove;
        k.Kod = 7;
        k.Zaderjka = 3;
        return Outcome::Wait;
    }
    // Code 7: release the first set route of the same keys.
    for (std::size_t j = 0; j < routes.size(); ++j) {
        const TUst_Marsh u = routes[j];
        if (u.Stanz != k.Stanz || u.Knopka1 != k.Knopka1 || u.Knopka2 != k.Knopka2) continue;
        const bool podsvet = sim.Podsvet_Vkl == 1 && sim.Nom_Vibr_Stanz == k.Stanz;
        if (podsvet) PodsvetStanz(sim, 0, 0);
        // A movement inside the route (an occupied section) keeps the locked
        // sections ahead of it: only those behind it are freed now, the rest
        // are freed by its tail as it passes them, and the route stays set
        // until then, so that no switch can be thrown in front of it.
        bool vperedi = false, ostalis = false;
        if (auto r = FindForRoute(sim, u)) {
            ObhodMarsh(sim, *r, [&](unsigned s) {
                if (!sim.M.Sekziya.Has(s)) return;
                const std::uint8_t st = sim.M.Sekziya.GetItem(s).Sost;
                if (st == 1) vperedi = true;
                if (st != 2) return;
                if (vperedi)
                    ostalis = true;
                else
                    UstSostSekz(sim, static_cast<int>(s), 0);
            });
        }
        if (podsvet) PodsvetStanz(sim, 2, 0);
        if (!ostalis) routes.erase(routes.begin() + static_cast<std::ptrdiff_t>(j));
        break;
    }
    return Outcome::Remove;
}

Outcome SetRoute(Sim& sim, TKomanda& k, const MarshRec& r) {
    const bool train = k.Kod == 2;
    if (train && !DirectionReady(sim, k)) return Outcome::Wait;
    bool ready = true, occupied = false;
    const bool walked = ObhodMarsh(sim, r, [&](unsigned s) {
        const std::uint8_t st = sim.M.Sekziya.Has(s) ? sim.M.Sekziya.GetItem(s).Sost : 1;
        if (train ? st != 0 : st == 2) ready = false;
        if (st == 1) occupied = true;
    });
    if (!walked) {
        RouteEndFault(sim);
        return Outcome::Stop;
    }
    if (!ready) return Outcome::Wait;
    // A throat group is turned only while nothing uses the way it picks and
    // the route is not set over an occupied section; until then the route
    // waits, as for a switch that cannot be thrown.
    const std::optional<GroupTurn> turn = ThroatGroupTurn(sim, r);
    if (turn && (occupied || SpecialStateInUse(sim, turn->byte))) return Outcome::Wait;
    if (k.Zaderjka != 0) {
        k.Zaderjka -= 1;
        return Outcome::Wait;
    }
    ObhodMarsh(sim, r, [&](unsigned s) {
        if (train || sim.M.Sekziya.GetItem(s).Sost == 0) UstSostSekz(sim, static_cast<int>(s), 4);
    });
    if (turn) sim.M.Osob_Sost[turn->byte] = turn->code;
    if (const auto g = SvetoforMarsh(sim, r)) UstLamp(sim, g, train ? 3 : 2);
    sim.M.Ust_Marsh.push_back(TUst_Marsh{k.Stanz, k.Knopka1, k.Knopka2, k.Kod});
    StopBlink(sim, r);
    return Outcome::Remove;
}

Outcome Carry(Sim& sim, TKomanda& k) {
    const bool atPhase = k.Faza == sim.Clock.Desyat_Sek;
    if (k.Kod >= 4 && k.Kod <= 7) {
        if (!atPhase) return Outcome::Wait;
        if (k.Zaderjka != 0) {
            k.Zaderjka -= 1;
            return Outcome::Wait;
        }
        if (k.Kod == 6 || k.Kod == 7) return Release(sim, k);
        if (auto r = FindForCode(sim, k)) {
            ForDemands(sim, *r, [](TRec_Strel& st, int) {
                st.Zapros = 2;
                st.Taimer = 0;
                st.Faza = 0;
            });
            StopBlink(sim, *r);
        }
        return Outcome::Remove;
    }
    if (k.Kod < 1 || k.Kod > 7) return Outcome::Remove;  // no such command
    auto r = FindForCode(sim, k);
    if (!r) return Outcome::Remove;  // the route is not in the tables any more
    if (!SwitchesInPlace(sim, *r)) return Outcome::Wait;
    if (k.Kod == 1) {
        StopBlink(sim, *r);
        return Outcome::Remove;
    }
    if (!atPhase) return Outcome::Wait;
    return SetRoute(sim, k, *r);
}

}  // namespace

void ObrabKomand(Sim& sim) {
    auto& cmds = sim.M.Komandi;
    for (std::size_t i = 0; i < cmds.size();) {
        const Outcome o = Carry(sim, cmds[i]);
        if (o == Outcome::Stop) return;
        if (o == Outcome::Remove)
            cmds.erase(cmds.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void KontrolMarsh(Sim& sim) {
    auto& routes = sim.M.Ust_Marsh;
    for (std::size_t i = 0; i < routes.size();) {
        const TUst_Marsh u = routes[i];
        const auto r = FindForRoute(sim, u);
        if (!r) {  // a set route without its record cannot be supervised
            routes.erase(routes.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const std::uint16_t g = SvetoforMarsh(sim, *r);
        const bool lit = g != 0 && sim.M.Lamp.Has(g) && sim.M.Lamp.GetItem(g).Sost != 0;
        if (lit) {
            if (u.Kod == 2) {
                bool entered = false;
                ObhodMarsh(sim, *r, [&](unsigned s) {
                    if (!entered && sim.M.Sekziya.Has(s) && sim.M.Sekziya.GetItem(s).Sost != 2) entered = true;
                });
                if (entered) UstLamp(sim, g, 0);
            } else {
                const int d = NaprMarsh(MarshWord(sim, *r, kMarshOt));
                const unsigned start = MarshWord(sim, *r, kMarshNach);
                const unsigned first = SledSekz(sim, start, d);
                if (sim.M.Sekziya.Has(first) && sim.M.Sekziya.Has(start) && sim.M.Sekziya.GetItem(first).Sost == 1 &&
                    sim.M.Sekziya.GetItem(start).Sost == 0)
                    UstLamp(sim, g, 0);
            }
            ++i;
            continue;
        }
        bool locked = false;
        ObhodMarsh(sim, *r, [&](unsigned s) {
            if (sim.M.Sekziya.Has(s) && sim.M.Sekziya.GetItem(s).Sost == 2) locked = true;
        });
        if (locked)
            ++i;
        else
            routes.erase(routes.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Fixed signals that close when their section is occupied.
    const DataFile& d = sim.M.Data;
    for (std::size_t at = d.Start(Block::Data_Zakr_Sv); at + 1 < d.ValueCount && d.W(at) != 0xFFFF; at += 2) {
        const int lamp = d.W(at);
        const int sekz = d.W(at + 1);
        if (sim.M.Lamp.Has(lamp) && sim.M.Sekziya.Has(sekz) && sim.M.Lamp.GetItem(lamp).Sost == 3 &&
            sim.M.Sekziya.GetItem(sekz).Sost == 1)
            UstLamp(sim, lamp, 0);
    }
}

}  // namespace railway
