// The stored sum of two stored values in doubles against the same sum in the
// wider type, rounded by storedOrInfinity: examples, then sums made to land
// on and around the 40-bit midpoints, then random sums of every magnitude.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "amount/wide.h"
#include "engine/common/store.h"
#include "tests/support/row_name.h"

namespace {

using quorvane::Wide;
using quorvane::engine::storedFoldOf;
using quorvane::engine::storedOrInfinity;
using quorvane::engine::storedSumOrInfinity;

std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double wideSum(double a, double b) { return storedOrInfinity(static_cast<Wide>(a) + static_cast<Wide>(b)); }

using quorvane::testsupport::rowName;

struct SumCase {
    std::string name;
    double a;
    double b;
    double stored;
};

class StoredSumExamples : public ::testing::TestWithParam<SumCase> {};

TEST_P(StoredSumExamples, RoundsAsTheWiderSum) {
    const SumCase& c = GetParam();
    EXPECT_EQ(bitsOf(storedSumOrInfinity(c.a, c.b)), bitsOf(c.stored));
    EXPECT_EQ(bitsOf(storedSumOrInfinity(c.a, c.b)), bitsOf(wideSum(c.a, c.b)));
}

INSTANTIATE_TEST_SUITE_P(
    HeaderExamples, StoredSumExamples,
    ::testing::Values(
        SumCase{"TieRoundsAwayFromZero", 1, 0x1p-40, 1 + 0x1p-39},
        SumCase{"NegativeTieRoundsAwayFromZero", -1, -0x1p-40, -1 - 0x1p-39},
        SumCase{"WithinHalfAWiderUnitIsTheTie", 1, 0x1p-40 - 0x1p-70, 1 + 0x1p-39},
        SumCase{"ExactlyHalfAWiderUnitIsTheTie", 1, 0x1p-40 - 0x1p-64, 1 + 0x1p-39},
        SumCase{"PastHalfAWiderUnitRoundsDown", 1, 0x1p-40 - 0x1p-60, 1},
        SumCase{"PastHalfAWiderUnitAboveRoundsUp", 1, 0x1p-40 + 0x1p-60, 1 + 0x1p-39},
        SumCase{"BelowTheMidpointRoundsDown", 1, 0x1p-41, 1},
        SumCase{"CancelsToZero", 12.5, -12.5, 0},
        SumCase{"BelowTheRangeIsZero", 0x1p-127, -(0x1p-127 - 0x1p-160), 0},
        SumCase{"OverflowIsAnInfinity", 0x1p126, 0x1p126, HUGE_VAL},
        SumCase{"NegativeOverflowIsANegativeInfinity", -0x1p126, -0x1p126, -HUGE_VAL},
        SumCase{"AnInfinityStaysOne", HUGE_VAL, -0x1p100, HUGE_VAL}),
    rowName<SumCase>);

// A random stored value: 40 significant bits, the exponent given.
double storedValue(std::mt19937_64& random, int exponent) {
    const std::uint64_t significand = (std::uint64_t{1} << 39) | (random() & ((std::uint64_t{1} << 39) - 1));
    return std::ldexp(static_cast<double>(significand), exponent - 39);
}

// a = A 2^(E-39), a 40-bit value; b = 2^(E-40) + j 2^(E-79) puts the sum at
// the midpoint above a plus j 2^(E-79), and j around 2^15 puts it around
// half a 64-bit unit (2^(E-64)) from the midpoint: on, inside and past the
// point where the wider sum stops being the tie. With b negated and a one
// unit higher the sum comes at the same midpoint from above.
// A combination's fold: its entries from 0 in list order, each addition stored.
TEST(StoredFold, HeaderExamples) {
    const std::vector<double> entries = {10, 20, 30};
    EXPECT_EQ(storedFoldOf(entries, 5), 40.0);
    EXPECT_EQ(storedFoldOf(entries, 0), 0.0);
    const std::vector<double> huge = {1E38, 1E38};
    EXPECT_TRUE(std::isinf(storedFoldOf(huge, 3)));
    // Each addition is stored: 1 + 2^-40 is a tie and rounds away from zero,
    // to 1 + 2^-39; then + 2^-40 is 1 + 3 * 2^-40, a tie again: 1 + 2^-38,
    // where the real sum is 1 + 2^-39.
    const std::vector<double> ties = {1, 0x1p-40, 0x1p-40};
    EXPECT_EQ(storedFoldOf(ties, 3), 1 + 0x1p-39);
    EXPECT_EQ(storedFoldOf(ties, 7), 1 + 0x1p-38);
    EXPECT_EQ(storedFoldOf(ties, 6), 0x1p-39);
}

TEST(StoredSum, SumsAroundTheMidpointsRoundAsTheWiderSum) {
    std::mt19937_64 random(2026);
    const std::int64_t offsets[] = {0, 1, -1, 2, -2, 32767, 32768, 32769, -32767, -32768, -32769, 65536, -65536};
    int compared = 0;
    for (int round = 0; round < 2000; ++round) {
        const int exponent = static_cast<int>(random() % 200) - 80;  // b at or above 2^-128, a + unit below 2^127
        const double a = storedValue(random, exponent);
        const double unit = std::ldexp(1.0, exponent - 39);
        for (const std::int64_t j : offsets) {
            const double nudge = std::ldexp(static_cast<double>(j), exponent - 79);
            const double b = std::ldexp(1.0, exponent - 40) + nudge;
            for (const double sign : {1.0, -1.0}) {
                EXPECT_EQ(bitsOf(storedSumOrInfinity(sign * a, sign * b)), bitsOf(wideSum(sign * a, sign * b)))
                    << std::hexfloat << sign * a << " + " << sign * b;
                const double above = a + unit;
                EXPECT_EQ(bitsOf(storedSumOrInfinity(sign * above, -sign * b)), bitsOf(wideSum(sign * above, -sign * b)))
                    << std::hexfloat << sign * above << " - " << sign * b;
                compared += 2;
            }
        }
    }
    EXPECT_EQ(compared, 2000 * 13 * 4);
}

// Random pairs of every distance between their exponents, both signs, from
// the bottom of the range to its top, and zeros.
TEST(StoredSum, RandomSumsRoundAsTheWiderSum) {
    std::mt19937_64 random(17);
    for (int round = 0; round < 400000; ++round) {
        const int exponent = static_cast<int>(random() % 254) - 127;
        const int distance = static_cast<int>(random() % 100);
        double a = storedValue(random, exponent);
        double b = exponent - distance >= -128 ? storedValue(random, exponent - distance) : 0.0;
        if (random() & 1) a = -a;
        if (random() & 1) b = -b;
        if (random() & 1) std::swap(a, b);
        ASSERT_EQ(bitsOf(storedSumOrInfinity(a, b)), bitsOf(wideSum(a, b))) << std::hexfloat << a << " + " << b;
    }
}

}  // namespace
