#pragma once
// The duty officer's answer to a task of the dispatcher: receive a train on
// a track, send a train from a track, or pass a train through on a track.
// Each check is the officer's own words (a track that is empty, already has
// a route, holds a train going the other way or one that has arrived at its
// destination, a stretch that is taken); a track still occupied or locked
// may be accepted after the question "... после его освобождения?".  An
// accepted task goes into the station's throat record with a random delay
// and phase, from where the duty officer carries it out
// (railway/stations/reception_departure.h).
//
// The task dialog calls these for its choice: its station and its checked
// track come in as arguments, with the fixed throat records, approach
// sections, switch groups and stretches of the built-in section.  The
// duty officers' departure questions call the departure check silently and
// then store the departure.
//
// Every refusal, and a question answered Cancel, leaves every record as it
// was.  The messages go through Soobsh_Disp, which closes the dialog.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <functional>
#include <string>

namespace railway {

// Modes of the departure check.
inline constexpr int kRejimDialog = 0;    // every check, with messages
inline constexpr int kRejimProverka = 1;  // silent: the task, the stretch and the branch's jam; nothing stored
inline constexpr int kRejimZapis = 2;     // store without checks, silently

// The stretch a train standing at station stanz in direction napr leaves
// over, as its officer asks about it: 0 (the station's first throat of that
// direction) but for the built-in section's Ульт-Ягун, whose even throats
// lead onto the main line (stretch 6, for stations before it) or the
// branch (stretch 12).
int PeregOtpravleniya(const Model& m, int stanz, int napr, int st_nazn);

// The throat record of a departure from station stanz in direction napr
// over stretch pereg (0: the first of that direction), or null.
const TRec_Zadan_DSP* GorlOtpravleniya(const Model& m, int stanz, int napr, int pereg);
TRec_Zadan_DSP* GorlOtpravleniya(Model& m, int stanz, int napr, int pereg);

// A departure from track put of station stanz in direction napr over the
// stretch pereg (0: the station's first throat of that direction).  In mode
// 0 put is the dialog's checked track, and the departure is the dialog's
// departure in that direction.  True when the task was stored (modes 0, 2)
// or would be accepted (mode 1).  Mode 1 refuses, as the dialog does, a
// departure over stretch 12 of the built-in section that would jam the
// Ингуягун line; when it refuses for the stretch or for that jam, its
// words (the dialog's text) go to otkaz, when given.  Mode 2 does not
// overwrite a different task given to the throat since the check.
bool Vsp_Zadan_DSP_otpr(Sim& sim, int stanz, int napr, int pereg, int rejim, int put,
                        std::string* otkaz = nullptr);

// A reception on track put of station stanz through throat record zapis;
// podhod1, podhod2: two sections of the train's approach (podhod1 0: none);
// chetnost: the train's parity.  True when the task was stored.  Steps go
// on under the officer's question, so after it the record is looked at
// again, and so is `eshe_mojno` when given: the caller's own checks, which
// say their refusal and return false.
bool Vsp_Zadan_DSP_priem(Sim& sim, int stanz, int put, int zapis, int podhod1, int podhod2, int chetnost,
                         const std::function<bool()>& eshe_mojno = {});

// A pass-through on track put of station stanz, in through throat record
// priem and out through otpr; gruppa1, gruppa2: the Osob_Sost bytes of the
// switch groups that lead out of the track on the departing side (gruppa2
// 255: only one); pereg: the stretch beyond the departing throat.  True
// when both halves were stored.
bool Vsp_Zadan_DSP_proh(Sim& sim, int stanz, int put, int priem, int otpr, int gruppa1, int gruppa2, int pereg,
                        int podhod1, int podhod2, int chetnost);

// A second group of 255: the track leaves the station through one group.
inline constexpr int kNetGruppy = 255;

// The task dialog's list of current tasks for the station, refreshed after
// a task record changed; nothing while no dialog is shown.
void ObnovitSpisokZadanii(Sim& sim);

}  // namespace railway
