#pragma once
// Lower case for the texts a window compares or shows: ASCII and the Latin-1
// capitals, in UTF-8; every other character stays as it is.

#include <string>
#include <string_view>

namespace quorvane {

// "AMOUNT" -> "amount"   "BEL\xC3\x98" "B" (BELØB) -> "bel\xC3\xB8" "b" (beløb)
// "\xC3\x97" (×, no letter) -> "\xC3\x97"   "ÅSA-ß" -> "åsa-ß"
std::string lowerCase(std::string_view text);

}  // namespace quorvane
