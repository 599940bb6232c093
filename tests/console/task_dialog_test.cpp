// The duty-officer task dialog on the real main window with the built-in
// section: opened by Shift with a station's F-key and by a right click, set
// up for the station, OK with a refused and an accepted task, the list of
// current tasks and its cancelling, the direction choice at Ульт-Ягун, and
// the window's housekeeping.
#include "console/task_dialog.h"

#include "console/console_controls.h"
#include "console/main_window.h"
#include "railway/scheme/bmp4.h"
#include "railway/step.h"
#include "railway/stations/task_checks.h"

#include "console_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using console::FixedScreen;
using console::TForm1;
using console::TForm_Zadan_DSP;
using console::WindowSettings;

// Records every box, and whether the task dialog was still shown under it.
class Korobki final : public railway::IDialogs {
public:
    std::vector<railway::BoxRequest> shown;
    std::vector<bool> pod_dialogom;
    QWidget* dialog = nullptr;
    void Clear() {
        shown.clear();
        pod_dialogom.clear();
    }
    bool Show(const railway::BoxRequest& box) override {
        shown.push_back(box);
        pod_dialogom.push_back(dialog && dialog->isVisible());
        return true;
    }
};

struct Okno : console_test::OknoPulta {
    Okno() : OknoPulta(console_test::Uchastok::Vstroennyi) {
        sim.S.dialogs = &boxes;
        dlg = std::make_unique<TForm_Zadan_DSP>(*form, sim, screen);
        boxes.dialog = dlg.get();
    }
    ~Okno() {
        // The windows go while the boxes they may show still exist.
        dlg.reset();
        form.reset();
    }
    QWidget* Target() const {
        QWidget* f = QApplication::focusWidget();
        return f ? f : form.get();
    }
    void Key(int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyPress(Target(), static_cast<Qt::Key>(key), m);
        QTest::keyRelease(Target(), static_cast<Qt::Key>(key), m);
    }
    std::vector<std::string> Teksty() const {
        std::vector<std::string> t;
        for (const auto& b : boxes.shown) t.push_back(b.text);
        return t;
    }
    QRadioButton* Put(int i) const { return dlg->Puti[static_cast<std::size_t>(i)]; }
    // The captions and enabled states of the track buttons, top to bottom.
    std::vector<std::pair<QString, bool>> Puti() const {
        std::vector<std::pair<QString, bool>> p;
        for (QRadioButton* r : dlg->Puti) p.emplace_back(r->text(), r->isEnabled());
        return p;
    }
    QString Spisok() const { return dlg->Label2->text(); }

    Korobki boxes;
    std::unique_ptr<TForm_Zadan_DSP> dlg;
};

TEST(TaskDialogWindow, ShiftF3OpensItForMegion) {
    Okno w;
    ASSERT_TRUE(w.loaded && w.panelRead && w.active);
    ASSERT_FALSE(w.dlg->isVisible());
    w.Key(Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_TRUE(w.dlg->isVisible());
    EXPECT_EQ(w.dlg->windowTitle(), QStringLiteral("Задание для ДСП Мегион"));
    EXPECT_EQ(w.dlg->Tag, 3);
    EXPECT_EQ(w.sim.Nom_Vibr_Stanz, 0) << "Shift+F3 selected the station";
    const std::vector<std::pair<QString, bool>> puti = {
        {"8", true}, {"6", true}, {"4", true}, {"2", true}, {" I", true}, {"3", true},
        {"", false}, {"", false}, {"", false}, {"", false}, {"", false}};
    EXPECT_EQ(w.Puti(), puti);
    EXPECT_TRUE(w.Put(4)->isChecked());
    EXPECT_EQ(w.dlg->Vspom1(), 1);
    EXPECT_TRUE(w.dlg->RadioButtonPriemCh->isChecked());
    for (QRadioButton* r : {w.dlg->RadioButtonPriemCh, w.dlg->RadioButtonPriemNCh, w.dlg->RadioButtonOtprCh,
                            w.dlg->RadioButtonOtprNCh, w.dlg->RadioButtonProhCh, w.dlg->RadioButtonProhNCh})
        EXPECT_TRUE(r->isEnabled()) << r->text().toStdString();
    EXPECT_FALSE(w.dlg->Panel3->isVisible());
    // 310 pixels wide with its frame, centred on the screen.
    const int frame = w.screen.FrameWidth();
    EXPECT_EQ(w.dlg->width() + 2 * frame, 310);
    const int outerH = w.dlg->height() + w.screen.CaptionHeight() + 2 * frame;
    EXPECT_EQ(w.dlg->pos(), QPoint((1920 - 310) / 2, (1080 - outerH) / 2));
    EXPECT_EQ(w.dlg->ButtonOtmena->x(), 30);
    EXPECT_EQ(w.dlg->ButtonOk->x(), 118);
    EXPECT_EQ(w.dlg->ButtonClose->x(), 206);
    EXPECT_EQ(w.dlg->Bevel1->width(), 275);
    EXPECT_EQ(w.dlg->Label1->x(), 110);
    EXPECT_EQ(w.Spisok(), QStringLiteral("нет"));
    EXPECT_TRUE(w.boxes.shown.empty());
}

// OK with a refused task shows the officer's refusal and stores nothing;
// an accepted one shows in the list; "Отмена" cancels it.
TEST(TaskDialogWindow, RefusedAcceptedListedAndCancelled) {
    Okno w;
    ASSERT_TRUE(w.loaded && w.panelRead && w.active);
    w.Key(Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_TRUE(w.dlg->isVisible());

    // Send off an even train from the empty track 2.
    QTest::mouseClick(w.dlg->RadioButtonOtprCh, Qt::LeftButton);
    QTest::mouseClick(w.Put(3), Qt::LeftButton);
    ASSERT_TRUE(w.dlg->RadioButtonOtprCh->isChecked());
    ASSERT_EQ(w.dlg->Vspom1(), 2);
    QTest::mouseClick(w.dlg->ButtonOk, Qt::LeftButton);
    EXPECT_FALSE(w.dlg->isVisible()) << "OK leaves the dialog open";
    EXPECT_EQ(w.Teksty(), std::vector<std::string>{"Нечего отправлять со 2-го пути"});
    EXPECT_EQ(w.boxes.shown.at(0).caption, "Селектор");
    EXPECT_EQ(w.boxes.pod_dialogom, std::vector<bool>{false}) << "the refusal shown over the dialog";
    for (const railway::TRec_Zadan_DSP& z : w.sim.M.Zadan_DSP) EXPECT_EQ(z.Put, 0) << "a refused task was stored";

    // Receive an even train on track 2: accepted.
    w.boxes.Clear();
    w.Key(Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_TRUE(w.dlg->isVisible());
    QTest::mouseClick(w.Put(3), Qt::LeftButton);
    QTest::mouseClick(w.dlg->ButtonOk, Qt::LeftButton);
    EXPECT_EQ(w.Teksty(), std::vector<std::string>{"Задание принято"});
    EXPECT_EQ(w.sim.M.Zadan_DSP.GetItem(9).Put, 2);
    EXPECT_EQ(w.sim.M.Zadan_DSP.GetItem(9).Chetnost, 0);

    // The list shows it when the dialog opens again.
    w.Key(Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_TRUE(w.dlg->isVisible());
    EXPECT_EQ(w.Spisok(), QStringLiteral("Принять четный на 2-й путь"));
    // Opened for another station, the list is that station's.
    w.Key(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(w.dlg->windowTitle(), QStringLiteral("Задание для ДСП Лангепас"));
    EXPECT_EQ(w.Spisok(), QStringLiteral("нет"));
    w.Key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(w.Spisok(), QStringLiteral("Принять четный на 2-й путь"));

    // A task the duty officer carries out meanwhile leaves the open list.
    w.sim.M.Zadan_DSP.GetItem(8).Put = 4;
    w.sim.M.Zadan_DSP.GetItem(8).Chetnost = 1;
    railway::ObnovitSpisokZadanii(w.sim);
    EXPECT_EQ(w.Spisok(), QStringLiteral("Принять нечетный на 4-й путь\nПринять четный на 2-й путь"));

    // "Отмена" cancels every task of the station.
    w.boxes.Clear();
    QTest::mouseClick(w.dlg->ButtonOtmena, Qt::LeftButton);
    EXPECT_FALSE(w.dlg->isVisible());
    EXPECT_EQ(w.Teksty(), std::vector<std::string>{"Все задания отменены"});
    EXPECT_EQ(w.boxes.pod_dialogom, std::vector<bool>{false});
    EXPECT_EQ(w.sim.M.Zadan_DSP.GetItem(8).Put, 0);
    EXPECT_EQ(w.sim.M.Zadan_DSP.GetItem(9).Put, 0);
    w.Key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(w.Spisok(), QStringLiteral("нет"));
    w.boxes.Clear();
    QTest::mouseClick(w.dlg->ButtonOtmena, Qt::LeftButton);
    EXPECT_EQ(w.Teksty(), std::vector<std::string>{"Текущих заданий нет"});
}

TEST(TaskDialogWindow, SetUpForEachStation) {
    Okno w;
    ASSERT_TRUE(w.loaded && w.panelRead && w.active);
    // Сургут: "Отправить четный с" and " IA" selected, the top button empty.
    w.Key(Qt::Key_F12, Qt::ShiftModifier);
    ASSERT_TRUE(w.dlg->isVisible());
    EXPECT_EQ(w.dlg->windowTitle(), QStringLiteral("Задание для ДСП Сургут"));
    EXPECT_TRUE(w.dlg->RadioButtonOtprCh->isChecked());
    EXPECT_FALSE(w.dlg->RadioButtonOtprNCh->isEnabled());
    EXPECT_FALSE(w.dlg->RadioButtonProhCh->isEnabled());
    EXPECT_EQ(w.Put(0)->text(), QString());
    EXPECT_FALSE(w.Put(0)->isEnabled());
    EXPECT_TRUE(w.Put(3)->isChecked());
    EXPECT_EQ(w.dlg->Vspom1(), 101);
    EXPECT_EQ(w.Put(10)->text(), QStringLiteral("17A"));

    // Нижневартовск-I after Сургут: nothing of Сургут left behind.
    w.Key(Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(w.dlg->windowTitle(), QStringLiteral("Задание для ДСП Нижневартовск-I"));
    const std::vector<std::pair<QString, bool>> puti = {
        {"2A", true}, {" IA", true}, {"3A", true}, {"5A", true}, {"7", true}, {"6", true},
        {"5", true},  {"4", true},   {"3", true},  {"2", true},  {" I", true}};
    EXPECT_EQ(w.Puti(), puti);
    EXPECT_TRUE(w.Put(1)->isChecked());
    EXPECT_TRUE(w.dlg->RadioButtonPriemCh->isChecked());
    EXPECT_FALSE(w.dlg->RadioButtonOtprCh->isEnabled());
    EXPECT_TRUE(w.dlg->RadioButtonOtprNCh->isEnabled());

    // Ульт-Ягун: the wide dialog with the direction choice.
    w.Key(Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(w.dlg->windowTitle(), QStringLiteral("Задание для ДСП Ульт-Ягун"));
    EXPECT_TRUE(w.dlg->Panel3->isVisible());
    EXPECT_EQ(w.dlg->width() + 2 * w.screen.FrameWidth(), 485);
    EXPECT_EQ(w.dlg->ButtonOk->x(), 203);
    EXPECT_EQ(w.dlg->Bevel1->width(), 450);
    EXPECT_TRUE(w.dlg->RadioButtonStorNijn->isChecked());
    EXPECT_FALSE(w.dlg->RadioButtonStorNijn->isEnabled()) << "the direction is offered for an even reception";
    EXPECT_EQ(w.Put(6)->text(), QStringLiteral("III"));
    // An even departure with track 8: Ноябрьск moves the choice to track I
    // and takes tracks 8, 6, 4, 2 away; an even reception gives them back.
    QTest::mouseClick(w.dlg->RadioButtonOtprCh, Qt::LeftButton);
    EXPECT_TRUE(w.dlg->RadioButtonStorNoyab->isEnabled());
    QTest::mouseClick(w.Put(0), Qt::LeftButton);
    QTest::mouseClick(w.dlg->RadioButtonStorNoyab, Qt::LeftButton);
    EXPECT_TRUE(w.Put(4)->isChecked());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(w.Put(i)->isEnabled()) << i;
    QTest::mouseClick(w.dlg->RadioButtonPriemCh, Qt::LeftButton);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(w.Put(i)->isEnabled()) << i;
    EXPECT_FALSE(w.dlg->RadioButtonStorNoyab->isEnabled());

    // Shift+F2 is not a task station; Лангепас after Ульт-Ягун is narrow again.
    w.Key(Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_FALSE(w.dlg->Panel3->isVisible());
    EXPECT_EQ(w.dlg->width() + 2 * w.screen.FrameWidth(), 310);
    EXPECT_EQ(w.Put(6)->text(), QStringLiteral("5"));
}

// The dialog's keys and closing: Esc closes it and not the main window;
// the main window's Tab binding is the dialog's while it is active; a
// dispatcher's message closes it; a right click on the station opens it.
TEST(TaskDialogWindow, Housekeeping) {
    Okno w;
    ASSERT_TRUE(w.loaded && w.panelRead && w.active);
    w.Key(Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_TRUE(w.dlg->isVisible());
    w.dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.dlg.get()));
    EXPECT_FALSE(w.form->Pult->FindAction(QStringLiteral("ActionTab"))->enabled);
    EXPECT_FALSE(w.form->Pult->FindAction(QStringLiteral("ActionEsc"))->enabled);
    QTest::keyClick(w.dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(w.dlg->isVisible());
    EXPECT_TRUE(w.form->isVisible()) << "Esc in the dialog closed the main window";
    EXPECT_TRUE(w.form->Pult->FindAction(QStringLiteral("ActionTab"))->enabled);

    // A key released in the dialog frees the console's latch.
    w.Key(Qt::Key_F3, Qt::ShiftModifier);
    w.form->Knopka_Najata = 1;
    QTest::keyRelease(w.dlg.get(), Qt::Key_A);
    EXPECT_EQ(w.form->Knopka_Najata, 0);

    // Every dispatcher's message closes it; after a box it comes back (the
    // dialog windows' tests), a message without one leaves it closed.
    ASSERT_TRUE(w.dlg->isVisible());
    railway::Soobsh_Disp(w.sim, "", 0, 3, 0);
    EXPECT_FALSE(w.dlg->isVisible());

    // The right click on Лангепас in the scheme.
    const int n = 5;
    QPoint p;
    for (int y = 0; y < w.form->Image_mnem->height() && p.isNull(); y += 4)
        for (int x = 0; x < w.form->Image_mnem->width() && p.isNull(); x += 4)
            if (w.form->StanzNaSheme(x, y) == n) p = QPoint(x, y);
    ASSERT_FALSE(p.isNull());
    QTest::mouseClick(w.form->Image_mnem, Qt::RightButton, Qt::NoModifier, p);
    EXPECT_TRUE(w.dlg->isVisible());
    EXPECT_EQ(w.dlg->windowTitle(), QStringLiteral("Задание для ДСП Лангепас"));
    EXPECT_EQ(w.sim.Nom_Vibr_Stanz, 0);

    // While paused it opens all the same.
    w.dlg->close();
    railway::Pause(w.sim);
    w.Key(Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_TRUE(w.dlg->isVisible());
    EXPECT_EQ(w.dlg->Tag, 12);
}

}  // namespace
