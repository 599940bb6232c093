#pragma once
// How the main window is sized and placed for the scheme view and the
// monitors, where its console buttons stand, and which station a click on
// the scheme falls on.  Plain computations, so that every case can be
// checked without a display.
#include "railway/model/data_file.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <vector>

namespace console {

// The placement of the main window (screen coordinates of the desktop, the
// primary monitor at the origin and the second one to its right).
struct WindowGeometry {
    int Dva_Monitora = 0;  // 1: two 1920 x 1080 monitors, the scheme on the second
    QSize monitor;         // the monitor the window is made for
    bool border = true;    // frame and title bar
    bool hScroll = false;  // the scheme is wider than the monitor
    bool vScroll = false;  // the scheme is higher than the monitor
    QPoint pos;            // top-left of the window's frame
    QSize client;          // the client area (without frame, title and menu bar)
    bool filler = false;   // the black window above the scheme on the second monitor
    QRect fillerRect;

    // The outer size of the window with its frame and title bar.
    QSize Outer(int frame, int caption) const {
        return border ? QSize(client.width() + 2 * frame, client.height() + caption + 2 * frame) : client;
    }
};

// Lays the window out for a scheme of w x h pixels (h is one less than the
// view's height word).  bezZagol is the "window without title" setting;
// frame and caption are the screen's frame width and title height.
WindowGeometry LayoutWindow(int w, int h, bool bezZagol, const std::vector<QSize>& monitors, int frame,
                            int caption);

// The console buttons by number, 1..34 (no 4 and 9; 29 is "Подсвет").
inline constexpr int kKnopkiMax = 34;
inline bool KnopkaExists(int n) { return n >= 1 && n <= kKnopkiMax && n != 4 && n != 9; }
// Position and size of button n in the client area of a scheme h pixels high.
QRect KnopkaRect(int n, int h);

// Scheme views of [Data_Graph_Vid].
struct ViewSize {
    int width = 0;       // of the scheme picture
    int heightWord = 0;  // screen height it is made for; the picture is one less
    int clockX = 0;      // x of the clock picture
};
ViewSize ReadViewSize(const railway::DataFile& d, int view);

// The station (1..S) whose area holds the scheme point (x, y) in the view,
// the first one in station order; 0 when none.  A station's area reaches
// from 100 pixels above its place (and its plate lift) to 10 pixels below
// its fragment, across the fragment's width.
int StationAt(const railway::DataFile& d, int view, int x, int y);

}  // namespace console
