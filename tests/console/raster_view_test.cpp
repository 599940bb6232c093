// The scheme picture on the screen: an indexed image of the raster's
// indexes with the raster's palette, following its changes.
#include "console/raster_view.h"

#include <gtest/gtest.h>

namespace {

// No two palette entries share a colour: entry 3, for example, becomes (48, 252, 3), so a shifted
// table or swapped channels would show up in the comparison.
railway::Raster Sample() {
    railway::Raster r(40, 30, 1);
    for (int i = 0; i < 16; ++i)
        r.Palette[static_cast<std::size_t>(i)] = railway::Rgb{static_cast<std::uint8_t>(i * 16),
                                                                static_cast<std::uint8_t>(255 - i),
                                                                static_cast<std::uint8_t>(i)};
    r.FillRect(5, 5, 10, 3, 9);
    // The last pixel of a 40 by 30 raster, so a copy that stops one row or column short is caught.
    r.Set(39, 29, 15);
    return r;
}

// A failed ASSERT leaves only this helper, and the calling test goes on. Size is checked before
// the pixel loop so that its coordinates fit the image.
void ExpectSame(const QImage& img, const railway::Raster& r) {
    ASSERT_EQ(img.format(), QImage::Format_Indexed8);
    ASSERT_EQ(img.size(), QSize(r.Width(), r.Height()));
    ASSERT_EQ(img.colorCount(), 16);
    for (int i = 0; i < 16; ++i) {
        const railway::Rgb c = r.Palette[static_cast<std::size_t>(i)];
        EXPECT_EQ(img.color(i), qRgb(c.r, c.g, c.b)) << i;
    }
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x)
            ASSERT_EQ(img.pixelIndex(x, y), r.At(x, y)) << x << "," << y;
}

TEST(RasterView, ShowsIndexesWithThePaletteAsColourTable) {
    railway::Raster r = Sample();
    console::RasterView v;
    v.SetRaster(&r);
    ExpectSame(v.Picture(), r);
}

TEST(RasterView, FollowsPixelPaletteAndSizeChanges) {
    railway::Raster r = Sample();
    // Declared after the raster, so the view is destroyed first.
    console::RasterView v;
    v.SetRaster(&r);
    EXPECT_FALSE(v.Sync());  // nothing changed

    struct Step {
        const char* name;
        void (*change)(railway::Raster&);
    };
    // The steps build on one another in one raster. The last needs the 25 by 12 size set before
    // it: x = 25 is then just past the edge, and only the write at (2, 2) gives Sync something to
    // report.
    const std::vector<Step> steps = {
        {"one lamp pixel", [](railway::Raster& x) { x.Set(20, 10, 12); }},
        {"two distant pixels", [](railway::Raster& x) { x.Set(0, 0, 3); x.Set(39, 29, 6); }},
        {"a copied block", [](railway::Raster& x) { railway::Raster s(5, 5, 14); x.CopyRect(s, 0, 0, 5, 5, 30, 20); }},
        {"the palette only", [](railway::Raster& x) { x.Palette[1] = railway::Rgb{1, 2, 3}; }},
        {"a new size", [](railway::Raster& x) { x.Reset(25, 12, 7); }},
        {"a write outside", [](railway::Raster& x) { x.Set(-1, 3, 5); x.Set(25, 0, 5); x.Set(2, 2, 4); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change(r);
        EXPECT_TRUE(v.Sync());
        ExpectSame(v.Picture(), r);
        // A second call without a change must report nothing, so each change is reported once.
        EXPECT_FALSE(v.Sync());
    }
}

TEST(RasterView, WritesOutsideThePictureChangeNothing) {
    railway::Raster r = Sample();
    console::RasterView v;
    v.SetRaster(&r);
    r.Set(-1, 0, 5);
    // Column 40 is one past the last valid column, 39.
    r.Set(40, 3, 5);
    r.FillRect(50, 50, 4, 4, 2);
    EXPECT_FALSE(v.Sync());
}

}  // namespace
