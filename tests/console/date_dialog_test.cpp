// The start-date dialog: the day's checks with their warnings, the date it
// sets, the empty graph it asks for and the clock it starts, however it is
// closed.
#include "console/date_dialog.h"

#include "railway/test_section.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace console {
namespace {

// Stands in for the train graphs and draws nothing: each request for an empty graph adds its mode
// to `pust`, so a test can check both how many requests came and with which mode.
struct Grafik final : railway::ITrainGraphs {
    std::vector<int> pust;
    void RisPustGID(int mode) override { pust.push_back(mode); }
};

// A fresh simulation and dialog for each case, so warnings and graph requests start from empty
// lists. `d` is declared last and is therefore destroyed first, while the simulation and the two
// recorders still exist.
struct Dialog {
    railway::Sim sim;
    railway::RecordingDialogs boxes;
    Grafik grafik;
    std::unique_ptr<TForm_Date> d;
    Dialog() {
        // Both recorders are in place before the form is built, so anything it asks for from then
        // on is recorded.
        sim.S.dialogs = &boxes;
        sim.S.graphs = &grafik;
        d = std::make_unique<TForm_Date>(sim);
    }
};

TEST(DateDialog, DayChecksAndTheDate) {
    struct Case {
        const char* day;
        // Counts from 0 while `mesyac` counts from 1: index 1 with day 31 gives month 2, day 28
        // and one warning ending in 28.
        int month;  // index in the list, -1 none selected
        std::vector<std::string> warnings;
        int den, mesyac;
        const char* shown;  // the day field afterwards
    };
    const std::string beyond = "Дата не должна быть больше ";
    const std::string digits = "Введено нецифровое значение в настройках";
    const Case cases[] = {
        {"31", 1, {beyond + "28"}, 28, 2, "28"},
        {"29", 1, {beyond + "28"}, 28, 2, "28"},
        {"28", 1, {}, 28, 2, "28"},
        {"31", 3, {beyond + "30"}, 30, 4, "30"},
        {"30", 10, {}, 30, 11, "30"},
        {"31", 11, {}, 31, 12, "31"},
        {"1a", 6, {digits}, 1, 7, "1"},
        {" 5", 0, {digits}, 1, 1, "1"},
        {"-3", 0, {digits}, 1, 1, "1"},
        {"0", 4, {}, 1, 5, "1"},
        {"00", 4, {}, 1, 5, "1"},
        {"31", -1, {}, 31, 1, "31"},
        {"32", -1, {beyond + "31"}, 31, 1, "31"},
        // The field empty: day 1; a number too long to convert: beyond
        // every month.
        {"", 2, {}, 1, 3, "1"},
        {"99999999999999999999999", 8, {beyond + "30"}, 30, 9, "30"},
        {"015", 5, {}, 15, 6, "015"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("day '") + c.day + "', month " + std::to_string(c.month));
        Dialog t;
        t.d->Edit_Den->setText(QString::fromUtf8(c.day));
        t.d->ComboBox_Mes->setCurrentIndex(c.month);
        // Called directly on a dialog that was never shown, so the table tests the closing work
        // without window events.
        t.d->FormHide();
        std::vector<std::string> warnings;
        for (const auto& b : t.boxes.shown) {
            warnings.push_back(b.text);
            EXPECT_EQ(b.caption, "Предупреждение");
            EXPECT_EQ(b.icon, railway::BoxIcon::Warning);
            EXPECT_TRUE(b.systemModal);
        }
        // Compares the whole list, so a case with no warnings also proves silence: day "0" becomes
        // 1 without a box.
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(t.sim.Clock.Den, c.den);
        EXPECT_EQ(t.sim.Clock.Mesyac, c.mesyac);
        // An accepted day keeps its spelling: "015" sets day 15 and stays "015", while "00" is
        // replaced by "1".
        EXPECT_EQ(t.d->Edit_Den->text(), QString::fromUtf8(c.shown));
        // With no month selected (-1) the date gets month 1, and the list then shows index 0.
        EXPECT_EQ(t.d->ComboBox_Mes->currentIndex(), c.mesyac - 1);
        EXPECT_EQ(t.grafik.pust, std::vector<int>{0});
        EXPECT_TRUE(t.sim.Clock.Running);
        EXPECT_EQ(t.sim.Clock.Chas * 3600 + t.sim.Clock.Min * 60 + t.sim.Clock.Sek, 0);
    }
}

// The design state: day "1", "января" in the field and no month selected.
TEST(DateDialog, DesignState) {
    Dialog t;
    EXPECT_EQ(t.d->windowTitle(), QStringLiteral("Текущая дата"));
    EXPECT_EQ(t.d->Edit_Den->text(), QStringLiteral("1"));
    EXPECT_EQ(t.d->ComboBox_Mes->currentIndex(), -1);
    // Text with index -1 is possible only because the box is editable; otherwise Qt would return
    // an empty string here.
    EXPECT_EQ(t.d->ComboBox_Mes->currentText(), QStringLiteral("января"));
    ASSERT_EQ(t.d->ComboBox_Mes->count(), 12);
    EXPECT_EQ(t.d->ComboBox_Mes->itemText(1), QStringLiteral("февраля"));
    EXPECT_EQ(t.d->ComboBox_Mes->itemText(11), QStringLiteral("декабря"));
    EXPECT_FALSE(t.sim.Clock.Running);
}

// Enter, Esc and the close box all close it; its work runs once.
TEST(DateDialog, EveryWayOfClosingSetsTheDateAndStartsTheClock) {
    for (const char* how : {"Enter", "Return in the month", "Esc", "close"}) {
        SCOPED_TRACE(how);
        Dialog t;
        t.d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(t.d.get()));
        // Day 31 with index 3 (April, 30 days) makes every way of closing show its work twice
        // over: one warning and a corrected day.
        t.d->Edit_Den->setText(QStringLiteral("31"));
        t.d->ComboBox_Mes->setCurrentIndex(3);
        const std::string h = how;
        if (h == "Enter") {
            QTest::keyClick(t.d->Edit_Den, Qt::Key_Return);
        } else if (h == "Return in the month") {
            // Qt has separate codes for the main Return key and the keypad's Enter; this case
            // sends the second, from the other field.
            QTest::keyClick(t.d->ComboBox_Mes, Qt::Key_Enter);
        } else if (h == "Esc") {
            QTest::keyClick(t.d->Edit_Den, Qt::Key_Escape);
        } else {
            t.d->close();
        }
        EXPECT_FALSE(t.d->isVisible());
        EXPECT_TRUE(t.sim.Clock.Running);
        EXPECT_EQ(t.sim.Clock.Den, 30);
        EXPECT_EQ(t.sim.Clock.Mesyac, 4);
        ASSERT_EQ(t.boxes.shown.size(), 1u);
        EXPECT_EQ(t.boxes.shown[0].text, "Дата не должна быть больше 30");
        t.d->show();
        t.d->hide();
        EXPECT_EQ(t.boxes.shown.size(), 1u);
        // The graph count is the telling check: the day is already 30 by now, so a second run
        // would give no new warning but would request another graph.
        EXPECT_EQ(t.grafik.pust.size(), 1u);
    }
}

}  // namespace
}  // namespace console
