#include "railway/timetable/plan.h"

#include "railway/state/clock.h"
#include "railway/common/rounding.h"
#include "railway/common/texts.h"
#include "railway/timetable/timetable.h"
#include "railway/model/train_kind.h"

#include <algorithm>
#include <string>

namespace railway {

namespace {

constexpr std::size_t kKorotkayaStroka = 10;  // words of a daily row

void OshibkaKursa(Sim& sim, int nomer, const char* chto) {
    sim.S.pause->Pause();
    BoxRequest box;
    box.text = std::string("Ошибка в блоке [Data_Plan_Form] - \r\n") + chto + "\r\nу поезда №" + std::to_string(nomer);
    box.caption = "Ошибка!";
    box.icon = BoxIcon::Error;
    box.systemModal = true;
    sim.S.dialogs->Show(box);
}

void OshibkaDialog(Sim& sim, const std::string& text) {
    sim.S.pause->Pause();
    BoxRequest box;
    box.text = text;
    box.standardErrorDialog = true;
    sim.S.dialogs->Show(box);
}

int Seichas(const Sim& sim) { return 60 * sim.Clock.Chas + sim.Clock.Min; }

bool VOcheredi(const TOchered_Form& q, int nomer) {
    for (const TRec_Poezd* p : q.Poezda)
        if (p && p->Nomer == nomer) return true;
    return false;
}

// A train of that number is on the line and entered it less than an hour ago.
bool NedavnoNaLinii(const TPoezd& poezd, int nomer) {
    for (std::size_t i = 0; i < poezd.Count(); ++i) {
        const TRec_Poezd& p = poezd.GetItem(static_cast<long long>(i));
        // Trains on the line only: standing cars keep the number of the
        // train they were cut from, and block nothing.
        if (p.Vid >= 1 && p.Vid <= 5 && p.Nomer == nomer && p.Vozrast < 60) return true;
    }
    return false;
}

std::uint8_t Bait(int v) { return static_cast<std::uint8_t>(v & 0xFF); }
std::uint16_t Slovo(int v) { return static_cast<std::uint16_t>(std::clamp(v, 0, 0xFFFF)); }

}  // namespace

PlanWalker::PlanWalker(const DataFile& d) : d_(d), pos_(d.Start(Block::Data_Plan_Form)) {
    const std::size_t names = d.Start(Block::Data_Stanz_Name);
    limit_ = d.ValueCount;
    if (names > pos_) limit_ = std::min(limit_, names);
    if (pos_ == 0) limit_ = 0;  // a missing block holds nothing
}

PlanShag PlanWalker::Next(TRec_Data_Plan_Form& row) {
    if (last_ != PlanShag::Zapis) return last_;
    if (pos_ == 0) return last_ = PlanShag::Konec;
    if (pos_ >= limit_) return last_ = PlanShag::NetKonca;
    if (d_.W(pos_) == kKonecBloka) return last_ = PlanShag::Konec;
    if (pos_ + kKorotkayaStroka > limit_) return last_ = PlanShag::NetKonca;
    row = TRec_Data_Plan_Form{};
    row.Nach = pos_;
    row.Vremya = d_.W(pos_);
    row.Nomer = d_.W(pos_ + 1);
    row.Ochered = d_.W(pos_ + 2);
    row.Oborot = d_.W(pos_ + 3);
    row.St_Otpr = d_.W(pos_ + 4);
    row.St_Nazn = d_.W(pos_ + 5);
    row.Sostav = d_.W(pos_ + 6);
    row.Data_Nach = d_.W(pos_ + 7);
    row.Data_Kon = d_.W(pos_ + 8);
    row.Periodichnost = d_.W(pos_ + 9);
    if (row.Periodichnost != 0) {
        if (pos_ + 11 > limit_) return last_ = PlanShag::NetKonca;
        row.Kol = d_.W(pos_ + 10);
        row.Dlina = 11 + std::size_t{row.Kol};
        if (pos_ + row.Dlina > limit_) return last_ = PlanShag::NetKonca;
    }
    pos_ += row.Dlina;
    return PlanShag::Zapis;
}

bool Prov_Kurs(Sim& sim, const TRec_Data_Plan_Form& row, int data) {
    const DataFile& d = sim.M.Data;
    const int den = data / 100;
    const int mesyac = data % 100;
    const bool est_nach = row.Data_Nach != 0;
    const bool est_kon = row.Data_Kon != 0;
    if (est_nach != est_kon) {
        OshibkaKursa(sim, row.Nomer, "нет даты начала или конца курсирования");
        return false;
    }
    if (est_nach && row.Periodichnost == 3) {
        OshibkaKursa(sim, row.Nomer, "указан диапазон курсирования и формирование по датам");
        return false;
    }
    if (est_nach) {
        const int s = Data_MMDD(row.Data_Nach);
        const int e = Data_MMDD(row.Data_Kon);
        const int x = Data_MMDD(data);
        // A period whose first and last dates are one day runs on that day
        // alone; a last date before the first is a period across the new
        // year.
        if (s <= e) {
            if (x < s || x > e) return false;
        } else if (x > e && x < s) {
            return false;
        }
    }
    // Exceptions correct the odd/even rhythm where two odd days meet (the
    // 31st and the 1st) and keep a train off every 31st.
    if (row.Periodichnost == 1 || row.Periodichnost == 2) {
        const bool posle_31 = mesyac == 1 || mesyac == 2 || mesyac == 4 || mesyac == 6 || mesyac == 8 ||
                              mesyac == 9 || mesyac == 11;
        for (std::size_t k = 0; k < row.Kol; ++k) {
            const int x = row.Spisok(d, k);
            if (x == 131 && den == 31) return false;
            if (posle_31) {
                if (x <= 100 && den == x) return true;
                if (x > 100 && den == x - 100) return false;
            }
        }
    }
    switch (row.Periodichnost) {
    case 0:
        return true;
    case 1:
        return den % 2 == 1;
    case 2:
        return den % 2 == 0;
    case 3:
        for (std::size_t k = 0; k < row.Kol; ++k)
            if (row.Spisok(d, k) == data) return true;
        return false;
    case 4:
        for (std::size_t k = 0; k < row.Kol; ++k)
            if (row.Spisok(d, k) == den) return true;
        return false;
    default:
        OshibkaKursa(sim, row.Nomer, "неверно указана периодичность курсирования");
        return false;
    }
}

const char* NevernyiKurs(const TRec_Data_Plan_Form& row) {
    const bool est_nach = row.Data_Nach != 0;
    const bool est_kon = row.Data_Kon != 0;
    if (est_nach != est_kon) return "нет даты начала или конца курсирования";
    if (est_nach && row.Periodichnost == 3) return "указан диапазон курсирования и формирование по датам";
    if (row.Periodichnost > 4) return "неверно указана периодичность курсирования";
    return nullptr;
}

void SoobshitNevernyiKurs(Sim& sim, const TRec_Data_Plan_Form& row, const char* oshibka) {
    OshibkaKursa(sim, row.Nomer, oshibka);
}

void Prov_Plan_Form(Sim& sim, IPlanOcheredi& ocheredi) {
    const SimClock& c = sim.Clock;
    if (c.Min % 10 != 0 || c.Sek != 0 || c.Desyat_Sek != 1) return;

    // Jam alert: a queue with more than ten trains held at the headway.
    for (std::size_t i = 0; i < sim.M.Ocheredi.size(); ++i) {
        if (ocheredi.Kol_Zatora(i) > 10) {
            OshibkaDialog(sim, "Затор на подходе к ст.(р-зд.) " + Nazv_Stanz(sim.M.Data, sim.M.Ocheredi[i].Stanz, 0));
            return;
        }
    }

    PlanWalker w(sim.M.Data);
    TRec_Data_Plan_Form row;
    for (;;) {
        const PlanShag shag = w.Next(row);
        if (shag == PlanShag::Konec) return;
        if (shag == PlanShag::NetKonca) {
            OshibkaDialog(sim, kOshibkaKoncaPlana);
            return;
        }
        if (row.Oborot != 0) continue;  // a turnaround working is queued when its inbound train leaves
        const int seichas = Seichas(sim);
        int m = MinutyHHMM(row.Vremya) - seichas;
        int data = sim.Clock.Den * 100 + sim.Clock.Mesyac;
        if (m < 0) {
            m += 1440;
            data = Sled_Data(sim.Clock.Den, sim.Clock.Mesyac);
        }
        if (m >= 720) continue;  // left for a later check
        const int a = std::max(1, m - sim.Random(2) - 2);  // to arrive 2 or 3 minutes early
        if (Vid_Po_Nomeru(row.Nomer) == 2 && !Prov_Kurs(sim, row, data)) continue;
        if (row.Ochered >= sim.M.Ocheredi.size()) continue;  // no such queue
        if (VOcheredi(sim.M.Ocheredi[row.Ochered], row.Nomer)) continue;
        if (NedavnoNaLinii(sim.M.Poezd, row.Nomer)) continue;
        ocheredi.Dob_Poezd(row.Ochered, row.Nomer, 0, Slovo(a), Bait(row.St_Otpr), Bait(row.St_Nazn),
                           Bait(row.Sostav));
    }
}

void Prov_Plan_Form(Sim& sim) {
    if (sim.PlanOcheredi) Prov_Plan_Form(sim, *sim.PlanOcheredi);
}

void Plan_Oborot(Sim& sim, IPlanOcheredi& ocheredi, int nomer) {
    if (Vid_Po_Nomeru(nomer) != 2) return;
    PlanWalker w(sim.M.Data);
    TRec_Data_Plan_Form row;
    bool naiden = false;
    while (w.Next(row) == PlanShag::Zapis) {
        if (row.Oborot == nomer) {
            naiden = true;
            break;
        }
    }
    if (!naiden || row.Ochered >= sim.M.Ocheredi.size()) return;

    int t_min = 1;
    if (sim.M.Tip_Uchastka() == 1) {
        if (row.St_Otpr == 15) t_min = 660;
        if (row.St_Otpr == 18) t_min = 1440;
        if (row.St_Otpr == 31) t_min = 480;
    }
    const int stanz = sim.M.Ocheredi[row.Ochered].Stanz;
    const int sched = Vremya_Stoyanki(sim, stanz, 2, nomer, 1);
    int f = MinutyHHMM(row.Vremya) - sched;
    while (f < t_min) f += 1440;
    int late = Seichas(sim) - sched;
    if (late < -180)
        late += 1440;
    else if (late > 1260)
        late -= 1440;
    f = std::max(f - late, t_min);
    int wait = 0;
    if (t_min >= 2) {
        wait = Okrugl(f / 2.0);
        f -= wait;
    }
    ocheredi.Dob_Poezd(row.Ochered, row.Nomer, Slovo(wait), Slovo(f), Bait(row.St_Otpr), Bait(row.St_Nazn),
                       Bait(row.Sostav));
}

void Plan_Oborot(Sim& sim, int nomer) {
    if (sim.PlanOcheredi) Plan_Oborot(sim, *sim.PlanOcheredi, nomer);
}

int Vich_Opozd_Plan(Sim& sim, const TRec_Poezd& p) {
    PlanWalker w(sim.M.Data);
    TRec_Data_Plan_Form row;
    while (w.Next(row) == PlanShag::Zapis) {
        if (row.Nomer != p.Nomer) continue;
        int L = MinutyHHMM(row.Vremya) - (Seichas(sim) + p.Vrem_Podhoda);
        if (L > 180)
            L -= 1440;
        else if (L < -1260)
            L += 1440;
        return -5 * Okrugl(L / 5.0);
    }
    return 1;
}

}  // namespace railway
