#pragma once
// Texts from the input made safe to show in a message on a terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::cli {

// The length of the well-formed UTF-8 character at the start of `text`
// (1 to 4 bytes), or 0 when it does not start with one: a stray continuation
// byte, a lead byte without its continuation, an overlong form, a surrogate
// or a code point above U+10FFFF. An empty text gives 0.
//   "a" -> 1   "\xC3\xA4" (U+00E4) -> 2   "\xE2\x82\xAC" (U+20AC) -> 3
//   "\xFF" -> 0   "\xC3" -> 0   "\xC0\x80" (overlong NUL) -> 0   "\xED\xA0\x80" -> 0
std::size_t utf8CharLength(std::string_view text);

// The offset of the first byte that is not part of well-formed UTF-8, or
// npos when the whole text is UTF-8.
//   "abc" -> npos   "ab\xFFc" -> 2   "\xC3\xA4\xC3" -> 2
std::size_t firstNonUtf8(std::string_view text);

// The text with every control character and every byte that is not
// well-formed UTF-8 written as a visible escape, so that a message never
// moves the cursor, clears the screen, breaks its line or hides itself:
// tab, line feed and carriage return as "\t", "\n", "\r", the other bytes
// below 0x20, DEL (0x7F), the bytes of a C1 control (U+0080..U+009F) and
// stray bytes as "\xHH" (lower-case hex); the characters that reorder or
// break the text around them (the bidirectional marks, embeddings,
// overrides and isolates U+061C, U+200E, U+200F, U+202A..U+202E,
// U+2066..U+2069, and the separators U+2028, U+2029) as "\uHHHH".
// Everything else, the backslash included, stays.
//   "1\r2" -> "1\\r2"   "\x1b[2J" -> "\\x1b[2J"   "a\xFFb" -> "a\\xffb"
//   "\xC2\x9B" (U+009B) -> "\\xc2\\x9b"   "5 €" -> "5 €"   "a\\b" -> "a\\b"
//   std::string("a\0b", 3) -> "a\\x00b"   "1\xE2\x80\xAE2" (U+202E) -> "1\\u202e2"
std::string escapeControls(std::string_view text);

// The first `limit` characters of the text (a character is a well-formed
// UTF-8 character or a single stray byte) and "...", or the text itself when
// it has no more than `limit` characters.
//   ("abcdef", 3) -> "abc..."   ("abc", 3) -> "abc"   ("äöüß", 2) -> "äö..."
std::string shortened(std::string_view text, std::size_t limit);

// How many characters of a text a message quotes: a longer one is shortened.
inline constexpr std::size_t kShownTextLength = 64;

// A text as a message quotes it: in double quotes, its first
// kShownTextLength characters and "..." when it is longer.
//   "ab" -> "\"ab\""   (70 x "7") -> "\"" + 64 x "7" + "...\""
std::string quotedText(std::string_view text);

}  // namespace quorvane::cli
