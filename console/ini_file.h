#pragma once
// The settings file: a small reader and writer of ini files that keeps the
// file as it is (its order, its comments, its other sections and keys, its
// line ends) and changes only the values written.
//
// Reading follows the usual ini rules: "[section]" lines, "key=value"
// lines, names compared without regard to the case of Latin letters,
// blanks around names and values ignored, lines starting with ";" are
// comments; the first of several equal keys counts.  Integers are decimal
// with an optional sign, or hexadecimal after "0x" or "$"; a value that is
// no integer counts as missing; a boolean is an integer, true when not 0.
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
    // Reads the file; a missing or unreadable one is empty.
    static TIniFile Load(const std::filesystem::path& path);

    std::optional<std::string> ReadString(std::string_view section, std::string_view key) const;
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // Replaces the key's value where it stands, or adds the key at the end
    // of its section, or the section with the key at the end of the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);  // "1" or "0"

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
};

// Reads an integer as the settings file holds it; nothing when it is none.
std::optional<int> IniInteger(std::string_view text);

}  // namespace console
