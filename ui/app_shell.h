#pragma once
// What the program sets up on its application object before the first window.

#include <QApplication>

namespace quorvane::ui {

// The application icon, the Fusion style (the windows look the same on every
// desktop), the font fallbacks, the windows' colours for every menu, and the
// decimal separator of the user's regional settings.
void prepareApplication(QApplication& application);

}  // namespace quorvane::ui
