#pragma once
// The dispatcher's console controls of the main window: the key bindings of
// ActionList1 and their routing from every window of the program, the 32
// on-screen buttons with their press, key-down and release handlers, the
// press latch's releases, and the keys without a button (pace, pause,
// window toggles, scrolling, Esc).
//
// Every control is worked three ways that end in its one press routine:
// the mouse on its button, its key binding, and Space while its button has
// the keyboard focus; the station buttons also by a click on the scheme.
// The bindings are our own table behind an application-wide event filter:
// a key is matched with exactly its modifier keys, whichever window has the
// focus, so long as no modal window is open.
#include "console/main_window.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QKeyEvent;
class QPushButton;

namespace console {

class TPult;

// A dialog's or the report window's own binding ActionEsc: Esc closes the
// window.
QAction* DobavitActionEsc(QWidget& okno);

// One key binding of the main window.
struct TAction {
    QString name;
    int key = 0;
    Qt::KeyboardModifiers mods;
    bool enabled = true;
    std::function<void(const TAction&)> execute;
};

class TPult final : public QObject {
public:
    TPult(TForm1& form, railway::Sim& sim, WindowSettings& nastr);
    ~TPult() override;

    // The binding of that name, nullptr when there is none.
    TAction* FindAction(const QString& name);
    // The enabled binding that takes exactly this key with these modifiers.
    TAction* MatchAction(int key, Qt::KeyboardModifiers mods);
    // Offers a key-down to the bindings: true when one took it.
    bool RouteKey(int key, Qt::KeyboardModifiers mods);
    // Offers a key-down to the main window's menu keys (the reports'
    // Alt+F1..F3).  The window system's shortcuts take such a key first
    // while a window of the program is active; this brings it to its item
    // whenever the console's keys act, as when no window has been made
    // active (a display without a window manager).
    bool MenuKey(int key, Qt::KeyboardModifiers mods);

    // The main window became active: every binding is enabled.
    void FormActivate();
    // A graph window, a dialog or the report window became active: Esc, the
    // arrows and PgUp no longer reach the main window.
    void OtklGorKlav();
    // The settings window disables every binding while it is shown.
    void EnableAll(bool on);
    // The dialogs and the report window take Tab and the grave-accent key
    // while they are active.
    void EnableTabTilda(bool on);
    // The duty-officer task dialog, the driver order dialog and the report
    // window: while one of them is active the main window's Esc, arrows and
    // PgUp, Tab and the grave-accent key do not act; once it is hidden Tab
    // and the grave accent act again and the focus goes to the executed
    // graph, else the normative graph, if one is shown.  (A key-up in it
    // frees the press latch, as in every window other than the main one.)
    void PodklyuchitDialog(QWidget* okno);

    // The routed key press of console button n (17..28 stations, 1..16 route
    // keys, 29 "Подсвет", 30..34 mode and permission buttons).  stationShift
    // is the Shift that a station binding's name carries; mods are the
    // Shift and Ctrl keys at this moment.
    void RoutedPress(int n, bool stationShift, Qt::KeyboardModifiers mods);
    // The key-down of button n (only Space does anything).
    void ButtonKeyDown(int n, int key, Qt::KeyboardModifiers mods);
    // The press routine of button n.
    void ButtonMouseDown(int n, Qt::KeyboardModifiers mods);
    // The releases.
    void ButtonKeyUp(int n);
    void ButtonMouseUp(int n);
    // The mouse released on the scheme: a station pressed by a scheme click
    // no longer shows its button pressed.
    void SchemeMouseUp();

    // The keys without a button.
    void ActionPlusExecute();
    void ActionMinusExecute();
    void ActionBkSpExecute();
    void ActionPExecute();
    void ActionTabExecute();
    void ActionSlashExecute();
    void ActionTildaExecute();
    void ActionEscExecute();

    // The button number of a console button of the main window, 0 for any
    // other object.
    int ButtonNumber(const QObject* o) const;

    // The other windows that the toggles show and hide.  The graph windows
    // are not built yet: while a pointer is null its toggle does nothing.
    QWidget* Form_GID = nullptr;
    QWidget* Form_Speed = nullptr;
    QWidget* Form_GDP = nullptr;
    // The station's duty-officer task dialog or driver order dialog, set up
    // for station n and shown.  Those dialogs are not built yet: while these
    // are empty a Shift press stops after giving the route key the focus.
    std::function<void(int station)> OtkrZadanDSP;
    std::function<void(int station)> OtkrZadanMash;

    std::vector<TAction> ActionList1;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SetEnabled(TAction& a, bool on);
    void Bind(const char* name, int key, Qt::KeyboardModifiers mods, std::function<void(const TAction&)> fn);
    void StationAction(const TAction& a, int n);
    void PressRoutine(int n, bool shift);
    void StationDialog(int station);
    void ShowDown(QPushButton* b);
    void EndDown();
    QPushButton* Button(int n) const;
    bool MainBindingsLive() const;
    static void Toggle(QWidget* w);

    bool Dialog(const QObject* o) const;
    void DialogHidden(QWidget* dialog, bool wasActive);
    void HandKeysOn(QWidget* hidden);
    void BoxShown(QWidget* box);
    void BoxHidden(QWidget* box, bool wasActive);

    TForm1& form_;
    railway::Sim& sim_;
    WindowSettings& nastr_;
    std::vector<QPointer<QWidget>> dialogi_;  // the windows of PodklyuchitDialog
    QPointer<QWidget> lastActive_;            // the window of the program activated last
    // Each open box and the window that had the keys before it; the window
    // the last box to close gave them back to, for a box that comes at once
    // after it.
    struct Box {
        QPointer<QWidget> box, before;
    };
    std::vector<Box> boxes_;
    QPointer<QWidget> afterBox_;
    QPushButton* down_ = nullptr;  // the button shown pressed by a routed key
    int held_ = 0;                   // the control a key or a scheme click is holding pressed, 0 none
    int heldKey_ = 0;                // the key holding it (0 for a scheme click)
    int routingKey_ = 0;             // the key of the binding being executed
    Qt::KeyboardModifiers curMods_;  // Shift and Ctrl of the key or click being routed
};

}  // namespace console
