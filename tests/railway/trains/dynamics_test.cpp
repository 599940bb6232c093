// The driver model's kernels: traction and brake parameters, the margin,
// the braking distance, the braking rules and the per-second controller.
#include "railway/trains/dynamics.h"

#include <gtest/gtest.h>

#include <vector>

namespace railway {
namespace {

// Answers every draw with the same value (kept below n) and records each n.
class FixedRandom final : public IRandom {
public:
    explicit FixedRandom(int v) : value(v) {}
    int value;
    std::vector<int> asked;
    int Random(int n) override {
        asked.push_back(n);
        if (n <= 0) return 0;
        return value < n ? value : n - 1;
    }
};

TEST(Dynamics, TractionParametersByKindAndWeight) {
    struct Case {
        int vid, ves, draw;
        int uskor_max, shag_uskor;
    };
    const Case cases[] = {
        // freight: below 16 -> 3/4, 16-30 -> 2/3, 31-40 -> 2, above 40 -> 1; step 2 below 21
        {1, 15, 0, 3, 2},  {1, 15, 1, 4, 2},  {1, 16, 0, 2, 2},  {1, 20, 1, 3, 2}, {1, 21, 1, 3, 1},
        {1, 30, 0, 2, 1},  {1, 31, 1, 2, 1},  {1, 40, 1, 2, 1},  {1, 41, 1, 1, 1},
        // shunting engine as freight
        {5, 10, 1, 4, 2},  {5, 45, 0, 1, 1},
        // passenger: below 8 -> 3/4, 8-15 -> 2/3, 16-20 -> 2, above 20 -> 1; step 2 below 11
        {2, 7, 1, 4, 2},   {2, 8, 0, 2, 2},   {2, 10, 1, 3, 2},  {2, 11, 1, 3, 1}, {2, 15, 1, 3, 1},
        {2, 16, 1, 2, 1},  {2, 20, 0, 2, 1},  {2, 21, 1, 1, 1},
        // suburban and light engine: 3/4 whatever the weight, step 2
        {3, 60, 0, 3, 2},  {4, 0, 1, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Vid " << c.vid << " Ves " << c.ves << " draw " << c.draw);
        TRec_Poezd p;
        p.Vid = static_cast<std::uint8_t>(c.vid);
        p.Ves = static_cast<std::uint8_t>(c.ves);
        FixedRandom rnd(c.draw);
        EXPECT_EQ(Ust_Dinamiku(p, 2, rnd), c.vid);
        EXPECT_EQ(p.Uskor_Max, c.uskor_max);
        EXPECT_EQ(p.Shag_Uskor, c.shag_uskor);
        EXPECT_EQ(p.Torm_Max, 2);
        EXPECT_EQ(p.Shag_Torm, 2);
    }
}

TEST(Dynamics, TractionParametersModeOneAndOtherKindsChangeNothing) {
    FixedRandom rnd(1);
    for (int vid : {0, 6}) {
        TRec_Poezd p;
        p.Vid = static_cast<std::uint8_t>(vid);
        p.Uskor_Max = 7;
        EXPECT_EQ(Ust_Dinamiku(p, 2, rnd), vid);
        EXPECT_EQ(p.Uskor_Max, 7);
        EXPECT_EQ(p.Shag_Torm, 0);
    }
    TRec_Poezd p;
    p.Vid = 1;
    EXPECT_EQ(Ust_Dinamiku(p, 1, rnd), 1);
    EXPECT_EQ(p.Uskor_Max, 0);
    EXPECT_TRUE(rnd.asked.empty());
}

TEST(Dynamics, MarginBelowALimit) {
    struct Case {
        int zapas_par, limit, margin;
    };
    const Case cases[] = {
        {20, 0, 0},    {20, 10, 0},   // slow limits get no margin
        {20, 11, 4},   // x = 0.194 raised to 0.2
        {20, 14, 4},   // x = 0.206
        {20, 100, 11}, // x = 0.55
        {20, 212, 20}, // x = 0.998
        {20, 222, 20}, // x limited to 1.0
        {5, 555, 5},
        {10, 25, 3},   // 2.5 goes up by the added 0.0001, not to the even 2
        {22, 50, 8},   // x = 0.35: 7.7
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Zapas_Par " << c.zapas_par << " limit " << c.limit);
        EXPECT_EQ(Vich_Zapas_Skor(c.zapas_par, c.limit), c.margin);
    }
}

TEST(Dynamics, BrakingDistance) {
    struct Case {
        int shag, torm_max, p, q, dist;
    };
    const Case cases[] = {
        {2, 2, 20, 0, 194},  // 20, 20, 20 (a = 2, 4 lose nothing), 19, 18, ... 3, 1
        {2, 2, 1, 0, 3},     // even 1 dm/s takes three seconds while the brake builds up
        {2, 2, 10, 0, 69},   {2, 2, 100, 0, 2994}, {2, 2, 222, 0, 13425},
        {2, 2, 100, 50, 2625}, {2, 2, 100, 43, 2717}, {2, 2, 100, 94, 1067},
        {2, 2, 222, 111, 10823}, {2, 2, 30, 29, 90},
        {2, 2, 50, 50, 0},   {2, 2, 40, 60, 0},  // nothing to brake
        {2, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p << " -> " << c.q);
        EXPECT_EQ(Vich_Tormoz_Put(c.shag, c.torm_max, c.p, c.q), c.dist);
    }
}

TEST(Dynamics, BrakingDistanceOfABrakeThatNeverActsIsUnbounded) {
    // A record without brake parameters: the walk must end, and no point is
    // near enough to be reached.
    EXPECT_EQ(Vich_Tormoz_Put(0, 0, 20, 0), kTormozPutNeogr);
    EXPECT_EQ(Vich_Tormoz_Put(0, 2, 20, 5), kTormozPutNeogr);
    EXPECT_EQ(Vich_Tormoz_Put(2, 0, 20, 0), kTormozPutNeogr);  // stuck at a = 2
}

TRec_Poezd Voditel(int zapas_skor, int zapas_torm) {
    TRec_Poezd t;
    t.Vid = 1;
    t.Zapas_Par = 20;
    t.Shag_Torm = 2;
    t.Torm_Max = 2;
    t.Zapas_Skor = static_cast<std::uint16_t>(zapas_skor);
    t.Zapas_Torm = static_cast<std::uint8_t>(zapas_torm);
    return t;
}

TEST(Dynamics, BrakingRules) {
    struct Case {
        const char* what;
        int Z, R;           // Zapas_Skor, Zapas_Torm (m)
        int V, L, D, X;     // speed, limit, distance (dm), near distance (m)
        int dec0, g0;       // decision and governing limit before
        int dec, g;         // after
    };
    const Case cases[] = {
        // rule 1: at the limit and within ten seconds of R + 5 m before it
        {"hold at the limit", 10, 20, 100, 110, 1249, 0, 1, 0, 0, 110},
        {"hold: ten seconds not reached", 10, 20, 100, 110, 1250, 0, 1, 0, 1, 0},
        {"hold needs a may-accelerate decision", 10, 20, 100, 110, 1200, 0, 0, 77, 0, 77},
        {"hold: limit 15 below speed + margin", 10, 20, 100, 95, 100000, 0, 1, 0, 1, 0},
        // rule 2: 100 -> 50 less its margin 7 takes 2717 dm; R = 20 m
        {"brake now", 10, 20, 100, 50, 2917, 0, 1, 0, -1, 50},
        {"brake not yet", 10, 20, 100, 50, 2918, 0, 1, 0, 1, 0},
        {"brake overrides an earlier aim", 10, 20, 100, 50, 2000, 0, -1, 30, -1, 50},
        {"a limit at speed + margin needs no braking", 10, 20, 100, 110, 0, 0, -1, 30, -1, 30},
        {"dead end ahead", 0, 10, 20, 0, 294, 0, 1, 0, -1, 0},
        // rule 3: within the near distance, at or below the speed
        {"near point at the speed", 0, 20, 10, 10, 900, 100, 1, 0, 0, 10},
        {"near point beyond the near distance", 0, 20, 10, 10, 1000, 100, 1, 0, 1, 0},
        // rule 4: within the near distance, a little above the speed
        {"aim at a near point a little above", 0, 20, 10, 25, 900, 100, 1, 0, -1, 25},
        {"near point 20 above is not aimed at", 0, 20, 10, 30, 900, 100, 1, 0, 1, 0},
        {"aim only below the governing limit", 0, 20, 10, 25, 900, 100, 0, 20, 0, 20},
        {"aim lowers the governing limit", 0, 20, 10, 25, 900, 100, 0, 30, -1, 25},
        {"no aim after a decision to brake", 0, 20, 10, 25, 900, 100, -1, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TRec_Poezd t = Voditel(c.Z, c.R);
        TormReshenie r{c.dec0, c.g0};
        Prov_Tormoj(t, c.V, c.L, c.D, c.X, r);
        EXPECT_EQ(r.Reshenie, c.dec);
        EXPECT_EQ(r.G, c.g);
    }
}

TEST(Dynamics, LimitsBeforeAClosedSignal) {
    struct Case {
        int lim, w, cap;
    };
    const Case cases[] = {
        {222, 800, 14},  {222, 1000, 14}, {222, 1001, 56}, {222, 1500, 56},
        {222, 4000, 56}, {222, 4001, 167}, {222, 4500, 167}, {40, 4500, 40}, {10, 800, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "w " << c.w);
        EXPECT_EQ(OgrPeredSignalom(c.lim, c.w), c.cap);
    }

    struct Proj {
        int d;
        bool dlinnaya;
        int c;
    };
    const Proj proj[] = {{4001, true, 167}, {4000, true, 56}, {1001, true, 56}, {1000, true, 14},
                         {251, true, 14},   {250, true, 0},   {-5, true, 0},    {100, false, 167}};
    for (const Proj& p : proj) {
        SCOPED_TRACE(testing::Message() << "projection d " << p.d);
        EXPECT_EQ(OgrProekcii(p.d, p.dlinnaya), p.c);
    }

    struct Blok {
        int z, d;
        OgrTochka before, after;
    };
    const Blok bloki[] = {
        {0, 5000, {99, 1}, {56, 1000}}, {0, 4000, {99, 1}, {14, 3000}}, {0, 1001, {99, 1}, {14, 1}},
        {0, 1000, {99, 1}, {0, 1000}},  {1, 700, {99, 1}, {167, 700}},  {2, 700, {99, 1}, {99, 1}},
    };
    for (const Blok& b : bloki) {
        SCOPED_TRACE(testing::Message() << "blocks " << b.z << " d " << b.d);
        OgrTochka t = b.before;
        OgrPoBlokam(b.z, b.d, t);
        EXPECT_EQ(t.L, b.after.L);
        EXPECT_EQ(t.D, b.after.D);
    }
}

TEST(Dynamics, NearDistance) {
    TRec_Poezd t;
    t.Vid = 2;
    t.Skor = 100;
    EXPECT_EQ(BlijnRasst(t), 180);
    t.Skor = 7;  // 12.6
    EXPECT_EQ(BlijnRasst(t), 13);
    t.Vid = 5;
    EXPECT_EQ(BlijnRasst(t), 0);
}

TEST(Dynamics, TargetSpeed) {
    struct Case {
        const char* what;
        int vid, skor, uskor, z, do_ost, do_konca;
        int dec, g, lim, lim2;
        int cel, zapas;  // expected Skor_Cel, Zapas_Skor (the previous second left 77, 9)
    };
    const Case cases[] = {
        {"aim at the governing limit", 1, 50, 0, 2, 0, 100, -1, 100, 222, 222, 89, 11},
        {"aim at a dead end", 1, 50, 0, 2, 0, 100, -1, 0, 222, 222, 0, 0},
        {"accelerate to the limit", 1, 50, 0, 2, 0, 100, 1, 0, 222, 222, 202, 20},
        {"finish the stop under the brake", 1, 9, 140, 2, 0, 100, 1, 0, 222, 222, 0, 0},
        {"brake at speed 10 keeps the limit", 1, 10, 140, 2, 0, 100, 1, 0, 222, 222, 202, 20},
        {"standing train before a closed signal stays", 1, 0, 0, 0, 0, 100, 1, 0, 14, 14, 0, 0},
        {"standing train starts when a block is free", 1, 0, 0, 1, 0, 100, 1, 0, 222, 222, 202, 20},
        {"shunting engine without a stopping mark stays", 5, 0, 0, 3, 0, 100, 1, 0, 111, 111, 0, 0},
        {"shunting engine at a closed end stays", 5, 0, 0, 0, 50, 99, 1, 0, 111, 111, 0, 0},
        {"shunting engine 10 m before the end starts", 5, 0, 0, 0, 50, 100, 1, 0, 111, 111, 99, 12},
        {"hold keeps the previous target", 1, 50, 0, 2, 0, 5000, 0, 100, 222, 222, 77, 9},
        {"hold only in the last 500 m", 1, 50, 0, 2, 0, 5001, 0, 100, 222, 222, 202, 20},
        {"projected limit below the current one", 1, 16, 0, 2, 0, 100, 1, 0, 222, 100, 89, 11},
        {"projected limit ignored at 15 dm/s", 1, 15, 0, 2, 0, 100, 1, 0, 222, 100, 202, 20},
        {"projected limit ignored when aiming", 1, 50, 0, 2, 0, 100, -1, 150, 222, 100, 135, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRec_Poezd t;
        t.Vid = static_cast<std::uint8_t>(c.vid);
        t.Zapas_Par = 20;
        t.Skor = static_cast<std::uint16_t>(c.skor);
        t.Uskor = static_cast<std::uint8_t>(c.uskor);
        t.Do_Ostanovki = static_cast<std::uint16_t>(c.do_ost);
        t.Do_Konca_Gol = static_cast<std::uint16_t>(c.do_konca);
        t.Skor_Cel = 77;
        t.Zapas_Skor = 9;
        UstCelSkor(t, TormReshenie{c.dec, c.g}, c.lim, c.lim2, c.z);
        EXPECT_EQ(t.Skor_Cel, c.cel);
        EXPECT_EQ(t.Zapas_Skor, c.zapas);
    }
}

TEST(Dynamics, Controller) {
    struct Case {
        const char* what;
        int uskor, skor, cel, vp, lim2;
        int uskor_max, treb, zaderjka, zapas, su;
        int uskor_after, skor_after, zaderjka_after;
    };
    const Case cases[] = {
        {"raise traction", 0, 10, 20, 10, 222, 3, 0, 0, 0, 2, 2, 10, 0},
        {"traction at its maximum", 30, 10, 40, 20, 222, 3, 0, 0, 0, 2, 30, 10, 0},
        {"no traction while a stop is required", 0, 0, 20, 0, 222, 3, 60, 0, 0, 2, 0, 0, 0},
        {"start delay counted down", 0, 0, 20, 0, 222, 3, 0, 3, 0, 2, 0, 0, 2},
        {"start after the delay", 0, 0, 20, 0, 222, 3, 0, 0, 0, 2, 2, 0, 0},
        {"delay not counted while moving", 0, 5, 20, 5, 222, 3, 0, 3, 0, 2, 2, 5, 3},
        {"ease traction when the projection reaches the target", 4, 10, 12, 14, 222, 3, 0, 0, 0, 2, 2, 10, 0},
        {"ease traction not below coasting", 1, 10, 12, 14, 222, 3, 0, 0, 0, 2, 0, 10, 0},
        {"projection over the limit takes 1 dm/s off", 4, 10, 11, 14, 15, 3, 0, 0, 5, 2, 2, 9, 0},
        {"projection 2 over the target keeps the speed", 4, 10, 12, 14, 15, 3, 0, 0, 5, 2, 2, 10, 0},
        {"release: brake 129 becomes traction 1", 129, 10, 20, 10, 222, 3, 0, 0, 0, 2, 1, 10, 0},
        {"release: brake 130 becomes a brake of zero effect", 130, 10, 20, 10, 222, 3, 0, 0, 0, 2, 128, 10, 0},
        {"release: full brake eased", 148, 10, 20, 10, 222, 3, 0, 0, 0, 2, 146, 10, 0},
        {"start braking from coasting", 0, 30, 20, 30, 222, 3, 0, 0, 0, 2, 130, 30, 0},
        {"traction 1 eased once gives coasting", 1, 30, 20, 30, 222, 3, 0, 0, 0, 1, 0, 30, 0},
        {"traction below the step turns into braking", 1, 30, 20, 30, 222, 3, 0, 0, 0, 2, 129, 30, 0},
        {"traction eased by a step", 5, 30, 20, 30, 222, 3, 0, 0, 0, 2, 3, 30, 0},
        {"brake harder: settling at 47 above 20", 138, 50, 20, 50, 222, 3, 0, 0, 0, 2, 140, 50, 0},
        {"full brake kept", 148, 50, 20, 50, 222, 3, 0, 0, 0, 2, 148, 50, 0},
        {"settling 1 above the target: 1 dm/s off, then release", 138, 21, 17, 21, 222, 3, 0, 0, 0, 2, 136, 20, 0},
        {"settling below the target: release", 138, 21, 19, 21, 222, 3, 0, 0, 0, 2, 136, 21, 0},
        {"at the target nothing changes", 6, 20, 20, 22, 222, 3, 0, 0, 0, 2, 6, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRec_Poezd t;
        t.Vid = 1;
        t.Uskor = static_cast<std::uint8_t>(c.uskor);
        t.Skor = static_cast<std::uint16_t>(c.skor);
        t.Skor_Cel = static_cast<std::uint16_t>(c.cel);
        t.Uskor_Max = static_cast<std::uint8_t>(c.uskor_max);
        t.Torm_Max = 2;
        t.Shag_Uskor = static_cast<std::uint8_t>(c.su);
        t.Shag_Torm = 2;
        t.Treb_Stoyanka = static_cast<std::uint16_t>(c.treb);
        t.Zaderjka = static_cast<std::uint8_t>(c.zaderjka);
        t.Zapas_Skor = static_cast<std::uint16_t>(c.zapas);
        Regulyator(t, c.vp, c.lim2);
        EXPECT_EQ(t.Uskor, c.uskor_after);
        EXPECT_EQ(t.Skor, c.skor_after);
        EXPECT_EQ(t.Zaderjka, c.zaderjka_after);
    }
}

TEST(Dynamics, SpeedUpdate) {
    struct Case {
        const char* what;
        int uskor, skor, cel;
        int skor_after, uskor_after;
    };
    const Case cases[] = {
        {"speed 2 under the full brake stops at once", 148, 2, 0, 0, 0},
        {"speed 3 under the full brake falls to 1", 148, 3, 0, 1, 148},
        {"brake 1.5 stops speed 2 (half to even)", 143, 2, 0, 0, 0},
        {"brake 2.5 stops speed 2 (half to even)", 153, 2, 0, 0, 0},
        {"brake 2.5 takes 3 off speed 3", 153, 3, 0, 0, 153},
        {"brake 1.5 takes 2 off", 143, 30, 0, 28, 143},
        {"weak brake 1 above the target: 1 off and settle", 132, 10, 9, 9, 0},
        {"weak brake loses nothing yet", 132, 10, 5, 10, 132},
        {"brake 0.6 takes 1 off", 134, 12, 10, 11, 134},
        {"brake settles at the target", 134, 11, 10, 10, 0},
        {"strong brake does not settle", 140, 11, 10, 10, 140},
        {"weak traction 1 below the target: 1 on and settle", 3, 10, 11, 11, 0},
        {"weak traction gains nothing yet", 3, 10, 20, 10, 3},
        {"traction 1.5 gives 2", 15, 10, 20, 12, 15},
        {"traction settles at the target", 7, 17, 18, 18, 0},
        {"strong traction does not settle", 8, 17, 18, 18, 8},
        {"coasting", 0, 17, 30, 17, 0},
        {"brake of zero effect", 128, 17, 0, 17, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRec_Poezd t;
        t.Uskor = static_cast<std::uint8_t>(c.uskor);
        t.Skor = static_cast<std::uint16_t>(c.skor);
        t.Skor_Cel = static_cast<std::uint16_t>(c.cel);
        IzmenSkor(t);
        EXPECT_EQ(t.Skor, c.skor_after);
        EXPECT_EQ(t.Uskor, c.uskor_after);
    }
}

TEST(Dynamics, BrakingReserve) {
    struct Case {
        const char* what;
        int vid, dlina, skor, uskor, zapas_torm, ogr_pred, lim;
        int asked;  // the range drawn from, 0 = no draw
        int zapas_after;
    };
    const Case cases[] = {
        {"shunting engine starting", 5, 300, 5, 2, 0, 111, 111, 4, 2 + 3},
        {"long train starting slowly", 1, 9800, 16, 2, 0, 222, 222, 16, 2 + 3},
        {"long train faster than 6 km/h", 1, 9800, 17, 2, 0, 222, 222, 44, 5 + 3},
        {"short train starting", 1, 9499, 16, 2, 0, 222, 222, 44, 5 + 3},
        {"coasting under a changed limit", 2, 3000, 100, 0, 20, 222, 167, 44, 5 + 3},
        {"coasting under the same limit", 2, 3000, 100, 0, 20, 167, 167, 0, 20},
        {"traction with a reserve", 2, 3000, 100, 4, 20, 222, 167, 0, 20},
        {"standing train", 2, 3000, 0, 2, 0, 222, 167, 0, 0},
        {"braking under a changed limit", 2, 3000, 100, 140, 20, 222, 167, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRec_Poezd t;
        t.Vid = static_cast<std::uint8_t>(c.vid);
        t.Dlina = static_cast<std::uint16_t>(c.dlina);
        t.Skor = static_cast<std::uint16_t>(c.skor);
        t.Uskor = static_cast<std::uint8_t>(c.uskor);
        t.Zapas_Torm = static_cast<std::uint8_t>(c.zapas_torm);
        t.Ogr_Pred = static_cast<std::uint16_t>(c.ogr_pred);
        FixedRandom rnd(3);
        NovZapasTorm(t, c.lim, rnd);
        if (c.asked == 0) {
            EXPECT_TRUE(rnd.asked.empty());
        } else {
            ASSERT_EQ(rnd.asked.size(), 1u);
            EXPECT_EQ(rnd.asked[0], c.asked);
        }
        EXPECT_EQ(t.Zapas_Torm, c.zapas_after);
        EXPECT_EQ(t.Ogr_Pred, c.lim);
    }
}

}  // namespace
}  // namespace railway
