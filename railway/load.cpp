#include "railway/load.h"

#include "railway/section/data_reader.h"
#include "railway/common/files.h"
#include "railway/section/model_build.h"
#include "railway/scheme/scheme_build.h"

#include <exception>
#include <filesystem>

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
    const auto found = FindFileNoCase(dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir), "data.dat");
    if (!found) return ReadFault(sim, "Не удалось открыть файл data.dat");
    const auto bytes = ReadWholeFile(*found);
    if (!bytes) return ReadFault(sim, "Не удалось прочитать файл data.dat");
    return LoadSectionText(sim, *bytes);
}

}  // namespace railway
