#pragma once
// Building the model lists and tables from the values of data.dat, right
// after a successful read.
#include "railway/no_qt.h"

#include "railway/model.h"
#include "railway/services.h"

namespace railway {

// Builds the lists and tables of m from m.Data in the fixed order; a
// malformed block shows its message, sets m.Oshibka_Dannih and stops the
// building (returns false).
bool BuildModel(Model& m, IDialogs& dialogs);

}  // namespace railway
