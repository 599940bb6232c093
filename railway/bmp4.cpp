#include "railway/bmp4.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>

namespace railway {

namespace {

// Larger pictures are refused rather than allocated: no panel or scheme
// comes near this size.
constexpr std::int64_t kMaxSide = 32768;

// Little-endian read. Going through unsigned char matters because a plain char may be signed, and
// a byte of 0x80 or more would then spread ones over the high bits. There is no bounds check here,
// so the caller must have made sure that at + 1 lies inside b.
std::uint32_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8);
}
std::uint32_t U32(std::string_view b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

void Put16(std::string& s, std::uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// Gives back false so that a check can report and leave in one return statement; a null error just
// drops the reason.
bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

std::size_t RowBytes(int w) { return ((static_cast<std::size_t>(w) * 4 + 31) / 32) * 4; }

}  // namespace

bool ReadBmp4(std::string_view b, Raster& out, std::string* error) {
    if (b.size() < 54) return Fail(error, "file too short for a bitmap");
    if (b[0] != 'B' || b[1] != 'M') return Fail(error, "not a bitmap file");
    const std::uint32_t offBits = U32(b, 10);
    const std::uint32_t infoSize = U32(b, 14);
    if (infoSize < 40 || 14u + infoSize > b.size()) return Fail(error, "unsupported information header");
    const std::int32_t w = static_cast<std::int32_t>(U32(b, 18));
    const std::int32_t hRaw = static_cast<std::int32_t>(U32(b, 22));
    if (U16(b, 26) != 1) return Fail(error, "plane count is not 1");
    if (U16(b, 28) != 4) return Fail(error, "not 4 bits per pixel");
    if (U32(b, 30) != 0) return Fail(error, "compressed bitmaps are not supported");
    std::uint32_t colours = U32(b, 46);
    if (colours == 0) colours = 16;
    if (colours > 16) return Fail(error, "more than 16 palette entries");
    const bool topDown = hRaw < 0;
    const std::int64_t h = topDown ? -static_cast<std::int64_t>(hRaw) : hRaw;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return Fail(error, "bad picture size");
    const std::size_t palAt = 14u + infoSize;
    if (palAt + 4u * colours > b.size()) return Fail(error, "palette cut short");
    const std::size_t stride = RowBytes(w);
    const std::size_t need = stride * static_cast<std::size_t>(h);
    if (offBits > b.size() || b.size() - offBits < need) return Fail(error, "pixel data cut short");

    Raster r(w, static_cast<int>(h));
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::size_t at = palAt + 4u * i;
        r.Palette[i] = Rgb{static_cast<std::uint8_t>(b[at + 2]), static_cast<std::uint8_t>(b[at + 1]),
                           static_cast<std::uint8_t>(b[at])};
    }
    for (std::int64_t row = 0; row < h; ++row) {
        const int y = static_cast<int>(topDown ? row : h - 1 - row);
        const std::size_t base = offBits + static_cast<std::size_t>(row) * stride;
        for (int x = 0; x < w; ++x) {
            const auto byte = static_cast<unsigned char>(b[base + static_cast<std::size_t>(x / 2)]);
            r.Set(x, y, static_cast<std::uint8_t>((x % 2 == 0) ? (byte >> 4) : (byte & 0x0F)));
        }
    }
    out = std::move(r);
    return true;
}

std::string WriteBmp4(const Raster& r) {
    const int w = r.Width(), h = r.Height();
    const std::size_t stride = RowBytes(w);
    const std::size_t image = stride * static_cast<std::size_t>(h);
    std::string s;
    s.reserve(118 + image);
    s += "BM";
    Put32(s, static_cast<std::uint32_t>(118 + image));
    Put32(s, 0);
    Put32(s, 118);
    Put32(s, 40);
    Put32(s, static_cast<std::uint32_t>(w));
    Put32(s, static_cast<std::uint32_t>(h));
    Put16(s, 1);
    Put16(s, 4);
    Put32(s, 0);
    Put32(s, static_cast<std::uint32_t>(image));
    Put32(s, 3780);  // 96 pixels per inch
    Put32(s, 3780);
    Put32(s, 16);
    Put32(s, 0);
    for (const Rgb& c : r.Palette) {
        s.push_back(static_cast<char>(c.b));
        s.push_back(static_cast<char>(c.g));
        s.push_back(static_cast<char>(c.r));
        s.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < w; ++x) {
            const auto v = static_cast<unsigned char>(r.At(x, y) & 0x0F);
            auto& byte = reinterpret_cast<unsigned char&>(row[static_cast<std::size_t>(x / 2)]);
            byte = static_cast<unsigned char>((x % 2 == 0) ? (byte | (v << 4)) : (byte | v));
        }
        s += row;
    }
    return s;
}

namespace {

std::size_t RowBytes1(int w) { return ((static_cast<std::size_t>(w) + 31) / 32) * 4; }

}  // namespace

bool ReadBmp1(std::string_view b, Raster& out, std::string* error) {
    if (b.size() < 54) return Fail(error, "file too short for a bitmap");
    if (b[0] != 'B' || b[1] != 'M') return Fail(error, "not a bitmap file");
    const std::uint32_t offBits = U32(b, 10);
    const std::uint32_t infoSize = U32(b, 14);
    if (infoSize < 40 || 14u + infoSize > b.size()) return Fail(error, "unsupported information header");
    const std::int32_t w = static_cast<std::int32_t>(U32(b, 18));
    const std::int32_t hRaw = static_cast<std::int32_t>(U32(b, 22));
    if (U16(b, 26) != 1) return Fail(error, "plane count is not 1");
    if (U16(b, 28) != 1) return Fail(error, "not 1 bit per pixel");
    if (U32(b, 30) != 0) return Fail(error, "compressed bitmaps are not supported");
    std::uint32_t colours = U32(b, 46);
    if (colours == 0) colours = 2;
    if (colours > 2) return Fail(error, "more than 2 palette entries");
    const bool topDown = hRaw < 0;
    const std::int64_t h = topDown ? -static_cast<std::int64_t>(hRaw) : hRaw;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return Fail(error, "bad picture size");
    const std::size_t palAt = 14u + infoSize;
    if (palAt + 4u * colours > b.size()) return Fail(error, "palette cut short");
    const std::size_t stride = RowBytes1(w);
    const std::size_t need = stride * static_cast<std::size_t>(h);
    if (offBits > b.size() || b.size() - offBits < need) return Fail(error, "pixel data cut short");

    Raster r(w, static_cast<int>(h));
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::size_t at = palAt + 4u * i;
        r.Palette[i] = Rgb{static_cast<std::uint8_t>(b[at + 2]), static_cast<std::uint8_t>(b[at + 1]),
                           static_cast<std::uint8_t>(b[at])};
    }
    for (std::int64_t row = 0; row < h; ++row) {
        const int y = static_cast<int>(topDown ? row : h - 1 - row);
        const std::size_t base = offBits + static_cast<std::size_t>(row) * stride;
        for (int x = 0; x < w; ++x) {
            const auto byte = static_cast<unsigned char>(b[base + static_cast<std::size_t>(x / 8)]);
            r.Set(x, y, static_cast<std::uint8_t>((byte >> (7 - x % 8)) & 1));
        }
    }
    out = std::move(r);
    return true;
}

std::string WriteBmp1(const Raster& r) {
    const int w = r.Width(), h = r.Height();
    const std::size_t stride = RowBytes1(w);
    const std::size_t image = stride * static_cast<std::size_t>(h);
    std::string s;
    s.reserve(62 + image);
    s += "BM";
    Put32(s, static_cast<std::uint32_t>(62 + image));
    Put32(s, 0);
    Put32(s, 62);
    Put32(s, 40);
    Put32(s, static_cast<std::uint32_t>(w));
    Put32(s, static_cast<std::uint32_t>(h));
    Put16(s, 1);
    Put16(s, 1);
    Put32(s, 0);
    Put32(s, static_cast<std::uint32_t>(image));
    Put32(s, 3780);  // 96 pixels per inch
    Put32(s, 3780);
    Put32(s, 2);
    Put32(s, 0);
    for (int i = 0; i < 2; ++i) {
        const Rgb& c = r.Palette[static_cast<std::size_t>(i)];
        s.push_back(static_cast<char>(c.b));
        s.push_back(static_cast<char>(c.g));
        s.push_back(static_cast<char>(c.r));
        s.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < w; ++x)
            if (r.At(x, y) & 1) {
                auto& byte = reinterpret_cast<unsigned char&>(row[static_cast<std::size_t>(x / 8)]);
                byte = static_cast<unsigned char>(byte | (0x80 >> (x % 8)));
            }
        s += row;
    }
    return s;
}

bool ReadBmp4File(const std::string& path, Raster& out, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return Fail(error, "cannot open the file");
    std::ostringstream buf;
    buf << f.rdbuf();
    // An empty file does not count as bad here; it reaches the parser as zero bytes and is refused
    // there as too short.
    if (f.bad()) return Fail(error, "cannot read the file");
    return ReadBmp4(buf.str(), out, error);
}

bool WriteBmp4File(const std::string& path, const Raster& r) {
    // Binary mode is needed because text mode on Windows would put an extra byte before each 0x0A
    // in the data.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const std::string bytes = WriteBmp4(r);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

}  // namespace railway
