// The train step: moving, occupying and freeing sections, stops and starts,
// the turnaround by the plan, the driver model and the train's own checks.
#include "railway/trains/movement.h"

#include "railway/trains/dynamics.h"
#include "railway/interlocking/indication.h"
#include "railway/timetable/plan.h"
#include "railway/common/rounding.h"
#include "railway/timetable/timetable.h"
#include "railway/section/topology.h"
#include "railway/trains/turnaround.h"

#include <algorithm>
#include <string>

namespace railway {

namespace {

std::uint16_t Slovo(long long v) { return static_cast<std::uint16_t>(std::clamp<long long>(v, 0, 0xFFFF)); }
std::uint8_t Bait(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 0xFF)); }

// No walk along the track meets more sections than the section list has.
std::size_t PredelShagov(const Sim& sim) { return sim.M.Kol_Sekz() + 1; }

bool EstDSP(const Sim& sim, int st) { return sim.M.Stanz.Has(st) && sim.M.Stanz.GetItem(st).Est_DSP != 0; }

// Arms a duty officer's report: 0 arrival, 1 departure.
void VzvestiDoklad(Sim& sim, TRec_Poezd& t, int vid) {
    t.Dokl_Taimer = Bait(sim.Random(55) + 5);
    t.Dokl_Min = Bait(sim.Clock.Min);
    t.Dokl_Vid = Bait(vid);
}

int RejimZanyatiya(const TRec_Poezd& t) {
    if (EtoManevr(t.Vid)) return kSekzZanManevr;
    return t.Napr == 0 ? kSekzZanChet : kSekzZanNechet;
}

// Leaving the line at the exit sections of data set 1.
bool UhoditSUchastka(const Sim& sim, const TRec_Poezd& t) {
    if (sim.M.Tip_Uchastka() != 1 || t.Do_Konca_Gol >= 5000) return false;
    const unsigned hv = t.Sekz_Hv;
    if (t.Napr == 0) return hv == 378 || hv == 19 || hv == 15;
    return hv == 313 || hv == 314;
}

// Frees every section the train holds, from its head back to its tail.
void OsvobVse(Sim& sim, const TRec_Poezd& t) {
    unsigned s = t.Sekz_Gol;
    for (std::size_t n = PredelShagov(sim); s != 0 && n > 0; --n) {
        OsvobSekz(sim, s, &t);
        if (s == t.Sekz_Hv) return;
        s = SledSekz(sim, s, t.Napr ^ 1);
    }
    // The track between head and tail is not there any more: free the tail's
    // section at least.
    OsvobSekz(sim, t.Sekz_Hv, &t);
}

// The turnaround working of a passenger or suburban train standing at its
// destination, by the formation plan.  True when the train turned now.
bool OborotPoPlanu(Sim& sim, TRec_Poezd& t, int st) {
    PlanWalker w(sim.M.Data);
    TRec_Data_Plan_Form row;
    bool naiden = false;
    while (w.Next(row) == PlanShag::Zapis)
        if (row.Oborot == t.Nomer) {
            naiden = true;
            break;
        }
    if (!naiden) return false;

    const int due = MinutyHHMM(row.Vremya);
    const int sched = Vremya_Stoyanki(sim, st, 2, t.Nomer, 1);
    int ost = due - sched;
    if (ost < 0) ost += 1440;
    int late = 60 * sim.Clock.Chas + sim.Clock.Min - sched;
    if (late < -180)
        late += 1440;
    else if (late > 1260)
        late -= 1440;
    const int diff = ost - late;  // minutes left until the row's time
    if (diff > 1080) return false;
    if (diff < 30) {
        Razvorot(sim, t);
        t.Nomer = row.Nomer;
        t.Stoyanka = 0;
        t.Treb_Stoyanka = 0;
        t.GID_Metka = 240;
        t.St_Otpr = Bait(row.St_Otpr);
        t.St_Nazn = Bait(row.St_Nazn);
        return true;
    }
    // The test comes back 25 minutes before the row's time.
    t.Treb_Stoyanka = Slovo(60LL * (diff - 20) + t.Stoyanka);
    return false;
}

// The head moves by up to `shag` dm, entering every section it reaches.
// Returns the distance moved; tupik is set when the track ended first (the
// head then stands at the end of its last section).
int DvijenieGolovy(Sim& sim, TRec_Poezd& t, int shag, bool& tupik, bool& voshel) {
    long long ost = static_cast<long long>(t.Do_Konca_Gol) - shag;
    const int rejim = RejimZanyatiya(t);
    for (std::size_t n = PredelShagov(sim); ost < 0; --n) {
        const unsigned next = n > 0 ? SledSekz(sim, t.Sekz_Gol, t.Napr) : 0;
        if (next == 0) {
            tupik = true;
            shag = static_cast<int>(shag + ost);
            ost = 0;
            break;
        }
        t.Sekz_Gol = static_cast<std::uint16_t>(next);
        ost += DlinaSekz(sim, next);
        voshel = true;
        UstSostSekz(sim, static_cast<int>(next), rejim);
    }
    t.Do_Konca_Gol = Slovo(ost);
    return shag;
}

// The tail moves by shag dm, freeing every section it leaves.
void DvijenieHvosta(Sim& sim, TRec_Poezd& t, int shag) {
    long long ost = static_cast<long long>(t.Do_Konca_Hv) - shag;
    for (std::size_t n = PredelShagov(sim); ost < 0 && n > 0; --n) {
        const unsigned old = t.Sekz_Hv;
        if (old == t.Sekz_Gol) break;  // the tail never passes the head
        const unsigned next = SledSekz(sim, old, t.Napr);
        if (next == 0) break;
        OsvobSekz(sim, old, &t);
        t.Sekz_Hv = static_cast<std::uint16_t>(next);
        ost += DlinaSekz(sim, next);
    }
    t.Do_Konca_Hv = Slovo(ost);
}

// Head and tail in one section that disagree with the length: the tail is
// put back at the length behind the head, or where the train does not fit
// the section, the length is taken from the two distances.
void PopravitDlinu(Sim& sim, TRec_Poezd& t) {
    const long long hv = static_cast<long long>(t.Do_Konca_Gol) + t.Dlina;
    if (hv <= DlinaSekz(sim, t.Sekz_Gol) || t.Do_Konca_Hv <= t.Do_Konca_Gol)
        t.Do_Konca_Hv = Slovo(hv);
    else
        t.Dlina = Slovo(t.Do_Konca_Hv - t.Do_Konca_Gol);
}

// The kilometre check of data set 1: the expected head position at three
// reference points of the line, with its message; false when none applies.
bool OjidaemoePolojenie(const Sim& sim, const TRec_Poezd& t, int st, int tr, long long& polog, const char*& msg) {
    if (sim.M.Tip_Uchastka() != 1 || t.Sekz_Gol != t.Sekz_Hv || t.Do_Konca_Gol >= 1000) return false;
    if (st == 12 && t.Napr == 1) {
        polog = 6977800LL + t.Do_Konca_Gol;
        msg = "Несоответствие километража на ст. Сургут\n\rпоезд №";
    } else if (st == 1 && tr < 100 && t.Napr == 0) {
        polog = 9141000LL - t.Do_Konca_Gol;
        msg = "Несоответствие километража на ст. Нижневартовск-I\n\rпоезд №";
    } else if (t.Sekz_Gol == 352 && t.Napr == 0) {
        polog = 8089000LL - t.Do_Konca_Gol;
        msg = "Несоответствие километража на подходе к рзд. Покачево\n\rпоезд №";
    } else {
        return false;
    }
    return true;
}

}  // namespace

// ------------------------------------------------------------------ walks

void OshibkaPoezda(Sim& sim, const std::string& text) {
    sim.S.pause->Pause();
    BoxRequest box;
    box.text = text;
    box.caption = "Error";
    box.icon = BoxIcon::Error;
    box.buttons = BoxButtons::Ok;
    sim.S.dialogs->Show(box);
}

ObhodPoezdov::ObhodPoezdov(Model& m) : m_(m) { ++m_.Poezd.Obhodi; }

ObhodPoezdov::~ObhodPoezdov() {
    if (--m_.Poezd.Obhodi > 0) return;
    m_.Poezd.Obhodi = 0;
    for (std::size_t i = m_.Poezd.Count(); i-- > 0;)
        if (m_.Poezd.GetItem(static_cast<long long>(i)).Vid == kVidUdalen) m_.Poezd.Delete(static_cast<long long>(i));
}

void UdalitPoezd(Model& m, std::size_t i) {
    const long long k = static_cast<long long>(i);
    if (m.Poezd.Obhodi <= 0) {
        m.Poezd.Delete(k);
        return;
    }
    TRec_Poezd& t = m.Poezd.GetItem(k);
    t.Vid = kVidUdalen;
    t.Sekz_Gol = 0;
    t.Sekz_Hv = 0;
    t.Skor = 0;
}

bool OsvobSekz(Sim& sim, unsigned s, const TRec_Poezd* except) {
    if (s == 0) return false;
    const TPoezd& list = sim.M.Poezd;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const TRec_Poezd& p = list.GetItem(static_cast<long long>(i));
        if (&p == except || p.Vid == kVidUdalen) continue;
        if (p.Sekz_Gol == s || p.Sekz_Hv == s) return false;
    }
    UstSostSekz(sim, static_cast<int>(s), kSekzSvobodna);
    return true;
}

// ------------------------------------------------------------- look-ups

void Vich_Do_Ostanovki(Sim& sim, TRec_Poezd& t) {
    if (t.Vid != 2 && t.Vid != 3) return;
    const int kol = static_cast<int>(sim.M.Stanz.Count()) - 1;
    for (int st = 1; st <= kol; ++st) {
        const TRec_Stanz& s = sim.M.Stanz.GetItem(st);
        const long long d = t.Napr == 0 ? 10LL * s.Ost_Chet - t.Polog : static_cast<long long>(t.Polog) - 10LL * s.Ost_Nechet;
        if (d <= 0 || d >= 50000) continue;
        if (t.Do_Ostanovki == 0 && Vremya_Stoyanki(sim, st, t.Vid, t.Nomer, 0) > 0) t.Do_Ostanovki = Slovo(d);
        if (t.St_Ostanovki > 0 && t.St_Ostanovki != st) {
            t.Do_Ostanovki = 0;  // the technical stop has been moved elsewhere
        } else if (t.St_Ostanovki == st) {
            if (Vremya_Stoyanki(sim, st, t.Vid, t.Nomer, 2) > 0) {
                t.Do_Ostanovki = Slovo(d);
            } else {
                t.Do_Ostanovki = 0;
                t.St_Ostanovki = 0;
            }
        }
        return;
    }
}

std::uint8_t Sled_Stanz(const Sim& sim, const TRec_Poezd& t, int s) {
    const int kol = static_cast<int>(sim.M.Stanz.Count()) - 1;
    if (s == t.St_Nazn || s < 1 || s > kol) return 255;
    if (sim.M.Tip_Uchastka() == 1) {
        // The built-in section: the main line 1 .. 12 from Нижневартовск-I to
        // Сургут, and the branch from Ульт-Ягун (7) over Ингуягун (13) to
        // Покачево (14), which direction 0 runs out on.  A train of direction
        // 0 at Ульт-Ягун bound beyond the main line's stations takes the branch.
        if (t.Napr == 0) {
            if (s == 7 && t.St_Nazn > 12) return 13;
            if (s == 13) return 14;
            if (s == 14 || s == 1) return 255;
            return Bait(s - 1);
        }
        if (s == 14) return 13;
        if (s == 13) return 7;
        if (s >= 12) return 255;
        return Bait(s + 1);
    }
    if ((s == 1 && t.Napr == 0) || (s == kol && t.Napr == 1)) return 255;
    return Bait(t.Napr == 0 ? s - 1 : s + 1);
}

// ------------------------------------------------------ one train's second

IshodSekundy SekundaPoezda(Sim& sim, TRec_Poezd& t, int band) {
    ITrainGraphs& g = *sim.S.graphs;

    // 1. Leaving the line.
    if (UhoditSUchastka(sim, t)) {
        OsvobVse(sim, t);
        g.Ubr_setku_poezda(t);
        const int nomer = t.Nomer;
        const long long i = sim.M.Poezd.IndexOf(&t);
        if (i >= 0) UdalitPoezd(sim.M, static_cast<std::size_t>(i));
        if (sim.PlanOcheredi) Plan_Oborot(sim, *sim.PlanOcheredi, nomer);
        return IshodSekundy::Ushel;
    }

    int st = Stanz_Put_Sekz(sim, t.Sekz_Gol, 1);
    int tr = Stanz_Put_Sekz(sim, t.Sekz_Gol, 0);
    bool razvernulsya = false;

    if (t.Skor > 0) {
        // 2. Moving.
        if (st > 0 && t.Stoyanka > 0 && EstDSP(sim, st) && st != t.St_Nazn &&
            !(sim.M.Tip_Uchastka() == 1 && st == 12 && t.Napr == 1))
            VzvestiDoklad(sim, t, 1);
        t.Stoyanka = 0;

        bool tupik = false, voshel = false;
        const int shag = DvijenieGolovy(sim, t, t.Skor, tupik, voshel);
        if (!Dvijetsya(t.Vid)) return IshodSekundy::Dalshe;  // changed while a box was open
        if (voshel) {
            Vich_Do_Ostanovki(sim, t);
            st = Stanz_Put_Sekz(sim, t.Sekz_Gol, 1);
            tr = Stanz_Put_Sekz(sim, t.Sekz_Gol, 0);
        }
        DvijenieHvosta(sim, t, shag);
        t.Do_Ostanovki = Slovo(static_cast<long long>(t.Do_Ostanovki) - shag);
        t.Polog += t.Napr == 0 ? shag : -shag;
        if (tupik) {
            // The train stands at the end of the track; it is reported once.
            t.Skor = 0;
            t.Uskor = 0;
            t.Skor_Cel = 0;
            OshibkaPoezda(sim, "Выезд за пределы тупика поездом №" + std::to_string(t.Nomer));
            return IshodSekundy::KonecShaga;
        }
    } else {
        // 3. Standing.
        if (t.Stoyanka == 0) {
            if (t.Zaderjka == 0) t.Zaderjka = Bait(sim.Random(21) + 10);
            t.Zapas_Torm = 0;
            if (st > 0) {
                if (st != t.St_Otpr && EstDSP(sim, st)) VzvestiDoklad(sim, t, 0);
                t.Do_Ostanovki = 0;
                if (t.St_Ostanovki == st) {
                    t.St_Ostanovki = 0;
                    t.Treb_Stoyanka = Slovo(60LL * Vremya_Stoyanki(sim, st, t.Vid, t.Nomer, 2));
                } else {
                    t.Treb_Stoyanka = Slovo(60LL * Vremya_Stoyanki(sim, st, t.Vid, t.Nomer, 0));
                }
                if ((t.Vid == 2 || t.Vid == 3) && st == t.St_Nazn) t.Treb_Stoyanka = Slovo(sim.Random(300) + 1200);
            }
            if (EtoManevr(t.Vid)) t.Do_Ostanovki = 0;
        }
        if ((t.Vid == 2 || t.Vid == 3) && st > 0 && st == t.St_Nazn &&
            static_cast<int>(t.Stoyanka) > static_cast<int>(t.Treb_Stoyanka) - 300) {
            razvernulsya = OborotPoPlanu(sim, t, st);
            if (!Dvijetsya(t.Vid)) return IshodSekundy::Dalshe;
            if (razvernulsya) {
                st = Stanz_Put_Sekz(sim, t.Sekz_Gol, 1);
                tr = Stanz_Put_Sekz(sim, t.Sekz_Gol, 0);
            }
        }
        if (!razvernulsya && t.Stoyanka < 0xFFFF) t.Stoyanka += 1;
    }

    // 4.-5.
    const int z = Vich_Svob_Blok(sim, t, t.Sekz_Gol);
    if (t.Sekz_Gol == t.Sekz_Hv && static_cast<int>(t.Do_Konca_Hv) - t.Do_Konca_Gol != t.Dlina) {
        PopravitDlinu(sim, t);
        OshibkaPoezda(sim, "Неверная длина поезда №" + std::to_string(t.Nomer));
        return IshodSekundy::KonecShaga;
    }

    // 6.-8. The driver model, the speed chart and the overspeed check.
    const int lim = UpravlenieSkorostyu(sim, t, z);
    if (!Dvijetsya(t.Vid)) return IshodSekundy::Dalshe;
    g.TochkiSkorosti(band, t, lim, z);
    if (lim < t.Skor - 13.8889) {
        OshibkaPoezda(sim, "Превышение скорости больше чем на 5 км/ч. (поезд №" + std::to_string(t.Nomer) + ")");
        if (!Dvijetsya(t.Vid)) return IshodSekundy::Dalshe;
    }

    // 9. The kilometre checks of data set 1.
    long long ojid = 0;
    const char* msg = nullptr;
    if (OjidaemoePolojenie(sim, t, st, tr, ojid, msg) && t.Polog != ojid) {
        const long long raznica = t.Polog - ojid;
        t.Polog = static_cast<std::int32_t>(ojid);  // reported once: the position is put right
        OshibkaPoezda(sim, msg + std::to_string(t.Nomer) + ", разница " + std::to_string(raznica) + " дм");
        return IshodSekundy::KonecShaga;
    }

    // 10.-11.
    if (sim.Clock.Sek == 0 && t.Vozrast < 255) t.Vozrast += 1;
    g.Ris_Nit_GID(t, tr, st, z);
    return IshodSekundy::Dalshe;
}

// ------------------------------------------------------------ the step

void Dvijenie(Sim& sim) {
    SimClock& c = sim.Clock;
    ITrainGraphs& g = *sim.S.graphs;

    // The day change of the executed graph, then the speed charts' column.
    if (c.Desyat_Sek == 0 && c.Sek == 0 && c.Min == 0) {
        if (c.Chas == 0) {
            g.ArhivGID();
            g.RisPustGID(1);
        } else if (c.Chas == 3) {
            g.RisPustGID(2);
        }
    }
    if (c.Desyat_Sek == 0) c.Koord_Graf_Skor += 1;
    g.SdvigGrafSkorost(c.Koord_Graf_Skor);

    // A step run inside a box that this step opened moves no train: the
    // outer step is still in the middle of one.
    if (sim.Dvijenie_Idet) return;
    sim.Dvijenie_Idet = true;
    struct Konec {
        Sim& sim;
        ~Konec() { sim.Dvijenie_Idet = false; }
    } konec{sim};
    ObhodPoezdov obhod(sim.M);

    const int desyat = c.Desyat_Sek;
    int j = 0;
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
        TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(i));
        if (!Dvijetsya(t.Vid)) continue;
        if (desyat == 0) t.Faza = Bait(std::clamp(t.Faza + sim.Random(7) - 3, 0, 9));
        if (t.Faza == desyat) {
            const IshodSekundy r = SekundaPoezda(sim, t, j + 1);
            if (r == IshodSekundy::Ushel) continue;
            if (r == IshodSekundy::KonecShaga) return;
        }
        if (desyat == 0 && Dvijetsya(t.Vid)) g.InfoStroka(j + 1, t);
        ++j;
    }
}

}  // namespace railway
