// What the duty-officer task dialog, the driver order dialog and the report
// window share: while one is active the main window's Esc, arrows, PgUp,
// Tab and grave accent do not act, a key-up in it frees the press latch,
// Esc closes it alone, and once it is hidden (closed, or hidden by its OK)
// Tab and the grave accent act again and a shown graph window has the
// focus: the executed graph before the normative one.
#include "console/console_controls.h"
#include "console/driver_order_dialog.h"
#include "console/main_window.h"
#include "console/okna.h"
#include "console/reports_window.h"
#include "console/task_dialog.h"
#include "console_fixture.h"

#include <QPushButton>
#include <QTest>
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

}  // namespace
