#include "graphs/graph_window.h"

#include "railway/common/rounding.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace graphs {

namespace {

constexpr int kVerhLinii = 80;  // the time line's top
constexpr int kObnovlenieMs = 100;
constexpr int kRadiusPodskazki = 20;

}  // namespace

// ------------------------------------------------------------ content

Polotno::Polotno(OknoGrafika& okno) : QWidget(nullptr), okno_(okno) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void Polotno::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    okno_.Risovat(p, e->rect());
}

void Polotno::mousePressEvent(QMouseEvent* e) {
    okno_.MouseDown(e->button(), e->modifiers(), e->position().toPoint());
}
void Polotno::mouseReleaseEvent(QMouseEvent* e) { okno_.MouseUp(e->position().toPoint()); }
void Polotno::mouseMoveEvent(QMouseEvent* e) { okno_.MouseMove(e->modifiers(), e->position().toPoint()); }

// ------------------------------------------------------------ window

OknoGrafika::OknoGrafika(railway::Sim& s, const railway::GrafList& list, std::filesystem::path papka, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      sim(s), List(list), Papka(std::move(papka)) {
    setFocusPolicy(Qt::StrongFocus);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    scroll_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    polotno_ = new Polotno(*this);
    scroll_->setWidget(polotno_);
    lay->addWidget(scroll_);
    // The wheel scrolls by the window's own actions (the program's wheel
    // hook), in step with the other graph; the scroll area must not scroll
    // by itself as well.
    for (QObject* o : {static_cast<QObject*>(scroll_), static_cast<QObject*>(scroll_->viewport()),
                       static_cast<QObject*>(scroll_->horizontalScrollBar()),
                       static_cast<QObject*>(scroll_->verticalScrollBar())})
        o->installEventFilter(this);
    setWindowState(Qt::WindowMaximized);
    // A shown window's place follows its scroll bars, however they move.
    for (QScrollBar* b : {HorzScroll(), VertScroll()})
        connect(b, &QScrollBar::valueChanged, this, [this] {
            if (pokazano_) mesto_ = QPoint(HorzScroll()->value(), VertScroll()->value());
        });

    TimerHint.setInterval(500);
    TimerHint.setSingleShot(true);
    TimerHintHide.setInterval(2500);
    TimerHintHide.setSingleShot(true);
    connect(&TimerHint, &QTimer::timeout, this, [this] { TimerHintTimer(); });
    connect(&TimerHintHide, &QTimer::timeout, this, [this] { TimerHintHideTimer(); });
    // What the simulation draws is shown at screen pace.
    obnovlenie_.setInterval(kObnovlenieMs);
    connect(&obnovlenie_, &QTimer::timeout, this, [this] { Obnovit(); });
    obnovlenie_.start();
    liniyaX_ = railway::LiniyaVremeniX(s.Clock.Chas, s.Clock.Min);
}

OknoGrafika::~OknoGrafika() = default;

void OknoGrafika::Razmestit(bool podGlavnym, QRect ekran, int visotaGlavnogo) {
    if (podGlavnym) {
        setWindowState(Qt::WindowNoState);
        setGeometry(ekran.left(), ekran.top() + visotaGlavnogo, ekran.width(), ekran.height() - visotaGlavnogo);
    } else {
        // Maximized; the screen's size stands for it where no window
        // manager maximizes.
        if (!ekran.isEmpty()) setGeometry(ekran);
        setWindowState(Qt::WindowMaximized);
    }
}

QScrollBar* OknoGrafika::HorzScroll() const { return scroll_->horizontalScrollBar(); }
QScrollBar* OknoGrafika::VertScroll() const { return scroll_->verticalScrollBar(); }
QSize OknoGrafika::Klient() const {
    if (pokazano_) return scroll_->viewport()->size();
    // The window less the two scroll bars, which are always there.
    return size() - QSize(VertScroll()->sizeHint().width(), HorzScroll()->sizeHint().height());
}
int OknoGrafika::VertDiapazon() const { return RazmerLista().height() - Klient().height(); }

void OknoGrafika::Postavit(int h, int v) {
    if (pokazano_) {
        // The scroll bars keep it within their ranges, and the place follows them.
        HorzScroll()->setValue(h);
        VertScroll()->setValue(v);
        return;
    }
    const QSize list = RazmerLista(), k = Klient();
    mesto_ = QPoint(std::clamp(h, 0, std::max(0, list.width() - k.width())), std::clamp(v, 0, std::max(0, VertDiapazon())));
    // Bars laid out when the window was last shown hold it already.
    HorzScroll()->setValue(mesto_.x());
    VertScroll()->setValue(mesto_.y());
}

// Shown, the window stands where it stood, or where the other graph put it
// while it was hidden; nothing else moves it.
void OknoGrafika::Pokazano() {
    const QPoint m = mesto_;
    HorzScroll()->setValue(m.x());
    VertScroll()->setValue(m.y());
    pokazano_ = true;
    mesto_ = QPoint(HorzScroll()->value(), VertScroll()->value());
}

void OknoGrafika::Obnovit() {
    if (polotno_->size() != RazmerLista()) polotno_->resize(RazmerLista());
    if (IzmenilasKartinka() && isVisible()) polotno_->update();
}

void OknoGrafika::Risovat(QPainter& p, const QRect& r) {
    const QImage& img = Kartinka();
    p.drawImage(r.topLeft(), img, r);
    RisovatSverhu(p, r);
    // The time line: a dotted cyan line down the sheet's middle part.
    const int h = RazmerLista().height() - 140;
    if (liniyaX_ >= r.left() && liniyaX_ <= r.right()) {
        p.setPen(Qt::NoPen);
        for (int y = 0; y < h; y += 2)
            if (r.contains(liniyaX_, kVerhLinii + y)) p.fillRect(liniyaX_, kVerhLinii + y, 1, 1, QColor(0, 255, 255));
    }
}

void OknoGrafika::LiniyaVremeni(int x) {
    if (x == liniyaX_) return;
    const int old = liniyaX_;
    liniyaX_ = x;
    const int h = RazmerLista().height();
    polotno_->update(QRect(old, 0, 2, h));
    polotno_->update(QRect(x, 0, 2, h));
}

// ------------------------------------------------------------ scrolling

void OknoGrafika::SdvinutParuVert(int dv) {
    if (!Para) return;
    // Without a range of this window there is no proportion: the other
    // keeps its place.
    if (const auto d = railway::DolyaProkrutki(dv, Para->VertDiapazon(), VertDiapazon()))
        Para->Postavit(Para->Mesto().x(), Para->Mesto().y() + *d);
}

void OknoGrafika::PridvinutParu(int vertNach) {
    if (!Para) return;
    SdvinutParuVert(mesto_.y() - vertNach);
    Para->Postavit(mesto_.x(), Para->Mesto().y());
}

void OknoGrafika::Scrolling(int delta, int vertical) {
    if (vertical == 1) {
        Postavit(mesto_.x(), mesto_.y() + delta);
        SdvinutParuVert(delta);
    } else {
        Postavit(mesto_.x() + delta, mesto_.y());
        if (Para) Para->Postavit(mesto_.x(), Para->Mesto().y());
    }
    poslMysh_ = QPoint();
    yakorPodskazki_ = QPoint();
}

void OknoGrafika::ActionEscExecute() { hide(); }
void OknoGrafika::ActionPgDnExecute() { Scrolling(railway::Okrugl(VertDiapazon() / 2.0), 1); }
void OknoGrafika::ActionPgUpExecute() { Scrolling(-railway::Okrugl(VertDiapazon() / 2.0), 1); }
void OknoGrafika::ActionEndExecute() {
    Scrolling(railway::Okrugl((RazmerLista().width() - Klient().width()) / 2.0), 0);
}
void OknoGrafika::ActionHomeExecute() {
    Scrolling(-railway::Okrugl((RazmerLista().width() - Klient().width()) / 2.0), 0);
}

void OknoGrafika::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return QWidget::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_Escape: ActionEscExecute(); break;
    case Qt::Key_Down: ActionDownExecute(); break;
    case Qt::Key_Up: ActionUpExecute(); break;
    case Qt::Key_Right: ActionRightExecute(); break;
    case Qt::Key_Left: ActionLeftExecute(); break;
    case Qt::Key_PageDown: ActionPgDnExecute(); break;
    case Qt::Key_PageUp: ActionPgUpExecute(); break;
    case Qt::Key_End: ActionEndExecute(); break;
    case Qt::Key_Home: ActionHomeExecute(); break;
    default: QWidget::keyPressEvent(e); return;
    }
    e->accept();
}

// ------------------------------------------------------------ mouse

void OknoGrafika::NachatTashchit(QPoint p) {
    yakor_ = p;
    tashchit_ = true;
    yakorPodskazki_ = QPoint();
    polotno_->setCursor(Qt::SizeAllCursor);
    vertNach_ = mesto_.y();
}

void OknoGrafika::TashchitDo(QPoint p) {
    const QPoint m = mesto_;
    Postavit(m.x() + yakor_.x() - p.x(), m.y() + yakor_.y() - p.y());
    // At a limit the anchor follows the hand, so the sheet moves at once
    // when the hand turns back.
    if (mesto_.x() == m.x()) yakor_.setX(p.x());
    if (mesto_.y() == m.y()) yakor_.setY(p.y());
}

void OknoGrafika::KonecTashchit(QPoint p) {
    TimerHint.stop();
    tashchit_ = false;
    poslMysh_ = p;
    PridvinutParu(vertNach_);
}

void OknoGrafika::MouseDown(Qt::MouseButton b, Qt::KeyboardModifiers mods, QPoint p) {
    (void)b;
    (void)mods;
    NachatTashchit(p);
}

void OknoGrafika::PodskazkaPriDvijenii(bool ctrl, QPoint p) {
    if (!ctrl && !poslMysh_.isNull() && poslMysh_ != p) {
        poslMysh_ = p;
        const QPoint c = QCursor::pos();
        if (std::abs(c.x() - yakorPodskazki_.x()) > kRadiusPodskazki ||
            std::abs(c.y() - yakorPodskazki_.y()) > kRadiusPodskazki) {
            if (!tashchit_) TimerHint.start();
            QToolTip::hideText();
            podskazka_.clear();
            yakorPodskazki_ = QPoint();
        } else {
            if (!tashchit_) TimerHint.start();
            if (!Podskazka()) yakorPodskazki_ = QPoint();
        }
    }
    poslMysh_ = p;
}

void OknoGrafika::MouseMove(Qt::KeyboardModifiers mods, QPoint p) {
    (void)mods;  // Ctrl has no meaning here: the hint comes with it too
    if (!isActiveWindow()) return;
    if (tashchit_) TashchitDo(p);
    PodskazkaPriDvijenii(false, p);
}

void OknoGrafika::MouseUp(QPoint p) {
    polotno_->unsetCursor();
    KonecTashchit(p);
}

// ------------------------------------------------------------ hints

bool OknoGrafika::Podskazka() {
    podskazka_ = TekstDlya(poslMysh_);
    if (podskazka_.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), podskazka_, polotno_);
    TimerHintHide.start();
    return !podskazka_.isEmpty();
}

void OknoGrafika::TimerHintTimer() {
    TimerHint.stop();
    if (tashchit_) return;
    yakorPodskazki_ = Podskazka() ? QCursor::pos() : QPoint();
}

void OknoGrafika::TimerHintHideTimer() {
    TimerHintHide.stop();
    yakorPodskazki_ = QPoint();
    QToolTip::hideText();
    podskazka_.clear();
}

// ------------------------------------------------------------ activation

void OknoGrafika::FormActivate() {
    for (const QPointer<QWidget>& w : Skryvaemye)
        if (w && w->isVisible()) w->hide();
    if (Para && Para->isVisible()) Para->hide();
    if (OtklGorKlav) OtklGorKlav();
    poslMysh_ = QPoint();
    yakorPodskazki_ = QPoint();
    TimerHint.stop();
    TimerHintHide.stop();
}

void OknoGrafika::FormDeactivate() {
    QToolTip::hideText();
    TimerHint.stop();
    TimerHintHide.stop();
}

bool OknoGrafika::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Wheel) return true;
    return QWidget::eventFilter(watched, e);
}

bool OknoGrafika::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::WindowActivate: FormActivate(); break;
    case QEvent::WindowDeactivate: FormDeactivate(); break;
    case QEvent::Show:
        // Shown, it comes to the front and takes the keyboard.
        Obnovit();
        Pokazano();
        raise();
        activateWindow();
        break;
    case QEvent::Hide: pokazano_ = false; break;
    default: break;
    }
    return QWidget::event(e);
}

}  // namespace graphs
