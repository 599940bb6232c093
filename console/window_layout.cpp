/*
 * Works out window placement and click geometry from plain numbers. The layout picks the monitor
 * first, then decides on the frame, and only then sets width and height, since both depend on what
 * the frame takes. Buttons are measured up from the lower edge of the scheme. The view and station
 * look-ups share one block: a view count, three words per view, then four words for each station
 * and view.
 */
#include "console/window_layout.h"

#include <cmath>

namespace console {

namespace {

// Half to even, as the platform's rounding does.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

WindowGeometry LayoutWindow(int w, int h, bool bezZagol, const std::vector<QSize>& monitors, int frame,
                            int caption) {
    WindowGeometry g;
    const QSize fullHd(1920, 1080);
    g.Dva_Monitora = monitors.size() >= 2 && monitors[0] == fullHd && monitors[1] == fullHd ? 1 : 0;
    g.monitor = monitors.empty() ? fullHd : monitors[static_cast<std::size_t>(g.Dva_Monitora)];
    const int mw = g.monitor.width(), mh = g.monitor.height();

    // An exact fit drops the frame whatever bezZagol says: on a 1920 x 1080 monitor that is w =
    // 1920 with h = 1079.
    if (mw == w && mh == h + 1)
        g.border = false;
    else
        g.border = !bezZagol;
    const int fw = g.border ? frame : 0;           // frame on each side
    const int extraH = g.border ? caption + 2 * frame : 0;

    int left = 0, top = 0;
    int clientW = 0, clientH = 0;
    if (mw < w) {
        g.hScroll = true;
        clientW = mw - 2 * fw;  // the window is as wide as the monitor
    } else {
        clientW = w;
        if (w < mw) left = RoundHalfEven((mw - w) / 2.0);
        if (w == mw && g.border) left = -frame;  // the frame lies off the screen
        if (g.Dva_Monitora == 1) left += monitors[0].width();
    }

    if (mh < h + 1) {
        g.vScroll = true;
        clientH = mh - extraH;
    } else if (g.border && mh == h + 1) {
        // The scheme alone would fit, but the frame and title take extraH from it; the client area
        // shrinks without vScroll being set.
        clientH = mh - extraH;
    } else {
        clientH = h;
        if (g.Dva_Monitora == 1) {
            const int outerH = clientH + extraH;
            // The window stands at the bottom of the second monitor, a lower frame hanging off the
            // screen, and the filler covers the rows above. Without a frame, h = 799 gives 1080 -
            // 799 = 281 for both top and the filler's height.
            top = mh - outerH + (g.border ? frame : 0);
            g.filler = true;
            g.fillerRect = QRect(1920, 0, 1920, mh - outerH);
        }
    }
    g.pos = QPoint(left, top);
    g.client = QSize(clientW, clientH);
    return g;
}

QRect KnopkaRect(int n, int h) {
    const int v = h - 48, v2 = h - 82;
    // The step of 78 leaves 3 pixels between buttons: number 20 with h = 1079 gets x = 90 + 78 * 3
    // = 324 and y = 1031.
    if (n >= 17 && n <= 22) return QRect(90 + 78 * (n - 17), v, 75, 19);
    if (n >= 23 && n <= 28) return QRect(90 + 78 * (n - 23), v + 22, 75, 19);
    switch (n) {
        case 1: case 2: case 3: return QRect(578, v2 + 15 * n, 15, 15);
        case 5: case 6: case 7: case 8: return QRect(593, v2 + 15 * (n - 4), 15, 15);
        case 10: case 11: case 12: case 13: return QRect(608, v2 + 15 * (n - 9), 15, 15);
        case 14: case 15: case 16: return QRect(623, v2 + 15 * (n - 13), 15, 15);
        case 29: return QRect(660, v2 + 13, 56, 19);
        case 30: return QRect(660, v2 + 35, 56, 19);
        case 31: return QRect(719, v2 + 13, 56, 19);
        case 32: return QRect(719, v2 + 35, 56, 19);
        case 33: return QRect(660, v2 + 57, 56, 19);
        case 34: return QRect(719, v2 + 57, 56, 19);
        // Numbers without a button, such as 4 and 9, get an empty rectangle.
        default: return {};
    }
}

ViewSize ReadViewSize(const railway::DataFile& d, int view) {
    using railway::Block;
    const int nv = d.W(Block::Data_Graph_Vid, 0);
    if (view < 1 || view > nv) return {};
    const std::size_t at = 1 + 3 * static_cast<std::size_t>(view - 1);
    return ViewSize{d.W(Block::Data_Graph_Vid, at), d.W(Block::Data_Graph_Vid, at + 1),
                    d.W(Block::Data_Graph_Vid, at + 2)};
}

int StationAt(const railway::DataFile& d, int view, int x, int y) {
    using railway::Block;
    const int s = d.W(1);  // header word 1: the number of stations
    const int nv = d.W(Block::Data_Graph_Vid, 0);
    if (view < 1 || view > nv) return 0;
    for (int j = 0; j < s; ++j) {
        const std::size_t f = 12 * static_cast<std::size_t>(j);
        const int left = d.W(Block::Data_Graph_Fragm, f + 0), top = d.W(Block::Data_Graph_Fragm, f + 1);
        const int right = d.W(Block::Data_Graph_Fragm, f + 2), bottom = d.W(Block::Data_Graph_Fragm, f + 3);
        const int ax = d.W(Block::Data_Graph_Fragm, f + 4), ay = d.W(Block::Data_Graph_Fragm, f + 5);
        (void)top;
        // Steps over the count, the view sizes and the earlier stations: nv = 2, j = 1, view = 2
        // gives 1 + 6 + 8 + 4 = 19.
        const std::size_t g = 1 + 3 * static_cast<std::size_t>(nv) + 4 * static_cast<std::size_t>(nv) * j +
                              4 * static_cast<std::size_t>(view - 1);
        const int px = d.W(Block::Data_Graph_Vid, g), py = d.W(Block::Data_Graph_Vid, g + 1);
        const int lift = d.W(Block::Data_Graph_Vid, g + 2);
        // px - ax moves the fragment's coordinates onto the scheme: px = 500, ax = 40, left = 10
        // and right = 200 accept x from 470 to 660, edges included.
        if (x >= px - ax + left && x <= px - ax + right && y >= py - 100 - lift && y <= py - ay + bottom + 10)
            return j + 1;
    }
    return 0;
}

}  // namespace console
