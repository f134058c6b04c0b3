#pragma once
// The exact side of the match test: the amounts, the target and the variance
// as whole numbers of one decimal unit, and the test on them.
//
// A combination matches exactly when the exact total of its entries' texts
// equals the exact target, or differs from it by at most the exact variance
// (a negative variance: the exact total alone). Decimal texts are whole
// numbers of a unit 10^u, u the smallest exponent among them, so the test is
// one on integers: 10.10 + 20.20 = 30.30 is 101 + 202 = 303 tenths,
// while in 48 bits the sum lands 2^-35 above 30.30 and is no match.
//
// Two widths, one result. Where every whole number is at most 2^57 in
// magnitude, a total of up to 40 entries minus the target stays below
// 41 * 2^57 < 2^63, so 64-bit integers hold every total and difference
// exactly; beyond that (exponents up to 499 apart, long texts) the values are
// held in Boost.Multiprecision's cpp_int, which is exact at any size.

#include <boost/multiprecision/cpp_int.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "amount/exact_decimal.h"
#include "amount/real48.h"

namespace quorvane::engine {

using BigInt = boost::multiprecision::cpp_int;

// The largest magnitude the 64-bit path takes (see above).
inline constexpr std::int64_t kSmallUnitsLimit = std::int64_t{1} << 57;

// Every exact value as a whole number of the unit 10^unitExponent.
struct ExactUnits {
    std::int64_t unitExponent = 0;
    std::vector<BigInt> entries;
    BigInt target;
    BigInt variance;
    // Every magnitude above is at most kSmallUnitsLimit: the 64-bit path holds.
    bool small = true;
};

// The values in their common unit, the smallest exponent among the non-zero
// values (0 when all are zero).
//   entries 10.10, 20.20, target 30.30, variance 0 -> unit 10^-1: 101, 202; 303; 0
//   entries 1E3, 2.5, target 1, variance 0.01     -> unit 10^-2: 100000, 250; 100; 1
//   entries 1E400, target 1E-400                  -> unit 10^-400: 10^800; 1 (not small)
ExactUnits toCommonUnit(const std::vector<ExactDecimal>& entries, const ExactDecimal& target,
                        const ExactDecimal& variance);

// Whether the split's sums and edges fit 64-bit integers beyond the small
// units: every entry at most 2^57 units in magnitude (kSmallUnitsLimit) and
// the target and the variance at most 2^61 together. A sum of up to 40
// entries is then below 40 * 2^57 < 2^62.33, and any such sum, or part of
// one, less the target and the variance stays below 2^62.33 + 2^61 < 2^63.
// Small units always fit; amounts near 8E14 in cents with a target of 20 of
// them (1.6E18 cents, past 2^57) fit too.
//   entries 2^57, 2^57, target 2^58          -> true (small)
//   entries 8E16 x 40, target 1.6E18         -> true (not small)
//   an entry of 2^57 + 1                     -> false
//   target 2^61, variance 1                  -> false
bool splitFitsInt64(const ExactUnits& units);

// A whole number of units as its decimal value again (normalised).
//   (-1, unit 10^-2) -> {-, "1", -2}      (3000, unit 10^-2) -> {"3", 1}
ExactDecimal decimalOfUnits(const BigInt& units, std::int64_t unitExponent);

// A value in units as the exact side's number type: itself as a BigInt, or
// converted to a 64-bit integer where every value fits (the fast path).
//   numberOf<std::int64_t>(BigInt(1010)) -> 1010
template <class Number>
Number numberOf(const BigInt& value) {
    if constexpr (std::is_same_v<Number, BigInt>) {
        return value;
    } else {
        return value.template convert_to<Number>();
    }
}

// Whether the exact test can tell anything the 48-bit test does not: false
// when every exact value is a whole number equal to its stored value and the
// magnitudes of the entries and the target add up to less than 2^40. Then
// every partial sum and every difference is a whole number below 2^40, which
// 40 significant bits hold exactly, so each 48-bit sum, difference and
// comparison is the exact one and the two tests agree on every combination
// (30 x "1", 1..30). The searches then leave the exact side out: the 48-bit
// test alone is then the exact test.
//   stored 10, 20, 30 and exact 10, 20, 30, target 30, variance 0 -> false
//   10.10, 20.20 (not whole)                                       -> true
//   2^39, 2^39 (a total of 2^40)                                   -> true
bool exactTestAddsMatches(const std::vector<Wide>& storedEntries, Wide storedTarget, Wide storedVariance,
                          const ExactUnits& exact);

// The exact test of single combinations, for the literal run and checks.
class ExactTest {
public:
    explicit ExactTest(ExactUnits units);
    // Whether the entries of `mask` (bit i: entry i) match exactly.
    //   10.10, 20.20, target 30.30, variance 0: mask 0b11 -> true
    //   10.00, 10.05, target 20, variance 0.05: mask 0b11 -> true (20.05 - 20 is 0.05)
    //   same with variance -1: mask 0b11 -> false (only an exact total)
    bool matches(std::uint64_t mask) const;
    // The exact total of `mask` minus the target, in units.
    BigInt difference(std::uint64_t mask) const;
    const ExactUnits& units() const { return units_; }

private:
    ExactUnits units_;
    std::vector<std::int64_t> small_;  // the entries when units_.small
    std::int64_t smallTarget_ = 0;
    std::int64_t smallVariance_ = 0;
};

// Whether a difference of `difference` units matches under a variance of
// `variance` units: |difference| <= variance, or difference == 0.
template <class Number>
bool withinVariance(const Number& difference, const Number& variance) {
    if (difference == 0) return true;
    return difference < 0 ? -difference <= variance : difference <= variance;
}

}  // namespace quorvane::engine
