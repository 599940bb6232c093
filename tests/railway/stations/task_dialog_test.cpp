// The duty-officer task dialog's work on the built-in section: each
// station's operations reach the throat records the dialog assigns them,
// its own checks before the task checks, Cancel, and the list of current
// tasks.
#include "railway/stations/task_dialog.h"

#include "railway/stations/throat_tasks.h"
#include "railway/interlocking/indication.h"
#include "railway/stations/task_checks.h"
#include "railway/section/track_names.h"

#include "builtin_fixture.h"
#include "test_section.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace railway {
namespace {

using testing::FixedRandom;
using Op = Operaciya;

struct Stend : testing::StendVstroennyi {
    Stend() : StendVstroennyi(99) {}
    // A freight train with its head on gol and its tail on hv, bound for nazn.
    TRec_Poezd& Poezd(int gol, int hv, int napr, int nomer, int nazn = 1) {
        return StendVstroennyi::Poezd(gol, hv, napr, nomer, 1, nazn);
    }
};

TEST(TaskDialog, TrackButtons) {
    struct Case {
        int stanz, knopka, kod;
    };
    const Case cases[] = {{1, 0, 102}, {1, 1, 101}, {1, 10, 1}, {3, 4, 1}, {3, 6, 0},  {5, 0, 7},
                          {5, 6, 5},   {7, 5, 5},   {7, 6, 3},  {7, 8, 0}, {12, 0, 0}, {12, 10, 117},
                          {2, 4, 0},   {3, 11, 0},  {3, -1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(KodPutiKnopki(c.stanz, c.knopka), c.kod) << "station " << c.stanz << " button " << c.knopka;
}

// Every operation that a station offers stores its task in the records the
// dialog assigns it (the delay tells the approach sections given: 5 to 80
// s with a free approach, 5 to 20 s without one).
TEST(TaskDialog, OperationsReachTheirThroatRecords) {
    struct Zapis {
        int i, chetnost, taimer;
    };
    struct Case {
        int stanz;
        Op op;
        bool noyabrsk;
        int put;
        std::function<void(Stend&)> poezd;  // a train to send
        std::vector<Zapis> zapisi;         // empty: nothing stored, no box
    };
    const Case cases[] = {
        {1, Op::PriemCh, false, 3, nullptr, {{kSlotNV, 0, 80}}},
        {1, Op::OtprNCh, false, 3, [](Stend& s) { s.Poezd(3, 3, 1, 2001, 12); }, {{kSlotNV, 1, 20}}},
        {1, Op::ProhCh, false, 3, nullptr, {}},
        {3, Op::PriemCh, false, 2, nullptr, {{kSlotMegion1, 0, 80}}},
        {3, Op::PriemNCh, false, 2, nullptr, {{kSlotMegion0, 1, 80}}},
        {3, Op::ProhCh, false, 2, nullptr, {{kSlotMegion1, 0, 80}, {kSlotMegion0, 0, 5}}},
        {3, Op::ProhNCh, false, 2, nullptr, {{kSlotMegion0, 1, 80}, {kSlotMegion1, 1, 5}}},
        {3, Op::OtprCh, false, 2, [](Stend& s) { s.Poezd(73, 73, 0, 2002); }, {{kSlotMegion0, 0, 20}}},
        {3, Op::OtprNCh, false, 2, [](Stend& s) { s.Poezd(73, 73, 1, 2001, 12); }, {{kSlotMegion1, 1, 20}}},
        {5, Op::PriemCh, false, 2, nullptr, {{kSlotLangepas1, 0, 80}}},
        {5, Op::PriemNCh, false, 2, nullptr, {{kSlotLangepas0, 1, 80}}},
        {5, Op::ProhCh, false, 2, nullptr, {{kSlotLangepas1, 0, 80}, {kSlotLangepas0, 0, 5}}},
        {5, Op::ProhNCh, false, 2, nullptr, {{kSlotLangepas0, 1, 80}, {kSlotLangepas1, 1, 5}}},
        {5, Op::OtprCh, false, 2, [](Stend& s) { s.Poezd(114, 114, 0, 2002); }, {{kSlotLangepas0, 0, 20}}},
        {7, Op::PriemCh, false, 1, nullptr, {{kSlotUYSurgut, 0, 80}}},
        {7, Op::OtprNCh, false, 1, [](Stend& s) { s.Poezd(189, 189, 1, 2001, 12); }, {{kSlotUYSurgut, 1, 20}}},
        {7, Op::PriemNCh, false, 1, nullptr, {{kSlotUYNijn, 1, 80}}},
        {7, Op::ProhCh, false, 1, nullptr, {{kSlotUYSurgut, 0, 80}, {kSlotUYNijn, 0, 5}}},
        {7, Op::ProhNCh, false, 1, nullptr, {{kSlotUYNijn, 1, 80}, {kSlotUYSurgut, 1, 5}}},
        {7, Op::OtprCh, false, 1, [](Stend& s) { s.Poezd(189, 189, 0, 2002, 1); }, {{kSlotUYNijn, 0, 20}}},
        {7, Op::PriemNCh, true, 1, nullptr, {{kSlotUYNoyab, 1, 80}}},
        {7, Op::ProhCh, true, 1, nullptr, {{kSlotUYSurgut, 0, 80}, {kSlotUYNoyab, 0, 5}}},
        {7, Op::ProhNCh, true, 1, nullptr, {{kSlotUYNoyab, 1, 80}, {kSlotUYSurgut, 1, 5}}},
        {7, Op::OtprCh, true, 1, [](Stend& s) { s.Poezd(189, 189, 0, 2002, 14); }, {{kSlotUYNoyab, 0, 20}}},
        {12, Op::PriemCh, false, 101, nullptr, {{kSlotSurgut1, 0, 20}}},
        {12, Op::PriemNCh, false, 101, nullptr, {{kSlotSurgut0, 1, 80}}},
        {12, Op::OtprCh, false, 101, [](Stend& s) { s.Poezd(301, 301, 0, 2002); }, {{kSlotSurgut0, 0, 20}}},
        {12, Op::ProhCh, false, 101, nullptr, {}},
        {2, Op::PriemCh, false, 1, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("station " + std::to_string(c.stanz) + " operation " + std::to_string(static_cast<int>(c.op)) +
                     (c.noyabrsk ? " Ноябрьск" : ""));
        Stend s;
        ASSERT_TRUE(s.ok);
        if (c.poezd) c.poezd(s);
        ZadanieDSP(s.sim, c.stanz, c.op, c.noyabrsk, c.put);
        if (c.zapisi.empty()) {
            EXPECT_TRUE(s.okna.shown.empty());
        } else {
            EXPECT_EQ(s.Teksty(), std::vector<std::string>{"Задание принято"});
        }
        for (std::size_t i = 0; i < s.sim.M.Zadan_DSP.Count(); ++i) {
            const TRec_Zadan_DSP& r = s.sim.M.Zadan_DSP.GetItem(static_cast<long long>(i));
            const Zapis* z = nullptr;
            for (const Zapis& e : c.zapisi)
                if (e.i == static_cast<int>(i)) z = &e;
            SCOPED_TRACE("record " + std::to_string(i));
            EXPECT_EQ(r.Put, z ? c.put : 0);
            if (z) {
                EXPECT_EQ(r.Chetnost, z->chetnost);
                EXPECT_EQ(r.Taimer, z->taimer);
            }
        }
    }
}

// The dialog's own checks come before the task checks; a refusal stores
// nothing.  At Лангепас the pass-through reads the group bytes of its
// throats (14 towards stretch 4, 15 towards stretch 5) that the duty
// officer sets for a departure.
TEST(TaskDialog, OwnChecksAndRefusals) {
    struct Case {
        const char* what;
        int stanz;
        Op op;
        bool noyabrsk;
        int put;
        std::function<void(Stend&)> pered;
        std::vector<bool> otvety;
        std::vector<std::string> teksty;
        bool prinyato = false;
    };
    const std::string ujeNechet = "На данный путь уже есть задание на прием нечетного";
    const std::string ujeChet = "На данный путь уже есть задание на прием четного";
    const std::string naprohod = "\r\nПринять состав напроход после его освобождения?";
    const Case cases[] = {
        {"Нижневартовск-I: no reception onto track I", 1, Op::PriemCh, false, 1, nullptr, {},
         {"На I-й путь принимать нельзя"}},
        {"Нижневартовск-I: a dead-end task on the track", 1, Op::PriemCh, false, 5,
         [](Stend& s) { s.Zadanie(kSlotNVTupik15, 5, 1); }, {}, {ujeNechet}},
        {"Нижневартовск-I: a long track while track I is taken", 1, Op::PriemCh, false, 101,
         [](Stend& s) { UstSostSekz(s.sim, 1, kSekzZamknuta); }, {}, {"I-й путь занят"}},
        {"Нижневартовск-I: leaving a long track over an occupied track I, Cancel", 1, Op::OtprNCh, false, 101,
         [](Stend& s) { s.Poezd(1, 1, 1, 2001, 12); }, {false},
         {"I-й путь занят\r\nОтправить состав после его освобождения?"}},
        {"Нижневартовск-I: leaving a long track over a locked track I, OK", 1, Op::OtprNCh, false, 101,
         [](Stend& s) {
             UstSostSekz(s.sim, 1, kSekzZamknuta);
             s.Poezd(10, 10, 1, 2001, 12);
         },
         {true}, {"I-й путь под маршрутом\r\nОтправить состав после его освобождения?", "Задание принято"}, true},
        {"Мегион: an odd reception onto a track with an even one", 3, Op::PriemNCh, false, 2,
         [](Stend& s) { s.Zadanie(kSlotMegion1, 2, 0); }, {}, {ujeChet}},
        {"Мегион: an even reception onto a track with an odd one", 3, Op::PriemCh, false, 2,
         [](Stend& s) { s.Zadanie(kSlotMegion0, 2, 1); }, {}, {ujeNechet}},
        {"Мегион: an odd reception onto a track an odd train is sent from goes on to the checks", 3, Op::PriemNCh,
         false, 2, [](Stend& s) { s.Zadanie(kSlotMegion1, 2, 1); }, {}, {"Задание принято"}, true},
        {"Сургут: an even reception onto a track an even train is sent from goes on to the checks", 12, Op::PriemCh,
         false, 103, [](Stend& s) { s.Zadanie(kSlotSurgut0, 103, 0); }, {}, {"Задание принято"}, true},
        {"Ульт-Ягун: an even reception onto a track with an odd one", 7, Op::PriemCh, false, 1,
         [](Stend& s) { s.Zadanie(kSlotUYNoyab, 1, 1); }, {}, {ujeNechet}},
        {"Ульт-Ягун: towards Нижневартовск right of the Ноябрьск task", 7, Op::OtprCh, false, 7,
         [](Stend& s) { s.Zadanie(kSlotUYNoyab, 5, 0); }, {}, {"Выполняется задание на(с) Ноябрьск(а)"}},
        {"Ульт-Ягун: towards Нижневартовск on the Ноябрьск task's own track", 7, Op::OtprCh, false, 5,
         [](Stend& s) { s.Zadanie(kSlotUYNoyab, 5, 0); }, {}, {"Выполняется задание на(с) Ноябрьск(а)"}},
        {"Ульт-Ягун: from Ноябрьск on the Нижневартовск task's own track", 7, Op::PriemNCh, true, 7,
         [](Stend& s) { s.Zadanie(kSlotUYNijn, 7, 0); }, {}, {"Выполняется задание на(с) Нижневартовск(а)"}},
        {"Ульт-Ягун: towards Нижневартовск left of it goes on to the checks", 7, Op::OtprCh, false, 6,
         [](Stend& s) { s.Zadanie(kSlotUYNoyab, 5, 0); }, {}, {"Нечего отправлять с 6-го пути"}},
        {"Ульт-Ягун: from Ноябрьск left of the Нижневартовск task", 7, Op::PriemNCh, true, 6,
         [](Stend& s) { s.Zadanie(kSlotUYNijn, 7, 0); }, {}, {"Выполняется задание на(с) Нижневартовск(а)"}},
        {"Сургут: an odd reception onto a track with an even one", 12, Op::PriemNCh, false, 103,
         [](Stend& s) { s.Zadanie(kSlotSurgut1, 103, 0); }, {}, {ujeChet}},
        {"Сургут: an even reception onto a track with an odd one", 12, Op::PriemCh, false, 103,
         [](Stend& s) { s.Zadanie(kSlotSurgut0, 103, 1); }, {}, {ujeNechet}},
        {"Лангепас: even pass-through behind a train leaving towards stretch 4", 5, Op::ProhCh, false, 2,
         [](Stend& s) {
             s.sim.M.Osob_Sost[kGruppaLangepas0] = 2;
             s.Poezd(112, 114, 0, 2002);
         },
         {true}, {"2-й путь занят" + naprohod, "Задание принято"}, true},
        {"Лангепас: odd pass-through behind a train leaving towards stretch 5", 5, Op::ProhNCh, false, 2,
         [](Stend& s) {
             s.sim.M.Osob_Sost[kGruppaLangepas1] = 2;
             s.Poezd(128, 114, 1, 2001, 12);
         },
         {true}, {"2-й путь занят" + naprohod, "Задание принято"}, true},
        {"Лангепас: the shunting engine's byte is not the way out", 5, Op::ProhCh, false, 2,
         [](Stend& s) {
             s.sim.M.Osob_Sost[kGruppaManevr] = 2;
             s.Poezd(114, 114, 0, 2002);
             UstSostSekz(s.sim, 112, kSekzZamknuta);
         },
         {}, {"2-й путь занят"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stend s;
        ASSERT_TRUE(s.ok);
        if (c.pered) c.pered(s);
        std::vector<TRec_Zadan_DSP> bylo(s.sim.M.Zadan_DSP.begin(), s.sim.M.Zadan_DSP.end());
        s.okna.answers = c.otvety;
        ZadanieDSP(s.sim, c.stanz, c.op, c.noyabrsk, c.put);
        EXPECT_EQ(s.Teksty(), c.teksty);
        int izmeneno = 0;
        for (std::size_t i = 0; i < bylo.size(); ++i)
            izmeneno += bylo[i].Put != s.sim.M.Zadan_DSP.GetItem(static_cast<long long>(i)).Put ? 1 : 0;
        EXPECT_EQ(izmeneno > 0, c.prinyato);
    }
}

// A reception onto an occupied track is asked about first ("... после его
// освобождения?"), and steps go on under the question: a terminal's entry
// that gives its own reception onto that track meanwhile (the track freed)
// has the dispatcher's task refused after OK, as it would have been before.
TEST(TaskDialog, AReceptionGivenUnderTheQuestionIsCheckedAgain) {
    struct Case {
        const char* what;
        int stanz;
        Op op;
        int put;
        int slot;                 // the dispatcher's task goes here
        int drugoi, chetnost;     // the reception given under the question, -1: none
        std::vector<std::string> teksty;
    };
    const std::string vopros = " путь занят\r\nПринять состав после его освобождения?";
    const Case cases[] = {
        {"Сургут, odd train, the entry's task under the box", 12, Op::PriemNCh, 103, kSlotSurgut0, kSlotSurgut1, 0,
         {"3А" + vopros, "На данный путь уже есть задание на прием четного"}},
        {"Нижневартовск-I, even train, the dead end's task under the box", 1, Op::PriemCh, 5, kSlotNV, kSlotNVTupik15,
         1, {"5-й" + vopros, "На данный путь уже есть задание на прием нечетного"}},
        {"Сургут, nothing given meanwhile", 12, Op::PriemNCh, 103, kSlotSurgut0, -1, 0,
         {"3А" + vopros, "Задание принято"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stend s;
        ASSERT_TRUE(s.ok);
        testing::Korobki korobki;
        s.sim.S.dialogs = &korobki;
        const int sekz = Konv_Put_Sekz(s.sim, c.stanz, c.put);
        UstSostSekz(s.sim, sekz, c.op == Op::PriemNCh ? kSekzZanNechet : kSekzZanChet);
        bool bylo = false;
        korobki.pod_korobkoi = [&] {
            if (bylo) return;
            bylo = true;
            UstSostSekz(s.sim, sekz, kSekzSvobodna);
            if (c.drugoi >= 0) s.Zadanie(c.drugoi, c.put, c.chetnost);
        };
        ZadanieDSP(s.sim, c.stanz, c.op, false, c.put);
        std::vector<std::string> teksty;
        for (const BoxRequest& b : korobki.shown) teksty.push_back(b.text);
        EXPECT_EQ(teksty, c.teksty);
        EXPECT_EQ(s.sim.M.Zadan_DSP.GetItem(c.slot).Put, c.drugoi < 0 ? c.put : 0);
    }
}

// A data set without the built-in section's throat records: the dialog's
// fixed records are a data error and nothing is stored.
TEST(TaskDialog, FixedRecordsMissingFromTheData) {
    Sim sim;
    RecordingDialogs okna;
    sim.S.dialogs = &okna;
    ASSERT_TRUE(testing::LoadTestSection(sim));
    okna.shown.clear();
    ZadanieDSP(sim, 3, Op::PriemCh, false, 1);
    ASSERT_EQ(okna.shown.size(), 1u);
    EXPECT_EQ(okna.shown[0].caption, "Ошибка данных");
    EXPECT_EQ(okna.shown[0].text, "Data_Gorl_Stanz нет записи горловины №8");
    ZadanieDSP(sim, 3, Op::ProhCh, false, 1);
    ASSERT_EQ(okna.shown.size(), 2u);
    EXPECT_EQ(okna.shown[1].text, "Data_Gorl_Stanz нет записи горловины №9");
    for (const TRec_Zadan_DSP& z : sim.M.Zadan_DSP) EXPECT_EQ(z.Put, 0);
}

TEST(TaskDialog, CancelAllTasksOfTheStation) {
    Stend s;
    ASSERT_TRUE(s.ok);
    OtmenitZadaniya(s.sim, 3);
    EXPECT_EQ(s.Teksty(), std::vector<std::string>{"Текущих заданий нет"});

    s.okna.shown.clear();
    s.Zadanie(kSlotMegion0, 2, 0);
    s.sim.M.Zadan_DSP.GetItem(kSlotMegion0).Taimer = 9;
    s.sim.M.Zadan_DSP.GetItem(kSlotMegion0).Taimer_Zaprosa = 40;
    s.Zadanie(kSlotMegion1, 4, 0);
    s.Zadanie(kSlotLangepas0, 2, 0);
    TRec_Peregon& p2 = s.sim.M.Pereg.GetItem(2);  // beyond record 8, direction 0
    p2.Zapros_Napr = 0;
    p2.Taimer_Napr = 3;
    TRec_Peregon& p3 = s.sim.M.Pereg.GetItem(3);  // beyond record 9, direction 1: a request for 0 stays
    p3.Zapros_Napr = 0;
    p3.Taimer_Napr = 3;
    OtmenitZadaniya(s.sim, 3);
    EXPECT_EQ(s.Teksty(), std::vector<std::string>{"Все задания отменены"});
    for (int i : {kSlotMegion0, kSlotMegion1}) {
        const TRec_Zadan_DSP& z = s.sim.M.Zadan_DSP.GetItem(i);
        EXPECT_EQ(z.Put, 0);
        EXPECT_EQ(z.Taimer, 0);
        EXPECT_EQ(z.Taimer_Zaprosa, 0);
    }
    EXPECT_EQ(s.sim.M.Zadan_DSP.GetItem(kSlotLangepas0).Put, 2) << "another station's task";
    EXPECT_EQ(p2.Zapros_Napr, 2);
    EXPECT_EQ(p2.Taimer_Napr, 0);
    EXPECT_EQ(p3.Zapros_Napr, 0);
    EXPECT_EQ(p3.Taimer_Napr, 3);
}

TEST(TaskDialog, ListOfCurrentTasks) {
    struct Z {
        int i, put, chetnost;
    };
    struct Case {
        const char* what;
        int stanz;
        std::vector<Z> zadaniya;
        std::string text;
    };
    const Case cases[] = {
        {"none", 3, {}, "нет"},
        {"a station without tasks of its own", 2, {{kSlotMegion0, 3, 0}}, "нет"},
        {"Мегион: a pass-through", 3, {{kSlotMegion0, 3, 0}, {kSlotMegion1, 3, 0}}, "Напроход четный по 3-му пути\n\r"},
        {"Мегион: one track, two parities: both listed", 3, {{kSlotMegion0, 3, 0}, {kSlotMegion1, 3, 1}},
         "Отправить четный с 3-го пути\n\rОтправить нечетный с 3-го пути"},
        {"Мегион: two tracks", 3, {{kSlotMegion0, 2, 1}, {kSlotMegion1, 4, 0}},
         "Принять нечетный на 2-й путь\n\rПринять четный на 4-й путь"},
        {"Лангепас: an odd pass-through", 5, {{kSlotLangepas0, 1, 1}, {kSlotLangepas1, 1, 1}},
         "Напроход нечетный по I-му пути\n\r"},
        {"Нижневартовск-I: a dead end", 1, {{kSlotNVTupik19, 5, 1}}, "Выставить из тупика нечетный на 5-й путь\n\r"},
        {"Нижневартовск-I: all three", 1, {{kSlotNV, 101, 1}, {kSlotNVTupik19, 5, 1}, {kSlotNVTupik15, 3, 1}},
         "Отправить нечетный с IА пути\n\rВыставить из тупика нечетный на 5-й путь\n\r"
         "Выставить из тупика нечетный на 3-й путь"},
        {"Ульт-Ягун: pass-through from Нижневартовск", 7, {{kSlotUYNijn, 3, 1}, {kSlotUYSurgut, 3, 1}},
         "Напроход нечетный по 3-му пути с Нижневартовска\n\r"},
        {"Ульт-Ягун: pass-through towards Ноябрьск", 7, {{kSlotUYNoyab, 5, 0}, {kSlotUYSurgut, 5, 0}},
         "Напроход четный по 5-му пути на Ноябрьск\n\r"},
        {"Ульт-Ягун: each alone", 7, {{kSlotUYNijn, 2, 0}, {kSlotUYNoyab, 7, 1}, {kSlotUYSurgut, 5, 1}},
         "Отправить четный со 2-го пути на Нижневартовск\n\rПринять нечетный на 7-й путь с Ноябрьска\n\r"
         "Отправить нечетный с 5-го пути"},
        {"Сургут: both", 12, {{kSlotSurgut0, 101, 0}, {kSlotSurgut1, 102, 0}},
         "Отправить четный с IА пути\n\rПринять четный на 2А путь"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stend s;
        ASSERT_TRUE(s.ok);
        for (const Z& z : c.zadaniya) s.Zadanie(z.i, z.put, z.chetnost);
        EXPECT_EQ(TekushieZadaniya(s.sim, c.stanz), c.text);
    }
}

}  // namespace
}  // namespace railway
