#pragma once
// The picture files of the train graphs beside the save file: the executed
// graph "GID.bmp" with its daily copies "GID_01.bmp"..., its drawing layer
// "PGD.bmp" and the normative graph's cache "GDP.bmp".  A picture is read
// only when it is whole and of the sheet's size, and written whole or not
// at all.
#include "railway/common/no_qt.h"

#include "railway/common/write_failure.h"
#include "railway/common/raster.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>

namespace railway {

class ISaveDisk;  // railway/savefile/save.h
struct Sim;       // railway/state/sim.h

inline constexpr std::string_view kFailGID = "GID.bmp";
inline constexpr std::string_view kFailPGD = "PGD.bmp";
inline constexpr std::string_view kFailGDP = "GDP.bmp";

// The picture `name` of dir (found without regard to case) when it is a
// readable 16-colour (or, for kartinka1, two-colour) bitmap of w x h pixels;
// nothing when it is missing, damaged or of another size.
std::optional<Raster> ChitatKartinku4(const std::filesystem::path& dir, std::string_view name, int w, int h);
std::optional<Raster> ChitatKartinku1(const std::filesystem::path& dir, std::string_view name, int w, int h);

// Writes a picture through a temporary file beside it on the disk (the
// real one when null), so that the file is either the old one or the new
// one, never half of it (the save file's own atomic write), but without
// forcing it to the disk: a picture is no state, and forcing the 1.6 MB of
// "GID.bmp" at every autosave costs more than the save itself.  The
// system's error, none when written.
std::error_code ZapisatKartinku(ISaveDisk* disk, const std::filesystem::path& path, std::string_view bytes);
// The same on the real disk; true when written.
bool ZapisatCelikom(const std::filesystem::path& path, std::string_view bytes);
// The picture `name` of dir (the file there whatever the case of its name)
// written so through sim's disk; the failure with its reason, nothing when
// written.
std::optional<OtkazZapisi> ZapisatRisunok(const Sim& sim, const std::filesystem::path& dir, std::string_view name,
                                          std::string_view bytes);

// The daily archive of the executed graph in dir with n copies: the copy
// numbered n is deleted, each older number moves up by one, and zapisat
// writes the day's picture to the path of "GID_01.bmp".  A missing copy is
// passed over; with n < 1 nothing happens.
void ArhivGID(const std::filesystem::path& dir, int n, const std::function<bool(const std::filesystem::path&)>& zapisat);

}  // namespace railway
