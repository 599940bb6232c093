// The driver model on the track: free blocks ahead and one second of speed
// control, walking the sections with the topology look-ups.
#include "railway/trains/dynamics.h"

#include "railway/trains/movement.h"
#include "railway/common/rounding.h"
#include "railway/section/topology.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace railway {

namespace {

// No walk along the track can meet more sections than the section list has;
// a longer walk runs in a circle of faulty data and is cut there.
std::size_t PredelShagov(const Sim& sim) { return sim.M.Kol_Sekz() + 1; }

bool Dlinnaya(Sim& sim, unsigned s) { return DlinaSekz(sim, s) >= kDlinnayaSekz; }

bool Svobodna(const Sim& sim, unsigned s) { return sim.M.Sekziya.Has(s) && sim.M.Sekziya.GetItem(s).Sost == 0; }

// The first section of a stretch, or its last one.
bool KonecPerega(const Sim& sim, unsigned s) {
    for (const TRec_Peregon& p : sim.M.Pereg)
        if (p.Sekz_Perv != 0 && (p.Sekz_Perv == s || p.Sekz_Posl == s)) return true;
    return false;
}

// From s, the first section of 1 km or more in the direction (s itself when
// it is long); 0 when the track ends first.
unsigned DoDlinnoi(Sim& sim, unsigned s, int napr) {
    for (std::size_t n = PredelShagov(sim); s != 0 && n > 0; --n) {
        if (Dlinnaya(sim, s)) return s;
        s = SledSekz(sim, s, napr);
    }
    return 0;
}

bool Zanyata(const Sim& sim, unsigned s) { return sim.M.Sekziya.Has(s) && sim.M.Sekziya.GetItem(s).Sost == 1; }

// The test of one long section's block: its end signal open for a train,
// or without a signal the block beyond it free.  That block is the next
// section, which must be free, and when the next section is short, the
// short sections after it and the long section they lead to as well: the
// walk passes short sections over and judges the block at the end of the
// long one, so a train standing in any of them closes the block, not only
// one in the section right after the signal's place.  On success s moves to
// the next section (0 when there is none beyond an open signal).
bool BlokSvoboden(Sim& sim, unsigned& s, int napr) {
    if (SvetoforSekz(sim, s, napr) != 0) {
        if (!ProvSvetofor(sim, s, 0, napr)) return false;
        s = SledSekz(sim, s, napr);
        return true;
    }
    const unsigned next = SledSekz(sim, s, napr);
    if (next == 0 || !Svobodna(sim, next)) return false;
    unsigned k = next;
    for (std::size_t n = PredelShagov(sim); n > 0 && !Dlinnaya(sim, k); --n) {
        k = SledSekz(sim, k, napr);
        if (k == 0) break;
        if (Zanyata(sim, k)) return false;
    }
    s = next;
    return true;
}

std::string Hex4(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", v & 0xFFFFu);
    return buf;
}

// The lowest limit of the sections from `ot` to `do_` along the track in
// direction napr, both ends included, taken into lim.  A long train may
// stand over many short sections: the walk is bounded by the number of
// sections only.  False when the walk does not get there: there is no next
// section, or it has met more sections than the line has; `gde` is then the
// last section reached.
bool LimNaPuti(Sim& sim, unsigned ot, unsigned do_, int napr, int vid, int& lim, unsigned& gde) {
    unsigned s = ot;
    lim = std::min(lim, SkorostSekz(sim, s, vid));
    const std::size_t predel = PredelShagov(sim);
    for (std::size_t shag = 0; s != do_; ++shag) {
        const unsigned prev = s;
        s = shag < predel ? SledSekz(sim, s, napr) : 0;
        if (s == 0) {
            gde = prev;
            return false;
        }
        lim = std::min(lim, SkorostSekz(sim, s, vid));
    }
    return true;
}

}  // namespace

int Vich_Svob_Blok(Sim& sim, const TRec_Poezd& t, unsigned s) {
    const int napr = t.Napr;
    if (!EtoPoezd(t.Vid)) {
        if (SvetoforSekz(sim, s, napr) != 0) return ProvSvetofor(sim, s, 1, napr) ? 3 : 0;
        const unsigned next = SledSekz(sim, s, napr);
        if (next == 0 || KonecPerega(sim, next)) return 0;  // shunting never runs onto a stretch
        return 3;
    }
    s = DoDlinnoi(sim, s, napr);
    if (s == 0) return 0;
    if (!BlokSvoboden(sim, s, napr)) return 0;
    if (s == 0) return 1;
    s = DoDlinnoi(sim, s, napr);
    if (s == 0) return 1;
    return BlokSvoboden(sim, s, napr) ? 2 : 1;
}

int UpravlenieSkorostyu(Sim& sim, TRec_Poezd& t, int z) {
    const int napr = t.Napr;
    const int vid = t.Vid;
    const bool manevr = !EtoPoezd(vid);
    const std::size_t predel = PredelShagov(sim);

    // 1. The current limit over the train's own sections, head to tail.
    int lim = kBezOgr;
    {
        unsigned gde = 0;
        if (LimNaPuti(sim, t.Sekz_Gol, t.Sekz_Hv, napr ^ 1, vid, lim, gde)) {
            t.Oshibka_Sekz = 0;
        } else {
            // The tail is not behind the head as the switches lie now: the
            // train stands across a switch set the other way (run through
            // from its heel) or its record is damaged.  The tail follows the
            // head the way the train came, so its sections are taken from the
            // tail forward; when that fails too, the limit found so far
            // stands.  The fault is reported once, not every second, until
            // the walk reaches the tail again.
            int lim_vpered = kBezOgr;
            unsigned gde_vpered = 0;
            if (LimNaPuti(sim, t.Sekz_Hv, t.Sekz_Gol, napr, vid, lim_vpered, gde_vpered)) lim = lim_vpered;
            if (t.Oshibka_Sekz == 0) {
                t.Oshibka_Sekz = 1;  // before the box: steps may run while it is open
                OshibkaPoezda(sim, "Ошибка при вычислении следующей секции (поезд №" + std::to_string(t.Nomer) +
                                       ", секция - " + Hex4(gde) + "h)");
            }
        }
    }
    lim = std::min<int>(lim, t.Skor_Max);

    // 2. Before a closed signal: the distance w to it caps the limit.
    if (manevr || z == 0) {
        int w = t.Do_Konca_Gol;
        unsigned s = t.Sekz_Gol;
        for (std::size_t n = predel; n > 0; --n) {
            const bool dalshe = manevr ? Vich_Svob_Blok(sim, t, s) > 0 : !Dlinnaya(sim, s);
            if (!dalshe) break;
            const unsigned next = SledSekz(sim, s, napr);
            if (next == 0) break;
            w += DlinaSekz(sim, next);
            s = next;
        }
        lim = OgrPeredSignalom(lim, w);
    }

    // 3.-4.
    const int X = BlijnRasst(t);
    TormReshenie r;
    int Vp = t.Skor;
    int lim2 = lim;
    unsigned s = t.Sekz_Gol;
    int d = t.Do_Konca_Gol;
    int probeg = 0;
    auto pravila = [&](int L, int D) { Prov_Tormoj(t, Vp, L, D, X, r); };

    // 5. Where the train gets to while its traction fades out.
    if (t.Uskor > 0 && t.Uskor < kTormozBit) {
        probeg = Vp;
        int a = t.Uskor;
        for (int n = 0; a > 0 && n < kTormozBit; ++n) {
            d -= Vp;
            probeg += Vp;
            if (d < 0) {
                const unsigned next = SledSekz(sim, s, napr);
                if (next == 0) {
                    pravila(0, 10);
                    break;
                }
                s = next;
                d += DlinaSekz(sim, s);
                if (Vich_Svob_Blok(sim, t, s) == 0) {
                    const int c = (Dlinnaya(sim, s) || manevr) ? OgrProekcii(d, true) : OgrProekcii(d, false);
                    lim2 = std::min(lim2, c);
                    pravila(lim2, d);
                }
            }
            lim2 = std::min(lim2, SkorostSekz(sim, s, vid));
            pravila(lim2, d);
            Vp += Okrugl(a / 10.0 + 0.01);
            a -= t.Shag_Uskor;
        }
    }
    const unsigned s_proekc = s;
    const int d_proekc = d;

    // 6. Signals ahead, up to the first closed one or 2 km.
    int do_tupika = -1;  // to a track end reached over short sections, dm
    {
        OgrTochka p{lim, d};
        for (std::size_t n = predel; n > 0; --n) {
            bool zakryt = false;
            if (Dlinnaya(sim, s) || manevr) {
                const int zs = Vich_Svob_Blok(sim, t, s);
                zakryt = zs == 0;
                // Within 100 m of a closed signal the 5 km/h cap is already in
                // force at the projected head: a traction still fading out must
                // not carry the train past it.
                if (zakryt && d <= 1000 && Vp > kSkor5) pravila(kSkor5, d - 1000);
                OgrPoBlokam(zs, d, p);
                pravila(p.L, p.D);
            }
            if (d > 20000 || zakryt) break;
            const unsigned next = SledSekz(sim, s, napr);
            if (next == 0) {
                if (!manevr && !Dlinnaya(sim, s)) do_tupika = d;
                pravila(0, d);
                break;
            }
            s = next;
            d += DlinaSekz(sim, s);
        }
    }

    // 7. Section limits ahead, up to the first closed long section or 2 km.
    s = s_proekc;
    d = d_proekc;
    for (std::size_t n = predel; n > 0 && d < 20000; --n) {
        if (Dlinnaya(sim, s) && Vich_Svob_Blok(sim, t, s) == 0) break;
        const unsigned next = SledSekz(sim, s, napr);
        if (next == 0) break;
        s = next;
        pravila(SkorostSekz(sim, s, vid), d);
        d += DlinaSekz(sim, s);
    }

    // A track end reached over short sections: with its head in them the
    // train has no free block ahead, and its limit falls by the distance to
    // the end as before a closed signal (60 km/h, then 20 km/h in the last
    // 400 m and 5 km/h in the last 100 m).  The driver prepares for those
    // steps as for a closed signal, not only for the stop at the end itself.
    // They are weighed after the section limits on the way, so that braking
    // for a higher section limit does not set aside the lower aim here.
    if (do_tupika >= 0) {
        if (do_tupika <= 1000 && Vp > kSkor5) pravila(kSkor5, do_tupika - 1000);
        OgrTochka tupik{lim, do_tupika};
        OgrPoBlokam(0, do_tupika, tupik);
        pravila(tupik.L, tupik.D);
    }

    // 8. The stopping mark.
    if (t.Do_Ostanovki > 0) {
        if (EtoManevr(vid)) pravila(kSkor5, t.Do_Ostanovki - probeg - 200);
        pravila(0, t.Do_Ostanovki - probeg);
    }

    // 9.-12.
    UstCelSkor(t, r, lim, lim2, z);
    Regulyator(t, Vp, lim2);
    IzmenSkor(t);
    NovZapasTorm(t, lim, *sim.S.random);
    return lim;
}

}  // namespace railway
