#pragma once
// The built-in section (data set 1) as the build makes it, build/run/data.dat,
// loaded into a simulation of a test's own, and the small pieces its tests
// share: a dialog sink that can change the line while its box is open,
// trains placed by hand on its sections, throat tasks given by hand.
#include "railway/traffic/formation.h"
#include "railway/common/services.h"
#include "railway/state/sim.h"

#include "train_fixture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace railway::testing {

// The bytes of build/run/data.dat, read once; empty when the file is missing.
const std::string& BuiltinSectionBytes();

// Loads the built-in section into sim; true when it loaded without a data error.
bool LoadBuiltinSection(Sim& sim);

// Every box is recorded and answered with `otvet`; `pod_korobkoi`, when
// set, runs while the box is open, as steps run under a dispatcher's box.
class Korobki final : public IDialogs {
public:
    std::vector<BoxRequest> shown;
    bool otvet = true;
    std::function<void()> pod_korobkoi;
    bool Show(const BoxRequest& b) override {
        shown.push_back(b);
        if (pod_korobkoi) pod_korobkoi();
        return otvet;
    }
};

// Steps run while a box is open, as the program runs them while the
// dispatcher reads: `desyatye` tenths of a second inside the box (for a
// Korobki's pod_korobkoi), none inside a box that one of those steps opens.
std::function<void()> ShagiPodKorobkoi(Sim& sim, int desyatye);

// Formation without the station automation: nobody sets the branch switch
// before a train entering the branch moving, so the queue puts its trains
// there standing, before the signal, as it does when the passing loop is
// jammed; trains that would need the automation stand where they are.
class BezAvtomatiki final : public IFormirovanie {
public:
    bool Prov_Zator_Ingu(Sim&, int) override { return false; }
};

// The seeds a long run takes from the environment variable `peremennaya`,
// by hand: "2-21" or "3,7,11"; {1} when it is not set.
std::vector<std::uint32_t> SeedsIzOkrujeniya(const char* peremennaya);

// A box that tells of a fault of the program: an error box or the
// platform's standard error dialog.
bool OshibkaKorobki(const BoxRequest& b);

// A train placed by hand, its head 100 dm before the end of section gol and
// its tail 900 dm before the end of hv: 800 dm long on one section, 2000 dm
// over two.
TRec_Poezd& PoezdNaSekciyah(Sim& sim, int gol, int hv, int napr, int nomer, int vid = 1, int st_nazn = 1,
                            int skor = 0);

// Throat slot i given the task of track put and parity chetnost; nothing
// else of the record changes.
void Zadanie(Sim& sim, int slot, int put, int chetnost);

// The built-in section with the program's own services, its boxes
// recorded and no plan trains queued; throws when data.dat does not load.
struct Vstroennyi {
    Vstroennyi();
    Sim sim;
    RecordingDialogs dialogs;
    int L(int s);  // the length of section s
};

// A bench of the built-in section for the tests of one routine: its boxes
// recorded (and answered OK), a random source that always draws `sluchai`
// (capped to the range), trains and tasks put in by hand.
struct StendVstroennyi {
    explicit StendVstroennyi(int sluchai);
    RecordingDialogs okna;
    FixedRandom rnd;
    Sim sim;
    bool ok = false;  // the section loaded

    TRec_Poezd& Poezd(int gol, int hv, int napr, int nomer, int vid = 1, int st_nazn = 1, int skor = 0) {
        return PoezdNaSekciyah(sim, gol, hv, napr, nomer, vid, st_nazn, skor);
    }
    void Zadanie(int slot, int put, int chetnost) { testing::Zadanie(sim, slot, put, chetnost); }
    int Sost(int s) const { return sim.M.Sekziya.GetItem(s).Sost; }
    int Lamp(int l) const { return sim.M.Lamp.GetItem(l).Sost; }
    // The texts of the boxes shown, in order.
    std::vector<std::string> Teksty() const;
};

}  // namespace railway::testing
