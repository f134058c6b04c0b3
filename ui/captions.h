#pragma once
// Captions shown whole. A label's laid-out place says where its caption
// starts (its left and top edge); the label is made large enough for every
// pixel of the caption, so no letter is cut at its edge. At 96 pixels per
// inch with the stand-in for Arial (Liberation Sans), "complete" at 11 pixels
// measures 44.6 pixels, one and a half more than its 43-pixel label.

#include <QFont>
#include <QLabel>
#include <QSize>
#include <QString>

namespace quorvane::ui {

// The size a one-line caption takes in `font`: the width of its advance, or
// of its ink where a glyph reaches past the advance, rounded up to whole
// pixels, by the font's line height. An empty caption takes no width.
//   11-pixel Liberation Sans "complete": advance 44.6 -> 45 wide
QSize captionSize(const QFont& font, const QString& text);

// Grows `label`, keeping its left and top, so that its whole caption shows;
// a label already large enough keeps its size.
void fitCaption(QLabel& label);

}  // namespace quorvane::ui
