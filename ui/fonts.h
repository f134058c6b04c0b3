#pragma once
// Fonts of the windows. Sizes are pixel heights of the character cell, as the
// windows were laid out at 96 pixels per inch.

#include <QFont>
#include <QString>

namespace quorvane::ui {

// Makes the families the windows name fall back to metric-compatible ones
// where they are missing (Arial -> Liberation Sans, Times New Roman ->
// Liberation Serif, MS Sans Serif and System -> Liberation Sans). A family
// that is installed is used as it is.
void installFontSubstitutions();

// Family at a pixel height; bold and italic when asked.
QFont pixelFont(const QString& family, int pixelSize, bool bold = false, bool italic = false);

// Arial at a pixel height, the font of the main window's controls.
QFont arial(int pixelSize, bool italic = false);

}  // namespace quorvane::ui
