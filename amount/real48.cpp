#include "amount/real48.h"

#include <cstring>

namespace quorvane {

namespace {

// The x87 extended layout: a 64-bit significand with an explicit integer bit
// (bit 63), then 15 exponent bits biased by 16383 and the sign bit.
constexpr int kWideBias = 16383;
constexpr int kStoredBias = 129;
constexpr int kDroppedBits = 64 - 40;  // significand bits that do not fit 40
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 39) - 1;

}  // namespace

Wide detail::toWideExact(const Real48::Bytes& b) noexcept {
    if (b[0] == 0) return Wide{0};
    const std::uint64_t fraction = std::uint64_t{b[1]} | (std::uint64_t{b[2]} << 8) | (std::uint64_t{b[3]} << 16) |
                                   (std::uint64_t{b[4]} << 24) | (std::uint64_t{b[5] & 0x7FU} << 32);
    // 1.fraction * 2^(byte0 - 129): the 40 bits at the top of the 64, and the
    // exponent rebiased (it lies far inside the wider range).
    WideBits bits;
    bits.significand = ((std::uint64_t{1} << 39) | fraction) << kDroppedBits;
    bits.signAndExponent = static_cast<std::uint16_t>((b[5] & 0x80U ? 0x8000U : 0U) |
                                                      static_cast<unsigned>(b[0] - kStoredBias + kWideBias));
    return wideFromBits(bits);
}

Real48 detail::fromWideExact(Wide x) {
    const WideBits p = wideBitsOf(x);
    const int wideExponent = p.signAndExponent & 0x7FFF;
    const bool negative = (p.signAndExponent & 0x8000) != 0;
    if (wideExponent == 0) {
        // Zero or a denormal of the wider type (below 2^-16382): both far
        // below 2^-128, so both store as zero.
        return Real48{};
    }
    if (wideExponent == 0x7FFF || (p.significand >> 63) == 0) {
        // Infinity, NaN, or an unnormal encoding the FPU refuses.
        throw FloatOverflowError();
    }
    // Nearest 40-bit significand, a tie away from zero: add the highest
    // dropped bit to what is kept. The magnitude is rounded, so this is away
    // from zero for either sign.
    std::uint64_t kept = (p.significand >> kDroppedBits) +
                         ((p.significand >> (kDroppedBits - 1)) & 1U);
    int exponent = wideExponent - kWideBias;  // value = 1.f * 2^exponent
    if (kept == (std::uint64_t{1} << 40)) {
        // 1.11...1 rounded up to 10.0: one binade higher.
        kept >>= 1;
        ++exponent;
    }
    // Range test on the rounded magnitude: below 2^-128 is zero, 2^127 and
    // above overflows, so the biased exponent lies in 1..255.
    if (exponent < -kStoredBias + 1) {
        return Real48{};
    }
    if (exponent >= 127) {
        throw FloatOverflowError();
    }
    const std::uint64_t fraction = kept & kFractionMask;
    return Real48::fromBytes({static_cast<std::uint8_t>(exponent + kStoredBias),
                              static_cast<std::uint8_t>(fraction),
                              static_cast<std::uint8_t>(fraction >> 8),
                              static_cast<std::uint8_t>(fraction >> 16),
                              static_cast<std::uint8_t>(fraction >> 24),
                              static_cast<std::uint8_t>((fraction >> 32) | (negative ? 0x80U : 0U))});
}

void detail::throwFloatOverflow() { throw FloatOverflowError(); }

Real48 operator-(Real48 a) {
    if (a.isZero()) {
        return a;
    }
    Real48::Bytes b = a.bytes();
    b[5] = static_cast<std::uint8_t>(b[5] ^ 0x80U);
    return Real48::fromBytes(b);
}

Real48 abs(Real48 a) { return a.isNegative() ? -a : a; }

}  // namespace quorvane
