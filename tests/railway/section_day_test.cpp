// Whole days on the built-in section (build/run/data.dat), headless at full
// speed from midnight: with nobody at the console, with the scripted
// dispatcher, and three days with it.
//
// Each run is made with seed 1 of the random generator.  MOLK_SECTION_SEEDS
// runs them with other seeds instead, by hand: "2-21" or "3,7,11"; with
// MOLK_SECTION_FORMIR=1 the random formation of extra freight trains is on
// as well.
#include "railway/dynamics.h"
#include "railway/load.h"
#include "railway/save.h"
#include "railway/sim.h"
#include "railway/step.h"
#include "railway/topology.h"

#include "builtin_fixture.h"
#include "scripted_dispatcher.h"
#include "section_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace railway {
namespace {

// The seeds of the runs: 1, or those MOLK_SECTION_SEEDS names.
std::vector<std::uint32_t> Seeds() {
    const char* e = std::getenv("MOLK_SECTION_SEEDS");
    if (!e || !*e) return {1};
    std::vector<std::uint32_t> v;
    std::stringstream ss(e);
    std::string part;
    while (std::getline(ss, part, ',')) {
        const std::size_t dash = part.find('-');
        const std::uint32_t a = static_cast<std::uint32_t>(std::stoul(part.substr(0, dash)));
        const std::uint32_t b = dash == std::string::npos ? a : static_cast<std::uint32_t>(std::stoul(part.substr(dash + 1)));
        for (std::uint32_t s = a; s <= b; ++s) v.push_back(s);
    }
    return v;
}

// The days of the several-day run: 3, or MOLK_SECTION_DAYS by hand.
int Dney() {
    const char* e = std::getenv("MOLK_SECTION_DAYS");
    return e && *e ? std::max(1, std::atoi(e)) : 3;
}

bool SFormirovaniem() {
    const char* e = std::getenv("MOLK_SECTION_FORMIR");
    return e && std::string(e) == "1";
}

// The longest a train may stand beyond its required stop.  Seed 1's days
// keep within an hour.  With other seeds a train may wait for two trains in
// turn to cross the 68 km single-track stretch between Ульт-Ягун and Чумпас,
// close to an hour each; a train that stands for three hours is stuck.
int DolsheNelzya(std::uint32_t seed) { return seed == 1 ? 3600 : 3 * 3600; }

// A run of the built-in section from midnight with the seed; the dialogs
// are those of the program (nobody at the console) until a scripted
// dispatcher takes them.
struct Progon {
    Sim sim;
    RecordingDialogs dialogs;
    bool zagrujen = false;
    explicit Progon(std::uint32_t seed) {
        sim.S.dialogs = &dialogs;
        sim.S.defaultRandom.SetSeed(seed);
        sim.Nastroiki.Avtom_Formir = SFormirovaniem();
        zagrujen = LoadSectionFile(sim, std::string(MOLK_BINARY_DIR) + "/run");
        UstVremya(sim.Clock, 0, 0, 0, 0);
        StartClock(sim);
    }
};

// Each run once per seed, the seed named in every failure.
void PoSeedam(const std::function<void(std::uint32_t)>& progon) {
    const std::vector<std::uint32_t> seeds = Seeds();
    if (seeds.empty()) ADD_FAILURE() << "MOLK_SECTION_SEEDS names no seed";
    for (std::uint32_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        progon(seed);
    }
}

// The steps of a run with the scripted dispatcher, the trains checked
// against the track every `kazhdye` simulated seconds, and the state saved
// then read back by the save file's reader, which must take it; false
// (with the failure added) when a check found a fault.  The run ends after `shagov`
// steps or as soon as `hvatit` says so.
bool SDispetcherom(Sim& sim, testing::Dispetcher& d, long long shagov, int kazhdye,
                   const std::function<bool()>& hvatit = {}) {
    testing::ProverkaVstroennogo proverka(sim);
    for (long long i = 0; i < shagov; ++i) {
        d.Shag();
        if (sim.Clock.Desyat_Sek == 0 && d.sekund % kazhdye == 0) {
            const std::string f = proverka.Proverit();
            if (!f.empty()) {
                ADD_FAILURE() << sim.Clock.Chas << ":" << sim.Clock.Min << "\n" << f;
                return false;
            }
            SohrObraz img;
            const auto sohr = SostavitSohr(sim);
            if (sohr && RazobratSohr(sim, *sohr, img) != RezultatChteniya::Ok) {
                ADD_FAILURE() << sim.Clock.Chas << ":" << sim.Clock.Min << " the save would be refused: " << img.Oshibka;
                return false;
            }
        }
        if (hvatit && hvatit()) break;
    }
    return true;
}

// No fault of the program came up: no error box, no pause, the clock runs.
void BezOshibok(const Sim& sim, const testing::Dispetcher& d) {
    for (const std::string& o : d.Oshibki()) ADD_FAILURE() << o;
    EXPECT_EQ(sim.S.defaultPause.count, 0);
    EXPECT_TRUE(sim.Clock.Running);
}

// Nobody at the console: the program's own services answer every box as
// the null dialogs do.  The terminals put the trains that arrive onto their
// tracks, the automation works Ингуягун, and every other train ends up
// waiting at a signal; no error box comes up and nothing pauses.
void DenBezDispetchera(std::uint32_t seed) {
    Progon p(seed);
    Sim& sim = p.sim;
    ASSERT_TRUE(p.zagrujen);
    for (long long i = 0; i < 24LL * 3600 * 10; ++i) Takt(sim);

    int surgut = 0, nijnevartovsk = 0, ingyagun = 0;
    for (const BoxRequest& b : p.dialogs.shown) {
        EXPECT_FALSE(testing::OshibkaKorobki(b)) << b.caption << ": " << b.text;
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

TEST(SectionDay, NobodyAtTheConsole) { PoSeedam(DenBezDispetchera); }

// The account of one run with the scripted dispatcher.
struct Itog {
    int voshlo = 0, vyshlo = 0, razvernulos = 0, otcepleno = 0;
    int dolshe = 0;        // the longest standstill beyond a required stop, s
    int dolgo = 0;         // trains that stood longer than allowed
    std::string kto_dolshe;
};

Itog Podschet(const testing::Dispetcher& d, int do_sek, int dolshe_nelzya) {
    Itog r;
    for (const auto& p : d.Ushedshie()) {
        if (p.vhod_sek >= do_sek) continue;
        ++r.voshlo;
        r.vyshlo += p.vyshel;
        r.otcepleno += p.otcepen;
        r.razvernulos += p.razvernulsya;
        r.dolgo += p.stoit_max > dolshe_nelzya;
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
void DenSDispetcherom(std::uint32_t seed) {
    Progon p(seed);
    Sim& sim = p.sim;
    testing::Dispetcher d(sim);
    ASSERT_TRUE(p.zagrujen);
    constexpr int kDen = 24 * 3600;
    // The day, and then as long as the day's trains need to leave.
    const bool proshlo = SDispetcherom(sim, d, 34LL * 3600 * 10, 10, [&] {
        if (d.sekund < kDen) return false;
        for (const auto& [t, p] : d.Poezda())
            if (p.vhod_sek < kDen) return false;
        return true;
    });
    ASSERT_TRUE(proshlo);
    for (const auto& [t, p] : d.Poezda())
        EXPECT_GE(p.vhod_sek, kDen) << "train " << t->Nomer << " entered at minute " << p.vhod_sek / 60
                                    << " and is still at section " << t->Sekz_Gol;
    for (const auto& p : d.Ushedshie()) {
        if (p.vhod_sek >= kDen) continue;
        EXPECT_TRUE(p.vyshel || p.otcepen) << p.nomer;
        EXPECT_LE(p.stoit_max, DolsheNelzya(seed)) << "train " << p.nomer_seichas << " stood " << p.stoit_max << " s at section "
                                     << p.stoit_max_sekz;
    }
    BezOshibok(sim, d);

    const Itog r = Podschet(d, kDen, DolsheNelzya(seed));
    EXPECT_GE(r.voshlo, 12);
    EXPECT_EQ(r.vyshlo + r.otcepleno, r.voshlo);
    EXPECT_GE(r.otcepleno, 1) << "the freight train that ends at Лангепас";
    EXPECT_GE(r.razvernulos, 2) << "the turnarounds at Сургут and Нижневартовск-I and Н-Вартовск II";
    std::cout << "[ day, seed " << seed << " ] trains entered " << r.voshlo << ", left at an exit " << r.vyshlo
              << " (turned round " << r.razvernulos << "), uncoupled at their destination " << r.otcepleno
              << "; longest wait " << r.dolshe << " s (" << r.kto_dolshe << "); run ended at " << d.sekund / 3600
              << " h " << d.sekund / 60 % 60 << " min; " << d.komand << " routes, " << d.zadanii << " tasks, "
              << d.razreshenii << " permissions, " << d.otmen << " cancellations\n";
}

TEST(SectionDay, WithTheScriptedDispatcher) { PoSeedam(DenSDispetcherom); }

// Free station tracks of a station.
int Svobodnyh(const Sim& sim, int st) {
    const DataFile& f = sim.M.Data;
    int n = 0;
    for (std::size_t r = f.Start(Block::Data_Put); r < f.ValueCount && f.W(r) != 0xFFFF; r += 7)
        if (f.W(r + 3) == st && f.W(r + 5) != 6 && sim.M.Sekziya.GetItem(f.W(r)).Sost == 0) ++n;
    return n;
}

// Free tracks of a station for trains (categories 1 to 4).
int SvobodnyhDlyaPoezdov(const Sim& sim, int st) {
    const DataFile& f = sim.M.Data;
    int n = 0;
    for (std::size_t r = f.Start(Block::Data_Put); r < f.ValueCount && f.W(r) != 0xFFFF; r += 7)
        if (f.W(r + 3) == st && f.W(r + 5) >= 1 && f.W(r + 5) <= 4 && sim.M.Sekziya.GetItem(f.W(r)).Sost == 0) ++n;
    return n;
}

// Three days (or MOLK_SECTION_DAYS) with the scripted dispatcher: Мегион
// and Лангепас never fill up, and Лангепас's shunting engine goes through
// its whole cycle each day (off the cars onto 112, turned round, onto a
// free track of the station) and takes the cars back out as a train.  Each
// day's trains leaving the section and the fewest free train tracks of
// Лангепас are printed.
void TriDnya(std::uint32_t seed) {
    Progon p(seed);
    Sim& sim = p.sim;
    testing::Dispetcher d(sim);
    ASSERT_TRUE(p.zagrujen);
    const int dney = Dney();
    std::map<const TRec_Poezd*, int> cikl;  // engine -> 1 on 112, 2 turned there, 3 standing on a track of Лангепас
    int polnyh = 0;                         // cycles done
    std::set<std::pair<const TRec_Poezd*, int>> vyvezeno;  // trains formed at Лангепас of the cars
    int min_megion = 99, min_langepas = 99;
    std::vector<int> dnem_langepas(static_cast<std::size_t>(dney), 99);
    const bool proshlo = SDispetcherom(sim, d, dney * 24LL * 3600 * 10, 600, [&] {
        if (sim.Clock.Desyat_Sek != 0) return false;
        std::set<const TRec_Poezd*> est;
        for (std::size_t k = 0; k < sim.M.Poezd.Count(); ++k) {
            const TRec_Poezd& t = sim.M.Poezd.GetItem(static_cast<long long>(k));
            if (t.Vid == 1 && t.St_Otpr == 5) vyvezeno.insert({&t, t.Nomer});
            if (t.Vid != 5 || t.Dlina != 360) continue;
            est.insert(&t);
            int& c = cikl[&t];
            if (c == 0 && t.Sekz_Gol == 112 && t.Napr == 0) c = 1;
            if (c == 1 && t.Sekz_Gol == 112 && t.Napr == 1) c = 2;
            if (c == 2 && t.Skor == 0 && t.Stoyanka > 60 && Stanz_Put_Sekz(sim, t.Sekz_Gol, 1) == 5) {
                c = 3;
                ++polnyh;
            }
        }
        // An engine that has coupled onto its cars is gone; its record's
        // place may be taken by a new one.
        for (auto it = cikl.begin(); it != cikl.end();) it = est.count(it->first) ? std::next(it) : cikl.erase(it);
        if (d.sekund % 600 == 0) {
            min_megion = std::min(min_megion, Svobodnyh(sim, 3));
            min_langepas = std::min(min_langepas, Svobodnyh(sim, 5));
            int& den = dnem_langepas[static_cast<std::size_t>(std::min(dney - 1, d.sekund / 86400))];
            den = std::min(den, SvobodnyhDlyaPoezdov(sim, 5));
        }
        return false;
    });
    ASSERT_TRUE(proshlo);
    EXPECT_GE(polnyh, dney) << "one engine a day goes through its cycle";
    EXPECT_GE(static_cast<int>(vyvezeno.size()), dney) << "the cars taken out as a train each day";
    int vagonov = 0;
    for (std::size_t k = 0; k < sim.M.Poezd.Count(); ++k) vagonov += sim.M.Poezd.GetItem(static_cast<long long>(k)).Vid == 6;
    EXPECT_LE(vagonov, 1) << "cars left standing";
    EXPECT_GE(min_megion, 1) << "Мегион filled up";
    EXPECT_GE(min_langepas, 1) << "Лангепас filled up";
    BezOshibok(sim, d);
    const Itog r = Podschet(d, dney * 24 * 3600, DolsheNelzya(seed));
    EXPECT_EQ(r.dolgo, 0) << "trains that stood too long; the longest " << r.dolshe << " s, "
                          << r.kto_dolshe;
    std::vector<int> vyshlo(static_cast<std::size_t>(dney), 0);
    for (const auto& u : d.Ushedshie())
        if (u.vyshel && u.vyhod_sek >= 0 && u.vyhod_sek < dney * 86400) ++vyshlo[static_cast<std::size_t>(u.vyhod_sek / 86400)];
    std::cout << "[ " << dney << " days, seed " << seed << " ] trains entered " << r.voshlo << ", left " << r.vyshlo
              << ", uncoupled " << r.otcepleno << "; engine cycles " << polnyh << ", trains of the cars "
              << vyvezeno.size() << "; fewest free tracks: Мегион "
              << min_megion << ", Лангепас " << min_langepas << "; longest wait " << r.dolshe << " s ("
              << r.kto_dolshe << ")\n  by day, trains leaving the section:";
    for (int v : vyshlo) std::cout << " " << v;
    std::cout << "\n  by day, fewest free train tracks at Лангепас:";
    for (int v : dnem_langepas) std::cout << " " << v;
    std::cout << "\n";
}

TEST(SectionDay, ThreeDaysWithTheScriptedDispatcher) { PoSeedam(TriDnya); }

}  // namespace
}  // namespace railway
