#include "console/startup.h"

#include "railway/files.h"

namespace console {

std::optional<std::string> ProverkaFailov(const std::filesystem::path& dir) {
    struct Fail {
        const char* path;
        const char* name;
    };
    static const Fail kFaily[] = {
        {"Molk.bmp", "Molk.bmp"},           {"Data.dat", "Data.dat"},         {"Sound/Ring.wav", "Ring.wav"},
        {"Sound/Msg.wav", "Msg.wav"},       {"Sound/Err.wav", "Err.wav"},
    };
    for (const Fail& f : kFaily)
        if (!railway::FileExistsNoCase(dir, f.path)) return std::string("Отсутствует файл ") + f.name;
    return std::nullopt;
}

}  // namespace console
