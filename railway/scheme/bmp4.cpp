#include "railway/scheme/bmp4.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>

namespace railway {

namespace {

// Larger pictures are refused rather than allocated: no panel or scheme
// comes near this size.
constexpr std::int64_t kMaxSide = 32768;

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

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// The two kinds of bitmap this program uses differ only in the bits of a
// pixel (4 or 1) and so in the size of the palette (16 or 2 entries).
struct Format {
    int bits;
    std::uint32_t colours;
    const char* wrongDepth;
    const char* tooManyColours;
};
constexpr Format kBmp4{4, 16, "not 4 bits per pixel", "more than 16 palette entries"};
constexpr Format kBmp1{1, 2, "not 1 bit per pixel", "more than 2 palette entries"};

std::size_t RowBytes(int w, int bits) { return ((static_cast<std::size_t>(w) * bits + 31) / 32) * 4; }

// Pixel x of a row: the leftmost pixel in the highest bits of its byte.
unsigned PixelShift(int x, int bits) { return static_cast<unsigned>(8 - bits - (x * bits) % 8); }

bool ReadBmp(std::string_view b, const Format& f, Raster& out, std::string* error) {
    if (b.size() < 54) return Fail(error, "file too short for a bitmap");
    if (b[0] != 'B' || b[1] != 'M') return Fail(error, "not a bitmap file");
    const std::uint32_t offBits = U32(b, 10);
    const std::uint32_t infoSize = U32(b, 14);
    if (infoSize < 40 || 14u + infoSize > b.size()) return Fail(error, "unsupported information header");
    const std::int32_t w = static_cast<std::int32_t>(U32(b, 18));
    const std::int32_t hRaw = static_cast<std::int32_t>(U32(b, 22));
    if (U16(b, 26) != 1) return Fail(error, "plane count is not 1");
    if (U16(b, 28) != static_cast<std::uint32_t>(f.bits)) return Fail(error, f.wrongDepth);
    if (U32(b, 30) != 0) return Fail(error, "compressed bitmaps are not supported");
    std::uint32_t colours = U32(b, 46);
    if (colours == 0) colours = f.colours;
    if (colours > f.colours) return Fail(error, f.tooManyColours);
    const bool topDown = hRaw < 0;
    const std::int64_t h = topDown ? -static_cast<std::int64_t>(hRaw) : hRaw;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return Fail(error, "bad picture size");
    const std::size_t palAt = 14u + infoSize;
    if (palAt + 4u * colours > b.size()) return Fail(error, "palette cut short");
    const std::size_t stride = RowBytes(w, f.bits);
    const std::size_t need = stride * static_cast<std::size_t>(h);
    if (offBits > b.size() || b.size() - offBits < need) return Fail(error, "pixel data cut short");

    Raster r(w, static_cast<int>(h));
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::size_t at = palAt + 4u * i;
        r.Palette[i] = Rgb{static_cast<std::uint8_t>(b[at + 2]), static_cast<std::uint8_t>(b[at + 1]),
                           static_cast<std::uint8_t>(b[at])};
    }
    const unsigned mask = (1u << f.bits) - 1;
    for (std::int64_t row = 0; row < h; ++row) {
        const int y = static_cast<int>(topDown ? row : h - 1 - row);
        const std::size_t base = offBits + static_cast<std::size_t>(row) * stride;
        for (int x = 0; x < w; ++x) {
            const auto byte = static_cast<unsigned char>(b[base + static_cast<std::size_t>(x) * f.bits / 8]);
            r.Set(x, y, static_cast<std::uint8_t>((byte >> PixelShift(x, f.bits)) & mask));
        }
    }
    out = std::move(r);
    return true;
}

// File header, 40-byte information header, the palette at byte 54,
// bottom-up rows padded to 4 bytes.
std::string WriteBmp(const Raster& r, const Format& f) {
    const int w = r.Width(), h = r.Height();
    const std::size_t stride = RowBytes(w, f.bits);
    const std::size_t image = stride * static_cast<std::size_t>(h);
    const std::uint32_t offBits = 54 + 4 * f.colours;
    std::string s;
    s.reserve(offBits + image);
    s += "BM";
    Put32(s, static_cast<std::uint32_t>(offBits + image));
    Put32(s, 0);
    Put32(s, offBits);
    Put32(s, 40);
    Put32(s, static_cast<std::uint32_t>(w));
    Put32(s, static_cast<std::uint32_t>(h));
    Put16(s, 1);
    Put16(s, static_cast<std::uint32_t>(f.bits));
    Put32(s, 0);
    Put32(s, static_cast<std::uint32_t>(image));
    Put32(s, 3780);  // 96 pixels per inch
    Put32(s, 3780);
    Put32(s, f.colours);
    Put32(s, 0);
    for (std::uint32_t i = 0; i < f.colours; ++i) {
        const Rgb& c = r.Palette[i];
        s.push_back(static_cast<char>(c.b));
        s.push_back(static_cast<char>(c.g));
        s.push_back(static_cast<char>(c.r));
        s.push_back(0);
    }
    const unsigned mask = (1u << f.bits) - 1;
    for (int y = h - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < w; ++x) {
            auto& byte = reinterpret_cast<unsigned char&>(row[static_cast<std::size_t>(x) * f.bits / 8]);
            byte = static_cast<unsigned char>(byte | ((r.At(x, y) & mask) << PixelShift(x, f.bits)));
        }
        s += row;
    }
    return s;
}

}  // namespace

bool ReadBmp4(std::string_view b, Raster& out, std::string* error) { return ReadBmp(b, kBmp4, out, error); }
std::string WriteBmp4(const Raster& r) { return WriteBmp(r, kBmp4); }
bool ReadBmp1(std::string_view b, Raster& out, std::string* error) { return ReadBmp(b, kBmp1, out, error); }
std::string WriteBmp1(const Raster& r) { return WriteBmp(r, kBmp1); }

bool ReadBmp4File(const std::string& path, Raster& out, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return Fail(error, "cannot open the file");
    std::ostringstream buf;
    buf << f.rdbuf();
    if (f.bad()) return Fail(error, "cannot read the file");
    return ReadBmp4(buf.str(), out, error);
}

bool WriteBmp4File(const std::string& path, const Raster& r) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const std::string bytes = WriteBmp4(r);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

}  // namespace railway
