#include "railway/savefile/save_check.h"

#include "railway/state/clock.h"
#include "railway/interlocking/interlocking.h"
#include "railway/timetable/plan.h"
#include "railway/section/topology.h"
#include "railway/section/track_names.h"
#include "railway/model/train_kind.h"
#include "railway/trains/turnaround.h"
#include "railway/stations/task_checks.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace railway {

namespace {

// The highest speed any movement is given (no limit), dm/s.
constexpr int kSkorostMax = 555;
// The longest countdowns the simulation starts: a switch throw, a stretch's
// change of direction, the approach bell, a departure permission.
constexpr int kTaimerStrelki = 4;
constexpr int kTaimerNapr = 3;
constexpr int kTaimerZvonka = 60;
constexpr int kTaimerRazresh = 120;
// What the speed supervision lets a train run above its limit, dm/s (5 km/h).
constexpr int kSverhLimita = 13;
// The most one second of acceleration gives a train from standstill, dm/s
// (its acceleration is at most 127 cm/s^2).
constexpr int kSkorostStarta = 13;

// Puts the saved switch positions and special states into the model for
// the walks over the track, and the model's own back afterwards (field by
// field: the records stay where they are).
class ZaimStrelok {
public:
    ZaimStrelok(Model& m, const SohrBloki& b) : m_(m), osob_(m.Osob_Sost) {
        for (std::size_t i = 0; i < m_.Strel.Count() && i < b.Strel.Count(); ++i) {
            TRec_Strel& s = m_.Strel.GetItem(static_cast<long long>(i));
            polojenie_.push_back(s.Polojenie);
            s.Polojenie = b.Strel.GetItem(static_cast<long long>(i)).Polojenie;
        }
        m_.Osob_Sost = b.Osob_Sost;
    }
    ~ZaimStrelok() {
        for (std::size_t i = 0; i < polojenie_.size(); ++i)
            m_.Strel.GetItem(static_cast<long long>(i)).Polojenie = polojenie_[i];
        m_.Osob_Sost = osob_;
    }
    ZaimStrelok(const ZaimStrelok&) = delete;
    ZaimStrelok& operator=(const ZaimStrelok&) = delete;

private:
    Model& m_;
    std::vector<std::uint8_t> polojenie_;
    std::array<std::uint8_t, 16> osob_;
};

std::string Zagolovok(const Model& m, const std::array<std::uint8_t, 26>& z) {
    const std::size_t stanz = m.Stanz.Count() > 0 ? m.Stanz.Count() - 1 : 0;
    if (z[2] > 23 || z[3] > 59 || z[4] > 59 || z[5] > 9) return "header: the time of day";
    if (z[7] > 12 || z[6] > DneyVMesyace(z[7] == 0 ? 1 : z[7])) return "header: the date";
    if (z[8] > stanz) return "header: the selected station";
    // A selection that runs out puts out its station's lamp: it needs one.
    if (z[9] > 0 && z[8] == 0) return "header: a selection time without a station";
    if (z[10] > 9) return "header: the selection's phase";
    if (z[11] > 1) return "header: the blink flag";
    if (z[12] > 10) return "header: the blink counter";
    return {};
}

std::string Bloki(const Model& m, const SohrBloki& b) {
    for (const TRec_Lamp& l : b.Lamp)
        if (l.Sost > 4) return "lamps: a state beyond 4";
    for (std::size_t i = 1; i < b.Strel.Count(); ++i) {
        const TRec_Strel& s = b.Strel.GetItem(static_cast<long long>(i));
        if (s.Polojenie > 1 || s.Zapros > 2 || s.Taimer > kTaimerStrelki || s.Faza > 9)
            return "switch " + std::to_string(i);
    }
    // Sost in bits 0-1, where 3 is no state.
    for (std::size_t i = 0; i < b.Sekziya.Count(); ++i) {
        const TRec_Sekziya& s = b.Sekziya.GetItem(static_cast<long long>(i));
        if (s.Sost > 2) return "section " + std::to_string(i) + ": its state";
    }
    for (std::size_t i = 1; i < b.Pereg.Count(); ++i) {
        const TRec_Peregon& p = b.Pereg.GetItem(static_cast<long long>(i));
        if (p.Napr > 1 || p.Zapros_Napr > 2 || p.Taimer_Napr > kTaimerNapr || p.Faza_Napr > 9 ||
            p.Taimer_Zvonka > kTaimerZvonka || p.Faza_Zvonka > 9)
            return "stretch " + std::to_string(i);
    }
    // A blink entry is off (0) or blinks (low half 1) back to a lamp state.
    for (std::uint8_t e : b.Mig_Sost)
        if (e != 0 && ((e & 0x0F) != 1 || (e >> 4) > 4)) return "blink entries";
    const std::size_t stanz = m.Stanz.Count() > 0 ? m.Stanz.Count() - 1 : 0;
    for (std::size_t i = 1; i < b.Stanz.Count(); ++i) {
        const TRec_Stanz& s = b.Stanz.GetItem(static_cast<long long>(i));
        if (s.Taimer_Razr_Ch > kTaimerRazresh || s.Taimer_Razr_N > kTaimerRazresh || s.Faza_Razr_Ch > 9 ||
            s.Faza_Razr_N > 9)
            return "station " + std::to_string(i) + ": a departure permission";
    }
    // A task's track is one of the throat's station.
    for (std::size_t i = 0; i < b.Zadan_DSP.Count(); ++i) {
        const TRec_Zadan_DSP& z = b.Zadan_DSP.GetItem(static_cast<long long>(i));
        if (z.Chetnost > 1 || z.Faza > 9) return "throat " + std::to_string(i);
        if (z.Put != 0 && Konv_Put_Sekz(m, z.Stanz, z.Put) == 0)
            return "throat " + std::to_string(i) + ": a track its station does not have";
    }
    // A switch group's byte is no track chosen (0) or a track of the
    // group's station, for every group the track records read.
    for (std::size_t s = 1; s < m.Kol_Sekz(); ++s) {
        for (unsigned k : {kSlSelector0, kSlSelector1}) {
            const unsigned sel = SlSekz(m, static_cast<unsigned>(s), k);
            if (sel < kSelGroup || sel >= kSelFlag || sel - kSelGroup >= b.Osob_Sost.size()) continue;
            const std::uint8_t kod = b.Osob_Sost[sel - kSelGroup];
            const unsigned next = SlSekz(m, static_cast<unsigned>(s), k == kSlSelector0 ? kSlNext0 : kSlNext1);
            if (kod != 0 && Konv_Put_Sekz(m, Stanz_Put_Sekz(m, next, 1), kod) == 0)
                return "special states: group " + std::to_string(sel - kSelGroup);
        }
    }
    // The built-in section: the two tracks of Ульт-Ягун (codes 1 to 8) that
    // its throat's fixed rules choose between.
    if (m.Tip_Uchastka() == 1 && (b.Osob_Sost[1] > 8 || b.Osob_Sost[2] > 8)) return "special states: Ульт-Ягун";
    for (const TKomanda& k : b.Komandi)
        if (k.Stanz < 1 || k.Stanz > stanz || k.Kod < 1 || k.Kod > 7 || k.Faza > 9) return "commands";
    return {};
}

std::string Marshruty(const Sim& sim, const SohrBloki& b) {
    for (const TUst_Marsh& u : b.Ust_Marsh) {
        if (u.Kod != 2 && u.Kod != 3) return "routes: a kind other than train or shunting";
        if (!NaitiMarsh(sim, u.Stanz, u.Knopka1, u.Knopka2, u.Kod == 2 ? kMarshPoezd : kMarshManevr))
            return "routes: one the station's tables do not have";
    }
    return {};
}

// The sections from `ot` to `do_` walking in direction napr, both ends
// included; false when the track does not lead there.
bool PoPuti(Sim& sim, unsigned ot, unsigned do_, int napr, std::vector<unsigned>& sekcii) {
    sekcii.assign(1, ot);
    for (unsigned s = ot; s != do_;) {
        s = SledSekz(sim, s, napr);
        if (s == 0 || sekcii.size() > sim.M.Kol_Sekz()) return false;
        sekcii.push_back(s);
    }
    return true;
}

// The consist kind a record can have: a passenger or suburban train's one
// of the kinds the texts name, 0 to 11 (the program gives them the
// passenger consist, 2); a shunting movement's one of those or the
// locomotive cut off (12); any other record's one of those or a cargo kind
// of the plan (`gruzy`).  A queued train goes by its number,
// as the queue formed it (number 0, a freight train numbered on entry).
bool TipVozmojen(const TRec_Poezd& t, const std::set<unsigned>& gruzy) {
    const int vid = t.Vid != 0 ? t.Vid : t.Nomer == 0 ? 1 : Vid_Po_Nomeru(t.Nomer);
    if (vid == 2 || vid == 3) return t.Tip < kTipOtcep;
    if (vid == 5) return t.Tip <= kTipOtcep;
    return t.Tip < kTipOtcep || gruzy.count(t.Tip) != 0;
}

// A train standing on a track of a staffed station that is not its
// destination is one the duty officer asks about, to send it on by the
// throat ahead of it: that throat has a stretch (only a train that has
// arrived faces the end of the section; the odd trains at Сургут, which
// leave the built-in section there, aside).
bool VyhodEst(const Model& m, const TRec_Poezd& t) {
    if (t.Vid < 1 || t.Vid > 4 || t.Skor != 0) return true;
    const int st = Stanz_Put_Sekz(m, t.Sekz_Gol, 1);
    if (st <= 0 || !m.Stanz.Has(st) || m.Stanz.GetItem(st).Est_DSP == 0 || st == t.St_Nazn) return true;
    if (m.Tip_Uchastka() == 1 && st == 12 && t.Nomer % 2 == 1) return true;
    const TRec_Zadan_DSP* z = GorlOtpravleniya(m, st, t.Napr, PeregOtpravleniya(m, st, t.Napr, t.St_Nazn));
    return z && z->Pereg != 0;
}

// The farthest a head can be from kilometre zero: the farthest stopping
// mark and the whole track beyond it.
long long DalsheLinii(const Model& m) {
    long long dal = 0;
    for (const TRec_Stanz& s : m.Stanz)
        dal = std::max({dal, std::llabs(10LL * s.Ost_Chet), std::llabs(10LL * s.Ost_Nechet)});
    for (std::size_t s = 1; s < m.Kol_Sekz(); ++s)
        dal += 10LL * std::max(SlSekz(m, static_cast<unsigned>(s), kSlLength),
                               SlSekz(m, static_cast<unsigned>(s), kSlSideLength));
    return dal;
}

std::string Poezda(Sim& sim, const SohrBloki& b, const std::vector<TRec_Poezd>& poezda) {
    const Model& m = sim.M;
    const std::size_t stanz = m.Stanz.Count() > 0 ? m.Stanz.Count() - 1 : 0;
    const long long dal = DalsheLinii(m);
    // The cargo kinds the formation plan gives its trains other than
    // passenger and suburban ones (the plan row's value).
    std::set<unsigned> gruzy;
    {
        PlanWalker w(m.Data);
        TRec_Data_Plan_Form row;
        while (w.Next(row) == PlanShag::Zapis) {
            const int vid = Vid_Po_Nomeru(row.Nomer);
            if (vid != 2 && vid != 3) gruzy.insert(row.Sostav & 0xFF);
        }
    }
    std::set<unsigned> pod;           // sections under some record
    std::set<unsigned> pod_poezdami;  // sections under a train of kinds 1 to 4
    for (std::size_t n = 0; n < poezda.size(); ++n) {
        const TRec_Poezd& t = poezda[n];
        const std::string kto = "train record " + std::to_string(n) + ": ";
        if (t.Vid > 6) return kto + "its kind";
        if (t.Napr > 1) return kto + "its direction";
        if (t.Faza > 9) return kto + "its phase";
        if (!TipVozmojen(t, gruzy)) return kto + "its consist kind";
        // Its origin and destination may lie beyond the section (the
        // formation plan's stations); a technical stop is at one of its own.
        if (t.St_Ostanovki > stanz) return kto + "its technical stop";
        if (t.Vid == 0) {
            // A queued train comes onto the line as it stands here.
            if (t.Nom_Ocheredi >= m.Ocheredi.size()) return kto + "its queue";
            if (t.Dlina == 0) return kto + "its length";
            continue;
        }
        // On the line: head and tail within their sections, the position on
        // the line, the speeds.
        const auto kol = m.Kol_Sekz();
        if (t.Sekz_Gol == 0 || t.Sekz_Gol >= kol || t.Sekz_Hv == 0 || t.Sekz_Hv >= kol) return kto + "its sections";
        if (t.Do_Konca_Gol > DlinaSekz(m, t.Sekz_Gol) || t.Do_Konca_Hv > DlinaSekz(m, t.Sekz_Hv))
            return kto + "head or tail beyond its section";
        if (t.Dlina == 0) return kto + "its length";
        if (t.Polog < -dal || t.Polog > dal) return kto + "its position on the line";
        if (t.Skor > kSkorostMax || t.Skor_Max > kSkorostMax || t.Skor_Cel > kSkorostMax ||
            t.Ogr_Pred > kSkorostMax)
            return kto + "a speed";
        // The speed supervision allows 5 km/h over the limit, which is at
        // most the train's own top speed.
        if (t.Vid <= 5 && t.Skor > t.Skor_Max + kSverhLimita) return kto + "faster than its top speed";
        // One that stood in its last second (it counts its standing) has at
        // most started off in it.
        if (t.Vid <= 5 && t.Stoyanka > 0 && t.Skor > kSkorostStarta) return kto + "standing, yet fast";
        // The sections from the head back to the tail along the track as
        // the switches stand, or, for a train across a switch set the
        // other way (run through from its heel), from the tail forward to
        // the head; they hold its length exactly.
        std::vector<unsigned> sekcii;
        if (!PoPuti(sim, t.Sekz_Gol, t.Sekz_Hv, t.Napr ^ 1, sekcii) && !PoPuti(sim, t.Sekz_Hv, t.Sekz_Gol, t.Napr, sekcii))
            return kto + "no way between its head and its tail";
        // The head's section to its end, the whole sections between, the
        // tail's section from its end.
        long long dlina = static_cast<long long>(t.Do_Konca_Hv) - t.Do_Konca_Gol;
        for (unsigned k : sekcii)
            if (DlinaSekz(m, k) == 0) return kto + "on a section with no length as its switch stands";
        if (t.Sekz_Gol != t.Sekz_Hv) {
            for (unsigned k : sekcii) dlina += DlinaSekz(m, k);
            dlina -= DlinaSekz(m, t.Sekz_Hv);
        }
        pod.insert(sekcii.begin(), sekcii.end());
        // Two trains never share a section: a train route is set only over
        // free ones, and block signals keep a train out of an occupied block
        // section.  (Shunting movements and standing cars may share.)
        if (t.Vid <= 4)
            for (unsigned k : sekcii)
                if (!pod_poezdami.insert(k).second) return kto + "on a section another train is on";
        if (!VyhodEst(m, t)) return kto + "standing to leave its station where no stretch leads";
        if (dlina != t.Dlina) return kto + "its sections do not hold its length";
    }
    // The occupied sections are those under the trains.
    for (std::size_t s = 1; s < b.Sekziya.Count(); ++s) {
        const bool zanyata = b.Sekziya.GetItem(static_cast<long long>(s)).Sost == 1;
        if (zanyata != (pod.count(static_cast<unsigned>(s)) != 0))
            return "section " + std::to_string(s) +
                   (zanyata ? ": occupied with no train on it" : ": under a train but not occupied");
    }
    return {};
}

}  // namespace

std::string ProveritZnacheniya(Sim& sim, const std::array<std::uint8_t, 26>& zagol, const SohrBloki& bloki,
                               const std::vector<TRec_Poezd>& poezda) {
    std::string r = Zagolovok(sim.M, zagol);
    if (r.empty()) r = Bloki(sim.M, bloki);
    if (r.empty()) r = Marshruty(sim, bloki);
    if (!r.empty()) return r;
    ZaimStrelok zaim(sim.M, bloki);
    return Poezda(sim, bloki, poezda);
}

}  // namespace railway
