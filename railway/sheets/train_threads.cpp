#include "railway/sheets/train_threads.h"

#include "railway/common/rounding.h"
#include "railway/timetable/timetable.h"
#include "railway/section/topology.h"

#include <string>

namespace railway {

namespace {

// What one call of Ris_Nit_GID works with.
struct Nitka {
    Sim& sim;
    const GrafList& g;
    IGrafHolst& c;
    TRec_Poezd& t;
    int put;
    int now;          // minutes of the day
    int xn;           // x of the current minute
    std::string nomer;
    int n;            // digits of the number
    std::string cifra;  // the minute digit, empty at a full ten minutes
    std::uint8_t cvet;
    bool nechet;
    bool stoyal = false;  // the train has just left the track it stood on

    int VV(int key, int kind) const { return g.Vich_Visoti(key, kind); }
    int Stanciya(int sekz) const { return Stanz_Put_Sekz(sim, static_cast<unsigned>(sekz), 1); }
    // The section the head has just left.
    int SzadiGolovy() const {
        return SledSekz(sim, t.Sekz_Gol, t.Napr == 1 ? 0 : 1);
    }
    void Linia(int x, int y) { Ris_Liniya(c, x, y, t.Tip, cvet); }
    void Tochka(int x, int y) {
        t.GID_X = static_cast<std::uint16_t>(x);
        t.GID_Y = static_cast<std::uint16_t>(y);
    }
    void Nomer(int x, int y) { c.TextOut(x, y, nomer); }

    // The thread begins with a stub on the track's row.
    void Nachalo(int x, int y) {
        c.MoveTo(x - 30, y);
        Linia(x, y);
        Nomer(x - 30, y - 12);
        t.GID_Metka = 1;
        Tochka(x, y);
    }

    void Opozdanie(int key, int x, int y);
    void Peresechenie(int key, int y);
    void LiniyaStoyanki();
    void Stoyanka();
    void Sostoyanie0(int stanz, int svob);
    void Sostoyanie1(int svob);
    void Sostoyanie2();
};

// The lateness mark at the arrival point (x, y).
void Nitka::Opozdanie(int key, int x, int y) {
    if (t.Vid != 2 && t.Vid != 3) return;
    const auto L = railway::Opozdanie(sim.M.Data, Stanciya(key), t.Vid, t.Nomer, now);
    if (!L || *L <= 2) return;
    const GTochka pos = c.PenPos();
    const std::string text = "+" + std::to_string(*L);
    const int w = c.TextWidth(text);
    c.Kist(kVgaYellow);
    c.Pero(cvet, 1);
    if (nechet)
        c.Ellipse(x, y - 11, x + w + 7, y - 26);
    else
        c.Ellipse(x, y + 12, x + w + 7, y + 27);
    c.Kist(kBezKisti);
    c.TextOut(x + 2, nechet ? y - 25 : y + 13, text);
    c.Pero(cvet, 2);
    c.MoveTo(pos.x, pos.y);
}

// The crossing of a station after an arrival, a pass or a departure; y is
// the station edge the thread has reached.
void Nitka::Peresechenie(int key, int y) {
    const int x = xn;
    Linia(x, y);
    const int ryad = VV(key, 1);
    if (put != 0) {
        // The train stops: down or up onto the track's row.
        c.TextOut(x + 1, nechet ? y - 12 : y, cifra);
        c.MoveTo(x, y);
        Linia(x, ryad);
        if (!nechet) c.SetPixel(x, ryad - 1, cvet);
        c.MoveTo(x, ryad);
        Tochka(x, ryad);
        return;
    }
    // Across the station to its leaving edge.
    y = nechet ? VV(key, 3) : VV(key, 2);
    Linia(x, y);
    const bool vyhod = sim.M.Tip_Uchastka() == 1 && ((nechet && Stanciya(key) == 12) || (!nechet && t.Sekz_Gol == 195));
    if (vyhod) {
        const int dy = nechet ? 36 : -36;
        Linia(x + 9, y + dy);
        Linia(x + 39, y + dy);
        Nomer(x + 10, nechet ? y + 24 : y - 48);
    }
    if (!stoyal) {
        c.MoveTo(x - 4, ryad);
        Linia(x + 3, ryad);
    }
    c.TextOut(x - 9, nechet ? y : y - 12, cifra);
    if (vyhod) {
        c.MoveTo(x, y);
        Tochka(x, y);
        return;
    }
    c.MoveTo(x, y);
    const int yk = nechet ? y + 12 : y - 12;
    Linia(x + 3, yk);
    Tochka(x + 3, yk);
}

// The standing line from the thread's last point to the current minute.
void Nitka::LiniyaStoyanki() {
    const int y = t.GID_Y;
    c.MoveTo(t.GID_X, y);
    if (t.GID_X > xn) {
        // The day has turned: to 24:00, and on from just before 00:00's minute.
        Linia(kX24, y);
        c.MoveTo(xn - 50, y);
        Linia(xn, y);
        Nomer(xn - 50, y - 12);
        c.MoveTo(xn, y);
        t.GID_Metka = 1;
    } else {
        Linia(xn, y);
    }
}

// Extends the standing line to the current minute.
void Nitka::Stoyanka() {
    const int y = t.GID_Y;
    LiniyaStoyanki();
    if (stoyal) {
        put = 0;
        Peresechenie(SzadiGolovy(), y);
    } else {
        Tochka(xn, y);
    }
}

void Nitka::Sostoyanie0(int stanz, int svob) {
    if (put <= 0) return;
    if (t.Sekz_Gol != t.Sekz_Hv) {
        // A train longer than the track counts as in when its head is near the end.
        if (!(DlinaSekz(sim, t.Sekz_Gol) - t.Dlina < t.Skor && t.Do_Konca_Gol < t.Skor + 50)) return;
    }
    if (sim.M.Tip_Uchastka() == 1 && stanz == 1 && svob > 0) return;
    t.GID_Sost = 1;
}

void Nitka::Sostoyanie1(int svob) {
    if (t.Skor != 0 && svob != 0 && put != 0 && !(t.Do_Ostanovki > 0 && t.Do_Ostanovki < 1000)) return;
    int key;
    if (put != 0) {
        t.GID_Sost = 2;
        key = t.Sekz_Gol;
    } else {
        key = SzadiGolovy();
        t.GID_Sost = 0;
        const int st = Stanciya(key);
        if (sim.M.Stanz.Has(st) && st != 0 && sim.M.Stanz.GetItem(st).Est_DSP > 0) {
            t.Dokl_Taimer = static_cast<std::uint8_t>(sim.Random(55) + 5);
            t.Dokl_Min = static_cast<std::uint8_t>(sim.Clock.Min);
            t.Dokl_Vid = 2;
        }
    }
    const int x = xn;
    int y;
    if (t.GID_X == 0) {
        if (t.Skor == 0) {
            Nachalo(x, VV(key, 1));
            return;
        }
        if (Stanciya(key) == t.St_Otpr) {
            y = VV(key, 1);
            if (svob == 0) {
                Tochka(x, y);
            } else {
                t.GID_Sost = 2;
                Nachalo(x, y);
            }
            return;
        }
        // First seen arriving from the stretch: the number and a short line
        // before the station edge.
        if (nechet) {
            y = VV(key, 2);
            Nomer(x - 36, y - 36);
            c.MoveTo(x - 36, y - 24);
            Linia(x - 6, y - 24);
        } else {
            y = VV(key, 3);
            Nomer(x - 36, y + 12);
            c.MoveTo(x - 36, y + 24);
            Linia(x - 6, y + 24);
        }
    } else {
        y = nechet ? VV(key, 2) : VV(key, 3);
        int x0 = t.GID_X;
        const int y0 = t.GID_Y;
        const bool chetnaya = Stanciya(key) % 2 == 0;
        if (x < x0) {
            // The day has turned since the last point: the leg is drawn to
            // past 24:00 and again from before 00:00.
            if (chetnaya) Ris_Nom_Nitki(c, x + kDlinaSutok, y, x0, y0, nomer);
            c.MoveTo(x0, y0);
            Linia(x + kDlinaSutok, y);
            x0 -= kDlinaSutok;
        }
        if (chetnaya) Ris_Nom_Nitki(c, x, y, x0, y0, nomer);
        c.MoveTo(x0, y0);
    }
    Opozdanie(key, x, y);
    Peresechenie(key, y);
}

void Nitka::Sostoyanie2() {
    if (put > 0) {
        if (sim.Clock.Sek != 0) return;
        t.GID_Minut = static_cast<std::uint8_t>(t.GID_Minut + 1);
        if (t.GID_Metka > 0) {
            t.GID_Metka = static_cast<std::uint8_t>(t.GID_Metka + 1);
        } else if (Okrugl(t.GID_Minut / 10.0 * 18.0) > 7 * n + 2) {
            const int xl = xn - 7 * n - 2;
            if (SvobodnoMesto(c, xl, t.GID_Y, n, CvetLista(sim.M.Data))) {
                Nomer(xl, t.GID_Y - 12);
                t.GID_Metka = 1;
            }
        }
        Stoyanka();
        return;
    }
    const int key = SzadiGolovy();
    const int st = Stanciya(key);
    const int y = t.GID_Y;
    const int nachalo = Okrugl((now - t.GID_Minut) / 10.0 * 18.0 + 120.0);  // x where the stand began
    if (st == t.St_Nazn) {
        // The thread ends at the destination.  A train that leaves in the
        // first second of the day, before its stand was carried over
        // midnight, has its last point at the day's end: its line goes on
        // over 00:00 as a stand's does, not back across the whole sheet.
        LiniyaStoyanki();
        if (t.GID_Metka == 0)
            Nomer(nachalo, y - 12);
        else if (Okrugl((t.GID_Metka - 1) / 10.0 * 18.0) > 7 * n)
            Nomer(xn - 7 * n, y - 12);
        t.GID_Minut = 0;
        t.GID_Metka = 0;
        t.GID_Sost = 0;
        return;
    }
    if (st == t.St_Otpr && t.GID_Metka == 0) Nomer(nechet ? nachalo + 1 : xn - 7 * n - 2, y - 12);
    t.GID_Minut = 0;
    t.GID_Metka = 0;
    t.GID_Sost = 0;
    stoyal = true;
    Stoyanka();
}

}  // namespace

std::uint8_t Cvet_Tipa(int tip) {
    switch (tip) {
    case 1: return kVgaMaroon;
    case 2: return kVgaRed;
    case 3: return kVgaPurple;
    case 4:
    case 7: return kVgaGreen;
    case 5:
    case 8: return kVgaBlue;
    case 6:
    case 9: return kVgaNavy;
    case 10: return kVgaOlive;
    case 11: return kVgaTeal;
    case 12: return kVgaYellow;
    default: return kVgaBlack;
    }
}

void Ris_Liniya(IGrafHolst& c, int x, int y, int tip, std::uint8_t cvet) {
    const GTochka p0 = c.PenPos();
    c.LineTo(x, y);
    if (!PustoiSostav(tip)) return;
    c.Pero(kVgaMaroon, 1);
    if (y == p0.y || (x >= p0.x && y < p0.y)) {
        c.MoveTo(p0.x + 1, p0.y + 1);
        c.LineTo(x + 1, y + 1);
    } else {
        c.MoveTo(p0.x + 1, p0.y - 1);
        c.LineTo(x + 1, y - 1);
    }
    c.MoveTo(x, y);
    c.Pero(cvet, 2);
}

std::optional<int> Opozdanie(const DataFile& d, int stanz, int vid, int nomer, int now) {
    if (vid < 1 || vid > 3) return std::nullopt;
    TRec_Data_Graf rec;
    GrafOstanovka o;
    if (!NaitiNitku(d, BlokGrafa(vid, nomer), nomer, rec) || !NaitiOstanovku(d, rec, stanz, o)) return std::nullopt;
    int L = now - MinutyHHMM(o.Vremya());
    if (L < -180)
        L += 1440;
    else if (L > 1260)
        L -= 1440;
    return L;
}

bool SvobodnoMesto(IGrafHolst& c, int xl, int y, int n, std::uint8_t cvetLista) {
    auto svobodno = [&](std::uint8_t v) { return v == kVgaSilver || v == kVgaGrey || v == cvetLista; };
    for (int x = xl; x <= xl + 7 * n; ++x)
        if (!svobodno(c.Pixel(x, y - 9)) || !svobodno(c.Pixel(x, y - 3))) return false;
    return true;
}

void Ris_Nit_GID(Sim& sim, const GrafList& g, IGrafHolst& c, TRec_Poezd& t, int put, int stanz, int svob) {
    // Most seconds of most trains add nothing: a running train off a
    // station track, a standing one between minutes.
    if (t.GID_Sost == 0 && put <= 0) return;
    if (t.GID_Sost == 2 && put > 0 && sim.Clock.Sek != 0) return;
    const int now = sim.Clock.Chas * 60 + sim.Clock.Min;
    const std::uint8_t cvet = Cvet_Tipa(t.Tip);
    Nitka nt{sim,  g, c, t, put, now, XMinut(now), std::to_string(t.Nomer), 0, {}, cvet, t.Napr == 1};
    nt.n = static_cast<int>(nt.nomer.size());
    if (sim.Clock.Min % 10 != 0) nt.cifra = std::to_string(sim.Clock.Min % 10);
    c.Kist(kBezKisti);
    c.Pero(cvet, 2);
    c.Shrift(kShriftNitki, cvet);
    switch (t.GID_Sost) {
    case 0: nt.Sostoyanie0(stanz, svob); break;
    case 1: nt.Sostoyanie1(svob); break;
    case 2: nt.Sostoyanie2(); break;
    default: break;
    }
}

}  // namespace railway
