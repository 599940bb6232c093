#include "railway/scheme/bmp4.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace railway {
namespace {

Raster Pattern(int w, int h) {
    Raster r(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) r.Set(x, y, static_cast<std::uint8_t>((x * 7 + y * 3) % 16));
    for (int i = 0; i < 16; ++i)
        r.Palette[i] = Rgb{static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i),
                           static_cast<std::uint8_t>(i * 5 + 1)};
    return r;
}

std::uint32_t U32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

TEST(Bmp4, WriteThenReadKeepsEveryIndexAndThePalette) {
    // Widths around the 4-byte row padding (8 pixels a padded row unit).
    for (int w : {1, 2, 3, 7, 8, 9, 17}) {
        for (int h : {1, 4}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            const Raster src = Pattern(w, h);
            Raster back;
            std::string err;
            ASSERT_TRUE(ReadBmp4(WriteBmp4(src), back, &err)) << err;
            ASSERT_EQ(back.Width(), w);
            ASSERT_EQ(back.Height(), h);
            EXPECT_EQ(back.Pixels(), src.Pixels());
            EXPECT_EQ(back.Palette, src.Palette);
        }
    }
}

TEST(Bmp4, FileLayoutIsThePlainFormat) {
    Raster r(3, 2);
    r.Set(0, 0, 0x1);
    r.Set(1, 0, 0x2);
    r.Set(2, 0, 0x3);
    r.Set(0, 1, 0xA);
    r.Set(1, 1, 0xB);
    r.Set(2, 1, 0xC);
    r.Palette[1] = Rgb{10, 20, 30};
    const std::string s = WriteBmp4(r);
    ASSERT_EQ(s.size(), 118u + 2 * 4);
    EXPECT_EQ(s.substr(0, 2), "BM");
    EXPECT_EQ(U32(s, 2), s.size());
    EXPECT_EQ(U32(s, 10), 118u);  // pixels behind the 16 palette entries
    EXPECT_EQ(U32(s, 14), 40u);
    EXPECT_EQ(U32(s, 18), 3u);
    EXPECT_EQ(U32(s, 22), 2u);  // positive height: bottom-up rows
    EXPECT_EQ(static_cast<unsigned char>(s[28]), 4);
    // Palette entry 1 at byte 54 + 4: blue, green, red, reserved.
    EXPECT_EQ(static_cast<unsigned char>(s[58]), 30);
    EXPECT_EQ(static_cast<unsigned char>(s[59]), 20);
    EXPECT_EQ(static_cast<unsigned char>(s[60]), 10);
    EXPECT_EQ(static_cast<unsigned char>(s[61]), 0);
    // The bottom row first, the left pixel of a pair in the high nibble.
    EXPECT_EQ(static_cast<unsigned char>(s[118]), 0xAB);
    EXPECT_EQ(static_cast<unsigned char>(s[119]), 0xC0);
    EXPECT_EQ(static_cast<unsigned char>(s[122]), 0x12);
    EXPECT_EQ(static_cast<unsigned char>(s[123]), 0x30);
}

TEST(Bmp4, ReadsTopDownRowsAndShortPalettes) {
    const Raster src = Pattern(5, 3);
    std::string s = WriteBmp4(src);
    // Make it top-down: negative height and the rows in the other order.
    const std::int32_t negH = -3;
    for (int i = 0; i < 4; ++i) s[22 + i] = static_cast<char>((static_cast<std::uint32_t>(negH) >> (8 * i)) & 0xFF);
    const std::string rows = s.substr(118);
    const std::size_t stride = 4;
    for (int y = 0; y < 3; ++y) s.replace(118 + y * stride, stride, rows.substr((2 - y) * stride, stride));
    Raster back;
    ASSERT_TRUE(ReadBmp4(s, back));
    EXPECT_EQ(back.Pixels(), src.Pixels());

    // A palette of 2 entries: the pixels follow it directly; indexes stay.
    std::string shortPal = WriteBmp4(src);
    shortPal.erase(54 + 8, 14 * 4);
    shortPal[46] = 2;
    const std::uint32_t off = 54 + 8;
    shortPal[10] = static_cast<char>(off);
    Raster back2;
    ASSERT_TRUE(ReadBmp4(shortPal, back2));
    EXPECT_EQ(back2.Pixels(), src.Pixels());
    EXPECT_EQ(back2.Palette[1], src.Palette[1]);
    EXPECT_EQ(back2.Palette[2], Rgb{});
}

TEST(Bmp4, RefusesWhatIsNoPlain4BitBitmap) {
    const std::string good = WriteBmp4(Pattern(4, 4));
    struct Case {
        const char* what;
        std::string bytes;
    };
    auto with = [&](std::size_t at, unsigned char v) {
        std::string s = good;
        s[at] = static_cast<char>(v);
        return s;
    };
    const Case cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 40)},
        {"no BM signature", with(0, 'X')},
        {"8 bits per pixel", with(28, 8)},
        {"RLE compression", with(30, 2)},
        {"17 palette entries", with(46, 17)},
        {"zero width", [&] { std::string s = good; for (int i = 18; i < 22; ++i) s[i] = 0; return s; }()},
        {"pixel data cut short", good.substr(0, good.size() - 1)},
        {"pixel offset beyond the file", with(11, 0x7F)},
        {"information header too small", with(14, 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Raster out(2, 2, 5);
        std::string err;
        EXPECT_FALSE(ReadBmp4(c.bytes, out, &err));
        EXPECT_FALSE(err.empty());
        EXPECT_EQ(out.Width(), 2);  // untouched
        EXPECT_EQ(out.At(1, 1), 5);
    }
}

TEST(Bmp4, FilesRoundTripAndAMissingFileFails) {
    const std::string path = std::string(MOLK_BINARY_DIR) + "/bmp4_test_roundtrip.bmp";
    const Raster src = Pattern(11, 6);
    ASSERT_TRUE(WriteBmp4File(path, src));
    Raster back;
    ASSERT_TRUE(ReadBmp4File(path, back));
    EXPECT_EQ(back.Pixels(), src.Pixels());
    std::string err;
    EXPECT_FALSE(ReadBmp4File(path + ".none", back, &err));
    EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace railway
