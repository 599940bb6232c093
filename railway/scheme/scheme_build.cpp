#include "railway/scheme/scheme_build.h"

#include "railway/section/data_checks.h"

#include "railway/scheme/bmp4.h"
#include "railway/scheme/scheme_palette.h"
#include "railway/scheme/stretch_draw.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace railway {

namespace {

constexpr int kMaxViewSide = 16384;
// The widest name a plate lamp can take: wider shape codes are other kinds
// of lamps.
constexpr int kMaxNameWidth = 99;

std::uint16_t VidWord(const DataFile& d, std::size_t k) { return d.W(Block::Data_Graph_Vid, k); }

}  // namespace

int ViewCount(const DataFile& d) { return VidWord(d, 0); }

SchemeView ReadView(const DataFile& d, int v) {
    if (v < 1 || v > ViewCount(d)) return {};
    const std::size_t at = 1 + 3 * static_cast<std::size_t>(v - 1);
    return SchemeView{VidWord(d, at), VidWord(d, at + 1), VidWord(d, at + 2)};
}

bool ProvVidMnemoshemi(Model& m, IDialogs& dialogs) {
    const int nv = ViewCount(m.Data);
    bool ok = nv >= 1;
    for (int v = 1; ok && v <= nv; ++v) {
        const SchemeView view = ReadView(m.Data, v);
        ok = view.Width >= 1 && view.Width <= kMaxViewSide && view.HeightWord >= 2 &&
             view.HeightWord - 1 <= kMaxViewSide;
    }
    if (ok) return true;
    SoobNevernFormat(Block::Data_Graph_Vid, m, dialogs);
    return false;
}

int SchemeBuild::StationCount() const { return M.Data.W(1); }

StationPlace SchemeBuild::Place(int station) const {
    const int nv = ViewCount(M.Data);
    if (station < 1 || Vid < 1 || Vid > nv) return {};
    const std::size_t at = 1 + 3 * static_cast<std::size_t>(nv) + 4 * static_cast<std::size_t>(nv) * (station - 1) +
                           4 * static_cast<std::size_t>(Vid - 1);
    return StationPlace{VidWord(M.Data, at), VidWord(M.Data, at + 1), VidWord(M.Data, at + 2),
                        VidWord(M.Data, at + 3)};
}

std::uint16_t SchemeBuild::Fragm(int station, int k) const {
    if (station < 1) return 0;
    return M.Data.W(Block::Data_Graph_Fragm, 12 * static_cast<std::size_t>(station - 1) + static_cast<std::size_t>(k));
}

void SchemeBuild::Kopir_Elem(const AtlasRect& e, int x, int y, int lamp, AtlasSpot spot) {
    Scheme.CopyRect(Atlas, e.l, e.t, e.Width(), e.Height(), x, y);
    if (Copies) Copies->push_back({x, y, e.Width(), e.Height(), e, 0});
    if (lamp != 0) RegLamp(lamp, x + spot.x - e.l, y + spot.y - e.t, 11);
}

void SchemeBuild::RegLamp(int lamp, int x, int y, int shape) {
    const std::size_t kol = std::min(M.Kol_Lamp(), M.Koord_Lamp.size());
    if (lamp < 0 || static_cast<std::size_t>(lamp) >= kol) {
        ReportLampOutside(lamp);
        return;
    }
    // The table holds unsigned 16-bit words, as the indication reads them.
    M.Koord_Lamp[static_cast<std::size_t>(lamp)] =
        TKoord_Lamp{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(shape)};
}

void SchemeBuild::ReportLampOutside(int lamp) {
    if (lampOverflowReported) return;
    lampOverflowReported = true;
    BoxRequest box;
    box.text = "Лампа №" + std::to_string(lamp) + " вне таблицы ламп (всего ламп " + std::to_string(M.Kol_Lamp()) +
               "): на мнемосхеме не показана";
    box.caption = "Ошибка данных";
    box.icon = BoxIcon::Error;
    Dialogs.Show(box);
}

namespace {

// The lamp numbers that the layout blocks give the stretches and the
// permission lamps, checked against the lamp table before drawing.
void ProvLampNumbers(SchemeBuild& b) {
    const std::size_t kol = b.M.Kol_Lamp();
    auto check = [&](std::uint16_t lamp) {
        if (lamp != 0 && lamp >= kol) b.ReportLampOutside(lamp);
    };
    for (int n = 1; n <= b.StationCount(); ++n) {
        check(b.Fragm(n, 9));
        check(b.Fragm(n, 10));
    }
    const DataFile& d = b.M.Data;
    if (d.Start(Block::Data_Graph_Peregon) == 0) return;
    for (std::size_t rec = d.Start(Block::Data_Graph_Peregon); rec < d.Mas_Data.size(); rec += 12) {
        if (d.W(rec) == 0xFFFF) break;
        if (d.W(rec) == 0 && d.W(rec + 1) == 0) continue;
        for (std::size_t k = 7; k <= 10; ++k) check(d.W(rec + k));
        // A stretch split over two rows places the arrows' pair partners too.
        const int x0 = d.W(rec) != 0 ? b.Place(d.W(rec)).X + SignedOffset(d.W(rec + 2)) : 0;
        const int x1 = d.W(rec + 1) != 0 ? b.Place(d.W(rec + 1)).X + SignedOffset(d.W(rec + 4)) : 0;
        if (x0 > x1) {
            if (d.W(rec + 7) != 0) check(static_cast<std::uint16_t>(d.W(rec + 7) + 1));
            if (d.W(rec + 8) != 0) check(static_cast<std::uint16_t>(d.W(rec + 8) + 1));
        }
    }
}

// The width of station j's name image: the pixels of row 10j before the
// first one of the colour of pixel (0, 9).  A row without that colour ends
// at the bitmap's edge; the width is kept within what a plate can show.
int NameWidth(const Raster& panel, int j) {
    const int row = 10 * j;
    if (row >= panel.Height() || panel.Height() < 10) return 0;
    const Rgb stop = panel.Palette[panel.At(0, 9)];
    int q = 0;
    while (q < panel.Width() && !(panel.Palette[panel.At(q, row)] == stop)) ++q;
    return std::min(q, kMaxNameWidth);
}

void DrawStation(SchemeBuild& b, int n) {
    const int j = n - 1;
    const StationPlace pl = b.Place(n);
    const int X = pl.X, Y = pl.Y;
    const int l = b.Fragm(n, 0), t = b.Fragm(n, 1), r = b.Fragm(n, 2), bt = b.Fragm(n, 3);
    const int ax = b.Fragm(n, 4), ay = b.Fragm(n, 5);

    // The hand-drawn fragment, its anchor on the view place.
    b.Scheme.CopyRect(b.Panel, l, t, r - l + 1, bt - t + 1, X - ax + l, Y - ay + t);
    if (b.Copies) b.Copies->push_back({X - ax + l, Y - ay + t, r - l + 1, bt - t + 1, AtlasRect{l, t, r, bt}, n});

    // The fragment's own lamps.
    const DataFile& d = b.M.Data;
    const int f0 = d.W(Block::Data_Graph_Lamp, 0), c = d.W(Block::Data_Graph_Lamp, 1);
    for (int i = 0; i < c; ++i) {
        const std::size_t at = 2 + 3 * static_cast<std::size_t>(i);
        const int x = d.W(Block::Data_Graph_Lamp, at), y = d.W(Block::Data_Graph_Lamp, at + 1);
        if (x == 0 || y == 0 || x < l || x > r || y < t || y > bt) continue;
        b.RegLamp(f0 + i, X - ax + x, Y - ay + y, d.W(Block::Data_Graph_Lamp, at + 2));
    }

    // The ЭЦ marker.
    const std::uint16_t mw = b.Fragm(n, 11);
    if (mw != 0) b.Kopir_Elem(atlas::Marker, X - 7, Y + (mw < 1000 ? mw : -(mw - 1000) - 9));

    // Name plate with its ВК and КА lamps.
    const int q = NameWidth(b.Panel, j);
    const int P = Y - 88 - pl.Lift;
    if (q <= 47) {
        const int L = X - 42;
        b.Kopir_Elem(atlas::Plate, L, P - 4);
        b.RegLamp(8 * j, L + 19, P, 47);
        b.RegLamp(8 * j + 1, L, P + 3, 11);
        b.RegLamp(8 * j + 2, L + 85 - 11, P + 3, 11);
    } else {
        const int L = X - q / 2 - 19;
        const int R = X + (q + 1) / 2 + 19;
        b.Kopir_Elem(atlas::PlateLeft, L, P - 4);
        b.Kopir_Elem(atlas::PlateRight, R - atlas::PlateRight.Width(), P - 4);
        b.RegLamp(8 * j, L + 19, P, q);
        b.RegLamp(8 * j + 1, L, P + 3, 11);
        b.RegLamp(8 * j + 2, R - 11, P + 3, 11);
    }
    // The name over the plate.
    b.Scheme.CopyRect(b.Panel, 0, 10 * j, q, 9, X - q / 2, P);

    // The lamp row ЗМН, КСС, АМ, ЗМЧ (and СУ) of a station without a duty
    // officer on site.
    if (b.Fragm(n, 6) == 0) {
        const bool su = b.Fragm(n, 7) == 1;
        const AtlasRect& e = su ? atlas::LampRowWithSu : atlas::LampRow;
        const int L = X - e.Width() / 2;
        b.Kopir_Elem(e, L, P + 15);
        for (int k = 0; k < (su ? 5 : 4); ++k) b.RegLamp(8 * j + 3 + k, L + 1 + 18 * k, P + 22, 11);
    }

    // The number above the plate, in small digits centred on X.
    if (const int num = b.Fragm(n, 8); num != 0) {
        int width = -1;
        for (int v = num; v > 0; v /= 10) width += (v % 10 == 1) ? 3 : 5;
        int edge = X + (width + 1) / 2;
        for (int v = num; v > 0; v /= 10) {
            const AtlasRect g = atlas::Digit(v % 10);
            b.Kopir_Elem(g, edge - g.Width(), P - 10);
            edge -= g.Width() + 1;
        }
    }

    // Separator line across the scheme above the plate.
    if (pl.Separator == 1) b.Scheme.FillRect(0, P - 17, b.W(), 1, kPalDarkGrey);
}

}  // namespace

bool ProrisMnemoshemi(SchemeBuild& b) {
    b.M.Koord_Lamp.assign(b.M.Kol_Lamp(), TKoord_Lamp{});
    b.lampOverflowReported = false;
    const int nv = ViewCount(b.M.Data);
    b.Vid = std::clamp(b.Vid, 1, std::max(1, nv));
    const SchemeView view = ReadView(b.M.Data, b.Vid);
    if (view.Width < 1 || view.Width > kMaxViewSide || view.HeightWord < 2 || view.HeightWord - 1 > kMaxViewSide) {
        b.Scheme.Reset(0, 0);
        return false;
    }
    b.Scheme.Reset(view.Width, view.HeightWord - 1);
    b.Scheme.Palette = b.Panel.Palette;
    b.Scheme.FillRect(0, 0, b.W(), b.H(), b.Atlas.At(atlas::Background.x, atlas::Background.y));

    ProvLampNumbers(b);
    for (int n = 1; n <= b.StationCount(); ++n) DrawStation(b, n);

    RisPeregony(b.S, b.Atlas, StretchDrawOptions{b.Vid, b.Vse_Tochki, b.Copies});
    return true;
}

bool LoadPanelBitmap(const std::string& dir, Raster& panel, std::string* error) {
    namespace fs = std::filesystem;
    auto lower = [](std::string s) {
        for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    std::error_code ec;
    fs::path found;
    for (const auto& entry : fs::directory_iterator(dir.empty() ? fs::path(".") : fs::path(dir), ec)) {
        if (lower(entry.path().filename().string()) == "molk.bmp") {
            found = entry.path();
            break;
        }
    }
    if (found.empty()) {
        if (error) *error = "Molk.bmp not found";
        return false;
    }
    return ReadBmp4File(found.string(), panel, error);
}

}  // namespace railway
