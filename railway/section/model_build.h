#pragma once
// Building the model lists and tables from the values of data.dat, right
// after a successful read.
#include "railway/common/no_qt.h"

#include "railway/model/model.h"
#include "railway/common/services.h"

namespace railway {

// Builds the lists and tables of m from m.Data in the fixed order; a
// malformed block shows its message, sets m.Oshibka_Dannih and stops the
// building (returns false).
bool BuildModel(Model& m, IDialogs& dialogs);

}  // namespace railway
