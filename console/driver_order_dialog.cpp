#include "console/driver_order_dialog.h"

#include "console/console_controls.h"
#include "console/fonts.h"
#include "railway/common/texts.h"

#include <QComboBox>
#include <QShowEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace console {

TForm_Zadan_Mash::TForm_Zadan_Mash(railway::Sim& sim, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      sim_(sim) {
    setObjectName(QStringLiteral("Form_Zadan_Mash"));
    setWindowTitle(QStringLiteral("Команда машинисту (составителю)"));
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(383, 137);

    // Radio buttons exclude one another only among children of the same parent, so the pair in
    // Panel_Verh does not disturb the buttons on the order panels.
    Panel_Verh = new QWidget(this);
    Panel_Verh->setGeometry(0, 0, 383, 65);
    RadioButton_Poezd = new QRadioButton(QStringLiteral("поезда №"), Panel_Verh);
    RadioButton_Poezd->setGeometry(16, 16, 73, 30);
    RadioButton_Poezd->setChecked(true);
    ListBox_Poezd = new QListWidget(Panel_Verh);
    ListBox_Poezd->setGeometry(88, 16, 50, 30);
    RadioButton_Man = new QRadioButton(QStringLiteral("маневрового\nлокомотива"), Panel_Verh);
    RadioButton_Man->setGeometry(192, 16, 89, 30);
    RadioButton_Man->setEnabled(false);
    ListBox_Man = new QListWidget(Panel_Verh);
    ListBox_Man->setGeometry(282, 16, 88, 30);

    Panel_Poezd = new QWidget(this);
    Panel_Poezd->setGeometry(0, 65, 273, 32);
    RadioButton_TS_Otmena = new QRadioButton(QStringLiteral("Тех. стоянка отменяется. Переносится на"), Panel_Poezd);
    RadioButton_TS_Otmena->setGeometry(16, 8, 241, 17);
    RadioButton_TS_Otmena->setChecked(true);
    ComboBox_Stanz = new QComboBox(Panel_Poezd);
    // The box ends at x = 256 + 114 = 370, beyond the panel's initial width of 273; it is seen
    // whole once PanelPoezd widens the panel to the window.
    ComboBox_Stanz->setGeometry(256, 6, 114, 21);
    ComboBox_Stanz->setMaxVisibleItems(12);

    Panel_Man = new QWidget(this);
    Panel_Man->setGeometry(320, 64, 161, 33);
    Panel_Man->hide();
    RadioButton_Otcepka_Loka = new QRadioButton(QStringLiteral("Отцепить локомотив от состава"), Panel_Man);
    RadioButton_Otcepka_Loka->setGeometry(16, 8, 241, 17);
    RadioButton_Otcepka_Loka->setChecked(true);

    Panel_Niz = new QWidget(this);
    Panel_Niz->setGeometry(0, 97, 383, 40);
    Button_OK = new QPushButton(QStringLiteral("OK"), Panel_Niz);
    Button_OK->setGeometry(107, 8, 75, 25);
    Button_Close = new QPushButton(QStringLiteral("Закрыть"), Panel_Niz);
    Button_Close->setGeometry(195, 8, 75, 25);

    // Item k is station k + 1, named as after "на".
    const int kol = sim_.M.Data.W(1);
    for (int k = 1; k <= kol; ++k)
        ComboBox_Stanz->addItem(QString::fromStdString(railway::Nazv_Stanz(sim_.M.Data, k, 2)));

    connect(Button_OK, &QPushButton::clicked, this, &TForm_Zadan_Mash::Button_OKClick);
    connect(Button_Close, &QPushButton::clicked, this, &QWidget::close);
    // clicked comes from the user's press and not from setChecked, which is why FormShow calls
    // PanelPoezd itself.
    connect(RadioButton_Poezd, &QRadioButton::clicked, this, &TForm_Zadan_Mash::RadioButton_PoezdClick);
    connect(RadioButton_Man, &QRadioButton::clicked, this, &TForm_Zadan_Mash::RadioButton_ManClick);
    DobavitActionEsc(*this);
}

void TForm_Zadan_Mash::Pokazat(int stanz) {
    const bool drugaya = stanz != Tag;
    Tag = stanz;
    if (isVisible()) {
        // The list belongs to the station: a new station, a new list.
        if (drugaya) FormShow();
    } else {
        show();
    }
    // Open or not, the dialog comes forward with the keys.
    raise();
    activateWindow();
}

void TForm_Zadan_Mash::showEvent(QShowEvent* e) {
    // Spontaneous events come from the window system, for example on restoring a minimized window;
    // refilling then would drop the selection.
    if (!e->spontaneous()) {
        // Centred on the screen.
        if (const QScreen* scr = QGuiApplication::primaryScreen()) {
            const QRect a = scr->geometry();
            // The screen's own origin is added because the primary screen need not start at 0.
            // With a width of 1920 and a frame of 383 the offset is 1537 / 2 = 768.
            move(a.x() + (a.width() - frameGeometry().width()) / 2, a.y() + (a.height() - frameGeometry().height()) / 2);
        }
        FormShow();
    }
    QWidget::showEvent(e);
}

// The panel of the chosen order between the top and bottom panels.
void TForm_Zadan_Mash::PanelPoezd(bool poezd) {
    ListBox_Poezd->setEnabled(poezd);
    ListBox_Man->setEnabled(!poezd);
    QWidget* on = poezd ? Panel_Poezd : Panel_Man;
    QWidget* off = poezd ? Panel_Man : Panel_Poezd;
    off->hide();
    // The strip left over is 137 - 65 - 40 = 32 pixels high, starting at y = 65.
    on->setGeometry(0, Panel_Verh->height(), width(), height() - Panel_Verh->height() - Panel_Niz->height());
    on->show();
}

// Rebuilds the lists for station Tag, then decides from what they hold which buttons, lists and
// panel are usable. Tag must already be set.
void TForm_Zadan_Mash::FormShow() {
    if (ZakritZadanDSP) ZakritZadanDSP();
    ListBox_Poezd->clear();
    ListBox_Man->clear();
    // No station is preselected; left so, Button_OKClick passes on 0.
    ComboBox_Stanz->setCurrentIndex(-1);
    // Kept as a member because Button_OKClick indexes this same snapshot later.
    Spiski = railway::Spisok_Poezdov(sim_, Tag);
    for (std::size_t i = 0; i < Spiski.manevr.size(); ++i) ListBox_Man->addItem(QString());
    if (!Spiski.manevr.empty()) ListBox_Man->setCurrentRow(0);
    // Spaces in front up to the width of "0000": the list's text order is the
    // number order.
    const QFontMetrics fm(font());
    const int shir = fm.horizontalAdvance(QStringLiteral("0000"));
    for (const railway::PoezdVSpiske& p : Spiski.poezda) {
        QString s = QString::number(p.nomer);
        while (fm.horizontalAdvance(s) < shir) s.prepend(QLatin1Char(' '));
        // Rows are added in the order of Spiski.poezda, so row i is element i.
        ListBox_Poezd->addItem(s);
    }
    if (!Spiski.poezda.empty()) ListBox_Poezd->setCurrentRow(0);

    const bool est_poezda = !Spiski.poezda.empty(), est_manevr = !Spiski.manevr.empty();
    ListBox_Poezd->setEnabled(est_poezda);
    RadioButton_Poezd->setEnabled(est_poezda);
    ListBox_Man->setEnabled(est_manevr);
    RadioButton_Man->setEnabled(est_manevr);
    // With entries in just one list its button is checked; with both filled, the earlier choice
    // stands.
    if (est_poezda != est_manevr) (est_poezda ? RadioButton_Poezd : RadioButton_Man)->setChecked(true);

    // Checked alone is not enough: when both lists are empty a button is still checked, but it is
    // disabled, and the last branch applies.
    if (RadioButton_Poezd->isEnabled() && RadioButton_Poezd->isChecked()) {
        // Called after the enabling above, since it switches off the list of the kind not chosen
        // even when that list has entries.
        PanelPoezd(true);
        Button_OK->setEnabled(true);
    } else if (RadioButton_Man->isEnabled() && RadioButton_Man->isChecked()) {
        PanelPoezd(false);
        Button_OK->setEnabled(true);
    } else {
        ListBox_Poezd->setEnabled(false);
        ListBox_Man->setEnabled(false);
        Panel_Poezd->hide();
        Panel_Man->hide();
        Button_OK->setEnabled(false);
    }
}

void TForm_Zadan_Mash::RadioButton_PoezdClick() { PanelPoezd(true); }
void TForm_Zadan_Mash::RadioButton_ManClick() { PanelPoezd(false); }

void TForm_Zadan_Mash::Button_OKClick() {
    hide();
    // OK with the shunting engine chosen ends here, having just hidden the window.
    if (!RadioButton_Poezd->isChecked() || !RadioButton_TS_Otmena->isChecked()) return;
    const int i = ListBox_Poezd->currentRow();
    // currentRow is -1 when no row is current; the upper bound keeps the index within Spiski.
    if (i < 0 || static_cast<std::size_t>(i) >= Spiski.poezda.size()) return;
    // Back from item index to station number: the third item, index 2, is station 3, and no
    // choice, index -1, becomes 0.
    const int vibor = ComboBox_Stanz->currentIndex() + 1;
    railway::Prikaz_Mashinistu(sim_, Tag, Spiski.poezda[static_cast<std::size_t>(i)], vibor);
}

}  // namespace console
