#include "railway/section/model_build.h"

#include "railway/section/data_checks.h"
#include "railway/section/topology.h"

#include <string>

namespace railway {

namespace {

constexpr std::uint16_t kEnd = 0xFFFF;

// Walks the values of data.dat for the list building.  Every read goes
// through Fits(): a record that would reach past the last value of the file
// makes its block malformed, so the building never reads words that the
// file does not hold (the padding zeros or the values of another block).
class Builder {
public:
    Builder(Model& m, IDialogs& dialogs) : m_(m), d_(m.Data), dialogs_(dialogs) {}

    bool Run();

private:
    // Shows "Неверный формат блока данных <name> в data.dat" and marks the
    // data error; always false, so that a step can `return Malformed(b)`.
    bool Malformed(Block b) {
        SoobNevernFormat(b, m_, dialogs_);
        return false;
    }

    // Words [i, i + n) are values of the file.
    bool Fits(std::size_t i, std::size_t n) const { return WithinValues(d_, i, n); }

    // Words [i, i + n) hold no end mark.
    bool NoEndMark(std::size_t i, std::size_t n) const {
        for (std::size_t k = 0; k < n; ++k)
            if (d_.W(i + k) == kEnd) return false;
        return true;
    }

    // Walks a block of fixed-length records ended by FFFFh in the place of a
    // record's first word, calling take(index of the record) for each.  A
    // record that holds FFFFh or runs past the values, and a block that ends
    // before its end mark, make the block malformed.
    template <class Take>
    bool WalkUntilEnd(Block b, std::size_t i, std::size_t len, Take take) {
        for (;;) {
            if (!Fits(i, 1)) return Malformed(b);
            if (d_.W(i) == kEnd) return true;
            if (!Fits(i, len) || !NoEndMark(i, len)) return Malformed(b);
            take(i);
            i += len;
        }
    }

    bool Lamps();
    bool Stations();
    bool StopMarks();
    bool Throats();
    bool SwitchSections();
    bool SwitchGroups();
    bool Stretches();
    bool Queues();
    bool Tables();

    Model& m_;
    const DataFile& d_;
    IDialogs& dialogs_;
    std::size_t stations_ = 0;
};

// 1. The lamp list: Kol_Lamp = first lamp + count of the lamp block.  The
// block's 3-word lamp records must lie within the file as well.
bool Builder::Lamps() {
    const std::size_t s = d_.Start(Block::Data_Graph_Lamp);
    if (!Fits(s, 2)) return Malformed(Block::Data_Graph_Lamp);
    const std::size_t count = d_.W(s + 1);
    if (!Fits(s + 2, 3 * count)) return Malformed(Block::Data_Graph_Lamp);
    m_.Lamp.Resize(std::size_t{d_.W(s)} + count);
    return true;
}

// 2. The station list: the inert item 0, then one variable record per
// station (voice, number N of stretches, N stretch numbers), and the
// duty-officer flag from word 6 of the station's scheme fragment record.
bool Builder::Stations() {
    stations_ = d_.W(1);
    const std::size_t fragm = d_.Start(Block::Data_Graph_Fragm);
    if (!Fits(fragm, 12 * stations_)) return Malformed(Block::Data_Graph_Fragm);
    m_.Stanz.Add();
    std::size_t i = d_.Start(Block::Data_Stanz);
    for (std::size_t k = 1; k <= stations_; ++k) {
        if (!Fits(i, 2)) return Malformed(Block::Data_Stanz);
        const std::size_t n = d_.W(i + 1);
        if (!Fits(i, n + 2) || !NoEndMark(i, n + 2)) return Malformed(Block::Data_Stanz);
        TRec_Stanz& st = m_.Stanz.Add();
        st.Golos = static_cast<std::uint8_t>(d_.W(i));
        st.Peregony.reserve(n);
        for (std::size_t p = 0; p < n; ++p) st.Peregony.push_back(static_cast<std::uint8_t>(d_.W(i + 2 + p)));
        st.Est_DSP = static_cast<std::uint8_t>(d_.W(fragm + 12 * (k - 1) + 6));
        i += n + 2;
    }
    return true;
}

// 3. Stopping marks and standard stops, 6 words per station.  The block must
// not start after [Data_Prov_Torm] (tested when there is a station).
bool Builder::StopMarks() {
    if (stations_ == 0) return true;
    const std::size_t s = d_.Start(Block::Data_Ost_Lok);
    if (s > d_.Start(Block::Data_Prov_Torm) || !Fits(s, 6 * stations_)) return Malformed(Block::Data_Ost_Lok);
    for (std::size_t k = 1; k <= stations_; ++k) {
        const std::size_t r = s + 6 * (k - 1);
        TRec_Stanz& st = m_.Stanz.GetItem(static_cast<long long>(k));
        st.Ost_Chet = static_cast<std::int32_t>(d_.W(r)) * 1000 + d_.W(r + 1);
        st.Ost_Nechet = static_cast<std::int32_t>(d_.W(r + 2)) * 1000 + d_.W(r + 3);
        st.Stoyanka_Pass = static_cast<std::uint8_t>(d_.W(r + 4));
        st.Stoyanka_Gruz = static_cast<std::uint8_t>(d_.W(r + 5));
    }
    return true;
}

// 4. The throats with their duty-officer task records.
bool Builder::Throats() {
    return WalkUntilEnd(Block::Data_Gorl_Stanz, d_.Start(Block::Data_Gorl_Stanz), 3, [&](std::size_t i) {
        TRec_Zadan_DSP& z = m_.Zadan_DSP.Add();
        z.Stanz = static_cast<std::uint8_t>(d_.W(i));
        z.Napr = static_cast<std::uint8_t>(d_.W(i + 1));
        z.Pereg = static_cast<std::uint8_t>(d_.W(i + 2));
    });
}

// 6. Switch sections: three list lengths, then records of section, switch,
// station and the three lamp lists; lamp places holding 0 are skipped.
bool Builder::SwitchSections() {
    const std::size_t s = d_.Start(Block::Data_Str);
    if (!Fits(s, 3)) return Malformed(Block::Data_Str);
    const std::size_t l1 = d_.W(s), l2 = d_.W(s + 1), l3 = d_.W(s + 2);
    auto lamps = [&](std::size_t from, std::size_t n) {
        std::vector<std::uint16_t> v;
        for (std::size_t k = 0; k < n; ++k)
            if (std::uint16_t w = d_.W(from + k); w != 0) v.push_back(w);
        return v;
    };
    return WalkUntilEnd(Block::Data_Str, s + 3, l1 + l2 + l3 + 3, [&](std::size_t i) {
        TRec_Data_Str r;
        r.Sekz = d_.W(i);
        r.Nom_Strel = static_cast<std::uint8_t>(d_.W(i + 1));
        r.Stanz = static_cast<std::uint8_t>(d_.W(i + 2));
        r.Lamp_Obsh = lamps(i + 3, l1);
        r.Lamp_Plus = lamps(i + 3 + l1, l2);
        r.Lamp_Minus = lamps(i + 3 + l1 + l2, l3);
        m_.Mas_Data_Str.push_back(std::move(r));
    });
}

// 7. Switch groups: kind and three sections.
bool Builder::SwitchGroups() {
    return WalkUntilEnd(Block::Data_Gr_Str, d_.Start(Block::Data_Gr_Str), 4, [&](std::size_t i) {
        TRec_Gr_Str g;
        g.Vid = static_cast<std::uint8_t>(d_.W(i));
        g.s1 = d_.W(i + 1);
        g.s2 = d_.W(i + 2);
        g.s3 = d_.W(i + 3);
        m_.Mas_Gr_Str.push_back(g);
    });
}

// 9. Stretches: the inert item 0, then one stretch per 12-word stretch
// drawing record that names a first section (word 11); records without one
// are drawing only and take no stretch number.
bool Builder::Stretches() {
    m_.Pereg.Add();
    return WalkUntilEnd(Block::Data_Graph_Peregon, d_.Start(Block::Data_Graph_Peregon), 12, [&](std::size_t i) {
        if (d_.W(i + 11) == 0) return;
        TRec_Peregon& p = m_.Pereg.Add();
        p.Lamp_Napr0 = d_.W(i + 7);
        p.Lamp_Napr1 = d_.W(i + 8);
        p.Lamp_Perv = d_.W(i + 9);
        p.Lamp_Posl = d_.W(i + 10);
        p.Sekz_Perv = d_.W(i + 11);
        // Block lamps map one to one onto the sections; 16-bit arithmetic.
        p.Sekz_Posl = static_cast<std::uint16_t>(p.Sekz_Perv + p.Lamp_Posl - p.Lamp_Perv);
    });
}

// 10. Approach and local-formation queues, empty.
bool Builder::Queues() {
    return WalkUntilEnd(Block::Data_Podhod_Form, d_.Start(Block::Data_Podhod_Form), 4, [&](std::size_t i) {
        TOchered_Form q;
        q.Stanz = static_cast<std::uint8_t>(d_.W(i));
        q.Napr = static_cast<std::uint8_t>(d_.W(i + 1));
        q.Sekz_Vhoda = d_.W(i + 2);
        q.Tip_Ocheredi = static_cast<std::uint8_t>(d_.W(i + 3));
        m_.Ocheredi.push_back(std::move(q));
    });
}

// 11. The blink states (one per blinking-lamp entry before its FFFFh), the
// empty command and route tables, the special states and the lamp geometry.
bool Builder::Tables() {
    std::size_t i = d_.Start(Block::Data_Mig_Lamp);
    std::size_t n = 0;
    for (;; ++n) {
        if (!Fits(i + n, 1)) return Malformed(Block::Data_Mig_Lamp);
        if (d_.W(i + n) == kEnd) break;
    }
    m_.Mig_Sost.assign(n, 0);
    m_.Komandi.clear();
    m_.Ust_Marsh.clear();
    m_.Osob_Sost.fill(0);
    m_.Koord_Lamp.assign(m_.Lamp.Count(), TKoord_Lamp{});
    m_.Poezd.Clear();
    return true;
}

bool Builder::Run() {
    // A new build starts from empty lists.
    m_.Lamp.Clear();
    m_.Strel.Clear();
    m_.Sekziya.Clear();
    m_.Pereg.Clear();
    m_.Stanz.Clear();
    m_.Zadan_DSP.Clear();
    m_.Poezd.Clear();
    m_.Ocheredi.clear();
    m_.Mas_Data_Str.clear();
    m_.Mas_Gr_Str.clear();
    m_.Mig_Sost.clear();
    m_.Koord_Lamp.clear();

    if (!Lamps() || !Stations() || !StopMarks() || !Throats()) return false;
    m_.Strel.Resize(std::size_t{d_.W(2)} + 1);  // 5. inert item 0 + the switches
    if (!SwitchSections() || !SwitchGroups()) return false;
    m_.Sekziya.Resize(d_.W(3));  // 8. sections 0 .. header word 3 - 1
    if (!Stretches() || !Queues() || !Tables()) return false;
    return true;
}

}  // namespace

bool BuildModel(Model& m, IDialogs& dialogs) {
    if (!Builder(m, dialogs).Run()) return false;
    // The sections, switches, groups, flags and signals that the track
    // look-ups read while the simulation runs are checked once, here.
    return ProvDannyeSekz(m, dialogs);
}

}  // namespace railway
