#include "console/settings_window.h"

#include "console/console_controls.h"
#include "console/fonts.h"
#include "console/ini_file.h"
#include "console/platform.h"
#include "railway/common/files.h"
#include "railway/interlocking/indication.h"
#include "railway/savefile/save.h"
#include "railway/scheme/scheme_build.h"
#include "railway/scheme/scheme_palette.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QToolTip>

#include <algorithm>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>
#include <unistd.h>

namespace console {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSekciya = "Setting";

}  // namespace

// access() fails for a path that does not exist, so a missing file counts as not writable.
// NaitiNastroiki allows for this by asking about the program's file only when one was found.
bool MozhnoPisat(const fs::path& p) { return ::access(p.c_str(), W_OK) == 0; }

// Gives the file to read and the file to write, which can differ. With a Molk.ini in a program
// directory that cannot be written and none in configDir, the program's file is read and the one
// in configDir is written. The test for writing is passed in, so the choice can be made without
// touching real permissions.
MestoNastroek NaitiNastroiki(const fs::path& programDir, const fs::path& configDir,
                             const std::function<bool(const fs::path&)>& pishetsya) {
    const auto inProgram = railway::FindFileNoCase(programDir, "Molk.ini");
    const fs::path programFile = inProgram ? *inProgram : programDir / "Molk.ini";
    // Both the directory and an existing file must be writable for the program's place to serve
    // for reading and writing alike.
    if (pishetsya(programDir) && (!inProgram || pishetsya(programFile))) return {programFile, programFile};
    const auto inConfig = railway::FindFileNoCase(configDir, "Molk.ini");
    const fs::path configFile = inConfig ? *inConfig : configDir / "Molk.ini";
    // A file in configDir wins over the program's. When neither exists, the configDir path is
    // returned for reading too, although nothing is there yet.
    return {inConfig || !inProgram ? configFile : programFile, configFile};
}

TForm_Nastr::TForm_Nastr(TForm1& form, railway::Sim& sim, WindowSettings& nastr, MestoNastroek ini, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      form_(form),
      sim_(sim),
      nastr_(nastr),
      ini_(std::move(ini)) {
    setObjectName(QStringLiteral("Form_Nastr"));
    setWindowTitle(QStringLiteral("Настройки"));
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(354, 496);
    setMouseTracking(true);

    auto check = [this](const char* name, const char* text, bool on, int x, int y, int w = 330) {
        auto* c = new QCheckBox(QString::fromUtf8(text), this);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(on);
        c->setGeometry(x, y, w, 17);
        return c;
    };
    auto label = [this](const char* text, int x, int y, int w) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setGeometry(x, y, w, 17);
        return l;
    };
    auto spin = [this](const char* name, int lo, int hi, int value, int x, int y, int w = 41) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(lo, hi);
        s->setValue(value);
        s->setGeometry(x, y, w, 21);
        return s;
    };
    auto line = [this](int y) {
        auto* f = new QFrame(this);
        f->setFrameShape(QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        f->setGeometry(8, y, 338, 4);
    };

    // Reports and voices, lateness and formation, at the values the program
    // starts with.
    const railway::NastroikiPodhoda& u = railway::kNastroikiProgrammy;
    CheckBox_Dokl = check("CheckBox_Dokl", "Доклады ДСП о прибытии, отправлении и проследовании", true, 12, 8);
    CheckBox_Golos = check("CheckBox_Golos", "ДСП вызывают голосом", true, 12, 28);
    CheckBox_Avtom_Formir =
        check("CheckBox_Avtom_Formir", "Автоматическое формирование неграфиковых поездов", u.Avtom_Formir, 12, 48);
    label("Макс. опоздание:        пасс.-", 12, 74, 148);
    SpinEdit_Max_Opozd_Pass = spin("SpinEdit_Max_Opozd_Pass", 1, 12, u.Max_Opozd_Pass, 160, 72, 38);
    label("груз.-", 202, 74, 30);
    SpinEdit_Max_Opozd_Gruz = spin("SpinEdit_Max_Opozd_Gruz", 1, 12, u.Max_Opozd_Gruz, 234, 72, 38);
    label("ч.", 276, 74, 20);
    Label17 = label("Ср. кол-во опозданий: пасс -", 12, 100, 148);
    Label17->setToolTip(QStringLiteral("для каждого подхода"));
    SpinEdit_Sr_Opozd_Pass = spin("SpinEdit_Sr_Opozd_Pass", 0, 10, u.Sr_Opozd_Pass, 160, 98, 38);
    SpinEdit_Sr_Opozd_Pass->setToolTip(QStringLiteral("для каждого подхода"));
    label("груз.-", 202, 100, 30);
    SpinEdit_Sr_Opozd_Gruz = spin("SpinEdit_Sr_Opozd_Gruz", 0, 10, u.Sr_Opozd_Gruz, 234, 98, 38);
    SpinEdit_Sr_Opozd_Gruz->setToolTip(QStringLiteral("для каждого подхода"));
    label("раз(а) в сутки", 276, 100, 76);
    label("на Нижневартовск", 12, 126, 100);
    SpinEdit_Avt_Form_Nij = spin("SpinEdit_Avt_Form_Nij", 0, 10, u.Avt_Form_Nij, 114, 124);
    label("на север", 160, 126, 50);
    SpinEdit_Avt_Form_Sever = spin("SpinEdit_Avt_Form_Sever", 0, 10, u.Avt_Form_Sever, 210, 124);
    label("пар(ы) в сутки", 256, 126, 80);
    Button_Sluch = new QPushButton(QStringLiteral("Случ."), this);
    Button_Sluch->setObjectName(QStringLiteral("Button_Sluch"));
    Button_Sluch->setToolTip(QStringLiteral("Cлучайный выбор параметров"));  // the first letter is a Latin C
    Button_Sluch->setGeometry(290, 148, 56, 23);
    line(178);

    // The scheme and the menu.
    Label3 = label("Вид мнемосхемы", 12, 190, 96);
    Label3->setToolTip(QStringLiteral("активация после перезапуска программы"));
    SpinEdit_Vid = spin("SpinEdit_Vid", 1, 1, 1, 110, 188);
    SpinEdit_Vid->setToolTip(QStringLiteral("активация после перезапуска программы"));
    Label18 = label("", 160, 190, 120);
    Label18->setObjectName(QStringLiteral("Label18"));
    Label18->setToolTip(QStringLiteral("активация после перезапуска программы"));
    CheckBox_Vse_Tochki = check("CheckBox_Vse_Tochki", "Перегоны со всеми точками", false, 12, 214);
    CheckBox_Vse_Tochki->setToolTip(QStringLiteral("активация после перезапуска программы"));
    CheckBox_Bez_Zagol = check("CheckBox_Bez_Zagol", "Окно схемы без заголовка", false, 12, 234);
    CheckBox_Bez_Zagol->setToolTip(QStringLiteral("активация после перезапуска программы"));
    CheckBox_Ne_skrivat_menu = check("CheckBox_Ne_skrivat_menu", "Не скрывать главное меню", true, 12, 254);
    CheckBox_Ne_skrivat_menu->setToolTip(QStringLiteral("Только для оконного режима"));
    CheckBox_Pokaz_Knopki = check("CheckBox_Pokaz_Knopki", "Показывать кнопки управления", true, 12, 274);
    CheckBox_Podskazki =
        check("CheckBox_Podskazki", "Показывать подсказки к кнопкам управления", true, 12, 294);

    // Saving.
    CheckBox_Sohr_Kajd = check("CheckBox_Sohr_Kajd", "Сохраняться каждые", true, 12, 320, 136);
    SpinEdit_Sohr_Kajd_Min = spin("SpinEdit_Sohr_Kajd_Min", 1, 240, 10, 150, 318, 44);
    label("мин. Всего загрузок", 197, 320, 106);
    SpinEdit_Vsego_Zagr = spin("SpinEdit_Vsego_Zagr", 1, 99, 10, 305, 318);
    CheckBox_Sohr_GID =
        check("CheckBox_Sohr_GID", "Сохранять ГИД при смене суток. Всего файлов", true, 12, 346, 270);
    SpinEdit_Vsego_File = spin("SpinEdit_Vsego_File", 1, 99, 10, 305, 344);
    line(374);

    // The background.
    auto* group = new QGroupBox(QStringLiteral("Цвет фона"), this);
    group->setGeometry(8, 382, 338, 50);
    label("Красный", 16, 404, 48);
    SpinEdit_Fon_Red = spin("SpinEdit_Fon_Red", 0, 255, 80, 64, 402, 50);
    label("Зеленый", 124, 404, 48);
    SpinEdit_Fon_Green = spin("SpinEdit_Fon_Green", 0, 255, 128, 172, 402, 50);
    label("Синий", 232, 404, 40);
    SpinEdit_Fon_Blue = spin("SpinEdit_Fon_Blue", 0, 255, 80, 272, 402, 50);
    // The colour spin edits take no typing, only their arrows.
    for (QSpinBox* s : {SpinEdit_Fon_Red, SpinEdit_Fon_Green, SpinEdit_Fon_Blue})
        if (auto* e = s->findChild<QLineEdit*>()) e->setReadOnly(true);
    label("Яркость фона", 12, 444, 80);
    TrackBar_Yarkost = new QSlider(Qt::Horizontal, this);
    TrackBar_Yarkost->setObjectName(QStringLiteral("TrackBar_Yarkost"));
    TrackBar_Yarkost->setRange(50, 150);
    TrackBar_Yarkost->setTickInterval(10);
    TrackBar_Yarkost->setTickPosition(QSlider::TicksBelow);
    TrackBar_Yarkost->setValue(100);
    TrackBar_Yarkost->setGeometry(92, 440, 170, 26);
    Label2 = label("100%", 266, 444, 36);
    Label2->setObjectName(QStringLiteral("Label2"));
    Button_Sbros = new QPushButton(QStringLiteral("Сброс"), this);
    Button_Sbros->setObjectName(QStringLiteral("Button_Sbros"));
    Button_Sbros->setToolTip(QStringLiteral("Стандартные настройки фона"));
    Button_Sbros->setGeometry(290, 466, 56, 23);

    // Esc closes the window.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);

    for (QWidget* w : std::initializer_list<QWidget*>{
             Label3, Label17, Label18, CheckBox_Vse_Tochki, SpinEdit_Vid, SpinEdit_Sohr_Kajd_Min, SpinEdit_Vsego_Zagr,
             SpinEdit_Vsego_File, SpinEdit_Sr_Opozd_Pass, SpinEdit_Sr_Opozd_Gruz, Button_Sbros, Button_Sluch}) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    Connect();
    VsyoVSim();

    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - QPoint(width() / 2, height() / 2));
}

// Qt sends these signals for changes made in code as well as by the user. FormCreate,
// Button_SbrosClick and Button_SluchClick rely on that: they just set the controls and leave the
// rest to these handlers.
void TForm_Nastr::Connect() {
    connect(CheckBox_Pokaz_Knopki, &QCheckBox::toggled, this, [this](bool on) {
        nastr_.CheckBox_Pokaz_Knopki = on;
        // Buttons 4 and 9 keep their visibility whatever the box says. Empty entries of Knopki are
        // passed over, and the array must reach index 34.
        for (int n = 1; n <= 34; ++n) {
            if (n == 4 || n == 9) continue;
            if (QPushButton* b = form_.Knopki[static_cast<std::size_t>(n)]) b->setVisible(on);
        }
    });
    connect(CheckBox_Podskazki, &QCheckBox::toggled, this, [this](bool on) { form_.PokazPodskazki(on); });
    connect(CheckBox_Sohr_Kajd, &QCheckBox::toggled, this, [this](bool on) { sim_.Nastroiki_Faila.Sohr_Kajd = on; });
    connect(CheckBox_Sohr_GID, &QCheckBox::toggled, this, [this](bool on) { sim_.Nastroiki_Faila.Sohr_GID = on; });
    connect(CheckBox_Ne_skrivat_menu, &QCheckBox::toggled, this, [this](bool on) {
        nastr_.CheckBox_Ne_skrivat_menu = on;
        form_.PostoyannoeMenu(on);
    });
    connect(CheckBox_Bez_Zagol, &QCheckBox::toggled, this, [this](bool on) { nastr_.CheckBox_Bez_Zagol = on; });
    connect(CheckBox_Dokl, &QCheckBox::toggled, this, [this](bool on) { sim_.CheckBox_Dokl = on; });
    connect(CheckBox_Golos, &QCheckBox::toggled, this, [this](bool on) { sim_.CheckBox_Golos = on; });
    connect(CheckBox_Vse_Tochki, &QCheckBox::toggled, this, [this](bool on) { nastr_.CheckBox_Vse_Tochki = on; });
    connect(SpinEdit_Sohr_Kajd_Min, &QSpinBox::valueChanged, this,
            [this](int v) { railway::UstPeriodAvtosohr(sim_.Clock, v); });
    connect(SpinEdit_Vsego_Zagr, &QSpinBox::valueChanged, this, [this](int v) { sim_.Nastroiki_Faila.Vsego_Zagr = v; });
    connect(SpinEdit_Vsego_File, &QSpinBox::valueChanged, this, [this](int v) { sim_.Nastroiki_Faila.Vsego_File = v; });
    connect(SpinEdit_Vid, &QSpinBox::valueChanged, this, [this] { SpinEdit_VidChange(); });
    for (QSpinBox* s : {SpinEdit_Fon_Red, SpinEdit_Fon_Green, SpinEdit_Fon_Blue})
        connect(s, &QSpinBox::valueChanged, this, [this] {
            // While the window is hidden a new colour stays in the control. Loading the file into
            // a hidden window thus does not redraw for each value; FormCreate applies them
            // together at the end.
            if (isVisible()) Ust_Cvet_Fona();
        });
    connect(TrackBar_Yarkost, &QSlider::valueChanged, this, [this](int v) {
        // The label follows the slider even while the window is hidden. Only %1 is replaced, so
        // 100 gives "100%".
        Label2->setText(QStringLiteral("%1%").arg(v));
        if (isVisible()) Ust_Cvet_Fona();
    });
    connect(Button_Sbros, &QPushButton::clicked, this, &TForm_Nastr::Button_SbrosClick);
    connect(Button_Sluch, &QPushButton::clicked, this, &TForm_Nastr::Button_SluchClick);

    // The run settings the approach queues and the random formation read.
    railway::NastroikiPodhoda& n = sim_.Nastroiki;
    // n refers to sim_.Nastroiki, so the handler writes to the simulation's own field and stays
    // valid after Connect returns, as long as the simulation lives.
    connect(CheckBox_Avtom_Formir, &QCheckBox::toggled, this, [&n](bool on) { n.Avtom_Formir = on; });
    // Pairs each spin edit with the field it feeds. A new run setting needs a row here and a line
    // in VsyoVSim, or its design value would not reach the simulation.
    const std::pair<QSpinBox*, int railway::NastroikiPodhoda::*> runs[] = {
        {SpinEdit_Max_Opozd_Pass, &railway::NastroikiPodhoda::Max_Opozd_Pass},
        {SpinEdit_Max_Opozd_Gruz, &railway::NastroikiPodhoda::Max_Opozd_Gruz},
        {SpinEdit_Sr_Opozd_Pass, &railway::NastroikiPodhoda::Sr_Opozd_Pass},
        {SpinEdit_Sr_Opozd_Gruz, &railway::NastroikiPodhoda::Sr_Opozd_Gruz},
        {SpinEdit_Avt_Form_Nij, &railway::NastroikiPodhoda::Avt_Form_Nij},
        {SpinEdit_Avt_Form_Sever, &railway::NastroikiPodhoda::Avt_Form_Sever},
    };
    for (const auto& [s, field] : runs) {
        // The address is copied into the lambda because s and field end with the loop pass, while
        // the field itself lives in sim_.
        auto* f = &(n.*field);
        connect(s, &QSpinBox::valueChanged, this, [f](int v) { *f = v; });
    }
}

// Every control's value where it is read, as the design has it.
void TForm_Nastr::VsyoVSim() {
    nastr_.CheckBox_Pokaz_Knopki = CheckBox_Pokaz_Knopki->isChecked();
    nastr_.CheckBox_Ne_skrivat_menu = CheckBox_Ne_skrivat_menu->isChecked();
    nastr_.CheckBox_Bez_Zagol = CheckBox_Bez_Zagol->isChecked();
    nastr_.CheckBox_Vse_Tochki = CheckBox_Vse_Tochki->isChecked();
    // This gives the view its design value; FormCreate sets it again after the file is read. The
    // colours and the brightness have no line here because Ust_Cvet_Fona reads them straight from
    // the controls.
    nastr_.SpinEdit_Vid = SpinEdit_Vid->value();
    sim_.CheckBox_Dokl = CheckBox_Dokl->isChecked();
    sim_.CheckBox_Golos = CheckBox_Golos->isChecked();
    sim_.Nastroiki_Faila.Sohr_Kajd = CheckBox_Sohr_Kajd->isChecked();
    sim_.Nastroiki_Faila.Sohr_GID = CheckBox_Sohr_GID->isChecked();
    sim_.Nastroiki_Faila.Vsego_Zagr = SpinEdit_Vsego_Zagr->value();
    sim_.Nastroiki_Faila.Vsego_File = SpinEdit_Vsego_File->value();
    railway::UstPeriodAvtosohr(sim_.Clock, SpinEdit_Sohr_Kajd_Min->value());
    railway::NastroikiPodhoda& n = sim_.Nastroiki;
    n.Avtom_Formir = CheckBox_Avtom_Formir->isChecked();
    n.Max_Opozd_Pass = SpinEdit_Max_Opozd_Pass->value();
    n.Max_Opozd_Gruz = SpinEdit_Max_Opozd_Gruz->value();
    n.Sr_Opozd_Pass = SpinEdit_Sr_Opozd_Pass->value();
    n.Sr_Opozd_Gruz = SpinEdit_Sr_Opozd_Gruz->value();
    n.Avt_Form_Nij = SpinEdit_Avt_Form_Nij->value();
    n.Avt_Form_Sever = SpinEdit_Avt_Form_Sever->value();
}

// Needs the scheme data and any restored save to be in the simulation already, because the view
// count, the save header and the lamps are read from it. The steps must keep their order: a stored
// view number set before the maximum is raised would be cut to 1, and the lamps can be drawn only
// on a picture that exists. A null panel makes the form draw the scheme without a ready picture.
void TForm_Nastr::FormCreate(const railway::Raster* panel) {
    // 1. The view's range.
    SpinEdit_Vid->setMaximum(std::max(1, railway::ViewCount(sim_.M.Data)));

    // 2. The seven run settings: from the restored save header, or the
    // design values into the header.
    if (railway::EstSohr(sim_)) {
        // Setting a control runs its handler, which puts the value into sim_.Nastroiki. The spin
        // edits cut what is out of range: a 0 in z[20] becomes 1, and 15 becomes 12.
        const auto& z = sim_.Sohr.Sohr_Zagol;
        CheckBox_Avtom_Formir->setChecked(z[19] != 0);
        SpinEdit_Max_Opozd_Pass->setValue(z[20]);
        SpinEdit_Max_Opozd_Gruz->setValue(z[21]);
        SpinEdit_Sr_Opozd_Pass->setValue(z[22]);
        SpinEdit_Sr_Opozd_Gruz->setValue(z[23]);
        SpinEdit_Avt_Form_Nij->setValue(z[24]);
        SpinEdit_Avt_Form_Sever->setValue(z[25]);
    }
    // Runs with or without a save, after the restored values have reached sim_.Nastroiki through
    // the handlers.
    railway::NastroikiVZagolovok(sim_);

    // 3-4. The settings file: every setting with the control's state as its
    // default; a control changed runs its handler.  What the file holds
    // that cannot be used is said once, and the file stays as it is.
    const std::optional<TIniFile> f = TIniFile::Load(ini_.chitat);
    // If the load failed, an empty file stands in, so the loop below needs no second path and the
    // controls keep their state.
    const TIniFile ini = f.value_or(TIniFile{});
    // A boolean is read as an integer, true when not 0; the view's design
    // value is its default 1.
    for (const FailNastroika& n : FailovyeNastroiki()) n.Ustanovit(ini.ReadInteger(kSekciya, n.key, n.Znachenie()));
    // The warning follows the loop, so the controls already hold the values in use when the box
    // opens.
    if (!f) {
        Preduprezhdenie("Не удалось прочитать файл настроек " + ini_.chitat.string() +
                        ".\r\nВсе настройки взяты по умолчанию. Файл оставлен как есть и не будет перезаписан.");
    } else {
        if (const TIniFile::Faults bad = f->Check(kSekciya, Klyuchi()); !bad.empty())
            Preduprezhdenie(TekstOshibokNastroek(ini_.chitat, bad));
    }

    // 5-8. The view's size, the scheme and the main window, the palette,
    // and the lamps that the restored state lit.
    SpinEdit_VidChange();
    // The handler of SpinEdit_Vid updates just the size label, so the view number is copied here
    // by hand. A later change by the user does not alter nastr_; it goes to the file on closing
    // and takes effect at the next start.
    nastr_.SpinEdit_Vid = SpinEdit_Vid->value();
    if (panel)
        form_.ProrisMnemoshemi(*panel);
    else
        form_.ProrisMnemoshemi();
    Ust_Cvet_Fona();
    // Has to follow the drawing of the scheme above, since the lamps are set on that new picture.
    // Lamps in state 0 are skipped.
    for (std::size_t i = 0; i < sim_.M.Lamp.Count(); ++i) {
        const int sost = sim_.M.Lamp.GetItem(static_cast<long long>(i)).Sost;
        if (sost != 0) railway::UstLamp(sim_, static_cast<int>(i), sost);
    }
    // Ust_Cvet_Fona has already refreshed the pictures once, but before the lamps were set, so
    // they are refreshed again.
    form_.ObnovitKartinki();
}

// Reads the file afresh, replaces the known keys and writes the result to ini_.pisat. The seven
// run settings are not written here, because FailovyeNastroiki does not list them.
void TForm_Nastr::FormClose() {
    // The file as it stands now, so that whatever else it holds stays; one
    // that is there but cannot be read is not replaced.
    std::optional<TIniFile> f = TIniFile::Load(ini_.chitat);
    // Returning here leaves the file untouched: saving without its old contents would lose
    // whatever else it holds.
    if (!f) {
        Preduprezhdenie("Настройки не записаны: не удалось прочитать файл " + ini_.chitat.string() +
                        ", и он оставлен как есть.");
        return;
    }
    // Lines that could not be read, or that stand where they are not read,
    // become comments, so nothing of them is lost and they are not said
    // again; the values follow.
    TIniFile::Faults bad = f->Check(kSekciya, Klyuchi());
    // Both kinds of line go into one list and are commented out before the values are written,
    // while they still match the file that Check looked at. Keys with unreadable values need no
    // such care, as the loop below writes them anew.
    bad.lines.insert(bad.lines.end(), bad.misplaced.begin(), bad.misplaced.end());
    f->CommentOut(bad.lines);
    // The booleans as "1" or "0", the integers in decimal.
    for (const FailNastroika& n : FailovyeNastroiki()) f->WriteInteger(kSekciya, n.key, n.Znachenie());
    std::error_code ec;
    // The directory for ini_.pisat may not exist yet. With ec the call does not throw, and a
    // failure shows up when Save cannot write.
    fs::create_directories(ini_.pisat.parent_path(), ec);
    // After a save the written file becomes the one to read. Otherwise, with separate places, a
    // second close would start again from the program's old copy and drop what the first one kept.
    // A failed save leaves both paths as they were.
    if (f->Save(ini_.pisat))
        ini_.chitat = ini_.pisat;
    else
        Preduprezhdenie("Настройки не записаны: не удалось записать файл " + ini_.pisat.string() + ".");
}

// Builds one row per stored setting: its key and exactly one control, with the other two pointers
// null. Adding a control here is enough to have it loaded, checked and saved, provided its object
// name has the usual prefix of nine characters.
std::vector<TForm_Nastr::FailNastroika> TForm_Nastr::FailovyeNastroiki() const {
    std::vector<FailNastroika> v;
    // Dropping nine characters turns "CheckBox_Golos" into the key "Golos".
    for (QCheckBox* c : {CheckBox_Pokaz_Knopki, CheckBox_Podskazki, CheckBox_Sohr_Kajd, CheckBox_Sohr_GID,
                         CheckBox_Ne_skrivat_menu, CheckBox_Bez_Zagol, CheckBox_Dokl, CheckBox_Golos,
                         CheckBox_Vse_Tochki})
        v.push_back({c->objectName().mid(9).toStdString(), c, nullptr, nullptr});  // after "CheckBox_"
    // This prefix also has nine characters, so "SpinEdit_Vid" gives "Vid".
    for (QSpinBox* s : {SpinEdit_Sohr_Kajd_Min, SpinEdit_Vsego_Zagr, SpinEdit_Vsego_File, SpinEdit_Vid,
                        SpinEdit_Fon_Blue, SpinEdit_Fon_Green, SpinEdit_Fon_Red})
        v.push_back({s->objectName().mid(9).toStdString(), nullptr, s, nullptr});  // after "SpinEdit_"
    v.push_back({"Yarkost", nullptr, nullptr, TrackBar_Yarkost});
    return v;
}

// Taken from the same table as the loop that reads the values, so Check looks for exactly the keys
// that are used.
std::vector<std::string> TForm_Nastr::Klyuchi() const {
    std::vector<std::string> keys;
    for (const FailNastroika& n : FailovyeNastroiki()) keys.push_back(n.key);
    return keys;
}

// The slider is used without a test when the other two pointers are null, so a row must have one
// control set. A box counts as 1 or 0.
int TForm_Nastr::FailNastroika::Znachenie() const {
    return check ? (check->isChecked() ? 1 : 0) : spin ? spin->value() : slider->value();
}

// The control itself limits the value: 300 for a colour becomes 255 and -5 becomes 0. Setting the
// value it already has sends no signal, so the handler does not run then.
void TForm_Nastr::FailNastroika::Ustanovit(int v) const {
    if (check)
        check->setChecked(v != 0);
    else if (spin)
        spin->setValue(v);
    else
        slider->setValue(v);
}

// Shows a warning through the simulation's dialogs, which must be set by then. The answer is
// ignored, since there is nothing to choose. With QtDialogs, systemModal gives the box the same
// stay-on-top hint as this window, and the call returns once the box is closed.
void TForm_Nastr::Preduprezhdenie(std::string text) {
    railway::BoxRequest box;
    box.caption = "Предупреждение";
    box.icon = railway::BoxIcon::Warning;
    box.systemModal = true;
    box.text = std::move(text);
    sim_.S.dialogs->Show(box);
}

// Composes the warning from the parts that apply: the list of keys and the list of lines each
// appear only when they are not empty. The text breaks with a carriage return and a line feed,
// which MakeMessageBox turns into plain line feeds.
std::string TekstOshibokNastroek(const fs::path& file, const TIniFile::Faults& bad) {
    // Joins the items with commas, so 3 and 7 give "3, 7". It takes both the key names and the
    // line numbers.
    auto spisok = [](const auto& items) {
        std::string s;
        for (const auto& i : items) {
            if (!s.empty()) s += ", ";
            // The choice has to be made at compile time, because std::to_string does not accept a
            // string and a plain if would not compile for the keys.
            if constexpr (std::is_same_v<std::decay_t<decltype(i)>, std::string>)
                s += i;
            else
                s += std::to_string(i);
        }
        return s;
    };
    std::string t = "Файл настроек " + file.string() + " повреждён.";
    if (!bad.keys.empty()) t += "\r\nНе удалось прочитать значения: " + spisok(bad.keys) + ".";
    if (!bad.lines.empty()) t += "\r\nНе удалось разобрать строки: " + spisok(bad.lines) + ".";
    t += "\r\nВместо них взяты значения по умолчанию. Файл оставлен как есть; при закрытии окна «Настройки» "
         "в него будут записаны текущие значения, а неразобранные строки останутся в нём как комментарии.";
    return t;
}

// Shows the size of the chosen view. FormCreate also calls it directly, because a stored number
// equal to the current one sends no signal and the label would stay empty.
void TForm_Nastr::SpinEdit_VidChange() {
    const railway::SchemeView v = railway::ReadView(sim_.M.Data, SpinEdit_Vid->value());
    Label18->setText(QStringLiteral("%1 x %2").arg(v.Width).arg(v.HeightWord));
}

// Puts back the same values the constructor uses: brightness 100 and the colour 80, 128, 80. The
// handlers recolour the scheme while the window is visible, once for each control that really
// changes. The file gets the values on closing.
void TForm_Nastr::Button_SbrosClick() {
    TrackBar_Yarkost->setValue(100);
    SpinEdit_Fon_Blue->setValue(80);
    SpinEdit_Fon_Green->setValue(128);
    SpinEdit_Fon_Red->setValue(80);
}

// Draws a value for each spin edit from its own limits and raises it to the minimum where needed.
// For a range of 1 to 12 the call is Random(13), and a draw of 0 is set as 1. The handlers then
// pass the numbers to the simulation.
void TForm_Nastr::Button_SluchClick() {
    for (QSpinBox* s : {SpinEdit_Sr_Opozd_Pass, SpinEdit_Sr_Opozd_Gruz, SpinEdit_Max_Opozd_Pass,
                        SpinEdit_Max_Opozd_Gruz, SpinEdit_Avt_Form_Nij, SpinEdit_Avt_Form_Sever})
        s->setValue(std::max(sim_.Random(s->maximum() + 1), s->minimum()));
}

// Passes the three colours and the brightness from the controls to the scheme, then refreshes the
// form's pictures so that the new palette is seen.
void TForm_Nastr::Ust_Cvet_Fona() {
    railway::Ust_Cvet_Fona(sim_.Scheme, SpinEdit_Fon_Red->value(), SpinEdit_Fon_Green->value(),
                           SpinEdit_Fon_Blue->value(), TrackBar_Yarkost->value());
    form_.ObnovitKartinki();
}

// Paired with hideEvent, which turns the keys on again. Both test Pult because the form may have
// none at that moment.
void TForm_Nastr::showEvent(QShowEvent* e) {
    // While the window is shown the console keys do nothing.
    if (form_.Pult) form_.Pult->EnableAll(false);
    QWidget::showEvent(e);
}

// Showing the window is not enough to keep the keys off, since the user can switch between windows
// while this one stays open.
void TForm_Nastr::changeEvent(QEvent* e) {
    // Back in this window after the main window was active (which enables
    // its keys again): the keys typed here are this window's own.
    if (e->type() == QEvent::ActivationChange && isVisible() && isActiveWindow() && form_.Pult)
        form_.Pult->EnableAll(false);
    QWidget::changeEvent(e);
}

// Without this the console keys would stay off after the window is gone.
void TForm_Nastr::hideEvent(QHideEvent* e) {
    if (form_.Pult) form_.Pult->EnableAll(true);
    QWidget::hideEvent(e);
}

void TForm_Nastr::closeEvent(QCloseEvent* e) {
    // Only the dispatcher's own close (Esc, the close box) writes the file:
    // when the program ends, the application closes the windows left open,
    // and that is no close of this one.
    if (!form_.Zakryto) FormClose();
    QWidget::closeEvent(e);
}

void TForm_Nastr::mouseMoveEvent(QMouseEvent* e) {
    // The automatic main menu goes in when the mouse is over this window.
    form_.Image_mnemMouseMove(Qt::NoModifier, 1, 30);
    QWidget::mouseMoveEvent(e);
}

// Watches without consuming: the event goes on to the base class and then to the control. A delay
// of 500 or less is left as it is, so the tip is hidden only when the delay really has to come
// down.
bool TForm_Nastr::eventFilter(QObject* watched, QEvent* e) {
    // These hints show again after a graph window has raised the delay.
    if ((e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) && HintDelay() > 500) {
        SetHintDelay(500);
        QToolTip::hideText();
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace console
