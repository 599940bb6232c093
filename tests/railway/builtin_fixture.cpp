#include "builtin_fixture.h"

#include "railway/load.h"

#include <fstream>
#include <sstream>

namespace railway::testing {

const std::string& BuiltinSectionBytes() {
    static const std::string bytes = [] {
        std::ifstream in(std::string(MOLK_BINARY_DIR) + "/run/data.dat", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return bytes;
}

bool LoadBuiltinSection(Sim& sim) {
    const std::string& bytes = BuiltinSectionBytes();
    return !bytes.empty() && LoadSectionText(sim, bytes);
}

}  // namespace railway::testing
