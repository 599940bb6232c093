#pragma once
// Shows a palette raster of the railway library (the mnemonic scheme, the
// clock picture) as an indexed image whose colour table is the raster's
// palette.  Only what changed in the raster since the last look is copied
// and repainted, so the lamps of a large scheme cost little.
#include "railway/common/raster.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

namespace console {

class RasterView final : public QWidget {
public:
    explicit RasterView(QWidget* parent = nullptr);

    // The raster to show (not owned); nullptr shows nothing.
    void SetRaster(railway::Raster* r);
    // Takes over what changed in the raster (pixels, size or palette) and
    // schedules the repaint of that part.  Returns true when anything changed.
    bool Sync();
    // The picture as shown: Format_Indexed8, the raster's palette as its colour table.
    const QImage& Picture() const { return image_; }

    // Mouse handlers in picture coordinates (the widget's own).
    std::function<void(QMouseEvent*)> onMouseDown, onMouseUp, onMouseMove;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void CopyRows(int x0, int y0, int x1, int y1);
    railway::Raster* raster_ = nullptr;
    QImage image_;
    std::array<railway::Rgb, 16> palette_{};
};

}  // namespace console
