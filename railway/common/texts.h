#pragma once
// Small shared routines that turn codes and numbers into the Russian texts
// of messages, reports and graphs; the station-name forms; a colour
// average; and the code page 1251 <-> UTF-8 conversion at the edge of the
// program (the data file's names and the stored files are in code page
// 1251, the program's strings in UTF-8).
#include "railway/common/no_qt.h"

#include "railway/common/services.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace railway {

// ------------------------------------------------- code page 1251 <-> UTF-8

// Every byte of code page 1251 to its character in UTF-8 (the one unused
// byte 98h becomes U+0098, so the conversion is reversible).
std::string Cp1251ToUtf8(std::string_view cp1251);
// UTF-8 to code page 1251; a character that code page 1251 lacks and a byte
// that is not valid UTF-8 become "?".
std::string Utf8ToCp1251(std::string_view utf8);
// Number of characters (code points) of a UTF-8 text.
std::size_t Utf8Length(std::string_view utf8);
// Byte offset just after the first n characters of a UTF-8 text (its
// size when it is shorter).
std::size_t Utf8Prefix(std::string_view utf8, std::size_t n);

// ------------------------------------------------------------ station names

// A station's name as written in data.dat (UTF-8) in one of its forms:
//   0  nominative, "&" removed       1  after "по", "&" removed
//   2  after "на", "&" removed       3  nominative, "&" kept (graphs)
// A name "A(x/y/z)B" gives AxB, AyB, AzB, AxB; "A(x/y)B" gives AxB, AB,
// AyB, AxB; a name without both "(" and ")" is itself in every form.
std::string NameForm(std::string_view name, int form);

// ------------------------------------------------------------ code texts
// A code outside the table shows the standard error dialog
// "п/п <routine> - неверный код <code>" and gives an empty text.

// Consist kind 0..11 in the accusative ("груженый состав" ...).
std::string ConvertTipSostav(int code, IDialogs& dialogs);
// Train category 1..5 ("грузовой" ...).
std::string ConvertVidSostav(int code, IDialogs& dialogs);
// Month 1..12, nominative ("январь") and genitive ("января").
std::string ConvertMes(int month, IDialogs& dialogs);
std::string ConvertMes_Rod(int month, IDialogs& dialogs);

// ------------------------------------------------------------ numbers

// Seconds as "h:mm:ss"; hours unpadded and not wrapped at 24.
std::string Sek_V_Vremya(long long seconds);
// The filler put in front of the text, whole, until the text has at least
// width characters.  An empty filler leaves the text as it is.
std::string Dop_Sleva(std::string_view text, std::string_view filler, std::size_t width);
// Cyrillic "а".."я" and "ё" to upper case; every other character unchanged.
std::string Verh_Reg(std::string_view utf8);

// Colours as the platform keeps them: 00BBGGRRh.
using TColor = std::uint32_t;
// The per-channel average of two colours, halves to the even neighbour;
// the fourth byte of the result is 0.
TColor Sred_Cvet(TColor c1, TColor c2);

}  // namespace railway
