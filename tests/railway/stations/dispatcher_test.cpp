// The dispatcher's messages (form of address, channel, sound or voice, the
// answer) and the duty officers' reports and departure questions on the
// test section, also under steps nested inside their boxes.
//
// Station 1 "Березовка" has a female voice, station 2 "Лесная" (the one with
// a duty officer) a male voice, station 3 a female voice.
#include "railway/stations/dispatcher.h"

#include "railway/state/clock.h"
#include "railway/interlocking/indication.h"
#include "railway/interlocking/interlocking.h"
#include "railway/section/lookups.h"
#include "railway/trains/movement.h"
#include "railway/savefile/save.h"
#include "railway/step.h"
#include "railway/stations/task_checks.h"
#include "railway/section/topology.h"

#include "builtin_fixture.h"
#include "test_section.h"
#include "train_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace railway {
namespace {

namespace ts = testing::ts;
using testing::FixedRandom;
using testing::ZapisGrafikov;

// Wave output with the files that a test says exist.
class ZvukZapis final : public ISound {
public:
    int devices = 1;
    std::set<std::string> files;
    std::vector<std::string> played;
    int WaveOutDevices() override { return devices; }
    void Play(const std::string& path) override { played.push_back(path); }
    bool FileExists(const std::string& path) override { return files.count(path) != 0; }
};

// The task dialog: counts its closings and the refreshes of its list.
class ZadanieZapis final : public IZadanDSP {
public:
    int zakryto = 0;
    int obnovleno = 0;
    void Zakrit() override { ++zakryto; }
    void Obnovit() override { ++obnovleno; }
};

// Records every box with the busy flag of station 2 at the time, answers as
// scripted (true when the script has run out) and may run steps inside.
class VlojennyeOkna final : public IDialogs {
public:
    Sim* sim = nullptr;
    std::vector<BoxRequest> shown;
    std::vector<int> zanyat;
    std::vector<bool> answers;
    std::function<void()> vnutri;  // what runs while the first box is open
    int glubina = 0;
    bool Show(const BoxRequest& box) override {
        shown.push_back(box);
        zanyat.push_back(sim->M.Stanz.GetItem(2).Zanyat_DSP);
        bool a = true;
        if (!answers.empty()) {
            a = answers.front();
            answers.erase(answers.begin());
        }
        if (vnutri && glubina == 0) {
            ++glubina;
            vnutri();
            --glubina;
        }
        return a;
    }
};

class Dispatcher : public ::testing::Test {
protected:
    void SetUp() override { Zagruzit(); }
    void Zagruzit() {
        sim = std::make_unique<Sim>();
        ASSERT_TRUE(testing::LoadTestSection(*sim));
        okna = VlojennyeOkna{};
        okna.sim = sim.get();
        zadanie = ZadanieZapis{};
        zvuk = ZvukZapis{};
        sim->S.dialogs = &okna;
        sim->S.sound = &zvuk;
        sim->S.random = &rnd;
        sim->S.graphs = &grafiki;
        sim->ZadanDSP = &zadanie;
        UstVremya(sim->Clock, 8, 7, 0, 0);
    }
    // A record placed by hand, its sections occupied from head to tail.
    TRec_Poezd& Poezd(int gol, int do_gol, int hv, int do_hv, int skor = 0, int nomer = 601, int vid = 2) {
        testing::Mesto m;
        m.vid = vid;
        m.napr = 1;
        m.gol = gol;
        m.do_gol = do_gol;
        m.hv = hv;
        m.do_hv = do_hv;
        m.dlina = gol == hv ? do_hv - do_gol : 2000;
        m.skor = skor;
        TRec_Poezd& t = testing::PostavitRuchnoi(*sim, m, nomer);
        t.St_Otpr = 1;
        t.St_Nazn = 3;
        return t;
    }
    // A train standing on track I of station 2, its report or question due
    // in this step.
    TRec_Poezd& Stoit(int dokl_vid, int nomer = 601) {
        TRec_Poezd& t = Poezd(ts::St2_I, 5000, ts::St2_I, 7000, 0, nomer);
        t.Stoyanka = 200;
        t.Treb_Stoyanka = 120;
        t.Dokl_Vid = static_cast<std::uint8_t>(dokl_vid);
        t.Dokl_Taimer = 1;
        t.Faza = 4;
        return t;
    }
    void Sekundy(int n) {
        for (int i = 0; i < 10 * n; ++i) Takt(*sim);
    }
    std::string Teksty() const {
        std::string all;
        for (const auto& b : okna.shown) all += b.text + "|";
        return all;
    }

    std::unique_ptr<Sim> sim;
    VlojennyeOkna okna;
    ZadanieZapis zadanie;
    ZvukZapis zvuk;
    FixedRandom rnd{6};
    ZapisGrafikov grafiki;
};

TEST_F(Dispatcher, MessageAddressChannelSoundAndAnswer) {
    const std::string m2 = "Sound/02/man/disp";
    const std::string w1 = "Sound/01/woman/disp";
    const std::string w3 = "Sound/03/woman/disp";
    struct Case {
        const char* what = "";
        std::string text;
        int istochnik = 0, dialog = 0, zvuk = 0;
        int devices = 1;
        bool golos = true;
        int golos3 = 1;  // the voice of station 3
        std::vector<std::string> files;
        int random = 0;
        bool answer = true;
        bool dva = false;
        // expected
        bool shown = true;
        std::string full;
        const char* caption = "Селектор";
        BoxButtons buttons = BoxButtons::Ok;
        BoxIcon icon = BoxIcon::Information;
        std::string played;  // empty: nothing played
        int result = 0;
    };
    std::vector<Case> cases;
    auto add = [&](Case c) { cases.push_back(std::move(c)); };
    {
        Case c;
        c.what = "no form of address, the message sound";
        c.text = "601-й прибыл в 7 мин.";
        c.istochnik = 0, c.dialog = kDialogInfo, c.zvuk = kZvukSoobsh;
        c.full = c.text, c.played = "Sound/Msg.wav";
        add(c);
    }
    {
        Case c;
        c.what = "1-99: the dispatcher addressed, the station's voice";
        c.text = "поезд на подходе.";
        c.istochnik = 2, c.dialog = kDialogInfo, c.zvuk = kZvukSoobsh;
        c.files = {m2 + "1.wav"};
        c.full = "Диспетчер, поезд на подходе.", c.played = m2 + "1.wav";
        add(c);
    }
    {
        Case c;
        c.what = "male duty officer, Yes: one of three recordings at random";
        c.text = ", 601-й к отправлению готов.";
        c.istochnik = 102, c.dialog = kDialogDaNet, c.zvuk = kZvukSoobsh;
        c.files = {m2 + "1.wav", m2 + "2.wav", m2 + "3.wav", m2 + "5.wav"}, c.random = 2;
        c.full = "Диспетчер, дежурный Лесная, 601-й к отправлению готов.";
        c.buttons = BoxButtons::YesNo, c.icon = BoxIcon::Question, c.played = m2 + "3.wav", c.result = 1;
        add(c);
    }
    {
        Case c;
        c.what = "male duty officer, No";
        c.text = ", 601-й к отправлению готов.";
        c.istochnik = 102, c.dialog = kDialogDaNet, c.zvuk = kZvukSoobsh;
        c.files = {m2 + "1.wav", m2 + "2.wav"}, c.answer = false;
        c.full = "Диспетчер, дежурный Лесная, 601-й к отправлению готов.";
        c.buttons = BoxButtons::YesNo, c.icon = BoxIcon::Question, c.played = m2 + "1.wav", c.result = 0;
        add(c);
    }
    {
        Case c;
        c.what = "female duty officer, OK/Cancel, no recording: the message sound";
        c.text = ". Путь занят.";
        c.istochnik = 101, c.dialog = kDialogOkCancel, c.zvuk = kZvukSoobsh;
        c.files = {w3 + "1.wav", m2 + "1.wav"};
        c.full = "Диспетчер, дежурная Березовка. Путь занят.";
        c.buttons = BoxButtons::OkCancel, c.played = "Sound/Msg.wav", c.result = 1;
        add(c);
    }
    {
        Case c;
        c.what = "OK/Cancel, Cancel";
        c.text = ". Путь занят.";
        c.istochnik = 101, c.dialog = kDialogOkCancel, c.zvuk = kZvukSoobsh;
        c.files = {w1 + "1.wav"}, c.answer = false;
        c.full = "Диспетчер, дежурная Березовка. Путь занят.";
        c.buttons = BoxButtons::OkCancel, c.played = w1 + "1.wav", c.result = 0;
        add(c);
    }
    {
        Case c;
        c.what = "a station without a voice: the text alone and the message sound";
        c.text = ", 601-й прибыл.";
        c.istochnik = 103, c.dialog = kDialogInfo, c.zvuk = kZvukSoobsh;
        c.golos3 = 0, c.files = {w3 + "1.wav"};
        c.full = ", 601-й прибыл.", c.played = "Sound/Msg.wav";
        add(c);
    }
    {
        Case c;
        c.what = "voices off";
        c.text = ", 601-й прибыл.";
        c.istochnik = 103, c.dialog = kDialogInfo, c.zvuk = kZvukSoobsh;
        c.golos = false, c.files = {w3 + "1.wav"};
        c.full = "Диспетчер, дежурная Ново-Селки, 601-й прибыл.", c.played = "Sound/Msg.wav";
        add(c);
    }
    {
        Case c;
        c.what = "no wave output device: silent";
        c.text = ", 601-й прибыл.";
        c.istochnik = 102, c.dialog = kDialogInfo, c.zvuk = kZvukSoobsh;
        c.devices = 0, c.files = {m2 + "1.wav"};
        c.full = "Диспетчер, дежурный Лесная, 601-й прибыл.";
        add(c);
    }
    {
        Case c;
        c.what = "error sound: the error icon, never a voice";
        c.text = ". Ошибка.";
        c.istochnik = 102, c.dialog = kDialogInfo, c.zvuk = kZvukOshibka;
        c.files = {m2 + "1.wav"};
        c.full = "Диспетчер, дежурный Лесная. Ошибка.", c.icon = BoxIcon::Error, c.played = "Sound/Err.wav";
        add(c);
    }
    {
        Case c;
        c.what = "the radio, silent, on the default desktop of two monitors";
        c.text = "Машинист поезда 601: понял.";
        c.istochnik = kIstochnikRaciya, c.dialog = kDialogInfo, c.zvuk = 0, c.dva = true;
        c.full = c.text, c.caption = "Рация";
        add(c);
    }
    {
        Case c;
        c.what = "another source: the text alone; OK of an information box gives 0";
        c.text = "Текст.";
        c.istochnik = 250, c.dialog = kDialogInfo, c.zvuk = kZvukSoobsh;
        c.full = c.text, c.played = "Sound/Msg.wav", c.result = 0;
        add(c);
    }
    {
        Case c;
        c.what = "dialog kind 3 shows nothing";
        c.text = "Текст.";
        c.istochnik = 0, c.dialog = 3, c.zvuk = kZvukSoobsh;
        c.shown = false, c.played = "Sound/Msg.wav";
        add(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zagruzit();
        zvuk.devices = c.devices;
        zvuk.files = std::set<std::string>(c.files.begin(), c.files.end());
        rnd.value = c.random;
        sim->CheckBox_Golos = c.golos;
        sim->M.Stanz.GetItem(3).Golos = static_cast<std::uint8_t>(c.golos3);
        sim->Dva_Monitora = c.dva ? 1 : 0;
        okna.answers = {c.answer};
        StartClock(*sim);
        PaceFaster(*sim);
        PaceFaster(*sim);

        EXPECT_EQ(Soobsh_Disp(*sim, c.text, c.istochnik, c.dialog, c.zvuk), c.result);

        EXPECT_EQ(sim->Clock.Uskorenie, 0) << "the speed-up stays";
        EXPECT_EQ(sim->Clock.Uskorenie_Pred, 2);
        EXPECT_EQ(zadanie.zakryto, 1) << "the task dialog is closed after every message";
        if (c.played.empty()) {
            EXPECT_TRUE(zvuk.played.empty());
        } else {
            EXPECT_EQ(zvuk.played, std::vector<std::string>{c.played});
        }
        if (!c.shown) {
            EXPECT_TRUE(okna.shown.empty());
            continue;
        }
        ASSERT_EQ(okna.shown.size(), 1u);
        const BoxRequest& b = okna.shown[0];
        EXPECT_EQ(b.text, c.full);
        EXPECT_EQ(b.caption, c.caption);
        EXPECT_EQ(b.buttons, c.buttons);
        EXPECT_EQ(b.icon, c.icon);
        EXPECT_TRUE(b.systemModal);
        EXPECT_TRUE(b.stepsRunUnder) << "the simulation runs on under a dispatcher's message";
        EXPECT_FALSE(b.standardErrorDialog);
        EXPECT_EQ(b.defaultDesktopOnly, c.dva);
    }
}

// A train arrives at, leaves and passes the staffed station 2: the duty
// officer reports each once, a short while after the movement step armed it
// (Random(55) + 5 = 11 s); with the reports off the report is dropped.
TEST_F(Dispatcher, ArrivalDepartureAndPassingReportedOnce) {
    enum Sobytie { Pribytie, Otpravlenie, Proslegovanie };
    struct Case {
        const char* what;
        Sobytie sobytie;
        bool dokl;
        const char* text;  // nullptr: nothing reported
    };
    const Case cases[] = {
        {"arrival", Pribytie, true, "601-й прибыл в 7 мин."},
        {"arrival, reports off", Pribytie, false, nullptr},
        {"departure", Otpravlenie, true, "601-й отправился в 7 мин."},
        {"departure, reports off", Otpravlenie, false, nullptr},
        {"passing", Proslegovanie, true, "601-й проследовал в 6 мин."},
        {"passing, reports off", Proslegovanie, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zagruzit();
        sim->CheckBox_Dokl = c.dokl;
        TRec_Poezd* t = nullptr;
        switch (c.sobytie) {
            case Pribytie:
                // Standing at the station: the first standing second arms the
                // report; a long required stop keeps the ready question away.
                sim->M.Stanz.GetItem(2).Stoyanka_Pass = 10;
                t = &Poezd(ts::St2_I, 5000, ts::St2_I, 7000);
                t->Do_Ostanovki = 40;
                Sekundy(1);
                ASSERT_EQ(t->Dokl_Vid, 0);
                ASSERT_GT(t->Dokl_Taimer, 0) << "the arrival was not armed";
                break;
            case Otpravlenie:
                // Has stood; the departure route opens the exit signal.
                t = &Poezd(ts::St2_I, 5000, ts::St2_I, 7000);
                t->Stoyanka = 40;
                StartClock(*sim);
                Sekundy(1);  // switches normal, stretches even
                sim->M.Pereg.GetItem(2).Napr = 1;
                VibrStanz(*sim, 2);
                UstRejim(*sim, false, false, false);
                NajatieKnopki(*sim, 31);
                NajatieKnopki(*sim, 41);
                break;
            case Proslegovanie:
                // The executed graph armed the passing of station 2.
                t = &Poezd(ts::Pereg2_First, 1500, ts::Pereg2_First, 3500, 0);
                t->Dokl_Vid = 2;
                t->Dokl_Taimer = 11;
                t->Dokl_Min = 6;
                break;
        }
        for (int s = 0; s < 40 && okna.shown.empty(); ++s) Sekundy(1);
        Sekundy(40);
        if (c.text == nullptr) {
            EXPECT_TRUE(okna.shown.empty()) << Teksty();
        } else {
            ASSERT_EQ(okna.shown.size(), 1u) << Teksty();
            EXPECT_EQ(okna.shown[0].text, c.text);
            EXPECT_EQ(okna.shown[0].caption, "Селектор");
            EXPECT_EQ(okna.shown[0].buttons, BoxButtons::Ok);
            EXPECT_EQ(okna.shown[0].icon, BoxIcon::Information);
        }
        EXPECT_EQ(t->Dokl_Taimer, 0) << "the report is consumed";
        EXPECT_EQ(t->Dokl_Vid, 0);
        EXPECT_EQ(t->Dokl_Min, 0);
    }
}

// Of two reports due in the same step only the first in list order is
// shown; the second follows in its next second.
TEST_F(Dispatcher, OneReportPerStep) {
    TRec_Poezd& a = Poezd(7, 3000, 7, 5000, 0, 2001, 1);
    TRec_Poezd& b = Poezd(8, 3000, 8, 5000, 0, 2003, 1);
    for (TRec_Poezd* t : {&a, &b}) {
        t->Dokl_Vid = 2;
        t->Dokl_Taimer = 1;
        t->Dokl_Min = 5;
        t->Faza = 3;
    }
    sim->Clock.Desyat_Sek = 3;
    Doklady_DSP(*sim);
    ASSERT_EQ(okna.shown.size(), 1u);
    EXPECT_EQ(okna.shown[0].text, "2001-й проследовал в 5 мин.");
    EXPECT_EQ(b.Dokl_Taimer, 1) << "the second report was touched in the same step";
    sim->Clock.Desyat_Sek = 4;
    Doklady_DSP(*sim);
    EXPECT_EQ(okna.shown.size(), 1u) << "a train outside its phase reported";
    sim->Clock.Desyat_Sek = 3;
    Doklady_DSP(*sim);
    ASSERT_EQ(okna.shown.size(), 2u);
    EXPECT_EQ(okna.shown[1].text, "2003-й проследовал в 5 мин.");
}

// The ready question and what follows from each answer; the busy flag is
// up while a question of the station is on the screen.  Whether the
// departure is possible is the departure check's answer for the odd throat
// of station 2 (stretch 2 beyond it).
TEST_F(Dispatcher, DepartureQuestions) {
    const std::string gotov = "Диспетчер, дежурный Лесная, 601-й к отправлению готов.";
    enum class Pomeha {
        Net,             // the stretch is clear: possible
        Vstrechnyi,      // a route towards the station at the stretch's far end
        ZadanieDrugoe,   // the throat has a task to another track
        ZadanieEst,      // a departure task from this track exists already
        ZadanieVnutri,   // a task to another track is given while the question is open
        Otkryt,          // the train's exit signal opened since the question was armed
    };
    struct Case {
        const char* what;
        int vid;
        Pomeha pomeha;
        bool answer;
        // expected
        std::string text;  // empty: no box
        BoxButtons buttons = BoxButtons::YesNo;
        int vid_posle = 0;
        int taimer = 0;
        bool stored = false;
    };
    const Case cases[] = {
        {"ready, possible, Yes: the task is given", 3, Pomeha::Net, true, gotov + "\n\rОтправить с I-го пути?",
         BoxButtons::YesNo, 4, 0, true},
        {"ready, possible, No", 3, Pomeha::Net, false, gotov + "\n\rОтправить с I-го пути?", BoxButtons::YesNo, 6,
         66},
        {"asked again after not possible, Yes", 5, Pomeha::Net, true,
         "Диспетчер, дежурный Лесная. \n\rОтправить 601-й с I-го пути?", BoxButtons::YesNo, 4, 0, true},
        {"refused before: re-armed silently while possible", 6, Pomeha::Net, true, "", BoxButtons::Ok, 6, 66},
        {"ready, not possible: reported", 3, Pomeha::Vstrechnyi, true, gotov, BoxButtons::Ok, 5, 66},
        {"not possible again: silent", 5, Pomeha::Vstrechnyi, true, "", BoxButtons::Ok, 5, 66},
        {"refused before, not possible now", 6, Pomeha::Vstrechnyi, true, "", BoxButtons::Ok, 5, 66},
        {"a departure task exists already", 3, Pomeha::ZadanieEst, true, "", BoxButtons::Ok, 4, 0},
        {"the throat has a task to another track: not possible", 3, Pomeha::ZadanieDrugoe, true, gotov,
         BoxButtons::Ok, 5, 66},
        {"a task given under the question is not replaced by the Yes", 3, Pomeha::ZadanieVnutri, true,
         gotov + "\n\rОтправить с I-го пути?", BoxButtons::YesNo, 4, 0},
        {"ready, but its route is set meanwhile: leaving, nothing asked", 3, Pomeha::Otkryt, true, "",
         BoxButtons::Ok, 0, 0},
        {"asked again, but its route is set meanwhile", 5, Pomeha::Otkryt, true, "", BoxButtons::Ok, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zagruzit();
        TRec_Zadan_DSP& gorlovina = sim->M.Zadan_DSP.GetItem(2);  // station 2, odd, stretch 2
        switch (c.pomeha) {
        case Pomeha::Net: break;
        case Pomeha::Vstrechnyi:
            sim->M.Pereg.GetItem(2).Napr = 0;
            UstSostSekz(*sim, ts::Pereg2_Last, kSekzZamknuta);
            break;
        case Pomeha::ZadanieDrugoe: gorlovina.Put = 2; break;
        case Pomeha::ZadanieEst: ASSERT_TRUE(Vsp_Zadan_DSP_otpr(*sim, 2, 1, 0, kRejimZapis, 1)); break;
        case Pomeha::ZadanieVnutri:
            okna.vnutri = [&] {
                gorlovina.Put = 2;
                gorlovina.Chetnost = 1;
            };
            break;
        case Pomeha::Otkryt: UstLamp(*sim, ts::St2_Exit_Odd_I, 3); break;
        }
        okna.answers = {c.answer};
        TRec_Poezd& t = Stoit(c.vid);
        sim->Clock.Desyat_Sek = 4;
        Doklady_DSP(*sim);
        if (c.text.empty()) {
            EXPECT_TRUE(okna.shown.empty()) << Teksty();
        } else {
            ASSERT_EQ(okna.shown.size(), 1u) << Teksty();
            EXPECT_EQ(okna.shown[0].text, c.text);
            EXPECT_EQ(okna.shown[0].buttons, c.buttons);
            EXPECT_EQ(okna.zanyat[0], 1) << "the station is not busy while its officer asks";
        }
        EXPECT_EQ(t.Dokl_Vid, c.vid_posle);
        EXPECT_EQ(t.Dokl_Taimer, c.taimer);
        EXPECT_EQ(sim->M.Stanz.GetItem(2).Zanyat_DSP, 0) << "the busy flag stays up";
        EXPECT_EQ(Est_Zadan_Otpr(sim->M, 2, 1, 1), c.stored || c.pomeha == Pomeha::ZadanieEst);
        if (c.stored) {
            EXPECT_EQ(gorlovina.Chetnost, 1);
            EXPECT_EQ(gorlovina.Taimer, 5 + 6);
            EXPECT_EQ(gorlovina.Faza, 6);
        }
        if (c.pomeha == Pomeha::ZadanieDrugoe || c.pomeha == Pomeha::ZadanieVnutri) {
            EXPECT_EQ(gorlovina.Put, 2) << "the other task was replaced";
        }
    }
}

// The ready question of Ульт-Ягун's duty officer for an even train bound
// up the branch (its departure over stretch 12): not asked where the task
// dialog would refuse the departure because the Ингуягун line would jam
// (odd 2017 on the siding, odd 2021 on stretch 13, even 2096 on stretch
// 12), only reported ready; and after a Yes the departure is looked at as
// it stands when the box closes: a jam formed under the box refuses the Yes
// with the dialog's words, and a train sent off its track meanwhile gets no
// task and keeps the report state of its departure.
TEST(DispatcherBuiltin, DepartureQuestionTowardsIngyagun) {
    const std::string gotov = "Диспетчер, дежурный Ульт-Ягун, 2070-й к отправлению готов.";
    const std::string vopros = gotov + "\n\rОтправить с 3-го пути?";
    const std::string zator = "Невозможно отправить состав, т.к. \n\rна рзд Ингуягун образуется затор.";
    constexpr int kPut3 = 191;  // Ульт-Ягун's track 3
    enum class Pod { Nichego, Zator, Vstrechnyi, Otpravlen };  // what happens under the box
    struct Case {
        const char* what;
        bool na_razyezde;  // odd 2017 on the siding from the start
        Pod pod;
        bool otvet;
        // expected
        std::vector<std::string> teksty;
        int dokl_vid;
        bool zadanie;
    };
    const Case cases[] = {
        {"the line would jam: reported ready, not asked", true, Pod::Nichego, true, {gotov}, 5, false},
        {"no jam: asked, the Yes gives the task", false, Pod::Nichego, true, {vopros}, 4, true},
        {"the jam formed under the box: the Yes refused", false, Pod::Zator, true, {vopros, zator}, 5, false},
        {"a route towards Ульт-Ягун set over stretch 12 under the box: the Yes refused", false, Pod::Vstrechnyi,
         true, {vopros, "Перегон занят встречным маршрутом"}, 5, false},
        {"sent by hand under the box, Yes: no task", false, Pod::Otpravlen, true, {vopros}, 1, false},
        {"the line would jam, sent by hand under the note: its departure report stays", true, Pod::Otpravlen, true,
         {gotov}, 1, false},
        {"sent by hand under the box, No: its departure report stays", false, Pod::Otpravlen, false, {vopros}, 1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::StendVstroennyi s(5);
        ASSERT_TRUE(s.ok);
        testing::Korobki korobki;
        korobki.otvet = c.otvet;
        s.sim.S.dialogs = &korobki;
        s.sim.M.Pereg.GetItem(13).Napr = 1;
        s.sim.M.Pereg.GetItem(12).Napr = 0;
        if (c.na_razyezde) s.Poezd(321, 321, 1, 2017);
        s.Poezd(360, 360, 1, 2021);
        s.Poezd(340, 340, 0, 2096);
        TRec_Poezd& t = s.Poezd(kPut3, kPut3, 0, 2070, 1, 17);
        t.Treb_Stoyanka = 600;
        t.Stoyanka = 400;
        t.Dokl_Vid = 3;
        t.Dokl_Taimer = 1;
        t.Faza = 4;
        korobki.pod_korobkoi = [&] {
            if (korobki.shown.size() > 1) return;
            if (c.pod == Pod::Zator) s.Poezd(321, 321, 1, 2017);
            if (c.pod == Pod::Vstrechnyi) {
                s.sim.M.Pereg.GetItem(12).Napr = 1;
                UstSostSekz(s.sim, 325, kSekzZamknuta);
            }
            if (c.pod == Pod::Otpravlen) {
                // Under way out over 195, its departure reported by the movement.
                UstSostSekz(s.sim, 195, kSekzZanChet);
                t.Sekz_Gol = 195;
                t.Dokl_Vid = 1;
                t.Dokl_Taimer = 30;
            }
        };
        s.sim.Clock.Desyat_Sek = 4;
        Doklady_DSP(s.sim);
        std::vector<std::string> teksty;
        for (const BoxRequest& b : korobki.shown) teksty.push_back(b.text);
        EXPECT_EQ(teksty, c.teksty);
        EXPECT_EQ(t.Dokl_Vid, c.dokl_vid);
        EXPECT_EQ(Est_Zadan_Otpr(s.sim.M, 7, 0, 3), c.zadanie);
        EXPECT_EQ(s.sim.M.Stanz.GetItem(7).Zanyat_DSP, 0);
        if (c.pod == Pod::Otpravlen) { EXPECT_EQ(t.Dokl_Taimer, 30); }
        if (teksty.size() == 2) { EXPECT_EQ(korobki.shown[1].icon, BoxIcon::Error); }
    }
}

// A given departure whose task is gone (carried out or cancelled) is asked
// about again later; while it exists the state stays.
TEST_F(Dispatcher, GivenDepartureWatchedUntilItsTaskIsGone) {
    TRec_Poezd& t = Stoit(4);
    t.Dokl_Taimer = 0;
    ASSERT_TRUE(Vsp_Zadan_DSP_otpr(*sim, 2, 1, 0, kRejimZapis, 1));
    sim->Clock.Desyat_Sek = 4;
    Doklady_DSP(*sim);
    EXPECT_EQ(t.Dokl_Vid, 4);
    EXPECT_EQ(t.Dokl_Taimer, 0);
    for (TRec_Zadan_DSP& z : sim->M.Zadan_DSP) z.Put = 0;
    Doklady_DSP(*sim);
    EXPECT_EQ(t.Dokl_Vid, 6);
    EXPECT_EQ(t.Dokl_Taimer, 66);
    EXPECT_TRUE(okna.shown.empty()) << Teksty();
}

// When the ready question is armed: a standing train before a closed signal
// at a staffed station that is not its destination, five minutes before its
// required stop ends, or at once when it has none; a pending arrival report
// gives way to it.
TEST_F(Dispatcher, ReadyQuestionArmed) {
    struct Case {
        const char* what;
        int gol;
        int treb, stoyanka, skor, nazn, dokl_vid;
        bool signal_open;
        bool armed;
        int otpr = 1;
    };
    const Case cases[] = {
        {"required stop of 2 minutes, first standing second", ts::St2_I, 120, 1, 0, 3, 0, false, true},
        {"10 minutes required, stood 301 s", ts::St2_I, 600, 301, 0, 3, 0, false, true},
        {"10 minutes required, stood 300 s", ts::St2_I, 600, 300, 0, 3, 0, false, false},
        {"no required stop", ts::St2_I, 0, 100, 0, 3, 0, false, true},
        {"no required stop, first standing second", ts::St2_I, 0, 1, 0, 3, 0, false, true},
        {"no required stop, at its origin", ts::St2_I, 0, 100, 0, 3, 0, false, true, 2},
        {"no required stop, not stood yet", ts::St2_I, 0, 0, 0, 3, 0, false, false},
        {"no required stop, the exit signal open", ts::St2_I, 0, 100, 0, 3, 0, true, false},
        {"no required stop, at its destination", ts::St2_I, 0, 100, 0, 2, 0, false, false},
        {"at its destination", ts::St2_I, 120, 10, 0, 2, 0, false, false},
        {"the exit signal open", ts::St2_I, 120, 10, 0, 3, 0, true, false},
        {"still moving", ts::St2_I, 120, 0, 20, 3, 0, false, false},
        {"a station without a duty officer", ts::St3_I, 120, 10, 0, 2, 0, false, false},
        {"a question pending already", ts::St2_I, 120, 10, 0, 3, 5, false, false},
        {"a report of the automation", ts::St2_I, 120, 10, 0, 3, 12, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zagruzit();
        TRec_Poezd& t = Poezd(c.gol, 5000, c.gol, 7000, c.skor);
        t.St_Otpr = static_cast<std::uint8_t>(c.otpr);
        t.St_Nazn = static_cast<std::uint8_t>(c.nazn);
        t.Treb_Stoyanka = static_cast<std::uint16_t>(c.treb);
        t.Stoyanka = static_cast<std::uint16_t>(c.stoyanka);
        t.Dokl_Vid = static_cast<std::uint8_t>(c.dokl_vid);
        t.Dokl_Taimer = 30;
        t.Faza = 2;
        if (c.signal_open) UstLamp(*sim, ts::St2_Exit_Odd_I, 3);
        sim->Clock.Desyat_Sek = 2;
        Doklady_DSP(*sim);
        if (c.armed) {
            EXPECT_EQ(t.Dokl_Vid, 3);
            EXPECT_EQ(t.Dokl_Taimer, 11);
        } else {
            EXPECT_EQ(t.Dokl_Vid, c.dokl_vid);
            EXPECT_EQ(t.Dokl_Taimer, c.dokl_vid >= 10 ? 30 : 29);
        }
        EXPECT_TRUE(okna.shown.empty()) << Teksty();
    }
}

// Steps run inside an open question box.  While station 2's officer asks,
// another report of station 2 waits; a report from the line is shown inside;
// the asked train is not asked again; a train that leaves the line inside
// the box keeps its record until the walk is over.
// The state saved while a departure question is open (the snapshot of a
// step run under its box) holds the question with its countdown run out.
// A run restored from it has no box open: the officer asks again, and the
// answer is acted on.
TEST_F(Dispatcher, ARunRestoredFromASaveMadeUnderAQuestionAsksAgain) {
    const std::string gotov = "Диспетчер, дежурный Лесная, 601-й к отправлению готов.";
    struct Case {
        const char* what;
        int vid;
        std::string text;
    };
    const Case cases[] = {
        {"ready", 3, gotov + "\n\rОтправить с I-го пути?"},
        {"asked again after not possible", 5, "Диспетчер, дежурный Лесная. \n\rОтправить 601-й с I-го пути?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zagruzit();
        std::string sohr;
        okna.vnutri = [&] {
            for (int i = 0; i < 20; ++i) Takt(*sim);  // the asked train's second comes twice
            const auto bytes = SostavitSohr(*sim);
            ASSERT_TRUE(bytes);
            sohr = *bytes;
        };
        const TRec_Poezd& asked = Stoit(c.vid);
        sim->Clock.Desyat_Sek = 3;
        Takt(*sim);
        ASSERT_EQ(okna.shown.size(), 1u) << Teksty();
        ASSERT_FALSE(sohr.empty());
        // The step under the box left the open question alone: the Yes is
        // all that moved it on.
        EXPECT_EQ(asked.Dokl_Vid, 4);
        EXPECT_EQ(asked.Dokl_Taimer, 0);

        Zagruzit();
        SohrObraz img;
        ASSERT_EQ(RazobratSohr(*sim, sohr, img), RezultatChteniya::Ok) << img.Oshibka;
        PrimenitSohr(*sim, img);
        NachatIzZagolovka(*sim);
        const long long i = Find_Gol(sim->M, ts::St2_I, 0);
        ASSERT_GE(i, 0);
        const TRec_Poezd& t = sim->M.Poezd.GetItem(i);
        ASSERT_EQ(t.Dokl_Vid, c.vid) << "the save holds the question open";
        ASSERT_EQ(t.Dokl_Taimer, 0);
        Sekundy(2);
        ASSERT_EQ(okna.shown.size(), 1u) << "the restored run never asks: " << Teksty();
        EXPECT_EQ(okna.shown[0].text, c.text);
        EXPECT_EQ(okna.shown[0].buttons, BoxButtons::YesNo);
        EXPECT_EQ(t.Dokl_Vid, 4);
        EXPECT_TRUE(Est_Zadan_Otpr(sim->M, 2, 1, 1)) << "the Yes gave the departure task";
    }
}

TEST_F(Dispatcher, BusyStationWaitsUnderNestedSteps) {
    TRec_Poezd& sprashivaetsya = Stoit(3);
    TRec_Poezd& na_stanzii = Poezd(ts::St2_2, 5000, ts::St2_2, 7000, 0, 603, 1);
    na_stanzii.Stoyanka = 50;
    na_stanzii.Treb_Stoyanka = 3600;  // not ready yet: its arrival report is what waits
    na_stanzii.Dokl_Vid = 0;
    na_stanzii.Dokl_Taimer = 2;
    na_stanzii.Dokl_Min = 7;
    na_stanzii.Faza = 9;
    TRec_Poezd& na_peregone = Poezd(7, 3000, 7, 5000, 0, 2001, 1);
    na_peregone.Dokl_Vid = 2;
    na_peregone.Dokl_Taimer = 2;
    na_peregone.Dokl_Min = 6;
    na_peregone.Faza = 9;
    const std::size_t bylo = sim->M.Poezd.Count();
    okna.answers = {false};
    okna.vnutri = [&] {
        // Three seconds inside the question; the train on the stretch leaves
        // the line meanwhile.
        for (int i = 0; i < 30; ++i) Takt(*sim);
        UdalitPoezd(sim->M, 2);
        EXPECT_EQ(na_peregone.Vid, kVidUdalen);
        EXPECT_EQ(sim->M.Poezd.Count(), bylo) << "freed while the walk held it";
    };
    sim->Clock.Desyat_Sek = 3;  // the next pass is tenth 4, the asked train's phase
    Takt(*sim);

    ASSERT_GE(okna.shown.size(), 2u) << Teksty();
    EXPECT_EQ(okna.shown[0].text, "Диспетчер, дежурный Лесная, 601-й к отправлению готов.\n\rОтправить с I-го пути?");
    EXPECT_EQ(okna.shown[1].text, "2001-й проследовал в 6 мин.");
    EXPECT_EQ(okna.zanyat[1], 1);
    EXPECT_EQ(okna.shown.size(), 2u) << "a busy station reported or asked: " << Teksty();
    EXPECT_EQ(na_stanzii.Dokl_Taimer, 2) << "the busy station's report did not wait";
    EXPECT_EQ(sim->M.Poezd.Count(), bylo - 1) << "not freed when the walk ended";
    EXPECT_EQ(sprashivaetsya.Dokl_Vid, 6);
    EXPECT_EQ(sim->M.Stanz.GetItem(2).Zanyat_DSP, 0);

    // Free again: the waiting report comes in its next seconds.
    okna.vnutri = nullptr;
    Sekundy(3);
    ASSERT_EQ(okna.shown.size(), 3u) << Teksty();
    EXPECT_EQ(okna.shown[2].text, "603-й прибыл в 7 мин.");
}

}  // namespace
}  // namespace railway

#include "builtin_fixture.h"
#include "railway/section/track_names.h"

namespace railway {
namespace {

// On the built-in section a train that stands at its origin with no
// required stop there (its timetable thread starts by passing) is reported
// ready by the duty officer as any other, and a Yes gives its departure
// task: Нижневартовск-I's long track 2А and short track 6, Сургут's 1А.
TEST(DispatcherBuiltin, ATrainAtItsOriginWithNoRequiredStopIsReportedReady) {
    struct Case {
        const char* what;
        int vid, nomer, napr, stanz, put, st_nazn;
        const char* stanciya;  // as the officer names her station
    };
    const Case cases[] = {
        {"601 on 2А at Нижневартовск-I", 2, 601, 1, 1, 102, 12, "Нижневартовск-I"},
        {"2001 on 6 at Нижневартовск-I", 1, 2001, 1, 1, 6, 12, "Нижневартовск-I"},
        {"602 on 1А at Сургут", 2, 602, 0, 12, 101, 1, "Сургут"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::Vstroennyi v;
        Sim& sim = v.sim;
        sim.CheckBox_Dokl = false;
        UstVremya(sim.Clock, 5, 50, 0, 0);
        StartClock(sim);
        const int sekz = Konv_Put_Sekz(sim, c.stanz, c.put);
        TRec_Poezd& t = testing::PoezdNaSekciyah(sim, sekz, sekz, c.napr, c.nomer, c.vid, c.st_nazn);
        t.St_Otpr = static_cast<std::uint8_t>(c.stanz);
        const std::string vopros = std::string("Диспетчер, дежурная ") + c.stanciya + ", " + std::to_string(c.nomer) +
                                   "-й к отправлению готов.\n\rОтправить " + Put_Str(sim, c.put, "с *-го") + "?";
        bool sprosil = false;
        for (int i = 0; i < 10 * 90 && !sprosil; ++i) {
            Takt(sim);
            for (const BoxRequest& b : v.dialogs.shown) sprosil = sprosil || b.text == vopros;
        }
        ASSERT_TRUE(sprosil) << "never asked: " << vopros << "; boxes " << v.dialogs.shown.size();
        EXPECT_EQ(t.Treb_Stoyanka, 0) << "the train has a required stop after all";
        EXPECT_TRUE(Est_Zadan_Otpr(sim.M, static_cast<std::uint8_t>(c.stanz), static_cast<std::uint8_t>(c.napr),
                                   static_cast<std::uint8_t>(c.put)))
            << "the Yes gave no departure task";
        EXPECT_EQ(t.Dokl_Vid, 4);
    }
}

}  // namespace
}  // namespace railway
