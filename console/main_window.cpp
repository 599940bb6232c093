#include "console/main_window.h"

#include "console/about_box.h"
#include "console/console_controls.h"
#include "console/fonts.h"
#include "console/formation_menu.h"
#include "console/qt_dialogs.h"
#include "railway/scheme/atlas.h"
#include "railway/interlocking/indication.h"
#include "railway/scheme/scheme_build.h"
#include "railway/savefile/save.h"
#include "railway/step.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace console {

namespace {

struct KnopkaText {
    int n;
    const char* caption;
    const char* hint;
};

// Captions and hints of the console buttons.
constexpr KnopkaText kKnopki[] = {
    {1, "", "1"},   {2, "<", "Q"},  {3, "", "A"},   {5, "2", "2"},  {6, "I", "W"},  {7, "3", "S"},
    {8, "5", "X"},  {10, "2", "3"}, {11, "I", "E"}, {12, "3", "D"}, {13, "5", "C"}, {14, "", "4"},
    {15, ">", "R"}, {16, "", "F"},
    {17, "Н-Вартовск I", "F1/Shift+F1"},
    {18, "Н-Вартовск II", "F2/Shift+F2"},
    {19, "Мегион", "F3/Shift+F3"},
    {20, "Урьевский", "F4"},
    {21, "Лангепас", "F5/Shift+F5"},
    {22, "Чумпас", "F6"},
    {23, "Ульт - Ягун", "F7/Shift+F7"},
    {24, "Вач - Ягун", "F8"},
    {25, "Сурмятин", "F9"},
    {26, "Почекуйка", "F10"},
    {27, "Силинский", "F11/Shift+F11"},
    {28, "Сургут", "F12/Shift+F12"},
    {29, "Подсвет", "Контроль положения стрелок и направления автоблокировки <PageUp>"},
    {30, "Без сигн.", "Установка маршрута без открытия сигнала <B>"},
    {31, "Отмена", "Отмена маршрута <Del>"},
    {32, "Маневры", "Задание маневрового маршрута <M>"},
    {33, "Разр. Ч", "Разрешение на открытие выходного сигнала Ч \"<\""},
    {34, "Разр. Н", "Разрешение на открытие выходного сигнала Н \">\""},
};

// The height of the menu bar while the menu shows: the first row that holds
// the scheme below it.
constexpr int kMenuZone = 16;

}  // namespace

TForm1::TForm1(railway::Sim& sim, IScreen& screen, WindowSettings& nastr, QWidget* parent)
    : QMainWindow(parent), sim_(sim), screen_(screen), nastr_(nastr) {
    setWindowTitle(QStringLiteral("Молк ДНЦ"));
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 8));
    menuBar()->setNativeMenuBar(false);

    Scroll = new QScrollArea(this);
    Scroll->setFrameShape(QFrame::NoFrame);
    Scroll->setWidgetResizable(false);
    Scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Scroll->setFocusPolicy(Qt::NoFocus);
    Klient = new QWidget;
    Klient->setAutoFillBackground(true);
    QPalette pal = Klient->palette();
    pal.setColor(QPalette::Window, Qt::black);
    Klient->setPalette(pal);
    Scroll->setWidget(Klient);
    setCentralWidget(Scroll);

    Image_mnem = new RasterView(Klient);
    Image_mnem->SetRaster(&sim_.Scheme);
    Image_mnem->onMouseMove = [this](QMouseEvent* e) {
        Image_mnemMouseMove(e->modifiers(), e->position().toPoint().x(), e->position().toPoint().y());
    };
    Image_mnem->onMouseDown = [this](QMouseEvent* e) {
        Image_mnemMouseDown(e->button(), e->modifiers(), e->position().toPoint().x(), e->position().toPoint().y());
    };
    Image_mnem->onMouseUp = [this](QMouseEvent*) { Image_mnemMouseUp(); };

    Image_Clock = new RasterView(Klient);
    Image_Clock->SetRaster(&sim_.Clock.Image_Clock);
    Image_Clock->resize(railway::kClockWidth, railway::kClockHeight);

    Label_pause = new QLabel(Klient);
    Label_pause->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label_pause->setFixedSize(railway::kClockWidth, QFontMetrics(font()).height() + 2);

    CreateButtons();
    CreateMenu();
    SozdatMenuFormirovaniya(*this, sim_);

    // The arrow keys scroll the window.
    auto bind = [this](QAction*& a, const char* name, Qt::Key key, void (TForm1::*fn)()) {
        a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(QKeySequence(key));
        connect(a, &QAction::triggered, this, fn);
        addAction(a);
    };
    bind(ActionRight, "ActionRight", Qt::Key_Right, &TForm1::ActionRightExecute);
    bind(ActionLeft, "ActionLeft", Qt::Key_Left, &TForm1::ActionLeftExecute);
    bind(ActionUp, "ActionUp", Qt::Key_Up, &TForm1::ActionUpExecute);
    bind(ActionDown, "ActionDown", Qt::Key_Down, &TForm1::ActionDownExecute);

    // The clock timer fires as often as the system allows; each event runs
    // the due simulation step, if any.  It also fires inside the event loop
    // of a box that a key or a dialog opened, and of a box raised by a step
    // that a box's own timer ran: a box that holds the steps holds them
    // against this timer too.
    Timer1.setInterval(1);
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        if (!StepsHeld()) railway::Timer1Timer(sim_);
    });
    sim_.Clock.View = this;

    // The pictures follow the simulation at screen pace, not step pace.
    refresh_.setInterval(40);
    connect(&refresh_, &QTimer::timeout, this, &TForm1::ObnovitKartinki);
    refresh_.start();

    qApp->installEventFilter(this);
    Pult = std::make_unique<TPult>(*this, sim_, nastr_);
    sim_.S.graphs = &Grafiki;
}

TForm1::~TForm1() {
    if (sim_.S.graphs == &Grafiki) sim_.S.graphs = &sim_.S.nullGraphs;
    Pult.reset();
    qApp->removeEventFilter(this);
    if (sim_.Clock.View == this) sim_.Clock.View = nullptr;
}

void TForm1::CreateButtons() {
    for (const KnopkaText& k : kKnopki) {
        auto* b = new QPushButton(QString::fromUtf8(k.caption), Klient);
        b->setObjectName(k.n == 29 ? QStringLiteral("Button_Podsvet") : QStringLiteral("Button%1").arg(k.n));
        b->setToolTip(QString::fromUtf8(k.hint));
        if (k.n <= 16) b->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
        Knopki[static_cast<std::size_t>(k.n)] = b;
    }
    Button_Podsvet = Knopki[29];
}

void TForm1::CreateMenu() {
    QMenuBar* bar = menuBar();
    N[1] = bar->addAction(QStringLiteral("ГИД"));
    N[2] = bar->addAction(QStringLiteral("НГДП"));
    MenuSpravka = bar->addMenu(QStringLiteral("Справка..."));
    N[3] = MenuSpravka->menuAction();
    N19 = MenuSpravka->addAction(QStringLiteral("по составам"));
    N19->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F1));
    N20 = MenuSpravka->addAction(QStringLiteral("по подходам"));
    N20->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F2));
    N28 = MenuSpravka->addAction(QStringLiteral("по графикам курсирования"));
    N28->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F3));
    N[4] = bar->addAction(QStringLiteral("Ограничения скорости"));
    N[4]->setEnabled(false);
    MenuFormir = bar->addMenu(QStringLiteral("Сформировать..."));
    N[5] = MenuFormir->menuAction();
    N[6] = bar->addAction(QStringLiteral("Настройки"));
    MenuHelp = bar->addMenu(QStringLiteral("?"));
    N[7] = MenuHelp->menuAction();
    N18 = MenuHelp->addAction(QStringLiteral("О программе"));
    // The report shortcuts work while the menu is hidden.
    addAction(N19);
    addAction(N20);
    addAction(N28);
    N[8] = bar->addAction(QStringLiteral("   "));
    // A menu bar item shows either its picture or its caption: these keep
    // their captions.
    N[9] = bar->addAction(QStringLiteral("Свернуть"));
    N[10] = bar->addAction(QStringLiteral("Закрыть"));
    connect(N[6], &QAction::triggered, this, &TForm1::N6Click);
    connect(N18, &QAction::triggered, this, &TForm1::N18Click);
    connect(N[9], &QAction::triggered, this, &TForm1::N9Click);
    connect(N[10], &QAction::triggered, this, &TForm1::N10Click);
    for (int i = 1; i <= 10; ++i) {
        N[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("N%1").arg(i));
        N[static_cast<std::size_t>(i)]->setVisible(false);
    }
    UpdateMenuBar();
}

bool TForm1::MenuShown() const { return N[1]->isVisible(); }

void TForm1::UpdateMenuBar() {
    bool any = false;
    for (int i = 1; i <= 10; ++i) any = any || N[static_cast<std::size_t>(i)]->isVisible();
    menuBar()->setVisible(any);
}

void TForm1::ProrisMnemoshemi() {
    railway::Raster panel;
    // A panel that cannot be read leaves the stations undrawn; start-up has
    // checked that the file is there.
    railway::LoadPanelBitmap(std::string(), panel);
    Image_Zagr = std::move(panel);
    ProrisMnemoshemi(Image_Zagr);
}

void TForm1::ProrisMnemoshemi(const railway::Raster& panel) {
    // The view as the scheme build takes it: the setting within 1..Nv.
    const int nv = sim_.M.Data.W(railway::Block::Data_Graph_Vid, 0);
    vid_ = std::clamp(nastr_.SpinEdit_Vid, 1, std::max(1, nv));
    const ViewSize v = ReadViewSize(sim_.M.Data, vid_);
    const int w = v.width, h = std::max(0, v.heightWord - 1);
    Image_mnem->move(0, 0);
    Image_mnem->resize(w, h);
    Klient->setFixedSize(w, h);

    const int frame = screen_.FrameWidth(), caption = screen_.CaptionHeight();
    const std::vector<QSize> monitors = screen_.Monitors();
    geom_ = LayoutWindow(w, h, nastr_.CheckBox_Bez_Zagol, monitors, frame, caption);
    Dva_Monitora = geom_.Dva_Monitora;
    sim_.Dva_Monitora = static_cast<std::uint8_t>(Dva_Monitora);
    if (!geom_.border) setWindowFlag(Qt::FramelessWindowHint, true);
    Scroll->setHorizontalScrollBarPolicy(geom_.hScroll || geom_.vScroll ? Qt::ScrollBarAsNeeded
                                                                         : Qt::ScrollBarAlwaysOff);
    Scroll->setVerticalScrollBarPolicy(geom_.hScroll || geom_.vScroll ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
    move(geom_.pos);
    setFixedSize(geom_.client);
    outer_ = geom_.Outer(frame, caption);
    if (geom_.filler) {
        Chern_Forma = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::Tool);
        Chern_Forma->setAutoFillBackground(true);
        QPalette pal = Chern_Forma->palette();
        pal.setColor(QPalette::Window, Qt::black);
        Chern_Forma->setPalette(pal);
        Chern_Forma->setGeometry(geom_.fillerRect);
        Chern_Forma->show();
    }

    // Clock picture and pace label.
    Image_Clock->move(v.clockX + 6, 6);
    Label_pause->move(static_cast<int>(std::nearbyint(Image_Clock->width() / 2.0 - Label_pause->width() / 2.0)) +
                          Image_Clock->x(),
                      Image_Clock->y() + Image_Clock->height() + 4);

    // Console buttons.
    Verh_Knopok = h - 48;
    Verh_Knopok2 = h - 82;
    for (int n = 1; n <= kKnopkiMax; ++n)
        if (QPushButton* b = Knopki[static_cast<std::size_t>(n)]) {
            b->setGeometry(KnopkaRect(n, h));
            b->setVisible(nastr_.CheckBox_Pokaz_Knopki);
        }

    // The scheme itself; then the menu bar, once.
    if (Image2.Width() == 0) Image2 = railway::MakeAtlas();
    railway::SchemeBuild build(sim_, panel, Image2);
    build.Vid = vid_;
    build.Vse_Tochki = nastr_.CheckBox_Vse_Tochki;
    railway::ProrisMnemoshemi(build);
    Image_mnem->SetRaster(&sim_.Scheme);
    ObnovitKartinki();
    if (Vis_Menu < 1) {
        if (!geom_.border) PadMenu();
        N[1]->setVisible(true);
        menuBar()->setVisible(true);
        Vis_Menu = menuBar()->sizeHint().height();
        N[1]->setVisible(false);
        UpdateMenuBar();
        if (nastr_.CheckBox_Ne_skrivat_menu && geom_.border) {
            if (!geom_.vScroll && geom_.monitor.height() > h + 1) IzmenitVisotu(Vis_Menu);
            for (int i = 1; i <= 7; ++i) N[static_cast<std::size_t>(i)]->setVisible(true);
            UpdateMenuBar();
        }
    }
    laidOut_ = true;
}

// The permanent menu makes the window taller (or, switched off, shorter)
// by the menu bar.  On the second monitor the window stands on the
// screen's bottom edge: it grows or shrinks at its top, and the black
// filler above it with it.
void TForm1::IzmenitVisotu(int dy) {
    setFixedSize(width(), height() + dy);
    outer_.rheight() += dy;
    if (Dva_Monitora != 1) return;
    move(x(), y() - dy);
    geom_.pos.ry() -= dy;
    if (Chern_Forma) {
        geom_.fillerRect.setHeight(geom_.fillerRect.height() - dy);
        Chern_Forma->setGeometry(geom_.fillerRect);
    }
}

// In the borderless window the spacer item pushes minimize and close to the
// right end of the bar: it takes one blank more as long as the last item
// still fits on the bar.
void TForm1::PadMenu() {
    for (int i = 1; i <= 10; ++i) N[static_cast<std::size_t>(i)]->setVisible(true);
    QMenuBar* bar = menuBar();
    bar->setVisible(true);
    bar->resize(width(), bar->sizeHint().height());
    auto fits = [bar, this] {
        const QRect r = bar->actionGeometry(N[10]);
        return r.isValid() && r.right() < bar->width();
    };
    QString text = N[8]->text();
    for (int guard = 0; guard < 4000 && fits(); ++guard) {
        text += QLatin1Char(' ');
        N[8]->setText(text);
        if (!fits()) {
            text.chop(1);
            N[8]->setText(text);
            break;
        }
    }
    for (int i = 10; i >= 1; --i) N[static_cast<std::size_t>(i)]->setVisible(false);
    UpdateMenuBar();
}

void TForm1::MoveAll(int dy) {
    Image_Clock->move(Image_Clock->x(), Image_Clock->y() + dy);
    Label_pause->move(Label_pause->x(), Label_pause->y() + dy);
    if (nastr_.CheckBox_Pokaz_Knopki)
        for (QPushButton* b : Knopki)
            if (b) b->move(b->x(), b->y() + dy);
}

void TForm1::Image_mnemMouseMove(Qt::KeyboardModifiers, int, int y) {
    if (nastr_.CheckBox_Ne_skrivat_menu && geom_.border) return;
    if (y >= 0 && y < kMenuZone && !MenuShown()) {
        Image_mnem->move(0, -Vis_Menu);
        MoveAll(-Vis_Menu);
        for (int i = 1; i <= 7; ++i) N[static_cast<std::size_t>(i)]->setVisible(true);
        if (!geom_.border)
            for (int i = 8; i <= 10; ++i) N[static_cast<std::size_t>(i)]->setVisible(true);
        UpdateMenuBar();
    }
    if (y >= Vis_Menu && MenuShown()) {
        Image_mnem->move(0, 0);
        MoveAll(Vis_Menu);
        for (int i = 10; i >= 1; --i) N[static_cast<std::size_t>(i)]->setVisible(false);
        UpdateMenuBar();
    }
}

int TForm1::StanzNaSheme(int x, int y) const { return StationAt(sim_.M.Data, vid_, x, y); }

void TForm1::Image_mnemMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    const int n = StanzNaSheme(x, y);
    if (n < 1 || n > 12) return;  // only the twelve stations have a key
    if (button == Qt::LeftButton) {
        if (StationKey) StationKey(n);
        return;
    }
    Otkr_Zadan = 1;
    if (StationKey) StationKey(n);
    if (Knopki[1]->isHidden()) {
        // The stations with the task dialog's track tables: 1, 3, 5, 7 and 12.
        const bool zadan = n == 1 || n == 3 || n == 5 || n == 7 || n == 12;
        if (QWidget* d = zadan ? Form_Zadan_DSP : Form_Zadan_Mash) {
            d->activateWindow();
            d->setFocus(Qt::OtherFocusReason);
        }
    }
    Otkr_Zadan = 0;
}

void TForm1::Image_mnemMouseUp() {
    if (Pult) Pult->SchemeMouseUp();
    Knopka_Najata = 0;
    if (sim_.Podsvet_Vkl == 1) railway::PodsvetStanz(sim_, 0, 1);
}

void TForm1::FormKeyUp() { Image_mnemMouseUp(); }

void TForm1::keyReleaseEvent(QKeyEvent* e) {
    if (!e->isAutoRepeat()) FormKeyUp();
    QMainWindow::keyReleaseEvent(e);
}

void TForm1::ActionRightExecute() {
    QScrollBar* s = Scroll->horizontalScrollBar();
    if (s->isVisible()) s->setValue(outer_.width());
}
void TForm1::ActionLeftExecute() {
    QScrollBar* s = Scroll->horizontalScrollBar();
    if (s->isVisible()) s->setValue(0);
}
void TForm1::ActionUpExecute() {
    QScrollBar* s = Scroll->verticalScrollBar();
    if (s->isVisible()) s->setValue(0);
}
void TForm1::ActionDownExecute() {
    QScrollBar* s = Scroll->verticalScrollBar();
    if (s->isVisible()) s->setValue(outer_.height());
}

void TForm1::AddWheelWindow(QWidget* window, std::function<void()> up, std::function<void()> down) {
    wheel_.push_back(WheelWindow{window, std::move(up), std::move(down)});
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
    AppMessage(watched, e);
    // The scheme does not scroll line by line under the wheel: the wheel
    // jumps to its top or bottom edge (above) and nothing else.
    if (e->type() == QEvent::Wheel &&
        (watched == Scroll || watched == Scroll->viewport() || watched == Scroll->verticalScrollBar() ||
         watched == Scroll->horizontalScrollBar()))
        return true;
    return QMainWindow::eventFilter(watched, e);
}

bool TForm1::AppMessage(QObject* receiver, QEvent* e) {
    // A wheel turn is seen once, when it reaches its window; the widgets it
    // is then passed on to get it as usual.
    if (e->type() != QEvent::Wheel || !qobject_cast<QWindow*>(receiver)) return false;
    const bool forward = static_cast<QWheelEvent*>(e)->angleDelta().y() > 0;
    // The main window's bindings, which other windows may have disabled.
    if (isActiveWindow() && Scroll->verticalScrollBar()->isVisible()) (forward ? ActionUp : ActionDown)->trigger();
    for (const WheelWindow& w : wheel_)
        if (w.window && w.window->isActiveWindow()) {
            if (forward && w.up) w.up();
            if (!forward && w.down) w.down();
        }
    return false;
}

void TForm1::N9Click() {
    Image_mnemMouseMove(Qt::NoModifier, 0, 20);
    showMinimized();
    if (Chern_Forma) Chern_Forma->showMinimized();
}

void TForm1::N10Click() { close(); }

void TForm1::N6Click() {
    if (!Form_Nastr) return;
    Form_Nastr->show();
    Form_Nastr->raise();
    Form_Nastr->activateWindow();
}

void TForm1::N18Click() {
    railway::BoxRequest box;
    box.caption = "   О программе";
    box.icon = railway::BoxIcon::Information;
    box.defaultDesktopOnly = screen_.Monitors().size() >= 2;
    box.text = OProgrammeTekst(railway::kVersiya);
    sim_.S.dialogs->Show(box);
}

void TForm1::closeEvent(QCloseEvent* e) { FormClose(e); }

void TForm1::FormClose(QCloseEvent* e) {
    if (sim_.Podsvet_Vkl == 1) railway::PodsvetStanz(sim_, 0, 1);
    std::vector<railway::OtkazZapisi> otkazy;
    try {
        otkazy = railway::SohrPriZakritii(sim_);
    } catch (const std::exception& ex) {
        otkazy = {{railway::kFailSohr, ex.what()}};
    }
    // Nothing was lost: the previous "Save.sav" is whole.  The window stays
    // unless the user chooses to leave without what could not be saved (a
    // folder that cannot be written would otherwise keep the program open
    // for good); closed again, it tries the save again.
    if (!otkazy.empty() && !railway::VyitiBezSohraneniya(sim_, otkazy)) {
        e->ignore();
        return;
    }
    Zakryto = true;
    e->accept();
    if (OnClosed) OnClosed();
}

void TForm1::AppError(const std::string& text) { railway::AppError(sim_, text); }

void TForm1::PokazPodskazki(bool on) {
    for (const KnopkaText& k : kKnopki)
        if (QPushButton* b = Knopki[static_cast<std::size_t>(k.n)]) b->setToolTip(on ? QString::fromUtf8(k.hint) : QString());
}

void TForm1::PostoyannoeMenu(bool on) {
    // Only while the clock runs in a window with a border; otherwise the
    // setting acts through the file at the next start.
    if (!geom_.border || !sim_.Clock.Running || Vis_Menu < 1) return;
    if (on) {
        // The automatic menu, if it is out, goes in first.
        if (MenuShown()) {
            Image_mnem->move(0, 0);
            MoveAll(Vis_Menu);
        }
    }
    const bool vScroll = Scroll->verticalScrollBar()->isVisible() || geom_.vScroll;
    if (!vScroll) IzmenitVisotu(on ? Vis_Menu : -Vis_Menu);
    for (int i = 10; i >= 1; --i) N[static_cast<std::size_t>(i)]->setVisible(on && i <= 7);
    UpdateMenuBar();
}

void TForm1::PaceChanged(bool running, const std::string& label) {
    if (running && !Timer1.isActive()) Timer1.start();
    if (!running) Timer1.stop();
    Label_pause->setText(QString::fromStdString(label));
}

void TForm1::ObnovitKartinki() {
    Image_mnem->Sync();
    Image_Clock->Sync();
    // The pace label stands on the scheme's background colour.
    const railway::Rgb c = sim_.Scheme.Palette[1];
    const QRgb fon = qRgb(c.r, c.g, c.b);
    if (fon != labelFon_ || !Label_pause->autoFillBackground()) {
        labelFon_ = fon;
        Label_pause->setAutoFillBackground(true);
        QPalette pal = Label_pause->palette();
        pal.setColor(QPalette::Window, QColor(fon));
        Label_pause->setPalette(pal);
    }
}

}  // namespace console
