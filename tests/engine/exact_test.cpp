// The exact side of the match test: the common unit, the decimal value of a
// number of units, when the exact test can add matches, and the test itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "amount/exact_decimal.h"
#include "amount/text.h"
#include "engine/common/exact.h"

namespace quorvane::engine {
namespace {

ExactDecimal exactOf(const char* text) { return *exactDecimalOf(text); }

std::vector<ExactDecimal> exactsOf(std::initializer_list<const char*> texts) {
    std::vector<ExactDecimal> values;
    for (const char* text : texts) values.push_back(exactOf(text));
    return values;
}

TEST(ToCommonUnit, HeaderExamples) {
    setDecimalSeparator(".");
    const ExactUnits cents = toCommonUnit(exactsOf({"10.10", "20.20"}), exactOf("30.30"), exactOf("0"));
    EXPECT_EQ(cents.unitExponent, -1);  // 10.10 and 20.20 are whole tenths
    EXPECT_EQ(cents.entries, (std::vector<BigInt>{101, 202}));
    EXPECT_EQ(cents.target, 303);
    EXPECT_EQ(cents.variance, 0);
    EXPECT_TRUE(cents.small);

    const ExactUnits mixed = toCommonUnit(exactsOf({"1E3", "-2.5"}), exactOf("1"), exactOf("0.01"));
    EXPECT_EQ(mixed.unitExponent, -2);
    EXPECT_EQ(mixed.entries, (std::vector<BigInt>{100000, -250}));
    EXPECT_EQ(mixed.target, 100);
    EXPECT_EQ(mixed.variance, 1);

    const ExactUnits wide = toCommonUnit(exactsOf({"1E400"}), exactOf("1E-400"), exactOf("0"));
    EXPECT_EQ(wide.unitExponent, -400);
    EXPECT_EQ(wide.entries[0].str(), "1" + std::string(800, '0'));
    EXPECT_EQ(wide.target, 1);
    EXPECT_FALSE(wide.small);

    const ExactUnits zeros = toCommonUnit(exactsOf({"0", "-0"}), exactOf("0.0"), exactOf("0"));
    EXPECT_EQ(zeros.unitExponent, 0);
    EXPECT_EQ(zeros.entries, (std::vector<BigInt>{0, 0}));
}

TEST(ToCommonUnit, SmallEndsAtTwoToThe57) {
    const ExactUnits edge = toCommonUnit(exactsOf({"144115188075855872"}), exactOf("0"), exactOf("0"));
    EXPECT_TRUE(edge.small);  // 2^57 itself
    const ExactUnits above = toCommonUnit(exactsOf({"144115188075855873"}), exactOf("0"), exactOf("0"));
    EXPECT_FALSE(above.small);
}

TEST(Issue31_SplitFitsInt64, HeaderExamples) {
    EXPECT_TRUE(splitFitsInt64(toCommonUnit(exactsOf({"144115188075855872", "144115188075855872"}),
                                            exactOf("288230376151711744"), exactOf("0"))));
    const std::vector<ExactDecimal> forty(40, exactOf("800000000000000.01"));
    const ExactUnits near8E14 = toCommonUnit(forty, exactOf("16000000000000000.20"), exactOf("0"));
    EXPECT_FALSE(near8E14.small);
    EXPECT_TRUE(splitFitsInt64(near8E14));
    EXPECT_FALSE(splitFitsInt64(toCommonUnit(exactsOf({"144115188075855873"}), exactOf("0"), exactOf("0"))));
    EXPECT_FALSE(splitFitsInt64(toCommonUnit(exactsOf({"1"}), exactOf("2305843009213693952"), exactOf("1"))));
    EXPECT_TRUE(splitFitsInt64(toCommonUnit(exactsOf({"1"}), exactOf("2305843009213693951"), exactOf("1"))));
}

TEST(DecimalOfUnits, HeaderExamples) {
    EXPECT_EQ(decimalOfUnits(-1, -2), (ExactDecimal{true, "1", -2}));
    EXPECT_EQ(decimalOfUnits(3000, -2), (ExactDecimal{false, "3", 1}));
    EXPECT_EQ(decimalOfUnits(0, -2), ExactDecimal{});
}

TEST(ExactTestAddsMatches, WholeNumbersBelowTwoToThe40AgreeWithTheStoredTest) {
    const ExactUnits whole = toCommonUnit(exactsOf({"10", "20", "30"}), exactOf("30"), exactOf("0"));
    EXPECT_FALSE(exactTestAddsMatches({10, 20, 30}, 30, 0, whole));
    const ExactUnits cents = toCommonUnit(exactsOf({"10.10", "20.20"}), exactOf("30.30"), exactOf("0"));
    EXPECT_TRUE(exactTestAddsMatches({10.1L, 20.2L}, 30.3L, 0, cents));
    const ExactUnits large = toCommonUnit(exactsOf({"549755813888", "549755813888"}), exactOf("0"), exactOf("0"));
    EXPECT_TRUE(exactTestAddsMatches({0x1p39L, 0x1p39L}, 0, 0, large));  // a total of 2^40
    const ExactUnits tens = toCommonUnit(exactsOf({"1E1", "2E1"}), exactOf("3E1"), exactOf("0"));
    EXPECT_FALSE(exactTestAddsMatches({10, 20}, 30, 0, tens));  // whole in a unit of 10
}

struct ExactMatchCase {
    const char* name;
    std::vector<const char*> entries;
    const char* target;
    const char* variance;
    std::uint64_t mask;
    bool matches;
};
void PrintTo(const ExactMatchCase& row, std::ostream* os) { *os << row.name; }

class ExactMatchTest : public ::testing::TestWithParam<ExactMatchCase> {};

TEST_P(ExactMatchTest, ComparesTheExactTotal) {
    setDecimalSeparator(".");
    const ExactMatchCase& row = GetParam();
    std::vector<ExactDecimal> entries;
    for (const char* text : row.entries) entries.push_back(exactOf(text));
    const ExactTest test(toCommonUnit(entries, exactOf(row.target), exactOf(row.variance)));
    EXPECT_EQ(test.matches(row.mask), row.matches);
}

INSTANTIATE_TEST_SUITE_P(
    HeaderExamplesAndEdges, ExactMatchTest,
    ::testing::Values(
        ExactMatchCase{"CentsAddUp", {"10.10", "20.20"}, "30.30", "0", 0b11, true},
        ExactMatchCase{"VarianceOfExactlyTheDifference", {"10.00", "10.05"}, "20", "0.05", 0b11, true},
        ExactMatchCase{"JustOutsideTheVariance", {"10.00", "10.051"}, "20", "0.05", 0b11, false},
        ExactMatchCase{"NegativeVarianceNeedsTheExactTotal", {"10.00", "10.05"}, "20", "-1", 0b11, false},
        ExactMatchCase{"NegativeVarianceExactTotal", {"10.10", "20.20"}, "30.30", "-1", 0b11, true},
        ExactMatchCase{"BelowTheTarget", {"10.00", "9.95"}, "20", "0.05", 0b11, true},
        ExactMatchCase{"OneEntryOfTwo", {"1337.30", "618.24", "1200.00"}, "1955.54", "0", 0b011, true},
        ExactMatchCase{"NotThatOne", {"1337.30", "618.24", "1200.00"}, "1955.54", "0", 0b101, false},
        ExactMatchCase{"HugeExponentsCancel", {"1E400", "-1E400", "1E-400"}, "1E-400", "0", 0b111, true},
        ExactMatchCase{"HugeExponentsMissByATiny", {"1E400", "-1E400", "1E-400"}, "2E-400", "0", 0b111, false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace quorvane::engine
