// --clean: exported money forms to the plain form, and what it refuses.
#include "cli/amount_cleaner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quorvane::cli::cleanAmount;

struct CleanCase {
    const char* name;
    const char* separator;
    std::string text;
    std::string plain;    // empty: refused
    std::string problem;  // the reason, when refused
};

void PrintTo(const CleanCase& c, std::ostream* os) { *os << c.name; }

class Issue11_Clean : public ::testing::TestWithParam<CleanCase> {};

TEST_P(Issue11_Clean, GivesThePlainFormOrTheReason) {
    const CleanCase& c = GetParam();
    auto cleaned = cleanAmount(c.text, c.separator);
    EXPECT_EQ(cleaned.text, c.plain);
    EXPECT_EQ(cleaned.problem, c.problem);
}

const char* const kThrees = "the thousands separators do not group the digits in threes";

INSTANTIATE_TEST_SUITE_P(Rows, Issue11_Clean, ::testing::Values(
    CleanCase{"DollarsWithThousands", ".", "$1,608.49", "1608.49", ""},
    CleanCase{"CodeAfterWithSpaces", ".", " 1 608.49 EUR ", "1608.49", ""},
    CleanCase{"NoBreakSpaceThousands", ".", "1\xC2\xA0" "608.49\xC2\xA0", "1608.49", ""},
    CleanCase{"Parentheses", ".", "(123.45)", "-123.45", ""},
    CleanCase{"ParenthesesAroundCurrency", ".", "($1,000)", "-1000", ""},
    CleanCase{"TrailingMinus", ".", "123.45-", "-123.45", ""},
    CleanCase{"MinusBeforeCurrency", ".", "-$5", "-5", ""},
    CleanCase{"MinusAfterCurrency", ".", "$-5", "-5", ""},
    CleanCase{"PlusSign", ".", "+7.50", "7.50", ""},
    CleanCase{"Apostrophes", ".", "USD 1'000'000", "1000000", ""},
    CleanCase{"PoundSign", ".", "£12.00", "12.00", ""},
    CleanCase{"AlreadyPlain", ".", "1608.49", "1608.49", ""},
    CleanCase{"LeadingPoint", ".", ".5", ".5", ""},
    CleanCase{"GermanEuro", ",", "1.608,49 €", "1608,49", ""},
    CleanCase{"GermanSpaces", ",", "1 608,49", "1608,49", ""},
    CleanCase{"GermanNegativeCode", ",", "-1.000.000,00 EUR", "-1000000,00", ""},
    CleanCase{"GroupOfTwo", ".", "1,60", "", kThrees},
    CleanCase{"GroupOfFour", ".", "1,6089", "", kThrees},
    CleanCase{"FirstGroupTooLong", ".", "1608,490", "", kThrees},
    CleanCase{"MixedSeparators", ".", "1,000'000", "", "two kinds of thousands separators"},
    CleanCase{"CommaAfterThePoint", ".", "1.608,49", "", "\",\" after the decimal separator"},
    CleanCase{"PointAfterTheComma", ",", "1,608.49", "", "\".\" after the decimal separator"},
    CleanCase{"ParenthesesAndMinus", ".", "(-5)", "", "two signs"},
    CleanCase{"TwoMinus", ".", "--5", "", "two signs"},
    CleanCase{"Letters", ".", "12abc", "", "not a number"},
    CleanCase{"CurrencyAlone", ".", "$", "", "not a number"},
    CleanCase{"Empty", ".", "", "", "not a number"},
    CleanCase{"Exponent", ".", "1e3", "", "not a number"}),
    [](const auto& row) { return std::string(row.param.name); });

// Statements' and typeset texts' forms.
INSTANTIATE_TEST_SUITE_P(Issue23_Rows, Issue11_Clean, ::testing::Values(
    CleanCase{"UsDollars", ".", "US$1,200.00", "1200.00", ""},
    CleanCase{"UsDollarsAfter", ".", "5.25 US$", "5.25", ""},
    CleanCase{"HongKongDollarsNegative", ".", "-HK$30", "-30", ""},
    CleanCase{"UnicodeMinus", ".", "\xE2\x88\x92" "5.25", "-5.25", ""},
    CleanCase{"UnicodeMinusAfter", ",", "1.608,49\xE2\x88\x92", "-1608,49", ""},
    CleanCase{"Debit", ".", "12.50 DR", "-12.50", ""},
    CleanCase{"CreditWithoutSpace", ".", "12.50CR", "12.50", ""},
    CleanCase{"DebitInSmallLetters", ".", "$1,000.00 dr", "-1000.00", ""},
    CleanCase{"DebitAfterACode", ".", "100.00 EUR Dr", "-100.00", ""},
    CleanCase{"MinusAndDebit", ".", "-12.50 DR", "", "two signs"},
    CleanCase{"UnicodeMinusAndMinus", ".", "\xE2\x88\x92-5", "", "two signs"},
    CleanCase{"WordEndingInCr", ".", "5 xcr", "", "not a number"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
