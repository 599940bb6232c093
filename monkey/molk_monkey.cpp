// The random-input test of the program: the main window on a section (the
// built-in one by default), worked at random as a careless dispatcher
// would: console keys held and released, Shift with the F-keys, clicks on
// the console buttons and anywhere on the scheme, the pace keys, every
// message box answered with one of its buttons.  The simulation runs on a
// tick counter of its own that the test moves on, so a simulated day at
// x 500 takes as long as the steps take, not 173 s of real time; now and
// then the counter jumps, as a stalled machine's would.
//
//   molk_monkey [--run DIR] [--hours H] [--seed N] [--max-seconds S]
//               [--shot FILE [--keys KEYS] [--crop X,Y,W,H]... [--scale N] [--seconds N]]
//
// Built with the sanitizers (scripts/monkey.sh) it ends with their report
// on the first fault; otherwise it prints what it sent and how far the
// simulation got, and exits 0 once the simulated hours are done.  With
// --shot it only starts, presses the given keys, waits a simulated second
// after each (and N seconds in all after the last) and writes the window (or the crops side by side, enlarged N times) to
// FILE.
#include "console/fonts.h"
#include "console/formation_menu.h"
#include "console/graph_windows.h"
#include "console/main_window.h"
#include "console/joined_windows.h"
#include "console/platform.h"
#include "console/qt_dialogs.h"
#include "railway/load.h"
#include "railway/state/sim.h"
#include "railway/step.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The tick counter that the test moves on by hand.
class VirtualTicks final : public railway::ITickSource {
public:
    std::uint32_t now = 1000;
    std::uint32_t Ticks() override { return now; }
};

struct Options {
    QString run = QStringLiteral(".");
    double hours = 24.0;
    unsigned seed = 1;
    double maxSeconds = 3600.0;
    QString shot;
    QString keys;
    std::vector<QRect> crops;
    int scale = 1;
    int seconds = 1;  // simulated seconds between the keys and the picture
};

// The console keys: every binding of the main window but Esc, which would
// close it.
const int kConsoleKeys[] = {
    Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9,
    Qt::Key_F10, Qt::Key_F11, Qt::Key_F12, Qt::Key_1, Qt::Key_Q, Qt::Key_A, Qt::Key_2, Qt::Key_W, Qt::Key_S,
    Qt::Key_X, Qt::Key_3, Qt::Key_E, Qt::Key_D, Qt::Key_C, Qt::Key_4, Qt::Key_R, Qt::Key_F, Qt::Key_PageUp,
    Qt::Key_B, Qt::Key_Delete, Qt::Key_M, Qt::Key_Comma, Qt::Key_Period, Qt::Key_Tab, Qt::Key_Backslash,
    Qt::Key_QuoteLeft, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Space, Qt::Key_5,
    Qt::Key_6, Qt::Key_K, Qt::Key_J};
const int kPaceKeys[] = {Qt::Key_Equal, Qt::Key_Minus, Qt::Key_Backspace, Qt::Key_P};

class Monkey {
public:
    Monkey(const Options& o, railway::Sim& sim, console::TForm1& form, VirtualTicks& ticks)
        : o_(o), sim_(sim), form_(form), ticks_(ticks), rng_(o.seed) {}

    void Start() {
        real_.start();
        lastTenth_ = TenthOfDay();
        // Real time and the boxes on one timer, the inputs on another: a box
        // opened by an input holds the input timer inside its own event
        // loop, and the first timer answers it.
        clock_.setInterval(1);
        clock_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&clock_, &QTimer::timeout, [this] { ClockTick(); });
        inputs_.setInterval(0);
        inputs_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&inputs_, &QTimer::timeout, [this] { InputTick(); });
        clock_.start();
        inputs_.start();
    }

    int Report() const {
        std::printf("simulated hours: %.2f (%.2f of them at x 500)\n", tenths_ / 36000.0, tenths500_ / 36000.0);
        std::printf("real seconds: %.1f\n", real_.elapsed() / 1000.0);
        std::printf("inputs sent: %ld (console keys %ld, button clicks %ld, scheme clicks %ld, pace keys %ld)\n",
                    keys_ + buttons_ + scheme_ + pace_, keys_, buttons_, scheme_, pace_);
        std::printf("tick jumps: %ld; boxes answered: %ld\n", jumps_, boxes_);
        for (const auto& [text, n] : boxTexts_) std::printf("  %5ld x %s\n", n, text.c_str());
        return done_ ? 0 : 1;
    }

private:
    int Random(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool Chance(int percent) { return Random(100) < percent; }

    long TenthOfDay() const {
        const railway::SimClock& c = sim_.Clock;
        return ((static_cast<long>(c.Chas) * 60 + c.Min) * 60 + c.Sek) * 10 + c.Desyat_Sek;
    }

    // Real time moves on by about one due step in three ticks, by a few
    // milliseconds in the others; now and then it jumps.
    void ClockTick() {
        const int r = Random(100);
        if (r == 0) {
            ticks_.now += 1000 + static_cast<std::uint32_t>(Random(4000));
            ++jumps_;
        } else if (r < 40) {
            ticks_.now += static_cast<std::uint32_t>(100 + Random(100));
        } else {
            ticks_.now += static_cast<std::uint32_t>(Random(30));
        }
        Count();
        if (QWidget* modal = QApplication::activeModalWidget()) Answer(modal);
        if (tenths_ >= o_.hours * 36000.0 || real_.elapsed() > o_.maxSeconds * 1000.0) Finish();
    }

    // Simulated time run since the start, over midnights.
    void Count() {
        const long t = TenthOfDay();
        const long d = (t - lastTenth_ + 864000) % 864000;
        lastTenth_ = t;
        tenths_ += d;
        if (sim_.Clock.Uskorenie == 499) tenths500_ += d;
    }

    // A box stays open for a while, then one of its buttons is chosen, or
    // Enter or Esc pressed.
    void Answer(QWidget* modal) {
        if (modal != openBox_) {
            openBox_ = modal;
            boxWait_ = Random(60);
            if (auto* mb = qobject_cast<QMessageBox*>(modal)) {
                QString text = mb->windowTitle() + QStringLiteral(": ") + mb->text();
                text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
                ++boxTexts_[text.left(70).toStdString()];
            }
        }
        if (boxWait_-- > 0) return;
        ++boxes_;
        openBox_ = nullptr;
        if (auto* mb = qobject_cast<QMessageBox*>(modal)) {
            const QList<QAbstractButton*> buttons = mb->buttons();
            if (!buttons.isEmpty() && !Chance(20)) {
                buttons[Random(static_cast<int>(buttons.size()))]->click();
                return;
            }
        }
        QTest::keyClick(modal, Chance(50) ? Qt::Key_Return : Qt::Key_Escape);
    }

    QWidget* KeyTarget() const {
        if (QWidget* f = QApplication::focusWidget()) return f;
        return &form_;
    }

    void InputTick() {
        if (finished_ || QApplication::activeModalWidget()) return;
        // A key held from an earlier tick: repeated, or released.
        if (heldKey_ != 0) {
            if (Chance(30)) {
                QKeyEvent up(QEvent::KeyRelease, heldKey_, heldMods_, QString(), true);
                QApplication::sendEvent(KeyTarget(), &up);
                QKeyEvent down(QEvent::KeyPress, heldKey_, heldMods_, QString(), true);
                QApplication::sendEvent(KeyTarget(), &down);
            } else {
                QTest::keyRelease(KeyTarget(), static_cast<Qt::Key>(heldKey_), heldMods_);
                heldKey_ = 0;
            }
            return;
        }
        if (mouseHeld_) {
            QTest::mouseRelease(mouseWidget_, mouseButton_, Qt::NoModifier, mousePoint_);
            mouseHeld_ = false;
            return;
        }
        KeepThePace();
        const int what = Random(100);
        if (what < 55) {
            Key();
        } else if (what < 70) {
            Button();
        } else if (what < 92) {
            Scheme();
        } else {
            PaceKey(kPaceKeys[Random(4)]);
        }
    }

    // A dispatcher who wants the day done: after a message or a pause the
    // pace goes back up to x 500 soon.
    void KeepThePace() {
        const railway::SimClock& c = sim_.Clock;
        if (!c.Running) {
            if (Chance(20)) PaceKey(Qt::Key_P);
            return;
        }
        if (c.Uskorenie == 499 || !Chance(30)) return;
        if (c.Uskorenie == 0 && c.Uskorenie_Pred == 499 && Chance(70)) {
            PaceKey(Qt::Key_Backspace);
            return;
        }
        for (int i = c.Uskorenie; i < 499; ++i) PaceKey(Qt::Key_Equal);
    }

    void PaceKey(int key) {
        ++pace_;
        QTest::keyClick(KeyTarget(), static_cast<Qt::Key>(key));
    }

    void Key() {
        ++keys_;
        const int key = kConsoleKeys[Random(static_cast<int>(std::size(kConsoleKeys)))];
        const Qt::KeyboardModifiers mods = Chance(15) ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyPress(KeyTarget(), static_cast<Qt::Key>(key), mods);
        if (Chance(25)) {
            heldKey_ = key;
            heldMods_ = mods;
        } else {
            QTest::keyRelease(KeyTarget(), static_cast<Qt::Key>(key), mods);
        }
    }

    static Qt::MouseButton AnyButton(int r) {
        return r < 70 ? Qt::LeftButton : r < 95 ? Qt::RightButton : Qt::MiddleButton;
    }

    void Press(QWidget* w, QPoint p) {
        const Qt::MouseButton b = AnyButton(Random(100));
        const Qt::KeyboardModifiers mods = Chance(10) ? Qt::ShiftModifier : Qt::NoModifier;
        if (Chance(20)) {
            QTest::mousePress(w, b, mods, p);
            mouseHeld_ = true;
            mouseWidget_ = w;
            mouseButton_ = b;
            mousePoint_ = p;
        } else {
            QTest::mouseClick(w, b, mods, p);
        }
    }

    void Button() {
        std::vector<QPushButton*> shown;
        for (QPushButton* b : form_.Knopki)
            if (b && b->isVisible()) shown.push_back(b);
        if (shown.empty()) return;
        ++buttons_;
        QPushButton* b = shown[static_cast<std::size_t>(Random(static_cast<int>(shown.size())))];
        Press(b, b->rect().center());
    }

    void Scheme() {
        QWidget* w = form_.Image_mnem;
        if (w->width() <= 0 || w->height() <= 0) return;
        ++scheme_;
        Press(w, QPoint(Random(w->width()), Random(w->height())));
    }

    void Finish() {
        if (finished_) return;
        finished_ = true;
        done_ = tenths_ >= o_.hours * 36000.0;
        clock_.stop();
        inputs_.stop();
        // Boxes still open are closed one after the other; the event loop
        // then ends.
        QTimer::singleShot(0, [] {
            while (QWidget* m = QApplication::activeModalWidget()) {
                if (auto* mb = qobject_cast<QMessageBox*>(m))
                    mb->done(QMessageBox::Ok);
                else
                    m->close();
                QApplication::processEvents();
            }
            QApplication::exit(0);
        });
    }

    const Options& o_;
    railway::Sim& sim_;
    console::TForm1& form_;
    VirtualTicks& ticks_;
    std::mt19937 rng_;
    QTimer clock_, inputs_;
    QElapsedTimer real_;
    long lastTenth_ = 0;
    long tenths_ = 0, tenths500_ = 0;
    long keys_ = 0, buttons_ = 0, scheme_ = 0, pace_ = 0, jumps_ = 0, boxes_ = 0;
    std::map<std::string, long> boxTexts_;
    QWidget* openBox_ = nullptr;
    int boxWait_ = 0;
    int heldKey_ = 0;
    Qt::KeyboardModifiers heldMods_;
    bool mouseHeld_ = false;
    QWidget* mouseWidget_ = nullptr;
    Qt::MouseButton mouseButton_ = Qt::LeftButton;
    QPoint mousePoint_;
    bool finished_ = false, done_ = false;
};

bool ParseOptions(const QStringList& args, Options& o) {
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool more = i + 1 < args.size();
        if (a == QLatin1String("--run") && more) {
            o.run = args[++i];
        } else if (a == QLatin1String("--hours") && more) {
            o.hours = args[++i].toDouble();
        } else if (a == QLatin1String("--seed") && more) {
            o.seed = args[++i].toUInt();
        } else if (a == QLatin1String("--max-seconds") && more) {
            o.maxSeconds = args[++i].toDouble();
        } else if (a == QLatin1String("--shot") && more) {
            o.shot = args[++i];
        } else if (a == QLatin1String("--keys") && more) {
            o.keys = args[++i];
        } else if (a == QLatin1String("--seconds") && more) {
            o.seconds = std::max(1, args[++i].toInt());
        } else if (a == QLatin1String("--scale") && more) {
            o.scale = std::max(1, args[++i].toInt());
        } else if (a == QLatin1String("--crop") && more) {
            const QStringList v = args[++i].split(QLatin1Char(','));
            if (v.size() != 4) return false;
            o.crops.emplace_back(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
        } else {
            return false;
        }
    }
    return true;
}

// The window after the given keys (one character each: F1..F9 as 1..9,
// F10..F12 as a, b, c; anything else the key of that letter) and a
// simulated second, written whole or as the crops side by side.
int Shot(const Options& o, console::TForm1& form, VirtualTicks& ticks) {
    auto second = [&] {
        for (int i = 0; i < 12; ++i) {
            ticks.now += 100;
            QTest::qWait(5);
        }
    };
    second();
    for (QChar ch : o.keys) {
        int key = ch.toUpper().unicode();
        if (ch >= QLatin1Char('1') && ch <= QLatin1Char('9')) key = Qt::Key_F1 + (ch.unicode() - '1');
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('c')) key = Qt::Key_F10 + (ch.unicode() - 'a');
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        QTest::keyClick(target, static_cast<Qt::Key>(key));
        second();
    }
    for (int i = 1; i < o.seconds; ++i) second();
    form.ObnovitKartinki();
    QImage whole = form.grab().toImage();
    if (!o.crops.empty()) {
        int w = 0, h = 0;
        for (const QRect& r : o.crops) {
            w += r.width() + (w ? 8 : 0);
            h = std::max(h, r.height());
        }
        QImage out(w, h, QImage::Format_RGB32);
        out.fill(Qt::black);
        QPainter p(&out);
        int x = 0;
        for (const QRect& r : o.crops) {
            p.drawImage(x, 0, whole.copy(r));
            x += r.width() + 8;
        }
        p.end();
        whole = out;
    }
    if (o.scale > 1) whole = whole.scaled(whole.size() * o.scale);
    if (!whole.save(o.shot)) {
        std::fprintf(stderr, "molk_monkey: cannot write %s\n", qPrintable(o.shot));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Молк ДНЦ"));
    Options o;
    if (!ParseOptions(QApplication::arguments(), o)) {
        std::fprintf(stderr,
                     "usage: molk_monkey [--run DIR] [--hours H] [--seed N] [--max-seconds S]\n"
                     "                   [--shot FILE [--keys KEYS] [--crop X,Y,W,H]... [--scale N] [--seconds N]]\n");
        return 2;
    }
    // The picture is written where it was named from, not in the run folder.
    if (!o.shot.isEmpty()) o.shot = QFileInfo(o.shot).absoluteFilePath();
    if (!QDir::setCurrent(o.run)) {
        std::fprintf(stderr, "molk_monkey: no folder %s\n", qPrintable(o.run));
        return 2;
    }
    console::InstallFontSubstitutes();

    // The program's own set-up (console/main.cpp), but for the tick counter.
    console::QtDialogs dialogs;
    console::QtSound sound;
    VirtualTicks ticks;
    auto sim = std::make_unique<railway::Sim>();
    sim->S.dialogs = &dialogs;
    sim->S.sound = &sound;
    sim->S.ticks = &ticks;
    console::DriveSimulation(dialogs, *sim);
    if (!railway::LoadSectionFile(*sim, ".")) return 1;
    // More traffic than the plan alone brings.
    sim->Nastroiki.Avtom_Formir = true;

    console::QtScreen screen;
    console::WindowSettings nastr;
    console::TForm1 form(*sim, screen, nastr);
    console::TForm_Stanz_Nazn stanzNazn;
    console::FormirovanieKonsoli formirovanie(form, stanzNazn);
    sim->Formirovanie = &formirovanie;
    form.ProrisMnemoshemi();
    console::OknaGrafikov grafiki(form, *sim, nastr);
    graphs::TForm_Speed speed(*sim, console::EkranDlyaGrafikov(screen));
    speed.FormCreate();
    console::PodklyuchitSpeed(form, speed);
    grafiki.IsklyuchatOkno(&speed);
    console::TForm_Zadan_Mash zadanMash(*sim);
    console::PodklyuchitZadanMash(form, zadanMash);
    railway::StartClock(*sim);
    form.show();
    form.activateWindow();

    if (!o.shot.isEmpty()) return Shot(o, form, ticks);

    Monkey monkey(o, *sim, form, ticks);
    monkey.Start();
    QApplication::exec();
    return monkey.Report();
}
