// The formation menu on the built-in section: each of its 21 commands forms
// one train with its fixed row, at Сургут with the destination chosen in
// the destination dialog; a dialog closed without OK forms nothing.
#include "console/formation_menu.h"
#include "console/main_window.h"
#include "console_fixture.h"
#include "railway/scheme/bmp4.h"
#include "railway/load.h"
#include "railway/section/lookups.h"
#include "railway/step.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

namespace {

using console::TForm_Stanz_Nazn;

struct Pult : console_test::OknoPulta {
    Pult() : OknoPulta(console_test::Uchastok::Vstroennyi, console::WindowSettings{.CheckBox_Ne_skrivat_menu = false}) {
        nazn = std::make_unique<TForm_Stanz_Nazn>();
        formir = std::make_unique<console::FormirovanieKonsoli>(*form, *nazn);
        sim.Formirovanie = formir.get();
        railway::UstVremya(sim.Clock, 12, 0, 0, 0);
    }
    QAction* Komanda(const char* name) const { return form->findChild<QAction*>(QString::fromLatin1(name)); }
    // Runs `v_dialoge` once the destination dialog is open.
    void VDialoge(std::function<void(TForm_Stanz_Nazn&)> v_dialoge) {
        QTimer::singleShot(0, nazn.get(), [this, v_dialoge] {
            ASSERT_TRUE(nazn->isVisible());
            v_dialoge(*nazn);
        });
    }
    std::unique_ptr<TForm_Stanz_Nazn> nazn;
    std::unique_ptr<console::FormirovanieKonsoli> formir;
};

// The menu: three submenus of seven commands with their captions.
TEST(FormationMenu, ThreeSubmenusOfSevenCommands) {
    Pult p;
    ASSERT_TRUE(p.loaded);
    EXPECT_EQ(p.form->MenuFormir->title(), QStringLiteral("Сформировать..."));
    const QList<QAction*> sub = p.form->MenuFormir->actions();
    ASSERT_EQ(sub.size(), 3);
    EXPECT_EQ(sub[0]->text(), QStringLiteral("по Нижневартовску-I..."));
    EXPECT_EQ(sub[1]->text(), QStringLiteral("по Ингуягуну..."));
    EXPECT_EQ(sub[2]->text(), QStringLiteral("по Сургуту..."));
    for (int m = 0; m < 3; ++m) {
        const QList<QAction*> cmds = sub[m]->menu()->actions();
        ASSERT_EQ(cmds.size(), 7);
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(cmds[k]->objectName(), QStringLiteral("N%1%2").arg(m + 1).arg(k + 1));
    }
    EXPECT_EQ(p.Komanda("N36")->text(), QStringLiteral("груженую вертушку из платформ с щебнем"));
    EXPECT_EQ(p.Komanda("N27")->text(), QStringLiteral("порожнюю вертушку из полувагонов"));
}

// Every command on a fresh section forms its train: kind, direction,
// consist, origin and destination of its row (at Сургут the station chosen
// in the dialog), on its station's entry section; nothing else is asked.
TEST(FormationMenu, EachCommandFormsItsTrain) {
    struct Ryad {
        const char* name;
        int stanz, vid, napr, sostav, st_otpr, st_nazn;  // st_nazn 0: chosen in the dialog
    };
    const Ryad ryady[] = {
        {"N11", 1, 4, 1, 3, 1, 12},   {"N12", 1, 1, 1, 0, 1, 19},   {"N13", 1, 1, 1, 1, 1, 19},
        {"N14", 1, 1, 1, 4, 1, 19},   {"N15", 1, 1, 1, 7, 1, 19},   {"N16", 1, 1, 1, 8, 1, 19},
        {"N17", 1, 1, 1, 9, 1, 19},   {"N21", 13, 4, 1, 3, 14, 12}, {"N22", 13, 1, 1, 0, 14, 19},
        {"N23", 13, 1, 1, 1, 14, 19}, {"N24", 13, 1, 1, 4, 14, 19}, {"N25", 13, 1, 1, 7, 14, 19},
        {"N26", 13, 1, 1, 8, 14, 19}, {"N27", 13, 1, 1, 9, 14, 19}, {"N31", 12, 4, 0, 3, 12, 0},
        {"N32", 12, 1, 0, 0, 19, 0},  {"N33", 12, 1, 0, 1, 19, 0},  {"N34", 12, 1, 0, 4, 19, 0},
        {"N35", 12, 1, 0, 7, 19, 0},  {"N36", 12, 1, 0, 5, 19, 0},  {"N37", 12, 1, 0, 6, 19, 0},
    };
    const int vibor[] = {14, 15, 17, 18, 1, 14, 15};  // destinations chosen for N31..N37
    for (std::size_t r = 0; r < std::size(ryady); ++r) {
        const Ryad& c = ryady[r];
        SCOPED_TRACE(c.name);
        Pult p;
        ASSERT_TRUE(p.loaded);
        int nazn = c.st_nazn;
        bool sprosil = false;
        if (c.stanz == 12) {
            nazn = vibor[r - 14];
            p.VDialoge([&](TForm_Stanz_Nazn& d) {
                sprosil = true;
                for (int i = 0; i < 8; ++i)
                    if (TForm_Stanz_Nazn::TagKnopki(i) == nazn) d.RadioButton[static_cast<std::size_t>(i)]->setChecked(true);
                d.Button1->click();
            });
        }
        const std::size_t do_ = p.sim.M.Poezd.Count();
        p.Komanda(c.name)->trigger();
        EXPECT_EQ(sprosil, c.stanz == 12);
        ASSERT_EQ(p.sim.M.Poezd.Count(), do_ + 1);
        const railway::TRec_Poezd& t = p.sim.M.Poezd.GetItem(static_cast<long long>(do_));
        EXPECT_EQ(t.Vid, c.vid);
        EXPECT_EQ(t.Napr, c.napr);
        EXPECT_EQ(t.Tip, c.sostav);
        EXPECT_EQ(t.St_Otpr, c.st_otpr);
        EXPECT_EQ(t.St_Nazn, nazn);
        EXPECT_NE(t.Nomer, 0);
        switch (c.stanz) {
        case 1: EXPECT_TRUE(t.Sekz_Gol == 15 || t.Sekz_Gol == 19) << t.Sekz_Gol; break;
        case 13: EXPECT_TRUE(t.Sekz_Gol == 321 || t.Sekz_Gol == 322) << t.Sekz_Gol; break;
        default: EXPECT_EQ(t.Sekz_Gol, c.st_otpr == 12 ? 311 : 312); break;
        }
        // No refusal; the formations at Ингуягун are announced.
        for (const railway::BoxRequest& b : p.dialogs.shown) EXPECT_NE(b.caption, "Ошибка!") << b.text;
    }
}

// At Сургут: the menu bar folds away and the steps wait while the dialog is
// open; its close box forms nothing; the dialog keeps the last choice, and
// its three disabled stations cannot be chosen.
TEST(FormationMenu, DestinationDialogAtSurgut) {
    Pult p;
    ASSERT_TRUE(p.loaded);
    p.form->Image_mnemMouseMove(Qt::NoModifier, 50, 5);
    ASSERT_TRUE(p.form->MenuShown());
    p.form->Timer1.start();
    bool pokaz = true, taimer = true;
    int tag_v_dialoge = -1;
    QString zagolovok;
    p.VDialoge([&](TForm_Stanz_Nazn& d) {
        pokaz = p.form->MenuShown();
        taimer = p.form->Timer1.isActive();
        tag_v_dialoge = d.Tag;
        zagolovok = d.windowTitle();
        EXPECT_TRUE(d.RadioButton[0]->isChecked());
        EXPECT_EQ(d.RadioButton[0]->text(), QStringLiteral("Нижневартовск-I"));
        for (int i : {1, 2, 3}) EXPECT_FALSE(d.RadioButton[static_cast<std::size_t>(i)]->isEnabled());
        for (int i : {0, 4, 5, 6, 7}) EXPECT_TRUE(d.RadioButton[static_cast<std::size_t>(i)]->isEnabled());
        EXPECT_EQ(d.Button1->text(), QStringLiteral("ОК"));
        d.RadioButton[6]->setChecked(true);  // Коротчаево, then closed by its close box
        d.reject();
    });
    const std::size_t do_ = p.sim.M.Poezd.Count();
    p.Komanda("N32")->trigger();
    EXPECT_EQ(zagolovok, QStringLiteral("Станция назначения"));
    EXPECT_EQ(tag_v_dialoge, 0);
    EXPECT_FALSE(pokaz);
    EXPECT_FALSE(taimer);
    EXPECT_TRUE(p.form->Timer1.isActive());
    EXPECT_EQ(p.sim.M.Poezd.Count(), do_);
    EXPECT_EQ(p.nazn->Tag, 0);
    EXPECT_TRUE(p.dialogs.shown.empty());

    // Chosen and confirmed: Пурпе; shown again, Пурпе is still checked (the
    // approach is taken now, so the dialog is shown by itself).
    p.VDialoge([&](TForm_Stanz_Nazn& d) {
        d.RadioButton[5]->setChecked(true);
        d.Button1->click();
    });
    p.Komanda("N33")->trigger();
    ASSERT_EQ(p.sim.M.Poezd.Count(), do_ + 1);
    EXPECT_EQ(p.sim.M.Poezd.GetItem(static_cast<long long>(do_)).St_Nazn, 15);
    bool purpe = false;
    p.VDialoge([&](TForm_Stanz_Nazn& d) {
        purpe = d.RadioButton[5]->isChecked();
        p.ticks.now += 5000;  // the dispatcher takes five seconds to choose
        d.reject();
    });
    EXPECT_EQ(p.formir->Stanz_Nazn(p.sim), 0);
    EXPECT_TRUE(purpe);

    // The steps go on from the dialog's close at their pace, making up none
    // of the five seconds: in the next second, driven every 10 ms, ten steps.
    ASSERT_TRUE(p.form->Timer1.isActive());
    int shagov = 0;
    for (int i = 0; i < 100; ++i) {
        p.ticks.now += 10;
        if (railway::Timer1Timer(p.sim) > 0) ++shagov;
    }
    EXPECT_EQ(shagov, 10) << "the time the dialog was open was made up";
}

}  // namespace
