// The driver order dialog on the built-in section: opened by Shift with the
// F-key of a station without the task dialog, its train list with the
// numbers padded to the width of "0000" and in number order, the order
// given through it, a station change while it is open, the shunting choice,
// and a train that leaves the line while the dialog is open.
#include "console/console_controls.h"
#include "console/driver_order_dialog.h"
#include "console/main_window.h"
#include "console/joined_windows.h"
#include "console_fixture.h"
#include "railway/scheme/bmp4.h"
#include "railway/load.h"
#include "railway/step.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using console::TForm_Zadan_Mash;

constexpr std::int32_t kSeredina2 = 9041250;  // between the stopping marks of station 2, dm
constexpr std::int32_t kPered2 = 9037500;     // an odd train before station 2's odd mark

struct Pult : console_test::OknoPulta {
    explicit Pult(bool knopki = true)
        : OknoPulta(console_test::Uchastok::Vstroennyi, console::WindowSettings{.CheckBox_Pokaz_Knopki = knopki}) {
        dlg = std::make_unique<TForm_Zadan_Mash>(sim);
        console::PodklyuchitZadanMash(*form, *dlg);
        railway::UstVremya(sim.Clock, 7, 5, 0, 0);
    }
    railway::TRec_Poezd& Poezd(int vid, int nomer, std::int32_t polog, int napr = 1) {
        auto r = std::make_unique<railway::TRec_Poezd>();
        r->Vid = static_cast<std::uint8_t>(vid);
        r->Nomer = static_cast<std::uint16_t>(nomer);
        r->Napr = static_cast<std::uint8_t>(napr);
        r->Polog = polog;
        r->St_Nazn = napr == 1 ? 12 : 1;
        r->Treb_Stoyanka = 60;
        return sim.M.Poezd.Add(std::move(r));
    }
    QStringList Spisok() const {
        QStringList l;
        for (int i = 0; i < dlg->ListBox_Poezd->count(); ++i) l << dlg->ListBox_Poezd->item(i)->text();
        return l;
    }
    std::unique_ptr<TForm_Zadan_Mash> dlg;
};

// Shift+F2 opens the dialog for station 2, with the buttons shown and
// hidden; the trains near it in number order, each padded in front to the
// width of "0000"; the second line chosen orders train 222.
TEST(DriverOrderDialog, ShiftF2ListsTheTrainsAndOrdersTheChosenOne) {
    for (bool knopki : {true, false}) {
        SCOPED_TRACE(knopki);
        Pult p(knopki);
        ASSERT_TRUE(p.loaded);
        ASSERT_TRUE(p.active);
        p.Poezd(2, 4444, kPered2);
        p.Poezd(2, 11, kPered2);
        p.Poezd(2, 222, kPered2);
        p.Poezd(2, 601, kSeredina2 + 60000);  // too far
        QTest::keyClick(p.form.get(), Qt::Key_F2, Qt::ShiftModifier);
        ASSERT_TRUE(p.dlg->isVisible());
        EXPECT_EQ(p.dlg->Tag, 2);
        EXPECT_EQ(p.dlg->windowTitle(), QStringLiteral("Команда машинисту (составителю)"));
        const QStringList l = p.Spisok();
        ASSERT_EQ(l.size(), 3);
        const QFontMetrics fm(p.dlg->font());
        const int shir = fm.horizontalAdvance(QStringLiteral("0000"));
        const char* const nomera[] = {"11", "222", "4444"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(l[i].trimmed(), QString::fromLatin1(nomera[i]));
            EXPECT_GE(fm.horizontalAdvance(l[i]), shir);
            if (l[i].startsWith(QLatin1Char(' '))) {
                EXPECT_LT(fm.horizontalAdvance(l[i].mid(1)), shir);
            }
        }
        QStringList sorted = l;
        sorted.sort();
        EXPECT_EQ(sorted, l);  // the list box's text order is the number order
        EXPECT_TRUE(p.dlg->RadioButton_Poezd->isChecked());
        EXPECT_FALSE(p.dlg->RadioButton_Man->isEnabled());
        EXPECT_TRUE(p.dlg->Panel_Poezd->isVisible());
        EXPECT_EQ(p.dlg->ComboBox_Stanz->currentIndex(), -1);
        EXPECT_EQ(p.dlg->ComboBox_Stanz->itemText(2), QStringLiteral("Мегион"));  // station 3, after "на"
        EXPECT_TRUE(p.dlg->Button_OK->isEnabled());

        p.dlg->ListBox_Poezd->setCurrentRow(1);
        p.dlg->ComboBox_Stanz->setCurrentIndex(2);
        p.dlg->Button_OK->click();
        EXPECT_FALSE(p.dlg->isVisible());
        ASSERT_EQ(p.dialogs.shown.size(), 5u);
        EXPECT_EQ(p.dialogs.shown[0].text, "Машинист поезда №222!");
        EXPECT_EQ(p.sim.M.Poezd.GetItem(2).St_Ostanovki, 3);
        EXPECT_EQ(p.sim.Nom_Prikaza, 1);
    }
}

// A station button pressed while the dialog is open for another station
// lists that station's trains; F4 has no Shift binding, a right click on
// the station does the same.
TEST(DriverOrderDialog, AnotherStationWhileOpenListsItsTrains) {
    Pult p;
    ASSERT_TRUE(p.loaded);
    p.Poezd(2, 601, kPered2);
    p.Poezd(2, 603, 8611500 + 100);  // near station 4 (Урьевский)
    QTest::keyClick(p.form.get(), Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_EQ(p.Spisok().size(), 1);
    EXPECT_EQ(p.Spisok()[0].trimmed(), QStringLiteral("601"));
    p.form->Pult->RoutedPress(28 - 8, false, Qt::ShiftModifier);  // Урьевский with Shift
    EXPECT_EQ(p.dlg->Tag, 4);
    ASSERT_EQ(p.Spisok().size(), 1);
    EXPECT_EQ(p.Spisok()[0].trimmed(), QStringLiteral("603"));
    p.dlg->ComboBox_Stanz->setCurrentIndex(4);
    p.dlg->Button_OK->click();
    EXPECT_EQ(p.sim.M.Poezd.GetItem(1).St_Ostanovki, 5);
    EXPECT_EQ(p.sim.M.Poezd.GetItem(0).St_Ostanovki, 0);
}

// The built-in timetable's own technical stop: 614 at 12:15 before
// Почекуйка, where its thread stops from 12:19 to 12:21, with no stop
// required in its record.  Shift with Почекуйка's button lists it; the stop
// moved to Сурмятин is ordered, one moved to Ульт-Ягун is refused over the
// stop the thread makes at Вач - Ягун.
TEST(DriverOrderDialog, ATechnicalStopOfTheTimetableMoved) {
    struct Case {
        int vibor;           // the station chosen
        const char* otkaz;   // nullptr: the order is given
    };
    const Case cases[] = {
        {9, nullptr},
        {7, "Неверно выбрана станция для переноса тех. стоянки,\rт.к. есть графиковая стоянка по Вач - Ягуну"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vibor);
        Pult p;
        ASSERT_TRUE(p.loaded);
        railway::UstVremya(p.sim.Clock, 12, 15, 0, 0);
        railway::TRec_Poezd& t = p.Poezd(2, 614, 7180000, 0);
        t.Treb_Stoyanka = 0;
        p.form->Pult->RoutedPress(16 + 10, false, Qt::ShiftModifier);  // Почекуйка with Shift
        ASSERT_TRUE(p.dlg->isVisible());
        EXPECT_EQ(p.dlg->Tag, 10);
        ASSERT_EQ(p.Spisok().size(), 1);
        EXPECT_EQ(p.Spisok()[0].trimmed(), QStringLiteral("614"));
        p.dlg->ComboBox_Stanz->setCurrentIndex(c.vibor - 1);
        p.dlg->Button_OK->click();
        ASSERT_FALSE(p.dialogs.shown.empty());
        if (c.otkaz) {
            ASSERT_EQ(p.dialogs.shown.size(), 1u);
            EXPECT_EQ(p.dialogs.shown[0].text, c.otkaz);
            EXPECT_EQ(t.St_Ostanovki, 0);
            EXPECT_EQ(p.sim.Nom_Prikaza, 0);
        } else {
            EXPECT_EQ(p.dialogs.shown.size(), 5u);
            EXPECT_EQ(p.dialogs.shown[0].text, "Машинист поезда №614!");
            EXPECT_NE(p.dialogs.shown[2].text.find("Технологическая стоянка по Почекуйке отменяется. Переносится на "
                                                   "Сурмятин."),
                      std::string::npos);
            EXPECT_EQ(t.St_Ostanovki, 9);
            EXPECT_EQ(p.sim.Nom_Prikaza, 1);
        }
    }
}

// With only shunting engines near, the shunting choice is checked and its
// panel shown, and OK does nothing; with nothing near, OK is disabled.
TEST(DriverOrderDialog, ShuntingEnginesOnlyAndNothingNear) {
    Pult p;
    ASSERT_TRUE(p.loaded);
    p.Poezd(5, 8001, kSeredina2);
    p.dlg->Pokazat(2);
    EXPECT_TRUE(p.dlg->RadioButton_Man->isChecked());
    EXPECT_FALSE(p.dlg->RadioButton_Poezd->isEnabled());
    EXPECT_TRUE(p.dlg->Panel_Man->isVisible());
    EXPECT_FALSE(p.dlg->Panel_Poezd->isVisible());
    EXPECT_EQ(p.dlg->ListBox_Man->count(), 1);
    EXPECT_TRUE(p.dlg->Button_OK->isEnabled());
    p.dlg->Button_OK->click();
    EXPECT_FALSE(p.dlg->isVisible());
    EXPECT_TRUE(p.dialogs.shown.empty());

    p.dlg->Pokazat(6);
    EXPECT_EQ(p.dlg->ListBox_Poezd->count(), 0);
    EXPECT_FALSE(p.dlg->Button_OK->isEnabled());
    EXPECT_FALSE(p.dlg->Panel_Man->isVisible());
    EXPECT_FALSE(p.dlg->Panel_Poezd->isVisible());
}

// The listed train leaves the line, or is turned round into another train
// in its record, while the dialog stays open: OK refuses instead of writing
// into the freed record or ordering the other train.
TEST(DriverOrderDialog, TrainLeftWhileTheDialogWasOpen) {
    for (const bool drugoi : {false, true}) {
        SCOPED_TRACE(drugoi ? "turned round into 602" : "left the line");
        Pult p;
        ASSERT_TRUE(p.loaded);
        p.Poezd(2, 601, kPered2);
        p.dlg->Pokazat(2);
        ASSERT_EQ(p.Spisok().size(), 1);
        if (drugoi)
            p.sim.M.Poezd.GetItem(0).Nomer = 602;
        else
            p.sim.M.Poezd.Delete(0);
        p.dlg->ComboBox_Stanz->setCurrentIndex(2);
        p.dlg->Button_OK->click();
        ASSERT_EQ(p.dialogs.shown.size(), 1u);
        EXPECT_EQ(p.dialogs.shown[0].text, "Поезда №601 больше нет на участке.");
        EXPECT_EQ(p.sim.Nom_Prikaza, 0);
        if (drugoi) {
            EXPECT_EQ(p.sim.M.Poezd.GetItem(0).St_Ostanovki, 0);
        }
    }
}

// Active, the dialog takes Esc, Tab and the grave-accent key from the main
// window; Esc closes it and gives them back.
TEST(DriverOrderDialog, BindingsWhileActive) {
    Pult p;
    ASSERT_TRUE(p.loaded);
    p.dlg->Pokazat(2);
    p.dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.dlg.get()));
    EXPECT_FALSE(p.form->Pult->FindAction(QStringLiteral("ActionTab"))->enabled);
    EXPECT_FALSE(p.form->Pult->FindAction(QStringLiteral("ActionEsc"))->enabled);
    QTest::keyClick(p.dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(p.dlg->isVisible());
    EXPECT_TRUE(p.form->isVisible());
    EXPECT_TRUE(p.form->Pult->FindAction(QStringLiteral("ActionTab"))->enabled);
}

}  // namespace
