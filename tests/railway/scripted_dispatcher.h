#pragma once
// A dispatcher for runs of the built-in section, played by a script: at the
// remote stations it sets the train routes that let trains pass (reception,
// then departure, from the route keypad as a dispatcher does); at the
// staffed stations it gives the duty officers their reception, departure
// and pass-through tasks through the task checks, and the departure
// permissions they ask for; and it answers every question Yes.  Not part of
// the program: the tests use it to see a whole day through.
//
// It also keeps the account of the run: which trains entered and how each
// left (an exit, a turnaround at its terminal, uncoupled at its
// destination), the longest time a train stood still beyond its required
// stop, and every box the program showed.
#include "railway/services.h"
#include "railway/sim.h"
#include "railway/train_graphs.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace railway::testing {

class Dispetcher final : public IDialogs, public ITrainGraphs {
public:
    explicit Dispetcher(Sim& sim);

    // IDialogs: every box is recorded and answered OK / Yes.
    bool Show(const BoxRequest& box) override;
    // ITrainGraphs: a train put on the line is counted.
    void Dob_setki_poezda() override;

    // The dispatcher's work; once a simulated second, after the step.
    void Rabota();
    // The account: once a simulated second, after the step.
    void Uchet();

    // One simulated step with the dispatcher's work and the account.
    void Shag();

    struct Poezd {
        std::uint16_t nomer = 0;       // as it entered
        std::uint16_t nomer_seichas = 0;
        int vhod_sek = 0;              // simulated second of the run it entered at
        int vyhod_sek = -1;            // it left the line (or was uncoupled) at, -1 still there
        bool vyshel = false;           // left the section at an exit
        bool razvernulsya = false;     // turned round into another number at its terminal
        bool otcepen = false;          // its locomotive was uncoupled at its destination
        int stoit = 0;                 // seconds standing now beyond its required stop
        int stoit_max = 0;             // the longest such standstill
        int stoit_max_sekz = 0, stoit_max_sek = 0;
    };
    const std::map<const TRec_Poezd*, Poezd>& Poezda() const { return poezda_; }
    const std::vector<Poezd>& Ushedshie() const { return ushedshie_; }
    std::vector<BoxRequest> korobki;
    int sekund = 0;  // seconds of the run
    int komand = 0, zadanii = 0, razreshenii = 0;
    int otmen = 0;  // the stations' tasks cancelled to free a throat

    // The boxes that report a fault of the program (an error box, the
    // standard error dialog, or one after which the simulation paused).
    std::vector<std::string> Oshibki() const;

private:
    Sim& sim_;
    std::uint8_t zashchelka_ = 0;
    int pauz_ = 0;
    std::vector<std::string> oshibki_;
    std::map<const TRec_Poezd*, Poezd> poezda_;
    std::vector<Poezd> ushedshie_;

    void Ostanovka(int st);
    void Shtatnaya(int st);
    void Razvyazat(int st);
    void Razresheniya();
    bool Marshrut(int st, int k1, int k2);
};

}  // namespace railway::testing
