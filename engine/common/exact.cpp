#include "engine/common/exact.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane::engine {

namespace {

BigInt powerOfTen(std::int64_t k) {
    BigInt result = 1;
    BigInt base = 10;
    for (auto e = static_cast<std::uint64_t>(k); e != 0; e >>= 1) {
        if (e & 1) result *= base;
        base *= base;
    }
    return result;
}

BigInt unitsOf(const ExactDecimal& value, std::int64_t unitExponent) {
    if (value.isZero()) return 0;
    BigInt units(value.digits);
    units *= powerOfTen(value.exponent - unitExponent);
    return value.negative ? BigInt(-units) : units;
}

bool isSmall(const BigInt& value) { return abs(value) <= kSmallUnitsLimit; }

std::int64_t toSmall(const BigInt& value) { return value.convert_to<std::int64_t>(); }

}  // namespace

ExactUnits toCommonUnit(const std::vector<ExactDecimal>& entries, const ExactDecimal& target,
                        const ExactDecimal& variance) {
    std::optional<std::int64_t> smallest;
    const auto consider = [&](const ExactDecimal& value) {
        if (!value.isZero()) smallest = std::min(smallest.value_or(value.exponent), value.exponent);
    };
    for (const ExactDecimal& entry : entries) consider(entry);
    consider(target);
    consider(variance);
    ExactUnits units;
    units.unitExponent = smallest.value_or(0);
    units.entries.reserve(entries.size());
    for (const ExactDecimal& entry : entries) units.entries.push_back(unitsOf(entry, units.unitExponent));
    units.target = unitsOf(target, units.unitExponent);
    units.variance = unitsOf(variance, units.unitExponent);
    units.small = isSmall(units.target) && isSmall(units.variance) &&
                  std::all_of(units.entries.begin(), units.entries.end(), isSmall);
    return units;
}

// GCC 12 warns inside Boost's cpp_int::str() that a memcpy of its digit
// buffer "may overlap up to 9223372036854775813 bytes" (-Wrestrict): a false
// positive of its range analysis on an inlined std::string insert (GCC bug
// 105329), not a fault of the code here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
ExactDecimal decimalOfUnits(const BigInt& units, std::int64_t unitExponent) {
    ExactDecimal value;
    if (units == 0) return value;
    value.negative = units < 0;
    std::string digits = BigInt(abs(units)).str();
    const std::size_t last = digits.find_last_not_of('0');
    value.exponent = unitExponent + static_cast<std::int64_t>(digits.size() - 1 - last);
    digits.resize(last + 1);
    value.digits = std::move(digits);
    return value;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

bool splitFitsInt64(const ExactUnits& units) {
    if (units.small) return true;
    if (abs(units.target) + abs(units.variance) > (BigInt(1) << 61)) return false;
    return std::all_of(units.entries.begin(), units.entries.end(), isSmall);
}

bool exactTestAddsMatches(const std::vector<Wide>& storedEntries, Wide storedTarget, Wide storedVariance,
                          const ExactUnits& exact) {
    // Whole numbers: the unit is 1 or larger. Below 2^40 every such value is
    // held in a 64-bit integer and, being below 2^64, exactly in the wider type.
    if (exact.unitExponent < 0 || !exact.small) return true;
    const BigInt scale = powerOfTen(exact.unitExponent);
    const auto wholeEquals = [&](const BigInt& units, Wide stored, BigInt& magnitude) {
        const BigInt whole = units * scale;
        if (abs(whole) >= (BigInt(1) << 40)) return false;
        magnitude += abs(whole);
        return static_cast<Wide>(whole.convert_to<std::int64_t>()) == stored;
    };
    BigInt magnitudes = 0;
    BigInt unused = 0;
    if (!wholeEquals(exact.target, storedTarget, magnitudes)) return true;
    if (!wholeEquals(exact.variance, storedVariance, unused)) return true;
    for (std::size_t i = 0; i < storedEntries.size(); ++i) {
        if (!wholeEquals(exact.entries[i], storedEntries[i], magnitudes)) return true;
    }
    return magnitudes >= (BigInt(1) << 40);
}

ExactTest::ExactTest(ExactUnits units) : units_(std::move(units)) {
    if (!units_.small) return;
    for (const BigInt& entry : units_.entries) small_.push_back(toSmall(entry));
    smallTarget_ = toSmall(units_.target);
    smallVariance_ = toSmall(units_.variance);
}

bool ExactTest::matches(std::uint64_t mask) const {
    if (units_.small) {
        std::int64_t difference = -smallTarget_;
        for (std::size_t i = 0; i < small_.size(); ++i) {
            if ((mask >> i) & 1) difference += small_[i];
        }
        return withinVariance(difference, smallVariance_);
    }
    return withinVariance(difference(mask), units_.variance);
}

BigInt ExactTest::difference(std::uint64_t mask) const {
    BigInt difference = -units_.target;
    for (std::size_t i = 0; i < units_.entries.size() && i < 64; ++i) {
        if ((mask >> i) & 1) difference += units_.entries[i];
    }
    return difference;
}

}  // namespace quorvane::engine
