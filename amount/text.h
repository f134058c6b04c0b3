#pragma once
// Amounts to and from text, and counts as text.

#include <cstdint>
#include <string>
#include <string_view>

#include "amount/real48.h"

namespace quorvane {

// ---- Decimal separator -------------------------------------------------
// One setting per thread: the first character (a whole UTF-8 character) of
// the decimal separator of the user's regional settings, "." when none is set
// or the settings name a locale this system lacks. Read on first use in the
// process (every thread starts from that reading); the settings are read into
// a locale object of their own, so the process's C locale is never changed.
// Parsing and formatting both use it; setting it changes the calling
// thread's alone, so threads that search side by side never see another's.
// Jobs on several threads may each set theirs (--jobs with "decimal": ",");
// a thread that works for another starts by taking that one's:
// setDecimalSeparator(separatorOfTheOther).
//   setDecimalSeparator(",")   -> parseWide("1,5") == 1.5, "12,50" for 12.5
//   setDecimalSeparator(",;")  -> "," (the first character only)
//   setDecimalSeparator("")    -> "."

// The separator now in force.
const std::string& decimalSeparator();
// Reads the user's regional settings again (LC_ALL, LC_NUMERIC, LANG) and
// makes their separator the one in force; returns it.
const std::string& refreshDecimalSeparator();
// Sets the separator directly (tests, and front ends that read the setting
// from elsewhere). An empty text sets ".".
void setDecimalSeparator(std::string separator);
// A number of the setting now in force on this thread, new at every
// setDecimalSeparator and refreshDecimalSeparator on any thread: texts kept
// under one number need no second look while it stays (a match report asks
// at every match; comparing the separators each time was 5 % of listing a
// million matches).
std::uint64_t decimalSeparatorSetting();

// ---- Amount from text ---------------------------------------------------
// Accepted, in this order: any number of spaces (character 32 only); an
// optional "+" or "-"; digits; optionally the decimal separator and digits,
// with at least one digit or the separator present (a lone separator reads
// as 0); optionally "E" or "e", an optional sign and optional digits whose
// value stays below 500; any number of spaces; nothing else.
// The value is the exact decimal number (all digits as one whole number
// times ten to the power of the exponent minus the count of digits after the
// separator) rounded once to the wider type, nearest with ties to even, the
// sign applied last. A value below the wider type's range reads as 0.
//
// parseWide: the text as a number of the wider type. Throws ConversionError,
// carrying the whole text, for any other text (the empty one too) and for a
// value too large for the wider type.
// parseAmount: the same, stored as a 48-bit real; a value that fits the wider
// type but not the 48-bit real throws FloatOverflowError.
// With the separator ".":
//   parseWide("1")          -> 1          parseWide("  -12.5  ") -> -12.5
//   parseWide(".")          -> 0          parseWide("1e")        -> 1
//   parseWide(".5E+1")      -> 5          parseWide("1e499")     -> 1e499 (nearest)
//   parseWide("18446744073709551617") -> 2^64: a tie in the wider type, to even
//   parseAmount("10.10")    -> 84 9A 99 99 99 21
//   parseAmount("1e499")    -> throws FloatOverflowError
//   parseWide("1e500")      -> throws ConversionError
//                              "'1e500' is not a valid floating point value"
//   parseWide("5 5"), parseWide(""), parseWide("+"), parseWide("1,5")
//                           -> throw ConversionError
Wide parseWide(std::string_view text);
Real48 parseAmount(std::string_view text);

// ---- Amount as text -------------------------------------------------------
// Fixed format with a precision of 10 and 2 decimals; the general format for
// values with more than 10 integer digits.
// The exact decimal expansion of the stored value is rounded half up (on the
// magnitude) to 18 significant digits; with d its decimal exponent (the
// value is 0.D1D2... * 10^d: 12.5 has d = 2, 0.125 has 0, 0.004 has -2) it is
// rounded half up again to N = min(d + 2, 10) significant digits:
//   N < 0   the text is "0.00" without sign (magnitudes below 0.001)
//   N == 0  no digit is kept: the value rounds up to 10^d when D1 >= 5, and
//           to zero otherwise, and the sign stays
// More than 10 integer digits after rounding give the general format: the
// significant digits without trailing zeros, one before the separator, "E",
// the power of ten. Otherwise: "-" for a negative value, the integer digits
// ("0" when none), the separator, exactly two decimals; no thousands
// separators. No failure. With the separator ".":
//   0              -> "0.00"          12.5           -> "12.50"
//   0.125          -> "0.13"   (an exact tie: half up)
//   2.675          -> "2.67"   (stored as 2.67499999999927...)
//   123456789.126  -> "123456789.10"  (ten significant digits)
//   12500000000    -> "1.25E10"       9999999999.996 -> "1E10"
//   -0.004         -> "-0.00"         0.005          -> "0.01"
//   -0.0004        -> "0.00"
std::string formatAmount(Real48 value);

// ---- Count as text --------------------------------------------------------
// Signed decimal integer: 0 -> "0", 7 -> "7", -1 -> "-1".
std::string formatCount(std::int64_t count);

}  // namespace quorvane
