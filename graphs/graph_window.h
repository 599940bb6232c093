#pragma once
// What the executed-graph and the normative-graph windows share: a sheet
// larger than the screen in a scrolled view, always on top and maximized,
// with the dotted time line over it; scrolling by the keys, the wheel and
// dragging; the hint that comes up where the mouse rests; and the exclusion
// of the other graph windows when one becomes active.
#include "railway/sheets/graph_sheet.h"
#include "railway/state/sim.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

class QScrollArea;
class QScrollBar;

namespace graphs {

class OknoGrafika;

// The scrolled content: the sheet and what lies over it, in sheet
// coordinates.
class Polotno final : public QWidget {
public:
    explicit Polotno(OknoGrafika& okno);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    OknoGrafika& okno_;
};

class OknoGrafika : public QWidget {
public:
    OknoGrafika(railway::Sim& sim, const railway::GrafList& list, std::filesystem::path papka, QWidget* parent);
    ~OknoGrafika() override;

    railway::Sim& sim;
    const railway::GrafList& List;
    const std::filesystem::path Papka;  // where the picture files are

    // The window scrolled in step with this one, and the others that
    // activating this one hides (the speed charts).
    OknoGrafika* Para = nullptr;
    std::vector<QPointer<QWidget>> Skryvaemye;
    // Called when the window becomes active: the main window's navigation
    // keys are then left to it (TForm1.OtklGorKlav).
    std::function<void()> OtklGorKlav;

    // The sheet's size and the time line (content x of the current minute).
    virtual QSize RazmerLista() const = 0;
    int LiniyaX() const { return liniyaX_; }
    void LiniyaVremeni(int x);

    // Scrolling: this window by delta (vertical = 1) or horizontally, the
    // paired window in step.
    void Scrolling(int delta, int vertical);
    QScrollBar* HorzScroll() const;
    QScrollBar* VertScroll() const;
    // The place on the sheet the window stands at (the scroll positions),
    // and putting it elsewhere, each kept within the sheet's ranges.  A
    // hidden window keeps the place it is put at by the other graph and is
    // shown there: its scroll bars, not laid out while it is hidden, may
    // have no range to hold it.
    QPoint Mesto() const { return mesto_; }
    void Postavit(int h, int v);
    // The scroll range of the sheet beyond the window's client area.
    int VertDiapazon() const;
    // The client area the sheet is seen in; for a hidden window the one its
    // size will give when it is shown.
    QSize Klient() const;

    // The key actions.
    void ActionEscExecute();
    void ActionDownExecute() { Scrolling(50, 1); }
    void ActionUpExecute() { Scrolling(-50, 1); }
    void ActionRightExecute() { Scrolling(50, 0); }
    void ActionLeftExecute() { Scrolling(-50, 0); }
    void ActionPgDnExecute();
    void ActionPgUpExecute();
    void ActionEndExecute();
    void ActionHomeExecute();

    // The mouse on the sheet, in sheet coordinates.
    virtual void MouseDown(Qt::MouseButton b, Qt::KeyboardModifiers mods, QPoint p);
    virtual void MouseMove(Qt::KeyboardModifiers mods, QPoint p);
    virtual void MouseUp(QPoint p);

    // Shows the hint for the last mouse point; true when it had a text.
    bool Podskazka();
    // The hint text last shown (empty when none).
    const QString& TekstPodskazki() const { return podskazka_; }
    QTimer TimerHint, TimerHintHide;

    // The window's placement on the screen's free area ekran: maximized, or
    // (podGlavnym) under the main window, whose height is given.
    void Razmestit(bool podGlavnym, QRect ekran, int visotaGlavnogo);

    // Paints the sheet part r on p (the content widget's paint).
    void Risovat(QPainter& p, const QRect& r);
    // Repaints what the simulation drew since the last look.
    void Obnovit();
    Polotno* Soderjimoe() const { return polotno_; }

protected:
    virtual const QImage& Kartinka() const = 0;
    virtual void RisovatSverhu(QPainter& p, const QRect& r) { (void)p, (void)r; }
    virtual QString TekstDlya(QPoint p) = 0;
    virtual bool IzmenilasKartinka() = 0;
    // The drag of the sheet with the mouse.
    void NachatTashchit(QPoint p);
    void TashchitDo(QPoint p);
    void KonecTashchit(QPoint p);
    // The hint's part of a mouse move; ctrl: Ctrl is held for a line of
    // the drawing layer, and no hint is looked for.
    void PodskazkaPriDvijenii(bool ctrl, QPoint p);
    // The paired window's vertical move for a move of dv here, in
    // proportion to the two vertical scroll ranges.
    void SdvinutParuVert(int dv);
    void PridvinutParu(int vertNach);

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    bool tashchit_ = false;
    QPoint yakor_;
    int vertNach_ = 0;
    QPoint poslMysh_;        // (0, 0) = none
    QPoint yakorPodskazki_;  // screen position of the last hint; (0, 0) = none

private:
    void FormActivate();
    void FormDeactivate();
    void TimerHintTimer();
    void TimerHintHideTimer();

    void Pokazano();

    QScrollArea* scroll_ = nullptr;
    Polotno* polotno_ = nullptr;
    QPoint mesto_;
    bool pokazano_ = false;  // shown, its scroll bars laid out
    QTimer obnovlenie_;
    int liniyaX_ = 120;
    QString podskazka_;
};

}  // namespace graphs
