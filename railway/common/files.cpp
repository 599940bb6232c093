#include "railway/common/files.h"

#include "railway/common/texts.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace railway {

namespace {

namespace fs = std::filesystem;

// The name folded for comparison: Latin and Cyrillic letters in upper case.
std::string Folded(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return Verh_Reg(s);
}

// The entry of dir named `part` regardless of case, exact match first.
std::optional<fs::path> FindEntry(const fs::path& dir, std::string_view part) {
    std::error_code ec;
    const fs::path exact = dir / fs::path(std::string(part));
    if (fs::exists(exact, ec) && !ec) return exact;

    const std::string want = Folded(part);
    std::vector<fs::path> matches;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (Folded(it->path().filename().string()) == want) matches.push_back(it->path());
    }
    if (matches.empty()) return std::nullopt;
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

}  // namespace

std::optional<fs::path> FindFileNoCase(const fs::path& dir, std::string_view name) {
    fs::path at = dir.empty() ? fs::path(".") : dir;
    while (!name.empty()) {
        const auto slash = name.find_first_of("/\\");
        const std::string_view part = name.substr(0, slash);
        name.remove_prefix(slash == std::string_view::npos ? name.size() : slash + 1);
        if (part.empty() || part == ".") continue;
        auto next = FindEntry(at, part);
        if (!next) return std::nullopt;
        at = *next;
    }
    return at;
}

bool FileExistsNoCase(const fs::path& dir, std::string_view name) {
    const auto p = FindFileNoCase(dir, name);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace railway
