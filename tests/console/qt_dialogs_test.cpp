// The message boxes of the console: how each kind of request is shown,
// which answers count as OK/Yes, and under which boxes the steps go on.
#include "console/qt_dialogs.h"

#include "console_fixture.h"
#include "railway/stations/dispatcher.h"
#include "railway/state/messages.h"
#include "railway/traffic/queues.h"
#include "railway/step.h"
#include "railway/test_section.h"
#include "railway/common/texts.h"
#include "railway/state/train_graphs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace console {
namespace {

using railway::BoxButtons;
using railway::BoxIcon;
using railway::BoxRequest;

TEST(QtDialogs, EachKindOfBox) {
    // The standard error dialog takes its title from the application name, so the name has to be
    // set before the boxes are made.
    QCoreApplication::setApplicationName(QStringLiteral("Молк ДНЦ"));
    struct Case {
        const char* name;
        BoxRequest req;
        QString title;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        bool onTop;
        QStringList captions;  // the captions of its OK, Yes, No and Cancel, in that order
    };
    BoxRequest standard;
    standard.text = "Ошибка в data.dat, строка - 3, недопустимый символ";
    // This flag overrules the other fields: the caption and buttons given below are ignored, and
    // the icon is the critical one although none is set here.
    standard.standardErrorDialog = true;
    standard.caption = "ignored";
    standard.buttons = BoxButtons::YesNo;  // the standard dialog has OK only

    BoxRequest system;
    system.text = "Не найден блок данных Data_Put в data.dat";
    system.caption = "Ошибка!";
    system.icon = BoxIcon::Error;
    // A system-modal request becomes a box that stays on top of other windows. Its Qt modality is
    // the same as for the other kinds.
    system.systemModal = true;

    BoxRequest question;
    question.text = "Диспетчер, ...";
    question.caption = "Селектор";
    question.icon = BoxIcon::Question;
    question.buttons = BoxButtons::YesNo;

    BoxRequest okCancel;
    okCancel.caption = "Рация";
    okCancel.buttons = BoxButtons::OkCancel;
    okCancel.icon = BoxIcon::Information;

    const Case cases[] = {
        {"standard error", standard, "Молк ДНЦ", QMessageBox::Critical, QMessageBox::Ok, false, {"OK"}},
        {"system-modal", system, "Ошибка!", QMessageBox::Critical, QMessageBox::Ok, true, {"OK"}},
        {"question", question, "Селектор", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, false,
         {"Да", "Нет"}},
        {"ok-cancel", okCancel, "Рация", QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel, false,
         {"OK", "Отмена"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The box is built but not run, so its properties can be read without anyone answering it.
        auto mb = MakeMessageBox(c.req);
        EXPECT_EQ(mb->windowTitle(), c.title);
        EXPECT_EQ(mb->text(), QString::fromStdString(c.req.text));
        EXPECT_EQ(mb->icon(), c.icon);
        EXPECT_EQ(mb->standardButtons(), c.buttons);
        EXPECT_EQ(mb->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(mb->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop);
        QStringList captions;
        // Asking for the buttons in a fixed order makes the list independent of how the platform
        // arranges them. A button the box lacks gives null and is skipped, and the ampersand that
        // marks an access key is removed.
        for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            if (QAbstractButton* k = mb->button(b)) captions << k->text().remove(QLatin1Char('&'));
        EXPECT_EQ(captions, c.captions);
    }
}

TEST(QtDialogs, AnswerOfTheUser) {
    struct Case {
        BoxButtons buttons;
        QMessageBox::StandardButton click;
        bool result;
    };
    // Only OK and Yes give true; Cancel and No both give false.
    const Case cases[] = {
        {BoxButtons::Ok, QMessageBox::Ok, true},
        {BoxButtons::OkCancel, QMessageBox::Ok, true},
        {BoxButtons::OkCancel, QMessageBox::Cancel, false},
        {BoxButtons::YesNo, QMessageBox::Yes, true},
        {BoxButtons::YesNo, QMessageBox::No, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.click));
        BoxRequest req;
        req.text = "?";
        req.buttons = c.buttons;
        QtDialogs dialogs;
        bool clicked = false;
        // Show() blocks in its own event loop, so the click must be queued beforehand; the timer
        // fires once that loop is running.
        QTimer::singleShot(0, [&] {
            auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!mb) return;
            if (QAbstractButton* b = mb->button(c.click)) {
                clicked = true;
                b->click();
            } else {
                // Without the expected button the box is still closed, so that Show() returns and
                // the check of clicked reports the failure.
                mb->reject();
            }
        });
        EXPECT_EQ(dialogs.Show(req), c.result);
        // Guards against a result that is right by chance: a rejected box could also return false,
        // the value expected for Cancel and No.
        EXPECT_TRUE(clicked);
    }
}

// A dispatcher's message keeps the simulation running while it is open: the
// box's own timer drives the clock handler, which the clock timer that opened
// the box cannot do.  An error box pauses first and holds the steps; so does
// any other box.
TEST(QtDialogs, StepsRunUnderADispatcherMessageOnly) {
    // Three ways to open a box: a dispatcher's message, an error that pauses first, and a plain
    // request straight to the dialogs.
    enum Vid { Soobshenie, Oshibka, Prochee };
    struct Case {
        const char* what;
        Vid vid;
        bool steps;
    };
    const Case cases[] = {
        {"dispatcher's message", Soobshenie, true},
        {"error box after the pause", Oshibka, false},
        {"a box that does not keep the steps running", Prochee, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        railway::Sim sim;
        ASSERT_TRUE(railway::testing::LoadTestSection(sim));
        // The tick source stands still unless the step driver below moves it, so real time cannot
        // add simulated steps.
        railway::ManualTicks ticks{1000};
        sim.S.ticks = &ticks;
        QtDialogs dialogs;
        sim.S.dialogs = &dialogs;
        int calls = 0;
        int passes = 0;
        // Stands in for the clock handler's caller. Each call moves the ticks on by 100 before
        // running the handler, and the two counters tell being called apart from steps actually
        // run.
        dialogs.SetStepDriver([&] {
            ++calls;
            ticks.now += 100;
            passes += railway::Timer1Timer(sim);
        });
        railway::StartClock(sim);

        // Stays at -1 if no box was ever found, which differs from a box under which no step ran.
        int passesWhileOpen = -1;
        bool closed = false;
        // Queued before the box opens, because the calls below block until it closes. The 150 ms
        // give the box's own timer time to drive some steps.
        QTimer::singleShot(150, [&] {
            auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!mb) return;
            // Taken before the box is accepted, so only the steps made while it was open count.
            passesWhileOpen = passes;
            closed = true;
            mb->accept();
        });
        switch (c.vid) {
            case Soobshenie:
                railway::Soobsh_Disp(sim, "601-й прибыл в 7 мин.", 0, railway::kDialogInfo, railway::kZvukSoobsh);
                break;
            case Oshibka:
                railway::PauseAndShowError(sim, "Неверная длина поезда №601", "Error");
                break;
            case Prochee: {
                // The request does not ask for the steps to go on, so the driver must stay idle
                // although the clock is running.
                BoxRequest box;
                box.text = "?";
                box.systemModal = true;
                dialogs.Show(box);
                break;
            }
        }
        ASSERT_TRUE(closed);
        if (c.steps) {
            EXPECT_GT(passesWhileOpen, 0) << "no step ran while the box was open";
            EXPECT_TRUE(sim.Clock.Running);
        } else {
            // Stricter than counting steps: the driver must not be called at all, even for a call
            // that would run no step.
            EXPECT_EQ(calls, 0) << "the steps were driven under the box";
            EXPECT_EQ(passesWhileOpen, 0);
        }
        // Only the error box leaves the clock stopped. The plain box holds the steps while it is
        // open but does not pause the clock.
        EXPECT_EQ(sim.Clock.Running, c.vid != Oshibka);
        // Closed: the box's timer drives nothing any more.
        const int after = calls;
        // Runs the event loop for a while, so that a timer left running after the box closed would
        // show up as further calls.
        QTest::qWait(30);
        EXPECT_EQ(calls, after);
    }
}

// Calls `kazhdyi` in every pass of the simulation (the speed charts' scroll
// comes once a pass), so that a test can raise a box inside a step.
struct ShagGrafikov final : railway::ITrainGraphs {
    std::function<void()> kazhdyi;
    void SdvigGrafSkorost(int&) override {
        if (kazhdyi) kazhdyi();
    }
};

// The main window with its clock timer running, the console's boxes and
// real time moved on by hand: by 20 ms at every event of `vremya` while
// `idet` is set.
struct BoxesOverTheConsole {
    ShagGrafikov grafiki;  // first, so that it outlives the window and the simulation
    console_test::OknoPulta p;
    QtDialogs dialogs;
    QTimer vremya;
    bool idet = true;
    QElapsedTimer srok;
    BoxesOverTheConsole() {
        p.sim.S.dialogs = &dialogs;
        p.sim.S.graphs = &grafiki;
        srok.start();
        vremya.setInterval(1);
        vremya.setTimerType(Qt::PreciseTimer);
        QObject::connect(&vremya, &QTimer::timeout, [this] {
            if (idet) p.ticks.now += 20;
        });
    }
    // The window goes after these boxes: it is left the fixture's recorder.
    ~BoxesOverTheConsole() { p.sim.S.dialogs = &p.dialogs; }
    unsigned long long Prohodov() const { return p.sim.Clock.Prohodov; }
    // Past five seconds of the test's own time every box still open is
    // closed, so that a test whose boxes did not go their way ends.
    bool Prosrocheno() {
        if (srok.elapsed() < 5000) return false;
        if (auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) mb->reject();
        return true;
    }
    // Answers the box on top when its text is `text`.
    static bool Otvetit(const QString& text) {
        auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!mb || mb->text() != text) return false;
        mb->accept();
        return true;
    }
};

// A step run under a box that keeps the steps running raises a box that
// holds them (the plan's refusal of a queued train that finds no free
// number, the text conversions' bad-code box): while it is open no timer
// runs a step, neither the clock timer nor the timer of the box under it.
// Once it is answered the steps go on under the first box at real speed,
// making up nothing of the time held.
TEST(QtDialogs, AHoldingBoxHoldsTheStepsOverABoxThatRunsThem) {
    enum class Pervaya { IzShaga, OtDispetchera };  // the box under: raised by a step, or by the dispatcher
    enum class Kto { TaimerKorobki, TaimerChasov };  // whose step raises the holding box
    enum class Derzhit { NetNomera, NevernyiKod };
    struct Case {
        const char* what;
        Pervaya pervaya;
        Kto kto;
        Derzhit derzhit;
    };
    const Case cases[] = {
        {"message of a step, no free number", Pervaya::IzShaga, Kto::TaimerKorobki, Derzhit::NetNomera},
        {"message of a step, bad code", Pervaya::IzShaga, Kto::TaimerKorobki, Derzhit::NevernyiKod},
        {"dispatcher's refusal, box's step, no free number", Pervaya::OtDispetchera, Kto::TaimerKorobki,
         Derzhit::NetNomera},
        {"dispatcher's refusal, box's step, bad code", Pervaya::OtDispetchera, Kto::TaimerKorobki,
         Derzhit::NevernyiKod},
        {"dispatcher's refusal, clock's step, no free number", Pervaya::OtDispetchera, Kto::TaimerChasov,
         Derzhit::NetNomera},
        {"dispatcher's refusal, clock's step, bad code", Pervaya::OtDispetchera, Kto::TaimerChasov,
         Derzhit::NevernyiKod},
    };
    const QString kNetNomera = QStringLiteral("Формирование невозможно, т.к. нет свободного номера поезда");
    const QString kNevernyiKod = QStringLiteral("п/п ConvertVidSostav - неверный код 7");
    const QString kPervaya = QStringLiteral("Формирование невозможно, т.к. занят подход");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxesOverTheConsole b;
        ASSERT_TRUE(b.p.Ready());
        railway::Sim& sim = b.p.sim;
        // The odd freight numbers are 3993 to 3999, all four taken.
        railway::DataFile& d = sim.M.Data;
        d.Mas_Data[d.Start(railway::Block::Data_Num_Poezd) + 2] = 3993;
        d.Mas_Data[d.Start(railway::Block::Data_Num_Poezd) + 3] = 3999;
        for (int n : {3993, 3995, 3997, 3999})
            sim.M.Poezd.Add(std::make_unique<railway::TRec_Poezd>()).Nomer = static_cast<std::uint16_t>(n);

        // Until the holding box is raised, one timer alone takes the due
        // steps under the first box: the box's own, which moves real time on
        // itself, or the clock timer.
        bool podnyata = false;
        bool vShageKorobki = false;
        b.dialogs.SetStepDriver(
            [&] {
                if (!podnyata && c.kto == Kto::TaimerChasov) return;
                const bool bylo = vShageKorobki;
                vShageKorobki = true;
                if (!podnyata) b.p.ticks.now += 100;
                railway::Timer1Timer(sim);
                vShageKorobki = bylo;
            },
            [&] { railway::DropOwedSteps(sim); });

        bool pervayaOtkryta = false, pervayaZakryta = false;
        unsigned long long podPervoi = 0;
        bool vtorayaOtkryta = false, vtorayaZakryta = false, podnyalaKorobka = false;
        unsigned long long priOtkrytii = 0, priZakrytii = 0;
        std::uint32_t otkrytaV = 0, zakrytaV = 0;
        long shagovPodVtoroi = -1, shagovPosle = -1;
        auto otkrytPervuyu = [&] {
            pervayaOtkryta = true;
            podPervoi = b.Prohodov();
            b.idet = c.kto == Kto::TaimerChasov;
            railway::Otkaz_Dispetcheru(sim, kPervaya.toStdString());
            pervayaOtkryta = false;
            pervayaZakryta = true;
        };
        b.grafiki.kazhdyi = [&] {
            if (c.pervaya == Pervaya::IzShaga && !pervayaOtkryta && !pervayaZakryta) {
                otkrytPervuyu();
                return;
            }
            if (!pervayaOtkryta || podnyata || b.Prohodov() - podPervoi < 3) return;
            podnyata = true;
            podnyalaKorobka = vShageKorobki;
            b.idet = true;
            vtorayaOtkryta = true;
            otkrytaV = b.p.ticks.now;
            priOtkrytii = b.Prohodov();
            if (c.derzhit == Derzhit::NetNomera)
                railway::Dob_Poezd(sim, 0, 0, 0, 20, 1, 3, 0, nullptr);
            else
                railway::ConvertVidSostav(7, *sim.S.dialogs);
            vtorayaOtkryta = false;
            vtorayaZakryta = true;
            zakrytaV = b.p.ticks.now;
            priZakrytii = b.Prohodov();
        };
        // Two seconds after it appeared the holding box is answered; one
        // second later the box under it.
        bool otvetil = false;
        QTimer otvety;
        otvety.setInterval(1);
        QObject::connect(&otvety, &QTimer::timeout, [&] {
            if (b.Prosrocheno()) return;
            if (vtorayaOtkryta && shagovPodVtoroi < 0 && b.p.ticks.now - otkrytaV >= 2000) {
                shagovPodVtoroi = static_cast<long>(b.Prohodov() - priOtkrytii);
                otvetil = b.Otvetit(c.derzhit == Derzhit::NetNomera ? kNetNomera : kNevernyiKod);
            } else if (vtorayaZakryta && shagovPosle < 0 && b.p.ticks.now - zakrytaV >= 1000) {
                shagovPosle = static_cast<long>(b.Prohodov() - priZakrytii);
                b.Otvetit(kPervaya);
            }
        });
        b.vremya.start();
        otvety.start();
        if (c.pervaya == Pervaya::OtDispetchera) otkrytPervuyu();
        while (!pervayaZakryta && b.srok.elapsed() < 6000) QTest::qWait(5);
        otvety.stop();
        b.vremya.stop();
        ASSERT_TRUE(pervayaZakryta);
        ASSERT_TRUE(vtorayaZakryta);
        EXPECT_TRUE(otvetil) << "the holding box was not the one on top";
        EXPECT_EQ(podnyalaKorobka, c.kto == Kto::TaimerKorobki);
        EXPECT_EQ(shagovPodVtoroi, 0) << "steps ran while the holding box was open";
        // A second under the first box again: ten due steps at real speed,
        // the last of them perhaps not yet taken; none made up.
        EXPECT_GE(shagovPosle, 5) << "the steps did not go on under the first box";
        EXPECT_LE(shagovPosle, 11) << "the time held was made up";
        EXPECT_TRUE(sim.Clock.Running);
    }
}

// A box that would keep the steps running, opened over a box that holds
// them, runs none: the section stays held until the holding box (here the
// About box) is answered, and then goes on at real speed from that moment,
// making up nothing of the time held.
TEST(QtDialogs, NoStepsUnderAMessageOverAHoldingBox) {
    BoxesOverTheConsole b;
    ASSERT_TRUE(b.p.Ready());
    railway::Sim& sim = b.p.sim;
    DriveSimulation(b.dialogs, sim);
    const QString kSoobshenie = QStringLiteral("601-й прибыл в 7 мин.");
    enum Faza { DoSoobsheniya, PodSoobsheniem, PosleSoobsheniya, Gotovo };
    Faza faza = DoSoobsheniya;
    std::uint32_t s = 0;
    unsigned long long nachalo = 0;
    long podSoobsheniem = -1, podOknom = -1;
    bool soobshenieZakryto = false;
    QTimer otvety;
    otvety.setInterval(1);
    QObject::connect(&otvety, &QTimer::timeout, [&] {
        if (b.Prosrocheno()) return;
        auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!mb) return;
        switch (faza) {
            case DoSoobsheniya:
                if (b.p.ticks.now < 1500) return;
                // The message comes from a slot of its own, which its box holds.
                faza = PodSoobsheniem;
                QTimer::singleShot(0, [&] {
                    s = b.p.ticks.now;
                    nachalo = b.Prohodov();
                    railway::Soobsh_Disp(sim, kSoobshenie.toStdString(), 0, railway::kDialogInfo,
                                         railway::kZvukSoobsh);
                    soobshenieZakryto = true;
                });
                break;
            case PodSoobsheniem:
                if (s == 0 || b.p.ticks.now - s < 1000) return;
                podSoobsheniem = static_cast<long>(b.Prohodov() - nachalo);
                if (b.Otvetit(kSoobshenie)) faza = PosleSoobsheniya;
                break;
            case PosleSoobsheniya:
                if (!soobshenieZakryto || b.p.ticks.now - s < 2000) return;
                podOknom = static_cast<long>(b.Prohodov() - nachalo);
                mb->accept();  // the About box
                faza = Gotovo;
                break;
            case Gotovo:
                break;
        }
    });
    b.vremya.start();
    otvety.start();
    const unsigned long long doOkna = b.Prohodov();
    b.p.form->N18Click();
    otvety.stop();
    b.vremya.stop();
    ASSERT_EQ(faza, Gotovo);
    EXPECT_TRUE(soobshenieZakryto);
    EXPECT_EQ(b.Prohodov(), doOkna) << "steps ran under the About box";
    EXPECT_EQ(podSoobsheniem, 0) << "steps ran under the message over the About box";
    EXPECT_EQ(podOknom, 0);
    // A second after it, run by hand: ten steps at real speed, none of the
    // three seconds held made up.
    int shagov = 0;
    for (int ms = 0; ms < 1000; ++ms) {
        b.p.ticks.now += 1;
        shagov += railway::Timer1Timer(sim);
    }
    EXPECT_EQ(shagov, 10);
}

}  // namespace
}  // namespace console
