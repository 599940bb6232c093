#pragma once
// The graph windows on a loaded section for the graph tests: a simulation
// of the test section (or another data text), both graph windows with their
// picture files in a folder of their own, and the train step connected to
// them; and small readers of the pictures' palette indexes.
#include "graphs/form_gdp.h"
#include "graphs/form_gid.h"
#include "graphs/qt_canvas.h"
#include "graphs/picture16.h"
#include "graphs/graphs_connection.h"
#include "railway/state/sim.h"

#include "temp_files.h"
#include "test_section.h"

#include <QFontMetrics>
#include <QImage>
#include <QRect>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace graphs_test {

// The test section's numbers (sections, stations) that the tests name.
namespace ts = railway::testing::ts;

// A fresh folder of its own under the temporary directory, removed after.
using railway::testing::Papka;

// The palette index of an RGB32 picture's pixel.
inline std::uint8_t Px(const QImage& img, int x, int y) {
    return static_cast<std::uint8_t>(graphs::VgaIndex(img.pixel(x, y)));
}

// How many pixels of the rectangle have that index.
inline int Schet(const QImage& img, const QRect& r, std::uint8_t cvet) {
    int n = 0;
    const QRect q = r.intersected(img.rect());
    for (int y = q.top(); y <= q.bottom(); ++y)
        for (int x = q.left(); x <= q.right(); ++x) n += Px(img, x, y) == cvet;
    return n;
}

// The box a text of the graphs takes at (x, y) in that font.
inline QRect Korobka(const railway::ShriftGrafa& f, int x, int y, const QString& text) {
    const QFontMetrics m(graphs::ShriftGrafa(f));
    return QRect(x, y, m.horizontalAdvance(text), m.height());
}

struct Grafiki {
    railway::Sim sim;
    railway::RecordingDialogs dialogs;
    Papka papka;
    std::unique_ptr<graphs::TForm_GID> gid;
    std::unique_ptr<graphs::TForm_GDP> gdp;
    std::unique_ptr<graphs::SvyazGrafikov> svyaz;

    explicit Grafiki(const std::string& name, const std::string& text = railway::testing::kTestSectionText,
                     bool sozdat = true)
        : papka(name) {
        if (!railway::testing::LoadTestSectionText(sim, text)) throw std::runtime_error("the section does not load");
        sim.S.dialogs = &dialogs;
        sim.CheckBox_Dokl = false;
        if (sozdat) Sozdat();
    }
    // The windows, as start-up creates them (after the state was restored).
    void Sozdat() {
        svyaz.reset();
        gdp.reset();
        gid.reset();
        gid = std::make_unique<graphs::TForm_GID>(sim, papka.p);
        gdp = std::make_unique<graphs::TForm_GDP>(sim, *gid, papka.p);
        svyaz = std::make_unique<graphs::SvyazGrafikov>(*gid, *gdp);
        sim.S.graphs = svyaz.get();
    }
    ~Grafiki() {
        sim.S.graphs = &sim.S.nullGraphs;
        svyaz.reset();
        gdp.reset();
        gid.reset();
    }
    // The executed graph as drawn so far.
    const QImage& GID() {
        gid->Obnovit();
        return gid->Image_GID;
    }
    int VV(int key, int kind) const { return gid->Geometriya.Vich_Visoti(key, kind); }
};

}  // namespace graphs_test
