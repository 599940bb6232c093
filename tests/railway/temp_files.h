#pragma once
// Folders and whole files on the disk for the tests that save, read and
// refuse files.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace railway::testing {

// A fresh empty folder under the system's temporary folder, of a name that
// no other test program running at the same time uses.
inline std::filesystem::path FreshDir(std::string_view name) {
    static const std::string run = std::to_string(std::random_device{}());
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("molk_test_" + run + "_" + std::string(name));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A fresh folder (FreshDir) that is removed again with the object.
struct Papka {
    std::filesystem::path p;
    explicit Papka(std::string_view name) : p(FreshDir(name)) {}
    ~Papka() {
        std::error_code ec;
        std::filesystem::remove_all(p, ec);
    }
    Papka(const Papka&) = delete;
    Papka& operator=(const Papka&) = delete;
};

// The whole file; empty when it is not there.
inline std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Write(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace railway::testing
