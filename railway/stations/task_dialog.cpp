// The duty-officer task dialog's work apart from its window.
#include "railway/stations/task_dialog.h"

#include "railway/stations/automation.h"
#include "railway/stations/throat_tasks.h"
#include "railway/stations/dispatcher.h"
#include "railway/state/messages.h"
#include "railway/stations/reception_departure.h"
#include "railway/stations/task_checks.h"
#include "railway/section/track_names.h"

#include <array>
#include <functional>
#include <vector>

namespace railway {

namespace {

// Track codes of the eleven buttons at stations 1, 3, 5, 7 and 12.
constexpr std::array<std::array<int, kKnopokPuti>, 5> kKodyPutei = {{
    {102, 101, 103, 105, 7, 6, 5, 4, 3, 2, 1},
    {8, 6, 4, 2, 1, 3, 0, 0, 0, 0, 0},
    {7, 6, 4, 2, 1, 3, 5, 0, 0, 0, 0},
    {8, 6, 4, 2, 1, 5, 3, 7, 0, 0, 0},
    {0, 104, 103, 101, 102, 107, 109, 111, 113, 115, 117},
}};

int StrokaStancii(int stanz) {
    switch (stanz) {
    case 1: return 0;
    case 3: return 1;
    case 5: return 2;
    case 7: return 3;
    case 12: return 4;
    default: return -1;
    }
}

void Oshibka(Sim& sim, const std::string& text) { Soobsh_Disp(sim, text, 0, kDialogInfo, kZvukOshibka); }
bool Vopros(Sim& sim, const std::string& text) {
    return Soobsh_Disp(sim, text, 0, kDialogOkCancel, kZvukOshibka) == 1;
}

// A throat record of the dialog's fixed assignment; one the data does not
// have is a data error.
const TRec_Zadan_DSP* Zapis(Sim& sim, int i) {
    if (sim.M.Zadan_DSP.Has(i)) return &sim.M.Zadan_DSP.GetItem(i);
    PauseAndShowError(sim, "Data_Gorl_Stanz нет записи горловины №" + std::to_string(i), "Ошибка данных");
    return nullptr;
}

// A reception onto a track that record i of the station already receives a
// train of the other parity on.  True when OK may go on.
bool NetPriema(Sim& sim, int i, int put, int chetnost) {
    const TRec_Zadan_DSP* z = Zapis(sim, i);
    if (!z) return false;
    if (z->Put == put && z->Chetnost == chetnost) {
        Oshibka(sim, chetnost == 1 ? "На данный путь уже есть задание на прием нечетного"
                                   : "На данный путь уже есть задание на прием четного");
        return false;
    }
    return true;
}

// NetPriema for each of the records: the check before the officer's
// question, and again after it (steps go on under it, and the terminals'
// entries give receptions of their own meanwhile).
std::function<bool()> NetPriemov(Sim& sim, std::vector<int> zapisi, int put, int chetnost) {
    return [&sim, zapisi = std::move(zapisi), put, chetnost] {
        for (int i : zapisi)
            if (!NetPriema(sim, i, put, chetnost)) return false;
        return true;
    };
}

// A reception through record zapis, refused while one of the records
// `drugie` receives a train of the other parity on the track.
void Priem(Sim& sim, int stanz, int put, int zapis, int podhod1, int podhod2, int chetnost,
           std::vector<int> drugie) {
    const auto net = NetPriemov(sim, std::move(drugie), put, 1 - chetnost);
    if (net()) Vsp_Zadan_DSP_priem(sim, stanz, put, zapis, podhod1, podhod2, chetnost, net);
}

// Ульт-Ягун's two exits must not cross: a task of the other exit whose
// track lies on the wrong side of this one holds it.
bool NetKonflikta(Sim& sim, bool noyabrsk, int put) {
    const TRec_Zadan_DSP* drugoi = Zapis(sim, noyabrsk ? kSlotUYNijn : kSlotUYNoyab);
    if (!drugoi) return false;
    if (drugoi->Put == 0) return true;
    const int ego = Poryadok_Puti(drugoi->Put), moi = Poryadok_Puti(put);
    if (!noyabrsk && ego <= moi) {
        Oshibka(sim, "Выполняется задание на(с) Ноябрьск(а)");
        return false;
    }
    if (noyabrsk && ego >= moi) {
        Oshibka(sim, "Выполняется задание на(с) Нижневартовск(а)");
        return false;
    }
    return true;
}

std::uint8_t SostSekz(const Sim& sim, int s) { return sim.M.Sekziya.Has(s) ? sim.M.Sekziya.GetItem(s).Sost : 0; }

void NijnevartovskI(Sim& sim, Operaciya op, int put) {
    if (op == Operaciya::OtprNCh) {
        // A long track is left over track I.
        if (put > 100) {
            const std::uint8_t s = SostSekz(sim, 1);
            if (s == 1 && !Vopros(sim, "I-й путь занят\r\nОтправить состав после его освобождения?")) return;
            if (s == 2 && !Vopros(sim, "I-й путь под маршрутом\r\nОтправить состав после его освобождения?")) return;
        }
        Vsp_Zadan_DSP_otpr(sim, 1, 1, 0, kRejimDialog, put);
    } else if (op == Operaciya::PriemCh) {
        if (put == 1) {
            Oshibka(sim, "На I-й путь принимать нельзя");
            return;
        }
        const auto net = NetPriemov(sim, {kSlotNVTupik19, kSlotNVTupik15}, put, 1);
        if (!net()) return;
        if (put > 100 && SostSekz(sim, 1) != 0) {
            Oshibka(sim, "I-й путь занят");
            return;
        }
        Vsp_Zadan_DSP_priem(sim, 1, put, kSlotNV, 17, 18, 0, net);
    }
}

// Мегион and Лангепас: A is the even throat record (towards the lower
// station numbers), B the odd one.
struct Promejutochnaya {
    int stanz, a, b;
    int gruppa_a, gruppa_b;  // the group bytes of the two throats
    int pereg_a, pereg_b;
    int podhod_a1, podhod_a2;  // the approach from stretch A, its station end
    int podhod_b1, podhod_b2;
};
// The pass-through's group test reads the bytes that the station
// automation sets for the departing throat: at Лангепас 14 (section 112) and
// 15 (section 128), the shunting engine's byte 13 being no throat's.
constexpr Promejutochnaya kMegion = {3, kSlotMegion0, kSlotMegion1, kGruppaMegion0, kGruppaMegion1, 2, 3, 69, 70, 79, 80};
constexpr Promejutochnaya kLangepas = {5,   kSlotLangepas0, kSlotLangepas1, kGruppaLangepas0, kGruppaLangepas1,
                                       4,   5,              109,            110,              137,
                                       138};

void Promejutochnaya_(Sim& sim, const Promejutochnaya& st, Operaciya op, int put) {
    switch (op) {
    case Operaciya::OtprCh: Vsp_Zadan_DSP_otpr(sim, st.stanz, 0, 0, kRejimDialog, put); break;
    case Operaciya::OtprNCh: Vsp_Zadan_DSP_otpr(sim, st.stanz, 1, 0, kRejimDialog, put); break;
    case Operaciya::PriemNCh: Priem(sim, st.stanz, put, st.a, st.podhod_a1, st.podhod_a2, 1, {st.b}); break;
    case Operaciya::PriemCh: Priem(sim, st.stanz, put, st.b, st.podhod_b1, st.podhod_b2, 0, {st.a}); break;
    case Operaciya::ProhCh:
        Vsp_Zadan_DSP_proh(sim, st.stanz, put, st.b, st.a, st.gruppa_a, kNetGruppy, st.pereg_a, st.podhod_b1,
                           st.podhod_b2, 0);
        break;
    case Operaciya::ProhNCh:
        Vsp_Zadan_DSP_proh(sim, st.stanz, put, st.a, st.b, st.gruppa_b, kNetGruppy, st.pereg_b, st.podhod_a1,
                           st.podhod_a2, 1);
        break;
    }
}

void UltYagun(Sim& sim, Operaciya op, bool noyabrsk, int put) {
    if (op == Operaciya::OtprNCh) {
        Vsp_Zadan_DSP_otpr(sim, 7, 1, 0, kRejimDialog, put);
        return;
    }
    if (op == Operaciya::PriemCh) {
        Priem(sim, 7, put, kSlotUYSurgut, 205, 206, 0, {kSlotUYNijn, kSlotUYNoyab});
        return;
    }
    if (!NetKonflikta(sim, noyabrsk, put)) return;
    const int vyhod = noyabrsk ? kSlotUYNoyab : kSlotUYNijn;
    const int pereg = noyabrsk ? 12 : 6;
    const int podhod1 = noyabrsk ? 349 : 181, podhod2 = noyabrsk ? 350 : 182;
    switch (op) {
    case Operaciya::OtprCh: Vsp_Zadan_DSP_otpr(sim, 7, 0, pereg, kRejimDialog, put); break;
    case Operaciya::PriemNCh: Vsp_Zadan_DSP_priem(sim, 7, put, vyhod, podhod1, podhod2, 1); break;
    case Operaciya::ProhCh: Vsp_Zadan_DSP_proh(sim, 7, put, kSlotUYSurgut, vyhod, 1, 2, pereg, 205, 206, 0); break;
    case Operaciya::ProhNCh:
        Vsp_Zadan_DSP_proh(sim, 7, put, vyhod, kSlotUYSurgut, 3, kNetGruppy, 7, podhod1, podhod2, 1);
        break;
    default: break;
    }
}

void Surgut(Sim& sim, Operaciya op, int put) {
    switch (op) {
    case Operaciya::OtprCh: Vsp_Zadan_DSP_otpr(sim, 12, 0, 0, kRejimDialog, put); break;
    case Operaciya::PriemNCh: Priem(sim, 12, put, kSlotSurgut0, 298, 299, 1, {kSlotSurgut1}); break;
    case Operaciya::PriemCh: Priem(sim, 12, put, kSlotSurgut1, 0, 0, 0, {kSlotSurgut0}); break;
    default: break;
    }
}

// ------------------------------------------------------------ the list

const TRec_Zadan_DSP* Est(const Sim& sim, int i) {
    if (!sim.M.Zadan_DSP.Has(i)) return nullptr;
    const TRec_Zadan_DSP& z = sim.M.Zadan_DSP.GetItem(i);
    return z.Put != 0 ? &z : nullptr;
}
// Two records of a pass-through: one track, one parity.
bool Para(const TRec_Zadan_DSP* a, const TRec_Zadan_DSP* b) {
    return a && b && a->Put == b->Put && a->Chetnost == b->Chetnost;
}

constexpr const char* kKonecStroki = "\n\r";

// A record's line: its parity picks the even or the odd wording.
std::string Stroka(Sim& sim, const TRec_Zadan_DSP& z, const char* chet, const char* shablon_chet,
                   const char* nechet, const char* shablon_nechet) {
    return z.Chetnost == 0 ? std::string(chet) + Put_Str(sim, z.Put, shablon_chet)
                           : std::string(nechet) + Put_Str(sim, z.Put, shablon_nechet);
}
std::string Otpr_Priem(Sim& sim, const TRec_Zadan_DSP& z) {
    return Stroka(sim, z, "Отправить четный ", "с *-го", "Принять нечетный ", "на *-й");
}
std::string Priem_Otpr(Sim& sim, const TRec_Zadan_DSP& z) {
    return Stroka(sim, z, "Принять четный ", "на *-й", "Отправить нечетный ", "с *-го");
}
std::string Naprohod(Sim& sim, const TRec_Zadan_DSP& z) {
    return (z.Chetnost == 0 ? "Напроход четный " : "Напроход нечетный ") + Put_Str(sim, z.Put, "по *-му");
}

}  // namespace

int KodPutiKnopki(int stanz, int knopka) {
    const int r = StrokaStancii(stanz);
    if (r < 0 || knopka < 0 || knopka >= kKnopokPuti) return 0;
    return kKodyPutei[static_cast<std::size_t>(r)][static_cast<std::size_t>(knopka)];
}

void ZadanieDSP(Sim& sim, int stanz, Operaciya op, bool noyabrsk, int put) {
    switch (stanz) {
    case 1: NijnevartovskI(sim, op, put); break;
    case 3: Promejutochnaya_(sim, kMegion, op, put); break;
    case 5: Promejutochnaya_(sim, kLangepas, op, put); break;
    case 7: UltYagun(sim, op, noyabrsk, put); break;
    case 12: Surgut(sim, op, put); break;
    default: break;
    }
}

void OtmenitZadaniya(Sim& sim, int stanz) {
    int snyato = 0;
    for (TRec_Zadan_DSP& z : sim.M.Zadan_DSP) {
        if (z.Stanz != stanz || z.Put == 0) continue;
        SnyatZadanie(z);
        z.Taimer_Zaprosa = 0;
        z.Taimer_Avto = 0;
        ++snyato;
        // The stretch's turn that the task asked for is withdrawn.
        if (z.Pereg != 0 && sim.M.Pereg.Has(z.Pereg)) {
            TRec_Peregon& p = sim.M.Pereg.GetItem(z.Pereg);
            if (p.Zapros_Napr == z.Napr) {
                p.Zapros_Napr = 2;
                p.Taimer_Napr = 0;
                p.Faza_Napr = 0;
            }
        }
    }
    ObnovitSpisokZadanii(sim);
    Soobsh_Disp(sim, snyato > 0 ? "Все задания отменены" : "Текущих заданий нет", 0, kDialogInfo, 0);
}

std::string TekushieZadaniya(Sim& sim, int stanz) {
    std::string t;
    switch (stanz) {
    case 1:
        if (const TRec_Zadan_DSP* z = Est(sim, kSlotNV)) t += Priem_Otpr(sim, *z) + kKonecStroki;
        for (int i : {kSlotNVTupik19, kSlotNVTupik15}) {
            if (const TRec_Zadan_DSP* z = Est(sim, i)) {
                t += (z->Chetnost == 1 ? "Выставить из тупика нечетный " : "Выставить из тупика четный ") +
                     Put_Str(sim, z->Put, "на *-й");
                if (i == kSlotNVTupik19) t += kKonecStroki;
            }
        }
        break;
    case 3:
    case 5: {
        const Promejutochnaya& st = stanz == 3 ? kMegion : kLangepas;
        const TRec_Zadan_DSP* a = Est(sim, st.a);
        const TRec_Zadan_DSP* b = Est(sim, st.b);
        if (Para(a, b)) {
            t += Naprohod(sim, *a) + kKonecStroki;
            break;
        }
        if (a) t += Otpr_Priem(sim, *a) + kKonecStroki;
        if (b) t += Priem_Otpr(sim, *b);
        break;
    }
    case 7: {
        const TRec_Zadan_DSP* n = Est(sim, kSlotUYNijn);
        const TRec_Zadan_DSP* y = Est(sim, kSlotUYNoyab);
        const TRec_Zadan_DSP* o = Est(sim, kSlotUYSurgut);
        if (Para(o, n))
            t += Naprohod(sim, *o) + (o->Chetnost == 0 ? " на Нижневартовск" : " с Нижневартовска") + kKonecStroki;
        if (Para(o, y)) t += Naprohod(sim, *o) + (o->Chetnost == 0 ? " на Ноябрьск" : " с Ноябрьска") + kKonecStroki;
        if (n && !Para(o, n))
            t += Otpr_Priem(sim, *n) + (n->Chetnost == 0 ? " на Нижневартовск" : " с Нижневартовска") + kKonecStroki;
        if (y && !Para(o, y))
            t += Otpr_Priem(sim, *y) + (y->Chetnost == 0 ? " на Ноябрьск" : " с Ноябрьска") + kKonecStroki;
        if (o && !Para(o, n) && !Para(o, y)) t += Priem_Otpr(sim, *o);
        break;
    }
    case 12:
        if (const TRec_Zadan_DSP* z = Est(sim, kSlotSurgut0)) t += Otpr_Priem(sim, *z) + kKonecStroki;
        if (const TRec_Zadan_DSP* z = Est(sim, kSlotSurgut1)) t += Priem_Otpr(sim, *z);
        break;
    default: break;
    }
    return t.empty() ? "нет" : t;
}

}  // namespace railway
