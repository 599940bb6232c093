#include "railway/sheets/graph_sheet.h"

#include "railway/sheets/normative_threads.h"
#include "railway/common/rounding.h"
#include "railway/common/texts.h"
#include "railway/section/track_names.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <numbers>
#include <optional>

namespace railway {

namespace {

constexpr int kVerhRyadov = 80;    // top line of the first row; the first station line
constexpr int kVerhSetki = 69;     // grid lines from here
constexpr int kNizSetki = 50;      // ... down to the height less this
constexpr int kOtstupNomera = 19;  // a number's distance from its leg
constexpr int kOtstupPervoi = 34;  // the first line of a split label
constexpr int kOtKraya = 2;        // a station's name keeps off the sheet's edges

std::string DvaZnaka(int v) { return Dop_Sleva(std::to_string(v), "0", 2); }

// The text "h:mm" of an x of the time axis, or nothing outside 00:00-24:00.
std::optional<std::string> VremyaX(int x) {
    if (x < 120) return std::nullopt;
    const int h = (x - 120) / 108;
    if (h >= 24) return std::nullopt;
    return std::to_string(h) + ":" + DvaZnaka(Okrugl((x - 120 - 108 * h) / 1.8));
}

// The track label of a row: the bare track name, with a blank before I and IА.
std::string MetkaPuti(Sim& sim, int kod) {
    std::string s = Put_Str(sim, kod, "");
    if (kod == 1 || kod == 101) s.insert(0, " ");
    return s;
}

std::string BezPervogoAmpersanda(std::string s) {
    if (const auto p = s.find('&'); p != std::string::npos) s.erase(p, 1);
    return s;
}

// A station's name in its lines: one, or two at its first "&", the first
// ending in "-" and the second of at most 100 characters.
std::vector<std::string> StrokiNazvaniya(const std::string& name) {
    const auto amp = name.find('&');
    if (amp == std::string::npos) return {name};
    const std::string_view posle = std::string_view(name).substr(amp + 1);
    return {name.substr(0, amp) + "-", std::string(posle.substr(0, Utf8Prefix(posle, 100)))};
}

// The fonts a name may be written in, the rows' own first, then with its
// letters set closer.
constexpr ShriftGrafa kShriftyNazvaniya[] = {kShriftRyada,
                                             {kShriftRyada.face, kShriftRyada.points, kShriftRyada.bold, 5},
                                             {kShriftRyada.face, kShriftRyada.points, kShriftRyada.bold, 10}};

struct MestoNazvaniya {
    int x = 0;
    ShriftGrafa f;
    std::vector<std::string> stroki;
};

// Where a name goes in its margin, measured in the font it is written in:
// at x0 when it fits from there up to prav (the sheet's edge or the track
// labels beside it), else moved left as far as lev allows; else the same
// with its letters closer; else a name of one line in two lines at the
// blank or hyphen that makes the wider line narrowest.  A name wider than
// the margin in every way is written whole from lev.
MestoNazvaniya UmestitNazvanie(IGrafHolst& c, const std::string& name, int x0, int lev, int prav) {
    auto shirina = [&](const std::vector<std::string>& stroki) {
        int w = 0;
        for (const std::string& s : stroki) w = std::max(w, c.TextWidth(s));
        return w;
    };
    auto umestit = [&](const std::vector<std::string>& stroki) -> std::optional<MestoNazvaniya> {
        for (const ShriftGrafa& f : kShriftyNazvaniya) {
            c.Shrift(f, kVgaBlack);
            const int w = shirina(stroki);
            if (x0 + w <= prav) return MestoNazvaniya{x0, f, stroki};
            if (prav - w >= lev) return MestoNazvaniya{prav - w, f, stroki};
        }
        return std::nullopt;
    };
    std::vector<std::string> stroki = StrokiNazvaniya(name);
    if (auto m = umestit(stroki)) return *m;
    if (stroki.size() == 1) {
        std::vector<std::string> luchshie;
        int wLuchshie = 0;
        c.Shrift(kShriftRyada, kVgaBlack);
        for (std::size_t i = 1; i + 1 < name.size(); ++i) {
            if (name[i] != ' ' && name[i] != '-') continue;
            std::vector<std::string> dve{name.substr(0, name[i] == '-' ? i + 1 : i), name.substr(i + 1)};
            const int w = shirina(dve);
            if (luchshie.empty() || w < wLuchshie) luchshie = std::move(dve), wLuchshie = w;
        }
        if (!luchshie.empty()) {
            if (auto m = umestit(luchshie)) return *m;
            stroki = std::move(luchshie);
        }
    }
    return {lev, kShriftyNazvaniya[std::size(kShriftyNazvaniya) - 1], stroki};
}

// Writes a name centred on yn: one line at yn, two lines half a text
// height above and below it.
void NazvanieStancii(IGrafHolst& c, const MestoNazvaniya& m, int yn, int h) {
    c.Shrift(m.f, kVgaBlack);
    if (m.stroki.size() == 1) {
        c.TextOut(m.x, yn, m.stroki[0]);
        return;
    }
    const int d = Okrugl(h / 2.0);
    c.TextOut(m.x, yn - d, m.stroki[0]);
    c.TextOut(m.x, yn + d, m.stroki[1]);
}

// The widest track label on the executed sheet beside the rows y0 to y1 of
// a station (0 when none is).
int ShirinaMetokRyadom(Sim& sim, const GrafList& g, IGrafHolst& c, int nomStanz, int y0, int y1, int h) {
    c.Shrift(kShriftRyada, kVgaBlack);
    int w = 0;
    for (const GrafRyad& r : g.Ryady())
        if (r.Nom_Stanz == nomStanz && r.Verh < y1 && r.Verh + h > y0) w = std::max(w, c.TextWidth(MetkaPuti(sim, r.Kod)));
    return w;
}

}  // namespace

int XMinut(double minutes) { return Okrugl(minutes / 10.0 * 18.0 + 120.0); }
int XHHMM(int hhmm) { return Okrugl(MinutyHHMM(hhmm) / 10.0 * 18.0) + 120; }

std::uint8_t CvetLista(const DataFile& d) { return d.W(4) == 1 ? kVgaSilver : kVgaWhite; }

// ------------------------------------------------------------ geometry

void GrafList::Postroit(const DataFile& d) {
    ryady_.clear();
    masshtab_ = d.W(5);
    const std::size_t start = d.Start(Block::Data_Put);
    auto konec = [&](std::size_t r) { return r + kPutWords > d.ValueCount || d.W(r) == 0xFFFF; };
    int y = kVerhRyadov;      // the next row's top line on the executed graph
    int liniya = kVerhRyadov; // the current station line on the normative graph
    int stVerh = kVerhRyadov;
    int nom = 1;
    std::size_t pervyi = 0;   // the first row of the current station in ryady_
    if (start != 0) {
        for (std::size_t r = start; !konec(r); r += kPutWords) {
            if (d.W(r + kPutKategoriya) == kPutNoTrackRow) continue;
            GrafRyad row;
            row.Sekz = d.W(r + kPutSekz);
            row.Stanz = d.W(r + kPutStanz);
            row.Kod = d.W(r + kPutKod);
            row.Verh = y;
            row.Nom_Stanz = nom;
            ryady_.push_back(row);
            y += kVisotaRyada;
            // The record that follows decides whether a new station begins.
            // A row without a band of this same station (a throat or dead
            // end of it) is passed over: standing between two stations it
            // would hide the change and join both into one band.
            std::size_t next = r + kPutWords;
            while (!konec(next) && d.W(next + kPutKategoriya) == kPutNoTrackRow && d.W(next + kPutStanz) == row.Stanz)
                next += kPutWords;
            const bool term = konec(next);
            const int st = term ? 0 : d.W(next + kPutStanz);
            if (term || (st > 1 && st != row.Stanz)) {
                const int gap = term ? 0 : d.W(next + 6) * masshtab_;
                for (std::size_t i = pervyi; i < ryady_.size(); ++i) {
                    ryady_[i].St_Verh = stVerh;
                    ryady_[i].St_Niz = y;
                    ryady_[i].St_Liniya = liniya;
                }
                ryady_.back().Konec_Stanz = true;
                ryady_.back().Promejutok = gap;
                y += gap;
                liniya += gap;
                stVerh = y;
                pervyi = ryady_.size();
                ++nom;
            }
        }
    }
    // The last station ends with the last counted row even when a record
    // not counted follows it (a throat of station 1 after the last station):
    // its rows get their station's extent and it gets its name.
    if (pervyi < ryady_.size()) {
        for (std::size_t i = pervyi; i < ryady_.size(); ++i) {
            ryady_[i].St_Verh = stVerh;
            ryady_[i].St_Niz = y;
            ryady_[i].St_Liniya = liniya;
        }
        ryady_.back().Konec_Stanz = true;
    }
    h_gid_ = y + kVisotaRyada + kNizSetki;
    h_gdp_ = liniya + kVisotaRyada + kNizSetki;
}

int GrafList::Vich_Visoti(int key, int kind) const {
    switch (kind) {
    case 0: return h_gid_;
    case 4: return h_gdp_;
    case 1:
        for (const GrafRyad& r : ryady_)
            if (r.Sekz == key) return r.Verh + kVisotaRyada;
        return 50;
    case 2:
    case 3:
        for (const GrafRyad& r : ryady_)
            if (r.Sekz == key) return kind == 2 ? r.St_Verh : r.St_Niz;
        return h_gid_;
    case 5:
        for (const GrafRyad& r : ryady_)
            if (r.Stanz == key) return r.St_Liniya;
        return h_gdp_;
    case 6:
    case 7:
        for (const GrafRyad& r : ryady_)
            if (r.Stanz == key) return kind == 6 ? r.St_Verh : r.St_Niz;
        return h_gid_;
    default: return h_gdp_;  // no row has a height for another kind
    }
}

// ------------------------------------------------------------ the empty sheet

void RisPustGIDiGDP(Sim& sim, const GrafList& g, IGrafHolst& c, int mode) {
    if (mode != 0 && mode != 1 && mode != 2 && mode != 4) return;
    const DataFile& d = sim.M.Data;
    const bool gid = mode != 4;
    const int s = mode == 2 ? 21 : 0;
    const int e = mode == 1 ? 21 : 24;
    const int W = c.Shirina();
    const int H = gid ? g.VisotaGID() : g.VisotaGDP();
    const std::uint8_t fon = CvetLista(d);

    // A part of the sheet is drawn only within its own columns, so that the
    // part kept (the previous day's last hours at midnight) is not touched.
    const int x0 = mode == 2 ? kX21 : 0;
    const int x1 = mode == 1 ? kX21 : W;
    c.Clip(x0, x1);
    Zakr_Pryam(c, x0, 0, x1 - x0, c.Visota(), fon);

    // The title.
    if (mode != 2) {
        std::string t = gid ? "График исполненного движения поездов на участке "
                            : "Нормативный график движения поездов на участке ";
        if (d.Tip_Uchastka == 1)
            t += "Сургут - Нижневартовск-I  Варгинской ж.д.";
        else if (d.Tip_Uchastka == 2)
            t += "Сургут - Куть-Ях  Варгинской ж.д.";
        if (gid)
            t += " за «" + DvaZnaka(sim.Clock.Den) + "» " + ConvertMes_Rod(sim.Clock.Mesyac, *sim.S.dialogs) +
                 " 20** г.";
        c.Shrift(kShriftZagolovka, kVgaBlack);
        c.Kist(fon);
        c.TextOut(Okrugl(W / 2.0 - c.TextWidth(t) / 2.0), 5, t);
    }

    // The grid: a line every ten minutes, the hours and minutes above and below.
    c.Kist(fon);
    for (int dd = 6 * s; dd <= 6 * e; ++dd) {
        const int i = (dd - 6 * s) % 6;
        const int x = 18 * dd + 120;
        std::string label;
        int verh = 0, niz = 0;
        if (i == 0) {
            c.Pero(kVgaGrey, 2);
            c.Shrift(kShriftChasa, kVgaBlack);
            label = std::to_string(s + (dd - 6 * s) / 6);
            const int h = c.TextHeight("1");
            verh = kVerhSetki - h;
            niz = H - kNizSetki;
        } else {
            c.Pero(kVgaGrey, 1, i == 3);
            c.Shrift(kShriftMinut, kVgaBlack);
            label = std::to_string(10 * i);
            const int h = c.TextHeight("1");
            verh = 66 - h;
            niz = H - 47;
        }
        c.MoveTo(x, kVerhSetki);
        c.LineTo(x, H - kNizSetki);
        const int w = c.TextWidth(label);
        c.TextOut(x - w / 2, verh, label);
        c.TextOut(x - w / 2, niz, label);
    }

    // The rows: bands (executed) or station lines (normative), track labels
    // and station names.
    c.Pero(kVgaGrey, 1);
    c.Shrift(kShriftRyada, kVgaBlack);
    const int h = c.TextHeight("1");
    const int xs = 108 * s + 120, xe = 108 * e + 120;
    for (const GrafRyad& r : g.Ryady()) {
        const int y = gid ? r.Verh : r.St_Liniya;
        c.Kist(fon);
        if (gid) {
            c.Rectangle(xs, y, xe, y + kVisotaRyada + 1);
            // The band joins the part kept without an outline at 21:00.
            if (mode == 1 || mode == 2) Zakr_Pryam(c, kX21 - 1, y + 1, 2, kVisotaRyada - 1, fon);
        } else {
            c.MoveTo(xs, y);
            c.LineTo(xe, y);
        }
        const std::string put = MetkaPuti(sim, r.Kod);
        c.Kist(fon);
        if (mode == 0 || mode == 1) {
            c.Shrift(kShriftRyada, kVgaBlack);
            c.TextOut(115 - c.TextWidth(put), y, put);
            c.Shrift(kShriftRyada, kVgaGrey);
            c.Kist(kBezKisti);
            for (int x : {768, 1416, 2064}) c.TextOut(x, y, put);
            c.Shrift(kShriftRyada, kVgaBlack);
            c.Kist(fon);
        }
        if (mode == 0 || mode == 2) c.TextOut(2716, y, put);
        if (r.Konec_Stanz) {
            const int A = (gid ? r.St_Niz : r.St_Liniya) + 1;
            const int top = gid ? r.St_Verh : r.St_Liniya;
            const int yn = Okrugl((A - top - h) / 2.0) + top;
            const std::string name = Nazv_Stanz(d, r.Nom_Stanz, 3);
            // Each margin holds the name whole, clear of the track labels
            // beside it (the executed sheet's) and within the sheet.
            const int dh = Okrugl(h / 2.0);
            const int metki = gid ? ShirinaMetokRyadom(sim, g, c, r.Nom_Stanz, yn - dh, yn + dh + h, h) : 0;
            if (mode != 2) NazvanieStancii(c, UmestitNazvanie(c, name, 10, kOtKraya, 115 - metki), yn, h);
            if (mode != 1) NazvanieStancii(c, UmestitNazvanie(c, name, 2742, 2716 + metki, W - kOtKraya), yn, h);
            c.Shrift(kShriftRyada, kVgaBlack);
        }
    }
    c.NoClip();

    // The dotted timetable threads of the passenger trains.
    if (gid) {
        Ris_Nit_PGD(sim, g, c, 0, mode);
        Ris_Nit_PGD(sim, g, c, 1, mode);
    }
}

// ------------------------------------------------------------ numbers along threads

void Ris_Nom_Nitki(IGrafHolst& c, int x2, int y2, int x1, int y1, std::string_view label) {
    const GTochka pos = c.PenPos();
    const int dx = x2 - x1, dy = y2 - y1;
    // The angle of arctan(dx / dy), turned by a half circle for a leg drawn
    // upwards; atan2 gives it for a level leg too.
    double t = std::atan2(static_cast<double>(dx), static_cast<double>(dy));
    if (dy < 0 && dx < 0) t += 2 * std::numbers::pi;
    const int esc = Okrugl(t / std::numbers::pi * 1800.0 - 900.0);

    std::string first;
    std::string rest(label);
    if (rest.find('/') != std::string::npos) {
        while (c.NumberWidth(rest + "0") > std::abs(dy)) {
            const auto p = rest.find('/');
            if (p == std::string::npos) break;
            if (!first.empty()) first += "/";
            first += rest.substr(0, p);
            rest.erase(0, p + 1);
        }
    }
    const double xm = x1 + dx / 2.0, ym = y1 + dy / 2.0;
    const double ct = std::cos(t), st = std::sin(t);
    auto napisat = [&](const std::string& text, int otstup) {
        const double w = c.NumberWidth(text);
        c.NumberOut(Okrugl(xm + otstup * ct - w / 2 * st), Okrugl(ym - otstup * st - w / 2 * ct), text, esc);
    };
    napisat(rest, kOtstupNomera);
    if (!first.empty()) napisat(first, kOtstupPervoi);
    c.MoveTo(pos.x, pos.y);
}

// ------------------------------------------------------------ the windows' arithmetic

GTochka Prilip(const Sim& sim, const GrafList& g, GTochka p) {
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
        const TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(i));
        if (t.Vid == 0 || t.Vid == kVidUdalen || t.GID_X == 0) continue;
        if (std::abs(t.GID_X - p.x) <= 5 && std::abs(t.GID_Y - p.y) <= 5)
            return {t.GID_X, t.GID_Y - (t.GID_Sost == 2 ? 1 : 0)};
    }
    for (const GrafRyad& r : g.Ryady()) {
        const int niz = r.Verh + kVisotaRyada;
        if (std::abs(niz - p.y) <= 5) return {p.x, niz - 1};
    }
    for (const GrafRyad& r : g.Ryady())
        if (std::abs(r.Verh - p.y) <= 5) return {p.x, r.Verh};
    return p;
}

std::string PodskazkaGID(Sim& sim, const GrafList& g, GTochka p) {
    std::string text;
    for (const GrafRyad& r : g.Ryady()) {
        const int niz = r.Verh + kVisotaRyada;
        const bool uNiza = std::abs(niz - p.y) <= 5;
        if (!uNiza && std::abs(r.Verh - p.y) > 5) continue;
        if (const auto vr = VremyaX(p.x)) {
            text = *vr + "  " + BezPervogoAmpersanda(Nazv_Stanz(sim.M.Data, r.Stanz, 3));
            if (uNiza) text += "  " + Put_Str(sim, r.Kod, "*-й");
        }
        break;
    }
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
        const TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(i));
        if (t.Vid == 0 || t.Vid == kVidUdalen || t.GID_X == 0) continue;
        const int dx = std::abs(t.GID_X - p.x), dy = std::abs(t.GID_Y - p.y);
        const bool stoit = t.GID_Sost == 2 && dx <= 5 && dy <= 5;
        const bool edet = t.GID_Sost == 0 && dx <= 6 && dy <= 6;
        if (!stoit && !edet) continue;
        if (!text.empty()) text += "\n";
        text += "поезд № " + std::to_string(t.Nomer);
        break;
    }
    return text;
}

std::string PodskazkaGDP(const Sim& sim, const GrafList& g, GTochka p) {
    for (const GrafRyad& r : g.Ryady()) {
        if (std::abs(r.St_Liniya - p.y) >= 10) continue;
        if (const auto vr = VremyaX(p.x)) return *vr + "  " + Nazv_Stanz(sim.M.Data, r.Stanz, 0);
        return {};
    }
    return {};
}

std::vector<PolosaPGD> PolosyClearPGD(int x, int shirina) {
    const int a = x - 251, b = x - 36;
    if (a >= 120) return {{a, b}};
    return {{0, b}, {kDlinaSutok + a, shirina - 1}};
}

std::string ImyaArhivaGID(int k) { return "GID_" + DvaZnaka(k) + ".bmp"; }

std::optional<int> DolyaProkrutki(int dv, int drugoiDiapazon, int moiDiapazon) {
    if (moiDiapazon <= 0) return std::nullopt;
    return Okrugl(static_cast<double>(drugoiDiapazon) * dv / moiDiapazon);
}

}  // namespace railway
