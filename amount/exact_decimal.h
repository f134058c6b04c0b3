#pragma once
// The exact value an amount's text denotes, before any rounding: the decimal
// number itself, as digits and a power of ten. The 48-bit value of the same
// text is that number rounded twice (to the wider type, then to 40 bits), so
// 10.10 + 20.20 and 30.30 can differ in 48 bits while their exact values add
// up; the exact values are what the exact match test compares.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

// digits * 10^exponent, negated when `negative`. Normalised: `digits` has no
// leading and no trailing zeros (the trailing ones are moved into the
// exponent), and zero is the empty digit string with exponent 0 and no sign,
// so two texts of the same value give equal ExactDecimals ("-0" and ".000"
// are zero, "1.50" and "15E-1" are {15, -1}).
struct ExactDecimal {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;

    bool isZero() const { return digits.empty(); }
    friend bool operator==(const ExactDecimal&, const ExactDecimal&) = default;
};

// The exact value of a text in the grammar of parseWide (amount/text.h), with
// the decimal separator now in force; nothing for a text that grammar refuses.
// The text's own range limits (the exponent below 500) hold, but no value is
// too large or too small here: "1e499" is {1, 499}.
//   "10.10"      -> {"101", -1}           "  -12.50 " -> {-, "125", -1}
//   "1e3"        -> {"1", 3}              ".5E+1"     -> {"5", 0}
//   "0.000"      -> zero                  "-0"        -> zero (no sign)
//   "."          -> zero                  "1e"        -> {"1", 0}
//   "1,5", "", "5 5", "1e500" -> nothing
std::optional<ExactDecimal> exactDecimalOf(std::string_view text);

// The same for a text that must be a number: ConversionError (the text's
// "'%s' is not a valid floating point value") where the grammar refuses it.
//   "10.10" -> {"101", -1}        "1,5" -> throws ConversionError
ExactDecimal exactDecimalOrThrow(std::string_view text);

// The exact value written out in plain decimal with at least two decimals
// and every decimal the value needs, "." or the separator given: the form a
// difference between exact totals is shown in.
//   {"1", -2} -> "0.01"     {-, "1", 1} -> "-10.00"    zero -> "0.00"
//   {"1", -3} -> "0.001"    {"125", -1} -> "12.50"     {"3", 4} -> "30000.00"
std::string formatExactDecimal(const ExactDecimal& value, std::string_view separator);

}  // namespace quorvane
