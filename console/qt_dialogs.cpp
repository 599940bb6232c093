#include "console/qt_dialogs.h"

#include "railway/state/sim.h"
#include "railway/step.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace console {

namespace {

QMessageBox::Icon ToQt(railway::BoxIcon icon) {
    switch (icon) {
        case railway::BoxIcon::Error: return QMessageBox::Critical;
        case railway::BoxIcon::Warning: return QMessageBox::Warning;
        case railway::BoxIcon::Information: return QMessageBox::Information;
        case railway::BoxIcon::Question: return QMessageBox::Question;
        case railway::BoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Holding boxes open now, over all the dialogs objects: the boxes are modal
// to the whole application and nest on its one thread.
int g_derzhat = 0;

// The application's title: the display name when one is set, else its name.
QString ApplicationTitle() {
    const QString display = QGuiApplication::applicationDisplayName();
    return display.isEmpty() ? QCoreApplication::applicationName() : display;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const railway::BoxRequest& box, QWidget* parent) {
    auto mb = std::make_unique<QMessageBox>(parent);
    // The texts break their lines as the platform they come from does (a
    // carriage return, or a carriage return and a line feed).
    QString text = QString::fromStdString(box.text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    mb->setText(text);
    mb->setTextFormat(Qt::PlainText);
    if (box.standardErrorDialog) {
        mb->setWindowTitle(ApplicationTitle());
        mb->setIcon(QMessageBox::Critical);
        mb->setStandardButtons(QMessageBox::Ok);
        mb->setDefaultButton(QMessageBox::Ok);
        mb->setWindowModality(Qt::ApplicationModal);
        return mb;
    }
    mb->setWindowTitle(box.caption.empty() ? ApplicationTitle() : QString::fromStdString(box.caption));
    mb->setIcon(ToQt(box.icon));
    switch (box.buttons) {
        case railway::BoxButtons::Ok:
            mb->setStandardButtons(QMessageBox::Ok);
            mb->setDefaultButton(QMessageBox::Ok);
            break;
        case railway::BoxButtons::OkCancel:
            mb->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            mb->setDefaultButton(QMessageBox::Ok);
            break;
        case railway::BoxButtons::YesNo:
            mb->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            mb->setDefaultButton(QMessageBox::Yes);
            break;
    }
    // The answers in the program's language, as the system's own boxes give
    // them to a Russian user.
    if (QAbstractButton* b = mb->button(QMessageBox::Cancel)) b->setText(QStringLiteral("Отмена"));
    if (QAbstractButton* b = mb->button(QMessageBox::Yes)) b->setText(QStringLiteral("Да"));
    if (QAbstractButton* b = mb->button(QMessageBox::No)) b->setText(QStringLiteral("Нет"));
    if (box.systemModal) {
        mb->setWindowModality(Qt::ApplicationModal);
        mb->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    } else {
        mb->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    }
    if (box.defaultDesktopOnly) {
        if (QScreen* primary = QGuiApplication::primaryScreen()) mb->setScreen(primary);
    }
    return mb;
}

bool IsAffirmative(QMessageBox::StandardButton b) { return b == QMessageBox::Ok || b == QMessageBox::Yes; }

bool StepsHeld() { return g_derzhat > 0; }

void DriveSimulation(QtDialogs& dialogs, railway::Sim& sim) {
    dialogs.SetStepDriver([&sim] { railway::Timer1Timer(sim); }, [&sim] { railway::DropOwedSteps(sim); });
}

bool QtDialogs::Show(const railway::BoxRequest& box) {
    auto mb = MakeMessageBox(box, parent_);
    // The steps go on inside the box's own event loop, as often as the clock
    // timer would run them; the driver itself decides which steps are due.
    // A holding box opened over this one (by a step run here) stops them.
    QTimer steps;
    if (box.stepsRunUnder && step_) {
        steps.setInterval(1);
        steps.setTimerType(Qt::PreciseTimer);
        QObject::connect(&steps, &QTimer::timeout, [this] {
            if (!StepsHeld()) step_();
        });
        steps.start();
    }
    // A holding box holds from before it appears until it is gone.
    struct Derzhanie {
        QtDialogs* self;
        bool derzhit;
        ~Derzhanie() {
            if (derzhit && --g_derzhat == 0 && self->dropOwed_) self->dropOwed_();
        }
    } derzhanie{this, !box.stepsRunUnder};
    if (derzhanie.derzhit) ++g_derzhat;
    const int result = mb->exec();
    steps.stop();
    return IsAffirmative(static_cast<QMessageBox::StandardButton>(result));
}

}  // namespace console
