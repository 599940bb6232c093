#pragma once
// The reader of data.dat: the grammar, the header words, the block table
// and the station names.
#include "railway/common/no_qt.h"

#include "railway/model/model.h"
#include "railway/common/services.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace railway {

// Reads the whole text of data.dat (its bytes as stored: ASCII numbers,
// station names in code page 866) into m.Data.  Every data error shows its
// message through dialogs, sets m.Oshibka_Dannih and stops the reading;
// returns true when the file was read without error.  Faults that the
// failure handler reports (a piece that is no number) are thrown as
// DataFault, with m.Oshibka_Dannih already set.
//
// After the last line the reader tests that all 25 blocks are present (the
// first missing one is reported) and then that no block would make a later
// reader go past the values of the file (see railway/section/data_checks.h).
bool ReadDataDat(std::string_view fileBytes, Model& m, IDialogs& dialogs);

// A fault in data.dat that is not one of the reader's own messages; shown in
// a box captioned "Ошибка в data.dat" with its text.
class DataFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when the trimmed text holds only the characters of a numeric line:
// space, ",", "0"-"9", "A"-"F", "a"-"f", "H", "h" (true for an empty text).
bool Prov_Simvol(std::string_view text);

// One value of a numeric line (decimal 0..65535, or 2 or 4 hexadecimal
// digits with the suffix "h"/"H"; empty = 0).  A value error shows its
// message with the line number, sets m.Oshibka_Dannih and gives 0.  A piece
// that cannot be converted at all throws DataFault.
std::uint16_t Str_V_Chislo(std::string_view piece, int line, Model& m, IDialogs& dialogs);

// One hexadecimal digit: "A"-"F" and "a"-"f" give 10-15, "0"-"9" their
// value; any other character throws DataFault.
int Hex_Cifra(char c);

// Code page 866 to code page 1251, byte by byte: 80h-AFh | 40h, E0h-EFh |
// 10h, F0h -> A8h ("Ё"), F1h -> B8h ("ё"); every other byte unchanged.
std::string Dos_V_Win(std::string_view text);

// The missing-block message ("Не найден блок данных <name> в data.dat", a
// system-modal error box captioned "Ошибка!"), and m.Oshibka_Dannih := 1.
void SoobNetBloka(Block b, Model& m, IDialogs& dialogs);

// The text of the reader's value errors: "Ошибка в data.dat, строка - "
// line + tail (tail starts with ", ").
std::string LineErrorText(int line, std::string_view tail);

}  // namespace railway
