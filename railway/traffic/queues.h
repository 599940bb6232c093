#pragma once
// The approach queues: trains still outside the simulated area, on their
// way to an entry point.  Once a simulated minute every queued train moves a
// minute closer, keeps an 8-minute headway behind the train in front, may be
// stopped at random on the approach (and then overtaken), and the first
// train of a queue enters the line when its approach time has run out and
// the entry section is free.  With data set 1 extra freight trains are
// queued at random at the daily rates of the settings.
//
// A queued train is a record of the train list (kind 0), which owns it; the
// queue only refers to it.  Vrem_Podhoda FFFFh marks the train being put on
// the line, which steps run nested inside a message box leave alone.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <cstddef>
#include <cstdint>

namespace railway {

inline constexpr std::uint16_t kStavitsya = 0xFFFF;  // Vrem_Podhoda of a train being put on the line
inline constexpr int kInterval = 8;                  // the headway, minutes

// Approach states (Sost_Podhoda).
inline constexpr std::uint8_t kPodhodDvijetsya = 0;   // moving
inline constexpr std::uint8_t kPodhodStoitObgon = 1;  // stopped, may be overtaken
inline constexpr std::uint8_t kPodhodStoit = 2;       // stopped, not overtaken
inline constexpr std::uint8_t kPodhodInterval = 3;    // held at the headway

// The i-th queued train (from 0).
TRec_Poezd& GetItem(TOchered_Form& q, std::size_t i);

// Queues a train in queue `ochered`: with poezd null the record is first
// created (kind by its number, freight when the number is 0 and a free one
// is chosen).  wait > 0 puts it after the trains that wait as long or less;
// wait 0 behind every approaching train that arrives no later, held at the
// headway behind the train in front when it would come within 8 minutes.
// Nothing happens when the queue does not exist.
void Dob_Poezd(Sim& sim, std::size_t ochered, std::uint16_t nomer, std::uint16_t ojidanie, std::uint16_t minuty,
               std::uint8_t st_otpr, std::uint8_t st_nazn, std::uint8_t sostav, TRec_Poezd* poezd);

// The per-minute update of one queue (every 100-ms step; each train acts at
// tenth 0 of its own second Sek_Obnovl).  The first train enters only when
// no walk over the train list is in progress (a step nested inside one of
// its message boxes); it tries again a minute later.  The announcement of a
// train put on the line is made after the walk.
void Sdvig_Ocheredi(Sim& sim, std::size_t ochered);

// Queued trains with a passenger consist (flag 1) or any other (flag 0).
int Kol_Poezdov(const TOchered_Form& q, int flag);

// Leading trains held at the headway, from the first until one in another
// state.
int Kol_Zatora(const TOchered_Form& q);

// Stamps the queue index and each train's position into the kind-0 records
// of the queue (before the state is saved).
void Zapis_Nomerov(TOchered_Form& q, std::size_t index);

// Minutes of a random approach stop for an allowance of x minutes: 10 for
// x < 0, else r^2 + Random(2) + 10 with r = Random(round(sqrt(x))).
int Vich_Dlit_Opozd(Sim& sim, int x);

// Random formation of extra freight trains (every 100-ms step; acts at
// tenth 0, with data set 1 only, while the setting is on).  A train drawn
// for a queue whose first train is held at the headway before the entry
// (Kol_Zatora above 0) is not queued.
void Avto_Formir(Sim& sim);

// Every queue, in index order (the step's queue slot); the announcements of
// the trains put on the line follow the walk over all queues.
void Sdvig_Vseh_Ocheredei(Sim& sim);

}  // namespace railway
