#pragma once
// 16-colour (4 bits per pixel) Windows bitmap files read into and written
// from a palette raster.  Pixels stay palette indexes both ways: the panel
// bitmap is read with its indexes and the scheme is written with its own.
#include "railway/common/no_qt.h"

#include "railway/common/raster.h"

#include <string>
#include <string_view>

namespace railway {

// Reads the bytes of an uncompressed 4-bit bitmap file (bottom-up or
// top-down rows, a palette of up to 16 entries).  On failure returns false,
// leaves out untouched and puts a short reason into *error.
bool ReadBmp4(std::string_view bytes, Raster& out, std::string* error = nullptr);

// The bytes of a 4-bit bitmap file of r: file header, 40-byte information
// header, 16 palette entries (blue, green, red, 0) at byte 54, bottom-up rows
// padded to 4 bytes, the left pixel of each pair in the high nibble.
std::string WriteBmp4(const Raster& r);

// The same on files; false when the file cannot be read, written or parsed.
bool ReadBmp4File(const std::string& path, Raster& out, std::string* error = nullptr);
bool WriteBmp4File(const std::string& path, const Raster& r);

// Two-colour (1 bit per pixel) bitmaps, such as the graphs' drawing layer:
// pixels are index 0 or 1, the palette entries 0 and 1 of the raster.  The
// reader takes uncompressed bottom-up or top-down files with a palette of
// up to 2 entries; the writer writes bottom-up rows padded to 4 bytes, the
// leftmost pixel in the high bit, the palette at byte 54.
bool ReadBmp1(std::string_view bytes, Raster& out, std::string* error = nullptr);
std::string WriteBmp1(const Raster& r);

}  // namespace railway
