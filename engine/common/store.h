#pragma once
// The 48-bit rounding of a wider number, inlined into the searches' folds:
// the stored value, or an infinity of the number's sign where storing
// overflows, so an overflow travels through further additions as an infinity.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "amount/errors.h"
#include "amount/real48.h"

namespace quorvane::engine {

// StoreWide, inlined into the folds. It rounds through double, whose 8-byte
// store and load are cheap where the wider type's 10-byte ones stall.
//
// Why it is exact: let x lie in the binade [2^e, 2^(e+1)). Its 40-bit
// neighbours are u = 2^(e-39) apart and the midpoints between them have 41
// significant bits, so the neighbours and the midpoints are doubles. The
// double d = (double)x is x rounded to 53 bits, which is monotone and keeps
// every double: x below a midpoint m gives d <= m, x above it d >= m. So
// unless d is itself a midpoint, d lies strictly between the same two
// midpoints as x and rounds to the same 40-bit value, with no tie to decide.
// d is a midpoint exactly when its 13 fraction bits below the 40 read
// 1 0000 0000 0000 (0x1000). If then |x| >= |d|, x is the midpoint itself
// (common: the exact sum of two amounts one binade apart has 41 bits) or lies
// above it, and rounds away from zero; if |x| < |d| it lies below and rounds
// towards zero. Rounding the magnitude bits of d: adding 0x1000 and clearing
// the 13 bits rounds away from zero (a carry runs into the exponent:
// 1.11...1 becomes 2.0), clearing them alone rounds towards zero. The range
// test then reads the rounded exponent: below 2^-128 (double exponent 895)
// zero, from 2^127 (1150) an overflow. The magnitude is rounded apart from
// the sign, so nothing carries into the sign bit: an infinity or a NaN (all
// exponent bits set; a NaN whose fraction bits are all set carries into bit
// 63) reads 2047 or 2048, an overflow too.
// Examples: x = 1 + 2^-40 + 2^-63 gives d = 1 + 2^-40 (low bits 0x1000, a
// midpoint; x is above it): rounds to 1 + 2^-39. x = 1 + 2^-40 - 2^-63 gives
// the same d, but x lies below it: 1. x = 1 + 2^-41 gives low bits 0x0800:
// rounds down to 1.
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kBelowFortyBits = 0x1FFF;  // double fraction bits under the 40-bit significand
constexpr std::uint64_t kHalfOfForty = 0x1000;
constexpr std::uint64_t kSmallestDoubleExponent = 1023 - 128;  // 2^-128
constexpr std::uint64_t kOverflowDoubleExponent = 1023 + 127;  // 2^127

// Whether the double's bits lie on a 40-bit midpoint (the only place where
// the way it rounds depends on more than its own bits).
inline bool onMidpoint(std::uint64_t magnitude) { return (magnitude & kBelowFortyBits) == kHalfOfForty; }

// The double of sign `sign` and magnitude bits `magnitude` rounded to 40 bits
// (away from zero at a midpoint unless `towardZero`), then to the stored
// range: zero below 2^-128, an infinity of its sign from 2^127.
inline double storedOfBits(std::uint64_t sign, std::uint64_t magnitude, bool towardZero) {
    const std::uint64_t rounded = (magnitude + (towardZero ? 0 : kHalfOfForty)) & ~kBelowFortyBits;
    const std::uint64_t exponent = rounded >> 52;
    if (exponent < kSmallestDoubleExponent) return 0;  // zero too
    if (exponent >= kOverflowDoubleExponent) return sign ? -HUGE_VAL : HUGE_VAL;  // also infinities and NaNs
    return bitCast<double>(rounded | sign);
}

// The stored value of x, or an infinity of x's sign where storing x overflows
// (so an infinity stays one through further additions).
inline double storedOrInfinity(Wide x) {
    const double nearest = static_cast<double>(x);
    const auto bits = bitCast<std::uint64_t>(nearest);
    const std::uint64_t sign = bits & kSignBit;
    const std::uint64_t magnitude = bits ^ sign;
    const bool belowMidpoint = onMidpoint(magnitude) && abs(x) < abs(static_cast<Wide>(nearest));
    return storedOfBits(sign, magnitude, belowMidpoint);
}

// The stored value of a + b for two stored values (zero, or magnitudes in
// [2^-128, 2^127) with 40 significant bits) or infinities, as
// storedOrInfinity(Wide(a) + Wide(b)) gives it, computed in doubles: the
// folds of the searches run at the speed of plain double additions, and the
// wider type (10-byte loads and stores here, software elsewhere) is not
// needed at all.
//
// Why it is the same: let v = a + b exactly, x = the wider sum (v rounded to
// 64 bits, ties to even) and s = a + b in doubles (v rounded to 53 bits).
// 1. If x is no 40-bit midpoint it lies strictly between two midpoints
//    m1 < x < m2 (midpoints have 41 bits: doubles and wider numbers alike).
//    Rounding is monotone, so m1 < v < m2 (v = m1 would give x = m1), and
//    m1 <= s <= m2. Then s is either a midpoint, or strictly between the
//    same two and rounds to the same 40-bit value as x.
// 2. If x is a midpoint m, then |v - m| is at most half a 64-bit unit, 2^-12
//    of a 53-bit unit, and m is a double, so s = m as well. So when s is no
//    midpoint, neither is x (2), and rounding s as storedOrInfinity rounds
//    d gives the stored sum of x (1).
// 3. When s is a midpoint m, the error e = v - s is a double (two-sum), and
//    |e| is at most half a 53-bit unit of s. x = m exactly when |e| is at
//    most half a 64-bit unit, 2^-12 of a 53-bit unit (a tie at 64 bits goes
//    to m, whose 64-bit significand ends in zeros: even): x is a tie, which
//    rounds away from zero. Otherwise x lies on e's side of m: away from
//    zero when e has the sign of s, else towards zero.
// Examples: 1 + 2^-40 (a 40-bit midpoint, e = 0): 1 + 2^-39, away from
// zero. 1 + (2^-40 - 2^-70): s is the midpoint 1 + 2^-40, e = -2^-70, within
// half a 64-bit unit (2^-64): the wider sum is the tie itself, 1 + 2^-39.
// 1 + (2^-40 - 2^-60): e = -2^-60, more than 2^-64: x lies below the
// midpoint, 1. An infinity stays one (its low bits are zero: no midpoint),
// and a sum from 2^127 on is an infinity of its sign.
inline double storedSumOrInfinity(double a, double b) {
    const double s = a + b;
    const auto bits = bitCast<std::uint64_t>(s);
    const std::uint64_t sign = bits & kSignBit;
    const std::uint64_t magnitude = bits ^ sign;
    bool towardZero = false;
    if (onMidpoint(magnitude)) [[unlikely]] {
        const double bPart = s - a;  // two-sum: v = s + e exactly
        const double e = (a - (s - bPart)) + (b - bPart);
        // Half a 64-bit unit of s: 2^-64 of its binade's power of two; s
        // here lies at or above 2^-167 (a nonzero sum of stored values).
        const double halfWiderUnit = bitCast<double>(((magnitude >> 52) - 64) << 52);
        towardZero = std::fabs(e) > halfWiderUnit && std::signbit(e) != std::signbit(s);
    }
    return storedOfBits(sign, magnitude, towardZero);
}

// The stored sum of combination k of `entries` (bit i: entry i, each a
// stored value): its entries added in list order from 0, rounding after
// every addition, as the run adds them; an infinity where one overflows.
//   entries 10, 20, 30: k = 5 -> 40;  k = 0 -> 0
//   entries 1E38, 1E38: k = 3 -> infinity
//   entries 1, 2^-40, 2^-40: k = 7 -> 1 + 2^-38 (each addition a tie,
//     rounded away from zero; the real sum is 1 + 2^-39)
template <class Entries>
double storedFoldOf(const Entries& entries, std::uint64_t k) {
    double sum = 0;
    for (std::uint64_t bits = k; bits != 0; bits &= bits - 1) {
        sum = storedSumOrInfinity(sum, static_cast<double>(entries[static_cast<std::size_t>(std::countr_zero(bits))]));
    }
    return sum;
}

// The stored value of x; FloatOverflowError where storing overflows.
//   1 + 2^-41            -> 1               (below the halfway point)
//   1 + 2^-40            -> 1 + 2^-39       (a tie: away from zero)
//   2^-128 * (1 - 2^-40) -> 0               (below the range)
//   2^127                -> FloatOverflowError
inline Wide storeWide(Wide x) {
    const double stored = storedOrInfinity(x);
    if (std::isinf(stored)) throw FloatOverflowError();
    return stored;
}

}  // namespace quorvane::engine
