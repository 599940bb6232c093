// README.md's table of keys held against the console as it stands: every
// key binding of the live main window (its console bindings, and the
// shortcuts of its actions and menus) must have its row, and every row
// must name a key the console has.  A key that works a console button names
// that button's caption, and a route key the code it gives to the route
// entry.
#include "console/console_controls.h"
#include "console/main_window.h"
#include "console_fixture.h"
#include "railway/interlocking/console_press.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QKeySequence>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// One row of the README's key table.
struct Row {
    std::vector<QString> keys;  // the code spans of the first cell
    QString button, code;
    int line = 0;
};

// A code span of Markdown that opens at i (a run of backticks): the index
// after its closing run (a run of the same length), or -1 when it is not
// closed.
int CodeSpanEnd(const QString& s, int i) {
    int n = 0;
    while (i + n < s.size() && s[i + n] == QLatin1Char('`')) ++n;
    for (int j = i + n; j < s.size();) {
        if (s[j] != QLatin1Char('`')) {
            ++j;
            continue;
        }
        int m = 0;
        while (j + m < s.size() && s[j + m] == QLatin1Char('`')) ++m;
        if (m == n) return j + m;
        j += m;
    }
    return -1;
}

// The code spans of a cell; a blank at each end of a span is dropped when
// both are there (so `` ` `` is the grave accent).
std::vector<QString> CodeSpans(const QString& cell) {
    std::vector<QString> spans;
    for (int i = 0; i < cell.size();) {
        if (cell[i] != QLatin1Char('`')) {
            ++i;
            continue;
        }
        const int end = CodeSpanEnd(cell, i);
        if (end < 0) break;
        int n = 0;
        while (cell[i + n] == QLatin1Char('`')) ++n;
        QString s = cell.mid(i + n, end - i - 2 * n);
        if (s.size() >= 2 && s.startsWith(QLatin1Char(' ')) && s.endsWith(QLatin1Char(' '))) s = s.mid(1, s.size() - 2);
        spans.push_back(s);
        i = end;
    }
    return spans;
}

// The cells of a table line "| a | b |"; a "|" inside a code span belongs
// to the span.
std::vector<QString> Cells(const QString& line) {
    std::vector<QString> cells;
    QString cur;
    for (int i = 1; i < line.size();) {
        if (line[i] == QLatin1Char('`')) {
            const int end = CodeSpanEnd(line, i);
            if (end > 0) {
                cur += line.mid(i, end - i);
                i = end;
                continue;
            }
        }
        if (line[i] == QLatin1Char('|')) {
            cells.push_back(cur.trimmed());
            cur.clear();
        } else {
            cur += line[i];
        }
        ++i;
    }
    return cells;
}

// The rows of the first table headed "| Key |" under the heading.
std::vector<Row> KeyTable(const QString& text, const QString& heading) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    std::vector<Row> rows;
    int i = 0;
    while (i < lines.size() && lines[i].trimmed() != heading) ++i;
    while (i < lines.size() && !lines[i].startsWith(QLatin1String("| Key |"))) ++i;
    for (i += 2; i < lines.size() && lines[i].startsWith(QLatin1Char('|')); ++i) {
        const std::vector<QString> cells = Cells(lines[i]);
        Row r;
        r.line = i + 1;
        if (!cells.empty()) r.keys = CodeSpans(cells[0]);
        if (cells.size() > 1) r.button = cells[1];
        if (cells.size() > 2) r.code = cells[2];
        rows.push_back(r);
    }
    return rows;
}

QString ReadReadme() {
    QFile f(QStringLiteral(MOLK_SOURCE_DIR "/README.md"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// A key as the README writes it: Qt's portable names ("Shift+F1", "PgUp",
// "Del", "`", "\").
QString KeyName(const QKeySequence& k) { return k.toString(QKeySequence::PortableText); }

// A binding of the console: its key, and the console button or menu item
// it works (caption empty when there is none), with the route key code of
// a keypad button.
struct Binding {
    QString key;
    int button = 0;
    QString caption;
    int code = 0;
};

// Keeps the main window open when a binding closes it (Esc).
struct KeepOpen : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Close) return false;
        e->ignore();
        return true;
    }
};

// Every binding the main window registers, each worked once to see which
// console button it presses (with the buttons shown, a key works its
// button as Space would, and the button shows pressed).
std::vector<Binding> ConsoleBindings(console_test::OknoPulta& w) {
    console::TForm1& form = *w.form;
    console::TPult& pult = *form.Pult;
    KeepOpen keep;
    form.installEventFilter(&keep);
    std::vector<Binding> out;
    std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
    for (const console::TAction& a : pult.ActionList1) keys.emplace_back(a.key, a.mods);
    for (const auto& [key, mods] : keys) {
        Binding b;
        b.key = KeyName(QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key))));
        form.Knopka_Najata = 0;
        pult.EnableAll(true);
        pult.RouteKey(key, mods);
        for (int n = 1; n <= console::kKnopkiMax; ++n)
            if (QPushButton* k = form.Knopki[static_cast<std::size_t>(n)]; k && k->isDown()) {
                b.button = n;
                b.caption = k->text();
                b.code = railway::KodMarshKnopki(n);
                pult.ButtonKeyUp(n);
            }
        out.push_back(b);
    }
    form.removeEventFilter(&keep);
    // The shortcuts of the window's actions and menus (the reports'
    // Alt+F1..F3), and any shortcut object of the window.
    for (QAction* a : form.findChildren<QAction*>())
        for (const QKeySequence& k : a->shortcuts())
            if (!k.isEmpty()) out.push_back({KeyName(k), 0, a->text().remove(QLatin1Char('&')), 0});
    for (QShortcut* s : form.findChildren<QShortcut*>())
        if (!s->key().isEmpty()) out.push_back({KeyName(s->key()), 0, QString(), 0});
    return out;
}

QString Quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

TEST(ReadmeKeys, TheTableHoldsEveryBindingOfTheConsoleAndNoOther) {
    const QString readme = ReadReadme();
    ASSERT_FALSE(readme.isEmpty()) << "README.md not read";
    const std::vector<Row> rows = KeyTable(readme, QStringLiteral("## Keys and mouse"));
    ASSERT_FALSE(rows.empty()) << "README.md has no table headed \"| Key |\" under \"## Keys and mouse\"";

    console_test::OknoPulta w(console_test::Uchastok::Vstroennyi);
    ASSERT_TRUE(w.Ready());
    const std::vector<Binding> bindings = ConsoleBindings(w);
    ASSERT_GT(bindings.size(), 40u);

    std::map<QString, const Row*> byKey;
    for (const Row& r : rows) {
        EXPECT_FALSE(r.keys.empty()) << "README.md line " << r.line << ": a row of the key table without a key";
        for (const QString& k : r.keys) {
            EXPECT_FALSE(byKey.count(k)) << "README.md line " << r.line << ": the key " << k.toStdString()
                                         << " has a row already";
            byKey[k] = &r;
        }
    }
    std::set<QString> consoleKeys;
    std::set<int> pressed;
    for (const Binding& b : bindings) {
        consoleKeys.insert(b.key);
        if (b.button != 0) pressed.insert(b.button);
        const auto it = byKey.find(b.key);
        if (it == byKey.end()) {
            ADD_FAILURE() << "README.md's key table has no row for the key " << b.key.toStdString()
                          << (b.caption.isEmpty() ? std::string() : " (\"" + b.caption.toStdString() + "\")");
            continue;
        }
        const Row& r = *it->second;
        if (!b.caption.isEmpty()) {
            EXPECT_TRUE(r.button.contains(Quoted(b.caption)))
                << "README.md line " << r.line << ": the key " << b.key.toStdString() << " works \""
                << b.caption.toStdString() << "\", which its row does not name in quotes";
        }
        if (b.code != 0) {
            EXPECT_EQ(r.code.toStdString(), std::to_string(b.code))
                << "README.md line " << r.line << ": the route code of the key " << b.key.toStdString();
        } else {
            EXPECT_FALSE(r.code.contains(QRegularExpression(QStringLiteral("\\d"))))
                << "README.md line " << r.line << ": the key " << b.key.toStdString()
                << " gives no route code, its row gives " << r.code.toStdString();
        }
    }
    for (const Row& r : rows)
        for (const QString& k : r.keys)
            EXPECT_TRUE(consoleKeys.count(k)) << "README.md line " << r.line << " lists the key " << k.toStdString()
                                              << ", which the console does not bind";
    // A console button that no key works must be in the table by its caption.
    for (int n = 1; n <= console::kKnopkiMax; ++n) {
        const QPushButton* k = w.form->Knopki[static_cast<std::size_t>(n)];
        if (!k || pressed.count(n)) continue;
        bool named = false;
        for (const Row& r : rows) named = named || (!k->text().isEmpty() && r.button.contains(Quoted(k->text())));
        EXPECT_TRUE(named) << "the console button " << k->objectName().toStdString() << " (\""
                           << k->text().toStdString() << "\") has no key and no row in README.md's key table";
    }
}

// The table reader itself, on small pieces of Markdown.
TEST(ReadmeKeys, CodeSpansAndCells) {
    struct Case {
        const char* cell;
        std::vector<const char*> spans;
    };
    const Case cases[] = {
        {"`F1`", {"F1"}},
        {"`Up`, `Down`", {"Up", "Down"}},
        {"`` ` ``", {"`"}},
        {"`\\`", {"\\"}},
        {"`a``b`", {"a``b"}},
        {"`Shift+F1` (with Shift)", {"Shift+F1"}},
        {"no key", {}},
        {"`open", {}},
    };
    for (const Case& c : cases) {
        std::vector<QString> want;
        for (const char* s : c.spans) want.push_back(QString::fromUtf8(s));
        EXPECT_EQ(CodeSpans(QString::fromUtf8(c.cell)), want) << c.cell;
    }
    const std::vector<QString> cells = Cells(QStringLiteral("| `|` | \"Разр. Ч\" | 12 | text |"));
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], QStringLiteral("`|`"));
    EXPECT_EQ(cells[1], QStringLiteral("\"Разр. Ч\""));
    EXPECT_EQ(cells[2], QStringLiteral("12"));
    EXPECT_EQ(Cells(QStringLiteral("| `` ` `` | menu \"НГДП\" | |")),
              (std::vector<QString>{QStringLiteral("`` ` ``"), QStringLiteral("menu \"НГДП\""), QString()}));

    const QString md = QStringLiteral(
        "## Other\n| Key | Button | Code | What |\n|---|---|---|---|\n| `X` | | | no |\n\n"
        "## Keys and mouse\n\ntext\n\n| Key | Button | Code | What |\n|---|---|---|---|\n"
        "| `Q` | \"<\" | 11 | left |\n| `Up`, `Down` | | | scroll |\n\n| `Z` | | | after the table |\n");
    const std::vector<Row> rows = KeyTable(md, QStringLiteral("## Keys and mouse"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].keys, std::vector<QString>{QStringLiteral("Q")});
    EXPECT_EQ(rows[0].button, QStringLiteral("\"<\""));
    EXPECT_EQ(rows[0].code, QStringLiteral("11"));
    EXPECT_EQ(rows[1].keys, (std::vector<QString>{QStringLiteral("Up"), QStringLiteral("Down")}));
}

}  // namespace
