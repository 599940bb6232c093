// The duty officer's answers to the dispatcher's tasks and the storing of
// an accepted task in the station's throat records.
#include "railway/stations/task_checks.h"

#include "railway/stations/automation.h"
#include "railway/stations/dispatcher.h"
#include "railway/section/lookups.h"
#include "railway/state/messages.h"
#include "railway/common/texts.h"
#include "railway/section/topology.h"
#include "railway/section/track_names.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace railway {

namespace {

std::uint8_t Bait(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// The officer's words: a refusal (error box and sound), a note, a question
// whose OK goes on.
void Oshibka(Sim& sim, const std::string& text) { Soobsh_Disp(sim, text, 0, kDialogInfo, kZvukOshibka); }
void Soobshenie(Sim& sim, const std::string& text) { Soobsh_Disp(sim, text, 0, kDialogInfo, 0); }
bool Vopros(Sim& sim, const std::string& text) {
    return Soobsh_Disp(sim, text, 0, kDialogOkCancel, kZvukOshibka) == 1;
}

void OshibkaDannih(Sim& sim, const std::string& text) { PauseAndShowError(sim, text, "Ошибка данных"); }

// The fixed numbers that the dialog hands over must exist in the loaded
// data; one that does not is a data error and refuses the task.
TRec_Zadan_DSP* Gorlovina(Sim& sim, int i) {
    if (sim.M.Zadan_DSP.Has(i)) return &sim.M.Zadan_DSP.GetItem(i);
    OshibkaDannih(sim, "Data_Gorl_Stanz нет записи горловины №" + std::to_string(i));
    return nullptr;
}
bool SekziyaEst(Sim& sim, int s) {
    // 0 stands for "no section" where an argument may be left out.
    if (s == 0 || (s > 0 && sim.M.Sekziya.Has(s))) return true;
    OshibkaDannih(sim, "В data.dat нет секции " + Hex4(static_cast<unsigned>(s)) + "H");
    return false;
}
bool PeregEst(Sim& sim, int p) {
    if (p > 0 && sim.M.Pereg.Has(p)) return true;
    OshibkaDannih(sim, "В data.dat нет перегона №" + std::to_string(p));
    return false;
}
bool GruppaEst(Sim& sim, int g, bool mojnoNet) {
    if ((g >= 0 && g < static_cast<int>(sim.M.Osob_Sost.size())) || (mojnoNet && g == kNetGruppy)) return true;
    OshibkaDannih(sim, "Неверный номер группы стрелок №" + std::to_string(g));
    return false;
}
// The section of the station's track; 0 (the station has no such track) is
// a data error.
int SekziyaPuti(Sim& sim, int stanz, int put) {
    const int s = Konv_Put_Sekz(sim, stanz, put);
    if (s != 0 && sim.M.Sekziya.Has(s)) return s;
    OshibkaDannih(sim, "В data.dat у станции " + Nazv_Stanz(sim.M.Data, stanz, 0) + " нет пути " + Put_Str(sim, put, ""));
    return 0;
}

std::uint8_t Sost(const Sim& sim, int s) { return sim.M.Sekziya.Has(s) ? sim.M.Sekziya.GetItem(s).Sost : 0; }
bool Krasnaya(const Sim& sim, int lamp) { return sim.M.Lamp.Has(lamp) && sim.M.Lamp.GetItem(lamp).Sost == 1; }

// A train of the other direction still out on the stretch beyond a throat
// of direction napr: the stretch's arrows of that direction red while the
// section next to the stretch on the station's side is free.  Empty when
// the stretch is clear of it.
std::string PeregZanyat(Sim& sim, const TRec_Peregon& p, int napr) {
    if (napr == 1 && Krasnaya(sim, p.Lamp_Napr0) && Sost(sim, SledSekz(sim, p.Sekz_Perv, 0)) == 0)
        return "Перегон занят четным";
    if (napr == 0 && Krasnaya(sim, p.Lamp_Napr1) && Sost(sim, SledSekz(sim, p.Sekz_Posl, 1)) == 0)
        return "Перегон занят нечетным";
    return {};
}

const char* ZatorIngu() { return "Невозможно отправить состав, т.к. \n\rна рзд Ингуягун образуется затор."; }
// A departure over stretch 12 of the built-in section would jam the
// Ингуягун line.
bool Zator(Sim& sim, int pereg) { return sim.M.Tip_Uchastka() == 1 && pereg == 12 && !Prov_Zator_Ingu(sim, 0); }

// A record of those given already has a task (one may have been given while
// steps ran under a question): the officer is busy with it.
bool UjeVypolnyaetsya(Sim& sim, std::initializer_list<const TRec_Zadan_DSP*> zapisi) {
    for (const TRec_Zadan_DSP* z : zapisi) {
        if (z->Put == 0) continue;
        Oshibka(sim, "Задание уже выполняется");
        return true;
    }
    return false;
}

// The track's occupant runs against the train to be received: refused.
bool VstrechnyiNaPuti(Sim& sim, const TRec_Sekziya& sek, int chetnost, const std::string& put_s) {
    if (sek.Napr == chetnost) return false;
    Oshibka(sim, put_s + (chetnost == 0 ? " занят нечетным" : " занят четным"));
    return true;
}

const char* const kPosleOsvobojdeniya = "\r\nПринять состав после его освобождения?";

// A task written into its record: the track, the train's parity, the duty
// officer's delay (drawn by the caller first) and a random phase.
void Zapisat(Sim& sim, TRec_Zadan_DSP& z, int put, int chetnost, int taimer) {
    z.Put = Bait(put);
    z.Chetnost = Bait(chetnost);
    z.Taimer = Bait(taimer);
    z.Faza = Bait(sim.Random(10));
}

// The delay of a reception: 5 to 20 s while the train is near (its approach
// taken, or no approach given), else 5 to 80 s.
int ZaderjkaPriema(Sim& sim, int podhod1, int podhod2, bool bez_podhoda_blizko) {
    const bool blizko = (bez_podhoda_blizko && podhod1 == 0) || Sost(sim, podhod1) != 0 || Sost(sim, podhod2) != 0;
    return 5 + sim.Random(blizko ? 16 : 76);
}

// Checks of a departure from the dialog: the track and the train on it or
// approaching it.  False after a refusal, which has been shown.
bool ProverkaOtpravleniya(Sim& sim, int stanz, int napr, int pereg, int put) {
    const int S = SekziyaPuti(sim, stanz, put);
    if (S == 0) return false;
    const TRec_Sekziya sek = sim.M.Sekziya.GetItem(S);
    const std::string put_s = Put_Str(sim, put, "*-й");
    const std::string s_puti = Put_Str(sim, put, "с *-го");
    const int protiv = 1 - napr;
    if (sek.Sost == 0) {
        Oshibka(sim, "Нечего отправлять " + s_puti);
        return false;
    }
    if (sek.Sost == 1) {
        if (sek.Manevr == 1) {
            Oshibka(sim, put_s + " занят маневровым");
            return false;
        }
        if (Find_Gol(sim.M, static_cast<std::uint16_t>(S), 1) >= 0) {
            Oshibka(sim, put_s + " занят составом без локомотива");
            return false;
        }
        if (sek.Napr == 1 && napr == 0) {
            Oshibka(sim, put_s + " занят нечетным");
            return false;
        }
        if (sek.Napr == 0 && napr == 1) {
            Oshibka(sim, put_s + " занят четным");
            return false;
        }
    }
    if (ProvSvetofor(sim, static_cast<unsigned>(S), 0, napr)) {
        Oshibka(sim, "Маршрут " + s_puti + " уже открыт");
        return false;
    }
    // The section ahead taken by a movement that came from the track: the
    // train is already leaving (or, on a locked track, there is none).
    const int N = SledSekz(sim, static_cast<unsigned>(S), napr);
    if (N != 0 && Sost(sim, N) != 0 && SledSekz(sim, static_cast<unsigned>(N), protiv) == S) {
        Oshibka(sim, (sek.Sost == 1 ? "Поезд уже отправлен " : "Нечего отправлять ") + s_puti);
        return false;
    }

    // The train: back from the track against the departure over free and
    // locked sections to the first occupied one, which holds its head.  The
    // walk ends at the end of the line or after as many steps as there are
    // sections; then there is nothing to send.
    int s = S;
    const std::size_t predel = sim.M.Sekziya.Count();
    for (std::size_t k = 0; s != 0 && Sost(sim, s) != 1; ++k) {
        if (k >= predel) {
            s = 0;
            break;
        }
        s = SledSekz(sim, static_cast<unsigned>(s), protiv);
    }
    const long long ti = s == 0 ? -1 : Find_Gol(sim.M, static_cast<std::uint16_t>(s), 0);
    if (ti < 0) {
        Oshibka(sim, "Нечего отправлять " + s_puti);
        return false;
    }
    const TRec_Poezd& t = sim.M.Poezd.GetItem(ti);
    const std::string nomer = std::to_string(t.Nomer);
    const bool vstroennyi = sim.M.Tip_Uchastka() == 1;
    if (vstroennyi && pereg == 6 && t.St_Nazn > 7) {
        Oshibka(sim, nomer + "-й должен следовать на север.");
        return false;
    }
    if (vstroennyi && pereg == 12 && t.St_Nazn >= 1 && t.St_Nazn <= 6) {
        Oshibka(sim, nomer + "-й должен следовать в сторону Нижневартовска.");
        return false;
    }
    if (t.St_Nazn == stanz) {
        Oshibka(sim, nomer + (t.Skor > 0 ? "-й прибывает на конечную станцию." : "-й находится на конечной станции."));
        return false;
    }
    // The dialog's even departure ("Отправить четный с") refuses odd numbers.
    if (t.Nomer % 2 == 1 && napr == 0) {
        Oshibka(sim, nomer + "-й должен следовать в нечетном направлении.");
        return false;
    }
    if (Zator(sim, pereg)) {
        Oshibka(sim, ZatorIngu());
        return false;
    }
    return true;
}

// The stretch beyond the throat: no train of the other direction on it and
// no route set towards the station at its far end.  The refusal's words,
// empty when the stretch can take the train.
std::string OtkazPeregona(Sim& sim, const TRec_Zadan_DSP& z) {
    const TRec_Peregon& p = sim.M.Pereg.GetItem(z.Pereg);
    std::string otkaz = PeregZanyat(sim, p, z.Napr);
    if (otkaz.empty() && p.Napr == 1 - z.Napr && Sost(sim, z.Napr == 1 ? p.Sekz_Posl : p.Sekz_Perv) != 0)
        otkaz = "Перегон занят встречным маршрутом";
    return otkaz;
}

}  // namespace

void ObnovitSpisokZadanii(Sim& sim) {
    if (sim.ZadanDSP) sim.ZadanDSP->Obnovit();
}

int PeregOtpravleniya(const Model& m, int stanz, int napr, int st_nazn) {
    if (m.Tip_Uchastka() == 1 && stanz == 7 && napr == 0) return st_nazn < 7 ? 6 : 12;
    return 0;
}

const TRec_Zadan_DSP* GorlOtpravleniya(const Model& m, int stanz, int napr, int pereg) {
    for (const TRec_Zadan_DSP& z : m.Zadan_DSP)
        if (z.Stanz == stanz && z.Napr == napr && (pereg == 0 || z.Pereg == pereg)) return &z;
    return nullptr;
}

TRec_Zadan_DSP* GorlOtpravleniya(Model& m, int stanz, int napr, int pereg) {
    return const_cast<TRec_Zadan_DSP*>(GorlOtpravleniya(static_cast<const Model&>(m), stanz, napr, pereg));
}

bool Vsp_Zadan_DSP_otpr(Sim& sim, int stanz, int napr, int pereg, int rejim, int put, std::string* otkaz) {
    TRec_Zadan_DSP* zp = GorlOtpravleniya(sim.M, stanz, napr, pereg);
    if (!zp) {
        PauseAndShowError(sim, "Vsp_Zadan_DSP_otpr - ошибка поиска индекса", "Программная ошибка");
        return false;
    }
    TRec_Zadan_DSP& z = *zp;
    if (z.Pereg == 0) {
        PauseAndShowError(sim, "Data_Gorl_Stanz нет указан номер перегона ", "Ошибка данных");
        return false;
    }
    if (!PeregEst(sim, z.Pereg)) return false;
    if (put <= 0 || put > 255) return false;  // no track, no task

    if (rejim == kRejimZapis) {
        // The dispatcher agreed after the silent check; a task given to the
        // throat meanwhile (steps run under the question) is not replaced.
        if (z.Put != 0) return z.Put == put && z.Chetnost == z.Napr;
    } else {
        const bool dialog = rejim == kRejimDialog;
        // A refusal: said in the dialog, handed back by the silent check.
        auto otkazat = [&](const std::string& text) {
            if (dialog) Oshibka(sim, text);
            else if (otkaz) *otkaz = text;
            return false;
        };
        if (z.Put != 0) {
            if (dialog) Oshibka(sim, "Задание уже выполняется");
            return false;
        }
        if (dialog && !ProverkaOtpravleniya(sim, stanz, napr, pereg, put)) return false;
        if (std::string text = OtkazPeregona(sim, z); !text.empty()) return otkazat(text);
        // The silent check skips the train's checks but not the jam of the
        // Ингуягун line: a departure asked about and given where the dialog
        // refuses it would lock the passing loop.
        if (!dialog && Zator(sim, pereg)) return otkazat(ZatorIngu());
        if (!dialog) return true;
    }

    Zapisat(sim, z, put, z.Napr, 5 + sim.Random(16));
    z.Taimer_Avto = 0;
    ObnovitSpisokZadanii(sim);
    if (rejim == kRejimDialog) Soobshenie(sim, "Задание принято");
    return true;
}

bool Vsp_Zadan_DSP_priem(Sim& sim, int stanz, int put, int zapis, int podhod1, int podhod2, int chetnost,
                         const std::function<bool()>& eshe_mojno) {
    TRec_Zadan_DSP* zp = Gorlovina(sim, zapis);
    if (!zp || !SekziyaEst(sim, podhod1) || !SekziyaEst(sim, podhod2)) return false;
    TRec_Zadan_DSP& z = *zp;
    if (UjeVypolnyaetsya(sim, {&z})) return false;
    if (put <= 0 || put > 255) return false;
    const int S = SekziyaPuti(sim, stanz, put);
    if (S == 0) return false;
    // The track as it stands when the dispatcher asks.
    const TRec_Sekziya sek = sim.M.Sekziya.GetItem(S);
    const std::string put_s = Put_Str(sim, put, "*-й");
    bool sprosil = false;
    if (sek.Sost == 1) {
        if (sek.Manevr == 1) {
            sprosil = true;
            if (!Vopros(sim, put_s + " занят маневровым" + kPosleOsvobojdeniya)) return false;
        } else if (sek.Napr == chetnost) {
            sprosil = true;
            if (!Vopros(sim, put_s + " занят" + kPosleOsvobojdeniya)) return false;
        }
        if (VstrechnyiNaPuti(sim, sek, chetnost, put_s)) return false;
    } else if (sek.Sost == 2) {
        sprosil = true;
        if (!Vopros(sim, put_s + " под маршрутом" + kPosleOsvobojdeniya)) return false;
    }
    // Steps ran under the question; the throat may have a task by now, and
    // the station's other throats too (the terminals give their own).
    if (UjeVypolnyaetsya(sim, {&z})) return false;
    if (sprosil && eshe_mojno && !eshe_mojno()) return false;
    Zapisat(sim, z, put, chetnost, ZaderjkaPriema(sim, podhod1, podhod2, true));
    z.Taimer_Avto = 0;
    ObnovitSpisokZadanii(sim);
    Soobshenie(sim, "Задание принято");
    return true;
}

bool Vsp_Zadan_DSP_proh(Sim& sim, int stanz, int put, int priem, int otpr, int gruppa1, int gruppa2, int pereg,
                        int podhod1, int podhod2, int chetnost) {
    TRec_Zadan_DSP* zp = Gorlovina(sim, priem);
    TRec_Zadan_DSP* zo = zp ? Gorlovina(sim, otpr) : nullptr;
    if (!zo || !GruppaEst(sim, gruppa1, false) || !GruppaEst(sim, gruppa2, true) || !PeregEst(sim, pereg) ||
        !SekziyaEst(sim, podhod1) || !SekziyaEst(sim, podhod2))
        return false;
    if (UjeVypolnyaetsya(sim, {zp, zo})) return false;
    if (put <= 0 || put > 255) return false;
    const int S = SekziyaPuti(sim, stanz, put);
    if (S == 0) return false;
    const TRec_Sekziya sek = sim.M.Sekziya.GetItem(S);
    const auto& osob = sim.M.Osob_Sost;
    // The occupant is already leaving through the departing side's group.
    const bool po_gruppe =
        (osob[static_cast<std::size_t>(gruppa1)] == put ||
         (gruppa2 != kNetGruppy && osob[static_cast<std::size_t>(gruppa2)] == put)) &&
        Sost(sim, SledSekz(sim, static_cast<unsigned>(S), chetnost)) != 0;
    const std::string put_s = Put_Str(sim, put, "*-й");
    const std::string naprohod = "\r\nПринять состав напроход после его освобождения?";
    if (sek.Sost == 1) {
        if (sek.Manevr == 1) {
            if (!Vopros(sim, put_s + " занят маневровым" + kPosleOsvobojdeniya)) return false;
        } else if (sek.Napr == chetnost) {
            if (!po_gruppe) {
                Oshibka(sim, put_s + " занят");
                return false;
            }
            if (!Vopros(sim, put_s + " занят" + naprohod)) return false;
        }
        if (VstrechnyiNaPuti(sim, sek, chetnost, put_s)) return false;
    } else if (sek.Sost == 2) {
        if (!po_gruppe) {
            Oshibka(sim, put_s + " под маршрутом");
            return false;
        }
        if (!Vopros(sim, put_s + " под маршрутом" + naprohod)) return false;
    }
    const std::string otkaz = PeregZanyat(sim, sim.M.Pereg.GetItem(pereg), chetnost);
    if (!otkaz.empty()) {
        Oshibka(sim, otkaz);
        return false;
    }
    if (Zator(sim, pereg)) {
        Oshibka(sim, ZatorIngu());
        return false;
    }
    if (UjeVypolnyaetsya(sim, {zp, zo})) return false;
    // The receiving half waits for the train like a reception; the
    // departing half follows 5 s after its route in.
    Zapisat(sim, *zp, put, chetnost, ZaderjkaPriema(sim, podhod1, podhod2, false));
    Zapisat(sim, *zo, put, chetnost, 5);
    ObnovitSpisokZadanii(sim);
    Soobshenie(sim, "Задание принято");
    return true;
}

}  // namespace railway
