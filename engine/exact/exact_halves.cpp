#include "engine/exact/exact_halves.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/common/table_memory.h"

namespace quorvane::engine {

// ---------------------------------------------------------------------------
// Why the plain tables round to the exact sums
//
// 1. Each entry's exact value is X_i units (u = 10^e) and its stored value
//    v_i is that value rounded twice, off by at most 2^-39 of it plus 2^-127
//    (engine/split/reach.cpp, 1). Let W = sum |v_i|.
//    - A low sum is the stored fold of some v_i: off their real sum by less
//      than 2^-33 W + 2^-121 (reach.cpp, 1).
//    - A high sum adds some v_i in doubles: off by less than 2^-46 W
//      (reach.cpp, 2).
//    Either way a table's sum lies within 2^-32 W + 2^-100 of the exact sum
//    X u of the same entries. Where 2^-30 W + 2^-98 <= u that is below u/4.
//    Example: 40 amounts of about 1,000.00: W = 40,000 and 2^-32 W is about
//    1E-5, a thousandth of a cent.
//
// 2. Scaling. For |e| <= 22, 10^|e| is exact in a double, so the sum times
//    10^-e (or divided by 10^e) rounds once, by 2^-53 of a value below
//    2^30 + 1: q lies within u/4 + 2^-22 < 1/2 unit of X. Adding 1.5 * 2^52
//    rounds q to a whole number (the sum's unit in the last place is 1, and
//    q is no tie), and taking it off again is exact: X. Example: 10.1 is
//    stored as about 10.0999999999854481, and times 10 rounds to 101.
//
// 3. Order. Scaling by a positive constant and rounding to the nearest whole
//    number are both non-decreasing, so a table ascending by its plain sums
//    is ascending by the exact ones; equal exact sums may stand in any
//    order, which the sweep and the walk of the nearest do not depend on
//    (engine/split/nearest.cpp, 3).
// ---------------------------------------------------------------------------

namespace {

constexpr std::int64_t kExactPowerLimit = 22;  // 10^22 is the largest power of ten exact in a double
// Added and taken off again, it rounds a double below 2^51 in magnitude to
// the nearest whole number: the sum's last bit is then the units' place.
constexpr double kRoundingShift = 0x1.8p52;

double powerOfTen(std::int64_t exponent) {
    double power = 1;
    for (std::int64_t i = 0; i < exponent; ++i) power *= 10;
    return power;
}

// The sums of every pattern of some entries' units, ascending.
std::vector<ExactSum> sortedExactSums(const std::vector<std::int64_t>& entries, std::size_t first, std::size_t count) {
    std::vector<ExactSum> sums = freshTable<ExactSum>(std::size_t{1} << count);
    sums[0] = {0, 0};
    for (std::size_t t = 0; t < count; ++t) {
        const std::int64_t value = entries[first + t];
        const std::uint32_t bit = std::uint32_t{1} << t;
        mergeWithMade(sums.data(), std::size_t{1} << t,
                      [&](const ExactSum& p) { return ExactSum{p.sum + value, p.pattern | bit}; });
    }
    return sums;
}

}  // namespace

ExactHalves<ExactHalf> exactHalvesOf(const Problem& problem, int lowCount) {
    std::vector<std::int64_t> entries;
    for (const BigInt& entry : problem.exact->entries) entries.push_back(entry.convert_to<std::int64_t>());
    const auto low = static_cast<std::size_t>(lowCount);
    return {ExactHalf(sortedExactSums(entries, 0, low)), ExactHalf(sortedExactSums(entries, low, entries.size() - low))};
}

PlainHalfInUnits::PlainHalfInUnits(std::vector<SumEntry<double>> sums, std::int64_t unitExponent)
    : sums_(std::move(sums)) {
    const double scale = powerOfTen(unitExponent < 0 ? -unitExponent : unitExponent);
    const auto round = [](double q) { return (q + kRoundingShift) - kRoundingShift; };
    if (unitExponent > 0) {
        for (SumEntry<double>& entry : sums_) entry.sum = round(entry.sum / scale);
    } else {
        for (SumEntry<double>& entry : sums_) entry.sum = round(entry.sum * scale);
    }
}

bool withinQuarterUnit(const Problem& problem, double magnitude) {
    if (!problem.exact || !problem.exact->small) return false;
    const std::int64_t exponent = problem.exact->unitExponent;
    if (exponent < -kExactPowerLimit || exponent > kExactPowerLimit) return false;
    const double unit = exponent < 0 ? 1 / powerOfTen(-exponent) : powerOfTen(exponent);
    return 0x1p-30 * magnitude + 0x1p-98 <= unit;
}

bool plainSumsRoundToUnits(const Problem& problem) {
    double magnitude = 0;
    for (const Wide v : problem.entries) magnitude += std::fabs(static_cast<double>(v));
    return withinQuarterUnit(problem, magnitude);
}

ExactHalves<PlainHalfInUnits> exactHalvesOfPlain(const Problem& problem, std::vector<PatternSum> low,
                                                 std::vector<PatternSum> high) {
    const std::int64_t exponent = problem.exact->unitExponent;
    return {PlainHalfInUnits(std::move(low), exponent), PlainHalfInUnits(std::move(high), exponent)};
}

}  // namespace quorvane::engine
