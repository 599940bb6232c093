#include "console/ini_file.h"

#include "railway/common/files.h"
#include "railway/savefile/save.h"

#include <climits>

namespace console {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's characters and lives no longer than they do.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return s;
}

// Changes Latin letters alone; other bytes, such as those of Cyrillic text in UTF-8, must match
// exactly.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

// The name of a "[section]" line, or nothing.
std::optional<std::string_view> SectionName(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    // What follows the first "]" is ignored: "[ Main ] x" names "Main". A line without "]" is no
    // section.
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// The sign is taken first, then the base mark, then the digits; one foreign character voids the
// whole. "-0x1F" gives -31, while "0x" and "$" without digits give nothing.
std::optional<int> IniInteger(std::string_view text) {
    std::string_view s = Trim(text);
    bool neg = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        neg = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    } else if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    long long v = 0;
    for (char c : s) {
        const int d = base == 16 ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (d < 0) return std::nullopt;
        v = v * base + d;
        // Checked at each digit so that a long number cannot overflow v. One more than INT_MAX is
        // let through here because -2147483648 is valid; the check after the sign rejects it when
        // positive.
        if (v > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (neg) v = -v;
    if (v > INT_MAX || v < INT_MIN) return std::nullopt;
    return static_cast<int>(v);
}

std::optional<TIniFile> TIniFile::Load(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // Only a file known to be absent counts as empty. When the status cannot be found out, the
    // type is neither of the two tested, and nothing is returned.
    if (status.type() == std::filesystem::file_type::not_found) return TIniFile{};
    if (status.type() != std::filesystem::file_type::regular) return std::nullopt;
    const auto bytes = railway::ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return TIniFile(*bytes);
}

// Replaces the whole state. Empty text leaves no lines, with "\r\n" as the line end for what is
// written later.
void TIniFile::SetText(std::string_view text) {
    lines_.clear();
    crs_.clear();
    eol_ = "\r\n";
    lastHasEol_ = true;
    bom_ = text.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom_) text.remove_prefix(3);
    bool first = true;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // A "\r" is taken as part of a line end only before "\n"; at the end of an unterminated
        // last line it stays in the text.
        const bool cr = nl != std::string_view::npos && !line.empty() && line.back() == '\r';
        if (cr) line.remove_suffix(1);
        // The first line end found becomes the one used for added lines.
        if (nl != std::string_view::npos && first) eol_ = cr ? "\r\n" : "\n";
        if (nl != std::string_view::npos) first = false;
        lines_.emplace_back(line);
        // An unterminated last line gets the file's own style in advance, for the case that a line
        // is later added after it.
        crs_.push_back(nl == std::string_view::npos ? eol_ == "\r\n" : cr);
        if (nl == std::string_view::npos) {
            lastHasEol_ = false;
            break;
        }
        text.remove_prefix(nl + 1);
    }
}

// Gives each line its own recorded end, so a file with mixed ends is kept; the last line gets one
// only if it had one. "a\r\nb" comes back as "a\r\nb".
std::string TIniFile::Text() const {
    std::string s = bom_ ? "\xEF\xBB\xBF" : "";
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        s += lines_[i];
        if (i + 1 < lines_.size() || lastHasEol_) s += crs_[i] ? "\r\n" : "\n";
    }
    return s;
}

std::optional<std::size_t> TIniFile::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (auto name = SectionName(lines_[i]); name && SameName(*name, section)) return i;
    return std::nullopt;
}

std::optional<TIniFile::Place> TIniFile::Find(std::string_view section, std::string_view key) const {
    const auto at = FindSection(section);
    if (!at) return std::nullopt;
    // The search ends at the next section line, so a later section of the same name is not
    // searched.
    for (std::size_t i = *at + 1; i < lines_.size() && !SectionName(lines_[i]); ++i) {
        const std::string& line = lines_[i];
        const std::string_view t = Trim(line);
        if (t.empty() || t.front() == ';') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || !SameName(Trim(std::string_view(line).substr(0, eq)), key)) continue;
        // The bounds are offsets into the untrimmed line, as WriteString replaces in it: "W = 12 "
        // gives from 4 and to 6. For an empty value both are the line's length.
        std::size_t from = eq + 1, to = line.size();
        while (from < to && Blank(line[from])) ++from;
        while (to > from && Blank(line[to - 1])) --to;
        return Place{i, from, to};
    }
    return std::nullopt;
}

// Collects faults in two passes: first the values found by the normal lookup, then the raw lines.
// The flags in bad let a key with several faults be reported once and in the order of keys.
TIniFile::Faults TIniFile::Check(std::string_view section, const std::vector<std::string>& keys) const {
    std::vector<bool> bad(keys.size(), false);
    // The key of `keys` that the name is, or (with `prefix`) that the
    // broken line begins with, the longest such.
    auto key = [&keys](std::string_view name, bool prefix) -> std::optional<std::size_t> {
        std::optional<std::size_t> found;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            // With keys "Wid" and "Width", the broken line "Width 5" matches both as a prefix, and
            // the longer one is taken.
            const std::string_view head = prefix ? name.substr(0, keys[k].size()) : name;
            if (SameName(head, keys[k]) && (!found || keys[k].size() > keys[*found].size())) found = k;
        }
        return found;
    };
    // A missing key is no fault; one present with an empty value is.
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (const auto v = ReadString(section, keys[k]); v && !IniInteger(*v)) bad[k] = true;

    Faults f;
    const auto at = FindSection(section);
    bool preamble = true;  // no section's name yet
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (SectionName(lines_[i])) {
            preamble = false;
            // The lines of a later section, even one of the same name, are not examined, just as
            // Find does not read them.
            if (at && i > *at) break;  // the end of the section
            continue;
        }
        // Without the section, just the lines before the first section name are examined.
        if (!preamble && (!at || i < *at)) continue;  // another section's line
        const std::string_view t = Trim(lines_[i]);
        if (t.empty() || t.front() == ';') continue;
        const std::size_t eq = t.find('=');
        const std::string_view name = eq == std::string_view::npos ? t : Trim(t.substr(0, eq));
        if (eq != std::string_view::npos && !name.empty()) {
            // A well-formed line is a fault only before the first section, and only if it names
            // one of keys exactly.
            if (const auto k = preamble ? key(name, false) : std::nullopt) {
                bad[*k] = true;
                f.misplaced.push_back(i + 1);
            }
            continue;
        }
        // A line such as "=5" has no name to match, so it goes to f.lines by number.
        if (const auto k = name.empty() ? std::nullopt : key(name, true)) {
            bad[*k] = true;
            f.misplaced.push_back(i + 1);
        } else {
            f.lines.push_back(i + 1);
        }
    }
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (bad[k]) f.keys.push_back(keys[k]);
    return f;
}

// Numbers out of range are skipped. No line is added or removed, so the other numbers remain
// valid.
void TIniFile::CommentOut(const std::vector<std::size_t>& lines) {
    for (std::size_t n : lines)
        if (n >= 1 && n <= lines_.size()) lines_[n - 1].insert(0, "; ");
}

// A key with an empty value gives an empty string, not nothing.
std::optional<std::string> TIniFile::ReadString(std::string_view section, std::string_view key) const {
    const auto p = Find(section, key);
    if (!p) return std::nullopt;
    return lines_[p->line].substr(p->valueFrom, p->valueTo - p->valueFrom);
}

// def serves both for a missing key and for a value that is no integer.
int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    const auto s = ReadString(section, key);
    if (!s) return def;
    return IniInteger(*s).value_or(def);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (const auto p = Find(section, key)) {
        // Blanks around the old value are left as they were.
        lines_[p->line].replace(p->valueFrom, p->valueTo - p->valueFrom, value);
        return;
    }
    const bool crlf = eol_ == "\r\n";
    const std::string line = std::string(key) + "=" + std::string(value);
    if (const auto at = FindSection(section)) {
        // After the section's last line that is not blank.
        std::size_t end = *at + 1;
        while (end < lines_.size() && !SectionName(lines_[end])) ++end;
        // Steps back over blank lines so that they go on separating this section from the next.
        std::size_t last = end;
        while (last > *at + 1 && Trim(lines_[last - 1]).empty()) --last;
        // The line before the new one needs an end, or the two would run together: "[a]\nx=1" with
        // y = 2 added becomes "[a]\nx=1\ny=2\n". Tested before the insertion, which changes the
        // size.
        if (last == lines_.size()) lastHasEol_ = true;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last), line);
        crs_.insert(crs_.begin() + static_cast<std::ptrdiff_t>(last), crlf);
        return;
    }
    // An unterminated last line must likewise be closed before the section's name follows it.
    lastHasEol_ = true;
    lines_.push_back("[" + std::string(section) + "]");
    crs_.push_back(crlf);
    lines_.push_back(line);
    crs_.push_back(crlf);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::Save(const std::filesystem::path& path) const {
    railway::RealDisk disk;
    return !railway::ZapisatAtomarno(disk, path, Text());
}

}  // namespace console
