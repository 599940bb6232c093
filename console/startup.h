#pragma once
// Start-up's first check: the five files without which nothing can work,
// looked for in the current directory (without regard to case) in a fixed
// order.
#include <filesystem>
#include <optional>
#include <string>

namespace console {

// The message for the first of "Molk.bmp", "Data.dat", "Sound/Ring.wav",
// "Sound/Msg.wav" and "Sound/Err.wav" that is missing in dir ("Отсутствует
// файл " and the file's name without its folder), or nothing when all are
// there.
std::optional<std::string> ProverkaFailov(const std::filesystem::path& dir);

}  // namespace console
