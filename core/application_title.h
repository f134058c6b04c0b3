#pragma once
// The application's title, which captions the error boxes: the same rule for
// the window (its program file) and the page (its module's file).

#include <string>
#include <string_view>

namespace quorvane {

// The program file's name without its directory ("/" or "\") and without
// anything from its first ".", every letter after the first in lower case
// (the first stays as it is).
//   "/usr/bin/quorvane"                       -> "quorvane"
//   "C:\\Tools\\QUORVANE.EXE"                 -> "Quorvane"
//   "/opt/My.Tool.v2"                         -> "My"
//   "/opt/.hidden"                            -> ""   (nothing before the first ".")
//   "/quorvane.wasm" (the page's module)      -> "quorvane"
std::string ApplicationTitleFor(std::string_view programPath);

}  // namespace quorvane
