#include "amount/soft_wide.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace quorvane {

// ---------------------------------------------------------------------------
// Why every SoftWide result is the correctly rounded one
//
// 1. One rounding. Each operation first forms its exact result as
//    (M + s) * 2^p with an integer M below 2^128 and a sticky s that is 0 or
//    stands for a nonzero fraction below one unit of M (0 < s < 1). Then
//    roundToWide picks the nearest value of the format. Nearest-even rounding
//    needs only three things about the exact value: the kept bits, the first
//    dropped bit (the round bit) and whether anything below it is nonzero.
//    A sticky below M's lowest bit changes neither the kept bits nor the
//    round bit of M + s, so rounding M with s folded into "anything below"
//    gives the rounding of M + s itself.
//    Example: M = 2^64 + 1, p = 0: 65 bits, one dropped; the round bit is 1
//    and nothing lies below: a tie, kept bits 2^63 are even: 2^64. With s
//    set the exact value lies above the tie: 2^64 + 2.
//
// 2. The range. The kept width is 64 bits, unless that would put the lowest
//    kept bit below 2^-16445, the unit of the denormals: then fewer bits are
//    kept (gradual underflow, as the x87 unit rounds a denormal result). A
//    rounding that carries to 2^64 halves the significand and raises the
//    exponent by one, and a denormal that rounds up to 2^63 becomes the
//    smallest normal number by the same packing. A biased exponent of 0x7FFF
//    or more is an infinity: round to nearest overflows to infinity.
//
// 3. Addition. Write a = A * 2^pa and b = B * 2^pb (A, B below 2^64, pa the
//    larger). With d = pa - pb <= 63, A * 2^d is below 2^127 and the exact sum
//    or difference of A * 2^d and B fits 128 bits: s = 0. With d > 63, a is a
//    normal number (its exponent lies at least 63 above b's, so above the
//    denormals' one), A >= 2^63; A * 2^63 and B shifted right by d - 63 keep
//    the exact value of a and B's value to within one unit, the bits shifted
//    out going into s. The result then has at least 126 bits, so the unit
//    lies 62 bits below the round bit and 1 applies. For a difference the
//    fraction is subtracted: A' - (B' + s) = (A' - B' - 1) + (1 - s), again a
//    nonzero fraction below one unit.
//    Example: 1 + 2^-64: A = 2^63 at pa = -63, B = 2^63 at pb = -127, d = 64:
//    A * 2^63 + 2^62 = 2^126 + 2^62, whose 63 dropped bits are a tie (round
//    bit set, nothing below): kept 2^63 is even, the sum is 1.
//
// 4. Multiplication. A * B is below 2^128 and exact: s = 0, p = pa + pb.
//
// 4a. Division. With both significands normalised to [2^63, 2^64),
//    A * 2^64 / B lies in (2^63, 2^65); two more steps of long division on
//    the remainder give a quotient of at least 66 bits, and the remainder
//    left over is nonzero exactly when the division is inexact: the sticky.
//    Example: 1 / 3: A = B' = 2^63, B = 3 * 2^62: the quotient bits are
//    1010...10 and the remainder never becomes zero: the round bit is 1 and
//    the sticky set, so the last kept bit goes up (0x...AAB).
//
// 5. Exact sums are zero only for x + (-x): +0, as in round to nearest; the
//    sum of two zeros keeps their sign only when both share it.
// ---------------------------------------------------------------------------

namespace {

constexpr int kBias = 16383;
constexpr int kMaxField = 0x7FFF;
// value = significand * 2^(field - kFieldToPower) for a normal number; the
// denormals use field 1's power.
constexpr int kFieldToPower = kBias + 63;
constexpr int kLowestPower = 1 - kFieldToPower;  // -16445
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
using U128 = unsigned __int128;

struct Unpacked {
    bool negative;
    int field;  // the biased exponent field
    std::uint64_t significand;
    int power() const { return (field == 0 ? 1 : field) - kFieldToPower; }
};

Unpacked unpack(WideBits b) {
    return {(b.signAndExponent & 0x8000U) != 0, b.signAndExponent & 0x7FFF, b.significand};
}

bool isNaNBits(WideBits b) { return (b.signAndExponent & 0x7FFF) == kMaxField && (b.significand << 1) != 0; }
bool isInfiniteBits(WideBits b) { return (b.signAndExponent & 0x7FFF) == kMaxField && (b.significand << 1) == 0; }

WideBits pack(bool negative, int field, std::uint64_t significand) {
    return {significand, static_cast<std::uint16_t>((negative ? 0x8000U : 0U) | static_cast<unsigned>(field))};
}
WideBits infinityBits(bool negative) { return pack(negative, kMaxField, kIntegerBit); }
WideBits zeroBits(bool negative) { return pack(negative, 0, 0); }
// The x87 unit's answer to an invalid operation (infinity - infinity, 0 * infinity).
WideBits indefiniteBits() { return pack(true, kMaxField, std::uint64_t{3} << 62); }
// A NaN operand comes back quiet.
WideBits quietened(WideBits b) { b.significand |= std::uint64_t{1} << 62; return b; }

// A 128-bit unsigned integer as two 64-bit halves. The arithmetic below is
// the hot path of the search where SoftWide is the wider type; written on
// 64-bit halves it needs no library calls for 128-bit shifts (WebAssembly
// has no 128-bit instructions).
struct Pair {
    std::uint64_t hi = 0;
    std::uint64_t lo = 0;
};

bool isZero(Pair v) { return (v.hi | v.lo) == 0; }
int bitLength(Pair v) {
    if (v.hi != 0) return 128 - std::countl_zero(v.hi);
    return 64 - std::countl_zero(v.lo);
}
// v shifted left by n, 0 <= n < 128, for a v that keeps all its bits.
Pair shiftedLeft(Pair v, int n) {
    if (n == 0) return v;
    if (n >= 64) return {v.lo << (n - 64), 0};
    return {(v.hi << n) | (v.lo >> (64 - n)), v.lo << n};
}
// v shifted right by n, 0 <= n.
Pair shiftedRight(Pair v, int n) {
    if (n == 0) return v;
    if (n >= 128) return {};
    if (n >= 64) return {0, v.hi >> (n - 64)};
    return {v.hi >> n, (v.lo >> n) | (v.hi << (64 - n))};
}
// Whether any of the n lowest bits of v is set, 0 <= n.
bool lowBitsSet(Pair v, int n) {
    if (n <= 0) return false;
    if (n < 64) return (v.lo & ((std::uint64_t{1} << n) - 1)) != 0;
    if (v.lo != 0) return true;
    if (n >= 128) return v.hi != 0;
    return n > 64 && (v.hi & ((std::uint64_t{1} << (n - 64)) - 1)) != 0;
}
bool bitSet(Pair v, int i) { return ((i < 64 ? v.lo >> i : v.hi >> (i - 64)) & 1) != 0; }
Pair plus(Pair a, Pair b) {
    const std::uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}
Pair minus(Pair a, Pair b) {
    return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
}
bool below(Pair a, Pair b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }
bool same(Pair a, Pair b) { return a.hi == b.hi && a.lo == b.lo; }
// The full product of two 64-bit numbers, from 32-bit halves.
Pair product(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xFFFFFFFFU;
    const std::uint64_t a1 = a >> 32;
    const std::uint64_t b0 = b & 0xFFFFFFFFU;
    const std::uint64_t b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0;
    const std::uint64_t p01 = a0 * b1;
    const std::uint64_t p10 = a1 * b0;
    const std::uint64_t p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFU) + (p10 & 0xFFFFFFFFU);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFU)};
}

// roundToWide on a Pair (see the header and 1, 2 above).
WideBits roundPair(bool negative, Pair m, int power, bool sticky) {
    if (isZero(m)) return zeroBits(negative);  // a sticky alone never comes without m (see 1, 3)
    int shift = bitLength(m) - 64;  // keep 64 bits...
    if (power + shift < kLowestPower) shift = kLowestPower - power;  // ...or fewer, for a denormal
    std::uint64_t significand = 0;
    if (shift > 0) {
        const bool round = shift <= 128 && bitSet(m, shift - 1);
        const bool rest = sticky || lowBitsSet(m, shift - 1);
        significand = shiftedRight(m, shift).lo;  // at most 64 bits are left
        if (round && (rest || (significand & 1) != 0)) {
            if (++significand == 0) {
                // 1.11...1 rounded up to 10.0: one binade higher.
                significand = kIntegerBit;
                ++shift;
            }
        }
    } else {
        significand = m.lo << -shift;  // exact: at most 64 bits after the shift
    }
    power += shift;
    if ((significand & kIntegerBit) == 0) return pack(negative, 0, significand);  // a denormal
    const int field = power + kFieldToPower;
    if (field >= kMaxField) return infinityBits(negative);
    return pack(negative, field, significand);
}

}  // namespace

WideBits detail::roundToWide(bool negative, U128 m, int power, bool sticky) noexcept {
    return roundPair(negative, {static_cast<std::uint64_t>(m >> 64), static_cast<std::uint64_t>(m)}, power, sticky);
}

SoftWide SoftWide::fromInteger(bool negative, std::uint64_t magnitude) noexcept {
    return fromBits(detail::roundToWide(negative, magnitude, 0, false));
}

SoftWide::SoftWide(double d) noexcept {
    std::uint64_t raw = 0;
    std::memcpy(&raw, &d, sizeof raw);
    const bool negative = (raw >> 63) != 0;
    const int field = static_cast<int>((raw >> 52) & 0x7FF);
    const std::uint64_t fraction = raw & ((std::uint64_t{1} << 52) - 1);
    if (field == 0x7FF) {
        // Infinity, or a NaN with its payload at the top of the fraction.
        bits_ = pack(negative, kMaxField, kIntegerBit | (fraction << 11));
        return;
    }
    const std::uint64_t significand = field == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int power = (field == 0 ? 1 : field) - 1023 - 52;
    bits_ = detail::roundToWide(negative, significand, power, false);
}

SoftWide::SoftWide(long double d) noexcept {
    if (std::isnan(d) || std::isinf(d)) {
        *this = SoftWide(static_cast<double>(d));
        return;
    }
    const bool negative = std::signbit(d);
    if (d == 0) {
        bits_ = zeroBits(negative);
        return;
    }
    // |d| = f * 2^e with f in [0.5, 1): f * 2^66 has its integer part exact in
    // any long double of up to 66 + 113 bits' range, the rest is the sticky.
    int e = 0;
    const long double f = std::frexp(std::fabs(d), &e);
    const long double scaled = std::ldexp(f, 66);
    const auto whole = static_cast<U128>(scaled);
    bits_ = detail::roundToWide(negative, whole, e - 66, scaled != static_cast<long double>(whole));
}

SoftWide::operator double() const noexcept {
    const Unpacked u = unpack(bits_);
    if (u.field == kMaxField) {
        if ((u.significand << 1) == 0) return u.negative ? -HUGE_VAL : HUGE_VAL;
        const std::uint64_t raw = (u.negative ? std::uint64_t{1} << 63 : 0) | (std::uint64_t{0x7FF} << 52) |
                                  (std::uint64_t{1} << 51) | ((u.significand << 1) >> 12);
        double nan = 0;
        std::memcpy(&nan, &raw, sizeof nan);
        return nan;
    }
    if (u.significand == 0) return u.negative ? -0.0 : 0.0;
    // Round to 53 bits, or fewer below double's normal range (its denormal
    // unit is 2^-1074), to nearest with ties to even.
    int power = u.power();
    std::uint64_t m = u.significand;
    const int length = 64 - std::countl_zero(m);
    int shift = length - 53;
    if (power + shift < -1074) shift = -1074 - power;
    if (shift > 0) {
        if (shift >= 65) return u.negative ? -0.0 : 0.0;  // below half the smallest denormal
        const bool round = ((m >> (shift - 1)) & 1) != 0;
        const bool below = shift >= 2 && (m & ((std::uint64_t{1} << (shift - 1)) - 1)) != 0;
        m = shift == 64 ? 0 : m >> shift;
        if (round && (below || (m & 1) != 0)) ++m;
        power += shift;
    } else {
        m <<= -shift;
        power += shift;
    }
    // m * 2^power with m below 2^54: exact as a double (or an infinity).
    const double magnitude = std::ldexp(static_cast<double>(m), power);
    return u.negative ? -magnitude : magnitude;
}

SoftWide operator+(SoftWide a, SoftWide b) noexcept {
    const WideBits ab = a.bits_;
    const WideBits bb = b.bits_;
    if (isNaNBits(ab)) return SoftWide::fromBits(quietened(ab));
    if (isNaNBits(bb)) return SoftWide::fromBits(quietened(bb));
    Unpacked x = unpack(ab);
    Unpacked y = unpack(bb);
    if (isInfiniteBits(ab) || isInfiniteBits(bb)) {
        if (isInfiniteBits(ab) && isInfiniteBits(bb) && x.negative != y.negative) {
            return SoftWide::fromBits(indefiniteBits());
        }
        return isInfiniteBits(ab) ? a : b;
    }
    if (x.significand == 0 && y.significand == 0) return SoftWide::fromBits(zeroBits(x.negative && y.negative));
    if (x.significand == 0) return b;
    if (y.significand == 0) return a;
    if (x.power() < y.power()) std::swap(x, y);
    const int d = x.power() - y.power();
    Pair big;
    Pair small;
    bool sticky = false;
    int power = 0;
    if (d <= 63) {
        big = shiftedLeft({0, x.significand}, d);
        small = {0, y.significand};
        power = y.power();
    } else {
        big = shiftedLeft({0, x.significand}, 63);
        const Pair whole{0, y.significand};
        sticky = lowBitsSet(whole, d - 63);
        small = shiftedRight(whole, d - 63);
        power = x.power() - 63;
    }
    if (x.negative == y.negative) {
        return SoftWide::fromBits(roundPair(x.negative, plus(big, small), power, sticky));
    }
    if (same(big, small) && !sticky) return SoftWide::fromBits(zeroBits(false));
    if (below(small, big)) {
        // A sticky fraction subtracted: borrow one unit (3).
        const Pair difference = minus(big, small);
        return SoftWide::fromBits(roundPair(x.negative, sticky ? minus(difference, {0, 1}) : difference, power, sticky));
    }
    return SoftWide::fromBits(roundPair(y.negative, minus(small, big), power, false));
}

SoftWide operator*(SoftWide a, SoftWide b) noexcept {
    const WideBits ab = a.bits_;
    const WideBits bb = b.bits_;
    if (isNaNBits(ab)) return SoftWide::fromBits(quietened(ab));
    if (isNaNBits(bb)) return SoftWide::fromBits(quietened(bb));
    const Unpacked x = unpack(ab);
    const Unpacked y = unpack(bb);
    const bool negative = x.negative != y.negative;
    if (isInfiniteBits(ab) || isInfiniteBits(bb)) {
        if (x.significand == 0 || y.significand == 0) return SoftWide::fromBits(indefiniteBits());
        return SoftWide::fromBits(infinityBits(negative));
    }
    if (x.significand == 0 || y.significand == 0) return SoftWide::fromBits(zeroBits(negative));
    return SoftWide::fromBits(roundPair(negative, product(x.significand, y.significand), x.power() + y.power(), false));
}

SoftWide operator/(SoftWide a, SoftWide b) noexcept {
    const WideBits ab = a.bits_;
    const WideBits bb = b.bits_;
    if (isNaNBits(ab)) return SoftWide::fromBits(quietened(ab));
    if (isNaNBits(bb)) return SoftWide::fromBits(quietened(bb));
    Unpacked x = unpack(ab);
    Unpacked y = unpack(bb);
    const bool negative = x.negative != y.negative;
    const bool xInfinite = isInfiniteBits(ab);
    const bool yInfinite = isInfiniteBits(bb);
    if (xInfinite && yInfinite) return SoftWide::fromBits(indefiniteBits());
    if (xInfinite) return SoftWide::fromBits(infinityBits(negative));
    if (yInfinite) return SoftWide::fromBits(zeroBits(negative));
    if (y.significand == 0) {
        return SoftWide::fromBits(x.significand == 0 ? indefiniteBits() : infinityBits(negative));
    }
    if (x.significand == 0) return SoftWide::fromBits(zeroBits(negative));
    int xPower = x.power();
    int yPower = y.power();
    const int xShift = std::countl_zero(x.significand);
    const int yShift = std::countl_zero(y.significand);
    const std::uint64_t top = x.significand << xShift;
    const std::uint64_t divisor = y.significand << yShift;
    xPower -= xShift;
    yPower -= yShift;
    U128 q = (U128{top} << 64) / divisor;
    U128 r = (U128{top} << 64) % divisor;
    for (int step = 0; step < 2; ++step) {
        r <<= 1;
        q <<= 1;
        if (r >= divisor) {
            r -= divisor;
            q |= 1;
        }
    }
    return SoftWide::fromBits(detail::roundToWide(negative, q, xPower - yPower - 66, r != 0));
}

std::partial_ordering operator<=>(SoftWide a, SoftWide b) noexcept {
    if (isNaNBits(a.bits_) || isNaNBits(b.bits_)) return std::partial_ordering::unordered;
    const Unpacked x = unpack(a.bits_);
    const Unpacked y = unpack(b.bits_);
    if (x.significand == 0 && y.significand == 0) return std::partial_ordering::equivalent;  // +0 == -0
    if (x.negative != y.negative) return x.negative ? std::partial_ordering::less : std::partial_ordering::greater;
    // Same sign: the field and then the significand order the magnitudes
    // (a denormal has field 0 and no integer bit, zero the smallest of all).
    const auto magnitude = [](const Unpacked& u) { return (U128{static_cast<unsigned>(u.field)} << 64) | u.significand; };
    const U128 mx = magnitude(x);
    const U128 my = magnitude(y);
    if (mx == my) return std::partial_ordering::equivalent;
    const bool xLarger = mx > my;
    return xLarger != x.negative ? std::partial_ordering::greater : std::partial_ordering::less;
}

SoftWide ldexp(SoftWide x, int e) noexcept {
    const WideBits b = x.bits();
    if (isNaNBits(b) || isInfiniteBits(b)) return x;
    const Unpacked u = unpack(b);
    if (u.significand == 0) return x;
    // Beyond 2^+-40000 every result is an infinity or zero: clamp so the
    // power stays an int.
    const int step = e > 40000 ? 40000 : (e < -40000 ? -40000 : e);
    return SoftWide::fromBits(detail::roundToWide(u.negative, u.significand, u.power() + step, false));
}

SoftWide abs(SoftWide x) noexcept {
    WideBits b = x.bits();
    b.signAndExponent = static_cast<std::uint16_t>(b.signAndExponent & 0x7FFFU);
    return SoftWide::fromBits(b);
}

bool isInfinite(SoftWide x) noexcept { return isInfiniteBits(x.bits()); }
bool isNaN(SoftWide x) noexcept { return isNaNBits(x.bits()); }

}  // namespace quorvane
