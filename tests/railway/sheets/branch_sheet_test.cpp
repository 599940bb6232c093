// The branch of the built-in section on the graph sheets.  The branch
// beyond Ульт-Ягун (Ингуягун, station 14) has no band: the sheets show
// stations 1 to 12 in line order, an even train that leaves Ульт-Ягун for
// the branch ends its thread there with the exit mark, an odd train from
// the branch begins its thread there with the entry mark, and the timetable
// threads of the branch start and end at Ульт-Ягун.
#include "railway/sheets/graph_sheet.h"
#include "railway/load.h"
#include "railway/state/sim.h"
#include "railway/step.h"
#include "railway/timetable/timetable.h"
#include "railway/sheets/train_threads.h"

#include "builtin_ways.h"
#include "graph_canvas_fixture.h"
#include "scripted_dispatcher.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace railway {
namespace {

constexpr int kUltYagun = 7;

bool Zagruzit(Sim& sim) { return LoadSectionFile(sim, std::string(MOLK_BINARY_DIR) + "/run"); }

// Band k of the sheets is station k's, for the main line's twelve stations
// alone: the names are written by the band's count, so a band of another
// station would carry a wrong name, and one of the branch below Сургут
// would make every branch leg a diagonal across the sheet.
TEST(BranchSheet, TheSheetsHaveTheMainLineStationsInLineOrder) {
    Sim sim;
    RecordingDialogs dialogs;
    sim.S.dialogs = &dialogs;
    ASSERT_TRUE(Zagruzit(sim));
    const GrafList g(sim.M.Data);
    ASSERT_FALSE(g.Ryady().empty());
    int stanz = 0;
    for (const GrafRyad& r : g.Ryady()) {
        EXPECT_EQ(r.Stanz, r.Nom_Stanz) << "section " << r.Sekz << " is named after another station";
        EXPECT_TRUE(r.Stanz == stanz || r.Stanz == stanz + 1) << "section " << r.Sekz << " of station " << r.Stanz;
        stanz = r.Stanz;
    }
    EXPECT_EQ(stanz, 12) << "the last band";
    for (int st : {13, 14}) {
        EXPECT_EQ(g.Vich_Visoti(st, 6), g.VisotaGID()) << "station " << st << " has a band";
        EXPECT_EQ(g.Vich_Visoti(st, 5), g.VisotaGDP()) << "station " << st << " has a normative line";
    }
    // Every stop that the normative drawing draws lies on a station line:
    // all but a first stop and a terminal at Ингуягун, which it leaves out.
    for (Block b : {Block::Data_Graf_Pass_Ch, Block::Data_Graf_Pass_N, Block::Data_Graf_Gruz_Ch, Block::Data_Graf_Gruz_N}) {
        GrafWalker w(sim.M.Data, b);
        TRec_Data_Graf rec;
        while (w.Next(rec) == GrafShag::Zapis) {
            for (std::size_t k = 0; k < rec.Kol_Ostanovok; ++k) {
                const int st = rec.Ostanovka(sim.M.Data, k).Stanz;
                if (st == 13 && (k == 0 || k + 1 == rec.Kol_Ostanovok)) continue;
                EXPECT_NE(g.Vich_Visoti(st, 5), g.VisotaGDP())
                    << "train " << rec.Nomera[0] << ": its stop at station " << st << " has no line";
            }
        }
    }
}

// Draws the executed threads of the step on a recording canvas, as the
// executed-graph window does, and keeps every point of one train's thread.
class Nitki final : public ITrainGraphs {
public:
    Nitki(Sim& sim, ITrainGraphs& dalee) : sim_(sim), g(sim.M.Data), holst(kShirinaLista, g.VisotaGID()), dalee_(dalee) {}
    void Dob_setki_poezda() override { dalee_.Dob_setki_poezda(); }
    void Ris_Nit_GID(TRec_Poezd& t, int put, int stanz, int svob) override {
        railway::Ris_Nit_GID(sim_, g, holst, t, put, stanz, svob);
        if (&t != poezd || t.GID_X == 0) return;
        if (tochki.empty() || tochki.back().x != t.GID_X || tochki.back().y != t.GID_Y) tochki.push_back({t.GID_X, t.GID_Y});
    }

    Sim& sim_;
    GrafList g;
    testing::ZapisHolst holst;
    const TRec_Poezd* poezd = nullptr;
    std::vector<GTochka> tochki;

private:
    ITrainGraphs& dalee_;
};

// A freight train over the branch and Ульт-Ягун with the scripted
// dispatcher at the console: an odd one from the branch's entry (376, at
// speed) to Сургут, an even one from the stretch below Ульт-Ягун to the
// branch's exit over 378.  Its thread lies on Ульт-Ягун and the stations
// below it only, and runs one way down (odd) or up (even) the sheet.
TEST(BranchSheet, BranchTrainsLeaveAndEnterTheSheetAtUltYagun) {
    struct Case {
        const char* what;
        int napr, sekz, skor, st_otpr, st_nazn;
    };
    const Case cases[] = {
        {"odd, from the branch to Сургут", 1, 376, 194, 15, 12},
        {"even, from stretch 7 to the branch", 0, 207, 0, 12, 15},
    };
    Sim mera;
    ASSERT_TRUE(Zagruzit(mera));
    const testing::Joints km = testing::WalkKilometres(mera);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        testing::Dispetcher d(sim);
        ASSERT_TRUE(Zagruzit(sim));
        sim.PlanOcheredi = nullptr;
        sim.CheckBox_Dokl = false;
        UstVremya(sim.Clock, 10, 0, 0, 0);
        StartClock(sim);
        Nitki nitki(sim, d);
        sim.S.graphs = &nitki;
        // The branch's stretches run the train's way.
        for (int p : {12, 13}) sim.M.Pereg.GetItem(p).Napr = static_cast<std::uint8_t>(c.napr);
        // Its head 30 m before the end of its section: on 376 as a queued
        // train entering at speed is put, on stretch 7 towards Ульт-Ягун.
        const std::int32_t polog =
            c.napr == 1 ? 8092000 + 11000 + 300 : static_cast<std::int32_t>(km.At(c.sekz, c.sekz - 1) - 300);
        const testing::NovyiPoezd n{.vid = 1, .napr = c.napr, .nomer = c.napr == 1 ? 2101 : 2102, .sostav = 60,
                                    .sekz = c.sekz, .do_konca = 300, .skor = c.skor, .polog = polog,
                                    .st_otpr = c.st_otpr, .st_nazn = c.st_nazn};
        const TRec_Poezd& t = testing::PostavitPoezd(sim, n);
        nitki.poezd = &t;
        bool ushel = false;
        for (long long i = 0; i < 5LL * 36000 && !ushel; ++i) {
            d.Shag();
            ushel = sim.M.Poezd.IndexOf(&t) < 0;
        }
        EXPECT_TRUE(ushel) << "the train is still on the line";
        for (const std::string& o : d.Oshibki()) ADD_FAILURE() << o;

        const GrafList& g = nitki.g;
        const int verh = g.Vich_Visoti(kUltYagun, 6), niz = g.Vich_Visoti(kUltYagun, 7);
        ASSERT_GE(nitki.tochki.size(), 3u) << "no thread";
        for (std::size_t k = 0; k < nitki.tochki.size(); ++k) {
            const GTochka p = nitki.tochki[k];
            EXPECT_GE(p.y, verh) << "point " << k << " (" << p.x << "," << p.y << ") above Ульт-Ягун";
            if (k > 0 && c.napr == 1) { EXPECT_GE(p.y, nitki.tochki[k - 1].y) << "point " << k << " runs up"; }
            if (k > 0 && c.napr == 0) { EXPECT_LE(p.y, nitki.tochki[k - 1].y) << "point " << k << " runs down"; }
        }
        const std::string nomer = std::to_string(n.nomer);
        if (c.napr == 1) {
            // It enters the sheet at Ульт-Ягун's top, the entry mark and its
            // number before it.
            const GTochka p = nitki.tochki.front();
            EXPECT_GE(p.y, verh);
            EXPECT_LE(p.y, niz + 12);
            bool metka = false;
            for (const auto& tx : nitki.holst.teksty)
                metka = metka || (tx.text == nomer && tx.y == verh - 36 && tx.x < p.x);
            EXPECT_TRUE(metka) << "no entry mark above Ульт-Ягун";
        } else {
            // It leaves the sheet at Ульт-Ягун's top with the exit mark: its
            // number 48 px above it, and nothing after.
            const GTochka p = nitki.tochki.back();
            EXPECT_EQ(p.y, verh);
            bool metka = false;
            for (const auto& tx : nitki.holst.teksty)
                metka = metka || (tx.text == nomer && tx.x == p.x + 10 && tx.y == verh - 48);
            EXPECT_TRUE(metka) << "no exit mark above Ульт-Ягун";
        }
    }
}

}  // namespace
}  // namespace railway
