#include "railway/common/texts.h"

#include <array>

namespace railway {

namespace {

// Code points of bytes 80h-BFh of code page 1251 (C0h-FFh are U+0410-U+044F).
constexpr std::array<char32_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

char32_t Cp1251CodePoint(unsigned char b) {
    if (b < 0x80) return b;
    if (b >= 0xC0) return 0x0410 + (b - 0xC0);
    return kCp1251High[b - 0x80];
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 character at text[i], advancing i; an invalid sequence
// gives U+FFFD and advances by one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t c = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return c;
}

std::string WithoutAmpersand(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '&') out += c;
    return out;
}

std::string BadCode(std::string_view routine, int code, IDialogs& dialogs) {
    BoxRequest box;
    box.text = "п/п " + std::string(routine) + " - неверный код " + std::to_string(code);
    box.standardErrorDialog = true;
    box.icon = BoxIcon::Error;
    dialogs.Show(box);
    return {};
}

std::string Pick(const char* const* table, int size, int code, int first, std::string_view routine,
                 IDialogs& dialogs) {
    if (code < first || code >= first + size) return BadCode(routine, code, dialogs);
    return table[code - first];
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view cp1251) {
    std::string out;
    out.reserve(cp1251.size() * 2);
    for (char ch : cp1251) AppendUtf8(out, Cp1251CodePoint(static_cast<unsigned char>(ch)));
    return out;
}

std::string Utf8ToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t c = NextCodePoint(utf8, i);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c >= 0x0410 && c <= 0x044F) {
            out += static_cast<char>(0xC0 + (c - 0x0410));
        } else {
            char b = '?';
            for (std::size_t k = 0; k < kCp1251High.size(); ++k)
                if (kCp1251High[k] == c) b = static_cast<char>(0x80 + k);
            out += b;
        }
    }
    return out;
}

std::size_t Utf8Prefix(std::string_view text, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < text.size(); ++k) NextCodePoint(text, i);
    return i;
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t n = 0, i = 0;
    while (i < utf8.size()) {
        NextCodePoint(utf8, i);
        ++n;
    }
    return n;
}

std::string NameForm(std::string_view name, int form) {
    const auto open = name.find('(');
    const auto close = name.find(')');
    std::string result;
    if (open == std::string_view::npos || close == std::string_view::npos) {
        result = std::string(name);
    } else {
        // The group lies between the first "(" and the first ")"; a ")" before
        // the "(" leaves an empty group.
        const std::string_view base = name.substr(0, open);
        const std::string_view group =
            close > open ? name.substr(open + 1, close - open - 1) : std::string_view{};
        std::string_view suffix = name.substr(close + 1);
        suffix = suffix.substr(0, Utf8Prefix(suffix, 100));

        std::string_view form1, rest = group;
        if (const auto s = group.find('/'); s != std::string_view::npos) {
            form1 = group.substr(0, s);
            rest = group.substr(s + 1);
        }
        std::string_view form2, form3 = rest;
        if (const auto s = rest.find('/'); s != std::string_view::npos) {
            form2 = rest.substr(0, s);
            form3 = rest.substr(s + 1);
        }
        const std::string_view ending = form == 1 ? form2 : form == 2 ? form3 : form1;
        result = std::string(base) + std::string(ending) + std::string(suffix);
    }
    return form == 3 ? result : WithoutAmpersand(result);
}

std::string ConvertTipSostav(int code, IDialogs& dialogs) {
    static const char* const kTexts[] = {
        "груженый состав", "порожний состав", "пассажирский", "локомотив",
        "налив",           "вертушку с щебнем", "вертушку с трубами", "порожний налив",
        "порожнюю вертушку из платформ", "порожнюю вертушку из полувагонов", "дрезину", "сборный",
    };
    return Pick(kTexts, 12, code, 0, "ConvertTipSostav", dialogs);
}

std::string ConvertVidSostav(int code, IDialogs& dialogs) {
    static const char* const kTexts[] = {"грузовой", "пассажирский", "пригородный", "локомотив", "маневровый"};
    return Pick(kTexts, 5, code, 1, "ConvertVidSostav", dialogs);
}

std::string ConvertMes(int month, IDialogs& dialogs) {
    static const char* const kTexts[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                         "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
    return Pick(kTexts, 12, month, 1, "ConvertMes", dialogs);
}

std::string ConvertMes_Rod(int month, IDialogs& dialogs) {
    static const char* const kTexts[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                         "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
    return Pick(kTexts, 12, month, 1, "ConvertMes", dialogs);
}

std::string Sek_V_Vremya(long long seconds) {
    const long long h = seconds / 3600;
    const long long m = seconds % 3600 / 60;
    const long long s = seconds % 60;
    return std::to_string(h) + ":" + Dop_Sleva(std::to_string(m), "0", 2) + ":" +
           Dop_Sleva(std::to_string(s), "0", 2);
}

std::string Dop_Sleva(std::string_view text, std::string_view filler, std::size_t width) {
    std::string result(text);
    if (filler.empty()) return result;
    std::size_t len = Utf8Length(text);
    const std::size_t step = Utf8Length(filler);
    while (len < width) {
        result.insert(0, filler);
        len += step;
    }
    return result;
}

std::string Verh_Reg(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t from = i;
        char32_t c = NextCodePoint(utf8, i);
        if (c >= 0x0430 && c <= 0x044F) {
            AppendUtf8(out, c - 0x20);
        } else if (c == 0x0451) {
            AppendUtf8(out, 0x0401);
        } else {
            out.append(utf8.substr(from, i - from));
        }
    }
    return out;
}

TColor Sred_Cvet(TColor c1, TColor c2) {
    TColor result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned sum = ((c1 >> shift) & 0xFF) + ((c2 >> shift) & 0xFF);
        unsigned avg = sum / 2;
        if ((sum & 1) != 0 && (avg & 1) != 0) ++avg;  // x.5 to the even neighbour
        result |= static_cast<TColor>(avg) << shift;
    }
    return result;
}

}  // namespace railway
