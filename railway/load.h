#pragma once
// Loading a section: read data.dat and build the model, as start-up does.
#include "railway/common/no_qt.h"

#include "railway/state/sim.h"

#include <string>
#include <string_view>

namespace railway {

// Reads the text of data.dat into sim and builds the model.  Reader and
// build errors are shown with their own messages; a DataFault (or any other
// failure while reading) is shown in a box captioned "Ошибка в data.dat".
// Returns false, with sim.M.Oshibka_Dannih = 1, on any data error.
bool LoadSectionText(Sim& sim, std::string_view fileBytes);

// The same for the file data.dat in dir, found without regard to case.
bool LoadSectionFile(Sim& sim, const std::string& dir);

}  // namespace railway
