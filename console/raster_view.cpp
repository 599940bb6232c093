/*
 * Mirrors a raster into an indexed QImage and paints the widget from that copy. SetRaster drops
 * the old image, Sync copies over what changed and schedules a repaint, and paintEvent reads just
 * the image. A raster changed without a later Sync therefore stays unseen, and the raster must
 * live as long as it is set here.
 */
#include "console/raster_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cstring>

namespace console {

RasterView::RasterView(QWidget* parent) : QWidget(parent) {
    // Qt does not clear the background under this attribute, so paintEvent has to cover the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void RasterView::SetRaster(railway::Raster* r) {
    raster_ = r;
    // The null image sends Sync into its full-copy branch.
    image_ = QImage();
    if (raster_) raster_->TakeDirty();  // everything is copied below
    Sync();
    update();
}

// Copies columns x0 to x1 - 1 of rows y0 to y1 - 1, which must lie inside both pictures. It goes
// row by row because QImage pads its rows to 4 bytes: a width of 10 takes 12 bytes there but 10 in
// the raster.
void RasterView::CopyRows(int x0, int y0, int x1, int y1) {
    const auto& px = raster_->Pixels();
    const int w = raster_->Width();
    for (int y = y0; y < y1; ++y)
        std::memcpy(image_.scanLine(y) + x0, px.data() + static_cast<std::size_t>(y) * w + x0,
                    static_cast<std::size_t>(x1 - x0));
}

bool RasterView::Sync() {
    if (!raster_) return false;
    const int w = raster_->Width(), h = raster_->Height();
    if (image_.isNull() || image_.width() != w || image_.height() != h) {
        // The pending area is dropped because the whole picture is copied below.
        raster_->TakeDirty();
        if (w <= 0 || h <= 0) {
            image_ = QImage();
            update();
            return true;
        }
        image_ = QImage(w, h, QImage::Format_Indexed8);
        palette_ = raster_->Palette;
        QList<QRgb> table;
        for (const railway::Rgb& c : palette_) table.push_back(qRgb(c.r, c.g, c.b));
        image_.setColorTable(table);
        CopyRows(0, 0, w, h);
        update();
        return true;
    }
    bool changed = false;
    if (!(raster_->Palette == palette_)) {
        // A new palette recolours the whole picture; no pixel changes.
        palette_ = raster_->Palette;
        for (int i = 0; i < 16; ++i) image_.setColor(i, qRgb(palette_[i].r, palette_[i].g, palette_[i].b));
        update();
        changed = true;
    }
    const railway::Raster::Area a = raster_->TakeDirty();
    if (!a.Empty()) {
        CopyRows(a.x0, a.y0, a.x1, a.y1);
        // x1 and y1 are exclusive, so columns 2 to 5 give a width of 3.
        update(QRect(a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0));
        changed = true;
    }
    return changed;
}

void RasterView::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRect r = e->rect();
    if (image_.isNull()) {
        p.fillRect(r, Qt::black);
        return;
    }
    // Only the exposed part is converted for the screen.
    const QRect part = r.intersected(image_.rect());
    if (!part.isEmpty()) p.drawImage(part.topLeft(), image_.copy(part));
    const QRegion rest = QRegion(r).subtracted(QRegion(image_.rect()));
    for (const QRect& q : rest) p.fillRect(q, Qt::black);
}

void RasterView::mousePressEvent(QMouseEvent* e) {
    if (onMouseDown) onMouseDown(e);
}
void RasterView::mouseReleaseEvent(QMouseEvent* e) {
    if (onMouseUp) onMouseUp(e);
}
void RasterView::mouseMoveEvent(QMouseEvent* e) {
    if (onMouseMove) onMouseMove(e);
}

}  // namespace console
