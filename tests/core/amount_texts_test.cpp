// The kept texts of the match report: always formatAmount's text, whatever was
// kept before, and formatted anew when the decimal separator changes.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "amount/real48.h"
#include "amount/text.h"
#include "core/amount_texts.h"
#include "tests/support/row_name.h"

namespace quorvane {
namespace {

struct TextCase {
    std::string name;
    std::string amount;
    std::string text;
};

class KeptTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(KeptTexts, Issue12_FormatOnceThenKeep) {
    const TextCase& c = GetParam();
    AmountTexts texts;
    texts.followSeparator();
    EXPECT_EQ(texts.of(parseAmount(c.amount)), c.text);
    EXPECT_EQ(texts.of(parseAmount(c.amount)), c.text);
}

INSTANTIATE_TEST_SUITE_P(HeaderExamples, KeptTexts,
                         ::testing::Values(TextCase{"Ten", "10", "10.00"}, TextCase{"Zero", "0.00", "0.00"},
                                           TextCase{"TieRoundsHalfUp", "0.125", "0.13"},
                                           TextCase{"StoredBelowTheTie", "2.675", "2.67"},
                                           TextCase{"NegativeZeroText", "-0.004", "-0.00"},
                                           TextCase{"GeneralFormat", "12500000000", "1.25E10"}),
                         quorvane::testsupport::rowName<TextCase>);

TEST(KeptTexts, Issue12_SeparatorChangeFormatsAnew) {
    AmountTexts texts;
    texts.followSeparator();
    EXPECT_EQ(texts.of(parseAmount("12.5")), "12.50");
    setDecimalSeparator(",");
    texts.followSeparator();
    EXPECT_EQ(texts.of(parseAmount("12,5")), "12,50");
    setDecimalSeparator(".");
    texts.followSeparator();
    EXPECT_EQ(texts.of(parseAmount("12.5")), "12.50");
}

// Far more values than places: every text is still the value's own, whether
// kept, replaced or formatted again.
TEST(KeptTexts, Issue12_ReplacedPlacesNeverGiveAnotherValuesText) {
    AmountTexts texts;
    texts.followSeparator();
    std::mt19937 gen(12);
    for (int i = 0; i < 200000; ++i) {
        const std::int64_t cents = static_cast<std::int64_t>(gen() % 5000) - 2500;
        const Real48 value = Real48::fromWide(static_cast<Wide>(cents) / 100);
        ASSERT_EQ(texts.of(value), formatAmount(value)) << cents;
    }
}

}  // namespace
}  // namespace quorvane
