#pragma once
// The settings file: a small reader and writer of ini files that keeps the
// file as it is (its order, its comments, its other sections and keys, its
// line ends) and changes only the values written.
//
// Reading follows the usual ini rules: "[section]" lines, "key=value"
// lines, names compared without regard to the case of Latin letters,
// blanks around names and values ignored, lines starting with ";" are
// comments; the first of several equal keys counts, and of several equal
// sections the first.  Integers are decimal with an optional sign, or
// hexadecimal after "0x" or "$"; a value that is no integer counts as
// missing; a boolean is an integer, true when not 0.  A UTF-8 byte order
// mark at the start, as some editors write it, is kept and not read.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

class TIniFile {
public:
    // An empty file, or the text of one.
    TIniFile() = default;
    explicit TIniFile(std::string_view text) { SetText(text); }
    // Reads the file: empty when there is none; nothing when it is there
    // but cannot be read (what it holds is then unknown, and it must not
    // be replaced).
    static std::optional<TIniFile> Load(const std::filesystem::path& path);

    std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // Replaces the key's value where it stands, or adds the key at the end
    // of its section, or the section with the key at the end of the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);  // "1" or "0"

    // What of `section` cannot be used: the keys among `keys` whose value
    // is no integer, in the order of `keys`, and the lines (numbered from
    // 1) that are no ini lines at all (no "=" or no name before it, not a
    // comment, not a section's name).  The lines before the first section
    // count as well, where Windows' own reader would not look: a key of
    // `keys` there, or a broken line that begins with one, is named as a
    // key.  `misplaced` holds the lines that were named by a key that way
    // (beside those of `lines`, which are named by their numbers).
    struct Faults {
        std::vector<std::string> keys;
        std::vector<std::size_t> lines;
        std::vector<std::size_t> misplaced;
        bool empty() const { return keys.empty() && lines.empty(); }
    };
    Faults Check(std::string_view section, const std::vector<std::string>& keys) const;
    // Turns the lines (numbered from 1) into comments: "; " before each.
    void CommentOut(const std::vector<std::size_t>& lines);

    // The file's text, every line with the file's line end ("\r\n" for a
    // new file).
    std::string Text() const;
    void SetText(std::string_view text);
    // Writes the text to the file whole or not at all (through a temporary
    // file beside it): false when it could not be written.
    bool Save(const std::filesystem::path& path) const;

private:
    struct Place {
        std::size_t line;
        std::size_t valueFrom, valueTo;  // the value's characters within the line
    };
    std::optional<std::size_t> FindSection(std::string_view section) const;
    std::optional<Place> Find(std::string_view section, std::string_view key) const;

    std::vector<std::string> lines_;
    std::vector<bool> crs_;  // the line ends with "\r\n", else with "\n"
    std::string eol_ = "\r\n";
    bool lastHasEol_ = true;
    bool bom_ = false;  // the text began with a UTF-8 byte order mark
};

// Reads an integer as the settings file holds it; nothing when it is none.
std::optional<int> IniInteger(std::string_view text);

}  // namespace console
