#pragma once
// A file of the run that could not be written (the save file, a graph
// picture), with the reason in the program's words.
#include "railway/common/no_qt.h"

#include <string>
#include <system_error>

namespace railway {

struct OtkazZapisi {
    std::string fail;      // the file's name as the user knows it: "Save.sav", "GID.bmp"
    std::string prichina;  // why: the system's reason ("нет места на диске"), or that the state does not fit
};

// The system's reason for a failed write in words: the usual ones in
// Russian, any other as the system gives it.
std::string TekstPrichiny(std::error_code ec);

}  // namespace railway
