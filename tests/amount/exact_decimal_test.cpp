// The exact decimal value of an amount's text, and its plain decimal form.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "amount/errors.h"
#include "amount/exact_decimal.h"
#include "amount/text.h"

namespace quorvane {
namespace {

struct ExactCase {
    const char* name;
    const char* text;
    std::optional<ExactDecimal> value;
};
void PrintTo(const ExactCase& row, std::ostream* os) { *os << row.name; }

ExactDecimal decimal(bool negative, const char* digits, std::int64_t exponent) {
    return ExactDecimal{negative, digits, exponent};
}

class ExactDecimalOfTest : public ::testing::TestWithParam<ExactCase> {
protected:
    void SetUp() override { setDecimalSeparator("."); }
};

TEST_P(ExactDecimalOfTest, ReadsTheTextsExactValue) {
    EXPECT_EQ(exactDecimalOf(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    HeaderExamplesAndEdges, ExactDecimalOfTest,
    ::testing::Values(
        ExactCase{"Cents", "10.10", decimal(false, "101", -1)},
        ExactCase{"SpacesSignTrailingZero", "  -12.50 ", decimal(true, "125", -1)},
        ExactCase{"Exponent", "1e3", decimal(false, "1", 3)},
        ExactCase{"FractionAndExponent", ".5E+1", decimal(false, "5", 0)},
        ExactCase{"ZeroWithDecimals", "0.000", ExactDecimal{}},
        ExactCase{"NegativeZeroHasNoSign", "-0", ExactDecimal{}},
        ExactCase{"LoneSeparator", ".", ExactDecimal{}},
        ExactCase{"EmptyExponent", "1e", decimal(false, "1", 0)},
        ExactCase{"LeadingZeros", "007.0100", decimal(false, "701", -2)},
        ExactCase{"LargestExponent", "1e499", decimal(false, "1", 499)},
        ExactCase{"TinyWithManyDigits", "123456789012345678901234567890e-499",
                  decimal(false, "12345678901234567890123456789", -498)},
        ExactCase{"Comma", "1,5", std::nullopt},
        ExactCase{"Empty", "", std::nullopt},
        ExactCase{"InnerSpace", "5 5", std::nullopt},
        ExactCase{"ExponentTooLarge", "1e500", std::nullopt},
        ExactCase{"Slash", "1/2", std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ExactDecimalOf, UsesTheDecimalSeparatorInForce) {
    setDecimalSeparator(",");
    EXPECT_EQ(exactDecimalOf("1,25"), decimal(false, "125", -2));
    EXPECT_EQ(exactDecimalOf("1.25"), std::nullopt);
    setDecimalSeparator(".");
}

TEST(ExactDecimalOrThrow, GivesTheValueOrTheConversionError) {
    EXPECT_EQ(exactDecimalOrThrow("10.10"), decimal(false, "101", -1));
    try {
        (void)exactDecimalOrThrow("1,5");
        FAIL() << "\"1,5\" is no number under \".\"";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'1,5' is not a valid floating point value");
    }
}

struct FormatCase {
    const char* name;
    ExactDecimal value;
    const char* text;
};
void PrintTo(const FormatCase& row, std::ostream* os) { *os << row.name; }

class FormatExactDecimalTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatExactDecimalTest, WritesEveryDecimalAtLeastTwo) {
    EXPECT_EQ(formatExactDecimal(GetParam().value, "."), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    HeaderExamples, FormatExactDecimalTest,
    ::testing::Values(FormatCase{"OneCent", decimal(false, "1", -2), "0.01"},
                      FormatCase{"MinusTen", decimal(true, "1", 1), "-10.00"},
                      FormatCase{"Zero", ExactDecimal{}, "0.00"},
                      FormatCase{"ATenthOfACent", decimal(false, "1", -3), "0.001"},
                      FormatCase{"TwelveFifty", decimal(false, "125", -1), "12.50"},
                      FormatCase{"ThirtyThousand", decimal(false, "3", 4), "30000.00"},
                      FormatCase{"NegativeSmall", decimal(true, "5", -7), "-0.0000005"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FormatExactDecimal, WritesTheSeparatorGiven) {
    EXPECT_EQ(formatExactDecimal(decimal(true, "123456", -3), ","), "-123,456");
}

}  // namespace
}  // namespace quorvane
