#pragma once
// The windows' colours, fixed whatever the desktop theme: the light face of
// the window and its buttons with black text, white lists, a blue selection
// with white text. A dark theme or style leaves them as they are, so every
// caption keeps a contrast of at least 4.5 : 1 with what lies under it (black
// on the face 18.4 : 1, the Run button's blue on the face 7.5 : 1, disabled
// grey on the face 4.5 : 1, white on the selection 5.6 : 1).

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace quorvane::ui {

inline const QColor kFaceColour{0xF0, 0xF0, 0xF0};      // window and button face
inline const QColor kGrayTextColour{0x6D, 0x6D, 0x6D};  // disabled text
inline const QColor kHighlightColour{0x00, 0x66, 0xCC};  // selected list line

// Every colour role of every colour group set, so nothing of the desktop's
// palette shows through.
QPalette windowPalette();

// Gives `widget` the palette and keeps it there through every palette and
// style change while the program runs: a desktop theme switched to dark, a
// style that sets its own palettes as it polishes widgets. Given again, the
// newer palette is kept.
void keepPalette(QWidget& widget, const QPalette& palette);

// Gives a top-level window (and so everything in it) the windows' colours,
// and keeps them.
void useWindowPalette(QWidget& window);

// Watches the application's widgets: every menu gets the windows' colours
// as it is polished, the fields' and lists' context menus too (they are
// windows of their own, which take no colours from the window that opens
// them), and a widget in a kept window that a style gives a palette of its
// own takes its window's again.
void keepWindowsPalettes(QApplication& application);

// The WCAG contrast ratio of two colours, from 1 (equal) to 21 (black on
// white): (L1 + 0.05) / (L2 + 0.05) of their relative luminances, the lighter
// one on top. Black on white 21.0; black on #F0F0F0 18.43; #0000FF on
// #F0F0F0 7.54; white on #0078D7 4.499 (just short of 4.5); a colour with
// itself 1.0, in either order.
double contrastRatio(const QColor& one, const QColor& other);

}  // namespace quorvane::ui
