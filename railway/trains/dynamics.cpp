#include "railway/trains/dynamics.h"

#include "railway/common/rounding.h"

#include <algorithm>

namespace railway {

namespace {

// Speed lost (or gained) in one second under an acceleration a cm/s^2:
// a/10 dm/s, halves rounded up.
int Prirost(int a) { return Okrugl(a / 10.0 + 0.01); }

std::uint8_t Bait(int v) { return static_cast<std::uint8_t>(v & 0xFF); }
std::uint16_t Slovo(int v) { return static_cast<std::uint16_t>(std::clamp(v, 0, 0xFFFF)); }

// Releasing the brake by one step; the part of the step beyond the brake
// becomes traction.
void Otpusk(TRec_Poezd& t) {
    const int k = t.Uskor - kTormozBit;
    const int st = t.Shag_Torm;
    if (k >= st)
        t.Uskor = Bait(t.Uskor - st);
    else
        t.Uskor = Bait(st - k);
}

}  // namespace

std::uint8_t Ust_Dinamiku(TRec_Poezd& p, int mode, IRandom& rnd) {
    if (mode != 2) return p.Vid;
    const int ves = p.Ves;
    switch (p.Vid) {
    case 1:
    case 5:
        if (ves < 16)
            p.Uskor_Max = Bait(rnd.Random(2) + 3);
        else if (ves <= 30)
            p.Uskor_Max = Bait(rnd.Random(2) + 2);
        else if (ves <= 40)
            p.Uskor_Max = 2;
        else
            p.Uskor_Max = 1;
        p.Shag_Uskor = ves < 21 ? 2 : 1;
        break;
    case 2:
        if (ves < 8)
            p.Uskor_Max = Bait(rnd.Random(2) + 3);
        else if (ves <= 15)
            p.Uskor_Max = Bait(rnd.Random(2) + 2);
        else if (ves <= 20)
            p.Uskor_Max = 2;
        else
            p.Uskor_Max = 1;
        p.Shag_Uskor = ves < 11 ? 2 : 1;
        break;
    case 3:
    case 4:
        p.Uskor_Max = Bait(rnd.Random(2) + 3);
        p.Shag_Uskor = 2;
        break;
    default:
        return p.Vid;
    }
    p.Torm_Max = 2;
    p.Shag_Torm = 2;
    return p.Vid;
}

void Novyi_Mashinist(Sim& sim, TRec_Poezd& t) {
    t.Zapas_Par = Bait(sim.Random(18) + 5);
    t.Ogr_Par = t.Zapas_Par;
    t.Zaderjka = Bait(sim.Random(20) + 10);
    Ust_Dinamiku(sim, t, 2);
}

int Vich_Zapas_Skor(int zapas_par, int limit) {
    if (limit <= 10) return 0;
    const double x = std::clamp(limit / 250.0 + 0.15, 0.2, 1.0);
    return Okrugl(zapas_par * x + 0.0001) & 0xFF;
}

int Vich_Tormoz_Put(int shag_torm, int torm_max, int p, int q) {
    if (q >= p) return 0;
    const int a_max = 10 * torm_max;
    int a = shag_torm;
    // The deceleration grows after each second while below its maximum.
    auto rost = [&] {
        if (a < a_max) a += shag_torm;
    };
    // Once the deceleration has stopped growing with a brake that takes no
    // effect, the speed would never fall: no finite distance.
    auto bez_effekta = [&] { return Prirost(a) <= 0 && (a >= a_max || shag_torm <= 0); };

    long long sum = 0;
    if (q == 0) {
        int v = p;
        while (v > 0) {
            sum += v;
            if (bez_effekta()) return kTormozPutNeogr;
            v -= Prirost(a);
            rost();
        }
    } else {
        const int m = Okrugl(p - (p - q) / 2.0 + 0.01);
        int g = p, l = q;
        while (g >= m) {
            sum += (g == m) ? m : g + l;
            if (bez_effekta()) return kTormozPutNeogr;
            const int r = Prirost(a);
            g -= r;
            l += r;
            rost();
        }
    }
    return static_cast<int>(std::min<long long>(sum, kTormozPutNeogr));
}

void Prov_Tormoj(const TRec_Poezd& t, int V, int L, int D, int X, TormReshenie& r) {
    const int Z = t.Zapas_Skor;
    const int R = t.Zapas_Torm;
    // 1. About at the limit already and within ten seconds of a point R + 5 m before it.
    if (r.Reshenie > 0 && L <= V + Z && V + Z - L < 15 && D - 10 * (R + 5) < 10 * V) {
        r.Reshenie = 0;
        r.G = L;
    }
    // 2. Braking must start now to be down to the limit less its margin R m before the point.
    if (L < V + Z) {
        const int q = std::max(0, L - Vich_Zapas_Skor(t, L));
        if (Vich_Tormoz_Put(t, V, q) >= D - 10 * R) {
            r.Reshenie = -1;
            r.G = L;
        }
    }
    // 3. A point within the near distance at or below the speed: hold.
    if (r.Reshenie == 1 && 10 * X > D && L <= V + Z) {
        r.Reshenie = 0;
        r.G = L;
    }
    // 4. A point within the near distance only a little above the speed: aim at it.
    if (r.Reshenie >= 0 && 10 * X > D && L > V + Z && (L < r.G || r.G == 0) && (L - V) + Z < 20) {
        r.Reshenie = -1;
        r.G = L;
    }
}

int OgrPeredSignalom(int lim, int w) {
    if (w > 4000) return std::min(lim, kSkor60);
    if (w > 1000) return std::min(lim, kSkor20);
    return std::min(lim, kSkor5);
}

int BlijnRasst(const TRec_Poezd& t) {
    if (!EtoPoezd(t.Vid)) return 0;
    return Okrugl(t.Skor * 1.8 + 0.001);
}

int OgrProekcii(int d, bool dlinnaya_ili_manevr) {
    if (!dlinnaya_ili_manevr) return kSkor60;
    if (d > 4000) return kSkor60;
    if (d > 1000) return kSkor20;
    if (d > 250) return kSkor5;
    return 0;
}

void OgrPoBlokam(int z, int d, OgrTochka& t) {
    if (z == 0) {
        if (d > 4000)
            t = {kSkor20, d - 4000};
        else if (d > 1000)
            t = {kSkor5, d - 1000};
        else
            t = {0, d};
    } else if (z == 1) {
        t = {kSkor60, d};
    }
}

void UstCelSkor(TRec_Poezd& t, const TormReshenie& r, int lim, int lim2, int z) {
    auto cel = [&t](int limit) {
        const int zs = Vich_Zapas_Skor(t, limit);
        t.Zapas_Skor = Slovo(zs);
        t.Skor_Cel = Slovo(limit - zs);
    };
    auto stop = [&t] {
        t.Zapas_Skor = 0;
        t.Skor_Cel = 0;
    };
    if (r.Reshenie < 0) {
        cel(r.G);
    } else if (r.Reshenie > 0) {
        const bool poezd = EtoPoezd(t.Vid);
        const bool manevr = EtoManevr(t.Vid);
        if (t.Uskor > kTormozBit && t.Skor < 10) {
            stop();  // finish the stop
        } else if (t.Skor == 0 &&
                   ((poezd && z == 0) || (manevr && (t.Do_Ostanovki == 0 || (z == 0 && t.Do_Konca_Gol < 100))))) {
            stop();  // stay
        } else {
            cel(lim);
        }
    }
    if (r.Reshenie >= 0 && t.Skor > 15 && lim2 < lim) cel(lim2);
    // A hold takes effect only in the last 500 m of the head section.
    if (r.Reshenie == 0 && r.G > 0 && t.Do_Konca_Gol > 5000) cel(lim);
}

void Regulyator(TRec_Poezd& t, int Vp, int lim2) {
    const int T = t.Skor_Cel;
    const int V = t.Skor;
    const int su = t.Shag_Uskor;
    const int st = t.Shag_Torm;
    const bool tormoz = t.Uskor >= kTormozBit;
    if (T > V) {
        if (tormoz) {
            Otpusk(t);
        } else if (T > Vp) {
            if (t.Uskor < 10 * t.Uskor_Max && t.Treb_Stoyanka == 0) {
                if (V == 0 && t.Uskor == 0 && t.Zaderjka > 0)
                    t.Zaderjka -= 1;
                else
                    t.Uskor = Bait(t.Uskor + su);
            }
        } else {
            t.Uskor = Bait(std::max(0, t.Uskor - su));
            if (t.Zapas_Skor + Vp > lim2 && Vp - T > 2 && t.Skor > 0) t.Skor -= 1;
        }
    } else if (T < V) {
        if (tormoz) {
            const int k = t.Uskor - kTormozBit;
            // The speed at which the brake, eased step by step, would settle.
            int P = V;
            int a = k;
            for (int n = 0; a > 0 && n < 128; ++n, a -= st) P -= Prirost(a);
            P = std::max(P, 0);
            if (P - T == 1) {
                t.Skor -= 1;
                P -= 1;
            }
            if (T < P) {
                if (k < 10 * t.Torm_Max) t.Uskor = Bait(t.Uskor + st);
            } else {
                Otpusk(t);
            }
        } else if (t.Uskor == 0) {
            t.Uskor = Bait(kTormozBit + st);
        } else if (t.Uskor >= su) {
            t.Uskor = Bait(t.Uskor - su);
        } else {
            t.Uskor = Bait(kTormozBit + (su - t.Uskor));
        }
    }
}

void IzmenSkor(TRec_Poezd& t) {
    const int T = t.Skor_Cel;
    if (t.Uskor > kTormozBit) {
        const int k = t.Uskor - kTormozBit;
        if (t.Skor <= Okrugl(k / 10.0)) {
            t.Skor = 0;
            t.Uskor = 0;
            return;
        }
        if (k < 5 && t.Skor - T == 1)
            t.Skor -= 1;
        else
            t.Skor = Slovo(t.Skor - Prirost(k));
        if (T >= t.Skor && T - t.Skor < 5 && k < 8) {
            t.Skor = Slovo(T);
            t.Uskor = 0;
        }
    } else if (t.Uskor > 0 && t.Uskor < kTormozBit) {
        const int u = t.Uskor;
        if (u < 5 && T - t.Skor == 1)
            t.Skor += 1;
        else
            t.Skor = Slovo(t.Skor + Prirost(u));
        if (T <= t.Skor && t.Skor - T < 5 && u < 8) {
            t.Skor = Slovo(T);
            t.Uskor = 0;
        }
    }
}

void NovZapasTorm(TRec_Poezd& t, int lim, IRandom& rnd) {
    const bool tyaga = t.Uskor > 0 && t.Uskor < kTormozBit;
    if (t.Skor > 0 && ((t.Zapas_Torm == 0 && tyaga) || (t.Uskor == 0 && t.Ogr_Pred != lim))) {
        if (EtoManevr(t.Vid))
            t.Zapas_Torm = Bait(rnd.Random(4) + 2);
        else if (t.Dlina >= 9500 && t.Skor < 16.667)
            t.Zapas_Torm = Bait(rnd.Random(1000 - Okrugl(t.Dlina / 10.0) - 4) + 2);
        else
            t.Zapas_Torm = Bait(rnd.Random(44) + 5);
    }
    t.Ogr_Pred = Slovo(lim);
}

}  // namespace railway
