#pragma once
// Start-up's first check: the five files without which nothing can work,
// looked for in the current directory (without regard to case) in a fixed
// order.
#include <filesystem>
#include <optional>
#include <string>

class QWidget;

namespace console {

// The message for the first of "Molk.bmp", "Data.dat", "Sound/Ring.wav",
// "Sound/Msg.wav" and "Sound/Err.wav" that is missing in dir ("Отсутствует
// файл " and the file's name without its folder), or nothing when all are
// there.
std::optional<std::string> ProverkaFailov(const std::filesystem::path& dir);

// The last step before the message loop: the main window shown and given
// the keys, whether the start-date dialog came before it or a save was
// restored.  Without a window manager a window that is shown takes no keys
// by itself, and they would go nowhere until a click.
void PokazatGlavnoeOkno(QWidget& form);

}  // namespace console
