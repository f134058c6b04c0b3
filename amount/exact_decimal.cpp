#include "amount/exact_decimal.h"

#include "amount/errors.h"

namespace quorvane {

std::string formatExactDecimal(const ExactDecimal& value, std::string_view separator) {
    if (value.isZero()) {
        std::string zero = "0";
        zero += separator;
        zero += "00";
        return zero;
    }
    // digits * 10^exponent: with d decimals (at least 2) the text is the
    // integer digits * 10^(exponent + d), split d places from the right.
    const std::int64_t decimals = value.exponent < -2 ? -value.exponent : 2;
    std::string scaled = value.digits + std::string(static_cast<std::size_t>(value.exponent + decimals), '0');
    if (scaled.size() <= static_cast<std::size_t>(decimals)) {
        scaled.insert(0, static_cast<std::size_t>(decimals) + 1 - scaled.size(), '0');
    }
    const std::size_t point = scaled.size() - static_cast<std::size_t>(decimals);
    std::string text = value.negative ? "-" : "";
    text += scaled.substr(0, point);
    text += separator;
    text += scaled.substr(point);
    return text;
}

ExactDecimal exactDecimalOrThrow(std::string_view text) {
    std::optional<ExactDecimal> exact = exactDecimalOf(text);
    if (!exact) throw ConversionError(std::string(text));
    return *exact;
}

}  // namespace quorvane
