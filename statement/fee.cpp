#include "statement/fee.h"

#include "amount/exact_decimal.h"
#include "engine/common/exact.h"

namespace quorvane::statement {

std::optional<FeeWindow> feeWindow(const std::string& sum, const std::string& variance, const std::string& fee,
                                   std::string_view separator) {
    const std::optional<ExactDecimal> s = exactDecimalOf(sum), v = exactDecimalOf(variance), f = exactDecimalOf(fee);
    if (!s || !v || !f || f->negative) return std::nullopt;
    // In units one decimal finer, MAX / 2 is whole: 10 S + 5 MAX and 10 v + 5 MAX.
    const engine::ExactUnits units = engine::toCommonUnit({*f}, *s, v->negative ? ExactDecimal{} : *v);
    const engine::BigInt half = units.entries.front() * 5;
    const engine::BigInt target = units.target * 10 + half;
    const engine::BigInt tolerance = units.variance * 10 + half;
    return FeeWindow{formatExactDecimal(engine::decimalOfUnits(target, units.unitExponent - 1), separator),
                     formatExactDecimal(engine::decimalOfUnits(tolerance, units.unitExponent - 1), separator)};
}

bool isFee(const std::string& text) {
    const std::optional<ExactDecimal> value = exactDecimalOf(text);
    return value && !value->negative;
}

std::optional<std::string> feeOf(const std::vector<std::string>& amounts, const std::string& sum,
                                 std::string_view separator) {
    std::vector<ExactDecimal> exact;
    for (const std::string& text : amounts) {
        const std::optional<ExactDecimal> value = exactDecimalOf(text);
        if (!value) return std::nullopt;
        exact.push_back(*value);
    }
    const std::optional<ExactDecimal> s = exactDecimalOf(sum);
    if (!s || exact.empty()) return std::nullopt;
    const engine::ExactUnits units = engine::toCommonUnit(exact, *s, ExactDecimal{});
    engine::BigInt rest = -units.target;
    for (const engine::BigInt& amount : units.entries) rest += amount;
    if (rest <= 0) return std::nullopt;
    return formatExactDecimal(engine::decimalOfUnits(rest, units.unitExponent), separator);
}

}  // namespace quorvane::statement
