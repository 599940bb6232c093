#pragma once
// Small layout blocks for the main window tests: scheme views of
// [Data_Graph_Vid] and station fragments of [Data_Graph_Fragm], written
// straight into the word array.
#include "railway/model/data_file.h"

#include <cstdint>
#include <vector>

namespace console_test {

struct Fragm {
    int left, top, right, bottom, ax, ay;
};
struct Place {
    int x, y, lift;
};
struct View {
    int width, heightWord, clockX;
};

// A data set with the views and, for each station, its fragment and one
// place per view (places[station][view]).
inline void FillLayout(railway::DataFile& d, const std::vector<View>& views, const std::vector<Fragm>& fragms,
                       const std::vector<std::vector<Place>>& places) {
    using railway::Block;
    std::vector<std::uint16_t> w(6, 0);
    w[1] = static_cast<std::uint16_t>(fragms.size());
    const std::size_t fragmAt = w.size();
    for (const Fragm& f : fragms) {
        const int rec[12] = {f.left, f.top, f.right, f.bottom, f.ax, f.ay, 0, 0, 0, 0, 0, 0};
        for (int v : rec) w.push_back(static_cast<std::uint16_t>(v));
    }
    const std::size_t vidAt = w.size();
    w.push_back(static_cast<std::uint16_t>(views.size()));
    for (const View& v : views) {
        w.push_back(static_cast<std::uint16_t>(v.width));
        w.push_back(static_cast<std::uint16_t>(v.heightWord));
        w.push_back(static_cast<std::uint16_t>(v.clockX));
    }
    for (const auto& st : places)
        for (const Place& p : st) {
            w.push_back(static_cast<std::uint16_t>(p.x));
            w.push_back(static_cast<std::uint16_t>(p.y));
            w.push_back(static_cast<std::uint16_t>(p.lift));
            w.push_back(0);
        }
    w.resize(w.size() + 1000, 0);
    d.Mas_Data = w;
    d.ValueCount = w.size() - 1000;
    d.Nach[static_cast<std::size_t>(Block::Data_Graph_Fragm)] = static_cast<std::uint16_t>(fragmAt);
    d.Nach[static_cast<std::size_t>(Block::Data_Graph_Vid)] = static_cast<std::uint16_t>(vidAt);
}

// One view of w x heightWord with one station somewhere in it.
inline void OneView(railway::DataFile& d, int w, int heightWord, int clockX = 200) {
    FillLayout(d, {{w, heightWord, clockX}}, {{0, 0, 99, 59, 50, 50}}, {{{400, 300, 0}}});
}

}  // namespace console_test
