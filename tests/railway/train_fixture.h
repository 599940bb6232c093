#pragma once
// Trains on a loaded section for the tests of the train step: a train put
// on the line the way formation puts one, a recorder of what the step hands
// to the train graphs, and a checker of the state the step must keep
// consistent (sections, lengths, positions).
#include "railway/state/sim.h"
#include "railway/state/train_graphs.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace railway::testing {

// A random source that always draws the same value (capped to the range).
class FixedRandom final : public IRandom {
public:
    explicit FixedRandom(int v) : value(v) {}
    int value;
    int Random(int n) override {
        if (n <= 0) return 0;
        return value < n ? value : n - 1;
    }
};

struct NovyiPoezd {
    int vid = 2;           // 1..5
    int napr = 1;
    int nomer = 601;
    int sostav = 8;        // cars (freight: cars; passenger and suburban: cars; others ignored)
    int sekz = 0;          // entry section
    int do_konca = -1;     // head's distance to the section end; -1 = drawn as formation draws it
    int skor = 0;          // entering speed, dm/s
    std::int32_t polog = 0;
    int st_otpr = 0, st_nazn = 0;
    int ves = -1;          // -1 = as formation weighs it
};

// A record placed by hand: kind, direction, head and tail sections with
// their distances to the section ends, length and speed.
struct Mesto {
    int vid = 2, napr = 1, gol = 0, do_gol = 0, hv = 0, do_hv = 0, dlina = 0, skor = 0;
};

// Appends a record placed by hand with the usual driver parameters and
// occupies its sections from head to tail (at most 20 of them).
TRec_Poezd& PostavitRuchnoi(Sim& sim, const Mesto& m, int nomer = 601);

// Appends a train to the list as formation puts one on the line: length and
// weight by its kind, its position in the entry section, speed band, driver
// parameters and dynamics, and occupies the entry section.
TRec_Poezd& PostavitPoezd(Sim& sim, const NovyiPoezd& n);

// What the step handed to the train graphs.
class ZapisGrafikov final : public ITrainGraphs {
public:
    struct Tochka {
        int band;
        const TRec_Poezd* t;
        int sekz, skor, lim, z;
    };
    std::vector<Tochka> tochki;
    std::vector<std::pair<int, const TRec_Poezd*>> info;
    std::vector<const TRec_Poezd*> ubrano;
    std::vector<int> ubrano_vid;  // the kind of each removed band's train at the time
    int dobavleno = 0;
    int arhiv = 0;
    std::vector<int> pust;
    int nitki = 0;

    void ArhivGID() override { ++arhiv; }
    void RisPustGID(int mode) override { pust.push_back(mode); }
    void Dob_setki_poezda() override { ++dobavleno; }
    void Ubr_setku_poezda(const TRec_Poezd& t) override {
        ubrano.push_back(&t);
        ubrano_vid.push_back(t.Vid);
    }
    void TochkiSkorosti(int band, const TRec_Poezd& t, int lim, int z) override {
        tochki.push_back({band, &t, t.Sekz_Gol, t.Skor, lim, z});
    }
    void InfoStroka(int band, const TRec_Poezd& t) override { info.push_back({band, &t}); }
    void Ris_Nit_GID(TRec_Poezd&, int, int, int) override { ++nitki; }
};

// The consistency of the trains with the track, checked after every step:
// - every record of kinds 1-6 reaches from its head back to its tail along
//   the track within the length of the train, head and tail within their
//   sections;
// - every section under a record is occupied, and every occupied section
//   lies under one;
// - under a train of kinds 1-4 the sections carry its direction, except
//   where a shunting movement shares them;
// - a record's head position moves with its head along the line: with the
//   line coordinate of the head (growing in direction 1), position +
//   coordinate is the record's own constant (given for each record in
//   `konst`, filled on first sight);
// - every head stands on the line checked, and the chain given follows
//   the track in direction 1 without a gap.
// Returns the faults found, empty when none.
class ProverkaSostoyaniya {
public:
    // The line as the chain of its sections in direction 1, with the
    // switches where the test keeps them.
    ProverkaSostoyaniya(Sim& sim, const std::vector<int>& cep);
    std::string Proverit();
    // Line coordinate (dm, growing in direction 1) of a point d dm before the
    // end of section s in direction napr.
    long long Koord(int s, int d, int napr) const;

private:
    Sim& sim_;
    std::map<int, long long> nach_;  // section -> coordinate of its start in direction 1
    std::map<const TRec_Poezd*, long long> konst_;
    std::string oshibka_cepi_;  // gaps in the chain given, reported by every check
};

}  // namespace railway::testing
