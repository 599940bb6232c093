#include "console/formation_menu.h"

#include "console/fonts.h"
#include "railway/state/pace.h"

#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace console {

namespace {

// One radio button of the dialog; tag is the station code handed back when it is chosen.
struct Knopka {
    const char* caption;
    int tag;
    bool enabled;
};
// The codes have gaps, so a button's position cannot stand in for its code: the fifth button gives
// 14.
constexpr std::array<Knopka, 8> kKnopki{{
    {"Нижневартовск-I", 1, true},
    {"Мегион", 3, false},
    {"Лангепас", 5, false},
    {"Ульт-Ягун", 7, false},
    {"Ноябрьск", 14, true},
    {"Пурпе", 15, true},
    {"Коротчаево", 17, true},
    {"Новый Уренгой", 18, true},
}};

}  // namespace

// The order matters: SozdatMenuFormirovaniya takes seven consecutive rows for each submenu. Adding
// or moving a row shifts the commands after it into other places.
const std::array<KomandaFormirovaniya, 21> kKomandiFormirovaniya{{
    {"N11", "локомотив резервом", 1, 4, 1, 3, 1, 12},
    {"N12", "груженый состав", 1, 1, 1, 0, 1, 19},
    {"N13", "порожний состав", 1, 1, 1, 1, 1, 19},
    {"N14", "груженый налив", 1, 1, 1, 4, 1, 19},
    {"N15", "порожний налив", 1, 1, 1, 7, 1, 19},
    {"N16", "порожнюю вертушку из платформ", 1, 1, 1, 8, 1, 19},
    {"N17", "порожнюю вертушку из полувагонов", 1, 1, 1, 9, 1, 19},
    {"N21", "локомотив резервом", 13, 4, 1, 3, 14, 12},
    {"N22", "груженый состав", 13, 1, 1, 0, 14, 19},
    {"N23", "порожний состав", 13, 1, 1, 1, 14, 19},
    {"N24", "груженый налив", 13, 1, 1, 4, 14, 19},
    {"N25", "порожний налив", 13, 1, 1, 7, 14, 19},
    {"N26", "порожнюю вертушку из платформ", 13, 1, 1, 8, 14, 19},
    {"N27", "порожнюю вертушку из полувагонов", 13, 1, 1, 9, 14, 19},
    {"N31", "локомотив резервом", 12, 4, 0, 3, 12, 0},
    {"N32", "груженый состав", 12, 1, 0, 0, 19, 0},
    {"N33", "порожний состав", 12, 1, 0, 1, 19, 0},
    {"N34", "груженый налив", 12, 1, 0, 4, 19, 0},
    {"N35", "порожний налив", 12, 1, 0, 7, 19, 0},
    {"N36", "груженую вертушку из платформ с щебнем", 12, 1, 0, 5, 19, 0},
    {"N37", "груженую вертушку из полувагонов с трубами", 12, 1, 0, 6, 19, 0},
}};

TForm_Stanz_Nazn::TForm_Stanz_Nazn(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form_Stanz_Nazn"));
    setWindowTitle(QStringLiteral("Станция назначения"));
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(170, 244);
    setModal(true);
    for (std::size_t i = 0; i < kKnopki.size(); ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kKnopki[i].caption), this);
        b->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        // The last button lies at y = 16 + 24 * 7 = 184 and ends at 201, just above OK at 208.
        b->setGeometry(24, 16 + 24 * static_cast<int>(i), 113, 17);
        b->setEnabled(kKnopki[i].enabled);
        RadioButton[i] = b;
    }
    // One button is checked from the start, so OK has a station to return even at the first
    // showing.
    RadioButton[0]->setChecked(true);
    Button1 = new QPushButton(QStringLiteral("ОК"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(48, 208, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm_Stanz_Nazn::Button1Click);
}

// i counts from 0 and is not checked; it must be below 8.
int TForm_Stanz_Nazn::TagKnopki(int i) { return kKnopki[static_cast<std::size_t>(i)].tag; }

// Tag is set before accept, which ends the modal loop in which Stanz_Nazn is waiting.
void TForm_Stanz_Nazn::Button1Click() {
    for (std::size_t i = 0; i < RadioButton.size(); ++i)
        if (RadioButton[i]->isChecked()) Tag = kKnopki[i].tag;
    accept();
}

int FormirovanieKonsoli::Stanz_Nazn(railway::Sim& sim) {
    form_.Image_mnemMouseMove(Qt::NoModifier, 100, 100);
    // The steps wait while the dispatcher chooses; the clock goes on from
    // where it stood, without making up the time.
    const bool shel = form_.Timer1.isActive();
    form_.Timer1.stop();
    dialog_.Tag = 0;
    dialog_.exec();
    if (shel) {
        railway::DropOwedSteps(sim);
        if (sim.Clock.Running) form_.Timer1.start();
    }
    return dialog_.Tag;
}

void SozdatMenuFormirovaniya(TForm1& form, railway::Sim& sim) {
    QMenu* n5 = form.MenuFormir;
    const char* const podmenu[] = {"по Нижневартовску-I...", "по Ингуягуну...", "по Сургуту..."};
    for (int m = 0; m < 3; ++m) {
        QMenu* i = n5->addMenu(QString::fromUtf8(podmenu[m]));
        i->menuAction()->setObjectName(QStringLiteral("I%1").arg(m + 1));
        for (int k = 0; k < 7; ++k) {
            // Submenu 1, entry 2 is row 7 * 1 + 2 = 9, the command N23.
            const KomandaFormirovaniya& c = kKomandiFormirovaniya[static_cast<std::size_t>(7 * m + k)];
            QAction* a = i->addAction(QString::fromUtf8(c.caption));
            a->setObjectName(QString::fromLatin1(c.name));
            // c refers to an element of a namespace-scope table, so the captured reference
            // outlives the loop. sim must outlive the menu. With form as context, the connection
            // ends when the form is destroyed.
            QObject::connect(a, &QAction::triggered, &form, [&sim, &c] {
                railway::Formir_Poezd(sim, c.stanz, c.vid, c.napr, c.sostav, c.st_otpr, c.st_nazn, 0,
                                      railway::kFormMenu, nullptr);
            });
        }
    }
}

}  // namespace console
