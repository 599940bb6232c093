#pragma once
// The reader of data.dat: the grammar, the header words, the block table
// and the station names.
#include "railway/no_qt.h"

#include "railway/model.h"
#include "railway/services.h"

#include <string_view>

namespace railway {

// Reads the whole text of data.dat (its bytes as stored: ASCII numbers,
// station names in code page 866) into m.Data.  Every data error shows its
// message through dialogs, sets m.Oshibka_Dannih and stops the reading;
// returns true when the file was read without error.  Faults that the
// failure handler reports (a piece that is no number) are thrown as
// DataFault.
bool ReadDataDat(std::string_view fileBytes, Model& m, IDialogs& dialogs);

// A fault in data.dat that is not one of the reader's own messages; shown in
// a box captioned "Ошибка в data.dat" with its text.
class DataFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace railway
