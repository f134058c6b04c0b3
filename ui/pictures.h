#pragma once
// The pictures of the windows, drawn here rather than loaded from files: the
// application icon, the two-state pictures of Run and Stop (a normal image
// and a greyed one for the disabled button), the OK mark of the about box and
// the about box's small picture.

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace quorvane::ui {

// The application icon at `size` pixels square: a ledger sheet with a tick
// over a column of figures. Needs no application object (no text is drawn),
// so the build can write it to a file.
QImage applicationIconImage(int size);
// The icon at the sizes a desktop asks for.
QIcon applicationIcon();

// A green arrow pointing right; the disabled image is its grey relief.
QIcon runPicture();
// A red octagon; the disabled image is its grey relief.
QIcon stopPicture();
// A green tick for the OK button.
QIcon okPicture();
// The about box's picture, 32 x 16 pixels: a balance with two pans.
QPixmap aboutPicture();

// The disabled look of an image: its shape in dark grey over a white shadow
// one pixel down and right, like a button's engraved caption.
QImage disabledImage(const QImage& normal);

}  // namespace quorvane::ui
