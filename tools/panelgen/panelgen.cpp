// Makes a panel bitmap (a 16-colour bitmap file with the scheme's default
// palette) from its text art: one character per pixel, a hex digit is the
// palette index, '.' is 1 (the background); lines starting with # are
// comments; every row as wide as the first.
//   panelgen [--if-absent] <art.txt> <out.bmp>
// With --if-absent an existing output file is left as it is.
#include "railway/scheme/bmp4.h"
#include "railway/scheme/scheme_palette.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

int Hex(char c) {
    if (c == '.') return 1;
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool ifAbsent = false;
    if (!args.empty() && args[0] == "--if-absent") {
        ifAbsent = true;
        args.erase(args.begin());
    }
    if (args.size() != 2) {
        std::cerr << "usage: panelgen [--if-absent] <art.txt> <out.bmp>\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = args[1];
    if (ifAbsent && fs::exists(out)) return 0;

    std::ifstream in(args[0]);
    if (!in) {
        std::cerr << "panelgen: cannot open " << args[0] << "\n";
        return 1;
    }
    std::vector<std::string> rows;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (!rows.empty() && line.size() != rows[0].size()) {
            std::cerr << args[0] << ":" << lineNo << ": row is " << line.size() << " pixels, not " << rows[0].size()
                      << "\n";
            return 1;
        }
        for (char c : line)
            if (Hex(c) < 0) {
                std::cerr << args[0] << ":" << lineNo << ": '" << c << "' is no palette index\n";
                return 1;
            }
        rows.push_back(line);
    }
    if (rows.empty()) {
        std::cerr << args[0] << ": no pixels\n";
        return 1;
    }
    railway::Raster r(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) r.Set(x, y, static_cast<std::uint8_t>(Hex(rows[y][x])));
    r.Palette = railway::DefaultSchemePalette();

    std::error_code ec;
    if (out.has_parent_path()) fs::create_directories(out.parent_path(), ec);
    if (!railway::WriteBmp4File(out.string(), r)) {
        std::cerr << "panelgen: cannot write " << out.string() << "\n";
        return 1;
    }
    return 0;
}
