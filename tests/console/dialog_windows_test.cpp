// What the duty-officer task dialog, the driver order dialog and the report
// window share: while one is active the main window's Esc, arrows, PgUp,
// Tab and grave accent do not act, a key-up in it frees the press latch,
// Esc closes it alone, and once it is hidden (closed, or hidden by its OK)
// Tab and the grave accent act again and a shown graph window has the
// focus: the executed graph before the normative one.  A box takes the keys
// and, answered, gives them back to the window that had them; the task
// dialog closed by a message comes back as the dispatcher left it.
#include "console/console_controls.h"
#include "console/driver_order_dialog.h"
#include "console/main_window.h"
#include "console/joined_windows.h"
#include "console/qt_dialogs.h"
#include "console/reports_window.h"
#include "console/task_dialog.h"
#include "console_fixture.h"
#include "railway/stations/dispatcher.h"
#include "railway/step.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct Okna : console_test::OknoPulta {
    Okna() : OknoPulta(console_test::Uchastok::Vstroennyi) {
        zadan = std::make_unique<console::TForm_Zadan_DSP>(*form, sim, screen);
        mash = std::make_unique<console::TForm_Zadan_Mash>(sim);
        console::PodklyuchitZadanMash(*form, *mash);
        spravka = std::make_unique<console::TForm_Spravka>(screen);
        console::PodklyuchitSpravka(*form, sim, *spravka);
    }
    ~Okna() {
        spravka.reset();
        mash.reset();
        zadan.reset();
        form.reset();
    }
    bool Vkl(const char* name) const { return form->Pult->FindAction(QString::fromLatin1(name))->enabled; }
    std::unique_ptr<console::TForm_Zadan_DSP> zadan;
    std::unique_ptr<console::TForm_Zadan_Mash> mash;
    std::unique_ptr<console::TForm_Spravka> spravka;
};

TEST(DialogWindows, WhileActiveAndOnceHidden) {
    enum class Kak { Esc, Ok };
    struct Case {
        const char* name;
        std::function<QWidget*(Okna&)> open;  // shows the window, returns it
        Kak kak;
        bool gdpOnly;  // only the normative graph shown
    };
    const Case cases[] = {
        {"task dialog, Esc", [](Okna& o) { o.zadan->Otkrit(3); return o.zadan.get(); }, Kak::Esc, false},
        {"task dialog, OK", [](Okna& o) { o.zadan->Otkrit(3); return o.zadan.get(); }, Kak::Ok, true},
        {"driver order, Esc", [](Okna& o) { o.mash->Pokazat(2); return o.mash.get(); }, Kak::Esc, true},
        {"driver order, OK",
         [](Okna& o) {
             // A shunting engine at station 2: the order that OK only hides.
             auto r = std::make_unique<railway::TRec_Poezd>();
             r->Vid = 5;
             r->Polog = 9041250;
             o.sim.M.Poezd.Add(std::move(r));
             o.mash->Pokazat(2);
             return o.mash.get();
         },
         Kak::Ok, false},
        {"report, Esc", [](Okna& o) { o.form->N19->trigger(); return o.spravka.get(); }, Kak::Esc, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Okna o;
        ASSERT_TRUE(o.Ready());
        QWidget gid, gdp;
        o.form->Pult->Form_GID = &gid;
        o.form->Pult->Form_GDP = &gdp;
        if (!c.gdpOnly) gid.show();
        gdp.show();
        QWidget* w = c.open(o);
        ASSERT_TRUE(w->isVisible());
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        for (const char* off : {"ActionEsc", "ActionUp", "ActionDown", "ActionLeft", "ActionRight", "ActionPgUp",
                                "ActionTab", "ActionTilda"})
            EXPECT_FALSE(o.Vkl(off)) << off;
        for (const char* on : {"Action17", "ActionSlash", "ActionP", "ActionPlus"}) EXPECT_TRUE(o.Vkl(on)) << on;

        o.form->Knopka_Najata = 1;
        QTest::keyRelease(w, Qt::Key_A);
        EXPECT_EQ(o.form->Knopka_Najata, 0);

        if (c.kak == Kak::Esc) {
            QTest::keyClick(w, Qt::Key_Escape);
        } else if (w == o.zadan.get()) {
            o.zadan->ButtonOk->click();
        } else {
            ASSERT_TRUE(o.mash->Button_OK->isEnabled());
            o.mash->Button_OK->click();
        }
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(o.form->isVisible());
        EXPECT_TRUE(o.Vkl("ActionTab"));
        EXPECT_TRUE(o.Vkl("ActionTilda"));
        QWidget* grafik = c.gdpOnly ? &gdp : &gid;
        EXPECT_TRUE(QTest::qWaitForWindowActive(grafik));
    }
}

// A box shown as the program shows it, answered as a user answers it: the
// Return key goes to the window that has the keys.  `under` runs while the
// box is open (a nested box, say).  False when the box did not have the keys;
// it is then closed after a while, so that the test goes on.
bool BoxAnsweredByReturn(const QString& text, const std::function<void()>& under = {}) {
    bool answered = false;
    QTimer::singleShot(20, qApp, [&] {
        if (under) under();
        QTest::qWait(20);
        QWidget* w = QApplication::activeWindow();
        if (auto* mb = qobject_cast<QMessageBox*>(w); mb && mb->text() == text) {
            answered = true;
            QTest::keyClick(mb, Qt::Key_Return);
            return;
        }
        // Not with the keys: closed from outside after a while.
        QTimer::singleShot(200, qApp, [text] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* mb = qobject_cast<QMessageBox*>(t); mb && mb->isVisible() && mb->text() == text) mb->reject();
        });
    });
    console::QtDialogs dialogs;
    railway::BoxRequest box;
    box.text = text.toStdString();
    box.caption = "Селектор";
    box.systemModal = true;
    dialogs.Show(box);
    return answered;
}

// Once a box is answered the keys go back to the window that had them: the
// report, a dialog, a graph window or the main window; Esc then closes the
// report alone.  A window hidden while the box was open (the driver order
// dialog that its OK hides before the refusal) leaves them to the main
// window.
TEST(BoxKeys, BackToTheWindowThatHadThem) {
    struct Case {
        const char* name;
        std::function<QWidget*(Okna&)> open;  // shows the window, returns it
        bool hideUnder = false;               // hidden while the box is open
    };
    const Case cases[] = {
        {"report", [](Okna& o) { o.form->N20->trigger(); return o.spravka.get(); }},
        {"driver order dialog", [](Okna& o) { o.mash->Pokazat(2); return o.mash.get(); }},
        {"task dialog", [](Okna& o) { o.zadan->Otkrit(3); return o.zadan.get(); }},
        {"main window", [](Okna& o) { return o.form.get(); }},
        {"driver order dialog hidden by its OK", [](Okna& o) { o.mash->Pokazat(2); return o.mash.get(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Okna o;
        ASSERT_TRUE(o.Ready());
        QWidget* w = c.open(o);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_TRUE(BoxAnsweredByReturn(QStringLiteral("2002-й прибыл в 5 мин."), [&] {
            if (c.hideUnder) w->hide();
        }));
        QWidget* back = c.hideUnder ? o.form.get() : w;
        EXPECT_TRUE(QTest::qWaitForWindowActive(back));
        ASSERT_EQ(QApplication::activeWindow(), back);
        if (w == o.spravka.get()) {
            QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
            EXPECT_FALSE(o.spravka->isVisible());
            EXPECT_TRUE(o.form->isVisible()) << "the Esc meant for the report ended the program";
        }
    }
}

// A box takes the keys, also a box under a nested one once that is
// answered, and a box that comes at once after another.
TEST(BoxKeys, EveryBoxTakesTheKeys) {
    Okna o;
    ASSERT_TRUE(o.Ready());
    o.form->N20->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(o.spravka.get()));
    bool nested = false;
    EXPECT_TRUE(BoxAnsweredByReturn(QStringLiteral("Отправить 2001-й?"),
                                    [&] { nested = BoxAnsweredByReturn(QStringLiteral("2002-й прибыл в 5 мин.")); }));
    EXPECT_TRUE(nested);
    EXPECT_TRUE(BoxAnsweredByReturn(QStringLiteral("2003-й прибыл в 6 мин.")));
    EXPECT_TRUE(BoxAnsweredByReturn(QStringLiteral("2005-й прибыл в 7 мин.")));
    EXPECT_TRUE(QTest::qWaitForWindowActive(o.spravka.get()));
}

// Shift+F2 while the driver order dialog is open for station 2 brings it
// forward with the keys.
TEST(BoxKeys, ShiftF2BringsTheOpenDriverOrderDialogForward) {
    Okna o;
    ASSERT_TRUE(o.Ready());
    o.mash->Pokazat(2);
    ASSERT_TRUE(QTest::qWaitForWindowActive(o.mash.get()));
    o.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(o.form.get()));
    QTest::keyClick(o.form.get(), Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_TRUE(o.mash->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(o.mash.get()));
    EXPECT_EQ(QApplication::activeWindow(), o.mash.get());
}

// What the task dialog shows the dispatcher's choice as.
struct Vibor {
    int tag;
    QString title, operaciya, put;
    bool noyabrsk;
    std::vector<bool> enabled;  // every radio button, in one order
    bool operator==(const Vibor&) const = default;
};
Vibor VTaskDialog(const console::TForm_Zadan_DSP& d) {
    Vibor v{d.Tag, d.windowTitle(), {}, {}, d.RadioButtonStorNoyab->isChecked(), {}};
    for (QRadioButton* r : d.findChildren<QRadioButton*>()) {
        if (r->isChecked() && r->parentWidget() == d.Panel2) v.operaciya = r->text();
        if (r->isChecked() && r->parentWidget() == d.Panel1) v.put = r->text();
        v.enabled.push_back(r->isEnabled());
    }
    return v;
}

// A message that comes while the dispatcher fills the task dialog in closes
// it, and once the box is answered it is back as he left it: station,
// operation, direction and track.  Chosen by clicks, as he would.
TEST(TaskDialogBack, AfterTheMessageAsTheDispatcherLeftIt) {
    struct Case {
        const char* name;
        int station;
        std::vector<const char*> clicks;  // radio buttons by caption, in order
    };
    const Case cases[] = {
        {"Мегион, odd reception on track 2", 3, {"Принять нечетный на", "2"}},
        {"Ульт-Ягун, even departure towards Ноябрьск from track 7", 7,
         {"Отправить четный с", "на(с) Ноябрьск(а)", "7"}},
        {"Ульт-Ягун, Ноябрьск chosen, then an even reception on track 6", 7,
         {"Напроход нечетный по", "на(с) Ноябрьск(а)", "Принять четный на", "6"}},
        {"Сургут, odd reception on track 9A", 12, {"Принять нечетный на", "9A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Okna o;
        ASSERT_TRUE(o.Ready());
        o.zadan->Otkrit(c.station);
        ASSERT_TRUE(QTest::qWaitForWindowActive(o.zadan.get()));
        for (const char* k : c.clicks) {
            QRadioButton* r = nullptr;
            for (QRadioButton* b : o.zadan->findChildren<QRadioButton*>())
                if (b->text() == QString::fromUtf8(k)) r = b;
            ASSERT_NE(r, nullptr) << k;
            ASSERT_TRUE(r->isEnabled()) << k;
            QTest::mouseClick(r, Qt::LeftButton, Qt::NoModifier, QPoint(4, r->height() / 2));
        }
        const Vibor bylo = VTaskDialog(*o.zadan);
        const int put = o.zadan->Vspom1();
        railway::Soobsh_Disp(o.sim, "2002-й прибыл в 5 мин.", 0, railway::kDialogInfo, railway::kZvukSoobsh);
        EXPECT_TRUE(o.zadan->isVisible());
        EXPECT_TRUE(VTaskDialog(*o.zadan) == bylo);
        EXPECT_EQ(o.zadan->Vspom1(), put);
        EXPECT_TRUE(QTest::qWaitForWindowActive(o.zadan.get()));
        QTest::qWait(20);
        EXPECT_EQ(QApplication::activeWindow(), o.zadan.get()) << "the keys went on elsewhere";
    }
}

// Under a box still open (a nested message) the dialog waits for that one
// to be answered.  It does not come back when the dispatcher has turned to
// the driver order dialog meanwhile, when it was not open at the message
// (its own OK hides it before the messages of the checks), or after a
// message that shows no box.
TEST(TaskDialogBack, WhenItWaitsAndWhenItStaysClosed) {
    {
        SCOPED_TRACE("a box still open");
        Okna o;
        ASSERT_TRUE(o.Ready());
        o.zadan->Otkrit(5);
        o.zadan->RadioButtonOtprNCh->click();
        bool skrit = false;
        BoxAnsweredByReturn(QStringLiteral("Отправить 2001-й?"), [&] {
            railway::Soobsh_Disp(o.sim, "2002-й прибыл в 5 мин.", 0, railway::kDialogInfo, railway::kZvukSoobsh);
            skrit = !o.zadan->isVisible();
        });
        EXPECT_TRUE(skrit) << "the dialog came back over the open box";
        EXPECT_TRUE(QTest::qWaitForWindowExposed(o.zadan.get()));
        EXPECT_TRUE(o.zadan->RadioButtonOtprNCh->isChecked());
    }
    {
        SCOPED_TRACE("the driver order dialog shown meanwhile");
        Okna o;
        ASSERT_TRUE(o.Ready());
        o.zadan->Otkrit(5);
        BoxAnsweredByReturn(QStringLiteral("Отправить 2001-й?"), [&] {
            railway::Soobsh_Disp(o.sim, "2002-й прибыл в 5 мин.", 0, railway::kDialogInfo, railway::kZvukSoobsh);
            o.mash->Pokazat(2);
        });
        QTest::qWait(50);
        EXPECT_FALSE(o.zadan->isVisible());
        EXPECT_TRUE(o.mash->isVisible());
    }
    {
        SCOPED_TRACE("handed in by OK");
        Okna o;
        ASSERT_TRUE(o.Ready());
        o.zadan->Otkrit(3);
        o.zadan->ButtonOk->click();  // a reception on track I: refused with a message
        EXPECT_FALSE(o.dialogs.shown.empty());
        QTest::qWait(50);
        EXPECT_FALSE(o.zadan->isVisible());
    }
    {
        SCOPED_TRACE("a message without a box");
        Okna o;
        ASSERT_TRUE(o.Ready());
        o.zadan->Otkrit(3);
        railway::Soobsh_Disp(o.sim, "", 0, 3, 0);
        QTest::qWait(50);
        EXPECT_FALSE(o.zadan->isVisible());
    }
}

}  // namespace
