#include "railway/section/data_reader.h"

#include "railway/section/data_checks.h"
#include "railway/common/texts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace railway {

namespace {

bool IsSpaceOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Leading and trailing spaces and control characters removed.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpaceOrControl(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpaceOrControl(s.back())) s.remove_suffix(1);
    return s;
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

void ShowLineError(int line, std::string_view tail, Model& m, IDialogs& dialogs) {
    BoxRequest box;
    box.text = LineErrorText(line, tail);
    box.standardErrorDialog = true;
    box.icon = BoxIcon::Error;
    dialogs.Show(box);
    m.Oshibka_Dannih = 1;
}

[[noreturn]] void Fault(Model& m, const std::string& text) {
    m.Oshibka_Dannih = 1;
    throw DataFault(text);
}

// The piece as it may be quoted in a message (the numeric lines are ASCII;
// anything else is shown as the code page 1251 text it would be).
std::string Quoted(std::string_view piece) { return "\"" + Cp1251ToUtf8(piece) + "\""; }

// Splits the file into its physical lines: a line ends at LF, CR LF or a
// lone CR; a last line without an end counts as well.
class Lines {
public:
    explicit Lines(std::string_view bytes) : rest_(bytes) {}
    bool Next(std::string_view& line) {
        if (rest_.empty()) return false;
        std::size_t e = 0;
        while (e < rest_.size() && rest_[e] != '\n' && rest_[e] != '\r') ++e;
        line = rest_.substr(0, e);
        std::size_t skip = e;
        if (skip < rest_.size()) {
            if (rest_[skip] == '\r' && skip + 1 < rest_.size() && rest_[skip + 1] == '\n') ++skip;
            ++skip;
        }
        rest_.remove_prefix(skip);
        return true;
    }

private:
    std::string_view rest_;
};

std::optional<Block> BlockByName(std::string_view name) {
    for (std::size_t b = 0; b < kBlockCount; ++b)
        if (BlockName(static_cast<Block>(b)) == name) return static_cast<Block>(b);
    return std::nullopt;
}

}  // namespace

std::string LineErrorText(int line, std::string_view tail) {
    return "Ошибка в data.dat, строка - " + std::to_string(line) + std::string(tail);
}

bool Prov_Simvol(std::string_view text) {
    for (char c : Trim(text)) {
        const bool ok = c == ' ' || c == ',' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') ||
                        (c >= 'a' && c <= 'f') || c == 'H' || c == 'h';
        if (!ok) return false;
    }
    return true;
}

int Hex_Cifra(char c) {
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= '0' && c <= '9') return c - '0';
    throw DataFault("Недопустимая шестнадцатеричная цифра " + Quoted(std::string_view(&c, 1)));
}

std::uint16_t Str_V_Chislo(std::string_view piece, int line, Model& m, IDialogs& dialogs) {
    piece = Trim(piece);
    if (piece.empty()) return 0;
    const char last = piece.back();
    if (last != 'h' && last != 'H') {
        // A decimal value: digits only, and no more than a 32-bit signed
        // number holds (a longer piece is no number at all).
        std::uint64_t v = 0;
        for (char c : piece) {
            if (c < '0' || c > '9' || (v = v * 10 + static_cast<unsigned>(c - '0')) > 2147483647u)
                Fault(m, LineErrorText(line, ", значение " + Quoted(piece) + " не является числом"));
        }
        if (v > 65535) {
            ShowLineError(line, ", десятеричное значение больше 65535", m, dialogs);
            return 0;
        }
        return static_cast<std::uint16_t>(v);
    }
    const std::string_view digits = piece.substr(0, piece.size() - 1);
    switch (digits.size()) {
        case 0:
            Fault(m, LineErrorText(line, ", шестнадцатеричное значение " + Quoted(piece) + " не имеет цифр"));
        case 1:
            ShowLineError(line, ", шестнадцатеричное значение имеет 1 символ", m, dialogs);
            return 0;
        case 3:
            ShowLineError(line, ", шестнадцатеричное значение имеет 3 символа", m, dialogs);
            return 0;
        case 2:
        case 4:
            break;
        default:
            ShowLineError(line, ", шестнадцатеричное значение имеет более 4-х символов", m, dialogs);
            return 0;
    }
    unsigned v = 0;
    for (char c : digits) {
        if (!IsHexDigit(c))
            Fault(m, LineErrorText(line, ", шестнадцатеричное значение " + Quoted(piece) +
                                             " содержит недопустимый символ"));
        v = v * 16 + static_cast<unsigned>(Hex_Cifra(c));
    }
    return static_cast<std::uint16_t>(v);
}

std::string Dos_V_Win(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        const auto b = static_cast<unsigned char>(ch);
        unsigned char r = b;
        if (b >= 0x80 && b <= 0xAF)
            r = b | 0x40;
        else if (b >= 0xE0 && b <= 0xEF)
            r = b | 0x10;
        else if (b == 0xF0)
            r = 0xA8;
        else if (b == 0xF1)
            r = 0xB8;
        ch = static_cast<char>(r);
    }
    return out;
}

void SoobNetBloka(Block b, Model& m, IDialogs& dialogs) {
    BoxRequest box;
    box.text = "Не найден блок данных " + std::string(BlockName(b)) + " в data.dat";
    box.caption = "Ошибка!";
    box.icon = BoxIcon::Error;
    box.systemModal = true;
    dialogs.Show(box);
    m.Oshibka_Dannih = 1;
}

bool ReadDataDat(std::string_view fileBytes, Model& m, IDialogs& dialogs) {
    m.Data = DataFile{};
    m.Oshibka_Dannih = 0;
    DataFile& d = m.Data;

    // Block starts as found (0 = not found), kept wide so that a start the
    // 16-bit table cannot hold is seen rather than wrapped.
    std::array<std::size_t, kBlockCount> start{};
    // The first marker that makes the file malformed: a start beyond 65535
    // values, or any block marker among the station names.
    std::optional<Block> badMarker;
    std::array<bool, kBlockCount> markedBad{};

    bool names = false;          // the [Data_Stanz_Name] marker has been passed
    std::size_t namesStart = 0;  // value count at that marker
    std::size_t i = 0;           // index of the next value
    int lineNo = 0;

    Lines lines(fileBytes);
    std::string_view raw;
    while (lines.Next(raw)) {
        ++lineNo;
        std::string line(raw);

        // 1. A block marker: the text between the first "[" and the first
        // "]"; the bracketed part goes whatever it holds.
        const auto open = line.find('[');
        const auto close = line.find(']');
        if (open != std::string::npos && close != std::string::npos && close > open) {
            if (const auto b = BlockByName(std::string_view(line).substr(open + 1, close - open - 1))) {
                const auto k = static_cast<std::size_t>(*b);
                if (names || i > 0xFFFF) {
                    if (!badMarker) badMarker = *b;
                    markedBad[k] = true;
                }
                if (!names) {
                    if (i <= 0xFFFF) start[k] = i;
                    if (*b == Block::Data_Stanz_Name && i != 0) {
                        names = true;
                        namesStart = i;
                    }
                }
            }
            line.erase(open, close - open + 1);
        }

        // 2. The comment.
        if (const auto semi = line.find(';'); semi != std::string::npos) line.erase(semi);

        // 3. Trim, and one trailing comma.
        std::string_view rest = Trim(line);
        if (!rest.empty() && rest.back() == ',') rest.remove_suffix(1);

        // 4. Numeric lines hold only the characters of numbers.
        if (!names && !Prov_Simvol(rest)) {
            ShowLineError(lineNo, ", недопустимый символ", m, dialogs);
            d.ValueCount = i;
            return false;
        }

        // 5. The values (or names) of the line, one per comma-separated piece.
        while (!rest.empty()) {
            const auto comma = rest.find(',');
            const std::string_view piece = rest.substr(0, comma);
            rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
            if (!names) {
                d.Mas_Data[i] = Str_V_Chislo(piece, lineNo, m, dialogs);
            } else {
                const std::size_t k = i - namesStart;
                if (d.Mas_Stanz_Name.size() < k + 1) d.Mas_Stanz_Name.resize(k + 1);
                d.Mas_Stanz_Name[k] = Cp1251ToUtf8(Dos_V_Win(Trim(piece)));
            }
            if (m.Oshibka_Dannih == 1) {
                d.ValueCount = names ? namesStart : i;
                return false;
            }
            ++i;
            if (!names && d.Mas_Data.size() < i + 1) d.Mas_Data.resize(d.Mas_Data.size() + 1000, 0);
        }
    }

    // 6. The end of the file.
    d.ValueCount = names ? namesStart : i;
    d.Tip_Uchastka = d.Mas_Data[0];
    for (std::size_t k = 0; k < kBlockCount; ++k) d.Nach[k] = static_cast<std::uint16_t>(start[k]);

    for (std::size_t k = 0; k < kBlockCount; ++k) {
        if (start[k] == 0 && !markedBad[k]) {
            SoobNetBloka(static_cast<Block>(k), m, dialogs);
            return false;
        }
    }
    if (badMarker) {
        SoobNevernFormat(*badMarker, m, dialogs);
        return false;
    }
    if (const auto b = FirstBlockPastValues(d)) {
        SoobNevernFormat(*b, m, dialogs);
        return false;
    }
    return true;
}

}  // namespace railway
