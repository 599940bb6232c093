// The duty officer at work: the reception and departure routes of one
// throat's task, once a second in the task's phase.
#include "railway/stations/reception_departure.h"

#include "railway/stations/dispatcher.h"
#include "railway/interlocking/indication.h"
#include "railway/interlocking/interlocking.h"
#include "railway/section/lookups.h"
#include "railway/state/messages.h"
#include "railway/stations/task_checks.h"
#include "railway/common/texts.h"
#include "railway/section/topology.h"
#include "railway/section/track_names.h"

#include <string>

namespace railway {

namespace {

std::uint8_t Bait(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

std::uint8_t Sost(const Sim& sim, int s) { return sim.M.Sekziya.Has(s) ? sim.M.Sekziya.GetItem(s).Sost : 0; }
std::uint8_t LampSost(const Sim& sim, int lamp) { return sim.M.Lamp.Has(lamp) ? sim.M.Lamp.GetItem(lamp).Sost : 0; }

// A fault of the data that keeps the task from ever being carried out:
// shown once, and the task suspended until the dialog gives a new one.
void Otlojit(Sim& sim, TRec_Zadan_DSP& z, std::string text, bool standartnyi) {
    z.Taimer = kZadanieOtlojeno;
    if (standartnyi) {
        sim.S.pause->Pause();
        BoxRequest box;
        box.text = std::move(text);
        box.standardErrorDialog = true;
        sim.S.dialogs->Show(box);
    } else {
        PauseAndShowError(sim, std::move(text), "Ошибка данных");
    }
}

// The last of the console's twelve stations that the data set has: the far
// end of the main line, where a permission needs no parity.
int PoslednyayaStanz(const Sim& sim) {
    const int n = sim.M.Data.W(1);
    return n < 12 ? n : 12;
}

// The duty officer asks for the departure permission.
void ZaprosRazresheniya(Sim& sim, int s, int napr) {
    const std::string slovo = sim.Random(2) == 0 ? "дайте" : "жду";
    const std::string chetnost =
        s == 1 || s == PoslednyayaStanz(sim) ? "" : (napr == 0 ? " четного" : " нечетного");
    if (sim.Random(2) == 0) {
        Soobsh_Disp(sim, slovo + " разрешение на отправление" + chetnost + " по " + Nazv_Stanz(sim.M.Data, s, 1), s,
                    kDialogInfo, kZvukSoobsh);
    } else {
        Soobsh_Disp(sim, ", " + slovo + " разрешение на отправление" + chetnost + ".", s + kIstochnikDSP, kDialogInfo,
                    kZvukSoobsh);
    }
}

}  // namespace

void SnyatZadanie(TRec_Zadan_DSP& z) {
    z.Put = 0;
    z.Chetnost = 0;
    z.Taimer = 0;
    z.Faza = 0;
}

int LampaRazresheniya(const Sim& sim, int stanz, int napr) {
    if (stanz < 1) return 0;
    return sim.M.Data.W(Block::Data_Graph_Fragm, 12u * static_cast<unsigned>(stanz - 1) + (napr == 1 ? 10u : 9u));
}

bool Vip_Zadan_DSP_priem(Sim& sim, int zadanie, int a, int b, int g, int pereg, int svetofor) {
    if (!sim.M.Zadan_DSP.Has(zadanie)) return false;
    TRec_Zadan_DSP& z = sim.M.Zadan_DSP.GetItem(zadanie);
    if (z.Put == 0 || z.Taimer == kZadanieOtlojeno || z.Faza != sim.Clock.Desyat_Sek) return false;
    Model& m = sim.M;
    if (a <= 0 || b <= 0 || !m.Sekziya.Has(a) || !m.Sekziya.Has(b) || g < 0 ||
        g >= static_cast<int>(m.Osob_Sost.size()) || (pereg != 0 && !m.Pereg.Has(pereg)) || !m.Lamp.Has(svetofor)) {
        Otlojit(sim, z, "В data.dat нет секции, перегона или сигнала приема горловины №" + std::to_string(zadanie),
                false);
        return false;
    }
    if (Sost(sim, a) != 0) return false;
    const int n = z.Napr;
    const int vnutr = 1 - n;  // trains come in against the throat's outbound direction

    // The throat section's flags are cleared and its group turned to the
    // task's track, every second in which it is free.
    for (unsigned word : {kSlSelector0, kSlSelector1}) {
        const unsigned sel = SlSekz(m, static_cast<unsigned>(a), word);
        if (sel >= kSelFlag && sel < kSelEnd && sel - kSelFlag < m.Osob_Sost.size()) m.Osob_Sost[sel - kSelFlag] = 0;
    }
    m.Osob_Sost[static_cast<std::size_t>(g)] = z.Put;

    if (pereg != 0 && m.Pereg.GetItem(pereg).Napr == n) return false;  // the stretch is set for departures
    if (LampSost(sim, svetofor) != 0 || Sost(sim, b) != 0) return false;
    const int put = SledSekz(sim, static_cast<unsigned>(a), vnutr);
    if (put == 0 || Sost(sim, put) != 0) return false;

    // A train must be approaching: within three sections out from the entry.
    int s = b, podhod = 0;
    for (int k = 0; k < 3 && podhod == 0; ++k) {
        s = SledSekz(sim, static_cast<unsigned>(s), n);
        if (s == 0) return false;
        if (Sost(sim, s) == 1) podhod = s;
    }
    if (podhod == 0) return false;
    if (z.Taimer != 0) {
        z.Taimer -= 1;
        return false;
    }

    // Ульт-Ягун from Сургут: a train that cannot go on the way the station's
    // other tasks for this track lead is refused.
    if (m.Tip_Uchastka() == 1 && n == 1 && b == 193) {
        const long long ti = Find_Gol(m, static_cast<std::uint16_t>(podhod), 0);
        if (ti >= 0 && m.Zadan_DSP.Has(2)) {
            const TRec_Poezd& t = m.Poezd.GetItem(ti);
            const TRec_Zadan_DSP& nijn = m.Zadan_DSP.GetItem(1);
            const TRec_Zadan_DSP& noyab = m.Zadan_DSP.GetItem(2);
            const std::string nomer = std::to_string(t.Nomer);
            std::string otkaz;
            if (nijn.Put == z.Put && nijn.Chetnost == 0) {
                if (t.St_Nazn > 7) otkaz = nomer + "-й должен следовать на север.";
            } else if (noyab.Put == z.Put && noyab.Chetnost == 0) {
                if (t.St_Nazn < 7) otkaz = nomer + "-й должен следовать в сторону Нижневартовска.";
            } else if (t.St_Nazn > 7 && (z.Put == 2 || z.Put == 4 || z.Put == 6 || z.Put == 8)) {
                otkaz = nomer + "-й " + Put_Str(sim, z.Put, "с *-го") + " на север не отправить.";
            }
            if (!otkaz.empty()) {
                z.Taimer = kZadanieOtlojeno;
                Soobsh_Disp(sim, otkaz, 7, kDialogInfo, kZvukOshibka);
                return false;
            }
        }
    }

    UstSostSekz(sim, b, kSekzZamknuta);
    UstSostSekz(sim, a, kSekzZamknuta);
    UstSostSekz(sim, SledSekz(sim, static_cast<unsigned>(a), vnutr), kSekzZamknuta);
    UstLamp(sim, svetofor, 3);
    SnyatZadanie(z);
    ObnovitSpisokZadanii(sim);
    return true;
}

bool Vip_Zadan_DSP_otpr(Sim& sim, int zadanie) {
    if (!sim.M.Zadan_DSP.Has(zadanie)) return false;
    TRec_Zadan_DSP& z = sim.M.Zadan_DSP.GetItem(zadanie);
    if (z.Put == 0 || z.Taimer == kZadanieOtlojeno) return false;
    Model& m = sim.M;
    const int n = z.Napr, s = z.Stanz, p = z.Pereg;
    if (p == 0 || !m.Pereg.Has(p)) {
        Otlojit(sim, z, "Data_Gorl_Stanz нет указан номер перегона ", false);
        return false;
    }
    if (z.Faza != sim.Clock.Desyat_Sek) return false;
    const int t = Konv_Put_Sekz(sim, s, z.Put);
    if (t == 0 || !m.Sekziya.Has(t)) {
        Otlojit(sim, z, "В data.dat у станции " + Nazv_Stanz(m.Data, s, 0) + " нет пути " + Put_Str(sim, z.Put, ""),
                false);
        return false;
    }

    if (m.Stanz.Has(s) && m.Stanz.GetItem(s).Est_DSP == 1) {
        const TRec_Sekziya& ts = m.Sekziya.GetItem(t);
        if (ts.Sost == 0) return false;  // nothing to send yet
        if (ts.Sost == 1) {
            if (ts.Manevr == 1) return false;
            const long long ti = Find_Gol(m, static_cast<std::uint16_t>(t), 0);
            if (ti < 0) return false;
            const TRec_Poezd& tr = m.Poezd.GetItem(ti);
            if (tr.Treb_Stoyanka > 0 && tr.Dokl_Vid != 4) return false;  // still at its required stop
        }
        // The train: on the track, or approaching it over the locked route.
        int x = t;
        long long ti = Find_Gol(m, static_cast<std::uint16_t>(x), 0);
        for (int k = 0; ti < 0; ++k) {
            if (k >= 10) return false;  // still far out: wait for it
            x = SledSekz(sim, static_cast<unsigned>(x), 1 - n);
            if (x == 0) {
                Otlojit(sim, z, "Ошибка поиска секции поезда на подходе к ст.(р-зду) " + Nazv_Stanz(m.Data, s, 0),
                        true);
                return false;
            }
            ti = Find_Gol(m, static_cast<std::uint16_t>(x), 0);
        }
        const TRec_Poezd& tr = m.Poezd.GetItem(ti);
        if (tr.Vid == 1 && m.Stanz.GetItem(s).Stoyanka_Gruz > 0 && tr.Stoyanka == 0) return false;
        if (tr.St_Nazn == s) {
            z.Taimer = kZadanieOtlojeno;
            Soobsh_Disp(sim, std::to_string(tr.Nomer) + "-й прибывает на конечную станцию.", 0, kDialogInfo,
                        kZvukOshibka);
            return false;
        }
    }

    // The route's parts.
    int svetofor = SvetoforSekz(sim, static_cast<unsigned>(t), n);
    int e = SledSekz(sim, static_cast<unsigned>(t), n);
    if (m.Tip_Uchastka() == 1 && s == 7 && n == 0) {
        // Ульт-Ягун's two exits towards Нижневартовск and Ингуягун.
        svetofor = p == 6 ? 307 : 311;
        e = p == 6 ? 194 : 195;
    }
    if (e == 0 || !m.Sekziya.Has(e)) return false;
    TRec_Peregon& per = m.Pereg.GetItem(p);
    const int f = n == 1 ? per.Sekz_Perv : per.Sekz_Posl;
    const int f2 = n == 1 ? f + 1 : f - 1;
    const int dalnii = n == 1 ? per.Sekz_Posl : per.Sekz_Perv;
    const int h = SledSekz(sim, static_cast<unsigned>(f), 1 - n);
    const unsigned sel = SlSekz(m, static_cast<unsigned>(e), n == 1 ? kSlSelector0 : kSlSelector1);
    const int gruppa = sel >= kSelGroup && sel < kSelFlag ? static_cast<int>(sel - kSelGroup) : -1;
    const int strelka = n == 1 ? per.Lamp_Napr0 : per.Lamp_Napr1;
    const int lamp_razr = LampaRazresheniya(sim, s, n);
    const bool razreshenie = lamp_razr != 0 && LampSost(sim, lamp_razr) == 2;

    if (Sost(sim, t) == 0 && !razreshenie) return false;
    if (LampSost(sim, strelka) == 1) return false;  // a train of the other direction on the stretch
    if (Sost(sim, f) != 0 || Sost(sim, f2) != 0) return false;
    if (per.Napr == 1 - n && Sost(sim, dalnii) != 0) return false;
    if (h == 0 || Sost(sim, h) != 0 || Sost(sim, e) != 0) return false;

    if (!razreshenie) {
        // The stretch is not turned for a departure the dispatcher has not
        // permitted; the officer asks every 30 to 90 seconds.
        if (per.Zapros_Napr == n) {
            per.Zapros_Napr = 2;
            per.Taimer_Napr = 0;
            per.Faza_Napr = 0;
        }
        bool sprosit = false;
        if (z.Taimer_Zaprosa == 0) {
            z.Taimer_Zaprosa = Bait(sim.Random(61) + 30);
        } else {
            if (z.Taimer_Zaprosa > 1) z.Taimer_Zaprosa -= 1;
            sprosit = z.Taimer_Zaprosa == 1;
        }
        if (z.Taimer < 6) z.Taimer = Bait(sim.Random(16) + 5);
        if (sprosit) {
            // Everything is in place before the box opens: steps run under it.
            z.Taimer_Zaprosa = 0;
            ZaprosRazresheniya(sim, s, n);
        }
        return false;
    }

    if (z.Taimer_Zaprosa != 0) {
        z.Taimer = Bait(sim.Random(16) + 5);
        z.Taimer_Zaprosa = 0;
    }
    if (z.Taimer >= 6) {
        z.Taimer -= 1;
        return false;
    }
    if (z.Taimer == 5) {
        const int knopka = n == 1 ? 41 : (m.Tip_Uchastka() == 1 && s == 7 && p == 12 ? 13 : 11);
        if (!SmenaNaprPereg(sim, s, knopka)) z.Taimer = Bait(sim.Random(16) + 5);
        z.Taimer -= 1;
    }
    if (per.Napr != n) return false;  // the stretch is turning
    if (z.Taimer != 0) {
        z.Taimer -= 1;
        return false;
    }
    if (Sost(sim, t) == 0) return false;  // wait for a train

    if (gruppa >= 0 && gruppa < static_cast<int>(m.Osob_Sost.size()))
        m.Osob_Sost[static_cast<std::size_t>(gruppa)] = z.Put;
    UstSostSekz(sim, e, kSekzZamknuta);
    UstSostSekz(sim, h, kSekzZamknuta);
    UstSostSekz(sim, f, kSekzZamknuta);
    if (svetofor != 0) UstLamp(sim, svetofor, 3);
    SnyatZadanie(z);
    UstLamp(sim, lamp_razr, 0);  // the permission is used up
    ObnovitSpisokZadanii(sim);
    return true;
}

}  // namespace railway
