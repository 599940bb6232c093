#pragma once
// Finding the program's files without regard to case ("Data.dat" and
// "data.dat" are the same file), as on the platform the data files come
// from, and reading a whole file.
#include "railway/common/no_qt.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace railway {

// The file `name` in dir, each part of the name (parts separated by "/",
// e.g. "Sound/Ring.wav") matched without regard to the case of its letters
// (Latin and Cyrillic).  An exact match is preferred; among several matches
// that differ only in case the first in name order is taken.  Empty when
// there is none.  An empty dir is the current directory.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& dir, std::string_view name);

// True when FindFileNoCase finds a regular file.
bool FileExistsNoCase(const std::filesystem::path& dir, std::string_view name);

// The whole file as bytes; empty when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace railway
