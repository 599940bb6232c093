#pragma once
// The program's own error boxes and the dispatcher's messages, shared by
// every part of the simulation.
//
// Every message to the dispatcher (from a station's duty officer, a driver
// over the radio, the program itself) goes through Soobsh_Disp: back to real
// speed, a sound or the officer's voice, the form of address, the box on the
// selector or radio channel.  Such a box does not stop the simulation: steps
// go on inside it, so a caller must not rely on the model standing still
// while it is open.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <cstdint>
#include <string>

namespace railway {

// A number as four upper-case hexadecimal digits ("00AB"), as section
// numbers stand in the messages.
std::string Hex4(unsigned v);

// A system-modal error box with the caption and the error icon.
BoxRequest ErrorBox(std::string text, std::string caption);

// A fault found while the simulation runs: the simulation is paused first
// (a paused one stays paused), then the system-modal error box is shown.
void PauseAndShowError(Sim& sim, std::string text, std::string caption);

// A box that the dispatcher's own action raises (a refusal of his order or
// formation, his words on the radio, every dispatcher's message): the
// section first returns to real speed, remembering the speed-up for
// Backspace, so that it never runs on unseen at x 500 while he reads; it
// then runs on under the box at real speed.  True for OK or Yes.
bool PokazatDispetcheru(Sim& sim, BoxRequest box);

// The refusal of a dispatcher's action: such a box, the system-modal error
// box captioned "Ошибка!".
void Otkaz_Dispetcheru(Sim& sim, std::string text);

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

}  // namespace railway
