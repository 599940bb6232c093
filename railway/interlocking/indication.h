#pragma once
// The indication of the mnemonic scheme: lighting lamps on the scheme
// raster, showing the states of track sections through their lamps, the
// blinking of route-key lamps and the highlight of the selected station.
//
// Lamp colour codes: 0 dark, 1 red, 2 white (pale yellow), 3 green; 4 and
// above (4 is an open shunting signal) are stored in the lamp record but
// never painted.
#include "railway/common/no_qt.h"

#include "railway/scheme/scheme_palette.h"
#include "railway/state/sim.h"

#include <cstdint>

namespace railway {

// Section modes of UstSostSekz.
inline constexpr int kSekzSvobodna = 0;     // free
inline constexpr int kSekzZanNechet = 1;    // occupied by an odd train
inline constexpr int kSekzZanChet = 2;      // occupied by an even train
inline constexpr int kSekzZanManevr = 3;    // occupied by a shunting movement
inline constexpr int kSekzZamknuta = 4;     // locked in a route
inline constexpr int kSekzPodsvetVkl = 5;   // highlight on (record untouched)
inline constexpr int kSekzPodsvetVikl = 6;  // highlight off (record untouched)

// Stores the code in the lamp's record and repaints the lamp at its place in
// Koord_Lamp.  A lamp number outside the lamp list is ignored; a code above 3
// is only stored; a lamp without a place on the scheme is only stored.
void UstLamp(Sim& sim, int lamp, int code);

// As UstLamp, but a blinking lamp keeps blinking and remembers the new code
// as the one to show when the blinking stops.
void UstLampMig(Sim& sim, int lamp, int code);

// True when no section of the stretch matches the mode: 0 occupied; 1 not
// free; 2 occupied by an even passenger or suburban train at its head; 3 the
// same for an odd one; any other mode matches nothing.
bool ProvPereg(Sim& sim, int pereg, int mode);

// Lights the arrow pair of the stretch's current direction with the code.
// Dark and white are not shown while a section of the stretch is occupied.
void UstNaprPereg(Sim& sim, int pereg, int code);

// Lights the lamps of a switch section: the common lamps and the lamps of the
// branch the switch stands on.  highlight = 1 shows the section white when the
// station highlight is on for the section's station.
void RisStrSekz(Sim& sim, int sekz, int code, int highlight);

// Sets a section's state (modes above) and lights every lamp that shows it.
void UstSostSekz(Sim& sim, int sekz, int mode);

// Shows (code 2) or takes back (code 0) the highlight of the selected
// station; setFlag = 1 also records it in Podsvet_Vkl.
void PodsvetStanz(Sim& sim, int code, int setFlag);

// The blink step: phase 1 is the on phase (white), phase 0 the off phase.
void MiganieLamp(Sim& sim, int phase);

// Starts (start = 1) or stops the blinking of one blink-lamp entry.
void UstMiganie(Sim& sim, int entry, int start);

// Number of the lamp of blink entry i (the [Data_Mig_Lamp] word).
int MigLamp(const Sim& sim, int entry);

}  // namespace railway
