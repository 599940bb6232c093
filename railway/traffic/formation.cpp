#include "railway/traffic/formation.h"

#include "railway/traffic/station_tracks.h"
#include "railway/trains/dynamics.h"
#include "railway/interlocking/indication.h"
#include "railway/section/lookups.h"
#include "railway/state/messages.h"
#include "railway/timetable/plan.h"
#include "railway/common/rounding.h"
#include "railway/section/topology.h"
#include "railway/model/train_kind.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace railway {

namespace {

std::uint8_t Bait(int v) { return static_cast<std::uint8_t>(v & 0xFF); }
std::uint16_t Slovo(int v) { return static_cast<std::uint16_t>(std::clamp(v, 0, 0xFFFF)); }

IFormirovanie& Umolchanie() {
    static IFormirovanie f;  // stateless: the section's own routines
    return f;
}

// State of a section; a section the layout lacks counts as free.
int SostSekz(const Sim& sim, int s) {
    return sim.M.Sekziya.Has(s) ? sim.M.Sekziya.GetItem(s).Sost : 0;
}
bool Zanyata(const Sim& sim, int s) { return SostSekz(sim, s) == 1; }
int SostLamp(const Sim& sim, int l) { return sim.M.Lamp.Has(l) ? sim.M.Lamp.GetItem(l).Sost : 0; }

// The refusal of a menu formation, the dispatcher's own action: a
// system-modal stop box, over which the section goes on at real speed.
void Otkaz(Sim& sim, const std::string& text) { Otkaz_Dispetcheru(sim, text); }

// A refusal in a formation of the plan or the queues: the box of a step,
// which holds the steps while it is open; the pace is left alone.
void OtkazVShage(Sim& sim, const std::string& text) { sim.S.dialogs->Show(ErrorBox(text, "Ошибка!")); }

const char* const kNetPuti = "Формирование невозможно, т.к. на станции\n\rнет свободного пути для данного типа ПС";
const char* const kZanyatPodhod = "Формирование невозможно, т.к. занят подход";
const char* const kNetNomera = "Формирование невозможно, т.к. нет свободного номера поезда";

// The first train of queue q when it is due within 11 minutes.
const TRec_Poezd* Blijaishii(const Sim& sim, std::size_t q) {
    if (q >= sim.M.Ocheredi.size() || sim.M.Ocheredi[q].Poezda.empty()) return nullptr;
    const TRec_Poezd* p = sim.M.Ocheredi[q].Poezda.front();
    return p->Vrem_Podhoda < 11 ? p : nullptr;
}

struct Parametri {
    int dlina = 0, ves = 0, tip = 0;
};

// Length, weight and consist of a new train by its kind.
Parametri Razmer(Sim& sim, int vid, int sostav) {
    Parametri r;
    r.tip = sostav;
    switch (vid) {
    case 1: {
        const int c = sim.Random(16) + 56;
        r.dlina = 140 * c;
        switch (sostav) {
        case 1: r.ves = sim.Random(11) + 15; break;
        case 4: r.ves = Okrugl(c * (sim.Random(6) + 79) / 100.0); break;
        case 5: r.ves = Okrugl(c * (sim.Random(6) + 56) / 100.0); break;
        case 6: r.ves = Okrugl(c * (sim.Random(6) + 57) / 100.0); break;
        case 7: r.ves = Okrugl(c * 24 / 100.0); break;
        case 8: r.ves = Okrugl(c * 21 / 100.0); break;
        case 9: r.ves = Okrugl(c * 22 / 100.0); break;
        default: r.ves = sim.Random(34) + 30; break;
        }
        break;
    }
    case 2:
    case 3: {
        int n = sostav;
        if (n > 10) n = n + sim.Random(5) - 2;
        r.dlina = 250 * n + 180;
        r.ves = Okrugl((50.0 * n + 140) / 100);
        r.tip = 2;
        break;
    }
    case 4:
        r.dlina = 360;
        break;
    default:
        break;
    }
    return r;
}

// The head's distance to the end of its entry section.
int Rasstoyanie(Sim& sim, int dlina) {
    if (dlina < 9000) return 10 * (sim.Random(95) + 5);
    return 10 * (sim.Random(1000 - Okrugl(dlina / 10.0) - 2) + 2);
}

// Where and how a train enters the line.
struct Mesto {
    int sekz = 0;
    std::int32_t polog = 0;
    int skor_kmh = 0;
    std::string soobshenie;  // announcement, empty = none
    int istochnik = 0;
    bool otkaz = false;      // refused (the box has been shown) or impossible
};

int QueueEntry(const Sim& sim, int stanz, int napr) {
    for (const TOchered_Form& q : sim.M.Ocheredi)
        if (q.Stanz == stanz && q.Napr == napr) return q.Sekz_Vhoda;
    return 0;
}

// Placement where the layout has no rule of its own: the queue's entry
// section, standing, the head d dm short of the station's stopping mark of
// its direction (the mark stands where a train stops at the end of the
// station's track).  The train is placed only where it fits: wholly inside
// the section (d is shortened when the tail would stand beyond its start)
// and at a known position (a stopping mark of 0 gives none).  Otherwise a
// queued train waits and a menu formation is refused.
void Obshee(Sim& sim, int stanz, int napr, int dlina, int& d, int sekz_vhoda, int mode, Mesto& m) {
    m.sekz = sekz_vhoda != 0 ? sekz_vhoda : QueueEntry(sim, stanz, napr);
    int metka = 0;
    if (sim.M.Stanz.Has(stanz) && stanz > 0) {
        const TRec_Stanz& s = sim.M.Stanz.GetItem(stanz);
        metka = napr == 0 ? s.Ost_Chet : s.Ost_Nechet;
    }
    const int L = m.sekz != 0 && sim.M.Sekziya.Has(m.sekz) ? DlinaSekz(sim, static_cast<unsigned>(m.sekz)) : 0;
    if (L == 0 || dlina > L || metka == 0) {
        if (mode == kFormMenu) Otkaz(sim, kNetPuti);
        m.otkaz = true;
        return;
    }
    d = std::min(d, L - dlina);
    m.polog = napr == 0 ? 10 * metka - d : 10 * metka + d;
}

void Stanciya12(Sim& sim, int mode, int d, int st_otpr, int& st_nazn, Mesto& m) {
    if (mode == kFormMenu) {
        if (Zanyata(sim, 311) || Zanyata(sim, 312)) {
            Otkaz(sim, kZanyatPodhod);
            m.otkaz = true;
            return;
        }
        if (const TRec_Poezd* p = Blijaishii(sim, 3)) {
            Otkaz(sim, "Формирование невозможно, т.к. через " + std::to_string(p->Vrem_Podhoda) +
                           " мин. ожидается поезд №" + std::to_string(p->Nomer));
            m.otkaz = true;
            return;
        }
        if (st_nazn == 0) {
            st_nazn = Formirovanie(sim).Stanz_Nazn(sim);
            if (st_nazn == 0) {
                m.otkaz = true;
                return;
            }
        }
    }
    const std::int32_t baza = 6988000 - d - DlinaSekz(sim, 303) - DlinaSekz(sim, 310);
    if (st_otpr == 12) {
        m.sekz = 311;
        m.polog = baza;
        return;
    }
    m.sekz = 312;
    m.polog = baza - DlinaSekz(sim, 311);
    if (SostSekz(sim, 311) == 0) {
        m.skor_kmh = 55;
    }
}

void Stanciya1(Sim& sim, int mode, int vid, int t, int d, int sekz_vhoda, Mesto& m) {
    const bool dalnyaya = t > 100 || (t == 0 && (vid == 2 || vid == 3 || vid == 4));
    if (mode == kFormMenu) {
        if (const TRec_Poezd* p = Blijaishii(sim, dalnyaya ? 0 : 1)) {
            Otkaz(sim, "Формирование невозможно, т.к. через " + std::to_string(p->Vrem_Podhoda) +
                           " мин. будет выставлен поезд №" + std::to_string(p->Nomer));
            m.otkaz = true;
            return;
        }
        if ((t > 100 && Zanyata(sim, 19)) || (t >= 1 && t <= 100 && Zanyata(sim, 15))) {
            Otkaz(sim, kZanyatPodhod);
            m.otkaz = true;
            return;
        }
    }
    bool far = dalnyaya;
    // A queued train is let in only onto its queue's free entry section: when
    // the side the rule chose is taken and the queue enters on the other
    // side, it enters there.
    if (mode == kFormOchered && SostSekz(sim, far ? 19 : 15) != 0 && sekz_vhoda == (far ? 15 : 19)) far = !far;
    m.sekz = far ? 19 : 15;
    m.polog = 9131000 + DlinaSekz(sim, 1) + d + DlinaSekz(sim, 16);
    if (far) m.polog += DlinaSekz(sim, 11) + DlinaSekz(sim, 14);
}

void Stanciya13Menu(Sim& sim, int d, Mesto& m, int& put) {
    IFormirovanie& f = Formirovanie(sim);
    if (Zanyata(sim, 321) && Zanyata(sim, 322)) {
        Otkaz(sim, "Невозможно сформировать состав, т.к.\n\rоба пути на рзд Ингуягун заняты.");
        m.otkaz = true;
        return;
    }
    if (!f.Prov_Zator_Ingu(sim, 1)) {
        Otkaz(sim, "Невозможно сформировать состав, т.к. \n\rна рзд Ингуягун образуется затор.");
        m.otkaz = true;
        return;
    }
    auto nechetnaya_golova = [&](int s) {
        return Zanyata(sim, s) && sim.M.Sekziya.GetItem(s).Napr == 1 && Find_Gol(sim.M, Slovo(s), 0) >= 0;
    };
    if ((nechetnaya_golova(321) && SostLamp(sim, 615) == 0) || (nechetnaya_golova(322) && SostLamp(sim, 617) == 0)) {
        Otkaz(sim, "Невозможно сформировать состав, т.к.\n\rна рзд Ингуягун образуется затор.");
        m.otkaz = true;
        return;
    }
    if (Zanyata(sim, 321)) {
        put = 1;
    } else if (SostSekz(sim, 322) == 1 || SostLamp(sim, 464) == 1 || SostSekz(sim, 350) == 2 || Zanyata(sim, 323) ||
               Zanyata(sim, 324) || Zanyata(sim, 325)) {
        put = 2;
    } else {
        const bool svobodno = !sim.M.Zadan_DSP.Has(2) || sim.M.Zadan_DSP.GetItem(2).Put == 0 ||
                              sim.M.Zadan_DSP.GetItem(2).Chetnost != 0;
        put = svobodno ? 1 : 2;
    }
    if (put == 1) {
        m.sekz = 322;
        m.polog = d + 7843100;
    } else {
        m.sekz = 321;
        m.polog = d + 7842600;
    }
}

void Stanciya13Ochered(Sim& sim, int d, Mesto& m) {
    // The way out of 378 has no signal: the first block signal ahead is that
    // of stretch 13's first section, which stands red while a train is on
    // that section, too close for a train entering at 70 km/h to stop before
    // it.  Such a train enters standing as well.
    const int pervaya = sim.M.Pereg.Has(13) ? sim.M.Pereg.GetItem(13).Sekz_Perv : 0;
    if (SostLamp(sim, 644) == 1 || SostSekz(sim, 374) == 2 || Zanyata(sim, 378) || Zanyata(sim, 379) ||
        Zanyata(sim, 380) || Zanyata(sim, 352) || (pervaya != 0 && Zanyata(sim, pervaya)) ||
        !Formirovanie(sim).Prov_Zator_Ingu(sim, 1)) {
        m.sekz = 377;
        m.polog = d + 8092000;
        return;
    }
    m.sekz = 376;
    m.polog = d + 8092000 + DlinaSekz(sim, 378);
    m.skor_kmh = 70;
}

std::string Chislo(long long v) { return std::to_string(v); }

// Puts the train on the line: kind, direction and the rest as decided, the
// record appended to the train list (a queued one moved to its end), the
// entry section occupied and the speed-chart band added.
void NaLiniyu(Sim& sim, TRec_Poezd* poezd, int vid, int napr, const Parametri& par, int nomer, int st_otpr,
              int st_nazn, int d, const Mesto& m) {
    TPoezd& list = sim.M.Poezd;
    std::unique_ptr<TRec_Poezd> nov;
    TRec_Poezd* t = poezd;
    if (t == nullptr) {
        nov = std::make_unique<TRec_Poezd>();
        t = nov.get();
    }
    t->Vid = Bait(vid);
    t->Napr = Bait(napr);
    t->Skor = Slovo(Okrugl(m.skor_kmh / 3.6 * 10));
    t->Uskor = 0;
    t->Dlina = Slovo(par.dlina);
    t->Sekz_Gol = t->Sekz_Hv = Slovo(m.sekz);
    t->Do_Konca_Gol = Slovo(d);
    t->Do_Konca_Hv = Slovo(d + par.dlina);
    t->Skor_Max = vid >= 1 && vid <= 4 ? 222 : vid == 5 ? 167 : 0;
    t->Faza = 5;
    t->Skor_Cel = 0;
    t->Rejim = 2;
    t->Ves = Bait(par.ves);
    t->Nomer = Slovo(nomer);
    t->Polog = m.polog;
    t->Stoyanka = 0;
    Novyi_Mashinist(sim, *t);
    t->Tip = Bait(par.tip);
    t->St_Otpr = Bait(st_otpr);
    t->St_Nazn = Bait(st_nazn);
    if (nov) {
        list.Add(std::move(nov));
    } else {
        // The queued record goes to the end of the list, where the new
        // train's speed-chart band belongs.
        const long long i = list.IndexOf(t);
        if (i >= 0 && static_cast<std::size_t>(i) + 1 != list.Count()) list.Move(i, list.Count() - 1);
    }
    UstSostSekz(sim, m.sekz, napr == 0 ? kSekzZanChet : kSekzZanNechet);
    sim.S.graphs->Dob_setki_poezda();
}

// The common work of both entry points; returns false when nothing was put
// on the line.
bool Formirovat(Sim& sim, int stanz, int vid, int napr, int sostav, int st_otpr, int st_nazn, int nomer, int mode,
                TRec_Poezd* poezd, int sekz_vhoda, std::string& soobshenie, int& istochnik) {
    Parametri par;
    if (mode == kFormOchered && poezd != nullptr) {
        par.dlina = poezd->Dlina;
        par.ves = poezd->Ves;
        par.tip = poezd->Tip;
        nomer = poezd->Nomer;
        st_otpr = poezd->St_Otpr;
        st_nazn = poezd->St_Nazn;
        vid = Vid_Po_Nomeru(nomer);
    } else {
        par = Razmer(sim, vid, sostav);
    }
    if (nomer == 0) nomer = Nov_Nom_Poezd(sim, vid, napr);
    if (nomer == 0) {
        (mode == kFormMenu ? Otkaz : OtkazVShage)(sim, kNetNomera);
        return false;
    }

    int d = Rasstoyanie(sim, par.dlina);
    Mesto m;
    int put = 0;
    if (sim.M.Tip_Uchastka() == 1 && (stanz == 1 || stanz == 12 || stanz == 13)) {
        IFormirovanie& f = Formirovanie(sim);
        if (stanz != 13) {
            if (mode == kFormMenu && stanz == 1 && vid == 4) {
                if (SostSekz(sim, 15) == 0) put = f.Vibor_Puti(sim, 1, 4, 2);
                if (put == 0) put = f.Vibor_Puti(sim, 1, 4, 1);
            } else {
                put = f.Vibor_Puti(sim, stanz, vid, 0);
            }
            if (mode == kFormMenu && put == 0) {
                Otkaz(sim, kNetPuti);
                return false;
            }
        }
        if (stanz == 12)
            Stanciya12(sim, mode, d, st_otpr, st_nazn, m);
        else if (stanz == 1)
            Stanciya1(sim, mode, vid, put, d, sekz_vhoda, m);
        else if (mode == kFormMenu)
            Stanciya13Menu(sim, d, m, put);
        else
            Stanciya13Ochered(sim, d, m);
    } else {
        Obshee(sim, stanz, napr, par.dlina, d, sekz_vhoda, mode, m);
    }
    if (m.otkaz) return false;
    // Nothing is put onto a section in use: a queued train waits for it to
    // free, a menu formation is refused.
    if (SostSekz(sim, m.sekz) != 0) {
        if (mode == kFormMenu) Otkaz(sim, kZanyatPodhod);
        return false;
    }

    NaLiniyu(sim, mode == kFormOchered ? poezd : nullptr, vid, napr, par, nomer, st_otpr, st_nazn, d, m);

    if (sim.M.Tip_Uchastka() == 1) {
        if (m.sekz == 312 && m.skor_kmh == 0) {
            soobshenie = Chislo(nomer) + "-й у входного по Сургуту";
            istochnik = 12;
        } else if (stanz == 13 && mode == kFormMenu) {
            const std::string na = "На " + Chislo(put) + "-м пути по Ингуягуну ";
            switch (vid) {
            case 1:
                soobshenie = na + "грузовой состав №" + Chislo(nomer) + "\r" + "\r" + "Длина " +
                             Chislo(Okrugl(par.dlina / 140.0)) + " у.в., вес " + Chislo(100LL * par.ves) + " т.";
                break;
            case 2: soobshenie = na + "пассажирский поезд №" + Chislo(nomer); break;
            case 3: soobshenie = na + "пригородный поезд №" + Chislo(nomer); break;
            case 4: soobshenie = na + "локомотив резервом №" + Chislo(nomer); break;
            default: break;
            }
            istochnik = 0;
        }
    }
    return true;
}

}  // namespace

int IFormirovanie::Vibor_Puti(Sim& sim, int stanz, int vid, int filtr) {
    return railway::Vibor_Puti(sim, stanz, vid, filtr);
}

bool IFormirovanie::Prov_Zator_Ingu(Sim& sim, int flag) { return railway::Prov_Zator_Ingu(sim, flag); }

IFormirovanie& Formirovanie(Sim& sim) { return sim.Formirovanie ? *sim.Formirovanie : Umolchanie(); }

TRec_Poezd* Formir_Poezd(Sim& sim, int stanz, int vid, int napr, int sostav, int st_otpr, int st_nazn, int nomer,
                         int mode, TRec_Poezd* poezd, int sekz_vhoda) {
    if (mode == kFormOchered && poezd == nullptr) {
        const Parametri par = Razmer(sim, vid, sostav);
        if (nomer == 0) nomer = Nov_Nom_Poezd(sim, vid, napr);
        if (nomer == 0) {
            OtkazVShage(sim, kNetNomera);
            return nullptr;
        }
        TRec_Poezd& t = sim.M.Poezd.Add(std::make_unique<TRec_Poezd>());
        t.Dlina = Slovo(par.dlina);
        t.Ves = Bait(par.ves);
        t.Nomer = Slovo(nomer);
        t.Tip = Bait(par.tip);
        t.St_Otpr = Bait(st_otpr);
        t.St_Nazn = Bait(st_nazn);
        return &t;
    }
    std::string soobshenie;
    int istochnik = 0;
    const bool postavlen = Formirovat(sim, stanz, vid, napr, sostav, st_otpr, st_nazn, nomer, mode, poezd,
                                      sekz_vhoda, soobshenie, istochnik);
    if (postavlen && !soobshenie.empty()) {
        Soobsh_Disp(sim, soobshenie, istochnik, kDialogInfo, kZvukSoobsh);
    } else if (postavlen && mode == kFormMenu && stanz == 13 && sim.M.Tip_Uchastka() == 1 && sim.ZadanDSP) {
        sim.ZadanDSP->Zakrit();  // a kind with no announcement still closes the task dialog
    }
    return nullptr;
}

bool Postavit_Iz_Ocheredi(Sim& sim, int stanz, int napr, TRec_Poezd& poezd, int sekz_vhoda, std::string& soobshenie,
                          int& istochnik) {
    soobshenie.clear();
    istochnik = 0;
    return Formirovat(sim, stanz, 0, napr, 0, 0, 0, 0, kFormOchered, &poezd, sekz_vhoda, soobshenie, istochnik);
}

std::uint16_t Nov_Nom_Poezd(Sim& sim, int vid, int napr) {
    const DataFile& data = sim.M.Data;
    const std::size_t k = (vid == 4 ? 4 : vid == 5 ? 8 : 0) + (napr == 1 ? 2 : 0);
    long long lo = data.W(Block::Data_Num_Poezd, k);
    long long hi = data.W(Block::Data_Num_Poezd, k + 1);
    std::vector<std::uint16_t> zanyatye;
    {
        PlanWalker w(data);
        TRec_Data_Plan_Form row;
        while (w.Next(row) == PlanShag::Zapis) zanyatye.push_back(row.Nomer);
    }
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i)
        zanyatye.push_back(sim.M.Poezd.GetItem(static_cast<long long>(i)).Nomer);
    std::sort(zanyatye.begin(), zanyatye.end());
    // The search moves on past a full range, but never into the numbers of
    // another kind of train (a freight range runs up to the light engines').
    const int rod = Vid_Po_Nomeru(static_cast<int>(lo));
    std::vector<std::uint16_t> kandidaty;
    while (lo <= 0xFFFF) {
        kandidaty.clear();
        bool chujie = false;
        const long long shagov = hi >= lo ? Okrugl((hi - lo) / 2.0) : -1;
        for (long long j = 0; j <= shagov; ++j) {
            const long long n = lo + 2 * j;
            if (n > 0xFFFF) break;
            if (n == 0 || Vid_Po_Nomeru(static_cast<int>(n)) != rod) {
                chujie = true;
                break;
            }
            if (!std::binary_search(zanyatye.begin(), zanyatye.end(), static_cast<std::uint16_t>(n)))
                kandidaty.push_back(static_cast<std::uint16_t>(n));
        }
        if (!kandidaty.empty()) return kandidaty[static_cast<std::size_t>(sim.Random(static_cast<int>(kandidaty.size())))];
        if (chujie) return 0;
        lo = hi + 2;
        hi = hi + 10;
    }
    return 0;
}

}  // namespace railway
