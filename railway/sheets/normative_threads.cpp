#include "railway/sheets/normative_threads.h"

#include "railway/state/messages.h"
#include "railway/common/rounding.h"

#include <cstdlib>

namespace railway {

namespace {

constexpr int kStanzVetki = 13;  // the passing loop of the branch: its stops are not drawn as a start

bool Chetnaya(int stanz) { return stanz % 2 == 0; }

// The last digit of an hhmm value, empty for 0.
std::string Cifra(int hhmm) {
    const int c = hhmm % 10;
    return c == 0 ? std::string() : std::to_string(c);
}

// A fault of the timetable's drawing: the program's error box, and the
// data are faulty.
void OshibkaGrafa(Sim& sim, std::string text) {
    sim.S.dialogs->Show(ErrorBox(std::move(text), "Ошибка!"));
    sim.M.Oshibka_Dannih = 1;
}

// Every record of block b handed to risovat; a record cut off by the end of
// the block's room is drawn as far as it goes, then the missing end is
// reported and the block left.
template <class F>
void ObhodBloka(Sim& sim, Block b, F risovat) {
    GrafWalker w(sim.M.Data, b);
    TRec_Data_Graf rec;
    for (;;) {
        const GrafShag s = w.Next(rec);
        if (s == GrafShag::Konec) return;
        risovat(rec);
        if (s == GrafShag::NetKonca) {
            OshibkaGrafa(sim, kOshibkaKoncaGraf);
            return;
        }
    }
}

Block BlokKategorii(int kat) {
    switch (kat) {
    case 0: return Block::Data_Graf_Pass_Ch;
    case 1: return Block::Data_Graf_Pass_N;
    case 2: return Block::Data_Graf_Gruz_Ch;
    default: return Block::Data_Graf_Gruz_N;
    }
}

// One record of a block drawn on the normative graph, as far as its stops
// go (a record cut off by the end of the block's room ends early).
void NitkaGDP(Sim& sim, const GrafList& g, IGrafHolst& c, const TRec_Data_Graf& rec, int kat) {
    const DataFile& d = sim.M.Data;
    const bool chet = kat == 0 || kat == 2;
    const int k = kat < 2 ? 2 : 3;
    const int T = rec.Konech_Stanz, U1 = rec.Ukrashenie_Nachala, U2 = rec.Ukrashenie_Konca;
    const std::uint8_t cvet = CvetNitkiGDP(d, kat < 2, rec.Nomera[0]);
    c.Pero(cvet, 2);
    c.Shrift(kShriftRyada, cvet);
    const std::string metka = MetkaNitki(rec);
    const int w = c.TextWidth(metka);
    const int n = static_cast<int>(rec.Kol_Ostanovok);

    int i = 0;
    if (n > 0 && rec.Ostanovka(d, 0).Stanz == kStanzVetki) i = 1;
    if (i >= n) return;
    GrafOstanovka o = rec.Ostanovka(d, static_cast<std::size_t>(i));
    int y = g.Vich_Visoti(o.Stanz, 5);
    const int x1 = XHHMM(o.Vremya());
    c.MoveTo(x1, y);

    // Where the train enters the section.
    if (U1 == 2) {
        const int yu = chet ? y + 12 * k : y - 12 * k;
        c.LineTo(x1 - 4 * k, yu);
        c.LineTo(x1 - 4 * k - w - 5, yu);
        c.TextOut(x1 - 4 * k - w - 2, yu - 12, metka);
        c.TextOut(x1 + 1, chet ? y : y - 13, Cifra(o.Prib));
    } else if (U1 == 1) {
        c.TextOut(x1 + 2, y - 12, metka);
    }
    c.MoveTo(x1, y);
    int xd = XHHMM(o.Otpr);
    if (xd < x1) {
        c.LineTo(kX24, y);
        c.TextOut(xd - c.TextWidth(metka + "00") - 2, y - 12, metka);
        c.MoveTo(120, y);
    }
    if (U1 > 0) c.LineTo(xd, y);

    bool naT = o.Stanz == T;
    int xPrib = x1;
    if (!(naT && U2 < 2)) {
        c.TextOut(xd - 9, chet ? y - 13 : y, Cifra(o.Otpr));
        c.MoveTo(xd, y);
    }
    while (!naT) {
        if (i + 1 >= n) return;
        const GrafOstanovka sled = rec.Ostanovka(d, static_cast<std::size_t>(i + 1));
        if (d.Tip_Uchastka == 1 && sled.Stanz == T && T == kStanzVetki) break;
        ++i;
        o = sled;
        naT = o.Stanz == T;
        y = g.Vich_Visoti(o.Stanz, 5);
        GTochka p0 = c.PenPos();
        const int x = XHHMM(o.Vremya());
        xPrib = x;
        if (x < p0.x) {
            if (Chetnaya(o.Stanz)) Ris_Nom_Nitki(c, x + kDlinaSutok, y, p0.x, p0.y, metka);
            c.LineTo(x + kDlinaSutok, y);
            p0.x -= kDlinaSutok;
            c.MoveTo(p0.x, p0.y);
        }
        if (Chetnaya(o.Stanz)) Ris_Nom_Nitki(c, x, y, p0.x, p0.y, metka);
        c.LineTo(x, y);
        if (o.Prib != 0) {
            xd = XHHMM(o.Otpr);
            c.TextOut(x + 1, chet ? y : y - 13, Cifra(o.Prib));
            c.MoveTo(x, y);
            if (!(naT && U2 == 0)) {
                if (xd < x) {
                    c.LineTo(xd + kDlinaSutok, y);
                    c.TextOut(x + 12, y - 12, metka);
                    c.TextOut(xd - c.TextWidth(metka + "00") - 2, y - 12, metka);
                    c.MoveTo(x - kDlinaSutok, y);
                }
                c.LineTo(xd, y);
            }
        } else {
            xd = x;
        }
        if (!(naT && U2 < 2)) {
            c.TextOut(xd - 9, chet ? y - 13 : y, Cifra(o.Otpr));
            c.MoveTo(xd, y);
        }
    }

    // Where the train leaves the section.
    const int m = k + 1;
    if (U2 == 2) {
        const int yu = chet ? y - 12 * m : y + 12 * m;
        c.MoveTo(xd, y);
        c.LineTo(xd + 4 * m, yu);
        c.LineTo(xd + w + 4 * m + 5, yu);
        c.TextOut(xd + 4 * m + 2, yu - 12, metka);
    } else if (U2 == 1) {
        c.TextOut(xPrib + 2, y - 12, metka);
    }
}

// One record's dotted thread on the executed graph, as far as its stops go.
void NitkaPGD(Sim& sim, const GrafList& g, const TRec_Data_Graf& rec, int napr,
              const std::function<void(int, int)>& tochka) {
    const DataFile& d = sim.M.Data;
    const int T = rec.Konech_Stanz;
    const int n = static_cast<int>(rec.Kol_Ostanovok);
    const int kindVyh = napr == 0 ? 6 : 7;  // the edge a train leaves a station by
    const int kindVh = napr == 0 ? 7 : 6;   // ... and reaches it by
    int i = 0;
    if (n > 0 && rec.Ostanovka(d, 0).Stanz == kStanzVetki) i = 1;
    if (i >= n) return;
    // A record whose first stop is its terminal station has no thread here.
    if (rec.Ostanovka(d, static_cast<std::size_t>(i)).Stanz == T) return;
    GTochka pen;
    int xp = 0, yp = 0;
    for (;;) {
        const GrafOstanovka o = rec.Ostanovka(d, static_cast<std::size_t>(i));
        const int x = XHHMM(o.Otpr);
        const int y = g.Vich_Visoti(o.Stanz, kindVyh);
        if (x == xp) ObhodLinii(xp, yp, x, y, tochka);  // a station passed without a stop
        pen = {x, y};
        if (i + 1 >= n) return;
        const GrafOstanovka sled = rec.Ostanovka(d, static_cast<std::size_t>(i + 1));
        if (sled.Stanz == T && T == kStanzVetki) return;
        ++i;
        const int y2 = g.Vich_Visoti(sled.Stanz, kindVh);
        xp = pen.x;
        yp = pen.y;
        const int x2 = XHHMM(sled.Vremya());
        if (x2 < xp) {
            ObhodLinii(pen.x, pen.y, x2 + kDlinaSutok, y2, tochka);
            pen = {xp - kDlinaSutok, yp};
        }
        ObhodLinii(pen.x, pen.y, x2, y2, tochka);
        xp = x2;
        yp = y2;
        if (sled.Stanz == T) return;
    }
}

}  // namespace

std::string MetkaNitki(const TRec_Data_Graf& rec) {
    std::string s = std::to_string(rec.Nomera[0]);
    for (int k = 1; k < 4; ++k)
        if (rec.Nomera[k] != 0) s += "/" + std::to_string(rec.Nomera[k]);
    return s;
}

std::uint8_t CvetNitkiGDP(const DataFile& d, bool passajirskii, int nomer) {
    if (passajirskii) return d.W(4) == 1 && nomer > 950 ? kVgaYellow : kVgaRed;
    if (nomer >= 5101) return kVgaOlive;
    if (nomer >= 4301 && nomer <= 4399) return kVgaPurple;
    if (nomer >= 3001) return kVgaTeal;
    return kVgaBlack;
}

void ObhodLinii(int x0, int y0, int x1, int y1, const std::function<void(int, int)>& tochka) {
    const int dx = x1 - x0, dy = y1 - y0;
    const int n = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < n; ++i)
        tochka(x0 + Okrugl(static_cast<double>(i) * dx / n), y0 + Okrugl(static_cast<double>(i) * dy / n));
}

void Ris_Nit_GDP(Sim& sim, const GrafList& g, IGrafHolst& c, int kat) {
    if (kat < 0 || kat > 3) return;
    c.Kist(kBezKisti);
    ObhodBloka(sim, BlokKategorii(kat), [&](const TRec_Data_Graf& rec) { NitkaGDP(sim, g, c, rec, kat); });
}

void Ris_Nit_PGD(Sim& sim, const GrafList& g, IGrafHolst& c, int napr, int rejim) {
    if (napr != 0 && napr != 1) {
        OshibkaGrafa(sim, "Ris_Nit_PGD - неверный код " + std::to_string(napr));
        return;
    }
    c.Kist(kBezKisti);
    c.Pero(kVgaRed, 1);
    // Every second point of the direction is lit, the phase running on
    // across segments and records; a part of the sheet gets only its points.
    int sch = 0;
    const auto tochka = [&](int x, int y) {
        if (sch % 2 == 0 && (rejim == 0 || (rejim == 1 && x < 2390) || (rejim == 2 && x > 2386)))
            c.SetPixel(x, y, kVgaRed);
        ++sch;
    };
    ObhodBloka(sim, napr == 0 ? Block::Data_Graf_Pass_Ch : Block::Data_Graf_Pass_N,
               [&](const TRec_Data_Graf& rec) { NitkaPGD(sim, g, rec, napr, tochka); });
}

}  // namespace railway
