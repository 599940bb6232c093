#pragma once
// A text of every field of the state that the save file holds, read from
// the model's own records (not from the save's bytes), for comparing a
// saved and a restored simulation field by field.
#include "railway/state/sim.h"

#include <string>

namespace railway::testing {

std::string SavedStateDigest(const Sim& sim);

// The first line where two digests differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b);

}  // namespace railway::testing
