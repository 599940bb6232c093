#include "graphs/picture16.h"

#include "railway/scheme/bmp4.h"
#include "railway/sheets/graph_canvas.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <vector>

namespace graphs {

// The alpha byte is dropped here, so 0xFF800000 and 0x00800000 get the same index.
int VgaIndex(QRgb c) {
    return railway::VgaIndex(railway::Rgb{static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                                          static_cast<std::uint8_t>(qBlue(c))});
}

railway::Raster ToRaster(const QImage& image) {
    const QImage img = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    railway::Raster r(img.width(), img.height());
    for (int i = 0; i < 16; ++i) {
        const QRgb v = kVga[static_cast<std::size_t>(i)];
        r.Palette[static_cast<std::size_t>(i)] = railway::Rgb{static_cast<std::uint8_t>(qRed(v)),
                                                              static_cast<std::uint8_t>(qGreen(v)),
                                                              static_cast<std::uint8_t>(qBlue(v))};
    }
    // Most pixels repeat their left neighbour's colour.
    QRgb last = 0;
    // -1 means that no pixel has been looked up yet. Without it a first pixel equal to the
    // starting value of last would be stored with no valid index.
    int lastIndex = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (lastIndex < 0 || line[x] != last) {
                last = line[x];
                lastIndex = VgaIndex(last);
            }
            r.Set(x, y, static_cast<std::uint8_t>(lastIndex));
        }
    }
    return r;
}

// The colours come from the raster's own palette, not from kVga, so a file with another palette
// keeps its colours here; ToRaster then maps them to the 16 when the picture is saved.
QImage FromRaster(const railway::Raster& raster) {
    QImage img(raster.Width(), raster.Height(), QImage::Format_RGB32);
    std::array<QRgb, 16> pal{};
    for (std::size_t i = 0; i < 16; ++i) {
        const railway::Rgb& c = raster.Palette[i];
        pal[i] = qRgb(c.r, c.g, c.b);
    }
    for (int y = 0; y < raster.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < raster.Width(); ++x) line[x] = pal[raster.At(x, y) & 0x0F];
    }
    return img;
}

bool SaveBmp16(const QImage& image, const QString& path) {
    const std::string bytes = railway::WriteBmp4(ToRaster(image));
    // Written beside the old file and put in its place only when whole.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const qint64 n = f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (n != static_cast<qint64>(bytes.size())) {
        // After a short write the temporary file is dropped and the old picture stays as it was.
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QImage LoadBmp16(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QImage();
    const QByteArray bytes = f.readAll();
    railway::Raster r;
    if (!railway::ReadBmp4(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), r))
        return QImage();
    return FromRaster(r);
}

void CopyWithin(QImage& image, int sx, int sy, int w, int h, int dx, int dy) {
    // Clip the source to the image, then the destination, moving both alike.
    auto clip = [&](int& a, int& b, int& len, int limit) {
        // A negative start cuts the length and moves the other start by the same amount: a = -5, b
        // = 10, len = 20 becomes a = 0, b = 15, len = 15.
        if (a < 0) {
            len += a;
            b -= a;
            a = 0;
        }
        if (b < 0) {
            len += b;
            a -= b;
            b = 0;
        }
        len = std::min({len, limit - a, limit - b});
    };
    clip(sx, dx, w, image.width());
    clip(sy, dy, h, image.height());
    // Clipping can leave a negative size, which must be stopped before the cast to size_t turns it
    // into a huge byte count.
    if (w <= 0 || h <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(w) * sizeof(QRgb);
    // Rows moving up are copied top-down, rows moving down bottom-up, so an
    // overlapping move reads each row before it is overwritten.
    if (dy <= sy) {
        for (int y = 0; y < h; ++y)
            std::memmove(reinterpret_cast<QRgb*>(image.scanLine(dy + y)) + dx,
                         reinterpret_cast<const QRgb*>(image.constScanLine(sy + y)) + sx, bytes);
    } else {
        for (int y = h - 1; y >= 0; --y)
            std::memmove(reinterpret_cast<QRgb*>(image.scanLine(dy + y)) + dx,
                         reinterpret_cast<const QRgb*>(image.constScanLine(sy + y)) + sx, bytes);
    }
}

// ------------------------------------------------------------ PixelText

namespace {
// The Latin and Cyrillic blocks lie below this bound, so the usual chart texts are looked up by
// plain index, without hashing.
constexpr char16_t kLow = 0x0500;
}

PixelText::PixelText(const QFont& font) : font_(font) {
    // Width adds up the advances of single characters, which matches the drawn text only without
    // kerning. Both settings must precede the metrics and any Render.
    font_.setKerning(false);
    font_.setStyleStrategy(QFont::StyleStrategy(font_.styleStrategy() | QFont::NoAntialias));
    const QFontMetrics fm(font_);
    ascent_ = fm.ascent();
    height_ = fm.height();
    low_.resize(kLow);
    haveLow_.assign(kLow, false);
}

PixelText::Glyph PixelText::Render(char16_t c) const {
    Glyph g;
    const QString s(QChar(static_cast<ushort>(c)));
    g.advance = QFontMetrics(font_).horizontalAdvance(s);
    // Room for what the glyph draws outside its advance on either side.
    const int pad = height_;
    QImage tmp(g.advance + 2 * pad, height_ + 2 * pad, QImage::Format_RGB32);
    tmp.fill(0xFFFFFFFFu);
    {
        QPainter p(&tmp);
        p.setFont(font_);
        p.setPen(QColor(0, 0, 0));
        p.drawText(pad, pad + ascent_, s);
    }
    // Without antialiasing the drawing is black on white, so what is not white belongs to the
    // glyph. Subtracting pad makes the points relative to the pen and the box's top; they may be
    // negative.
    for (int y = 0; y < tmp.height(); ++y)
        for (int x = 0; x < tmp.width(); ++x)
            if ((tmp.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) g.px.emplace_back(x - pad, y - pad);
    return g;
}

// References stay valid while the cache grows: low_ keeps its size after construction, and an
// unordered_map does not move its elements on insertion.
const PixelText::Glyph& PixelText::G(char16_t c) {
    if (c < kLow) {
        if (!haveLow_[c]) {
            low_[c] = Render(c);
            haveLow_[c] = true;
        }
        return low_[c];
    }
    auto it = high_.find(c);
    if (it == high_.end()) it = high_.emplace(c, Render(c)).first;
    return it->second;
}

int PixelText::Width(const QString& s) {
    int w = 0;
    for (QChar ch : s) w += G(ch.unicode()).advance;
    return w;
}

void PixelText::Draw(QImage& img, int x, int y, const QString& s, QRgb cvet, QRgb fon) {
    const int w = Width(s);
    const int iw = img.width(), ih = img.height();
    auto* bits = reinterpret_cast<QRgb*>(img.bits());
    // The stride is counted in pixels, as bits is a QRgb pointer.
    const qsizetype stride = img.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const int x0 = std::max(0, x), x1 = std::min(iw, x + w);
    for (int yy = std::max(0, y); yy < std::min(ih, y + height_); ++yy)
        if (x1 > x0) std::fill_n(bits + yy * stride + x0, x1 - x0, fon);
    // The whole box is filled before any glyph is set, so a glyph that reaches into its
    // neighbour's cell is not wiped out.
    int pen = x;
    for (QChar ch : s) {
        const Glyph& g = G(ch.unicode());
        for (const QPoint& p : g.px) {
            const int px = pen + p.x(), py = y + p.y();
            if (px >= 0 && py >= 0 && px < iw && py < ih) bits[py * stride + px] = cvet;
        }
        pen += g.advance;
    }
}

}  // namespace graphs
