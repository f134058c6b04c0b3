// The software wider type: its header's examples on every machine, and on
// x86-64 bit for bit against the hardware's x87 arithmetic, strtold and
// printf's "%La", over operands chosen to hit ties, carries, cancellations,
// denormals and overflows.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "amount/decimal_reading.h"
#include "amount/soft_wide.h"
#include "amount/wide.h"
#include "tests/amount/amount_test_support.h"

namespace quorvane {
namespace {

using testing::hexBitsText;

std::string hexSoft(SoftWide x) { return hexBitsText(x.bits()); }
SoftWide soft2(int e) { return ldexp(SoftWide{1}, e); }

TEST(SoftWideExamples, HeaderExamples) {
    EXPECT_EQ(hexSoft(SoftWide{1} + soft2(-64)), "0x8p-3");
    EXPECT_EQ(hexSoft(SoftWide{1} + SoftWide{3} * soft2(-65)), hexSoft(SoftWide{1} + soft2(-63)));
    EXPECT_EQ(hexSoft(SoftWide{1} + soft2(-63)), "0x8.000000000000001p-3");
    const SoftWide justAboveOne = SoftWide{1} + soft2(-63);
    EXPECT_EQ(hexSoft(justAboveOne * justAboveOne), hexSoft(SoftWide{1} + soft2(-62)));
    EXPECT_EQ(hexSoft(soft2(16383) * SoftWide{2}), "inf");
    EXPECT_EQ(hexSoft(SoftWide{1} / SoftWide{3}), "0xa.aaaaaaaaaaaaaabp-5");
    EXPECT_EQ(hexSoft(SoftWide{1} - SoftWide{1}), "0x0p+0");
}

TEST(SoftWideExamples, RoundToWideExamples) {
    using U128 = unsigned __int128;
    const U128 twoTo64 = U128{1} << 64;
    EXPECT_EQ(hexBitsText(detail::roundToWide(false, 3, -1, false)), "0xcp-3");  // 1.5
    EXPECT_EQ(hexBitsText(detail::roundToWide(false, twoTo64 + 1, 0, false)), hexSoft(soft2(64)));
    EXPECT_EQ(hexBitsText(detail::roundToWide(false, twoTo64 + 1, 0, true)), hexSoft(soft2(64) + SoftWide{2}));
    EXPECT_EQ(hexBitsText(detail::roundToWide(false, 1, -16446, false)), "0x0p+0");
    EXPECT_EQ(hexBitsText(detail::roundToWide(false, 3, -16446, false)), "0x0.000000000000002p-16385");
}

TEST(SoftWideExamples, ReadDecimalExamples) {
    EXPECT_EQ(hexBitsText(detail::readDecimal("1", 0)), "0x8p-3");
    EXPECT_EQ(hexBitsText(detail::readDecimal("101", -1)), "0xa.19999999999999ap+0");
    EXPECT_EQ(hexBitsText(detail::readDecimal("18446744073709551617", 0)), "0x8p+61");
    EXPECT_EQ(hexBitsText(detail::readDecimal("1", 5000)), "inf");
    EXPECT_EQ(hexBitsText(detail::readDecimal("1", -5000)), "0x0p+0");
}

TEST(SoftWideExamples, SpecialValues) {
    const SoftWide inf = std::numeric_limits<SoftWide>::infinity();
    EXPECT_TRUE(isNaN(inf - inf));
    EXPECT_TRUE(isNaN(inf * SoftWide{0}));
    EXPECT_TRUE(isInfinite(inf + SoftWide{1}));
    EXPECT_FALSE(std::numeric_limits<SoftWide>::quiet_NaN() == std::numeric_limits<SoftWide>::quiet_NaN());
    EXPECT_TRUE(SoftWide{0.0} == SoftWide{-0.0});
    EXPECT_TRUE(SoftWide{-1} < SoftWide{-0.5});
    EXPECT_TRUE(soft2(-16440) > SoftWide{0});
    EXPECT_EQ(static_cast<double>(soft2(-1075)), 0.0);                       // half the smallest double denormal: to even
    EXPECT_EQ(static_cast<double>(soft2(-1075) * SoftWide{3}), std::ldexp(1.0, -1073));  // 1.5 units: up
    EXPECT_EQ(static_cast<double>(soft2(1024)), HUGE_VAL);
}

#if !QUORVANE_SOFT_WIDE
// ---- Against the hardware (x86-64 only) ---------------------------------------

SoftWide toSoft(long double x) { return SoftWide::fromBits(wideBitsOf(x)); }

// Operands whose significands are runs of ones and zeros (so sums land on
// ties and carry through), at exponents close together, 60..70 apart (where
// the sticky path starts), denormal, and near the top of the range.
class Operands {
public:
    explicit Operands(unsigned seed) : random_(seed) {}

    long double next() {
        std::uint64_t significand = 0;
        switch (pick(4)) {
            case 0: significand = random_() | (std::uint64_t{random_()} << 32); break;
            case 1: significand = ~std::uint64_t{0} << pick(64); break;
            case 2: significand = (std::uint64_t{1} << 63) | (std::uint64_t{1} << pick(63)); break;
            default: significand = (std::uint64_t{1} << 63) | (~std::uint64_t{0} >> (1 + pick(63))); break;
        }
        significand |= std::uint64_t{1} << 63;
        int exponent = 0;
        switch (pick(5)) {
            case 0: exponent = static_cast<int>(pick(8)); break;
            case 1: exponent = static_cast<int>(pick(140)) - 70; break;
            case 2: exponent = -16382 - static_cast<int>(pick(70)); break;
            case 3: exponent = 16383 - static_cast<int>(pick(3)); break;
            default: exponent = static_cast<int>(pick(400)) - 200; break;
        }
        const long double magnitude = std::ldexp(static_cast<long double>(significand), exponent - 63);
        return pick(2) == 0 ? magnitude : -magnitude;
    }

private:
    std::uint32_t pick(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }
    std::mt19937 random_;
};

TEST(SoftWideAgainstHardware, ArithmeticBitForBit) {
    Operands operands(2024);
    for (int i = 0; i < 300000; ++i) {
        const long double a = operands.next();
        const long double b = i % 7 == 0 ? -a * (1 + std::ldexp(1.0L, -static_cast<int>(i % 64))) : operands.next();
        ASSERT_EQ(hexSoft(toSoft(a) + toSoft(b)), hexBitsText(wideBitsOf(a + b))) << hexBitsText(wideBitsOf(a)) << " + " << hexBitsText(wideBitsOf(b));
        ASSERT_EQ(hexSoft(toSoft(a) - toSoft(b)), hexBitsText(wideBitsOf(a - b))) << hexBitsText(wideBitsOf(a)) << " - " << hexBitsText(wideBitsOf(b));
        ASSERT_EQ(hexSoft(toSoft(a) * toSoft(b)), hexBitsText(wideBitsOf(a * b))) << hexBitsText(wideBitsOf(a)) << " * " << hexBitsText(wideBitsOf(b));
        ASSERT_EQ(hexSoft(toSoft(a) / toSoft(b)), hexBitsText(wideBitsOf(a / b))) << hexBitsText(wideBitsOf(a)) << " / " << hexBitsText(wideBitsOf(b));
        ASSERT_EQ(toSoft(a) < toSoft(b), a < b);
        ASSERT_EQ(toSoft(a) == toSoft(b), a == b);
        const double d = static_cast<double>(a);
        ASSERT_EQ(bitCast<std::uint64_t>(static_cast<double>(toSoft(a))), bitCast<std::uint64_t>(d)) << hexBitsText(wideBitsOf(a));
        ASSERT_EQ(hexSoft(SoftWide{d}), hexBitsText(wideBitsOf(static_cast<long double>(d))));
        ASSERT_EQ(hexSoft(SoftWide{a}), hexBitsText(wideBitsOf(a)));
    }
}

TEST(SoftWideAgainstHardware, IntegersAndScaling) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 100000; ++i) {
        const auto v = static_cast<std::int64_t>(random() >> (random() % 64));
        const std::int64_t signedValue = i % 2 == 0 ? v : -v;
        ASSERT_EQ(hexSoft(SoftWide{signedValue}), hexBitsText(wideBitsOf(static_cast<long double>(signedValue))));
        const int e = static_cast<int>(random() % 33000) - 16500;
        ASSERT_EQ(hexSoft(ldexp(SoftWide{signedValue}, e)),
                  hexBitsText(wideBitsOf(std::ldexp(static_cast<long double>(signedValue), e))));
    }
}

// Digit strings of up to 40 digits at powers from -4960 to 4940, some of
// them ties in the wider type (2^64 + 1 times a power of two, written out).
TEST(SoftWideAgainstHardware, ReadDecimalAsStrtold) {
    std::mt19937 random(99);
    for (int i = 0; i < 20000; ++i) {
        std::string digits(1, static_cast<char>('1' + random() % 9));
        const auto length = static_cast<unsigned>(random() % 40);
        for (unsigned j = 0; j < length; ++j) digits += static_cast<char>('0' + random() % 10);
        const long power = i % 3 == 0 ? static_cast<long>(random() % 60) - 30
                                      : static_cast<long>(random() % 9900) - 4960;
        const std::string text = digits + "e" + std::to_string(power);
        ASSERT_EQ(hexBitsText(detail::readDecimal(digits, power)),
                  hexBitsText(wideBitsOf(std::strtold(text.c_str(), nullptr))))
            << text;
    }
    // (2^64 + 1) * 2^k, k = 0..40: a tie each time; odd and even neighbours.
    unsigned __int128 tie = (static_cast<unsigned __int128>(1) << 64) + 1;
    for (int k = 0; k <= 40; ++k, tie <<= 1) {
        for (const int offset : {-1, 0, 1, 2}) {
            unsigned __int128 v = offset < 0 ? tie - 1 : tie + static_cast<unsigned>(offset);
            std::string digits;
            for (; v != 0; v /= 10) digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
            ASSERT_EQ(hexBitsText(detail::readDecimal(digits, 0)),
                      hexBitsText(wideBitsOf(std::strtold(digits.c_str(), nullptr))))
                << digits;
        }
    }
}

TEST(SoftWideAgainstHardware, HexTextAsPrintf) {
    Operands operands(5);
    for (int i = 0; i < 20000; ++i) {
        const long double x = operands.next();
        char text[64];
        std::snprintf(text, sizeof text, "%La", x);
        ASSERT_EQ(hexBitsText(wideBitsOf(x)), text);
    }
    for (const long double x : {0.0L, -0.0L, LDBL_TRUE_MIN, LDBL_MIN, HUGE_VALL, -HUGE_VALL}) {
        char text[64];
        std::snprintf(text, sizeof text, "%La", x);
        EXPECT_EQ(hexBitsText(wideBitsOf(x)), text);
    }
}
#endif

}  // namespace
}  // namespace quorvane
