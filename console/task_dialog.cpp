#include "console/task_dialog.h"

#include "console/console_controls.h"
#include "console/fonts.h"
#include "console/main_window.h"
#include "railway/common/rounding.h"
#include "railway/stations/task_checks.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolTip>

namespace console {

namespace {

constexpr int kKlientW = 477, kKlientH = 320;

// A track button's caption per station; an empty one is a disabled button.
struct NastroikaStancii {
    const char* zagolovok;
    // The position matters, not only the caption: Vspom1 passes this index with the station number
    // to KodPutiKnopki, so moving a caption changes which track is ordered.
    std::array<const char*, railway::kKnopokPuti> puti;
    int vybran;                     // the selected track button
    std::array<bool, 6> operacii;   // PriemCh, PriemNCh, OtprCh, OtprNCh, ProhCh, ProhNCh enabled
    int operaciya;                  // the selected one, in the same order
};

// Gives null for a number outside the table; Otkrit and Nastroit use that to ignore such a
// station. The rows are static, so the pointer stays valid.
const NastroikaStancii* Nastroika(int n) {
    static const NastroikaStancii k1 = {"Задание для ДСП Нижневартовск-I",
                                        {"2A", " IA", "3A", "5A", "7", "6", "5", "4", "3", "2", " I"},
                                        1,
                                        {true, false, false, true, false, false},
                                        0};
    static const NastroikaStancii k3 = {"Задание для ДСП Мегион",
                                        {"8", "6", "4", "2", " I", "3", "", "", "", "", ""},
                                        4,
                                        {true, true, true, true, true, true},
                                        0};
    static const NastroikaStancii k5 = {"Задание для ДСП Лангепас",
                                        {"7", "6", "4", "2", " I", "3", "5", "", "", "", ""},
                                        4,
                                        {true, true, true, true, true, true},
                                        0};
    // The side handlers rely on this row's layout: indexes 0 to 3 are the tracks 8, 6, 4 and 2,
    // and index 4 is I.
    static const NastroikaStancii k7 = {"Задание для ДСП Ульт-Ягун",
                                        {"8", "6", "4", "2", " I", "5", "III", "7", "", "", ""},
                                        4,
                                        {true, true, true, true, true, true},
                                        0};
    // The first button has no track here and stays disabled; the row starts on index 3, IA, with
    // operation 2, OtprCh.
    static const NastroikaStancii k12 = {"Задание для ДСП Сургут",
                                         {"", "4A", "3A", " IA", "2A", "7A", "9A", "11A", "13A", "15A", "17A"},
                                         3,
                                         {true, true, true, false, false, false},
                                         2};
    switch (n) {
    case 1: return &k1;
    case 3: return &k3;
    case 5: return &k5;
    case 7: return &k7;
    case 12: return &k12;
    default: return nullptr;
    }
}

// The parent also decides the grouping: radio buttons of one parent exclude each other, so
// operations, tracks and sides need a panel each to be chosen independently.
QRadioButton* Radio(QWidget* parent, const char* text, int x, int y, int w, int h = 17) {
    auto* r = new QRadioButton(QString::fromUtf8(text), parent);
    r->setGeometry(x, y, w, h);
    return r;
}

QPushButton* Knopka(QWidget* parent, const char* text, int x) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setGeometry(x, 8, 75, 25);
    // Push buttons in a QDialog are auto-default otherwise, and Enter could then press one of
    // them.
    b->setAutoDefault(false);
    return b;
}

// Selects a radio button the way a user does: the others of its panel go
// out and its handler runs, only when it was not selected before.
void Vybrat(QRadioButton* r) {
    if (!r->isChecked()) r->setChecked(true);
}

}  // namespace

// Builds the controls once, at the size station 7 needs; captions, enabled buttons and widths of a
// particular station come later from Nastroit. The initial selections are made before the signals
// are connected, so they run no handlers.
TForm_Zadan_DSP::TForm_Zadan_DSP(TForm1& form, railway::Sim& sim, IScreen& screen)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::WindowStaysOnTopHint),
      form_(form), sim_(sim), screen_(screen) {
    // FormCreate: one fixed client area, the fonts of the console.
    setModal(false);
    setWindowTitle(QStringLiteral("Задание для ДСП"));
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(kKlientW, kKlientH);
    QPalette navy = palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));

    Panel2 = new QWidget(this);
    Panel2->setGeometry(24, 24, 145, 161);
    RadioButtonPriemCh = Radio(Panel2, "Принять четный на", 0, 0, 145);
    RadioButtonOtprCh = Radio(Panel2, "Отправить четный с", 0, 24, 145);
    RadioButtonProhCh = Radio(Panel2, "Напроход четный по", 0, 48, 145);
    RadioButtonPriemNCh = Radio(Panel2, "Принять нечетный на", 0, 96, 145);
    RadioButtonOtprNCh = Radio(Panel2, "Отправить нечетный с", 0, 120, 145);
    RadioButtonProhNCh = Radio(Panel2, "Напроход нечетный по", 0, 144, 145);
    RadioButtonPriemCh->setChecked(true);

    Panel1 = new QWidget(this);
    Panel1->setGeometry(192, 16, 97, 177);
    // Created before the track buttons, so it lies beneath them although it covers the whole
    // panel.
    auto* podpis = new QLabel(QStringLiteral("                  путь(и)"), Panel1);
    podpis->setGeometry(0, 0, 97, 177);
    podpis->setAlignment(Qt::AlignCenter);
    // Placeholder captions until Nastroit replaces them. Eleven buttons 16 pixels apart put the
    // last at y = 160, and its height of 17 ends exactly at the panel's 177.
    static const char* const kDizain[railway::kKnopokPuti] = {"8", "6", "4", "2", " I", "3", "5", "7", "9", "11", "13"};
    for (int i = 0; i < railway::kKnopokPuti; ++i)
        Puti[static_cast<std::size_t>(i)] = Radio(Panel1, kDizain[i], 8, 16 * i, 49);
    Puti[4]->setChecked(true);

    Panel3 = new QWidget(this);
    Panel3->setGeometry(304, 72, 153, 57);
    RadioButtonStorNijn = Radio(Panel3, "на(с) Нижневартовск(а)", 8, 8, 145);
    RadioButtonStorNoyab = Radio(Panel3, "на(с) Ноябрьск(а)", 8, 32, 145);
    RadioButtonStorNijn->setChecked(true);
    // Matches the initial operation, PriemCh, which leaves no choice of side.
    RadioButtonStorNijn->setEnabled(false);
    RadioButtonStorNoyab->setEnabled(false);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(13, 203, 450, 9);
    Label1 = new QLabel(QStringLiteral("Текущие задания:"), this);
    Label1->setPalette(navy);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->adjustSize();
    Label1->move(192, 219);
    Label2 = new QLabel(QStringLiteral("--------------------"), this);
    Label2->setPalette(navy);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->move(24, 235);
    Label2->adjustSize();

    Panel4 = new QWidget(this);
    Panel4->setGeometry(0, kKlientH - 40, kKlientW, 40);
    ButtonOtmena = Knopka(Panel4, "Отмена", 115);
    ButtonOtmena->setToolTip(QStringLiteral("Отменить все задания"));
    ButtonOtmena->installEventFilter(this);
    ButtonOk = Knopka(Panel4, "OK", 203);
    ButtonClose = Knopka(Panel4, "Закрыть", 291);
    hint_ = new QTimer(this);
    hint_->setSingleShot(true);
    hint_->setInterval(500);
    connect(hint_, &QTimer::timeout, this, [this] {
        // The pointer may have left during the wait, so its position is checked again when the
        // timer fires.
        if (ButtonOtmena->underMouse()) QToolTip::showText(QCursor::pos(), ButtonOtmena->toolTip(), ButtonOtmena);
    });

    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonOtmena, &QPushButton::clicked, this, [this] { ButtonOtmenaClick(); });
    connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
    // Uses toggled rather than clicked, so that selections made by Vybrat run the handlers too.
    // The signal also comes from the button that goes out; the test of `on` drops that one.
    auto naVybor = [this](QRadioButton* r, void (TForm_Zadan_DSP::*handler)()) {
        connect(r, &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on) (this->*handler)();
        });
    };
    // The operations fall into two groups: PriemCh and OtprNCh lock the side buttons, the other
    // four unlock them.
    naVybor(RadioButtonPriemCh, &TForm_Zadan_DSP::RadioButtonPriemChClick);
    naVybor(RadioButtonOtprNCh, &TForm_Zadan_DSP::RadioButtonPriemChClick);
    for (QRadioButton* r : {RadioButtonPriemNCh, RadioButtonOtprCh, RadioButtonProhCh, RadioButtonProhNCh})
        naVybor(r, &TForm_Zadan_DSP::RadioButtonOtprChClick);
    naVybor(RadioButtonStorNijn, &TForm_Zadan_DSP::RadioButtonStorNijnClick);
    naVybor(RadioButtonStorNoyab, &TForm_Zadan_DSP::RadioButtonStorNoyabClick);

    // The connections: the station buttons open it, the simulation's
    // messages close it and its task changes refresh the list.
    DobavitActionEsc(*this);
    // These are plain pointers and a callback that captures this, so the destructor has to take
    // them back.
    form_.Form_Zadan_DSP = this;
    if (form_.Pult) {
        form_.Pult->OtkrZadanDSP = [this](int n) { Otkrit(n); };
        form_.Pult->PodklyuchitDialog(this);
    }
    sim_.ZadanDSP = this;
}

// The two pointers are cleared only if they still lead to this dialog, so another one registered
// since keeps its place.
TForm_Zadan_DSP::~TForm_Zadan_DSP() {
    if (sim_.ZadanDSP == this) sim_.ZadanDSP = nullptr;
    if (form_.Form_Zadan_DSP == this) form_.Form_Zadan_DSP = nullptr;
    if (form_.Pult) form_.Pult->OtkrZadanDSP = nullptr;
}

void TForm_Zadan_DSP::Nastroit(int n) {
    const NastroikaStancii* k = Nastroika(n);
    if (!k) return;
    setWindowTitle(QString::fromUtf8(k->zagolovok));
    // Set before any button is selected below: the handlers those selections run test Tag for
    // station 7.
    Tag = n;
    for (int i = 0; i < railway::kKnopokPuti; ++i) {
        QRadioButton* r = Puti[static_cast<std::size_t>(i)];
        const QString caption = QString::fromUtf8(k->puti[static_cast<std::size_t>(i)]);
        r->setText(caption);
        // Goes by the caption alone, which also lifts the block on the first four tracks left from
        // a Ноябрьск selection.
        r->setEnabled(!caption.isEmpty());
        if (i == k->vybran) Vybrat(r);
    }
    const bool st7 = n == 7;
    Panel3->setVisible(st7);
    // Outer width, frame included; the client width is what remains. With a 4-pixel frame, station
    // 7 gets 485 - 8 = 477, the design width.
    const int W = st7 ? 485 : 310;
    setFixedSize(W - 2 * screen_.FrameWidth(), kKlientH);
    Panel4->setGeometry(0, kKlientH - 40, width(), 40);
    const int w = ButtonOk->width();
    // Station 7 keeps the design positions; elsewhere OK is centred and its neighbours stand 88
    // pixels to either side. With W = 310 and a button 75 wide, the values before rounding are
    // 117.5 for OK, 205.5 for Закрыть and 29.5 for Отмена.
    const int ok = st7 ? 203 : railway::Okrugl((W - w) / 2.0);
    ButtonOk->move(ok, ButtonOk->y());
    ButtonClose->move(st7 ? 291 : railway::Okrugl((W - w) / 2.0 + 88), ButtonClose->y());
    ButtonOtmena->move(st7 ? 115 : railway::Okrugl((W - w) / 2.0 - 88), ButtonOtmena->y());
    // Must keep the order of the table's operacii, since both the enabled flags and the selected
    // operation are matched by index.
    const std::array<QRadioButton*, 6> operacii = {RadioButtonPriemCh, RadioButtonPriemNCh, RadioButtonOtprCh,
                                                   RadioButtonOtprNCh, RadioButtonProhCh,   RadioButtonProhNCh};
    for (std::size_t i = 0; i < operacii.size(); ++i) {
        operacii[i]->setEnabled(k->operacii[i]);
        if (static_cast<int>(i) == k->operaciya) Vybrat(operacii[i]);
    }
    // A side left from an earlier opening is dropped; if Ноябрьск was selected, the handler run
    // here also enables the first four tracks again.
    if (st7) Vybrat(RadioButtonStorNijn);
    Bevel1->setGeometry(Bevel1->x(), Bevel1->y(), st7 ? 450 : 275, Bevel1->height());
    Label1->move(st7 ? 192 : 110, Label1->y());
    // Centred on the screen, frame included.
    const std::vector<QSize> monitors = screen_.Monitors();
    // The first monitor counts as the screen, with 1920 by 1080 assumed when none is reported. At
    // that width a 310-pixel window starts at x = (1920 - 310) / 2 = 805.
    const QSize ekran = monitors.empty() ? QSize(1920, 1080) : monitors.front();
    const int vneshW = W, vneshH = kKlientH + screen_.CaptionHeight() + 2 * screen_.FrameWidth();
    move((ekran.width() - vneshW) / 2, (ekran.height() - vneshH) / 2);
}

// Can be called while the window is open for another station; the earlier selections are then
// replaced by the new station's defaults.
void TForm_Zadan_DSP::Otkrit(int n) {
    if (!Nastroika(n)) return;
    Nastroit(n);
    if (isVisible()) {
        // Set up again for its station while open: the list follows it.
        FormShow();
    } else {
        // The list is filled by showEvent here; a window already visible gets no such event from
        // show(), hence the direct call above.
        show();
    }
    activateWindow();
}

// Translates the selected button into the simulation's track code for the current station; 0 means
// no button is selected.
int TForm_Zadan_DSP::Vspom1() const {
    for (int i = 0; i < railway::kKnopokPuti; ++i)
        if (Puti[static_cast<std::size_t>(i)]->isChecked()) return railway::KodPutiKnopki(Tag, i);
    return 0;
}

// PriemCh doubles as the fallback, so a value comes back even if no button is checked.
railway::Operaciya TForm_Zadan_DSP::VibrannayaOperaciya() const {
    using railway::Operaciya;
    if (RadioButtonOtprCh->isChecked()) return Operaciya::OtprCh;
    if (RadioButtonProhCh->isChecked()) return Operaciya::ProhCh;
    if (RadioButtonPriemNCh->isChecked()) return Operaciya::PriemNCh;
    if (RadioButtonOtprNCh->isChecked()) return Operaciya::OtprNCh;
    if (RadioButtonProhNCh->isChecked()) return Operaciya::ProhNCh;
    return Operaciya::PriemCh;
}

void TForm_Zadan_DSP::FormShow() {
    // The two dialogs are never open together.
    if (form_.Form_Zadan_Mash && form_.Form_Zadan_Mash != this) form_.Form_Zadan_Mash->hide();
    // Line ends arrive as "\n\r". For example, "A\n\rB\n\r" becomes "A\nB": the pairs shrink to
    // one character and the trailing breaks go, so the label gets no empty last line.
    QString t = QString::fromStdString(railway::TekushieZadaniya(sim_, Tag));
    // Each task on a line of its own.
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    while (t.endsWith(QLatin1Char('\n'))) t.chop(1);
    Label2->setText(t);
    Label2->adjustSize();
}

void TForm_Zadan_DSP::Zakrit() {
    if (isVisible()) close();
}

// A hidden dialog needs no refresh, because the next showing rebuilds the list anyway.
void TForm_Zadan_DSP::Obnovit() {
    if (isVisible()) FormShow();
}

void TForm_Zadan_DSP::ZakritDlyaSoobsheniya() {
    if (!isVisible()) return;
    // The buttons keep what the dispatcher chose while the dialog is hidden.
    close();
    vernut_ = true;
    Vernut();
}

void TForm_Zadan_DSP::Vernut() {
    if (!vernut_) return;
    // Not over a box still open: it comes back once that one is answered.
    if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible()) {
        if (zhdat_ != m) {
            if (zhdat_) zhdat_->removeEventFilter(this);
            zhdat_ = m;
            m->installEventFilter(this);
        }
        return;
    }
    if (zhdat_) zhdat_->removeEventFilter(this);
    zhdat_ = nullptr;
    vernut_ = false;
    if (!form_.isVisible()) return;
    if (form_.Form_Zadan_Mash && form_.Form_Zadan_Mash != this && form_.Form_Zadan_Mash->isVisible()) return;
    show();
    raise();
    activateWindow();
}

void TForm_Zadan_DSP::ButtonOkClick() {
    // Hidden first: the messages that follow stand alone.
    const railway::Operaciya op = VibrannayaOperaciya();
    // The side counts at station 7 only; its button may still be checked from there while another
    // station is set up.
    const bool noyabrsk = Tag == 7 && RadioButtonStorNoyab->isChecked();
    const int put = Vspom1();
    hide();
    railway::ZadanieDSP(sim_, Tag, op, noyabrsk, put);
}

void TForm_Zadan_DSP::ButtonOtmenaClick() {
    // Hidden before the cancelling, so a refresh that it triggers finds the window invisible and
    // does nothing.
    hide();
    railway::OtmenitZadaniya(sim_, Tag);
}

void TForm_Zadan_DSP::ButtonCloseClick() { close(); }
void TForm_Zadan_DSP::ActionEscExecute() { close(); }

// Unlocks the side. If Ноябрьск is still selected from before the side was locked, the track
// limits are applied again, since no toggle of that button would do it.
void TForm_Zadan_DSP::RadioButtonOtprChClick() {
    RadioButtonStorNijn->setEnabled(true);
    RadioButtonStorNoyab->setEnabled(true);
    if (Tag == 7 && RadioButtonStorNoyab->isChecked()) RadioButtonStorNoyabClick();
}

void TForm_Zadan_DSP::RadioButtonPriemChClick() {
    RadioButtonStorNijn->setEnabled(false);
    RadioButtonStorNoyab->setEnabled(false);
    // Other stations are left out because the call enables the first four buttons regardless of
    // caption, and station 12 has an empty one among them.
    if (Tag == 7) RadioButtonStorNijnClick();
}

// Towards / from Ноябрьск the trains use the tracks from I to the right:
// tracks 8, 6, 4 and 2 (the buttons above I) are not offered.
void TForm_Zadan_DSP::RadioButtonStorNoyabClick() {
    bool vybran = false;
    for (int i = 0; i < 4; ++i) vybran = vybran || Puti[static_cast<std::size_t>(i)]->isChecked();
    if (vybran) Puti[4]->setChecked(true);
    for (int i = 0; i < 4; ++i) Puti[static_cast<std::size_t>(i)]->setEnabled(false);
}

// Only makes the tracks available again; the selected track stays as it is.
void TForm_Zadan_DSP::RadioButtonStorNijnClick() {
    for (int i = 0; i < 4; ++i) Puti[static_cast<std::size_t>(i)]->setEnabled(true);
}

void TForm_Zadan_DSP::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

void TForm_Zadan_DSP::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    // Keeps a pending hint from appearing after the window has gone.
    hint_->stop();
}

bool TForm_Zadan_DSP::eventFilter(QObject* watched, QEvent* e) {
    if (watched == zhdat_ && e->type() == QEvent::Hide) {
        // The box is answered: after the events of its closing, back.
        QTimer::singleShot(0, this, [this] { Vernut(); });
        return false;
    }
    if (watched == ButtonOtmena) {
        // The hint of "Отмена" comes after half a second.
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
            if (!hint_->isActive() && !QToolTip::isVisible()) hint_->start();
        } else if (e->type() == QEvent::Leave) {
            hint_->stop();
        } else if (e->type() == QEvent::ToolTip) {
            return true;  // shown by the timer above
        }
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace console
