#pragma once
// The busy line of the benchmarks: the small test section with a long ring
// of block sections added (160 sections without signals, some limited to
// 60 km/h) and 48 trains of kinds 1 to 4 running round it behind one
// another.  One ring has sections of 1 to 2 km only; the other has short
// sections of 400 m between the long ones.
#include "railway/trains/dynamics.h"
#include "railway/interlocking/indication.h"
#include "railway/load.h"
#include "railway/state/sim.h"
#include "test_section.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace busy {

using railway::Sim;
using railway::TRec_Poezd;

constexpr int kPervaya = 21;   // first section of the ring
constexpr int kKolco = 160;    // sections of the ring
constexpr int kPoezda = 48;
constexpr int kDlinyDlinnye[] = {1500, 1200, 2000, 1400, 1800, 1000};  // metres, in turn
constexpr int kDlinySKorotkimi[] = {1500, 400, 1200, 400, 400, 2000, 1400, 400, 1800, 400, 400, 1000};

struct Kolco {
    const int* dliny;
    int n;
    int Dlina(int i) const { return dliny[i % n]; }
};
constexpr Kolco kKolca[] = {{kDlinyDlinnye, 6}, {kDlinySKorotkimi, 12}};

// The test section's text with the ring's sections added; with
// ogranicheniya every twelfth of them is limited to 60 km/h.
inline std::string TekstSKolcom(const Kolco& k, bool ogranicheniya = true) {
    std::string text = railway::testing::kTestSectionText;
    const std::string header = "2, 3, 5, 21, 0, 10";
    const std::size_t h = text.find(header);
    if (h == std::string::npos) throw std::runtime_error("test section header not found");
    text.replace(h, header.size(), "2, 3, 5, " + std::to_string(kPervaya + kKolco) + ", 0, 10");
    std::string ring;
    for (int i = 0; i < kKolco; ++i) {
        const int prev = kPervaya + (i + kKolco - 1) % kKolco;
        const int next = kPervaya + (i + 1) % kKolco;
        const int speed = (ogranicheniya && i % 12 == 4) ? 60 : 100;  // a section of 60 km/h now and then
        ring += "0, " + std::to_string(prev) + ", 0, 0, " + std::to_string(next) + ", 0, " +
                std::to_string(k.Dlina(i)) + ", 0, 0, 0, " + std::to_string(speed) + ", 80, 0\n";
    }
    const std::size_t at = text.find("\n[Data_Ost_Lok]");
    if (at == std::string::npos) throw std::runtime_error("[Data_Ost_Lok] not found");
    text.insert(at + 1, ring + "\n");
    return text;
}

// Trains as formation puts them on the line, one in every few sections of
// 1 km or more (but none on a ring section for which propustit is true),
// all running in direction 1, their consist kinds in turn.
inline void PostavitPoezda(Sim& sim, const Kolco& k, bool (*propustit)(int) = nullptr) {
    int placed = 0;
    for (int i = 0, next = 0; i < kKolco && placed < kPoezda; ++i) {
        if (k.Dlina(i) < 1000 || i < next || (propustit && propustit(i))) continue;
        next = i + 3;
        const int vid = 1 + placed % 4;
        auto t = std::make_unique<TRec_Poezd>();
        t->Vid = static_cast<std::uint8_t>(vid);
        t->Napr = 1;
        t->Tip = static_cast<std::uint8_t>(placed % 12);
        t->Dlina = vid == 1 ? 140 * 60 : vid == 2 ? 250 * 12 + 180 : vid == 3 ? 250 * 8 + 180 : 360;
        t->Ves = static_cast<std::uint8_t>(vid == 1 ? 40 : vid == 2 ? 8 : vid == 3 ? 5 : 0);
        t->Nomer = static_cast<std::uint16_t>(vid == 1 ? 2001 + 2 * placed : vid == 2 ? 601 + 2 * placed
                                                         : vid == 3 ? 6001 + 2 * placed : 4001 + 2 * placed);
        const unsigned s = static_cast<unsigned>(kPervaya + i);
        t->Sekz_Gol = t->Sekz_Hv = static_cast<std::uint16_t>(s);
        t->Do_Konca_Gol = 100;
        t->Do_Konca_Hv = static_cast<std::uint16_t>(100 + t->Dlina);
        t->Skor_Max = 222;
        t->Polog = 2000000000 - 1000000 * placed;  // far from every stopping mark
        t->Zapas_Par = static_cast<std::uint8_t>(sim.Random(18) + 5);
        t->Ogr_Par = t->Zapas_Par;
        t->Zaderjka = static_cast<std::uint8_t>(sim.Random(20) + 10);
        t->Faza = static_cast<std::uint8_t>(placed % 10);
        railway::Ust_Dinamiku(*t, 2, *sim.S.random);
        sim.M.Poezd.Add(std::move(t));
        railway::UstSostSekz(sim, static_cast<int>(s), railway::kSekzZanNechet);
        ++placed;
    }
    if (placed < kPoezda) throw std::runtime_error("the ring holds too few trains");
}

}  // namespace busy
