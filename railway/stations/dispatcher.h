#pragma once
// The dispatcher's messages and the duty officers' routine reports.
//
// Every message to the dispatcher (from a station's duty officer, a driver
// over the radio, the program itself) goes through Soobsh_Disp: back to real
// speed, a sound or the officer's voice, the form of address, the box on the
// selector or radio channel.  Such a box does not stop the simulation: steps
// go on inside it, so a caller must not rely on the model standing still
// while it is open.
//
// Doklady_DSP is the duty officers' routine work, every step right after the
// train step: a short while after a train arrives at, leaves or passes a
// staffed station the officer reports it; five minutes before a standing
// train's required stop ends the officer reports it ready and asks whether
// to send it, and on a yes gives the departure task.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <cstdint>
#include <string>

namespace railway {

// Who speaks (the message source): 0 no form of address; 1-99 "Диспетчер, "
// (station = source for the voice); 100-199 the duty officer of station
// source - 100; 200 the radio; anything else no form of address.
inline constexpr int kIstochnikDSP = 100;
inline constexpr int kIstochnikRaciya = 200;

// The box: 0 information, 1 OK/Cancel, 2 Yes/No; any other shows nothing.
inline constexpr int kDialogInfo = 0;
inline constexpr int kDialogOkCancel = 1;
inline constexpr int kDialogDaNet = 2;

// The sound: 1 message sound (or voice), 2 error sound, other silent.
inline constexpr int kZvukSoobsh = 1;
inline constexpr int kZvukOshibka = 2;

// The duty-officer task dialog as the simulation needs it.
class IZadanDSP {
public:
    virtual ~IZadanDSP() = default;
    // Closes the dialog if it is open (after every message: the task checks
    // rely on it).
    virtual void Zakrit() = 0;
    // The close after a message box that the dispatcher has answered: where
    // the box came while he was filling the dialog in, the console brings it
    // back as he left it.  Without that, the plain close.
    virtual void ZakritDlyaSoobsheniya() { Zakrit(); }
    // Rebuilds the dialog's list of current tasks if the dialog is shown
    // (after a task record changed).
    virtual void Obnovit() = 0;
};

// The voice file of the duty officer of station n: "Sound/NN/woman/dispK.wav"
// (voice 1) or ".../man/..." (voice 2), K = 1, 2, ... among the files that
// exist, picked at random; empty when the station has no voice or no file.
std::string GolosDSP(Sim& sim, int n);

// Shows one message; returns 1 when the user pressed OK (dialog 1) or Yes
// (dialog 2), else 0.
std::uint8_t Soobsh_Disp(Sim& sim, const std::string& text, int istochnik, int dialog, int zvuk);

// The duty officers' reports and questions, every 100-ms step after the
// train step; each train is served once a second, in its phase.
void Doklady_DSP(Sim& sim);

}  // namespace railway
