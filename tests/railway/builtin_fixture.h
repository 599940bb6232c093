#pragma once
// The built-in section (data set 1) as the build makes it, build/run/data.dat,
// loaded into a simulation of a test's own.
#include "railway/sim.h"

#include <string>

namespace railway::testing {

// The bytes of build/run/data.dat, read once; empty when the file is missing.
const std::string& BuiltinSectionBytes();

// Loads the built-in section into sim; true when it loaded without a data error.
bool LoadBuiltinSection(Sim& sim);

}  // namespace railway::testing
