#pragma once
// Checks that keep every later reader of data.dat within the values of the
// file.  The reader runs them itself after the missing-block tests (see
// ReadDataDat); the model builder may use the message and the extent helpers
// for its own record checks.
#include "railway/common/no_qt.h"

#include "railway/model/data_file.h"
#include "railway/model/model.h"
#include "railway/common/services.h"

#include <cstddef>
#include <optional>

namespace railway {

// "Неверный формат блока данных <name> в data.dat" in a system-modal error
// box captioned "Ошибка!", and m.Oshibka_Dannih := 1.
void SoobNevernFormat(Block b, Model& m, IDialogs& dialogs);

// The box of that message (for tests and for callers that show it
// themselves).
BoxRequest NevernFormatBox(Block b);

// True when the n words from index i all lie among the values read.
inline bool WithinValues(const DataFile& d, std::size_t i, std::size_t n) {
    return i <= d.ValueCount && n <= d.ValueCount - i;
}

// The first block whose extent leaves the values of the file: a block ended
// by FFFFh that has no FFFFh in the place of a record's first word before
// the end of the values, or a block of a fixed number of words (from the
// header words or its own count words) that runs past the last value; also
// a block whose records the list building tests that holds an FFFFh inside
// a record.  The tested blocks come in the list building's order; when the
// stop marks start after the brake test block, a fault of theirs or of any
// later block is given as theirs (the list building reports them first).
// Empty when every block fits.
std::optional<Block> FirstBlockPastValues(const DataFile& d);

}  // namespace railway
