#pragma once
// A text digest of the lists built from data.dat, for comparing two builds
// (tests and the fuzz target check that the building does not depend on the
// words past the last value of the file).
#include "railway/common/no_qt.h"

#include "railway/model/model.h"

#include <string>

namespace railway {

std::string BuiltListsDigest(const Model& m);

}  // namespace railway
