#include "console/date_dialog.h"

#include "console/fonts.h"
#include "railway/step.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>

#include <algorithm>
#include <string>

namespace console {

namespace {

// The genitive month names of the list.
const char* const kMesyacy[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

void Preduprezhdenie(railway::Sim& sim, std::string text) {
    railway::BoxRequest box;
    box.text = std::move(text);
    box.caption = "Предупреждение";
    box.icon = railway::BoxIcon::Warning;
    box.systemModal = true;
    sim.S.dialogs->Show(box);
}

}  // namespace

int DneiMesyaca(int index) {
    switch (index) {
        case 1: return 28;
        case 3:
        case 5:
        case 8:
        case 10: return 30;
        default: return 31;
    }
}

TForm_Date::TForm_Date(railway::Sim& sim, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      sim_(sim) {
    setObjectName(QStringLiteral("Form_Date"));
    setWindowTitle(QStringLiteral("Текущая дата"));
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 8));
    // An outer size of 162 x 77 with the frame and title of a dialog.
    setFixedSize(154, 50);
    Edit_Den = new QLineEdit(QStringLiteral("1"), this);
    Edit_Den->setObjectName(QStringLiteral("Edit_Den"));
    Edit_Den->setGeometry(10, 14, 33, 21);
    ComboBox_Mes = new QComboBox(this);
    ComboBox_Mes->setObjectName(QStringLiteral("ComboBox_Mes"));
    ComboBox_Mes->setEditable(true);
    ComboBox_Mes->setInsertPolicy(QComboBox::NoInsert);
    for (const char* m : kMesyacy) ComboBox_Mes->addItem(QString::fromUtf8(m));
    ComboBox_Mes->setCurrentIndex(-1);
    ComboBox_Mes->setEditText(QStringLiteral("января"));
    ComboBox_Mes->setGeometry(50, 14, 94, 21);

    // Enter and Esc close the dialog, from either control.
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        auto* s = new QShortcut(QKeySequence(key), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, &QDialog::accept);
    }
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - QPoint(width() / 2, height() / 2));
}

void TForm_Date::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    FormHide();
}

void TForm_Date::FormHide() {
    if (done_) return;  // shown once per run; its work is done once
    done_ = true;
    // 1. Digits only, else the warning and day 1.
    const QString t = Edit_Den->text();
    if (!std::all_of(t.begin(), t.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); })) {
        Preduprezhdenie(sim_, "Введено нецифровое значение в настройках");
        Edit_Den->setText(QStringLiteral("1"));
    }
    // 2-4. Within the month: beyond it the warning and its last day; below
    // 1 (also an empty field) day 1 without a word.  A number too long to
    // convert is beyond every month.
    const int n = DneiMesyaca(ComboBox_Mes->currentIndex());
    long long den = 0;
    for (QChar c : Edit_Den->text()) {
        den = den * 10 + (c.unicode() - '0');
        if (den > 1000000) break;
    }
    if (den > n) {
        Preduprezhdenie(sim_, "Дата не должна быть больше " + std::to_string(n));
        Edit_Den->setText(QString::number(n));
        den = n;
    }
    if (den < 1) {
        Edit_Den->setText(QStringLiteral("1"));
        den = 1;
    }
    // 5-6. January when no month is selected.
    if (ComboBox_Mes->currentIndex() < 0) ComboBox_Mes->setCurrentIndex(0);
    sim_.Clock.Mesyac = ComboBox_Mes->currentIndex() + 1;
    sim_.Clock.Den = static_cast<int>(den);
    // 7-8. The empty executed graph for the new date, and the clock.
    sim_.S.graphs->RisPustGID(0);
    railway::StartClock(sim_);
}

}  // namespace console
