#include "graphs/qt_canvas.h"

#include "console/fonts.h"
#include "graphs/picture16.h"
#include "railway/common/rounding.h"

#include <algorithm>

namespace graphs {

namespace {

constexpr int kYacheikaNomera = 17;  // cell height of the train-number font

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

QRgb VgaRgb(std::uint8_t index) { return kVga[index & 0x0F]; }
QColor VgaColor(std::uint8_t index) { return QColor(VgaRgb(index)); }

QFont ShriftGrafa(const railway::ShriftGrafa& f) {
    QFont q = console::PixelFont(QString::fromLatin1(f.face), f.points, f.bold);
    if (f.ujatie != 0) q.setLetterSpacing(QFont::AbsoluteSpacing, -f.ujatie / 10.0);
    return q;
}

QFont ShriftNomera() {
    // The logical font asks for a cell of 17 px: the largest pixel size
    // whose cell is not higher.
    QFont f = console::PixelFont(QStringLiteral("Microsoft Sans Serif"), 12, false);
    for (int px = kYacheikaNomera; px > 6; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).height() <= kYacheikaNomera) break;
    }
    return f;
}

HolstQt::HolstQt(QImage& image) : image_(image) {}

HolstQt::~HolstQt() { End(); }

void HolstQt::End() {
    if (p_) {
        p_->end();
        p_.reset();
    }
}

bool HolstQt::TakeChanged() {
    const bool c = changed_;
    changed_ = false;
    return c;
}

QPainter& HolstQt::P() {
    if (!p_) {
        p_ = std::make_unique<QPainter>(&image_);
        p_->setRenderHint(QPainter::Antialiasing, false);
        p_->setRenderHint(QPainter::TextAntialiasing, false);
        if (clip_) p_->setClipRect(QRect(clip_->first, 0, clip_->second - clip_->first, image_.height()));
    }
    changed_ = true;
    return *p_;
}

QPen HolstQt::PenNow() const {
    QPen pen(VgaColor(penCvet_));
    pen.setWidth(penW_);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (penDot_) pen.setDashPattern({1.0, 1.0});
    return pen;
}

void HolstQt::Pero(std::uint8_t cvet, int shirina, bool punktir) {
    penCvet_ = cvet;
    penW_ = std::max(1, shirina);
    penDot_ = punktir;
}

void HolstQt::Kist(int cvet) { kist_ = cvet; }

void HolstQt::Shrift(const railway::ShriftGrafa& f, std::uint8_t cvet) {
    shriftCvet_ = cvet;
    shrift_ = f;
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].opis == f) {
            font_ = i;
            return;
        }
    QFont q = ShriftGrafa(f);
    fonts_.push_back(Font{f, q, QFontMetrics(q)});
    font_ = fonts_.size() - 1;
}

const HolstQt::Font& HolstQt::Tekushii() {
    if (fonts_.empty()) Shrift(shrift_, shriftCvet_);
    return fonts_[font_];
}

void HolstQt::MoveTo(int x, int y) { pos_ = {x, y}; }

void HolstQt::LineTo(int x, int y) {
    const railway::GTochka from = pos_;
    pos_ = {x, y};
    if (from == pos_) return;
    QPainter& p = P();
    p.setBrush(Qt::NoBrush);
    if (penW_ == 1) {
        // One pixel: the points of the line walk, the end point left out;
        // a dotted pen sets every second one.
        p.setPen(Qt::NoPen);
        const QColor c = VgaColor(penCvet_);
        const int dx = x - from.x, dy = y - from.y;
        const int n = std::max(std::abs(dx), std::abs(dy));
        if (!penDot_ && (dx == 0 || dy == 0)) {
            const QRect r = QRect(QPoint(from.x, from.y), QPoint(x - (dx > 0) + (dx < 0), y - (dy > 0) + (dy < 0)))
                                .normalized();
            p.fillRect(r, c);
            return;
        }
        for (int i = 0; i < n; i += penDot_ ? 2 : 1) {
            const int px = from.x + railway::Okrugl(static_cast<double>(i) * dx / n);
            const int py = from.y + railway::Okrugl(static_cast<double>(i) * dy / n);
            p.fillRect(px, py, 1, 1, c);
        }
        return;
    }
    p.setPen(PenNow());
    p.drawLine(from.x, from.y, x, y);
}

void HolstQt::Rectangle(int x1, int y1, int x2, int y2) {
    const QRect r = QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).normalized();
    if (r.isEmpty()) return;
    QPainter& p = P();
    if (kist_ != railway::kBezKisti) p.fillRect(r, VgaColor(static_cast<std::uint8_t>(kist_)));
    const QColor c = VgaColor(penCvet_);
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
}

void HolstQt::Ellipse(int x1, int y1, int x2, int y2) {
    const QRect r = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                          QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    if (r.width() <= 0 || r.height() <= 0) return;
    QPainter& p = P();
    QPen pen(VgaColor(penCvet_));
    pen.setWidth(1);
    p.setPen(pen);
    if (kist_ != railway::kBezKisti)
        p.setBrush(VgaColor(static_cast<std::uint8_t>(kist_)));
    else
        p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(0, 0, -1, -1));
}

void HolstQt::FillRect(int x, int y, int w, int h) {
    if (kist_ == railway::kBezKisti || w <= 0 || h <= 0) return;
    P().fillRect(QRect(x, y, w, h), VgaColor(static_cast<std::uint8_t>(kist_)));
}

void HolstQt::TextOut(int x, int y, std::string_view text) {
    if (text.empty()) return;
    const Font& f = Tekushii();
    const QString s = Q(text);
    QPainter& p = P();
    if (kist_ != railway::kBezKisti)
        p.fillRect(QRect(x, y, f.metrics.horizontalAdvance(s), f.metrics.height()),
                   VgaColor(static_cast<std::uint8_t>(kist_)));
    p.setFont(f.font);
    p.setPen(VgaColor(shriftCvet_));
    p.drawText(QPoint(x, y + f.metrics.ascent()), s);
}

int HolstQt::TextWidth(std::string_view text) { return Tekushii().metrics.horizontalAdvance(Q(text)); }
int HolstQt::TextHeight(std::string_view text) {
    (void)text;
    return Tekushii().metrics.height();
}

const HolstQt::Font& HolstQt::Nomer() {
    if (!nomer_) {
        const QFont q = ShriftNomera();
        nomer_ = std::make_unique<Font>(Font{railway::ShriftGrafa{"Microsoft Sans Serif", 0, false}, q, QFontMetrics(q)});
    }
    return *nomer_;
}

void HolstQt::NumberOut(int x, int y, std::string_view text, int esc) {
    if (text.empty()) return;
    const Font& f = Nomer();
    const QString s = Q(text);
    QPainter& p = P();
    p.save();
    p.translate(x, y);
    p.rotate(-esc / 10.0);
    if (kist_ != railway::kBezKisti)
        p.fillRect(QRect(0, 0, f.metrics.horizontalAdvance(s), f.metrics.height()),
                   VgaColor(static_cast<std::uint8_t>(kist_)));
    p.setFont(f.font);
    p.setPen(VgaColor(shriftCvet_));
    p.drawText(QPoint(0, f.metrics.ascent()), s);
    p.restore();
}

int HolstQt::NumberWidth(std::string_view text) { return Nomer().metrics.horizontalAdvance(Q(text)); }

std::uint8_t HolstQt::Pixel(int x, int y) {
    if (!image_.valid(x, y)) return railway::kVgaBlack;
    return static_cast<std::uint8_t>(VgaIndex(image_.pixel(x, y)));
}

void HolstQt::SetPixel(int x, int y, std::uint8_t cvet) {
    if (!image_.valid(x, y)) return;
    if (clip_ && (x < clip_->first || x >= clip_->second)) return;
    P();
    image_.setPixel(x, y, VgaRgb(cvet));
}

void HolstQt::Clip(int x0, int x1) {
    clip_ = std::pair{x0, x1};
    if (p_) p_->setClipRect(QRect(x0, 0, x1 - x0, image_.height()));
}

void HolstQt::NoClip() {
    clip_.reset();
    if (p_) p_->setClipping(false);
}

}  // namespace graphs
