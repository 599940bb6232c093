#pragma once
// The program's fonts.  The windows name the faces of the original platform
// ("MS Sans Serif", "Arial", "Times New Roman", "Courier New"...); each is
// mapped to the metric-compatible Liberation face explicitly, so that text
// widths do not depend on what fontconfig would pick.
#include <QFont>
#include <QString>

namespace console {

// Installs the substitutions; call once after the application exists.
void InstallFontSubstitutes();

// The Liberation face a family is mapped to (the family itself when it is
// not one of ours).
QString MappedFamily(const QString& family);

// A font of the given face at a point size taken at a fixed 96 pixels per
// inch, without antialiasing: for pictures whose pixels are counted.
QFont PixelFont(const QString& family, int points, bool bold = false);

}  // namespace console
