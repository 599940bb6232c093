#pragma once
// The driver model of a moving train: traction and brake parameters, the
// margin a driver keeps below a limit, the braking distance, the braking
// rules applied to one limit point ahead, and the once-per-second speed
// controller with its speed update.
//
// Units: lengths in decimetres, speeds in dm/s (1 dm/s = 0.36 km/h),
// accelerations in cm/s^2.  The traction/brake control byte Uskor is 0 when
// coasting, 1..127 traction with that acceleration, 128 a brake of zero
// effect and 128 + k braking with deceleration k.
//
// Everything here works on plain values and the train record alone; the
// parts that walk the track ahead live with the movement step.
#include "railway/common/no_qt.h"

#include "railway/model/model.h"
#include "railway/common/services.h"
#include "railway/state/sim.h"

#include <cstdint>

namespace railway {

inline constexpr int kBezOgr = 555;       // no limit (199.8 km/h), the start of every limit search
inline constexpr int kSkor60 = 167;       // 60 km/h
inline constexpr int kSkor20 = 56;        // about 20 km/h
inline constexpr int kSkor5 = 14;         // about 5 km/h
inline constexpr int kDlinnayaSekz = 10000;  // a section of 1 km or more is judged by its end signal
inline constexpr int kTormozBit = 128;

// Kinds that move under the driver model as trains (not the shunting engine).
constexpr bool EtoPoezd(int vid) { return vid >= 1 && vid <= 4; }
constexpr bool EtoManevr(int vid) { return vid == 5; }

// Mode 1 returns Vid and changes nothing.  Mode 2 sets Uskor_Max,
// Torm_Max, Shag_Uskor and Shag_Torm from the kind and the weight and
// returns Vid.  Random draws go through rnd.
std::uint8_t Ust_Dinamiku(TRec_Poezd& p, int mode, IRandom& rnd);
inline std::uint8_t Ust_Dinamiku(Sim& sim, TRec_Poezd& p, int mode) { return Ust_Dinamiku(p, mode, *sim.S.random); }

// The driver of a train that comes into being standing or entering (train
// formation, a locomotive coupled onto cars): Zapas_Par and Ogr_Par one
// value Random(18) + 5, the start delay Zaderjka Random(20) + 10 s, then the
// dynamics of mode 2, drawn in that order.  Vid and Ves must be set.
void Novyi_Mashinist(Sim& sim, TRec_Poezd& t);

// The driver's margin below a limit (dm/s) for a margin parameter
// Zapas_Par: 0 for limits up to 10 dm/s, else Zapas_Par x (limit/250 +
// 0.15, kept within 0.2 .. 1.0), rounded, as a byte.
int Vich_Zapas_Skor(int zapas_par, int limit);
inline int Vich_Zapas_Skor(const TRec_Poezd& p, int limit) { return Vich_Zapas_Skor(p.Zapas_Par, limit); }

// What the braking distance is when the brake can never take effect (a
// record without brake parameters): farther than any point ahead.
inline constexpr int kTormozPutNeogr = 0x3FFFFFFF;

// Braking distance in dm from speed p down to speed q (dm/s) with the
// brake building up by shag_torm per second to 10 x torm_max.  0 when q >= p.
int Vich_Tormoz_Put(int shag_torm, int torm_max, int p, int q);
inline int Vich_Tormoz_Put(const TRec_Poezd& t, int p, int q) {
    return Vich_Tormoz_Put(t.Shag_Torm, t.Torm_Max, p, q);
}

// The decision of one second: +1 may accelerate, 0 hold, -1 aim at the
// governing limit G.
struct TormReshenie {
    int Reshenie = 1;
    int G = 0;
};

// The four braking rules applied to one limit point: L the limit (dm/s)
// that begins D dm ahead of the (projected) head, V the current or
// projected speed, X the near distance in metres.  Reads Zapas_Skor,
// Zapas_Torm and the brake and margin parameters of the train.
void Prov_Tormoj(const TRec_Poezd& t, int V, int L, int D, int X, TormReshenie& r);

// Cap before a closed signal w dm ahead: 60 km/h beyond 400 m, 20 km/h
// beyond 100 m, 5 km/h in the last 100 m.
int OgrPeredSignalom(int lim, int w);

// The near distance X in metres: Skor x 1.8 rounded for trains, 0 for the
// shunting engine.
int BlijnRasst(const TRec_Poezd& t);

// The limit the traction projection sets at a point d dm before a section
// end whose signal is closed: graded by distance for a long section or a
// shunting engine (167, 56, 14, and 0 within 25 m), 167 before a short one.
int OgrProekcii(int d, bool dlinnaya_ili_manevr);

// The limit point that the look-ahead takes from the free-block count z of
// a long section (or any section for a shunting engine) whose end is d dm
// ahead.  z = 0: (56, d - 4000) beyond 400 m, (14, d - 1000) beyond 100 m,
// else (0, d); z = 1: (167, d); z >= 2 leaves the pair as it was.
struct OgrTochka {
    int L = 0;
    int D = 0;
};
void OgrPoBlokam(int z, int d, OgrTochka& t);

// Target speed of the second (Skor_Cel and Zapas_Skor) from the decision,
// the governing limit G, the current limit lim, the projected limit lim2
// and the free-block count z of the head section.
void UstCelSkor(TRec_Poezd& t, const TormReshenie& r, int lim, int lim2, int z);

// The controller: moves Uskor towards Skor_Cel (T) given the projected
// speed Vp and the projected limit lim2; counts the start delay.  May nudge
// Skor down by 1 (never below 0).
void Regulyator(TRec_Poezd& t, int Vp, int lim2);

// The speed update of the second by the control byte.
void IzmenSkor(TRec_Poezd& t);

// Draws a new braking reserve Zapas_Torm when the train has just started
// (traction with no reserve) or coasts under a changed limit; then
// Ogr_Pred := lim.
void NovZapasTorm(TRec_Poezd& t, int lim, IRandom& rnd);

// ------------------------------------------------------------ on the track
// These walk the track ahead with the topology look-ups; every walk is
// bounded by the number of sections and allocates nothing.

// Free blocks ahead of section s for a train (kinds 1-4): 0, 1 or 2.  Short
// sections are passed over and a block ends at the end of a long one (its
// signal, or without one the sections up to the next long one free).  For
// any other kind (the shunting engine): 3 when the movement may go on beyond
// s, 0 when it must stop at its end.
int Vich_Svob_Blok(Sim& sim, const TRec_Poezd& t, unsigned s);

// One second of speed control of a train, after it has moved and its stops
// are handled: z is the free-block count of its head section.  Updates
// Skor, Uskor, Skor_Cel, Zapas_Skor, Zaderjka, Zapas_Torm and Ogr_Pred and
// returns the current limit (dm/s).  A walk over the train's own sections
// that does not reach its tail within 10 steps pauses the simulation and
// shows its error; the limit found so far is used.
int UpravlenieSkorostyu(Sim& sim, TRec_Poezd& t, int z);

}  // namespace railway
