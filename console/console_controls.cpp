#include "console/console_controls.h"

#include "railway/interlocking/console_press.h"
#include "railway/step.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace console {

namespace {

constexpr int kSpace = Qt::Key_Space;
constexpr int kPodsvet = 29;

bool IsStation(int n) { return n >= 17 && n <= 28; }

// Only these modifier keys take part in a binding; the keypad flag does not.
Qt::KeyboardModifiers BindingMods(Qt::KeyboardModifiers m) {
    return m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

Qt::KeyboardModifiers ShiftCtrl(Qt::KeyboardModifiers m) { return m & (Qt::ShiftModifier | Qt::ControlModifier); }

// The route keys: button number, key.
struct MarshKey {
    int n;
    int key;
};
constexpr MarshKey kMarshKeys[] = {
    {1, Qt::Key_1},  {2, Qt::Key_Q},  {3, Qt::Key_A},  {5, Qt::Key_2},  {6, Qt::Key_W},
    {7, Qt::Key_S},  {8, Qt::Key_X},  {10, Qt::Key_3}, {11, Qt::Key_E}, {12, Qt::Key_D},
    {13, Qt::Key_C}, {14, Qt::Key_4}, {15, Qt::Key_R}, {16, Qt::Key_F},
};

// The mode and permission buttons: binding name, key, button number.
struct ModeKey {
    const char* name;
    int key;
    int n;
};
constexpr ModeKey kModeKeys[] = {
    {"ActionPgUp", Qt::Key_PageUp, kPodsvet}, {"ActionBS", Qt::Key_B, 30},
    {"ActionDel", Qt::Key_Delete, 31},        {"ActionManevr", Qt::Key_M, 32},
    {"ActionCh", Qt::Key_Comma, 33},          {"ActionNCh", Qt::Key_Period, 34},
};

// The console keys are the keyboard's keys whatever its layout: with the
// Russian layout the letter, comma, full-stop and grave-accent keys bring
// Cyrillic letters, which stand for the Latin key in the same place.
struct LayoutKey {
    char16_t cyrillic;
    int latin;
};
constexpr LayoutKey kRussianLayout[] = {
    {u'Й', Qt::Key_Q}, {u'Ц', Qt::Key_W}, {u'У', Qt::Key_E},     {u'К', Qt::Key_R},      {u'Ф', Qt::Key_A},
    {u'Ы', Qt::Key_S}, {u'В', Qt::Key_D}, {u'А', Qt::Key_F},     {u'Ч', Qt::Key_X},      {u'С', Qt::Key_C},
    {u'И', Qt::Key_B}, {u'Ь', Qt::Key_M}, {u'З', Qt::Key_P},     {u'Б', Qt::Key_Comma},  {u'Ю', Qt::Key_Period},
    {u'Ё', Qt::Key_QuoteLeft},
};

int LatinKey(int key) {
    for (const LayoutKey& k : kRussianLayout)
        if (key == static_cast<int>(k.cyrillic)) return k.latin;
    return key;
}

// The stations whose F-key also works with Shift.
constexpr int kShiftStations[] = {1, 2, 3, 5, 7, 11, 12};

}  // namespace

TPult::TPult(TForm1& form, railway::Sim& sim, WindowSettings& nastr)
    : QObject(&form), form_(form), sim_(sim), nastr_(nastr) {
    // Station buttons: F1..F12, and Shift with the F-keys of the stations
    // that have a dialog worth a key of its own; one handler per station.
    for (int n = 1; n <= 12; ++n) {
        const int key = Qt::Key_F1 + (n - 1);
        auto fn = [this, n](const TAction& a) { StationAction(a, n); };
        Bind(QStringLiteral("Action%1").arg(16 + n).toLatin1().constData(), key, Qt::NoModifier, fn);
        for (int s : kShiftStations)
            if (s == n) Bind(QStringLiteral("ActionShiftF%1").arg(n).toLatin1().constData(), key, Qt::ShiftModifier, fn);
    }
    for (const MarshKey& k : kMarshKeys) {
        const int n = k.n;
        Bind(QStringLiteral("Action%1").arg(n).toLatin1().constData(), k.key, Qt::NoModifier,
             [this, n](const TAction&) { RoutedPress(n, false, curMods_); });
    }
    for (const ModeKey& k : kModeKeys) {
        const int n = k.n;
        Bind(k.name, k.key, Qt::NoModifier, [this, n](const TAction&) { RoutedPress(n, false, curMods_); });
    }
    Bind("ActionEsc", Qt::Key_Escape, Qt::NoModifier, [this](const TAction&) { ActionEscExecute(); });
    Bind("ActionPlus", Qt::Key_Equal, Qt::NoModifier, [this](const TAction&) { ActionPlusExecute(); });
    Bind("ActionMinus", Qt::Key_Minus, Qt::NoModifier, [this](const TAction&) { ActionMinusExecute(); });
    Bind("ActionBkSp", Qt::Key_Backspace, Qt::NoModifier, [this](const TAction&) { ActionBkSpExecute(); });
    Bind("ActionP", Qt::Key_P, Qt::NoModifier, [this](const TAction&) { ActionPExecute(); });
    Bind("ActionTab", Qt::Key_Tab, Qt::NoModifier, [this](const TAction&) { ActionTabExecute(); });
    Bind("ActionSlash", Qt::Key_Backslash, Qt::NoModifier, [this](const TAction&) { ActionSlashExecute(); });
    Bind("ActionTilda", Qt::Key_QuoteLeft, Qt::NoModifier, [this](const TAction&) { ActionTildaExecute(); });
    // The arrow keys keep the window's scroll actions, which the wheel also
    // triggers; the table, not Qt's shortcuts, now brings the keys to them.
    const std::pair<const char*, QAction*> arrows[] = {{"ActionUp", form.ActionUp},
                                                       {"ActionDown", form.ActionDown},
                                                       {"ActionLeft", form.ActionLeft},
                                                       {"ActionRight", form.ActionRight}};
    const int arrowKeys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
    for (std::size_t i = 0; i < 4; ++i) {
        QAction* act = arrows[i].second;
        if (!act) continue;
        act->setShortcut(QKeySequence());
        Bind(arrows[i].first, arrowKeys[i], Qt::NoModifier, [act](const TAction&) { act->trigger(); });
    }

    // The scheme click calls the plain binding of the station under the
    // mouse, with the Shift key as it is held now.
    form.StationKey = [this](int n) {
        if (TAction* a = FindAction(QStringLiteral("Action%1").arg(16 + n))) {
            curMods_ = QGuiApplication::keyboardModifiers();
            StationAction(*a, n);
        }
    };
    // The menu items "ГИД" and "НГДП" toggle their windows like Tab and the grave-accent key.
    if (form.N[1]) connect(form.N[1], &QAction::triggered, this, [this] { ActionTabExecute(); });
    if (form.N[2]) connect(form.N[2], &QAction::triggered, this, [this] { ActionTildaExecute(); });

    qApp->installEventFilter(this);
}

TPult::~TPult() {
    qApp->removeEventFilter(this);
    form_.StationKey = nullptr;
}

void TPult::Bind(const char* name, int key, Qt::KeyboardModifiers mods, std::function<void(const TAction&)> fn) {
    TAction a;
    a.name = QString::fromLatin1(name);
    a.key = key;
    a.mods = mods;
    a.execute = std::move(fn);
    ActionList1.push_back(std::move(a));
}

TAction* TPult::FindAction(const QString& name) {
    for (TAction& a : ActionList1)
        if (a.name == name) return &a;
    return nullptr;
}

TAction* TPult::MatchAction(int key, Qt::KeyboardModifiers mods) {
    const Qt::KeyboardModifiers m = BindingMods(mods);
    key = LatinKey(key);
    for (TAction& a : ActionList1)
        if (a.enabled && a.key == key && a.mods == m) return &a;
    return nullptr;
}

bool TPult::RouteKey(int key, Qt::KeyboardModifiers mods) {
    TAction* a = MatchAction(key, mods);
    if (!a) return false;
    curMods_ = ShiftCtrl(mods);
    routingKey_ = LatinKey(key);
    a->execute(*a);
    routingKey_ = 0;
    return true;
}

bool TPult::MenuKey(int key, Qt::KeyboardModifiers mods) {
    const QKeySequence seq(QKeyCombination(BindingMods(mods), static_cast<Qt::Key>(key)));
    for (QAction* a : form_.actions())
        if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == seq) {
            a->trigger();
            return true;
        }
    return false;
}

void TPult::SetEnabled(TAction& a, bool on) {
    a.enabled = on;
    // The wheel triggers the scroll actions and respects their enabled flag.
    QAction* arrow = a.name == QLatin1String("ActionUp")      ? form_.ActionUp
                     : a.name == QLatin1String("ActionDown")  ? form_.ActionDown
                     : a.name == QLatin1String("ActionLeft")  ? form_.ActionLeft
                     : a.name == QLatin1String("ActionRight") ? form_.ActionRight
                                                              : nullptr;
    if (arrow) arrow->setEnabled(on);
}

void TPult::FormActivate() { EnableAll(true); }

void TPult::OtklGorKlav() {
    static const char* const names[] = {"ActionEsc", "ActionUp", "ActionDown", "ActionLeft", "ActionRight",
                                        "ActionPgUp"};
    for (TAction& a : ActionList1)
        for (const char* n : names)
            if (a.name == QLatin1String(n)) SetEnabled(a, false);
}

void TPult::EnableAll(bool on) {
    for (TAction& a : ActionList1) SetEnabled(a, on);
}

void TPult::EnableTabTilda(bool on) {
    for (const char* n : {"ActionTab", "ActionTilda"})
        if (TAction* a = FindAction(QString::fromLatin1(n))) SetEnabled(*a, on);
}

void TPult::PodklyuchitDialog(QWidget* okno) { dialogi_.emplace_back(okno); }

bool TPult::Dialog(const QObject* o) const {
    for (const QPointer<QWidget>& d : dialogi_)
        if (d && d == o) return true;
    return false;
}

void TPult::DialogHidden(QWidget* dialog, bool wasActive) {
    EnableTabTilda(true);
    for (QWidget* w : {Form_GID, Form_GDP})
        if (w && w->isVisible()) {
            w->activateWindow();
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    if (wasActive) HandKeysOn(dialog);
}

// A window of the program hidden while it was the active one leaves the
// keys to the window system, and without a window manager they go to
// nobody.  Once the hide is over, unless a window of the program has taken
// them meanwhile or the hidden one is shown again, they go to a shown graph
// window, else to the main window.
void TPult::HandKeysOn(QWidget* hidden) {
    QTimer::singleShot(0, this, [this, hidden = QPointer<QWidget>(hidden)] {
        if (QApplication::activeModalWidget()) return;
        if (hidden && hidden->isVisible()) return;
        if (QWidget* a = QApplication::activeWindow(); a && a->isVisible()) return;
        for (QWidget* w : {Form_GID, Form_GDP, Form_Speed})
            if (w && w->isVisible()) {
                w->activateWindow();
                return;
            }
        if (form_.isVisible()) form_.activateWindow();
    });
}

namespace {

// A box: a message box or any other modal window (the start-date and
// destination dialogs), which takes the keys while it is open.
bool IsBox(const QObject* o) {
    if (!o->isWidgetType()) return false;
    const auto* w = static_cast<const QWidget*>(o);
    return w->isWindow() && w->isModal();
}

}  // namespace

// A box that appears takes the keys.  Without a window manager the window
// system leaves them where they were (or nowhere, after a window that had
// them was hidden, or a menu closed as the box came), so the box asks for
// them itself, once more after the events of its showing.
void TPult::BoxShown(QWidget* box) {
    for (const Box& b : boxes_)
        if (b.box == box) return;
    // The window that has the keys; a box that comes as another one closes
    // takes over that one's window.
    QWidget* before = lastActive_;
    if (before == box || !before || !before->isVisible()) before = afterBox_;
    boxes_.push_back({box, before});
    box->activateWindow();
    QTimer::singleShot(0, box, [box] {
        if (box->isVisible() && QApplication::activeWindow() != box) box->activateWindow();
    });
}

// Once a box is answered the keys go back to the window that had them
// before it: the report or dialog the dispatcher was in, or the box under
// it.  A window hidden meanwhile leaves them to a shown graph window, else
// the main window.
void TPult::BoxHidden(QWidget* box, bool wasActive) {
    QPointer<QWidget> before;
    for (auto it = boxes_.begin(); it != boxes_.end();)
        if (!it->box || it->box == box) {
            if (it->box == box) before = it->before;
            it = boxes_.erase(it);
        } else {
            ++it;
        }
    if (!wasActive) return;
    afterBox_ = before;
    // The box itself is gone by then.
    QTimer::singleShot(0, this, [this, box = QPointer<QWidget>(box), before] {
        // A box still open (the one under a nested box, or one that came at
        // once after this one) keeps the keys.
        if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible()) {
            if (QApplication::activeWindow() != m) m->activateWindow();
            return;
        }
        afterBox_ = nullptr;
        if (before && before->isVisible()) {
            if (QApplication::activeWindow() != before) before->activateWindow();
            return;
        }
        HandKeysOn(box.data());
    });
}

QAction* DobavitActionEsc(QWidget& okno) {
    auto* esc = new QAction(&okno);
    esc->setObjectName(QStringLiteral("ActionEsc"));
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    esc->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(esc, &QAction::triggered, &okno, &QWidget::close);
    okno.addAction(esc);
    return esc;
}

QPushButton* TPult::Button(int n) const {
    if (n < 1 || n > kKnopkiMax) return nullptr;
    return form_.Knopki[static_cast<std::size_t>(n)];
}

int TPult::ButtonNumber(const QObject* o) const {
    if (!o) return 0;
    for (int n = 1; n <= kKnopkiMax; ++n)
        if (QPushButton* b = Button(n); b && b == o) return n;
    return 0;
}

void TPult::StationAction(const TAction& a, int n) {
    RoutedPress(16 + n, a.name.contains(QLatin1String("Shift")), curMods_);
}

void TPult::RoutedPress(int n, bool stationShift, Qt::KeyboardModifiers mods) {
    if (form_.Knopka_Najata == 1) return;
    held_ = n;
    heldKey_ = routingKey_;
    // With the buttons shown the key works the button as Space would, so
    // that it shows pressed; the Shift of that moment goes with it.
    if (nastr_.CheckBox_Pokaz_Knopki) {
        ButtonKeyDown(n, kSpace, ShiftCtrl(mods));
        return;
    }
    PressRoutine(n, IsStation(n) && stationShift);
}

void TPult::ButtonKeyDown(int n, int key, Qt::KeyboardModifiers mods) {
    if (key != kSpace) return;
    ShowDown(Button(n));
    PressRoutine(n, IsStation(n) && mods.testFlag(Qt::ShiftModifier));
}

void TPult::ButtonMouseDown(int n, Qt::KeyboardModifiers mods) {
    // Any mouse button presses the button.
    if (QPushButton* b = Button(n)) {
        b->setFocus(Qt::MouseFocusReason);
        b->setDown(true);
    }
    PressRoutine(n, IsStation(n) && mods.testFlag(Qt::ShiftModifier));
}

void TPult::PressRoutine(int n, bool shift) {
    std::uint8_t& latch = form_.Knopka_Najata;
    if (IsStation(n)) {
        if (shift || form_.Otkr_Zadan == 1)
            StationDialog(n - 16);
        else
            railway::NajatieStanz(sim_, latch, n - 16);
    } else if (railway::KodMarshKnopki(n) != 0) {
        railway::NajatieMarshKnopki(sim_, latch, n);
    } else {
        switch (n) {
        case kPodsvet: railway::NajatiePodsvet(sim_, latch); break;
        case 30: railway::NajatieRejim(sim_, latch, railway::Rejim::BezSignala); break;
        case 31: railway::NajatieRejim(sim_, latch, railway::Rejim::Otmena); break;
        case 32: railway::NajatieRejim(sim_, latch, railway::Rejim::Manevr); break;
        case 33: railway::NajatieRazresh(sim_, latch, false); break;
        case 34: railway::NajatieRazresh(sim_, latch, true); break;
        default: return;
        }
    }
    // Lamps that the press lit show at once.
    form_.ObnovitKartinki();
}

// The press with Shift (or the scheme's right click) opens the station's
// dialog; this path neither tests nor sets the latch and works while paused.
void TPult::StationDialog(int station) {
    if (QPushButton* b1 = Button(1); b1 && b1->isVisible()) b1->setFocus(Qt::OtherFocusReason);
    // The stations for which the task dialog has its track tables.
    const bool zadan = station == 1 || station == 3 || station == 5 || station == 7 || station == 12;
    const std::function<void(int)>& otkr = zadan ? OtkrZadanDSP : OtkrZadanMash;
    if (otkr) otkr(station);
}

void TPult::ShowDown(QPushButton* b) {
    if (!b) return;
    if (down_ && down_ != b) down_->setDown(false);
    down_ = b;
    b->setDown(true);
}

void TPult::EndDown() {
    if (down_) down_->setDown(false);
    down_ = nullptr;
}

void TPult::SchemeMouseUp() {
    EndDown();
    held_ = 0;
}

void TPult::ButtonKeyUp(int n) {
    if (QPushButton* b = Button(n)) b->setDown(false);
    if (n == kPodsvet) {
        railway::OtpuskPodsvet(sim_, form_.Knopka_Najata);
        form_.ObnovitKartinki();
        return;
    }
    form_.Knopka_Najata = 0;
    if (form_.Form_Zadan_DSP && form_.Form_Zadan_DSP->isVisible()) {
        form_.Form_Zadan_DSP->activateWindow();
        form_.Form_Zadan_DSP->setFocus(Qt::OtherFocusReason);
    }
}

void TPult::ButtonMouseUp(int n) {
    if (QPushButton* b = Button(n)) b->setDown(false);
    if (IsStation(n)) {
        // A station button ends its press as the Space key's release would.
        ButtonKeyUp(n);
    } else if (n == kPodsvet) {
        railway::OtpuskPodsvet(sim_, form_.Knopka_Najata);
        form_.ObnovitKartinki();
    } else {
        form_.Knopka_Najata = 0;
    }
}

// The pace keys do not use the latch: a held key repeats.
void TPult::ActionPlusExecute() { railway::PaceFaster(sim_); }
void TPult::ActionMinusExecute() { railway::PaceReal(sim_); }
void TPult::ActionBkSpExecute() { railway::PaceBack(sim_); }
void TPult::ActionPExecute() { railway::PauseToggle(sim_); }

void TPult::Toggle(QWidget* w) {
    if (!w) return;  // the window is not built yet
    if (w->isVisible()) {
        w->hide();
        return;
    }
    // Shown, the window becomes the active one, as its activation expects.
    w->show();
    w->raise();
    w->activateWindow();
}

void TPult::ActionTabExecute() { Toggle(Form_GID); }
void TPult::ActionSlashExecute() { Toggle(Form_Speed); }
void TPult::ActionTildaExecute() { Toggle(Form_GDP); }
void TPult::ActionEscExecute() { form_.close(); }

bool TPult::MainBindingsLive() const {
    // A modal dialog or message box disables the main window, and an open
    // menu takes the keys itself.
    return form_.isEnabled() && !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
}

bool TPult::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress: {
        // Each key reaches its window first and then the widget with the
        // focus; it is looked at once, at the widget.
        if (!watched->isWidgetType()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const int n = ButtonNumber(watched);
        if (n != 0 && k->key() == kSpace) {
            if (form_.Knopka_Najata == 0) {
                held_ = n;
                heldKey_ = kSpace;
            }
            ButtonKeyDown(n, kSpace, ShiftCtrl(k->modifiers()));
            return true;
        }
        if (!MainBindingsLive()) return false;
        return RouteKey(k->key(), k->modifiers()) || MenuKey(k->key(), k->modifiers());
    }
    case QEvent::KeyRelease: {
        if (!watched->isWidgetType()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const int n = ButtonNumber(watched);
        // A held key repeats as release and press; only the last release
        // ends the press.
        if (k->isAutoRepeat()) return n != 0;
        EndDown();
        // The release of the key that pressed a control ends that press.
        const int held = held_ != 0 && LatinKey(k->key()) == heldKey_ ? held_ : 0;
        if (held != 0) held_ = 0;
        // A console key pressed while another window of the program is
        // active is released there: any key-up in another window frees the
        // latch, so that the next key works.
        if (QWidget* w = static_cast<QWidget*>(watched)->window(); w && w != &form_) form_.Knopka_Najata = 0;
        // The release of "Подсвет" takes the highlight back whichever widget
        // has the keyboard focus: a focused console button would otherwise
        // take the key-up as its own and leave the highlight on.
        if (held == kPodsvet) {
            ButtonKeyUp(kPodsvet);
            return n != 0;
        }
        if (n == 0) return false;
        ButtonKeyUp(n);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const int n = ButtonNumber(watched);
        if (n == 0) return false;
        ButtonMouseDown(n, static_cast<QMouseEvent*>(e)->modifiers());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const int n = ButtonNumber(watched);
        if (n == 0) return false;
        ButtonMouseUp(n);
        return true;
    }
    case QEvent::WindowActivate:
        // Every widget of the window is told; the window itself is kept.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            lastActive_ = static_cast<QWidget*>(watched);
        if (watched == &form_) FormActivate();
        if (Dialog(watched)) {
            OtklGorKlav();
            EnableTabTilda(false);
        }
        return false;
    case QEvent::Show:
        if (!e->spontaneous() && IsBox(watched)) BoxShown(static_cast<QWidget*>(watched));
        return false;
    case QEvent::Hide: {
        if (e->spontaneous()) return false;
        // The window is deactivated before its hide is told: it was the
        // active one when it was the last activated and nothing is since.
        const QWidget* a = QApplication::activeWindow();
        const bool wasActive = watched == lastActive_ && (a == nullptr || a == watched);
        if (Dialog(watched)) {
            DialogHidden(static_cast<QWidget*>(watched), wasActive);
        } else if (IsBox(watched)) {
            BoxHidden(static_cast<QWidget*>(watched), wasActive);
        } else if (wasActive && (watched == Form_GID || watched == Form_GDP || watched == Form_Speed ||
                                 watched == form_.Form_Nastr || watched->inherits("QDialog"))) {
            // The graph windows, the settings window, a dialog; not the
            // menus and hints.
            HandKeysOn(static_cast<QWidget*>(watched));
        }
        return false;
    }
    default: return false;
    }
}

}  // namespace console
