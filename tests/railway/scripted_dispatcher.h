#pragma once
// A dispatcher for runs of the built-in section, played by a script: at the
// remote stations it sets the train routes that let trains pass (reception,
// then departure, from the route keypad as a dispatcher does); at the
// staffed stations it gives the duty officers their reception, departure
// and pass-through tasks through the task checks, and the departure
// permissions they ask for where the stretch and the station beyond can
// take the train; and it answers every question Yes, but for whether to
// send a train off, which it answers as it would send the train itself.  Not part of the
// program: the tests use it to see whole days through.
//
// It drives the steps as the console's timer does (the step driver against
// a tick counter of its own, at real speed), and a box that the program
// shows with the steps running under it stays open for a few seconds of
// simulated steps, as long as a person takes to read it: the same step
// driver runs nested inside the box, and a box opened by one of those
// steps runs its own steps before the outer box goes on, as the console's
// innermost box does.  Every other box holds the steps.  Without anybody at
// the console (Rejim::za_pultom false) the boxes are answered and the steps
// run under them the same way, and nothing else is done.
//
// It also keeps the account of the run: which trains entered and how each
// left (an exit, a turnaround at its terminal, uncoupled at its
// destination), the longest time a train stood still beyond its required
// stop, every box the program showed, and an account of every simulated
// day.
#include "railway/common/services.h"
#include "railway/state/sim.h"
#include "railway/state/train_graphs.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace railway::testing {

class Dispetcher final : public IDialogs, public ITrainGraphs {
public:
    struct Rejim {
        bool za_pultom = true;  // the scripted dispatcher works the console; false: nobody does
        int chtenie_s = 20;     // a box with steps under it is open a drawn 0 .. chtenie_s simulated seconds
        std::uint32_t seed = 1;  // of the reading times
    };
    explicit Dispetcher(Sim& sim, Rejim rejim);
    explicit Dispetcher(Sim& sim) : Dispetcher(sim, Rejim{}) {}

    // IDialogs: every box is recorded and answered (OK / Yes but for a
    // departure the dispatcher would not make now), after the steps that run
    // under it.
    bool Show(const BoxRequest& box) override;
    // ITrainGraphs: a train put on the line is counted, one that leaves it
    // (or ends its run uncoupled) closed in the account.
    void Dob_setki_poezda() override;
    void Ubr_setku_poezda(const TRec_Poezd& t) override;

    // One step of the console's timer at real speed, then, in each new
    // simulated second, the account and the dispatcher's work.  A simulation
    // that an error box paused is resumed first, as the trainee would after
    // reading it (the error stays recorded).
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
        int stanciya = 0;              // the station whose track it was last on
        int na_linii = 0;              // seconds standing beyond its stops since it came to a staffed station
    };
    const std::map<const TRec_Poezd*, Poezd>& Poezda() const { return poezda_; }
    const std::vector<Poezd>& Ushedshie() const { return ushedshie_; }

    // The staffed stations and the approach queues of the daily account.
    static constexpr std::array<int, 5> kShtatnye = {1, 3, 5, 7, 12};
    static constexpr std::size_t kOcheredei = 6;
    // One simulated day of the run (from midnight to midnight).
    struct Sutki {
        int voshlo = 0;     // trains put on the line
        int vyshlo = 0;     // trains that left the section at an exit
        int otcepleno = 0;  // trains that ended their run uncoupled
        int na_linii = 0;   // trains on the line at the day's end
        int stoyat = 0;     // of them, standing for an hour or more beyond their required stop
        int stoit_max = 0;  // the longest standstill beyond a required stop reached in the day, s
        std::array<int, kShtatnye.size()> svobodno_min{};  // fewest free tracks of each staffed station
        std::array<int, kOcheredei> ochered_max{};         // most trains in each approach queue
        int v_ocheredyah_max = 0;                           // most trains in all the queues together
        int zator_max = 0;  // most trains held at the headway behind a queue's entry (the jam alert's count)
        int korobok = 0, oshibok = 0;
    };
    const std::vector<Sutki>& PoSutkam() const { return sutki_; }

    std::vector<BoxRequest> korobki;
    int sekund = 0;  // simulated seconds of the run
    int komand = 0, zadanii = 0, razreshenii = 0;
    int otmen = 0;  // the stations' tasks cancelled to free a throat
    int pod_korobkami = 0;  // simulated steps run under boxes
    int glubina_max = 0;    // boxes open one inside another, at most

    // The boxes that report a fault of the program (an error box, the
    // standard error dialog, or one after which the simulation paused).
    std::vector<std::string> Oshibki() const;

private:
    Sim& sim_;
    Rejim rejim_;
    ManualTicks tiki_;
    LcgRandom chtenie_;
    unsigned long long prohod0_ = 0;  // the clock's passes when the run began
    int rabota_sek_ = -1;             // the second of the dispatcher's last work
    int glubina_ = 0;                 // boxes open now
    std::uint8_t zashchelka_ = 0;
    int pauz_ = 0;
    std::vector<std::string> oshibki_;
    std::map<const TRec_Poezd*, Poezd> poezda_;
    std::vector<Poezd> ushedshie_;
    // Trains whose band was taken away: left the line, or uncoupled when
    // their record is of standing cars at the next look.
    std::vector<std::pair<const TRec_Poezd*, Poezd>> snyatye_;
    std::vector<Sutki> sutki_;

    void Prohod();
    void PosleProhoda();
    void Zakryt();
    void Uchet();
    void UchetSutok();
    Sutki& Segodnya();
    void Rabota();
    bool Otvet(const BoxRequest& box);

    void Ostanovka(int st);
    void Shtatnaya(int st);
    void Razvyazat(int st);
    void Razresheniya();
    bool Marshrut(int st, int k1, int k2);
};

}  // namespace railway::testing
