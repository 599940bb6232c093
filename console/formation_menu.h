#pragma once
// Forming trains by hand: the main menu's "Сформировать..." with its three
// entries of the built-in section (Нижневартовск-I, Ингуягун, Сургут), seven
// commands each, every one a formation with its fixed arguments; and the
// destination dialog "Станция назначения" that a formation at Сургут asks.
#include "console/main_window.h"
#include "railway/traffic/formation.h"

#include <QDialog>

#include <array>

class QRadioButton;
class QPushButton;

namespace console {

// The destination dialog: eight stations, three of them disabled.  The
// caller sets Tag to 0 and shows it modally; Tag is then the chosen
// station, or 0 when the dialog was closed without OK.  The last choice
// stays checked for the next showing.
class TForm_Stanz_Nazn final : public QDialog {
public:
    explicit TForm_Stanz_Nazn(QWidget* parent = nullptr);
    int Tag = 0;
    std::array<QRadioButton*, 8> RadioButton{};  // RadioButton1 .. RadioButton8
    QPushButton* Button1 = nullptr;
    void Button1Click();
    // The station code each radio button stands for.
    static int TagKnopki(int i);
};

// What formation asks of the console: the destination at Сургут.  The
// track choice and the jam check stay the library's.  While the dialog is
// open the simulation stands still, so that the approach checked before it
// is the approach the train is put on.
class FormirovanieKonsoli final : public railway::IFormirovanie {
public:
    FormirovanieKonsoli(TForm1& form, TForm_Stanz_Nazn& dialog) : form_(form), dialog_(dialog) {}
    int Stanz_Nazn(railway::Sim& sim) override;

private:
    TForm1& form_;
    TForm_Stanz_Nazn& dialog_;
};

// One command of the formation menu and its arguments.
struct KomandaFormirovaniya {
    const char* name;     // N11 .. N37
    const char* caption;
    int stanz, vid, napr, sostav, st_otpr, st_nazn;
};
extern const std::array<KomandaFormirovaniya, 21> kKomandiFormirovaniya;

// Fills the menu "Сформировать..." (N5) with its submenus I1, I2, I3.
void SozdatMenuFormirovaniya(TForm1& form, railway::Sim& sim);

}  // namespace console
