#include "train_fixture.h"

#include "railway/trains/dynamics.h"
#include "railway/interlocking/indication.h"
#include "railway/common/rounding.h"
#include "railway/section/topology.h"

#include <memory>
#include <set>
#include <sstream>

namespace railway::testing {

TRec_Poezd& PostavitRuchnoi(Sim& sim, const Mesto& m, int nomer) {
    auto r = std::make_unique<TRec_Poezd>();
    r->Vid = static_cast<std::uint8_t>(m.vid);
    r->Napr = static_cast<std::uint8_t>(m.napr);
    r->Nomer = static_cast<std::uint16_t>(nomer);
    r->Sekz_Gol = static_cast<std::uint16_t>(m.gol);
    r->Sekz_Hv = static_cast<std::uint16_t>(m.hv);
    r->Do_Konca_Gol = static_cast<std::uint16_t>(m.do_gol);
    r->Do_Konca_Hv = static_cast<std::uint16_t>(m.do_hv);
    r->Dlina = static_cast<std::uint16_t>(m.dlina);
    r->Skor = static_cast<std::uint16_t>(m.skor);
    r->Skor_Max = 222;
    r->Zapas_Par = 10;
    r->Uskor_Max = 3;
    r->Shag_Uskor = 2;
    r->Torm_Max = 2;
    r->Shag_Torm = 2;
    r->Zapas_Torm = 20;
    TRec_Poezd& t = sim.M.Poezd.Add(std::move(r));
    unsigned s = t.Sekz_Gol;
    // Napr ^ 1 leads backwards from the head. The tail must lie within 20 sections, and the test
    // for it comes after the marking so that the tail's own section is marked too.
    for (int n = 0; n < 20 && s != 0; ++n) {
        sim.M.Sekziya.GetItem(s).Sost = 1;
        sim.M.Sekziya.GetItem(s).Napr = t.Napr;
        if (s == t.Sekz_Hv) break;
        s = SledSekz(sim, s, t.Napr ^ 1);
    }
    return t;
}

// Length is in decimetres and follows from kind and sostav: kind 2 with 36 gives 250 * 36 + 180 =
// 9180, and a weight of 19.4 rounded to 19. A negative ves or do_konca asks for the computed or
// random value; 0 is taken as given.
TRec_Poezd& PostavitPoezd(Sim& sim, const NovyiPoezd& n) {
    int dlina = 0, ves = 0;
    switch (n.vid) {
    case 1:
        dlina = 140 * n.sostav;
        ves = Okrugl(n.sostav * 0.6);
        break;
    case 2:
    case 3:
        dlina = 250 * n.sostav + 180;
        ves = Okrugl((50.0 * n.sostav + 140) / 100);
        break;
    default:
        dlina = 360;  // a locomotive
        break;
    }
    if (n.ves >= 0) ves = n.ves;
    int d = n.do_konca;
    if (d < 0) d = dlina < 9000 ? 10 * (sim.Random(95) + 5) : 10 * (sim.Random(1000 - Okrugl(dlina / 10.0) - 2) + 2);

    auto rec = std::make_unique<TRec_Poezd>();
    TRec_Poezd& t = *rec;
    t.Vid = static_cast<std::uint8_t>(n.vid);
    t.Napr = static_cast<std::uint8_t>(n.napr);
    t.Skor = static_cast<std::uint16_t>(n.skor);
    t.Uskor = 0;
    t.Dlina = static_cast<std::uint16_t>(dlina);
    // Head and tail share one section, so it must be at least d + dlina long. That is also why a
    // single section is marked at the end.
    t.Sekz_Gol = t.Sekz_Hv = static_cast<std::uint16_t>(n.sekz);
    t.Do_Konca_Gol = static_cast<std::uint16_t>(d);
    t.Do_Konca_Hv = static_cast<std::uint16_t>(d + dlina);
    t.Skor_Max = n.vid <= 4 ? 222 : 167;
    t.Faza = 5;
    t.Skor_Cel = 0;
    t.Rejim = 2;
    t.Ves = static_cast<std::uint8_t>(ves);
    t.Nomer = static_cast<std::uint16_t>(n.nomer);
    t.Polog = n.polog;
    t.Stoyanka = 0;
    t.Zapas_Par = static_cast<std::uint8_t>(sim.Random(18) + 5);
    t.Ogr_Par = t.Zapas_Par;
    t.Zaderjka = static_cast<std::uint8_t>(sim.Random(20) + 10);
    Ust_Dinamiku(t, 2, *sim.S.random);
    t.St_Otpr = static_cast<std::uint8_t>(n.st_otpr);
    t.St_Nazn = static_cast<std::uint8_t>(n.st_nazn);
    TRec_Poezd& added = sim.M.Poezd.Add(std::move(rec));
    UstSostSekz(sim, n.sekz, n.napr == 0 ? kSekzZanChet : kSekzZanNechet);
    return added;
}

// The sections of cep must be in direction-1 order. Lengths add up to the starting coordinates:
// two sections of 1000 dm start at 0 and 1000.
ProverkaSostoyaniya::ProverkaSostoyaniya(Sim& sim, const std::vector<int>& cep) : sim_(sim) {
    long long x = 0;
    for (std::size_t i = 0; i < cep.size(); ++i) {
        const int s = cep[i];
        nach_[s] = x;
        x += DlinaSekz(sim, static_cast<unsigned>(s));
        // A chain with a gap would give every section beyond it a wrong
        // coordinate; it is a fault of the test, reported with the others.
        if (i + 1 < cep.size() && static_cast<int>(SledSekz(sim, static_cast<unsigned>(s), 1)) != cep[i + 1])
            oshibka_cepi_ += "the line's section " + std::to_string(s) + " is not followed by " +
                             std::to_string(cep[i + 1]) + " in direction 1\n";
    }
}

// The distance d runs to the section end ahead of the train, so the direction decides which side
// it is measured from. In a section from 1000 to 2000 with d = 300, direction 1 gives 1700 and
// direction 0 gives 1300. A section off the chain gives -1.
long long ProverkaSostoyaniya::Koord(int s, int d, int napr) const {
    const auto it = nach_.find(s);
    if (it == nach_.end()) return -1;
    const long long L = DlinaSekz(sim_, static_cast<unsigned>(s));
    return napr == 1 ? it->second + L - d : it->second + d;
}

// Returns one line for each disagreement, and an empty string when there is none.
std::string ProverkaSostoyaniya::Proverit() {
    std::ostringstream err;
    err << oshibka_cepi_;
    std::set<int> pod_poezdom;
    std::set<int> pod_manevrom;
    const TPoezd& list = sim_.M.Poezd;
    struct Pod {
        const TRec_Poezd* t;
        std::vector<int> sekcii;
    };
    std::vector<Pod> vse;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const TRec_Poezd& t = list.GetItem(static_cast<long long>(i));
        if (t.Vid < 1 || t.Vid > 6) continue;
        const int napr = t.Napr;
        Pod pod{&t, {}};
        // From the head back to the tail.
        unsigned s = t.Sekz_Gol;
        long long dlina = 0;
        bool ok = false;
        for (int n = 0; n < 64 && s != 0; ++n) {
            pod.sekcii.push_back(static_cast<int>(s));
            const long long L = DlinaSekz(sim_, s);
            if (s == t.Sekz_Gol && s == t.Sekz_Hv) {
                dlina = static_cast<long long>(t.Do_Konca_Hv) - t.Do_Konca_Gol;
                ok = true;
                break;
            }
            // The head's section counts only behind the head and the tail's only ahead of the
            // tail. With 1000 dm sections, a head 300 before the end, one section between and a
            // tail at 200 give 700 + 1000 + 200 = 1900.
            if (s == t.Sekz_Gol)
                dlina += L - t.Do_Konca_Gol;
            else if (s == t.Sekz_Hv) {
                dlina += t.Do_Konca_Hv;
                ok = true;
                break;
            } else
                dlina += L;
            s = SledSekz(sim_, s, napr ^ 1);
        }
        if (!ok) err << "train " << t.Nomer << ": its tail " << t.Sekz_Hv << " is not behind its head " << t.Sekz_Gol << "\n";
        else if (dlina != t.Dlina)
            err << "train " << t.Nomer << " (kind " << int(t.Vid) << "): " << dlina << " dm from head to tail, length "
                << t.Dlina << "\n";
        if (t.Do_Konca_Gol > DlinaSekz(sim_, t.Sekz_Gol))
            err << "train " << t.Nomer << ": head " << t.Do_Konca_Gol << " dm before the end of a section of "
                << DlinaSekz(sim_, t.Sekz_Gol) << "\n";
        if (t.Do_Konca_Hv > DlinaSekz(sim_, t.Sekz_Hv))
            err << "train " << t.Nomer << ": tail " << t.Do_Konca_Hv << " dm before the end of a section of "
                << DlinaSekz(sim_, t.Sekz_Hv) << "\n";
        for (int sk : pod.sekcii) {
            pod_poezdom.insert(sk);
            if (t.Vid >= 5) pod_manevrom.insert(sk);
        }
        // The head position moves with the head.
        const long long k = Koord(t.Sekz_Gol, t.Do_Konca_Gol, napr);
        if (k < 0)
            err << "train " << t.Nomer << ": head on section " << t.Sekz_Gol << ", off the line checked\n";
        else {
            const long long c = t.Polog + k;
            // Polog must change by as much as the coordinate, in the opposite sense, so their sum
            // stays constant. The key is the record's address, so a record must stay in place
            // between checks.
            auto it = konst_.find(&t);
            if (it == konst_.end())
                konst_[&t] = c;
            else if (it->second != c)
                err << "train " << t.Nomer << ": its position " << t.Polog << " is " << (c - it->second)
                    << " dm off its head's place on the line\n";
        }
        vse.push_back(std::move(pod));
    }
    // A second pass, because the direction test skips sections shared with kinds 5 and 6, and
    // those are known only after all trains are walked.
    for (const Pod& p : vse) {
        for (int sk : p.sekcii) {
            const TRec_Sekziya& r = sim_.M.Sekziya.GetItem(sk);
            if (r.Sost != 1) err << "section " << sk << " under train " << p.t->Nomer << " is in state " << int(r.Sost) << "\n";
            if (p.t->Vid <= 4 && !pod_manevrom.count(sk) && r.Napr != p.t->Napr)
                err << "section " << sk << " under train " << p.t->Nomer << " has direction " << int(r.Napr) << "\n";
        }
    }
    for (std::size_t s = 1; s < sim_.M.Sekziya.Count(); ++s)
        if (sim_.M.Sekziya.GetItem(static_cast<long long>(s)).Sost == 1 && !pod_poezdom.count(static_cast<int>(s)))
            err << "section " << s << " is occupied with no train on it\n";
    return err.str();
}

}  // namespace railway::testing
