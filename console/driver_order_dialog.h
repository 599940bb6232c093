#pragma once
// The driver order dialog "Команда машинисту (составителю)" of the stations
// without a duty officer who takes tasks: the trains near the station, and
// the order to a passenger train's driver that moves the technical stop to
// a station further on; the shunting engines near the station are listed
// for an order that has no effect.  Modeless and on top; its station is Tag.
#include "railway/stations/driver_order.h"
#include "railway/state/sim.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace console {

class TForm_Zadan_Mash final : public QWidget {
public:
    explicit TForm_Zadan_Mash(railway::Sim& sim, QWidget* parent = nullptr);

    // The station button's press: the dialog for station n, shown; an open
    // dialog for another station lists that station's trains anew.
    void Pokazat(int stanz);

    int Tag = 0;
    railway::SpisokUStanzii Spiski;  // Spisok_Poezdov and Spisok_Manevr

    QWidget *Panel_Verh = nullptr, *Panel_Poezd = nullptr, *Panel_Man = nullptr, *Panel_Niz = nullptr;
    QRadioButton *RadioButton_Poezd = nullptr, *RadioButton_Man = nullptr;
    QRadioButton *RadioButton_TS_Otmena = nullptr, *RadioButton_Otcepka_Loka = nullptr;
    QListWidget *ListBox_Poezd = nullptr, *ListBox_Man = nullptr;
    QComboBox* ComboBox_Stanz = nullptr;
    QPushButton *Button_OK = nullptr, *Button_Close = nullptr;

    void FormShow();
    void Button_OKClick();
    void RadioButton_PoezdClick();
    void RadioButton_ManClick();

    // The console's part: closing the duty-officer task dialog before this
    // one shows.
    std::function<void()> ZakritZadanDSP;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void PanelPoezd(bool poezd);
    railway::Sim& sim_;
};

}  // namespace console
