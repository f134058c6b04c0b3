#pragma once
// Amounts to and from text, and counts as text.

#include <cstdint>
#include <string>
#include <string_view>

#include "amount/real48.h"

namespace quorvane {

// ---- Decimal separator -------------------------------------------------
// One process-wide setting: the first character (a whole UTF-8 character) of
// the decimal separator of the user's regional settings, "." when none is set.

// The separator now in force.
const std::string& decimalSeparator();
// Reads the user's regional settings again (LC_ALL, LC_NUMERIC, LANG) and
// makes their separator the one in force; returns it.
const std::string& refreshDecimalSeparator();
// Sets the separator directly (tests, and front ends that read the setting
// from elsewhere). An empty text sets ".".
void setDecimalSeparator(std::string separator);

// ---- Amount from text ---------------------------------------------------
// parseWide: the text as a number of the wider type. Throws ConversionError.
// parseAmount: the same, stored as a 48-bit real; a value that fits the wider
// type but not the 48-bit real throws FloatOverflowError.
Wide parseWide(std::string_view text);
Real48 parseAmount(std::string_view text);

// ---- Amount as text -------------------------------------------------------
// Fixed format with a precision of 10 and 2 decimals; the general format for
// values with more than 10 integer digits.
std::string formatAmount(Real48 value);

// ---- Count as text --------------------------------------------------------
// Signed decimal integer: 0, 7, -1.
std::string formatCount(std::int64_t count);

}  // namespace quorvane
