#include "railway/timetable/timetable.h"

#include "railway/section/lookups.h"
#include "railway/common/rounding.h"

#include <algorithm>

namespace railway {

namespace {

constexpr std::size_t kZagolovokNitki = 7;  // words before the first stop

// The station part of the look-up, with n the minutes to the scheduled
// departure (0 without one).
int StoyankaStancii(Sim& sim, int stanz, int vid, int nomer, int n) {
    if (!sim.M.Stanz.Has(stanz) || stanz == 0) return 0;
    const TRec_Stanz& st = sim.M.Stanz.GetItem(stanz);
    switch (vid) {
    case 1: {
        if (st.Stoyanka_Gruz == 0) return 0;
        // A number that no train has is neither at its origin nor at its
        // destination here (after the look-up's message).
        const auto i = Find_index_nom_poezd(sim, static_cast<std::uint16_t>(nomer), true);
        const TRec_Poezd* p = i ? &sim.M.Poezd.GetItem(static_cast<long long>(*i)) : nullptr;
        if (p && p->St_Otpr == stanz) return sim.Random(60) + 120;
        const int r = st.Stoyanka_Gruz + sim.Random(21);
        if (p && p->St_Nazn == stanz) return r + sim.Random(150);
        if (n > 0 && n < r) return n < 70 ? sim.Random(6) + 70 : n;
        return r;
    }
    case 2:
    case 3: {
        const int b = st.Stoyanka_Pass;
        if (b == 0) return std::max(n, vid == 2 ? 0 : 1);
        if (b > n) return b + sim.Random(Okrugl(b / 3.0));
        return n;
    }
    case 4:
        return st.Stoyanka_Gruz > 0 ? sim.Random(6) + 5 : 0;
    default:
        return 0;
    }
}

}  // namespace

GrafWalker::GrafWalker(const DataFile& d, Block b) : d_(d), pos_(d.Start(b)) {
    // The block's room ends where the next block of the file begins.
    limit_ = d.ValueCount;
    for (std::uint16_t s : d.Nach)
        if (s > pos_) limit_ = std::min<std::size_t>(limit_, s);
    if (pos_ == 0) limit_ = 0;  // a missing block holds nothing
}

GrafShag GrafWalker::Next(TRec_Data_Graf& rec) {
    if (last_ != GrafShag::Zapis) return last_;
    rec = TRec_Data_Graf{};
    rec.Nach = pos_;
    if (pos_ == 0) return last_ = GrafShag::Konec;
    if (pos_ >= limit_) return last_ = GrafShag::NetKonca;
    if (d_.W(pos_) == kKonecBloka) return last_ = GrafShag::Konec;
    if (pos_ + kZagolovokNitki > limit_) return last_ = GrafShag::NetKonca;
    for (int k = 0; k < 4; ++k) rec.Nomera[k] = d_.W(pos_ + k);
    rec.Konech_Stanz = d_.W(pos_ + 4);
    rec.Ukrashenie_Nachala = d_.W(pos_ + 5);
    rec.Ukrashenie_Konca = d_.W(pos_ + 6);
    std::size_t i = pos_ + kZagolovokNitki;
    for (;;) {
        if (i + 3 > limit_) return last_ = GrafShag::NetKonca;
        ++rec.Kol_Ostanovok;
        const bool konec = d_.W(i) == rec.Konech_Stanz;
        i += 3;
        if (konec) break;
    }
    pos_ = i;
    return GrafShag::Zapis;
}

Block BlokGrafa(int vid, int nomer) {
    const bool nechet = (nomer & 1) != 0;
    if (vid == 1) return nechet ? Block::Data_Graf_Gruz_N : Block::Data_Graf_Gruz_Ch;
    return nechet ? Block::Data_Graf_Pass_N : Block::Data_Graf_Pass_Ch;
}

bool NaitiNitku(const DataFile& d, Block b, int nomer, TRec_Data_Graf& rec) {
    GrafWalker w(d, b);
    while (w.Next(rec) == GrafShag::Zapis)
        if (rec.EstNomer(nomer)) return true;
    return false;
}

bool NaitiOstanovku(const DataFile& d, const TRec_Data_Graf& rec, int stanz, GrafOstanovka& o) {
    for (std::size_t k = 0; k < rec.Kol_Ostanovok; ++k) {
        o = rec.Ostanovka(d, k);
        if (o.Stanz == stanz) return true;
    }
    return false;
}

bool ProvKonecGrafov(const DataFile& d) {
    for (Block b : {Block::Data_Graf_Pass_Ch, Block::Data_Graf_Pass_N, Block::Data_Graf_Gruz_Ch,
                    Block::Data_Graf_Gruz_N}) {
        GrafWalker w(d, b);
        TRec_Data_Graf rec;
        while (w.Next(rec) == GrafShag::Zapis) {
        }
        if (w.Last() != GrafShag::Konec) return false;
    }
    return true;
}

int Vremya_Stoyanki(Sim& sim, int stanz, int vid, int nomer, int zapros) {
    int n = 0;
    if (vid >= 1 && vid <= 3) {
        const DataFile& d = sim.M.Data;
        TRec_Data_Graf rec;
        GrafOstanovka o;
        if (NaitiNitku(d, BlokGrafa(vid, nomer), nomer, rec) && NaitiOstanovku(d, rec, stanz, o)) {
            if (zapros == 1) return MinutyHHMM(o.Vremya());
            if (o.Prib == 0 && zapros == 0) return 0;  // the train passes
            n = MinutyHHMM(o.Otpr) - (60 * sim.Clock.Chas + sim.Clock.Min);
            if (n > 180)
                n -= 1440;
            else if (n < -1260)
                n += 1440;
            if (zapros == 2) return n > 0 ? n : 0;
        } else if (vid != 1) {
            return 0;  // a passenger or suburban train without a timetable stop here
        }
    }
    return StoyankaStancii(sim, stanz, vid, nomer, n);
}

}  // namespace railway
