#include "railway/traffic/queues.h"

#include "railway/state/messages.h"
#include "railway/traffic/formation.h"
#include "railway/model/model.h"
#include "railway/timetable/plan.h"
#include "railway/common/rounding.h"
#include "railway/model/train_kind.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace railway {

namespace {

std::uint16_t Slovo(long long v) { return static_cast<std::uint16_t>(std::clamp<long long>(v, 0, 0xFFFF)); }

// The plan's way into the queues of its simulation.
class OcherediSim final : public IPlanOcheredi {
public:
    explicit OcherediSim(Sim& sim) : sim_(sim) {}
    int Kol_Zatora(std::size_t ochered) override {
        return ochered < sim_.M.Ocheredi.size() ? railway::Kol_Zatora(sim_.M.Ocheredi[ochered]) : 0;
    }
    void Dob_Poezd(std::size_t ochered, std::uint16_t nomer, std::uint16_t ojidanie, std::uint16_t minuty,
                   std::uint8_t st_otpr, std::uint8_t st_nazn, std::uint8_t sostav) override {
        railway::Dob_Poezd(sim_, ochered, nomer, ojidanie, minuty, st_otpr, st_nazn, sostav, nullptr);
    }

private:
    Sim& sim_;
};

bool Uje(const std::vector<TRec_Poezd*>& v, const TRec_Poezd* p) {
    return std::find(v.begin(), v.end(), p) != v.end();
}

void Ubrat(TOchered_Form& q, const TRec_Poezd* p) {
    auto it = std::find(q.Poezda.begin(), q.Poezda.end(), p);
    if (it != q.Poezda.end()) q.Poezda.erase(it);
}

// The announcement of a train put on the line, made once the walk is over.
struct Obyavlenie {
    std::string text;
    int istochnik = 0;
};

// The announcements come after the walk over the queues: steps run inside
// their boxes find every queue updated for this second, and nothing of the
// walk is done again at the clock those steps leave.
void Obyavit(Sim& sim, const std::vector<Obyavlenie>& v) {
    for (const Obyavlenie& o : v) Soobsh_Disp(sim, o.text, o.istochnik, kDialogInfo, kZvukSoobsh);
}

void SdvigOcheredi(Sim& sim, std::size_t ochered, std::vector<Obyavlenie>& obyavleniya);

}  // namespace

std::shared_ptr<IPlanOcheredi> SozdatPlanOcheredi(Sim& sim) { return std::make_shared<OcherediSim>(sim); }

TRec_Poezd& GetItem(TOchered_Form& q, std::size_t i) {
    if (i >= q.Poezda.size()) ThrowListIndex("Ochered", static_cast<long long>(i), q.Poezda.size());
    return *q.Poezda[i];
}

void Dob_Poezd(Sim& sim, std::size_t ochered, std::uint16_t nomer, std::uint16_t ojidanie, std::uint16_t minuty,
               std::uint8_t st_otpr, std::uint8_t st_nazn, std::uint8_t sostav, TRec_Poezd* poezd) {
    if (ochered >= sim.M.Ocheredi.size()) return;
    if (poezd == nullptr) {
        const TOchered_Form& q0 = sim.M.Ocheredi[ochered];
        const int vid = nomer == 0 ? 1 : Vid_Po_Nomeru(nomer);
        poezd = Formir_Poezd(sim, q0.Stanz, vid, q0.Napr, sostav, st_otpr, st_nazn, nomer, kFormOchered, nullptr);
        if (poezd == nullptr) return;
    }
    TOchered_Form& q = sim.M.Ocheredi[ochered];
    std::vector<TRec_Poezd*>& v = q.Poezda;
    std::size_t i = !v.empty() && v.front()->Vrem_Podhoda == kStavitsya ? 1 : 0;
    if (ojidanie > 0) {
        while (i < v.size() && v[i]->Ojidanie <= ojidanie) ++i;
    } else {
        while (i < v.size()) {
            const TRec_Poezd& p = *v[i];
            if (p.Ojidanie != 0) break;
            const bool ranshe = ((p.Sost_Podhoda == kPodhodDvijetsya || p.Sost_Podhoda == kPodhodStoitObgon) &&
                                 p.Vrem_Podhoda <= minuty) ||
                                (p.Sost_Podhoda == kPodhodStoit && p.Vrem_Podhoda + p.Vrem_Stoyanki <= minuty) ||
                                p.Sost_Podhoda == kPodhodInterval;
            if (!ranshe) break;
            ++i;
        }
    }
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), poezd);
    poezd->Ojidanie = ojidanie;
    poezd->Vrem_Podhoda = minuty;
    if (ojidanie == 0 && i > 0) {
        const TRec_Poezd& f = *v[i - 1];
        if (f.Vrem_Podhoda == kStavitsya) {
            // Behind the train that is entering the line: it counts as due now.
            if (minuty <= kInterval) {
                poezd->Vrem_Podhoda = kInterval;
                poezd->Sost_Podhoda = kPodhodInterval;
            }
        } else if (f.Sost_Podhoda != kPodhodStoitObgon && static_cast<int>(minuty) - f.Vrem_Podhoda <= kInterval) {
            poezd->Vrem_Podhoda = Slovo(f.Vrem_Podhoda + kInterval);
            poezd->Sost_Podhoda = kPodhodInterval;
        }
    }
    poezd->Sek_Obnovl = static_cast<std::uint8_t>(sim.Random(60));
}

int Kol_Poezdov(const TOchered_Form& q, int flag) {
    int n = 0;
    for (const TRec_Poezd* p : q.Poezda)
        if ((p->Tip == 2) == (flag != 0)) ++n;
    return n;
}

int Kol_Zatora(const TOchered_Form& q) {
    int n = 0;
    for (const TRec_Poezd* p : q.Poezda) {
        if (p->Sost_Podhoda != kPodhodInterval) break;
        ++n;
    }
    return n;
}

void Zapis_Nomerov(TOchered_Form& q, std::size_t index) {
    for (std::size_t i = 0; i < q.Poezda.size(); ++i) {
        TRec_Poezd& p = *q.Poezda[i];
        if (p.Vid != 0) continue;
        p.Nom_Ocheredi = static_cast<std::uint8_t>(index);
        p.Poz_v_Ocheredi = static_cast<std::uint8_t>(i);
    }
}

int Vich_Dlit_Opozd(Sim& sim, int x) {
    if (x < 0) return 10;
    const int r = sim.Random(Okrugl(std::sqrt(static_cast<double>(x))));
    return r * r + sim.Random(2) + 10;
}

void Sdvig_Ocheredi(Sim& sim, std::size_t ochered) {
    std::vector<Obyavlenie> v;
    SdvigOcheredi(sim, ochered, v);
    Obyavit(sim, v);
}

namespace {

void SdvigOcheredi(Sim& sim, std::size_t ochered, std::vector<Obyavlenie>& obyavleniya) {
    const SimClock& c = sim.Clock;
    if (c.Desyat_Sek != 0 || ochered >= sim.M.Ocheredi.size()) return;
    const int sek = c.Sek;
    {
        bool komu = false;
        for (const TRec_Poezd* p : sim.M.Ocheredi[ochered].Poezda) komu = komu || p->Sek_Obnovl == sek;
        if (!komu) return;
    }
    std::vector<TRec_Poezd*> gotovo;  // updated in this pass already
    std::size_t i = 0;
    for (;;) {
        TOchered_Form& q = sim.M.Ocheredi[ochered];
        if (i >= q.Poezda.size()) break;
        TRec_Poezd* t = q.Poezda[i];
        if (t->Sek_Obnovl != sek || Uje(gotovo, t)) {
            ++i;
            continue;
        }
        gotovo.push_back(t);

        // 1. Waiting to start the approach.
        if (t->Ojidanie > 0) {
            if (t->Ojidanie == 1) {
                q.Poezda.erase(q.Poezda.begin() + static_cast<std::ptrdiff_t>(i));
                Dob_Poezd(sim, ochered, 0, 0, t->Vrem_Podhoda, 0, 0, 0, t);
                continue;  // the train now at i is the next one
            }
            t->Ojidanie -= 1;
            ++i;
            continue;
        }
        // 2. Being put on the line.
        if (t->Vrem_Podhoda == kStavitsya) {
            ++i;
            continue;
        }
        // 3. Stopped on the approach.
        if (t->Vrem_Stoyanki > 0) {
            t->Vrem_Stoyanki -= 1;
            if (t->Sost_Podhoda == kPodhodStoitObgon) {
                if (t->Vrem_Stoyanki == 0) {
                    t->Sost_Podhoda = kPodhodDvijetsya;
                } else if (i + 1 < q.Poezda.size()) {
                    TRec_Poezd* s = q.Poezda[i + 1];
                    if (s->Ojidanie == 0 && s->Vrem_Podhoda <= t->Vrem_Podhoda) std::swap(q.Poezda[i], q.Poezda[i + 1]);
                }
            } else if (t->Sost_Podhoda == kPodhodStoit && t->Vrem_Stoyanki == 0) {
                t->Sost_Podhoda = kPodhodDvijetsya;
            }
            ++i;
            continue;
        }
        if (i == 0) {
            // 4. First in the queue.
            const bool svobodna =
                sim.M.Sekziya.Has(q.Sekz_Vhoda) && sim.M.Sekziya.GetItem(q.Sekz_Vhoda).Sost == 0;
            if (svobodna && t->Vrem_Podhoda == 0) {
                if (sim.M.Poezd.Obhodi > 0) {
                    ++i;  // a walk over the train list is open: enter a minute later
                    continue;
                }
                t->Vrem_Podhoda = kStavitsya;
                std::string soobshenie;
                int istochnik = 0;
                const bool postavlen =
                    Postavit_Iz_Ocheredi(sim, q.Stanz, q.Napr, *t, q.Sekz_Vhoda, soobshenie, istochnik);
                if (!postavlen) {
                    // No place for it on this layout: it stays first and waits.
                    t->Vrem_Podhoda = kInterval;
                    t->Sost_Podhoda = kPodhodInterval;
                    ++i;
                    continue;
                }
                t->Vrem_Podhoda = 0;
                t->Sek_Obnovl = 0;
                t->Nom_Ocheredi = 0;
                t->Poz_v_Ocheredi = 0;
                Ubrat(q, t);
                if (!soobshenie.empty()) obyavleniya.push_back({soobshenie, istochnik});
                i = 0;  // the walk goes on with the train that is now first
                continue;
            }
            if (!svobodna && t->Vrem_Podhoda <= kInterval) {
                t->Vrem_Podhoda = kInterval;
                t->Sost_Podhoda = kPodhodInterval;
            } else {
                if (t->Vrem_Podhoda > 0) t->Vrem_Podhoda -= 1;
                t->Sost_Podhoda = kPodhodDvijetsya;
            }
        } else {
            // 5. Behind the train in front.
            const TRec_Poezd& f = *q.Poezda[i - 1];
            if (f.Vrem_Podhoda == kStavitsya && t->Vrem_Podhoda <= kInterval) {
                t->Vrem_Podhoda = kInterval;
                t->Sost_Podhoda = kPodhodInterval;
            } else if (f.Vrem_Podhoda != kStavitsya && f.Sost_Podhoda != kPodhodStoitObgon &&
                       static_cast<int>(t->Vrem_Podhoda) - f.Vrem_Podhoda <= kInterval) {
                t->Vrem_Podhoda = Slovo(f.Vrem_Podhoda + kInterval);
                t->Sost_Podhoda = kPodhodInterval;
            } else {
                if (t->Vrem_Podhoda > 0) t->Vrem_Podhoda -= 1;
                if (t->Sost_Podhoda == kPodhodInterval && f.Sost_Podhoda != kPodhodStoitObgon &&
                    f.Vrem_Podhoda != kStavitsya && static_cast<int>(t->Vrem_Podhoda) - f.Vrem_Podhoda > kInterval)
                    t->Sost_Podhoda = kPodhodDvijetsya;
            }
        }
        // 6. A random stop on the approach.
        if (t->Vrem_Podhoda > kInterval && t->St_Otpr != q.Stanz) {
            const bool pass = t->Tip == 2;
            const int r = sim.Random(1440 * Kol_Poezdov(q, pass ? 1 : 0));
            const NastroikiPodhoda& n = sim.Nastroiki;
            if (r < (pass ? n.Sr_Opozd_Pass : n.Sr_Opozd_Gruz)) {
                const int x = 60 * (pass ? n.Max_Opozd_Pass : n.Max_Opozd_Gruz) - Vich_Opozd_Plan(sim, *t);
                t->Vrem_Stoyanki = Slovo(Vich_Dlit_Opozd(sim, x));
                t->Sost_Podhoda = sim.Random(5) == 0 ? kPodhodStoit : kPodhodStoitObgon;
            }
        }
        ++i;
    }
}

}  // namespace

void Avto_Formir(Sim& sim) {
    if (sim.M.Tip_Uchastka() != 1 || !sim.Nastroiki.Avtom_Formir || sim.Clock.Desyat_Sek != 0) return;
    static constexpr std::uint8_t kGruzhenye[4] = {1, 4, 8, 9};
    static constexpr std::uint8_t kPorojnie[4] = {0, 7, 5, 6};
    static constexpr std::uint8_t kSever[4] = {14, 15, 17, 18};
    const NastroikiPodhoda& n = sim.Nastroiki;
    // An extra train is sent only towards an approach that takes its trains:
    // while a queue's first train is held at the headway before its entry
    // section, the neighbours keep their extra trains, so that a queue the
    // section does not empty (nobody sends the trains on from the station
    // beyond the entry) does not grow without end.  The draws are made all
    // the same.
    auto v_ochered = [&sim](std::size_t q, std::uint8_t st_otpr, std::uint8_t st_nazn, std::uint8_t tip) {
        if (q < sim.M.Ocheredi.size() && Kol_Zatora(sim.M.Ocheredi[q]) > 0) return;
        Dob_Poezd(sim, q, 0, 0, 720, st_otpr, st_nazn, tip, nullptr);
    };
    if (sim.Random(86400) < n.Avt_Form_Nij) {
        const std::uint8_t tip = kGruzhenye[sim.Random(4)];
        v_ochered(1, 1, 19, tip);
    }
    if (sim.Random(86400) < n.Avt_Form_Nij) {
        const std::uint8_t tip = kPorojnie[sim.Random(4)];
        v_ochered(3, 19, 1, tip);
    }
    if (sim.Random(86400) < n.Avt_Form_Sever) {
        const std::uint8_t tip = kGruzhenye[sim.Random(4)];
        const std::uint8_t st = kSever[sim.Random(4)];
        v_ochered(5, st, 19, tip);
    }
    if (sim.Random(86400) < n.Avt_Form_Sever) {
        const std::uint8_t tip = kPorojnie[sim.Random(4)];
        const std::uint8_t st = kSever[sim.Random(4)];
        v_ochered(3, 19, st, tip);
    }
}

void Sdvig_Vseh_Ocheredei(Sim& sim) {
    std::vector<Obyavlenie> v;
    for (std::size_t i = 0; i < sim.M.Ocheredi.size(); ++i) SdvigOcheredi(sim, i, v);
    Obyavit(sim, v);
}

}  // namespace railway
