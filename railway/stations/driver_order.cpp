#include "railway/stations/driver_order.h"

#include "railway/stations/dispatcher.h"
#include "railway/state/messages.h"
#include "railway/trains/movement.h"
#include "railway/common/texts.h"
#include "railway/timetable/timetable.h"

#include <algorithm>
#include <cmath>

namespace railway {

namespace {

constexpr double kBlizko = 50000.0;  // dm

bool Poezd14(int vid) { return vid >= 1 && vid <= 4; }

std::string Chislo(long long v) { return std::to_string(v); }

void Otkaz(Sim& sim, const std::string& text) { Otkaz_Dispetcheru(sim, text); }

// The dispatcher speaks on the radio: as the driver's answers do, the box
// returns the section to real speed and keeps it running.
void Raciya(Sim& sim, const std::string& text) {
    BoxRequest box;
    box.text = text;
    box.caption = "Рация";
    box.icon = BoxIcon::Warning;
    box.systemModal = true;
    box.defaultDesktopOnly = sim.Dva_Monitora != 0;
    PokazatDispetcheru(sim, box);
}

// The driver answers.
void Mashinist(Sim& sim, const std::string& text) {
    Soobsh_Disp(sim, text, kIstochnikRaciya, kDialogInfo, kZvukSoobsh);
}

std::string Ushel(int nomer) { return "Поезда №" + Chislo(nomer) + " больше нет на участке."; }

// The train's head is past the station's stopping mark of its direction.
bool ProshelStoyanku(const Sim& sim, const TRec_Poezd& t, int stanz) {
    const TRec_Stanz& s = sim.M.Stanz.GetItem(stanz);
    return (t.Napr == 0 && t.Polog > static_cast<long long>(s.Ost_Chet) * 10) ||
           (t.Napr != 0 && t.Polog < static_cast<long long>(s.Ost_Nechet) * 10);
}
std::string Proshel(const Sim& sim, int nomer, int stanz) {
    return Chislo(nomer) + "-й уже проследовал стоянку по " + Nazv_Stanz(sim.M.Data, stanz, 1);
}

}  // namespace

bool UStanzii(const Sim& sim, const TRec_Poezd& t, int stanz) {
    if (stanz <= 0 || !sim.M.Stanz.Has(stanz)) return false;
    const TRec_Stanz& s = sim.M.Stanz.GetItem(stanz);
    const double seredina = (static_cast<double>(s.Ost_Chet) + static_cast<double>(s.Ost_Nechet)) * 10.0 / 2.0;
    return std::abs(static_cast<double>(t.Polog) - seredina) < kBlizko;
}

SpisokUStanzii Spisok_Poezdov(const Sim& sim, int stanz) {
    SpisokUStanzii r;
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
        const TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(i));
        if (!UStanzii(sim, t, stanz)) continue;
        if (Poezd14(t.Vid)) r.poezda.push_back({&t, t.Nomer});
        if (t.Vid == 5) r.manevr.push_back({&t, t.Nomer});
    }
    std::stable_sort(r.poezda.begin(), r.poezda.end(),
                     [](const PoezdVSpiske& a, const PoezdVSpiske& b) { return Sort_Nom(*a.poezd, *b.poezd) < 0; });
    return r;
}

TRec_Poezd* NaitiPoezd(Sim& sim, const PoezdVSpiske& p) {
    if (!p.poezd) return nullptr;
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
        TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(i));
        if (&t == p.poezd && t.Nomer == p.nomer && Poezd14(t.Vid)) return &t;
    }
    return nullptr;
}

std::string TekstPrikaza(Sim& sim, int stanz, int nomer, int vibor) {
    const DataFile& d = sim.M.Data;
    return "Время " + Chislo(sim.Clock.Chas) + " час. " + Dop_Sleva(Chislo(sim.Clock.Min), "0", 2) +
           " мин. Машинисту поезда №" + Chislo(nomer) + ", приказ №" + Chislo(sim.Nom_Prikaza) +
           ". Технологическая стоянка по " + Nazv_Stanz(d, stanz, 1) + " отменяется." + " Переносится на " +
           Nazv_Stanz(d, vibor, 2) + ". ДНЦ ___________.";
}

bool Prikaz_Mashinistu(Sim& sim, int stanz, const PoezdVSpiske& p, int vibor) {
    const DataFile& d = sim.M.Data;
    TRec_Poezd* t = NaitiPoezd(sim, p);
    if (!t) {
        Otkaz(sim, Ushel(p.nomer));
        return false;
    }
    const int nomer = t->Nomer;
    if (t->Vid != 2 && t->Vid != 3) {
        Otkaz(sim, "У грузовых поездов и локомотивов резервом\rнет промежуточных тех. стоянок.");
        return false;
    }
    if (nomer > 900) {
        Otkaz(sim, "У пригородных поездов нет\rпромежуточных тех. стоянок.");
        return false;
    }
    if (t->St_Ostanovki != 0 && t->St_Ostanovki != stanz) {
        Otkaz(sim, "Приказ на отмену тех. стоянки уже дан.");
        return false;
    }
    if (ProshelStoyanku(sim, *t, stanz)) {
        Otkaz(sim, Proshel(sim, nomer, stanz));
        return false;
    }
    if (t->Treb_Stoyanka == 0 && Vremya_Stoyanki(sim, stanz, t->Vid, nomer, 0) == 0 && t->St_Ostanovki != stanz) {
        Otkaz(sim, "У " + Chislo(nomer) + "-го нет тех. стоянки по " + Nazv_Stanz(d, stanz, 1) + "\r" +
                       "или поезд опаздывает");
        return false;
    }
    if (vibor <= 0) {
        Otkaz(sim, "Необходимо выбрать станцию.");
        return false;
    }
    // The stations on the train's way from here to the chosen one; the walk
    // cannot be longer than the line.
    std::vector<int> put;
    int sl = Sled_Stanz(sim, *t, stanz);
    const std::size_t predel = sim.M.Stanz.Count() + 1;
    while (sl != vibor) {
        if (sl == 255 || put.size() > predel) {
            Otkaz(sim, "Указанной станции нет по ходу движения поезда");
            return false;
        }
        put.push_back(sl);
        sl = Sled_Stanz(sim, *t, sl);
    }
    for (int st : put)
        if (Vremya_Stoyanki(sim, st, t->Vid, nomer, 0) > 0) {
            Otkaz(sim, "Неверно выбрана станция для переноса тех. стоянки,\rт.к. есть графиковая стоянка по " +
                           Nazv_Stanz(d, st, 1));
            return false;
        }

    // The conversation.  Every box runs steps: the train is looked up again
    // after each, and a train gone from the line ends it with a refusal.
    auto ushel = [&] {
        t = NaitiPoezd(sim, p);
        if (t) return false;
        Otkaz(sim, Ushel(nomer));
        return true;
    };
    Raciya(sim, "Машинист поезда №" + Chislo(nomer) + "!");
    if (ushel()) return false;
    Mashinist(sim, "Слушаю машинист " + Chislo(nomer) + "-го.");
    if (ushel()) return false;
    sim.Nom_Prikaza = static_cast<std::uint8_t>(sim.Nom_Prikaza + 1);
    const std::string prikaz = TekstPrikaza(sim, stanz, nomer, vibor);
    Raciya(sim, "Запишите приказ. " + prikaz);
    if (ushel()) return false;
    Mashinist(sim, "Понятно. " + prikaz);
    if (ushel()) return false;
    Raciya(sim, "Верно. Выполняйте.");
    if (ushel()) return false;
    // The train ran on while the boxes were open: a stop moved to a station
    // it has passed meanwhile would cancel every stop it has further on.
    if (ProshelStoyanku(sim, *t, vibor)) {
        Otkaz(sim, Proshel(sim, nomer, vibor));
        return false;
    }
    t->St_Ostanovki = static_cast<std::uint8_t>(vibor);
    t->Treb_Stoyanka = 0;
    t->Do_Ostanovki = 0;
    return true;
}

}  // namespace railway
