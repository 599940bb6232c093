/*
 * Builds the About text around a version number unpacked from a 16-bit word, one nibble to a part;
 * neither function keeps state.
 */
#include "console/about_box.h"

namespace console {

std::string VersiyaTekst(std::uint16_t versiya) {
    const unsigned hi = versiya >> 8, lo = versiya & 0xFF;
    std::string s = "v " + std::to_string(hi >> 4) + "." + std::to_string(hi & 0x0F);
    if (lo != 0) {
        s += "." + std::to_string(lo >> 4);
        if ((lo & 0x0F) != 0) s += "." + std::to_string(lo & 0x0F);
    }
    return s;
}

std::string OProgrammeTekst(std::uint16_t versiya) {
    return "Тренажёр поездного диспетчера: пульт диспетчерской централизации участка\r"
           "Сургут - Нижневартовск-I Сургутского отделения Варгинской железной дороги\r\r" +
           VersiyaTekst(versiya) +
           "\r\r"
           "Разработка: команда проекта «Молк ДНЦ»";
}

}  // namespace console
