#pragma once
// The application's default error handler: every event of the windows runs
// its handler through handleErrors(), so an error raised anywhere in it (a
// text that is no number, an amount out of range, a print that cannot start)
// ends that handler, is shown in an error box, and the program goes on with
// its state as the handler left it.

#include <QString>
#include <QWidget>

#include <functional>

namespace quorvane::ui {

// The application's title from the program file's path (core's
// ApplicationTitleFor, which the page's error boxes take too): the file name
// without its directory and without anything from its first ".", every
// letter after the first in lower case (the first stays as it is).
//   "/usr/bin/quorvane"        -> "quorvane"
//   "C:\\Tools\\QUORVANE.EXE"  -> "Quorvane"
//   "/opt/My.Tool.v2"          -> "My"
//   "/opt/.hidden"             -> ""   (nothing before the first ".")
QString applicationTitleFor(const QString& programPath);
// The title of this program, from QCoreApplication::applicationFilePath().
QString applicationTitle();

// Runs `handler`; an exception it throws is shown as messageForDisplay(what())
// in an error box captioned with applicationTitle(), and swallowed.
void handleErrors(QWidget* parent, const std::function<void()>& handler);

}  // namespace quorvane::ui
