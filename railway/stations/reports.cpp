#include "railway/stations/reports.h"

#include "railway/state/clock.h"
#include "railway/section/lookups.h"
#include "railway/state/messages.h"
#include "railway/timetable/plan.h"
#include "railway/common/rounding.h"
#include "railway/common/texts.h"
#include "railway/timetable/timetable.h"
#include "railway/model/train_kind.h"

#include <algorithm>

namespace railway {

namespace {

constexpr int kStroka = 17;  // pixels per line

std::string Ch(long long v) { return std::to_string(v); }

// The number padded on the left with spaces to n characters.
std::string VN(long long v, std::size_t n) { return Dop_Sleva(Ch(v), " ", n); }

std::string Dva(int v) { return Dop_Sleva(Ch(v), "0", 2); }

// The text padded on the right with spaces to n characters.
std::string Sprava(std::string s, std::size_t n) {
    for (std::size_t k = Utf8Length(s); k < n; ++k) s += ' ';
    return s;
}

// A station's name padded on the right with spaces to 18 characters; an
// empty text for station 0.
std::string Stanz18(const Sim& sim, int st) {
    return Sprava(st == 0 ? std::string() : Nazv_Stanz(sim.M.Data, st, 0), 18);
}

std::string Ves(const TRec_Poezd& t) { return VN(t.Ves * 100LL, 4); }
long long Vagonov(const TRec_Poezd& t) { return Okrugl(t.Dlina / 140.0); }

// The height of a report of p lines: capped to the screen with a scroll bar.
void Visota(Spravka& s, int p, int M) {
    if (p > M - 3) {
        s.visota = kStroka * (M - 3) + 10;
        s.prokrutka = true;
        s.shirina += 18;
    } else {
        s.visota = kStroka * p + 10;
        s.prokrutka = false;
    }
}

}  // namespace

int DenGoda(int k) {
    int d = 101;
    for (int i = 0; i < k; ++i) d = Sled_Data(d / 100, d % 100);
    return d;
}

Spravka Spravka_Po_Sostavam(Sim& sim, int M) {
    Spravka s;
    s.caption = "Справка по составам";
    s.shirina = 558;
    const int n = Kol_Aktivnih(sim.M, 1);
    s.stroki.push_back(" НОМЕР   ВЕС   ДЛИНА   СТ. ФОРМИРОВАНИЯ   СТ. НАЗНАЧЕНИЯ");
    s.stroki.push_back(" " + std::string(59, '-'));
    // Sorted apart: the train list keeps its order (the speed charts' bands
    // follow it).
    std::vector<const TRec_Poezd*> spisok;
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) spisok.push_back(&sim.M.Poezd.GetItem(static_cast<long long>(i)));
    std::stable_sort(spisok.begin(), spisok.end(),
                     [](const TRec_Poezd* a, const TRec_Poezd* b) { return Sort_Nom(*a, *b) < 0; });
    auto stroka = [&](const TRec_Poezd& t) {
        return " " + VN(t.Nomer, 4) + "   " + Ves(t) + "    " + VN(Vagonov(t), 4) + "   " + Stanz18(sim, t.St_Otpr) +
               " " + (t.St_Nazn == 0 ? std::string() : Nazv_Stanz(sim.M.Data, t.St_Nazn, 0));
    };
    for (int chet = 0; chet < 2; ++chet) {
        if (chet == 1) s.stroki.push_back(" -----------------");
        for (const TRec_Poezd* t : spisok)
            if (t->Vid >= 1 && t->Vid <= 4 && (t->Nomer % 2 == 0) == (chet == 0)) s.stroki.push_back(stroka(*t));
    }
    s.stroki.push_back(" =================");
    s.stroki.push_back(" Всего на участке: " + Ch(n));
    Visota(s, n + 6, M);
    return s;
}

Spravka Spravka_Po_Podhodam(Sim& sim, int M) {
    Spravka s;
    s.caption = "Справка по подходам";
    s.shirina = 738;
    const SimClock& c = sim.Clock;
    const std::string data = Dva(c.Den) + "." + Dva(c.Mesyac);
    const std::string vremya = Dva(c.Chas) + "-" + Dva(c.Min);
    // The expected date and time of a queued train, two minutes after its approach.
    auto ojid = [&](const TRec_Poezd& t) {
        int m = c.Chas * 60 + c.Min + t.Vrem_Podhoda + 2;
        int d = c.Den * 100 + c.Mesyac;
        if (m >= 1440) {
            m -= 1440;
            d = Sled_Data(c.Den, c.Mesyac);
        }
        return Dva(d / 100) + "." + Dva(d % 100) + "  " + Dva(m / 60) + "-" + Dva(m % 60);
    };
    // One train's line of a block.
    auto stroka = [&](int forma, const TRec_Poezd& t) {
        std::string l = " " + VN(t.Nomer, 4) + "   " + Ves(t) + "      " + VN(Vagonov(t), 2) + "   ";
        if (forma == 1) l += Stanz18(sim, t.St_Otpr) + " ";
        l += Stanz18(sim, t.St_Nazn) + ojid(t);
        const int L = Vich_Opozd_Plan(sim, t);
        if (L == 1)
            l += "   НЕГР.";
        else if (L > 1 && forma == 1)
            l += "   " + Dva(L / 60) + "-" + Dva(L % 60);
        return l;
    };
    // Queues that would give the same heading (one station's, of one
    // direction on form 92) share one block: their trains are listed under
    // it queue by queue, rather than under two headings alike.
    const std::vector<TOchered_Form>& ocheredi = sim.M.Ocheredi;
    auto odin_blok = [](int forma, const TOchered_Form& a, const TOchered_Form& b) {
        return b.Tip_Ocheredi == forma && b.Stanz == a.Stanz && (forma == 2 || b.Napr == a.Napr);
    };
    int p = 0;
    for (int forma : {1, 2}) {
        for (std::size_t i = 0; i < ocheredi.size(); ++i) {
            const TOchered_Form& q = ocheredi[i];
            if (q.Tip_Ocheredi != forma) continue;
            bool uje = false;
            for (std::size_t j = 0; j < i && !uje; ++j) uje = odin_blok(forma, q, ocheredi[j]);
            if (uje) continue;
            const std::string stanz = Verh_Reg(Nazv_Stanz(sim.M.Data, q.Stanz, 0));
            if (forma == 1) {
                s.stroki.push_back(" ВЦ ВАРГ   92 " + data + " " + vremya + " НОД08");
                s.stroki.push_back(std::string(" НАЛИЧИЕ ") + (q.Napr == 0 ? "ЧЕТНЫХ" : "НЕЧЕТНЫХ") +
                                   " ПОЕЗДОВ НАЗНАЧЕНИЕМ НА СТ. " + stanz);
                s.stroki.push_back("");
                s.stroki.push_back(
                    " НОМЕР   ВЕС   ДЛИНА   СТ. ФОРМИРОВАНИЯ   СТ. НАЗНАЧЕНИЯ    ДАТА   ВРЕМЯ   ОПОЗД ");
                s.stroki.push_back(" " + std::string(79, '-'));
            } else {
                s.stroki.push_back(" ВЦ ВАРГ   91 " + data + " " + vremya + " НОД08");
                s.stroki.push_back(" НАЛИЧИЕ ПОЕЗДОВ МЕСТНОГО ФОРМИРОВАНИЯ ПО СТ. " + stanz);
                s.stroki.push_back("");
                s.stroki.push_back(" НОМЕР   ВЕС   ДЛИНА   СТ. НАЗНАЧЕНИЯ    ДАТА   ВРЕМЯ");
                s.stroki.push_back(" " + std::string(52, '-'));
            }
            p += 5;
            for (std::size_t j = i; j < ocheredi.size(); ++j) {
                if (!odin_blok(forma, q, ocheredi[j])) continue;
                for (const TRec_Poezd* t : ocheredi[j].Poezda) {
                    if (!t || t->Vrem_Podhoda > 180) continue;
                    s.stroki.push_back(stroka(forma, *t));
                    ++p;
                }
            }
            s.stroki.push_back("");
            s.stroki.push_back("");
            p += 2;
        }
    }
    Visota(s, p, M);
    return s;
}

Spravka Grafiki_Kursirovaniya(Sim& sim, int M, std::vector<Kalendar>& kalendari) {
    Spravka s;
    kalendari.clear();
    if (sim.M.Tip_Uchastka() == 1) s.caption = "Графики курсирования четных пассажирских поездов по ст. Сургут";
    s.shirina = 963;
    s.visota = kStroka * (M - 3) + 10;
    s.prokrutka = true;
    s.stroki.push_back("");
    if (sim.M.Tip_Uchastka() == 1) {
        const DataFile& d = sim.M.Data;
        const std::string mes_den = " мес\\день";
        std::string shapka = mes_den;
        for (int den = 1; den <= 31; ++den) shapka += VN(den, 3);
        PlanWalker w(d);
        TRec_Data_Plan_Form row;
        while (w.Next(row) == PlanShag::Zapis) {
            if ((row.Ochered != 2 && row.Ochered != 3) || row.Nomer % 2 != 0 || Vid_Po_Nomeru(row.Nomer) != 2)
                continue;
            Kalendar k;
            k.nomer = row.Nomer;
            // A faulty row is reported once, not for every day of the year.
            if (const char* o = NevernyiKurs(row)) {
                SoobshitNevernyiKurs(sim, row, o);
            } else {
                int data = 101;
                for (std::size_t i = 0; i < k.kurs.size(); ++i) {
                    k.kurs[i] = Prov_Kurs(sim, row, data);
                    data = Sled_Data(data / 100, data % 100);
                }
            }
            s.stroki.push_back(" поезд №" + Ch(row.Nomer) + "  " + Nazv_Stanz(d, row.St_Otpr, 0) + " - " +
                               Nazv_Stanz(d, row.St_Nazn, 0));
            s.stroki.push_back(" " + std::string(102, '-'));
            s.stroki.push_back(shapka);
            s.stroki.push_back(" " + std::string(102, '-'));
            // The month's name as wide as the header's " мес\день", so that
            // each day's mark stands under its number.
            std::size_t i = 0;
            for (int mes = 1; mes <= 12; ++mes) {
                std::string l = Sprava(" " + ConvertMes(mes, *sim.S.dialogs), Utf8Length(mes_den));
                for (int den = 1; den <= DneyVMesyace(mes); ++den) l += k.kurs[i++] ? "  Х" : "  .";
                s.stroki.push_back(l);
            }
            s.stroki.push_back("");
            s.stroki.push_back("");
            kalendari.push_back(k);
        }
    }
    s.stroki.push_back(" =================");
    s.stroki.push_back(" Всего поездов: " + Ch(static_cast<long long>(kalendari.size())));
    return s;
}

void Proverka_Odnogo_Dnya(Sim& sim, const std::vector<Kalendar>& kalendari) {
    for (std::size_t a = 0; a < kalendari.size(); ++a) {
        TRec_Data_Graf nitka;
        if (!NaitiNitku(sim.M.Data, Block::Data_Graf_Pass_Ch, kalendari[a].nomer, nitka)) return;
        for (std::size_t b = a + 1; b < kalendari.size(); ++b) {
            if (!nitka.EstNomer(kalendari[b].nomer)) continue;
            for (std::size_t den = 0; den < 365; ++den) {
                if (!kalendari[a].kurs[den] || !kalendari[b].kurs[den]) continue;
                const int d = DenGoda(static_cast<int>(den));
                Otkaz_Dispetcheru(sim, "Ошибка в блоке [Data_Plan_Form]\r\nформирование в один день (" + Ch(d / 100) +
                                           " " + ConvertMes_Rod(d % 100, *sim.S.dialogs) + ")\r\nу поездов №" +
                                           Ch(kalendari[a].nomer) + " и №" + Ch(kalendari[b].nomer));
                return;
            }
        }
    }
}

}  // namespace railway
