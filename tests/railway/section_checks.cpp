#include "section_checks.h"

#include "builtin_ways.h"

#include "railway/load.h"
#include "railway/model/model.h"
#include "railway/section/topology.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <vector>

namespace railway::testing {

namespace {

const std::map<std::pair<int, int>, long>& StykiVstroennogo() {
    // The static initialiser loads and walks the section on the first call only. A failed load
    // leaves the map empty, so Styk then answers -1 for each pair.
    static const std::map<std::pair<int, int>, long> styki = [] {
        Sim sim;
        RecordingDialogs dialogs;
        sim.S.dialogs = &dialogs;
        if (!LoadSectionFile(sim, std::string(MOLK_BINARY_DIR) + "/run")) return std::map<std::pair<int, int>, long>{};
        return WalkKilometres(sim).at;
    }();
    return styki;
}

}  // namespace

ProverkaVstroennogo::ProverkaVstroennogo(Sim& sim) : sim_(sim), styki_(StykiVstroennogo()) {
    // A switch's own sections are the first two of its records, as the
    // interlocking holds them.
    for (const TRec_Data_Str& ds : sim.M.Mas_Data_Str) {
        std::vector<int>& sekcii = strelki_[ds.Nom_Strel].sekcii;
        if (sekcii.size() < 2) sekcii.push_back(ds.Sekz);
    }
}

// The pair is ordered: b follows a in direction 0. A joint not in the map gives -1.
long ProverkaVstroennogo::Styk(int a, int b) const {
    auto it = styki_.find({a, b});
    return it == styki_.end() ? -1 : it->second;
}

// The point of the end of s that lies ahead in direction d. With no section ahead it is reckoned
// from the joint behind: points grow in direction 0 and fall in direction 1, so a joint at 5000
// and a length of 800 give 5800 or 4200.
long ProverkaVstroennogo::Konec(int s, int d) {
    const int dal = SledSekz(sim_, s, d);
    const int nazad = SledSekz(sim_, s, 1 - d);
    if (d == 0) {
        if (dal != 0) return Styk(s, dal);
        const long n = nazad != 0 ? Styk(nazad, s) : -1;
        return n < 0 ? -1 : n + DlinaSekz(sim_, s);
    }
    if (dal != 0) return Styk(dal, s);
    const long n = nazad != 0 ? Styk(s, nazad) : -1;
    return n < 0 ? -1 : n - DlinaSekz(sim_, s);
}

std::string ProverkaVstroennogo::Proverit() {
    std::ostringstream out;
    const Model& m = sim_.M;
    std::set<int> pod;            // sections under some record
    std::set<int> pod_manevrom;   // under a shunting engine or standing cars
    struct Pod {
        const TRec_Poezd* t;
        std::vector<int> sekcii;
    };
    std::vector<Pod> poezda;
    for (std::size_t i = 0; i < m.Poezd.Count(); ++i) {
        const TRec_Poezd& t = m.Poezd.GetItem(static_cast<long long>(i));
        if (t.Vid < 1 || t.Vid > 6) continue;
        Pod p{&t, {}};
        const std::string kto = "record " + std::to_string(t.Nomer) + " (kind " + std::to_string(t.Vid) + ")";
        int s = t.Sekz_Gol;
        long dlina = t.Sekz_Gol == t.Sekz_Hv ? static_cast<long>(t.Do_Konca_Hv) - t.Do_Konca_Gol
                                             : static_cast<long>(DlinaSekz(sim_, s)) - t.Do_Konca_Gol;
        if (t.Do_Konca_Gol > DlinaSekz(sim_, t.Sekz_Gol) || t.Do_Konca_Hv > DlinaSekz(sim_, t.Sekz_Hv))
            out << kto << ": head or tail beyond its section\n";
        p.sekcii.push_back(s);
        bool put = true;
        for (std::size_t n = 0; s != t.Sekz_Hv; ++n) {
            s = SledSekz(sim_, static_cast<unsigned>(s), t.Napr ^ 1);
            if (s == 0 || n > m.Kol_Sekz()) {
                out << kto << ": no way from head " << t.Sekz_Gol << " back to tail " << t.Sekz_Hv << "\n";
                put = false;
                break;
            }
            p.sekcii.push_back(s);
            dlina += s == t.Sekz_Hv ? t.Do_Konca_Hv : DlinaSekz(sim_, s);
        }
        if (put && dlina != t.Dlina)
            out << kto << ": its sections hold " << dlina << " dm, its length is " << t.Dlina << " dm\n";
        for (int k : p.sekcii) {
            pod.insert(k);
            if (t.Vid >= 5) pod_manevrom.insert(k);
        }
        // The head's kilometre point.
        const long konec = Konec(t.Sekz_Gol, t.Napr);
        if (konec >= 0) {
            const long ojid = t.Napr == 0 ? konec - t.Do_Konca_Gol : konec + t.Do_Konca_Gol;
            if (ojid != t.Polog) out << kto << ": head position " << t.Polog << " dm, its place on the line " << ojid << " dm\n";
        }
        poezda.push_back(std::move(p));
    }
    for (const Pod& p : poezda) {
        if (p.t->Vid > 4) continue;
        // A stretch is one track: its direction turns only while it is free,
        // so a train on it runs its way; one against it meets the others head on.
        for (std::size_t q = 1; q < m.Pereg.Count(); ++q) {
            const TRec_Peregon& r = m.Pereg.GetItem(static_cast<long long>(q));
            if (p.t->Sekz_Gol >= r.Sekz_Perv && p.t->Sekz_Gol <= r.Sekz_Posl && p.t->Napr != r.Napr)
                out << "train " << p.t->Nomer << " runs against the direction of stretch " << q << " at section "
                    << p.t->Sekz_Gol << "\n";
        }
        for (int k : p.sekcii)
            if (!pod_manevrom.count(k) && m.Sekziya.GetItem(k).Napr != p.t->Napr)
                out << "section " << k << " under train " << p.t->Nomer << " carries the other direction\n";
    }
    for (auto& [nom, st] : strelki_) {
        if (!m.Strel.Has(nom)) continue;
        std::set<std::pair<const TRec_Poezd*, int>> pod_nei;
        for (const Pod& p : poezda)
            for (int k : p.sekcii)
                if (std::find(st.sekcii.begin(), st.sekcii.end(), k) != st.sekcii.end())
                    pod_nei.insert({p.t, p.t->Nomer});
        const int polojenie = m.Strel.GetItem(nom).Polojenie;
        if (st.polojenie >= 0 && polojenie != st.polojenie)
            for (const auto& r : pod_nei)
                if (st.pod.count(r))
                    out << "switch " << nom << " turned under record " << r.second << "\n";
        st.polojenie = polojenie;
        st.pod = std::move(pod_nei);
    }
    for (std::size_t k = 1; k < m.Kol_Sekz(); ++k) {
        const bool zanyata = m.Sekziya.GetItem(static_cast<long long>(k)).Sost == 1;
        const bool pod_poezdom = pod.count(static_cast<int>(k)) != 0;
        if (zanyata && !pod_poezdom) out << "section " << k << " is occupied with no train on it\n";
        if (!zanyata && pod_poezdom) out << "section " << k << " lies under a train but is not occupied\n";
    }
    return out.str();
}

}  // namespace railway::testing
