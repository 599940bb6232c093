#pragma once
// A small pixel font for the station name plates of the panel bitmap:
// capital Cyrillic letters, Latin I, digits, blank, dash and dot, 7 pixels
// high.
#include <string>
#include <vector>

namespace sectiongen {

// The rows of one glyph ('#' ink, '.' ground), all of one width; empty when
// the font has no such character.
const std::vector<std::string>& Glyph(char32_t c);

// UTF-8 text to code points.
std::u32string Utf32(const std::string& utf8);

}  // namespace sectiongen
