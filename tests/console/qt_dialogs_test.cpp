// The message boxes of the console: how each kind of request is shown, and
// which answers count as OK/Yes.
#include "console/qt_dialogs.h"

#include "railway/dispatcher.h"
#include "railway/messages.h"
#include "railway/step.h"
#include "railway/test_section.h"

#include <QAbstractButton>
#include <QApplication>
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

}  // namespace
}  // namespace console
