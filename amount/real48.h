#pragma once
// The 48-bit real: every amount of a reconciliation (entries, totals, target,
// tolerance) is one of these.
//
// A binary floating-point number with a 40-bit significand (39 stored bits
// under an implicit leading 1), a sign, and magnitudes from 2^-128 up to below
// 2^127. Stored in 6 bytes:
//   byte 0      exponent biased by 129; 0 stands for the value zero
//   byte 1      the 8 lowest fraction bits
//   bytes 2..5  the other 31 fraction bits; the sign is the top bit of byte 5
// value = (-1)^sign * 1.fraction * 2^(byte0 - 129).
//
// Arithmetic runs in the wider type (x87 extended: 64-bit significand, round
// to nearest, ties to even) and every stored result is rounded to the nearest
// 40-bit significand, a tie rounding away from zero; then the range test: a
// magnitude below 2^-128 stores as zero (all six bytes 0), a magnitude of
// 2^127 or more throws FloatOverflowError. Two amounts are equal only when
// their six bytes are equal.

#include <array>
#include <cfloat>
#include <compare>
#include <cstdint>

#include "amount/errors.h"

#if !(defined(__x86_64__) || defined(__i386__)) || !defined(__GNUC__)
#error "Quorvane needs long double to be the x87 80-bit extended type (x86 or x86-64 with GCC or Clang)."
#endif
static_assert(LDBL_MANT_DIG == 64 && FLT_RADIX == 2,
              "Quorvane needs long double to be the x87 80-bit extended type "
              "(64-bit significand); this compiler's long double is something else.");

namespace quorvane {

// The wider type in which amounts are computed.
using Wide = long double;

class Real48 {
public:
    using Bytes = std::array<std::uint8_t, 6>;

    // Zero: all six bytes 0.
    constexpr Real48() = default;

    // Rounds x to the 48-bit real and range-tests the result (see above).
    // Throws FloatOverflowError for a rounded magnitude of 2^127 or more
    // (and for infinities and NaNs).
    static Real48 fromWide(Wide x);

    // Takes six stored bytes as they are (a byte 0 of 0 reads as zero).
    static constexpr Real48 fromBytes(const Bytes& b) { Real48 r; r.bytes_ = b; return r; }

    // The exact value in the wider type (every 48-bit real is representable).
    Wide toWide() const;

    constexpr const Bytes& bytes() const { return bytes_; }
    constexpr bool isZero() const { return bytes_[0] == 0; }
    constexpr bool isNegative() const { return bytes_[0] != 0 && (bytes_[5] & 0x80) != 0; }

    // Equality by stored bits.
    friend constexpr bool operator==(const Real48& a, const Real48& b) { return a.bytes_ == b.bytes_; }
    // Ordering by value.
    friend std::partial_ordering operator<=>(const Real48& a, const Real48& b) {
        return a.toWide() <=> b.toWide();
    }

private:
    Bytes bytes_{};
};

// Arithmetic in the wider type, each result stored with the rounding above.
Real48 operator+(Real48 a, Real48 b);   // may throw FloatOverflowError
Real48 operator-(Real48 a, Real48 b);   // may throw FloatOverflowError
Real48 operator-(Real48 a);             // exact: flips the sign bit (zero stays zero)
Real48 abs(Real48 a);                   // exact
// a * flag for a selection flag of 0 or 1, as the search multiplies an entry
// by its flag: 0 gives zero, 1 gives a.
Real48 timesFlag(Real48 a, std::int32_t flag);

}  // namespace quorvane
