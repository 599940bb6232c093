// Station selection and route entry: two route keys become switch orders,
// key blinking, a stretch direction request and a queued route command.
// Nothing is reported to the dispatcher: a route that cannot be ordered
// simply clears the entry.
#include "railway/interlocking/indication.h"
#include "railway/interlocking/interlocking.h"

namespace railway {

namespace {

bool Paused(const Sim& sim) { return !sim.Clock.Running; }

void ClearEntry(Sim& sim) {
    StationSelect& v = sim.Vibor;
    v.Knopka1 = 0;
    v.Knopka2 = 0;
    v.Rejim_Otmena = false;
    v.Rejim_Manevr = false;
    v.Rejim_Bez_Signala = false;
}

void StartBlink(Sim& sim, const MarshRec& r) {
    UstMiganie(sim, MarshWord(sim, r, kMarshMigA), 1);
    UstMiganie(sim, MarshWord(sim, r, kMarshMigB), 1);
}

// Orders a found route: blink its keys, throw its switches, queue the command.
void Order(Sim& sim, const MarshRec& r, int code) {
    StartBlink(sim, r);
    PerevodStrelok(sim, r);
    DobavKomandu(sim, code);
}

// A pending command of the station whose to-key's paired key is the new
// to-key: a movement already heading for the other end of the same track.
bool HeadingForSameTrack(const Sim& sim, int station, int toKey) {
    for (const TKomanda& k : sim.M.Komandi)
        if (k.Stanz == station && ParnKnopka(k.Knopka2) == toKey) return true;
    return false;
}

// Asks a direction of a stretch for a departure.
bool AskDirection(Sim& sim, int pereg, int napr) {
    TRec_Peregon& p = sim.M.Pereg.GetItem(pereg);
    if (p.Napr == napr) return true;
    if (p.Zapros_Napr != 2) return false;
    p.Zapros_Napr = static_cast<std::uint8_t>(napr);
    p.Taimer_Napr = 3;
    p.Faza_Napr = static_cast<std::uint8_t>(sim.Clock.Desyat_Sek);
    return true;
}

// The first of the two halves of a through run (11 -> 41 or 41 -> 11).
struct Half {
    int from, to;
};

void EntryThrough(Sim& sim, int station, Half a, Half b) {
    StationSelect& v = sim.Vibor;
    for (Half h : {a, b}) {
        v.Knopka1 = h.from;
        v.Knopka2 = h.to;
        if (!ProvGorl(sim) || !NaitiMarsh(sim, station, h.from, h.to, kMarshPoezd) ||
            !SmenaNaprPereg(sim, station, h.to))
            return;
    }
    for (Half h : {a, b}) {
        v.Knopka1 = h.from;
        v.Knopka2 = h.to;
        if (auto r = NaitiMarsh(sim, station, h.from, h.to, kMarshPoezd)) Order(sim, *r, 2);
    }
}

void EntryCancel(Sim& sim, int station) {
    StationSelect& v = sim.Vibor;
    for (TKomanda& k : sim.M.Komandi) {
        if (k.Stanz != station || k.Knopka1 != v.Knopka1 || k.Knopka2 != v.Knopka2) continue;
        if (k.Kod >= 4) return;
        const bool train = k.Kod == 2;
        k.Kod = train ? 4 : 5;
        k.Zaderjka = 2;
        k.Faza = static_cast<std::uint8_t>(sim.Clock.Desyat_Sek);
        if (train) {
            // Withdraw the direction request that this departure caused.
            const PeregKnopki pk = PeregPoKnopke(sim, station, k.Knopka2);
            if (pk.kind == PeregKnopki::Pereg) {
                TRec_Peregon& p = sim.M.Pereg.GetItem(pk.pereg);
                if (p.Zapros_Napr == pk.napr) {
                    p.Zapros_Napr = 2;
                    p.Taimer_Napr = 0;
                    p.Faza_Napr = 0;
                }
            }
        }
        return;
    }
    for (const TUst_Marsh& u : sim.M.Ust_Marsh) {
        if (u.Stanz == station && u.Knopka1 == v.Knopka1 && u.Knopka2 == v.Knopka2) {
            DobavKomandu(sim, 6);
            return;
        }
    }
}

void Evaluate(Sim& sim) {
    StationSelect& v = sim.Vibor;
    const int station = sim.Nom_Vibr_Stanz;

    if (v.Rejim_Bez_Signala) {
        if (!ProvGorl(sim)) return;
        auto r = NaitiMarsh(sim, station, v.Knopka1, v.Knopka2, kMarshPoezd);
        if (!r) r = NaitiMarsh(sim, station, v.Knopka1, v.Knopka2, kMarshManevr);
        if (r) {
            Order(sim, *r, 1);
            return;
        }
        // Found in neither table: the keys go on through the other rules as
        // a normal entry (so 11 then 41 still orders the two halves of a
        // through run, which have records of their own).
    }
    if (v.Rejim_Manevr) {
        if (!ProvGorl(sim)) return;
        auto r = NaitiMarsh(sim, station, v.Knopka1, v.Knopka2, kMarshManevr);
        if (!r || HeadingForSameTrack(sim, station, v.Knopka2)) return;
        Order(sim, *r, 3);
        return;
    }
    if (v.Rejim_Otmena) {
        EntryCancel(sim, station);
        return;
    }

    if (v.Knopka1 == 11 && v.Knopka2 == 41) {
        EntryThrough(sim, station, {11, 21}, {31, 41});
        return;
    }
    if (v.Knopka1 == 41 && v.Knopka2 == 11) {
        EntryThrough(sim, station, {41, 31}, {21, 11});
        return;
    }
    if (HeadingForSameTrack(sim, station, v.Knopka2)) return;
    if (!ProvGorl(sim)) return;
    auto r = NaitiMarsh(sim, station, v.Knopka1, v.Knopka2, kMarshPoezd);
    if (!r || !SmenaNaprPereg(sim, station, v.Knopka2)) return;
    Order(sim, *r, 2);
}

}  // namespace

int ParnKnopka(int key) {
    if (key >= 21 && key <= 29) return key + 10;
    if (key >= 31 && key <= 39) return key - 10;
    return 0;
}

std::optional<MarshRec> NaitiMarsh(const Sim& sim, int s, int a, int b, int table) {
    const DataFile& d = sim.M.Data;
    const Block block = table == kMarshManevr ? Block::Data_Marsh_M : Block::Data_Marsh_P;
    const std::size_t end = d.ValueCount;
    std::size_t at = d.Start(block);
    if (s < 1) return std::nullopt;
    for (int k = 1;; ++k) {
        if (at + 1 >= end) return std::nullopt;
        const int m = d.W(at);
        const int count = d.W(at + 1);
        const std::size_t len = static_cast<std::size_t>(m) + 6;
        if (k == s) {
            std::size_t rec = at + 2;
            for (int i = 0; i < count; ++i, rec += len) {
                if (rec + len > end) return std::nullopt;
                if (d.W(rec) == a && d.W(rec + 1) == b) return MarshRec{rec, m, table};
            }
            return std::nullopt;
        }
        at += 2 + static_cast<std::size_t>(count) * len;
    }
}

std::uint16_t MarshWord(const Sim& sim, const MarshRec& r, unsigned k) { return sim.M.Data.W(r.at + k); }

std::uint16_t SvetoforMarsh(const Sim& sim, const MarshRec& r) {
    return SvetoforSekz(sim, MarshWord(sim, r, kMarshNach), NaprMarsh(MarshWord(sim, r, kMarshOt)));
}

PeregKnopki PeregPoKnopke(const Sim& sim, int station, int key) {
    PeregKnopki r;
    if (sim.M.Tip_Uchastka() == 1) {
        struct Rule {
            int station, key, pereg, napr;
        };
        static constexpr Rule kRules[] = {{7, 13, 12, 0}, {13, 41, 12, 1}, {13, 11, 13, 0}, {14, 41, 13, 1}};
        for (const Rule& rule : kRules) {
            if (rule.station == station && rule.key == key) {
                r.kind = sim.M.Pereg.Has(rule.pereg) && rule.pereg > 0 ? PeregKnopki::Pereg : PeregKnopki::Missing;
                r.pereg = rule.pereg;
                r.napr = rule.napr;
                r.special = true;
                return r;
            }
        }
    }
    if (key == 11) {
        r.pereg = station - 1;
        r.napr = 0;
    } else if (key == 41) {
        r.pereg = station;
        r.napr = 1;
    } else {
        return r;  // no stretch behind the key
    }
    r.kind = r.pereg >= 1 && sim.M.Pereg.Has(r.pereg) ? PeregKnopki::Pereg : PeregKnopki::Missing;
    return r;
}

void VibrStanz(Sim& sim, int n) {
    if (Paused(sim)) return;
    StationSelect& v = sim.Vibor;
    if (sim.Nom_Vibr_Stanz != 0 && v.Vremya_Vibora > 0 && sim.Nom_Vibr_Stanz != n)
        UstLamp(sim, 8 * (sim.Nom_Vibr_Stanz - 1), 0);
    v.Vremya_Vibora = 20;
    v.Faza_Vibora = v.Desyat;
    if (sim.Podsvet_Vkl == 1) PodsvetStanz(sim, 0, 1);
    ClearEntry(sim);
    if (n != sim.Nom_Vibr_Stanz) {
        UstLamp(sim, 8 * (n - 1), 2);
        sim.Nom_Vibr_Stanz = static_cast<std::uint8_t>(n);
    }
}

void UstRejim(Sim& sim, bool otmena, bool manevr, bool bezSignala) {
    StationSelect& v = sim.Vibor;
    v.Rejim_Otmena = otmena;
    v.Rejim_Manevr = manevr && !otmena;
    v.Rejim_Bez_Signala = bezSignala && !otmena && !manevr;
}

void NajatieKnopki(Sim& sim, int k) {
    if (sim.Nom_Vibr_Stanz == 0 || Paused(sim)) return;
    StationSelect& v = sim.Vibor;
    if (v.Knopka1 == 0) {
        v.Knopka1 = k;
        return;
    }
    if (v.Knopka2 != 0) return;
    v.Knopka2 = k;
    Evaluate(sim);
    ClearEntry(sim);
}

bool ProvGorl(const Sim& sim) {
    const StationSelect& v = sim.Vibor;
    const int g = GorlMarsh(v.Knopka1, v.Knopka2);
    for (const TKomanda& k : sim.M.Komandi)
        if (k.Stanz == sim.Nom_Vibr_Stanz && GorlMarsh(k.Knopka1, k.Knopka2) == g) return false;
    return true;
}

void PerevodStrelok(Sim& sim, const MarshRec& r) {
    for (int i = 0; i < r.m; ++i) {
        const int w = MarshWord(sim, r, kMarshStrel + static_cast<unsigned>(i));
        const int nom = w % 100;
        if (nom == 0 || !sim.M.Strel.Has(nom)) continue;
        const int pol = w / 100;
        TRec_Strel& st = sim.M.Strel.GetItem(nom);
        if ((st.Polojenie != 0 ? 1 : 0) == pol) continue;
        st.Zapros = static_cast<std::uint8_t>(pol);
        st.Taimer = 4;
        st.Faza = static_cast<std::uint8_t>(sim.Clock.Desyat_Sek);
    }
}

void DobavKomandu(Sim& sim, int code) {
    TKomanda k;
    k.Stanz = sim.Nom_Vibr_Stanz;
    k.Knopka1 = static_cast<std::uint8_t>(sim.Vibor.Knopka1);
    k.Knopka2 = static_cast<std::uint8_t>(sim.Vibor.Knopka2);
    k.Kod = static_cast<std::uint8_t>(code);
    k.Zaderjka = 2;
    k.Faza = static_cast<std::uint8_t>(sim.Clock.Desyat_Sek);
    sim.M.Komandi.push_back(k);
}

bool SmenaNaprPereg(Sim& sim, int s, int key) {
    const PeregKnopki pk = PeregPoKnopke(sim, s, key);
    if (pk.kind == PeregKnopki::None) return true;
    if (pk.kind == PeregKnopki::Missing) return false;
    if (!pk.special) {
        // The neighbour is sending a train onto the same stretch from the other end.
        const int neighbour = key == 11 ? s - 1 : s + 1;
        const int theirKey = key == 11 ? 41 : 11;
        for (const TKomanda& k : sim.M.Komandi)
            if (k.Stanz == neighbour && k.Knopka2 == theirKey) return false;
    }
    return AskDirection(sim, pk.pereg, pk.napr);
}

}  // namespace railway
