// The layers of the railway library: every `#include "railway/..."` of its
// files names a header of the file's own folder or of a folder below it,
// every file lies in one of the library's folders, and railway/README.md
// lists the folders in the order the build knows them.
#include "temp_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using railway::testing::Papka;
using railway::testing::Write;

// The library's folders, lowest layer first, as the build lists them
// (RAILWAY_LAYERS), and the library's own top folder ("") above them all.
std::vector<std::string> LayerOrder() {
    std::vector<std::string> order;
    std::stringstream in(MOLK_RAILWAY_LAYERS);
    for (std::string folder; std::getline(in, folder, ',');) order.push_back(folder);
    order.push_back("");
    return order;
}

struct Check {
    std::vector<std::string> faults;  // one line each, naming the file and the include
    int files = 0;
    int includes = 0;
};

// The folder of a path inside the library ("" for its top folder), and its
// place in the order; -1 when the order does not know it.
int Rank(const std::vector<std::string>& order, const fs::path& inside) {
    const std::string folder = inside.parent_path().generic_string();
    const auto it = std::find(order.begin(), order.end(), folder);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

std::string Name(const std::vector<std::string>& order, int rank) {
    return order[static_cast<std::size_t>(rank)].empty() ? "the top" : order[static_cast<std::size_t>(rank)] + "/";
}

// Every .h and .cpp under root (the library's folder) with its
// `#include "railway/..."` lines checked against the order.
Check CheckLayers(const fs::path& root, const std::vector<std::string>& order) {
    static const std::regex include(R"re(^\s*#\s*include\s*"railway/([^"]+)")re");
    Check c;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        const fs::path inside = fs::relative(p, root);
        const std::string file = "railway/" + inside.generic_string();
        ++c.files;
        const int own = Rank(order, inside);
        if (own < 0) {
            c.faults.push_back(file + ": outside the library's folders");
            continue;
        }
        std::ifstream in(p);
        int line_no = 0;
        for (std::string line; std::getline(in, line);) {
            ++line_no;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            ++c.includes;
            const std::string where = file + ":" + std::to_string(line_no) + ": #include \"railway/" + m[1].str() + "\"";
            const int theirs = Rank(order, fs::path(m[1].str()));
            if (theirs < 0)
                c.faults.push_back(where + " names a folder outside the library's folders");
            else if (theirs > own)
                c.faults.push_back(where + " runs upwards: " + Name(order, theirs) + " lies above " + Name(order, own));
        }
    }
    return c;
}

std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v) s += l + "\n";
    return s;
}

TEST(Layers, EveryIncludeOfTheLibraryRunsDownwards) {
    const Check c = CheckLayers(fs::path(MOLK_SOURCE_DIR) / "railway", LayerOrder());
    EXPECT_TRUE(c.faults.empty()) << Lines(c.faults);
    // The whole library was read, not some other folder.
    EXPECT_GT(c.files, 100);
    EXPECT_GT(c.includes, 300);
}

// A small library on the disk, folders "low" below "high" below the top.
TEST(Layers, FaultsOfASmallLibrary) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // path inside the library, text
        std::vector<std::string> faults;
    };
    const std::vector<Case> cases = {
        {"downwards, within a folder and from the top",
         {{"low/a.h", "#pragma once\n"},
          {"low/a.cpp", "#include \"railway/low/a.h\"\n"},
          {"high/b.h", "#include \"railway/low/a.h\"\n"},
          {"step.cpp", "#include \"railway/high/b.h\"\n#include \"railway/step.h\"\n"},
          {"step.h", "#pragma once\n"}},
         {}},
        {"upwards from a folder, from below and to the top",
         {{"low/a.cpp", "#include <vector>\n  #  include \"railway/high/b.h\"\n"},
          {"high/b.h", "#include \"railway/step.h\"\n"},
          {"step.h", ""}},
         {"railway/high/b.h:1: #include \"railway/step.h\" runs upwards: the top lies above high/",
          "railway/low/a.cpp:2: #include \"railway/high/b.h\" runs upwards: high/ lies above low/"}},
        {"a file outside the folders, an include of an unknown one",
         {{"misc/c.cpp", "#include \"railway/low/a.h\"\n"},
          {"low/deep/d.h", ""},
          {"low/a.h", "#include \"railway/misc/c.h\"\n"}},
         {"railway/low/a.h:1: #include \"railway/misc/c.h\" names a folder outside the library's folders",
          "railway/low/deep/d.h: outside the library's folders",
          "railway/misc/c.cpp: outside the library's folders"}},
        {"comments, other includes and other files are not includes of the library",
         {{"low/a.h", "// #include \"railway/high/b.h\"\n#include \"vector\"\n"},
          {"high/notes.txt", "#include \"railway/step.h\"\n"},
          {"low/a.cpp", "#include \"low/a.h\" // railway/high/b.h\n"}},
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Papka dir("layers");
        for (const auto& [path, text] : k.files) {
            fs::create_directories((dir.p / path).parent_path());
            Write(dir.p / path, text);
        }
        EXPECT_EQ(Lines(CheckLayers(dir.p, {"low", "high", ""}).faults), Lines(k.faults));
    }
}

// railway/README.md numbers the folders in the order of the build, the top last.
TEST(Layers, TheReadmeListsTheFoldersInTheirOrder) {
    std::ifstream in(fs::path(MOLK_SOURCE_DIR) / "railway" / "README.md");
    ASSERT_TRUE(in) << "railway/README.md";
    static const std::regex item(R"(^\d+\. `([a-z]*)/`)");
    std::vector<std::string> listed;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, item)) listed.push_back(m[1].str() == "railway" ? "" : m[1].str());
    }
    EXPECT_EQ(listed, LayerOrder());
}

}  // namespace
