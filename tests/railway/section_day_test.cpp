// Whole days on the built-in section (build/run/data.dat), headless from
// midnight with the settings the program starts with (random formation of
// extra freight trains on), the steps driven as the console's timer drives
// them and going on under every dispatcher's box for the seconds it is
// read: with nobody at the console, and with the scripted dispatcher, for a
// day and for several days.
//
// Each run is made with seed 1 of the random generator.  By hand:
// MOLK_SECTION_SEEDS runs them with other seeds instead ("2-21" or
// "3,7,11"); MOLK_SECTION_DAYS sets the days of the runs of several days
// (3 unless given); MOLK_SECTION_FORMIR=0 switches random formation off.
#include "railway/trains/dynamics.h"
#include "railway/load.h"
#include "railway/timetable/plan.h"
#include "railway/savefile/save.h"
#include "railway/state/sim.h"
#include "railway/step.h"
#include "railway/section/topology.h"

#include "builtin_fixture.h"
#include "scripted_dispatcher.h"
#include "section_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace railway {
namespace {

// The seeds of the runs: 1, or those MOLK_SECTION_SEEDS names.
std::vector<std::uint32_t> Seeds() { return testing::SeedsIzOkrujeniya("MOLK_SECTION_SEEDS"); }

// The days of the runs of several days: 3, or MOLK_SECTION_DAYS.
int Dnei() {
    const char* e = std::getenv("MOLK_SECTION_DAYS");
    return e && *e ? std::max(1, std::atoi(e)) : 3;
}

// Random formation as the program starts, unless MOLK_SECTION_FORMIR=0.
bool SFormirovaniem() {
    const char* e = std::getenv("MOLK_SECTION_FORMIR");
    return !(e && std::string(e) == "0");
}

// The settings the program starts with, random formation switched off by
// MOLK_SECTION_FORMIR=0.
NastroikiPodhoda Nastroiki() {
    NastroikiPodhoda n = kNastroikiProgrammy;
    if (!SFormirovaniem()) n.Avtom_Formir = false;
    return n;
}

// The longest a train may stand beyond its required stop.  A train may wait
// for two trains in turn to cross the 68 km single-track stretch between
// Ульт-Ягун and Чумпас, close to an hour each; a train that stands for three
// hours is stuck.
constexpr int kDolsheNelzya = 3 * 3600;

// A run of the built-in section from midnight with the seed and the
// program's settings; the scripted dispatcher at the console, or nobody.
struct Progon {
    Sim sim;
    std::unique_ptr<testing::Dispetcher> d;
    bool zagrujen = false;
    Progon(std::uint32_t seed, bool za_pultom) {
        testing::Dispetcher::Rejim r;
        r.za_pultom = za_pultom;
        r.seed = seed;
        d = std::make_unique<testing::Dispetcher>(sim, r);
        sim.S.defaultRandom.SetSeed(seed);
        sim.Nastroiki = Nastroiki();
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

// Where the trains stand that have waited longest beyond their stops: the
// first few, with their section, station and track, and their report state.
std::string KtoStoit(Sim& sim, const testing::Dispetcher& d) {
    std::vector<std::pair<int, const TRec_Poezd*>> v;
    for (const auto& [t, p] : d.Poezda())
        if (p.stoit >= 1800) v.emplace_back(p.stoit, t);
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::ostringstream out;
    for (std::size_t i = 0; i < v.size() && i < 8; ++i) {
        const TRec_Poezd& t = *v[i].second;
        out << "  " << t.Nomer << " stands " << v[i].first / 60 << " min at section " << t.Sekz_Gol << " (station "
            << Stanz_Put_Sekz(sim, t.Sekz_Gol, 1) << ", track " << Stanz_Put_Sekz(sim, t.Sekz_Gol, 0) << "), direction "
            << int{t.Napr} << ", bound for " << int{t.St_Nazn} << ", report state " << int{t.Dokl_Vid} << " in "
            << int{t.Dokl_Taimer} << " s\n";
    }
    return out.str();
}

// The steps of a run, the trains checked against the track every `kazhdye`
// simulated seconds, and the state saved then read back by the save file's
// reader, which must take it; false (with the failure added) when a check
// found a fault.  The run ends after `sekund` simulated seconds or as soon
// as `hvatit` says so.
bool Progonyat(Sim& sim, testing::Dispetcher& d, int sekund, int kazhdye, const std::function<bool()>& hvatit = {}) {
    testing::ProverkaVstroennogo proverka(sim);
    int provereno = 0;
    while (d.sekund < sekund) {
        d.Shag();
        if (d.sekund / kazhdye != provereno) {
            provereno = d.sekund / kazhdye;
            const std::string f = proverka.Proverit();
            if (!f.empty()) {
                ADD_FAILURE() << "day " << d.sekund / 86400 + 1 << ", " << sim.Clock.Chas << ":" << sim.Clock.Min << "\n"
                              << f;
                return false;
            }
            SohrObraz img;
            const auto sohr = SostavitSohr(sim);
            if (sohr && RazobratSohr(sim, *sohr, img) != RezultatChteniya::Ok) {
                ADD_FAILURE() << "day " << d.sekund / 86400 + 1 << ", " << sim.Clock.Chas << ":" << sim.Clock.Min
                              << " the save would be refused: " << img.Oshibka;
                return false;
            }
        }
        if (hvatit && hvatit()) break;
    }
    return true;
}

// No fault of the program came up: no error box, no pause.
void BezOshibok(const Sim& sim, const testing::Dispetcher& d) {
    for (const std::string& o : d.Oshibki()) ADD_FAILURE() << o;
    EXPECT_EQ(sim.S.defaultPause.count, 0);
}

// The account of the first `dnei` days of a run, a line a day: trains
// entered, left at an exit and uncoupled; on the line at midnight, of them
// standing an hour or more beyond their stops; the day's longest such
// standstill (min); the fewest free tracks of each staffed station; the
// most trains in each approach queue and in all; the boxes and error boxes.
std::string PoDnyam(const testing::Dispetcher& d, int dnei) {
    std::ostringstream out;
    out << "  day  in out unc | line 1h+ | wait min | free tracks";
    for (int st : testing::Dispetcher::kShtatnye) out << std::setw(3) << st;
    out << " | queued";
    for (std::size_t q = 0; q < testing::Dispetcher::kOcheredei; ++q) out << std::setw(3) << q;
    out << " all | boxes errors\n";
    const auto& dni = d.PoSutkam();
    for (std::size_t i = 0; i < dni.size() && i < static_cast<std::size_t>(dnei); ++i) {
        const testing::Dispetcher::Sutki& s = dni[i];
        out << "  " << std::setw(3) << i + 1 << std::setw(4) << s.voshlo << std::setw(4) << s.vyshlo << std::setw(4)
            << s.otcepleno << " | " << std::setw(4) << s.na_linii << std::setw(4) << s.stoyat << " | " << std::setw(8)
            << s.stoit_max / 60 << " |            ";
        for (int f : s.svobodno_min) out << std::setw(3) << f;
        out << " |       ";
        for (int q : s.ochered_max) out << std::setw(3) << q;
        out << std::setw(4) << s.v_ocheredyah_max << " | " << std::setw(5) << s.korobok << std::setw(7) << s.oshibok
            << "\n";
    }
    return out.str();
}

// Nobody at the console: the boxes are answered as they come, after the
// seconds they stay open.  The terminals put the trains that arrive onto
// their tracks, the automation works Ингуягун, and every other train ends
// up waiting at a signal; no error box comes up and nothing pauses.
void DenBezDispetchera(std::uint32_t seed) {
    Progon pr(seed, false);
    Sim& sim = pr.sim;
    testing::Dispetcher& d = *pr.d;
    ASSERT_TRUE(pr.zagrujen);
    ASSERT_TRUE(Progonyat(sim, d, 24 * 3600, 60));

    int surgut = 0, nijnevartovsk = 0, ingyagun = 0;
    for (const BoxRequest& b : d.korobki) {
        surgut += b.text.find("на I-м пути по Сургуту, принимаю") != std::string::npos;
        nijnevartovsk += b.text.find("по Нижневартовску-I выставляю") != std::string::npos;
        ingyagun += b.text.find("На подходе к Ингуягуну") != std::string::npos;
    }
    BezOshibok(sim, d);
    EXPECT_GE(surgut, 2) << "Сургут takes the trains arriving over 312";
    EXPECT_GE(nijnevartovsk, 5) << "Нижневартовск-I puts out the trains from its dead ends";
    EXPECT_GE(ingyagun, 1) << "the branch train is asked about at Ингуягун";
    EXPECT_GT(d.pod_korobkami, 0) << "steps ran under the boxes";

    // The trains that came in four hours or more before midnight have come
    // to a closed signal.
    int na_putyah = 0;
    for (const auto& [t, p] : d.Poezda()) {
        const int st = Stanz_Put_Sekz(sim, t->Sekz_Gol, 1);
        na_putyah += st == 1 || st == 12;
        if (p.vhod_sek > 20 * 3600) continue;
        const std::string kto = "train " + std::to_string(t->Nomer) + " at " + std::to_string(t->Sekz_Gol);
        EXPECT_EQ(t->Skor, 0) << kto;
        EXPECT_EQ(Vich_Svob_Blok(sim, *t, t->Sekz_Gol), 0) << kto << " is not waiting at a closed signal";
    }
    EXPECT_GE(na_putyah, 6) << "trains taken onto the terminals' tracks";
}

TEST(SectionDay, NobodyAtTheConsole) { PoSeedam(DenBezDispetchera); }

// The trains queued at the section's edges: the approach of Сургут fills
// once its tracks do (nobody sends its even trains on), and random
// formation keeps its extra trains while a queue's first train is held at
// the entry, so that the queues stop growing: they hold no more than the
// plan's trains for them and the extra trains formed before their entries
// were held up, 26 to 36 in all over 30 days of ten seeds.
constexpr int kVOcheredyahNeBolee = 45;

// Days with nobody at the console (three, or MOLK_SECTION_DAYS): the
// section fills and stands, and no error box comes up but the jam alert of
// an approach that has really jammed; after the second day the queues grow
// by a few trains at most (the extra trains formed before the entries were
// held up still come, about nine a day did before) and hold at most
// kVOcheredyahNeBolee trains in all, so that the state keeps fitting the
// save file.
void DniBezDispetchera(std::uint32_t seed) {
    const int dnei = Dnei();
    Progon pr(seed, false);
    Sim& sim = pr.sim;
    testing::Dispetcher& d = *pr.d;
    ASSERT_TRUE(pr.zagrujen);
    ASSERT_TRUE(Progonyat(sim, d, dnei * 86400, 600));
    std::cout << "[ " << dnei << " days, nobody at the console, seed " << seed << " ]\n" << PoDnyam(d, dnei);
    int zatorov = 0;
    for (const BoxRequest& b : d.korobki) {
        const bool zator = b.text.rfind("Затор на подходе к ст.(р-зд.) ", 0) == 0;
        zatorov += zator;
        EXPECT_TRUE(zator || !testing::OshibkaKorobki(b)) << b.caption << ": " << b.text;
    }
    const auto& s = d.PoSutkam();
    ASSERT_GE(s.size(), static_cast<std::size_t>(dnei));
    int bylo = 0;
    for (int i = 0; i < dnei; ++i) {
        EXPECT_LE(s[i].v_ocheredyah_max, kVOcheredyahNeBolee) << "day " << i + 1;
        if (i >= 2) {
            EXPECT_LE(s[i].v_ocheredyah_max, bylo + 6) << "day " << i + 1 << ": the queues grow";
        }
        bylo = std::max(bylo, s[i].v_ocheredyah_max);
        if (zatorov == 0) {
            EXPECT_LE(s[i].zator_max, 10) << "day " << i + 1;
        }
    }
    std::cout << "  jam alerts " << zatorov << "\n";
}

TEST(SectionDays, NobodyAtTheConsole) { PoSeedam(DniBezDispetchera); }

// The account of one run with the scripted dispatcher.
struct Itog {
    int voshlo = 0, vyshlo = 0, razvernulos = 0, otcepleno = 0;
    int dolshe = 0;        // the longest standstill beyond a required stop, s
    int dolgo = 0;         // trains that stood longer than allowed
    std::string kto_dolshe;
};

Itog Podschet(const testing::Dispetcher& d, int do_sek) {
    Itog r;
    auto uchest = [&](const testing::Dispetcher::Poezd& p) {
        r.dolgo += p.stoit_max > kDolsheNelzya;
        if (p.stoit_max > r.dolshe) {
            r.dolshe = p.stoit_max;
            r.kto_dolshe = std::to_string(p.nomer_seichas) + " at section " + std::to_string(p.stoit_max_sekz);
        }
    };
    for (const auto& p : d.Ushedshie()) {
        if (p.vhod_sek >= do_sek) continue;
        ++r.voshlo;
        r.vyshlo += p.vyshel;
        r.otcepleno += p.otcepen;
        r.razvernulos += p.razvernulsya;
        uchest(p);
    }
    for (const auto& [t, p] : d.Poezda()) {
        if (p.vhod_sek >= do_sek) continue;
        ++r.voshlo;
        uchest(p);
    }
    return r;
}

// The day with the scripted dispatcher: every train that enters in the
// day leaves at an exit (some after turning round at a terminal) or ends
// its run uncoupled at its destination, none stands still for more than
// three hours beyond its required stop, the trains and sections stay
// consistent, and no error box comes up.
void DenSDispetcherom(std::uint32_t seed) {
    Progon pr(seed, true);
    Sim& sim = pr.sim;
    testing::Dispetcher& d = *pr.d;
    ASSERT_TRUE(pr.zagrujen);
    constexpr int kDen = 24 * 3600;
    // The day, and then as long as the day's trains need to leave.
    const bool proshlo = Progonyat(sim, d, kDen + 10 * 3600, 10, [&] {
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
        EXPECT_LE(p.stoit_max, kDolsheNelzya) << "train " << p.nomer_seichas << " stood " << p.stoit_max
                                              << " s at section " << p.stoit_max_sekz;
    }
    BezOshibok(sim, d);
    EXPECT_GT(d.pod_korobkami, 0) << "steps ran under the boxes";

    const Itog r = Podschet(d, kDen);
    EXPECT_GE(r.voshlo, 12);
    if (SFormirovaniem()) {
        // Random formation's extra freight trains came in too: numbers of no
        // plan row.
        EXPECT_TRUE(sim.Nastroiki.Avtom_Formir) << "the day runs with the program's settings";
        std::set<int> plan;
        PlanWalker w(sim.M.Data);
        TRec_Data_Plan_Form row;
        while (w.Next(row) == PlanShag::Zapis) plan.insert(row.Nomer);
        int lishnih = 0;
        for (const auto& p : d.Ushedshie()) lishnih += p.vhod_sek < kDen && !plan.count(p.nomer);
        for (const auto& [t, p] : d.Poezda()) lishnih += p.vhod_sek < kDen && !plan.count(p.nomer);
        EXPECT_GE(lishnih, 1) << "no extra train of random formation";
    }
    EXPECT_EQ(r.vyshlo + r.otcepleno, r.voshlo);
    EXPECT_GE(r.otcepleno, 1) << "the freight train that ends at Лангепас";
    EXPECT_GE(r.razvernulos, 2) << "the turnarounds at Сургут and Нижневартовск-I and Н-Вартовск II";
    std::cout << "[ day, seed " << seed << " ] trains entered " << r.voshlo << ", left at an exit " << r.vyshlo
              << " (turned round " << r.razvernulos << "), uncoupled at their destination " << r.otcepleno
              << "; longest wait " << r.dolshe << " s (" << r.kto_dolshe << "); run ended at " << d.sekund / 3600
              << " h " << d.sekund / 60 % 60 << " min; " << d.komand << " routes, " << d.zadanii << " tasks, "
              << d.razreshenii << " permissions, " << d.otmen << " cancellations; " << d.pod_korobkami / 10
              << " s under boxes\n";
}

TEST(SectionDay, WithTheScriptedDispatcher) { PoSeedam(DenSDispetcherom); }

// Days with the scripted dispatcher (three, or MOLK_SECTION_DAYS): the
// section lives.  Every whole day after the first, trains leave the
// section at no less than half the run's daily mean; no train stands three
// hours beyond its required stop; Мегион and Лангепас never fill up;
// Лангепас's shunting engine goes through its whole cycle each day (off the
// cars onto 112, turned round, onto a free track of the station) and takes
// the cars back out as a train; the trains and sections stay consistent and
// no error box comes up.
void DniSDispetcherom(std::uint32_t seed) {
    const int dnei = Dnei();
    Progon pr(seed, true);
    Sim& sim = pr.sim;
    testing::Dispetcher& d = *pr.d;
    ASSERT_TRUE(pr.zagrujen);
    std::map<const TRec_Poezd*, int> cikl;  // engine -> 1 on 112, 2 turned there, 3 standing on a track of Лангепас
    int polnyh = 0;                         // cycles done
    std::set<std::pair<const TRec_Poezd*, int>> vyvezeno;  // trains formed at Лангепас of the cars
    std::string zastryal;                   // where the trains stood when the first stood too long
    const bool proshlo = Progonyat(sim, d, dnei * 86400, 60, [&] {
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
        if (zastryal.empty())
            for (const auto& [t, p] : d.Poezda())
                if (p.stoit > kDolsheNelzya) {
                    zastryal = "day " + std::to_string(d.sekund / 86400 + 1) + ", " + std::to_string(sim.Clock.Chas) +
                               ":" + std::to_string(sim.Clock.Min) + "\n" + KtoStoit(sim, d);
                    break;
                }
        return false;
    });
    const std::string dni = PoDnyam(d, dnei);
    std::cout << "[ " << dnei << " days, seed " << seed << " ]\n" << dni;
    ASSERT_TRUE(proshlo);
    EXPECT_GE(polnyh, dnei) << "one engine a day goes through its cycle";
    // Each day's cars, but for a day's that may still wait for their engine
    // at the end of a long run.
    EXPECT_GE(static_cast<int>(vyvezeno.size()), dnei - dnei / 10) << "the cars taken out as a train each day";
    int vagonov = 0;
    for (std::size_t k = 0; k < sim.M.Poezd.Count(); ++k) vagonov += sim.M.Poezd.GetItem(static_cast<long long>(k)).Vid == 6;
    EXPECT_LE(vagonov, 1) << "cars left standing";
    BezOshibok(sim, d);
    const Itog r = Podschet(d, dnei * 86400);
    EXPECT_EQ(r.dolgo, 0) << "trains that stood too long; the longest " << r.dolshe << " s, " << r.kto_dolshe
                          << "; the first stood too long on " << zastryal;

    // The days run in whole; a box open at the end may have begun another.
    const std::vector<testing::Dispetcher::Sutki> s(d.PoSutkam().begin(),
                                                    d.PoSutkam().begin() + std::min<std::ptrdiff_t>(
                                                        dnei, static_cast<std::ptrdiff_t>(d.PoSutkam().size())));
    int vsego = 0;
    for (std::size_t i = 1; i < s.size(); ++i) vsego += s[i].vyshlo;
    const double srednee = s.size() > 1 ? static_cast<double>(vsego) / static_cast<double>(s.size() - 1) : 0;
    ASSERT_EQ(s.size(), static_cast<std::size_t>(dnei));
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_GE(s[i].svobodno_min[1], 1) << "Мегион filled up on day " << i + 1;
        EXPECT_GE(s[i].svobodno_min[2], 1) << "Лангепас filled up on day " << i + 1;
        if (i > 0) {
            EXPECT_GE(s[i].vyshlo, srednee / 2) << "day " << i + 1 << ": fewer trains left the section";
        }
    }
    std::cout << "  trains entered " << r.voshlo << ", left " << r.vyshlo << ", uncoupled " << r.otcepleno
              << "; engine cycles " << polnyh << "; longest wait " << r.dolshe << " s (" << r.kto_dolshe << ")\n";
}

TEST(SectionDays, WithTheScriptedDispatcher) { PoSeedam(DniSDispetcherom); }

}  // namespace
}  // namespace railway
