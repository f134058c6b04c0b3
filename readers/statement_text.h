#pragma once
// What the statement readers share: amounts and texts as a row holds them.

#include <optional>
#include <string>
#include <string_view>

namespace quorvane::readers {

// An unsigned amount with "." or "," as its decimal separator, as plain
// digits with "." and the sign: ("1234,50", true) -> "-1234.50";
// ("100,", false) -> "100"; ("12.5", false) -> "12.5"; ("1 000", ...) and
// ("", ...) -> nothing.
std::optional<std::string> signedAmount(std::string_view digits, bool negative);

// Spaces around cut, runs of spaces and line breaks inside made one space:
// "  Invoice\n 4711  " -> "Invoice 4711".
std::string tidied(std::string_view text);

// `a` and `b` joined by one space, either left out when empty.
std::string joinedText(const std::string& a, const std::string& b);

}  // namespace quorvane::readers
