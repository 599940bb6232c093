/*
 * Replaces requested font faces by Liberation ones and builds fonts sized in pixels. One table
 * serves both the global substitutions and the direct lookup.
 */
#include "console/fonts.h"

#include <array>
#include <utility>

namespace console {

namespace {

constexpr std::array<std::pair<const char*, const char*>, 7> kMap{{
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
}};

}  // namespace

void InstallFontSubstitutes() {
    for (const auto& [from, to] : kMap) QFont::insertSubstitution(QString::fromLatin1(from), QString::fromLatin1(to));
}

// Ignores case; an unlisted family comes back unchanged.
QString MappedFamily(const QString& family) {
    for (const auto& [from, to] : kMap)
        if (family.compare(QLatin1String(from), Qt::CaseInsensitive) == 0) return QString::fromLatin1(to);
    return family;
}

// Adding 36, half of 72, rounds to nearest: 8 points give 804 / 72 = 11 pixels, 10 give 996 / 72 =
// 13.
QFont PixelFont(const QString& family, int points, bool bold) {
    QFont f(MappedFamily(family));
    // points at 96 dpi: pixels = points * 96 / 72, rounded as the platform does.
    f.setPixelSize((points * 96 + 36) / 72);
    f.setBold(bold);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

}  // namespace console
