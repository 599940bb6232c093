#pragma once
// Orders to drivers by radio at the stations without a duty officer who
// takes tasks: the trains near a station, and the order that cancels a
// passenger train's technical stop at the station and moves it to a
// station further on its way, given as a radio conversation with a
// numbered written order.
//
// The radio boxes keep the simulation running, so a train listed when the
// dialog was shown may have left the line by the time of the order, or
// leave it while a box is open: the order looks the train up again before
// each use and refuses when it is gone.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <cstdint>
#include <string>
#include <vector>

namespace railway {

// Near the station: the head within 5 km (50000 dm, exclusive) of the
// midpoint of the station's two stopping marks.
bool UStanzii(const Sim& sim, const TRec_Poezd& t, int stanz);

// A train as the dialog lists it: its record and its number, so that the
// order can tell whether the record is still that train.
struct PoezdVSpiske {
    const TRec_Poezd* poezd = nullptr;
    std::uint16_t nomer = 0;
};

// The trains of kinds 1 to 4 near the station, by ascending number, and the
// shunting engines (kind 5) near it, in list order.
struct SpisokUStanzii {
    std::vector<PoezdVSpiske> poezda;
    std::vector<PoezdVSpiske> manevr;
};
SpisokUStanzii Spisok_Poezdov(const Sim& sim, int stanz);

// The listed train if the list still holds it as a train (kinds 1 to 4,
// the same number); null when it has left the line or become standing cars.
TRec_Poezd* NaitiPoezd(Sim& sim, const PoezdVSpiske& p);

// The order at station stanz to the train, moving its technical stop to
// station vibor (0 = none chosen).  Each refusal is an error box captioned
// "Ошибка!" and changes nothing; otherwise the radio conversation is held
// (Nom_Prikaza increased by one, wrapping after 255) and the train's stop is
// moved.  True when the order was carried out.
bool Prikaz_Mashinistu(Sim& sim, int stanz, const PoezdVSpiske& p, int vibor);

// The written order's text for the train number at the current time.
std::string TekstPrikaza(Sim& sim, int stanz, int nomer, int vibor);

}  // namespace railway
