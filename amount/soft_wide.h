#pragma once
// SoftWide: the wider type of the amount arithmetic in software, for machines
// whose long double is not the x87 extended type (arm64's and WebAssembly's
// is a 113-bit format, so every rounding there would differ).
//
// The format is the x87 extended one, bit for bit: a 64-bit significand with
// an explicit integer bit (bit 63), a 15-bit exponent biased by 16383 and a
// sign; exponent field 0 holds zero and the denormals (value = significand *
// 2^-16445), field 0x7FFF infinities (significand 2^63) and NaNs.
//   value = (-1)^sign * significand * 2^(exponentField - 16383 - 63)
// Every operation gives the exact result rounded once to that format, to
// nearest with ties to even (a magnitude of 2^16384 or more after rounding is
// an infinity; below 2^-16382 the result is a rounded denormal), as the x87
// unit does with 64-bit precision control. The four operations work on
// integers:
//   1 + 2^-64          -> 1             (a tie between 1 and 1 + 2^-63: to even)
//   1 + 3 * 2^-65      -> 1 + 2^-63     (above the midpoint)
//   (1 + 2^-63)^2      -> 1 + 2^-62     (exact 1 + 2^-62 + 2^-126: below the midpoint)
//   1 / 3              -> 0xA.AAAAAAAAAAAAAABp-5 (the dropped 0xAA.. lies above the tie)
//   2^16383 * 2        -> infinity      1 - 1 -> +0
// Conversions: from double and from 64-bit integers exact; to double rounded
// to nearest even (with double's denormals and infinities); from long double
// rounded once to nearest even. Comparisons are IEEE ones (a NaN is unordered,
// +0 == -0).
//
// Both the hardware long double and SoftWide are used through the same free
// functions (amount/wide.h), so the tests can compare them on x86-64.

#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>

namespace quorvane {

// The x87 extended layout of a wider value: significand with its integer bit,
// then the sign (bit 15) and the biased exponent (bits 0..14).
struct WideBits {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
};

class SoftWide {
public:
    constexpr SoftWide() = default;
    SoftWide(double d) noexcept;  // NOLINT: exact, as for the hardware type
    SoftWide(long double d) noexcept;  // NOLINT: rounded once to 64 bits
    template <std::integral I>
    SoftWide(I v) noexcept : SoftWide(fromInteger(v < 0, v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v))) {}

    static constexpr SoftWide fromBits(WideBits b) { SoftWide w; w.bits_ = b; return w; }
    constexpr WideBits bits() const { return bits_; }

    explicit operator double() const noexcept;

    friend SoftWide operator+(SoftWide a, SoftWide b) noexcept;
    friend SoftWide operator-(SoftWide a, SoftWide b) noexcept { return a + -b; }
    friend SoftWide operator*(SoftWide a, SoftWide b) noexcept;
    friend SoftWide operator/(SoftWide a, SoftWide b) noexcept;
    friend constexpr SoftWide operator-(SoftWide a) noexcept {
        a.bits_.signAndExponent = static_cast<std::uint16_t>(a.bits_.signAndExponent ^ 0x8000U);
        return a;
    }
    SoftWide& operator+=(SoftWide b) { return *this = *this + b; }
    SoftWide& operator-=(SoftWide b) { return *this = *this - b; }
    SoftWide& operator*=(SoftWide b) { return *this = *this * b; }
    SoftWide& operator/=(SoftWide b) { return *this = *this / b; }

    friend bool operator==(SoftWide a, SoftWide b) noexcept { return (a <=> b) == 0; }
    friend std::partial_ordering operator<=>(SoftWide a, SoftWide b) noexcept;

private:
    static SoftWide fromInteger(bool negative, std::uint64_t magnitude) noexcept;
    WideBits bits_{};
};

// 2^e * x, rounded once (exact while the result stays a normal number).
SoftWide ldexp(SoftWide x, int e) noexcept;
SoftWide abs(SoftWide x) noexcept;
bool isInfinite(SoftWide x) noexcept;
bool isNaN(SoftWide x) noexcept;

namespace detail {
// value = (negative ? -1 : 1) * (significand + sticky) * 2^power, where a
// sticky of true stands for a nonzero amount below the significand's lowest
// bit (less than one unit): rounded once to the wider format, nearest with
// ties to even, an infinity beyond its range. Every SoftWide result and the
// exact decimal reading come through here.
//   roundToWide(false, 3, -1, false)        -> 1.5
//   roundToWide(false, 2^64 + 1, 0, false)  -> 2^64        (a tie: to even)
//   roundToWide(false, 2^64 + 1, 0, true)   -> 2^64 + 2    (above the tie)
//   roundToWide(false, 1, -16446, false)    -> +0          (half the smallest denormal: to even)
WideBits roundToWide(bool negative, unsigned __int128 significand, int power, bool sticky) noexcept;
}  // namespace detail

}  // namespace quorvane

template <>
class std::numeric_limits<quorvane::SoftWide> {
public:
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool has_signaling_NaN = true;
    static constexpr int radix = 2;
    static constexpr int digits = 64;
    static constexpr int min_exponent = -16381;
    static constexpr int max_exponent = 16384;
    static constexpr quorvane::SoftWide infinity() { return quorvane::SoftWide::fromBits({std::uint64_t{1} << 63, 0x7FFF}); }
    static constexpr quorvane::SoftWide quiet_NaN() { return quorvane::SoftWide::fromBits({std::uint64_t{3} << 62, 0x7FFF}); }
    static constexpr quorvane::SoftWide signaling_NaN() {
        return quorvane::SoftWide::fromBits({(std::uint64_t{1} << 63) | (std::uint64_t{1} << 61), 0x7FFF});
    }
    static constexpr quorvane::SoftWide max() { return quorvane::SoftWide::fromBits({~std::uint64_t{0}, 0x7FFE}); }
    static constexpr quorvane::SoftWide min() { return quorvane::SoftWide::fromBits({std::uint64_t{1} << 63, 1}); }
    static constexpr quorvane::SoftWide lowest() { return quorvane::SoftWide::fromBits({~std::uint64_t{0}, 0xFFFE}); }
    static constexpr quorvane::SoftWide denorm_min() { return quorvane::SoftWide::fromBits({1, 0}); }
    static constexpr quorvane::SoftWide epsilon() { return quorvane::SoftWide::fromBits({std::uint64_t{1} << 63, 16383 - 63}); }
};
