/*
 * Flattens the simulation's state into plain text, one labelled line of numbers per record or
 * group of fields, and finds where two such texts part. Everything but the queues goes through one
 * formatter, and the groups come in a fixed order, so equal states give equal texts and two
 * digests can be compared line by line.
 */
#include "state_digest.h"

#include <sstream>

namespace railway::testing {

namespace {

// The cast makes byte-sized fields print as numbers; a std::uint8_t sent straight to the stream
// would come out as a character. Line(o, "lamp", 3, 1) writes "lamp 3 1".
template <class... T>
void Line(std::ostringstream& o, const char* what, T... v) {
    o << what;
    ((o << ' ' << static_cast<long long>(v)), ...);
    o << '\n';
}

}  // namespace

std::string SavedStateDigest(const Sim& sim) {
    std::ostringstream o;
    const SimClock& c = sim.Clock;
    const Model& m = sim.M;
    Line(o, "clock", c.Chas, c.Min, c.Sek, c.Desyat_Sek, c.Den, c.Mesyac);
    Line(o, "selection", sim.Nom_Vibr_Stanz, sim.Vibor.Vremya_Vibora, sim.Vibor.Faza_Vibora);
    Line(o, "blink", sim.Mig_Vkl, c.Sch_Mig);
    Line(o, "speed chart x", c.Koord_Graf_Skor);
    Line(o, "driver order", sim.Nom_Prikaza);
    const NastroikiPodhoda& n = sim.Nastroiki;
    Line(o, "settings", n.Avtom_Formir, n.Max_Opozd_Pass, n.Max_Opozd_Gruz, n.Sr_Opozd_Pass, n.Sr_Opozd_Gruz,
         n.Avt_Form_Nij, n.Avt_Form_Sever);
    for (std::size_t i = 0; i < m.Lamp.Count(); ++i) Line(o, "lamp", i, m.Lamp.GetItem(static_cast<long long>(i)).Sost);
    // Entry 0 of the switches, and below of the stretches and stations, is left out, so a
    // difference there does not show; lamps, sections, throats and trains start at 0.
    for (std::size_t i = 1; i < m.Strel.Count(); ++i) {
        const TRec_Strel& s = m.Strel.GetItem(static_cast<long long>(i));
        Line(o, "switch", i, s.Polojenie, s.Zapros, s.Taimer, s.Faza);
    }
    for (std::size_t i = 0; i < m.Sekziya.Count(); ++i) {
        const TRec_Sekziya& s = m.Sekziya.GetItem(static_cast<long long>(i));
        Line(o, "section", i, s.Sost, s.Napr, s.Manevr, s.Zanyata);
    }
    for (std::size_t i = 1; i < m.Pereg.Count(); ++i) {
        const TRec_Peregon& p = m.Pereg.GetItem(static_cast<long long>(i));
        Line(o, "stretch", i, p.Napr, p.Zapros_Napr, p.Taimer_Napr, p.Faza_Napr, p.Taimer_Zvonka, p.Faza_Zvonka);
    }
    for (std::size_t i = 0; i < m.Mig_Sost.size(); ++i) Line(o, "blink entry", i, m.Mig_Sost[i]);
    // Commands and routes carry no index: their order in the text is their order in the list, and
    // an extra one shifts all lines after it.
    for (const TKomanda& k : m.Komandi)
        Line(o, "command", k.Stanz, k.Knopka1, k.Knopka2, k.Kod, k.Zaderjka, k.Faza, k.r0, k.r1);
    for (const TUst_Marsh& u : m.Ust_Marsh) Line(o, "route", u.Stanz, u.Knopka1, u.Knopka2, u.Kod);
    for (std::size_t i = 1; i < m.Stanz.Count(); ++i) {
        const TRec_Stanz& s = m.Stanz.GetItem(static_cast<long long>(i));
        Line(o, "station", i, s.Taimer_Razr_Ch, s.Faza_Razr_Ch, s.Taimer_Razr_N, s.Faza_Razr_N);
    }
    for (std::size_t i = 0; i < m.Zadan_DSP.Count(); ++i) {
        const TRec_Zadan_DSP& z = m.Zadan_DSP.GetItem(static_cast<long long>(i));
        Line(o, "throat", i, z.Put, z.Chetnost, z.Taimer, z.Faza, z.Taimer_Zaprosa, z.Taimer_Avto);
    }
    for (std::size_t i = 0; i < m.Osob_Sost.size(); ++i) Line(o, "special", i, m.Osob_Sost[i]);
    for (std::size_t i = 0; i < m.Poezd.Count(); ++i) {
        const TRec_Poezd& t = m.Poezd.GetItem(static_cast<long long>(i));
        Line(o, "train", i, t.Vid, t.Napr, t.Dlina, t.Ves, t.Tip, t.Nomer, t.St_Otpr, t.St_Nazn);
        // The leading space marks a continuation of the "train" line above, which alone carries
        // the index.
        Line(o, " queue", t.Ojidanie, t.Vrem_Podhoda, t.Sek_Obnovl, t.Sost_Podhoda, t.Vrem_Stoyanki, t.Nom_Ocheredi,
             t.Poz_v_Ocheredi, t.Faza);
        Line(o, " place", t.Sekz_Gol, t.Sekz_Hv, t.Do_Konca_Gol, t.Do_Konca_Hv, t.Polog);
        Line(o, " speed", t.Skor, t.Skor_Max, t.Skor_Cel, t.Uskor, t.Uskor_Max, t.Torm_Max, t.Shag_Uskor,
             t.Shag_Torm, t.Zapas_Torm, t.Rejim, t.Zapas_Par, t.Ogr_Par, t.Zapas_Skor, t.Ogr_Pred);
        Line(o, " stop", t.Treb_Stoyanka, t.Stoyanka, t.Zaderjka, t.Do_Ostanovki, t.St_Ostanovki);
        Line(o, " graph", t.GID_Minut, t.GID_Metka, t.GID_Sost, t.GID_X, t.GID_Y);
        Line(o, " report", t.Dokl_Taimer, t.Dokl_Min, t.Dokl_Vid, t.Vozrast);
    }
    for (std::size_t q = 0; q < m.Ocheredi.size(); ++q) {
        o << "queue " << q << ':';
        // Queues hold pointers, which differ between two simulations, so each train is written as
        // its index in Poezd, in queue order.
        for (const TRec_Poezd* t : m.Ocheredi[q].Poezda) o << ' ' << m.Poezd.IndexOf(t);
        o << '\n';
    }
    return o.str();
}

std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    int n = 0;
    while (true) {
        // Both streams are read on every pass, which keeps them in step.
        const bool ea = !std::getline(ia, la), eb = !std::getline(ib, lb);
        ++n;
        if (ea && eb) return "";
        // The end flags are needed besides the text, since an empty line would otherwise equal a
        // finished stream.
        if (ea || eb || la != lb)
            return "line " + std::to_string(n) + ": '" + (ea ? "<end>" : la) + "' vs '" + (eb ? "<end>" : lb) + "'";
    }
}

}  // namespace railway::testing
