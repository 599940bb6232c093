#pragma once
// The texts of the About box: the program's version word as the box shows
// it, and the whole text of the box.
#include <cstdint>
#include <string>

namespace console {

// "v " + the high byte's two nibbles, "." between them; then the low
// byte's high nibble when the low byte is not 0, and its low nibble when
// that is not 0: 0848h gives "v 0.8.4.8", 0840h "v 0.8.4", 0800h "v 0.8".
std::string VersiyaTekst(std::uint16_t versiya);

// The description of what is simulated, the version and the credit lines,
// separated by two line breaks each.
std::string OProgrammeTekst(std::uint16_t versiya);

}  // namespace console
