// The built-in section's throat calls: a reception task of a slot, its
// train approaching and the officer's delay over, is carried out through
// the slot's throat in one automation step, under the slot's own rules
// (Ульт-Ягун's exits kept from crossing, Нижневартовск-I's long tracks and
// dead end, Сургут's entry).
#include "railway/stations/throat_tasks.h"

#include "railway/interlocking/indication.h"

#include "builtin_fixture.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace railway {
namespace {

TEST(AvtoDSP, ReceptionThroughEachThroat) {
    struct Case {
        const char* what;
        int slot, put, chetnost;
        int poezd;  // the approaching train's section
        std::vector<std::pair<int, int>> bytes;  // special states before
        std::function<void(Sim&)> pered;
        // expected
        bool route;
        std::vector<int> locked;
        int signal;
        std::vector<std::pair<int, int>> bytes_after;
        std::vector<int> green = {};  // more signals opened with the route
    };
    const Case cases[] = {
        {"Ульт-Ягун from Нижневартовск, track 3 left of byte 2's track 7: at once", kSlotUYNijn, 3, 1, 182,
         {{2, 7}}, nullptr, true, {183, 194, 191}, 308, {{1, 3}, {2, 7}}},
        {"Ульт-Ягун from Нижневартовск on track 7 itself: byte 2 turned away", kSlotUYNijn, 7, 1, 182, {{2, 7}},
         nullptr, true, {183, 194, 192}, 308, {{1, 7}, {2, 0}}},
        {"... while 195 is taken it waits", kSlotUYNijn, 7, 1, 182, {{2, 7}},
         [](Sim& s) { UstSostSekz(s, 195, kSekzZamknuta); }, false, {}, 308, {{2, 7}}},
        {"Ульт-Ягун from Ингуягун, track 1 right of byte 1's track 8: at once", kSlotUYNoyab, 1, 1, 350, {{1, 8}},
         nullptr, true, {184, 195, 189}, 312, {{1, 8}, {2, 1}}},
        {"Ульт-Ягун from Ингуягун on track 8 itself: byte 1 turned away", kSlotUYNoyab, 8, 1, 350, {{1, 8}},
         nullptr, true, {184, 195, 185}, 312, {{1, 0}, {2, 8}}},
        {"Нижневартовск-I onto a short track", kSlotNV, 3, 0, 17, {}, nullptr, true, {8, 9, 3}, 270, {{0, 3}}},
        {"Нижневартовск-I onto a long track over track I and the joint", kSlotNV, 101, 0, 17, {}, nullptr, true,
         {8, 16, 10, 1, 9}, 270, {{0, 1}, {8, 1}, {9, 101}}, {608}},
        {"... not while track I is taken", kSlotNV, 101, 0, 17, {},
         [](Sim& s) { UstSostSekz(s, 1, kSekzZamknuta); }, false, {}, 270, {{0, 1}, {9, 0}}},
        {"Нижневартовск-I out of the near dead end", kSlotNVTupik15, 3, 1, 15, {}, nullptr, true, {16, 3}, 607,
         {{8, 3}, {9, 104}}},
        {"... not while the joint 16 is occupied, whose group is left as it is", kSlotNVTupik15, 3, 1, 15,
         {{9, 101}}, [](Sim& s) { UstSostSekz(s, 16, kSekzZanChet); }, false, {}, 607, {{8, 0}, {9, 101}}},
        {"Сургут onto track 104", kSlotSurgut1, 104, 0, 311, {}, nullptr, true, {310, 303}, 611, {{5, 104}, {7, 1}}},
        {"Сургут onto track 102 over 313: not while 313 is taken", kSlotSurgut1, 102, 0, 311, {{6, 102}},
         [](Sim& s) { UstSostSekz(s, 313, kSekzZamknuta); }, false, {}, 611, {{6, 102}, {7, 1}}},
        {"Сургут onto track 117 over 313: not while 313 is taken", kSlotSurgut1, 117, 0, 311, {{6, 102}},
         [](Sim& s) { UstSostSekz(s, 313, kSekzZamknuta); }, false, {}, 611, {{6, 102}, {7, 1}}},
        {"Ульт-Ягун from Нижневартовск on track 3 right of byte 2's track 5: byte 2 one place right", kSlotUYNijn, 3,
         1, 182, {{2, 5}}, nullptr, true, {183, 194, 191}, 308, {{1, 3}, {2, 7}}},
        {"Ульт-Ягун from Ингуягун on track 6 left of byte 1's track 4: byte 1 one place left", kSlotUYNoyab, 6, 1,
         350, {{1, 4}}, nullptr, true, {184, 195, 186}, 312, {{1, 8}, {2, 6}}},
        {"Мегион from stretch 3", kSlotMegion1, 2, 0, 80, {}, nullptr, true, {78, 51, 73}, 289, {{12, 2}}},
        {"Лангепас from stretch 4", kSlotLangepas0, 2, 1, 109, {}, nullptr, true, {111, 112, 114}, 298,
         {{14, 2}}},
        {"a departure task is no reception", kSlotMegion1, 2, 1, 80, {}, nullptr, false, {}, 289, {{12, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        RecordingDialogs okna;
        sim.S.dialogs = &okna;
        ASSERT_TRUE(testing::LoadBuiltinSection(sim));
        TRec_Zadan_DSP& z = sim.M.Zadan_DSP.GetItem(c.slot);
        z.Put = static_cast<std::uint8_t>(c.put);
        z.Chetnost = static_cast<std::uint8_t>(c.chetnost);
        // The stretch before the entry stands in the train's direction.
        if (z.Pereg != 0) sim.M.Pereg.GetItem(z.Pereg).Napr = static_cast<std::uint8_t>(1 - z.Napr);
        for (auto [b, v] : c.bytes) sim.M.Osob_Sost[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(v);
        testing::Mesto m;
        m.vid = 1;
        m.napr = 1 - z.Napr;
        m.gol = m.hv = c.poezd;
        m.do_gol = 100;
        m.do_hv = 900;
        m.dlina = 800;
        testing::PostavitRuchnoi(sim, m, 2002);
        if (c.pered) c.pered(sim);
        Avto_DSP(sim);
        EXPECT_EQ(z.Put == 0, c.route);
        EXPECT_EQ(sim.M.Lamp.GetItem(c.signal).Sost, c.route ? 3 : 0);
        for (int l : c.green) EXPECT_EQ(sim.M.Lamp.GetItem(l).Sost, 3) << "signal " << l;
        for (int s : c.locked) EXPECT_EQ(sim.M.Sekziya.GetItem(s).Sost, 2) << "section " << s;
        for (auto [b, v] : c.bytes_after) EXPECT_EQ(sim.M.Osob_Sost[static_cast<std::size_t>(b)], v) << "byte " << b;
        EXPECT_TRUE(okna.shown.empty());
    }
}

}  // namespace
}  // namespace railway
