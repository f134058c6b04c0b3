// --clean: exported money forms to the plain form, and what it refuses.
#include "core/amount_cleaner.h"
#include "core/currency_codes.h"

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

namespace {

// Money beside its currency, and codes that are no money: only the codes of
// ISO 4217 are a currency, and any other letters make the text no amount.
INSTANTIATE_TEST_SUITE_P(Issue31_CodesAndMoney, Issue11_Clean, ::testing::Values(
    CleanCase{"CodeBeforeWithSpace", ".", "USD 12.00", "12.00", ""},
    CleanCase{"CodeAfterWithSpace", ".", "12.00 EUR", "12.00", ""},
    CleanCase{"CodeBeforeTouchingTheDigits", ".", "USD12.00", "12.00", ""},
    CleanCase{"CodeAfterTouchingTheDigits", ".", "12.00EUR", "12.00", ""},
    CleanCase{"CodeThenMinus", ".", "CHF -5.50", "-5.50", ""},
    CleanCase{"MinusThenCode", ".", "-JPY 1,000", "-1000", ""},
    CleanCase{"CodeAndDebit", ".", "GBP 7.25 DR", "-7.25", ""},
    CleanCase{"InvoiceNumber", ".", "INV-1001", "", "not a number"},
    CleanCase{"StockKeepingUnit", ".", "SKU-20.5", "", "not a number"},
    CleanCase{"MonthBefore", ".", "JAN-12", "", "not a number"},
    CleanCase{"MonthAfter", ".", "12-JAN", "", "not a number"},
    CleanCase{"Reference", ".", "REF1001", "", "not a number"},
    CleanCase{"ReferenceAfter", ".", "1001 REF", "", "not a number"},
    CleanCase{"CodeInsideAWord", ".", "USDX 12", "", "not a number"},
    CleanCase{"WordEndingInACode", ".", "12 XEUR", "", "not a number"},
    CleanCase{"CodeInSmallLetters", ".", "usd 12.00", "", "not a number"},
    CleanCase{"NoCurrencyCode", ".", "XXX 12.00", "", "not a number"},
    CleanCase{"TwoCodes", ".", "USD 12.00 EUR", "", "not a number"},
    CleanCase{"GermanCodeTouching", ",", "EUR1.608,49", "1608,49", ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Issue31_CurrencyCodes, AreTheStandardsActiveCodesOnly) {
    using quorvane::cli::isCurrencyCode;
    for (const char* code : {"USD", "EUR", "GBP", "JPY", "CHF", "AED", "ZWL", "XAU"}) EXPECT_TRUE(isCurrencyCode(code)) << code;
    for (const char* code : {"INV", "SKU", "JAN", "REF", "XXX", "XTS", "usd", "US", "USDX", ""}) {
        EXPECT_FALSE(isCurrencyCode(code)) << code;
    }
}

}  // namespace
