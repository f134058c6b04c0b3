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
// Arithmetic runs in the wider type (amount/wide.h: the x87 extended format,
// 64-bit significand, round to nearest, ties to even, on every machine) and every stored result is rounded to the nearest
// 40-bit significand, a tie rounding away from zero; then the range test: a
// magnitude below 2^-128 stores as zero (all six bytes 0), a magnitude of
// 2^127 or more throws FloatOverflowError. Two amounts are equal only when
// their six bytes are equal.

#include <array>
#include <compare>
#include <cstdint>
#include <cstring>

#include "amount/errors.h"
#include "amount/wide.h"

namespace quorvane {

class Real48 {
public:
    using Bytes = std::array<std::uint8_t, 6>;

    // Zero: all six bytes 0.
    constexpr Real48() = default;

    // Rounds x to the 48-bit real and range-tests the result (see above).
    // Throws FloatOverflowError for a rounded magnitude of 2^127 or more
    // (and for infinities and NaNs). No heap allocation; throws only then.
    //   fromWide(1)                 -> 81 00 00 00 00 00   (bytes 0..5, hex)
    //   fromWide(-1)                -> 81 00 00 00 00 80
    //   fromWide(0.5)               -> 80 00 00 00 00 00
    //   fromWide(10.1L)             -> 84 9A 99 99 99 21   (10.1 read as a wider value)   (10.1 = 1.2625 * 2^3)
    //   fromWide(1 + 2^-40)         -> 81 01 00 00 00 00   a tie: away from zero
    //                                  (ties to even would have given 1)
    //   fromWide(-(1 + 2^-40))      -> 81 01 00 00 00 80
    //   fromWide(2 - 2^-40)         -> 82 00 00 00 00 00   a tie that carries into
    //                                  the exponent
    //   fromWide(2^-128)            -> 01 00 00 00 00 00   the smallest magnitude
    //   fromWide(2^-128 - 2^-169)   -> 01 00 00 00 00 00   rounds up to 2^-128 first
    //   fromWide(2^-129)            -> 00 00 00 00 00 00   below the range: zero
    //   fromWide(2^127 - 2^87)      -> FF FF FF FF FF 7F   the largest magnitude
    //   fromWide(2^127 - 2^86)      -> throws FloatOverflowError (a tie, rounds
    //                                  up to 2^127)
    //   fromWide(2^127)             -> throws FloatOverflowError
    static Real48 fromWide(Wide x);

    // Takes six stored bytes as they are (a byte 0 of 0 reads as zero).
    static constexpr Real48 fromBytes(const Bytes& b) { Real48 r; r.bytes_ = b; return r; }

    // The exact value in the wider type (every 48-bit real is representable:
    // 40 significant bits fit 64, and 2^-128..2^127 lies inside the wider
    // type's normal range). fromWide(r.toWide()) == r for every r.
    //   bytes 84 9A 99 99 99 21 -> 0xA.19999999A p0 = 10.1000000000058207660913...
    Wide toWide() const noexcept;

    constexpr const Bytes& bytes() const { return bytes_; }
    constexpr bool isZero() const { return bytes_[0] == 0; }
    constexpr bool isNegative() const { return bytes_[0] != 0 && (bytes_[5] & 0x80) != 0; }

    // Equality by stored bits. fromWide gives every value one pattern (zero
    // is only all six bytes 0), so this is also equality of values.
    friend constexpr bool operator==(const Real48& a, const Real48& b) { return a.bytes_ == b.bytes_; }
    // Ordering by value.
    friend std::partial_ordering operator<=>(const Real48& a, const Real48& b) {
        return a.toWide() <=> b.toWide();
    }

private:
    Bytes bytes_{};
};

namespace detail {
// Storing without the fast path: takes the wider value's own bits apart.
// Handles every input; fromWide falls back to it for the rare cases.
Real48 fromWideExact(Wide x);
[[noreturn]] void throwFloatOverflow();
// The value of a stored amount, put together as the wider type's bits.
Wide toWideExact(const Real48::Bytes& bytes) noexcept;

#if !QUORVANE_SOFT_WIDE
// kPowerOfTwo[e] = 2^(e - 129 - 39) for e = 1..255, and 0 for e = 0: the
// weight of the lowest significand bit under exponent byte e. Halving from 1
// and doubling are exact in the wider type.
constexpr std::array<Wide, 256> makePowersOfTwo() {
    std::array<Wide, 256> table{};
    Wide p = 1;
    for (int i = 0; i < 129 + 39 - 1; ++i) p /= 2;
    for (std::size_t e = 1; e < table.size(); ++e) {
        table[e] = p;
        p *= 2;
    }
    return table;
}
inline constexpr std::array<Wide, 256> kPowerOfTwo = makePowersOfTwo();
#endif
}  // namespace detail

#if QUORVANE_SOFT_WIDE
// In software the wider value's bits are at hand: no detour through double.
inline Real48 Real48::fromWide(Wide x) { return detail::fromWideExact(x); }
inline Wide Real48::toWide() const noexcept { return detail::toWideExact(bytes_); }
#else

// The fast path rounds through double: d = (double)x is x rounded to 53
// bits, and its 13 lowest bits decide the 40-bit rounding of x itself,
// except when they read 1 0000 0000 0000. A 40-bit midpoint m has 41 bits, so
// m is a double: when x lies below m, so does d, or d == m; likewise above.
// Only d == m (those 13 bits) leaves the side unknown, and that case, zero,
// and everything outside 2^-128..2^127 go to fromWideExact. The store to
// double and back to an integer is cheap where the wider type's own 80-bit
// store and load are not.
inline Real48 Real48::fromWide(Wide x) {
    const double nearest = static_cast<double>(x);
    const auto bits = bitCast<std::uint64_t>(nearest);
    const unsigned biased = static_cast<unsigned>(bits >> 52) & 0x7FFU;
    const std::uint64_t below = bits & 0x1FFFU;  // the 13 bits under 40
    // Exponents 2^-128 .. 2^126, as double's biased exponents 895 .. 1149.
    if (biased - 895U > 1149U - 895U || below == 0x1000U) {
        return (bits << 1) == 0 ? Real48{} : detail::fromWideExact(x);
    }
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    std::uint64_t kept = (significand >> 13) + (below >> 12);
    unsigned exponentByte = biased - 1023U + 129U;
    if (kept == (std::uint64_t{1} << 40)) {
        kept >>= 1;
        if (++exponentByte > 255U) detail::throwFloatOverflow();
    }
    // The six bytes as one little-endian 48-bit integer: exponent byte, 39
    // fraction bits, sign. Written at once, they are read back at once by
    // toWide without a stall on byte-sized pieces.
    const std::uint64_t packed = exponentByte | ((kept & ((std::uint64_t{1} << 39) - 1)) << 8) |
                                 ((bits >> 63) << 47);
    Real48 r;
    std::memcpy(r.bytes_.data(), &packed, 6);
    return r;
}

// The 40-bit significand as an integer (exact in the wider type) times the
// weight of its lowest bit: one exact multiplication. The six bytes are read
// as four and two, the widths fromWide writes them with, so an amount just
// stored is read back without waiting for the store (an 8-byte read of a
// 6-byte copy stalls).
inline Wide Real48::toWide() const noexcept {
    std::uint32_t low = 0;
    std::uint16_t high = 0;
    std::memcpy(&low, bytes_.data(), sizeof low);
    std::memcpy(&high, bytes_.data() + sizeof low, sizeof high);
    const std::uint64_t packed = low | (std::uint64_t{high} << 32);
    const auto significand = static_cast<std::int64_t>(((packed >> 8) & ((std::uint64_t{1} << 39) - 1)) |
                                                       (std::uint64_t{1} << 39));
    const Wide magnitude = static_cast<Wide>(significand) * detail::kPowerOfTwo[packed & 0xFFU];
    return (packed >> 47) != 0 ? -magnitude : magnitude;
}
#endif

// Arithmetic in the wider type, each result stored with the rounding above.
// The wider result is itself rounded (to 64 bits, ties to even) before it is
// stored, a double rounding that the stored totals depend on.
//   10.10 + 20.20 -> 85 67 66 66 66 72, 2^-35 above 30.30 (85 66 66 66 66 72):
//                    so a total of these two never equals the amount 30.30
//   10.10 + 20.10 == 30.20 and 12.50 + 7.50 == 20 (same six bytes)
//   10.00 + 10.05 is 0xA.0666666668 p1 in the wider type, a tie at 40 bits:
//                    stored away from zero as 0xA.066666667 p1, so
//   (10.00 + 10.05) - 20 -> 7C 00 CE CC CC 4C = 0.0500000000174622982740...,
//                    above 0.05 as stored (7C CD CC CC CC 4C = 0.05000000000001136...)
//   largest + largest -> throws FloatOverflowError
inline Real48 operator+(Real48 a, Real48 b) {  // may throw FloatOverflowError
    return Real48::fromWide(a.toWide() + b.toWide());
}
inline Real48 operator-(Real48 a, Real48 b) {  // may throw FloatOverflowError
    return Real48::fromWide(a.toWide() - b.toWide());
}
Real48 operator-(Real48 a);             // exact: flips the sign bit (zero stays zero)
Real48 abs(Real48 a);                   // exact
// a * flag for a selection flag of 0 or 1, as the search multiplies an entry
// by its flag: 0 gives zero, 1 gives a (any other integer: the product,
// stored; may throw FloatOverflowError).
inline Real48 timesFlag(Real48 a, std::int32_t flag) {
    return Real48::fromWide(a.toWide() * static_cast<Wide>(flag));
}

}  // namespace quorvane
