// Whole days on the built-in section (build/run/data.dat), headless at full
// speed from midnight: with nobody at the console, with the scripted
// dispatcher, and three days with it.
#include "railway/dynamics.h"
#include "railway/load.h"
#include "railway/sim.h"
#include "railway/step.h"
#include "railway/topology.h"

#include "scripted_dispatcher.h"
#include "section_checks.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>

namespace railway {
namespace {

bool Zagruzit(Sim& sim) { return LoadSectionFile(sim, std::string(MOLK_BINARY_DIR) + "/run"); }

bool OshibkaKorobki(const BoxRequest& b) { return b.icon == BoxIcon::Error || b.standardErrorDialog; }

// Nobody at the console: the program's own services answer every box as
// the null dialogs do.  The terminals put the trains that arrive onto their
// tracks, the automation works Ингуягун, and every other train ends up
// waiting at a signal; no error box comes up and nothing pauses.
TEST(SectionDay, NobodyAtTheConsole) {
    Sim sim;
    RecordingDialogs dialogs;
    sim.S.dialogs = &dialogs;
    ASSERT_TRUE(Zagruzit(sim));
    UstVremya(sim.Clock, 0, 0, 0, 0);
    StartClock(sim);
    for (long long i = 0; i < 24LL * 3600 * 10; ++i) Takt(sim);

    int surgut = 0, nijnevartovsk = 0, ingyagun = 0;
    for (const BoxRequest& b : dialogs.shown) {
        EXPECT_FALSE(OshibkaKorobki(b)) << b.caption << ": " << b.text;
        surgut += b.text.find("на I-м пути по Сургуту, принимаю") != std::string::npos;
        nijnevartovsk += b.text.find("по Нижневартовску-I выставляю") != std::string::npos;
        ingyagun += b.text.find("На подходе к Ингуягуну") != std::string::npos;
    }
    EXPECT_EQ(sim.S.defaultPause.count, 0);
    EXPECT_TRUE(sim.Clock.Running);
    EXPECT_GE(surgut, 2) << "Сургут takes the trains arriving over 312";
    EXPECT_GE(nijnevartovsk, 5) << "Нижневартовск-I puts out the trains from its dead ends";
    EXPECT_GE(ingyagun, 1) << "the branch train is asked about at Ингуягун";

    int na_putyah = 0;
    for (std::size_t i = 0; i < sim.M.Poezd.Count(); ++i) {
        TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(i));
        if (t.Vid < 1 || t.Vid > 4) continue;
        const std::string kto = "train " + std::to_string(t.Nomer) + " at " + std::to_string(t.Sekz_Gol);
        EXPECT_EQ(t.Skor, 0) << kto;
        EXPECT_EQ(Vich_Svob_Blok(sim, t, t.Sekz_Gol), 0) << kto << " is not waiting at a closed signal";
        const int st = Stanz_Put_Sekz(sim, t.Sekz_Gol, 1);
        na_putyah += st == 1 || st == 12;
    }
    EXPECT_GE(na_putyah, 6) << "trains taken onto the terminals' tracks";
}

// The account of one run with the scripted dispatcher.
struct Itog {
    int voshlo = 0, vyshlo = 0, razvernulos = 0, otcepleno = 0;
    int dolshe = 0;        // the longest standstill beyond a required stop, s
    std::string kto_dolshe;
};

Itog Podschet(const testing::Dispetcher& d, int do_sek) {
    Itog r;
    for (const auto& p : d.Ushedshie()) {
        if (p.vhod_sek >= do_sek) continue;
        ++r.voshlo;
        r.vyshlo += p.vyshel;
        r.otcepleno += p.otcepen;
        r.razvernulos += p.razvernulsya;
        if (p.stoit_max > r.dolshe) {
            r.dolshe = p.stoit_max;
            r.kto_dolshe = std::to_string(p.nomer_seichas) + " at section " + std::to_string(p.stoit_max_sekz);
        }
    }
    for (const auto& [t, p] : d.Poezda())
        if (p.vhod_sek < do_sek) ++r.voshlo;
    return r;
}

// The day with the scripted dispatcher: every train that enters in the
// day leaves at an exit (some after turning round at a terminal) or ends
// its run uncoupled at its destination, none stands still for more than
// an hour beyond its required stop, the trains and sections stay
// consistent, and no error box comes up.
TEST(SectionDay, WithTheScriptedDispatcher) {
    Sim sim;
    testing::Dispetcher d(sim);
    ASSERT_TRUE(Zagruzit(sim));
    testing::ProverkaVstroennogo proverka(sim);
    UstVremya(sim.Clock, 0, 0, 0, 0);
    StartClock(sim);
    constexpr int kDen = 24 * 3600;
    // The day, and then as long as the day's trains need to leave.
    for (long long i = 0; i < 34LL * 3600 * 10; ++i) {
        d.Shag();
        if (sim.Clock.Desyat_Sek == 0 && sim.Clock.Sek % 10 == 0) {
            const std::string f = proverka.Proverit();
            ASSERT_TRUE(f.empty()) << sim.Clock.Chas << ":" << sim.Clock.Min << "\n" << f;
        }
        if (d.sekund >= kDen) {
            bool ostalis = false;
            for (const auto& [t, p] : d.Poezda()) ostalis = ostalis || p.vhod_sek < kDen;
            if (!ostalis) break;
        }
    }
    for (const auto& [t, p] : d.Poezda())
        EXPECT_GE(p.vhod_sek, kDen) << "train " << t->Nomer << " entered at minute " << p.vhod_sek / 60
                                    << " and is still at section " << t->Sekz_Gol;
    for (const auto& p : d.Ushedshie()) {
        if (p.vhod_sek >= kDen) continue;
        EXPECT_TRUE(p.vyshel || p.otcepen) << p.nomer;
        EXPECT_LE(p.stoit_max, 3600) << "train " << p.nomer_seichas << " stood " << p.stoit_max << " s at section "
                                     << p.stoit_max_sekz;
    }
    for (const std::string& o : d.Oshibki()) ADD_FAILURE() << o;
    EXPECT_EQ(sim.S.defaultPause.count, 0);

    const Itog r = Podschet(d, kDen);
    EXPECT_GE(r.voshlo, 12);
    EXPECT_EQ(r.vyshlo + r.otcepleno, r.voshlo);
    EXPECT_GE(r.otcepleno, 1) << "the freight train that ends at Лангепас";
    EXPECT_GE(r.razvernulos, 2) << "the turnarounds at Сургут and Нижневартовск-I and Н-Вартовск II";
    std::cout << "[ day ] trains entered " << r.voshlo << ", left at an exit " << r.vyshlo << " (turned round "
              << r.razvernulos << "), uncoupled at their destination " << r.otcepleno << "; longest wait " << r.dolshe
              << " s (" << r.kto_dolshe << "); run ended at " << d.sekund / 3600 << " h " << d.sekund / 60 % 60
              << " min; " << d.komand << " routes, " << d.zadanii << " tasks, " << d.razreshenii << " permissions\n";
}

// Free station tracks of a station.
int Svobodnyh(const Sim& sim, int st) {
    const DataFile& f = sim.M.Data;
    int n = 0;
    for (std::size_t r = f.Start(Block::Data_Put); r < f.ValueCount && f.W(r) != 0xFFFF; r += 7)
        if (f.W(r + 3) == st && f.W(r + 5) != 6 && sim.M.Sekziya.GetItem(f.W(r)).Sost == 0) ++n;
    return n;
}

// Three days with the scripted dispatcher: Мегион and Лангепас never fill
// up, and Лангепас's shunting engine goes through its whole cycle each day
// (off the cars onto 112, turned round, onto a free track of the station).
TEST(SectionDay, ThreeDaysWithTheScriptedDispatcher) {
    Sim sim;
    testing::Dispetcher d(sim);
    ASSERT_TRUE(Zagruzit(sim));
    testing::ProverkaVstroennogo proverka(sim);
    UstVremya(sim.Clock, 0, 0, 0, 0);
    StartClock(sim);
    std::map<const TRec_Poezd*, int> cikl;  // engine -> 1 on 112, 2 turned there, 3 standing on a track of Лангепас
    int min_megion = 99, min_langepas = 99;
    for (long long i = 0; i < 72LL * 3600 * 10; ++i) {
        d.Shag();
        if (sim.Clock.Desyat_Sek != 0) continue;
        for (std::size_t k = 0; k < sim.M.Poezd.Count(); ++k) {
            const TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(k));
            if (t.Vid != 5 || t.Dlina != 360) continue;
            int& c = cikl[&t];
            if (c == 0 && t.Sekz_Gol == 112 && t.Napr == 0) c = 1;
            if (c == 1 && t.Sekz_Gol == 112 && t.Napr == 1) c = 2;
            if (c == 2 && t.Skor == 0 && t.Stoyanka > 60 && Stanz_Put_Sekz(sim, t.Sekz_Gol, 1) == 5) c = 3;
        }
        if (sim.Clock.Sek == 0 && sim.Clock.Min % 10 == 0) {
            min_megion = std::min(min_megion, Svobodnyh(sim, 3));
            min_langepas = std::min(min_langepas, Svobodnyh(sim, 5));
            const std::string f = proverka.Proverit();
            ASSERT_TRUE(f.empty()) << sim.Clock.Chas << ":" << sim.Clock.Min << "\n" << f;
        }
    }
    int polnyh = 0;
    for (const auto& [t, c] : cikl) polnyh += c == 3;
    EXPECT_GE(polnyh, 3) << "one engine a day goes through its cycle";
    EXPECT_GE(min_megion, 1) << "Мегион filled up";
    EXPECT_GE(min_langepas, 1) << "Лангепас filled up";
    for (const std::string& o : d.Oshibki()) ADD_FAILURE() << o;
    EXPECT_EQ(sim.S.defaultPause.count, 0);
    const Itog r = Podschet(d, 72 * 3600);
    int dolgo = 0;
    for (const auto& p : d.Ushedshie()) dolgo += p.stoit_max > 3600;
    EXPECT_EQ(dolgo, 0) << "trains that stood more than an hour";
    std::cout << "[ three days ] trains entered " << r.voshlo << ", left " << r.vyshlo << ", uncoupled " << r.otcepleno
              << "; engine cycles " << polnyh << "; fewest free tracks: Мегион " << min_megion << ", Лангепас "
              << min_langepas << "; longest wait " << r.dolshe << " s\n";
}

}  // namespace
}  // namespace railway
