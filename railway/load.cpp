#include "railway/load.h"

#include "railway/data_reader.h"
#include "railway/model_build.h"
#include "railway/scheme_build.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace railway {

namespace {

// A fault while data.dat is read, as the failure handler shows it before the
// clock runs: its own text in a box captioned "Ошибка в data.dat".  It counts
// as a data error.
bool ReadFault(Sim& sim, const std::string& text) {
    BoxRequest box;
    box.text = text;
    box.caption = "Ошибка в data.dat";
    box.icon = BoxIcon::Error;
    sim.S.dialogs->Show(box);
    sim.M.Oshibka_Dannih = 1;
    return false;
}

bool SameNameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

bool LoadSectionText(Sim& sim, std::string_view fileBytes) {
    sim.M.Oshibka_Dannih = 0;
    try {
        if (!ReadDataDat(fileBytes, sim.M, *sim.S.dialogs) || sim.M.Oshibka_Dannih != 0) {
            sim.M.Oshibka_Dannih = 1;
            return false;
        }
    } catch (const std::exception& e) {
        return ReadFault(sim, e.what());
    }
    // A scheme view without pixels is a data error too: the scheme could not
    // be built from it.
    return BuildModel(sim.M, *sim.S.dialogs) && ProvVidMnemoshemi(sim.M, *sim.S.dialogs);
}

bool LoadSectionFile(Sim& sim, const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path found;
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : fs::path(dir), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (SameNameNoCase(it->path().filename().string(), "data.dat") && it->is_regular_file(ec)) {
            found = it->path();
            break;
        }
    }
    if (found.empty()) return ReadFault(sim, "Не удалось открыть файл data.dat");
    std::ifstream in(found, std::ios::binary);
    if (!in.is_open()) return ReadFault(sim, "Не удалось открыть файл data.dat");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return ReadFault(sim, "Не удалось прочитать файл data.dat");
    return LoadSectionText(sim, bytes);
}

}  // namespace railway
