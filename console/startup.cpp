#include "console/startup.h"

#include "railway/common/files.h"

#include <QWidget>

namespace console {

std::optional<std::string> ProverkaFailov(const std::filesystem::path& dir) {
    static const char* const kFaily[] = {"Molk.bmp", "Data.dat", "Sound/Ring.wav", "Sound/Msg.wav", "Sound/Err.wav"};
    for (const char* f : kFaily)
        if (!railway::FileExistsNoCase(dir, f))
            return "Отсутствует файл " + std::filesystem::path(f).filename().string();
    return std::nullopt;
}

void PokazatGlavnoeOkno(QWidget& form) {
    form.show();
    form.raise();
    form.activateWindow();
}

}  // namespace console
