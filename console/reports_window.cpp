/*
 * Lays out the report window and fills it with a finished report. StrokEkrana tells the report
 * builder how many lines fit on the screen, and Pokazat then sizes, fills, centres and shows the
 * window. The same window and text field serve one report after another.
 */
#include "console/reports_window.h"

#include "console/console_controls.h"
#include "console/fonts.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>

#include <cmath>

namespace console {

TForm_Spravka::TForm_Spravka(IScreen& screen, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      screen_(screen) {
    setObjectName(QStringLiteral("Form_Spravka"));
    setWindowTitle(QStringLiteral("Справка"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->document()->setDocumentMargin(2);
    Memo1->setFont(PixelFont(QStringLiteral("Courier New"), 11));
    DobavitActionEsc(*this);
}

int TForm_Spravka::StrokEkrana() const {
    const std::vector<QSize> m = screen_.Monitors();
    // Whole lines only: a height of 1080 gives 63. With no monitor the answer is 0.
    return m.empty() ? 0 : m.front().height() / 17;
}

void TForm_Spravka::Pokazat(const railway::Spravka& s) {
    hide();
    Memo1->setVerticalScrollBarPolicy(s.prokrutka ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (!s.caption.empty()) setWindowTitle(QString::fromStdString(s.caption));
    const double k = logicalDpiY() / 96.0;
    // nearbyint rounds halves to even in the default mode: at 120 dpi k is 1.25, and a width of
    // 602 gives 752.5, so 752.
    const int w = static_cast<int>(std::nearbyint(s.shirina * k)), h = static_cast<int>(std::nearbyint(s.visota * k));
    resize(w, h);
    Memo1->setGeometry(0, 0, w, h);
    QString text;
    for (std::size_t i = 0; i < s.stroki.size(); ++i) {
        // The break goes before each line but the first, so no empty line trails the text.
        if (i) text += QLatin1Char('\n');
        text += QString::fromStdString(s.stroki[i]);
    }
    Memo1->setPlainText(text);
    // Centred on the primary monitor.
    if (const QScreen* scr = QGuiApplication::primaryScreen()) {
        const QRect a = scr->geometry();
        // On a screen 1920 wide, a window of 800 starts 560 from its left edge.
        move(a.x() + (a.width() - w) / 2, a.y() + (a.height() - h) / 2);
    }
    show();
    raise();
    activateWindow();
    Memo1->verticalScrollBar()->setValue(0);
}

bool TForm_Spravka::event(QEvent* e) {
    // No layout manages the text field, so it is fitted here when the window is resized or
    // maximised.
    if (e->type() == QEvent::Resize) Memo1->setGeometry(rect());
    return QWidget::event(e);
}

}  // namespace console
