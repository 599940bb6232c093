#pragma once
// The settings window "Настройки": every user setting of the program in one
// of its controls.  Seventeen settings live in "Molk.ini", section
// "Setting"; seven that change how the simulation runs travel in the save
// file's header.  The controls are the authority: each change handler puts
// the new value where the simulation and the main window read it (Sim, the
// main window's WindowSettings), and acts at once where the setting acts at
// once.  The window's creation reads the file, builds the scheme and lays
// out the main window; the file is written only when the window closes.
#include "console/ini_file.h"
#include "console/main_window.h"
#include "railway/state/sim.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

namespace console {

// Where "Molk.ini" is read from and written to: the program's folder (the
// file found there without regard to case), or, where that folder cannot
// be written (an installed program), the user's configuration folder; the
// program folder's file is then read until one has been written there.
struct MestoNastroek {
    std::filesystem::path chitat, pisat;
};
// Whether this user may write the folder or file.
bool MozhnoPisat(const std::filesystem::path& p);
// `pishetsya` tells whether a folder or file can be written.
MestoNastroek NaitiNastroiki(const std::filesystem::path& programDir, const std::filesystem::path& configDir,
                             const std::function<bool(const std::filesystem::path&)>& pishetsya = MozhnoPisat);

// The warning's text about a settings file whose values or lines could not
// be used: the file, the keys, the lines, and that the defaults are used
// and the file is kept.
std::string TekstOshibokNastroek(const std::filesystem::path& file, const TIniFile::Faults& bad);

class TForm_Nastr final : public QWidget {
public:
    TForm_Nastr(TForm1& form, railway::Sim& sim, WindowSettings& nastr, MestoNastroek ini,
                QWidget* parent = nullptr);

    // Start-up's creation of the window: the view's range, the seven run
    // settings from the restored save header (or the design values into
    // the header), the settings file, the scheme built and the main window
    // laid out, the palette, and the lamps the save restored painted.  The
    // panel bitmap is "Molk.bmp" of the current directory unless one is
    // given.
    void FormCreate(const railway::Raster* panel = nullptr);
    // Writes the seventeen settings of the file, in the order of reading.
    void FormClose();

    // The controls, by their names.
    QCheckBox *CheckBox_Dokl, *CheckBox_Golos, *CheckBox_Avtom_Formir;
    QSpinBox *SpinEdit_Max_Opozd_Pass, *SpinEdit_Max_Opozd_Gruz, *SpinEdit_Sr_Opozd_Pass, *SpinEdit_Sr_Opozd_Gruz;
    QSpinBox *SpinEdit_Avt_Form_Nij, *SpinEdit_Avt_Form_Sever;
    QPushButton* Button_Sluch;
    QLabel *Label3, *Label17, *Label18;
    QSpinBox* SpinEdit_Vid;
    QCheckBox *CheckBox_Vse_Tochki, *CheckBox_Bez_Zagol, *CheckBox_Ne_skrivat_menu, *CheckBox_Pokaz_Knopki,
        *CheckBox_Podskazki;
    QCheckBox *CheckBox_Sohr_Kajd, *CheckBox_Sohr_GID;
    QSpinBox *SpinEdit_Sohr_Kajd_Min, *SpinEdit_Vsego_Zagr, *SpinEdit_Vsego_File;
    QSpinBox *SpinEdit_Fon_Red, *SpinEdit_Fon_Green, *SpinEdit_Fon_Blue;
    QSlider* TrackBar_Yarkost;
    QLabel* Label2;
    QPushButton* Button_Sbros;

    // The handlers the controls run.
    void Button_SbrosClick();
    void Button_SluchClick();
    void SpinEdit_VidChange();
    // Recolours the scheme from the four background controls.
    void Ust_Cvet_Fona();

    const MestoNastroek& Mesto() const { return ini_; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // One setting of the file: its key and its control.
    struct FailNastroika {
        std::string key;
        QCheckBox* check;
        QSpinBox* spin;
        QSlider* slider;
        int Znachenie() const;
        void Ustanovit(int v) const;
    };
    // The seventeen settings of the file in the order of reading and
    // writing: the nine booleans, then the eight integers.
    std::vector<FailNastroika> FailovyeNastroiki() const;
    // Their keys, in the same order.
    std::vector<std::string> Klyuchi() const;
    // The warning box about the settings file.
    void Preduprezhdenie(std::string text);
    void Connect();
    void VsyoVSim();

    TForm1& form_;
    railway::Sim& sim_;
    WindowSettings& nastr_;
    MestoNastroek ini_;
};

}  // namespace console
