// The 48-bit real: its six bytes, the rounding to 40 bits, the range test and
// the stored arithmetic the search relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "amount/real48.h"
#include "amount/text.h"
#include "tests/amount/amount_test_support.h"

namespace quorvane {
namespace {

using testing::hexBytes;
using testing::hexWide;
using testing::pow2;

struct StoreCase {
    const char* name;
    Wide input;
    const char* bytes;  // bytes 0..5 after storing
    Wide stored;        // the stored value, read back exactly
};

// Shown by its row name in test listings.
void PrintTo(const StoreCase& row, std::ostream* os) { *os << row.name; }

class StoreTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreTest, BytesAndValueReadBack) {
    const StoreCase& c = GetParam();
    const Real48 r = Real48::fromWide(c.input);
    EXPECT_EQ(hexBytes(r), c.bytes);
    EXPECT_EQ(hexWide(r.toWide()), hexWide(c.stored));
}

// 1, 0.5 and 10.1 by hand: 1 = 1.0 * 2^0 gives byte 0 = 0 + 129 = 0x81 and a
// zero fraction; 10.1 = 1.2625 * 2^3 gives 0x84, and 0.2625 in binary is
// 0.0100001 1001 1001 ..., whose 39 bits end ...1001 1001|1001: the next bit
// is 1, so the last byte rounds up from 0x99 to 0x9A.
const StoreCase kStoreCases[] = {
    {"One", 1.0L, "81 00 00 00 00 00", 1.0L},
    {"MinusOne", -1.0L, "81 00 00 00 00 80", -1.0L},
    {"Half", 0.5L, "80 00 00 00 00 00", 0.5L},
    {"TenPointOne", 10.1L, "84 9A 99 99 99 21", 0xA.19999999Ap0L},
    {"Zero", 0.0L, "00 00 00 00 00 00", 0.0L},
    {"NegativeZeroIsAllZeroBytes", -0.0L, "00 00 00 00 00 00", 0.0L},
    // 1 + 2^-40 lies halfway between 1 and 1 + 2^-39: away from zero, where
    // ties to even would pick 1.
    {"TieRoundsAwayFromZero", 1 + pow2(-40), "81 01 00 00 00 00", 1 + pow2(-39)},
    {"NegativeTieRoundsAwayFromZero", -(1 + pow2(-40)), "81 01 00 00 00 80", -(1 + pow2(-39))},
    {"TieFromOddRoundsUp", 1 + 3 * pow2(-40), "81 02 00 00 00 00", 1 + pow2(-38)},
    {"JustBelowTieRoundsDown", 1 + pow2(-40) - pow2(-63), "81 00 00 00 00 00", 1.0L},
    {"JustAboveTieRoundsUp", 1 + pow2(-40) + pow2(-63), "81 01 00 00 00 00", 1 + pow2(-39)},
    {"TieCarriesIntoExponent", 2 - pow2(-40), "82 00 00 00 00 00", 2.0L},
    {"AllFractionBitsSet", 2 - pow2(-39), "81 FF FF FF FF 7F", 2 - pow2(-39)},
    {"Smallest", pow2(-128), "01 00 00 00 00 00", pow2(-128)},
    {"NegativeSmallest", -pow2(-128), "01 00 00 00 00 80", -pow2(-128)},
    // (2 - 2^-40) * 2^-129 rounds up to 2^-128 before the range test.
    {"BelowSmallestRoundsUpToSmallest", pow2(-128) - pow2(-169), "01 00 00 00 00 00", pow2(-128)},
    // (2 - 2^-39) * 2^-129 has 40 bits already but lies below 2^-128.
    {"BelowSmallestStoresAsZero", pow2(-128) - pow2(-168), "00 00 00 00 00 00", 0.0L},
    {"HalfOfSmallestIsZero", pow2(-129), "00 00 00 00 00 00", 0.0L},
    {"NegativeBelowRangeIsZero", -pow2(-129), "00 00 00 00 00 00", 0.0L},
    {"WiderDenormalIsZero", pow2(-16400), "00 00 00 00 00 00", 0.0L},
    // (2 - 2^-39) * 2^126, byte 0 = 126 + 129 = 255.
    {"Largest", pow2(127) - pow2(87), "FF FF FF FF FF 7F", pow2(127) - pow2(87)},
    {"NegativeLargest", -(pow2(127) - pow2(87)), "FF FF FF FF FF FF", -(pow2(127) - pow2(87))},
    {"JustBelowOverflowTie", pow2(127) - pow2(86) - pow2(63), "FF FF FF FF FF 7F",
     pow2(127) - pow2(87)},
};

INSTANTIATE_TEST_SUITE_P(Rows, StoreTest, ::testing::ValuesIn(kStoreCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct OverflowCase {
    const char* name;
    Wide input;
};

// Shown by its row name in test listings.
void PrintTo(const OverflowCase& row, std::ostream* os) { *os << row.name; }

class OverflowTest : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(OverflowTest, ThrowsFloatOverflow) {
    try {
        Real48::fromWide(GetParam().input);
        FAIL() << "stored " << hexWide(GetParam().input);
    } catch (const FloatOverflowError& e) {
        EXPECT_STREQ(e.what(), "Floating point overflow");
    }
}

const OverflowCase kOverflowCases[] = {
    {"TieRoundsUpTo2Pow127", pow2(127) - pow2(86)},
    {"NegativeTieRoundsUp", -(pow2(127) - pow2(86))},
    {"Exactly2Pow127", pow2(127)},
    {"MinusExactly2Pow127", -pow2(127)},
    {"FarAbove", pow2(5000)},
    {"Infinity", std::numeric_limits<Wide>::infinity()},
    {"MinusInfinity", -std::numeric_limits<Wide>::infinity()},
    {"NaN", std::numeric_limits<Wide>::quiet_NaN()},
};

INSTANTIATE_TEST_SUITE_P(Rows, OverflowTest, ::testing::ValuesIn(kOverflowCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Every exponent byte with a few fractions and both signs: reading back and
// storing again gives the same six bytes, and the value is the one the bytes
// describe.
TEST(Real48RoundTrip, EveryExponentByteReadsBackExactly) {
    const std::uint64_t fractions[] = {0, 1, 0x5555555555, 0x7FFFFFFFFF, 0x4000000000};
    for (int e = 1; e <= 255; ++e) {
        for (const std::uint64_t f : fractions) {
            for (const bool negative : {false, true}) {
                Real48::Bytes b{};
                b[0] = static_cast<std::uint8_t>(e);
                for (std::size_t i = 1; i < 6; ++i) {
                    b[i] = static_cast<std::uint8_t>(f >> (8 * (i - 1)));
                }
                if (negative) b[5] = static_cast<std::uint8_t>(b[5] | 0x80U);
                const Real48 r = Real48::fromBytes(b);
                const Wide expected =
                    (negative ? -1 : 1) *
                    ldexp(static_cast<Wide>((std::uint64_t{1} << 39) | f), e - 129 - 39);
                ASSERT_EQ(hexWide(r.toWide()), hexWide(expected)) << hexBytes(r);
                ASSERT_EQ(hexBytes(Real48::fromWide(r.toWide())), hexBytes(r));
            }
        }
    }
}

// fromWide rounds through double and hands the doubtful cases to
// detail::fromWideExact, which takes the wider value's bits apart. Both must
// agree on every input; the inputs favour the cases where the double's 13
// low bits read as a midpoint (bit 23 of the 64-bit significand set, bits
// 11..22 clear), where only the last 11 bits decide.
TEST(Real48FastPath, AgreesWithTheExactPathBitForBit) {
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 300000; ++i) {
        std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        if (i % 3 == 0) {
            significand = (significand & ~((std::uint64_t{1} << 24) - 1)) | (std::uint64_t{1} << 23) |
                          (significand & 0x7FFU);
        }
        if (i % 7 == 0) significand |= ~std::uint64_t{0} << 24;  // carries into the exponent
        const int exponent = static_cast<int>(random() % 300) - 150;  // across both range edges
        const Wide x = (i % 2 == 0 ? 1 : -1) *
                       ldexp(static_cast<Wide>(significand), exponent - 63);
        // The texts are taken inside the try blocks: GCC 12 at -O2 may drop
        // a local's earlier value when an assignment to it throws, so a
        // variable is never read after its assignment threw.
        std::string fast = "overflow";
        std::string exact = "overflow";
        try { fast = hexBytes(Real48::fromWide(x)); } catch (const FloatOverflowError&) {}
        try { exact = hexBytes(detail::fromWideExact(x)); } catch (const FloatOverflowError&) {}
        ASSERT_EQ(fast, exact) << hexWide(x);
    }
}

// ---- The stored arithmetic ---------------------------------------------------

Real48 amount(const char* text) { return parseAmount(text); }

TEST(Real48Sums, TenTenPlusTwentyTwentyLies2PowMinus35AboveThirtyThirty) {
    const Real48 sum = amount("10.10") + amount("20.20");
    const Real48 target = amount("30.30");
    EXPECT_EQ(hexBytes(sum), "85 67 66 66 66 72");
    EXPECT_EQ(hexBytes(target), "85 66 66 66 66 72");
    EXPECT_NE(sum, target);
    EXPECT_EQ(hexWide(sum.toWide() - target.toWide()), hexWide(pow2(-35)));
}

TEST(Real48Sums, TotalsThatMatchExactly) {
    EXPECT_EQ(hexBytes(amount("10.10") + amount("20.10")), hexBytes(amount("30.20")));
    EXPECT_EQ(hexBytes(amount("12.50") + amount("7.50")), hexBytes(amount("20")));
}

// 10.00 + 10.05 = 0xA.0666666668p1 in the wider type: the 41st bit is the last
// one set, a tie, stored away from zero. Subtracting 20 is then exact.
TEST(Real48Sums, DifferenceAfterTieExceedsTolerance) {
    const Real48 sum = amount("10.00") + amount("10.05");
    EXPECT_EQ(hexWide(amount("10.00").toWide() + amount("10.05").toWide()),
              hexWide(0xA.0666666668p1L));
    EXPECT_EQ(hexWide(sum.toWide()), hexWide(0xA.066666667p1L));
    const Real48 diff = sum - amount("20");
    const Real48 tolerance = amount("0.05");
    EXPECT_EQ(hexBytes(diff), "7C 00 CE CC CC 4C");
    EXPECT_EQ(hexWide(diff.toWide()), hexWide(0xC.CCCCCCEp-8L));
    EXPECT_EQ(hexBytes(tolerance), "7C CD CC CC CC 4C");
    EXPECT_GT(diff, tolerance);
}

TEST(Real48Arithmetic, OverflowInTheMiddleOfASum) {
    const Real48 largest = Real48::fromWide(pow2(127) - pow2(87));
    EXPECT_THROW(largest + largest, FloatOverflowError);
    EXPECT_THROW(largest - (-largest), FloatOverflowError);
    EXPECT_EQ(hexBytes(largest + (-largest)), "00 00 00 00 00 00");
}

TEST(Real48Arithmetic, DifferenceBelowRangeStoresAsZero) {
    const Real48 a = Real48::fromWide(pow2(-128) * 1.5L);
    const Real48 b = Real48::fromWide(pow2(-128));
    EXPECT_EQ(hexBytes(a - b), "00 00 00 00 00 00");  // 2^-129
    EXPECT_EQ(a - b, Real48{});
    EXPECT_TRUE((a - b).isZero());
}

TEST(Real48Arithmetic, NegationAndAbsoluteValueFlipOnlyTheSign) {
    const Real48 x = amount("10.10");
    EXPECT_EQ(hexBytes(-x), "84 9A 99 99 99 A1");
    EXPECT_EQ(-(-x), x);
    EXPECT_EQ(abs(-x), x);
    EXPECT_EQ(abs(x), x);
    EXPECT_EQ(hexBytes(-Real48{}), "00 00 00 00 00 00");
    EXPECT_TRUE((-x).isNegative());
    EXPECT_FALSE(Real48{}.isNegative());
}

TEST(Real48Arithmetic, TimesFlagGivesZeroOrTheAmount) {
    const Real48 x = amount("-10.10");
    EXPECT_EQ(hexBytes(timesFlag(x, 0)), "00 00 00 00 00 00");  // -10.1 * 0 is -0: zero
    EXPECT_EQ(timesFlag(x, 1), x);
    EXPECT_EQ(hexBytes(timesFlag(amount("2.5"), 2)), hexBytes(amount("5")));
}

TEST(Real48Arithmetic, OrderingIsByValueEqualityByBits) {
    const Real48 minusTwo = amount("-2");
    const Real48 minusOne = amount("-1");
    const Real48 zero;
    const Real48 half = amount("0.5");
    const Real48 ten = amount("10");
    EXPECT_LT(minusTwo, minusOne);
    EXPECT_LT(minusOne, zero);
    EXPECT_LT(zero, half);
    EXPECT_LT(half, ten);
    EXPECT_GT(ten, minusTwo);
    EXPECT_LE(half, amount("0.50"));
    EXPECT_EQ(half, amount("0.50"));
    // One bit apart in the last fraction byte.
    EXPECT_LT(amount("30.30"), amount("10.10") + amount("20.20"));
}

}  // namespace
}  // namespace quorvane
