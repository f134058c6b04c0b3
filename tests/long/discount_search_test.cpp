// The search with a cash discount against an independent brute force over
// every combination and every reading of it, on small lists: what matches,
// in which order, how many; the rounding of one discounted amount; the
// refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/long/discount_search.h"
#include "tests/support/row_name.h"

namespace quorvane::engine {
namespace {

// ---- The brute force, in whole cents and hundredths of a percent -------

// "-12.5" -> -1250, "3" -> 300 (texts of at most two decimals).
std::int64_t centsOf(const std::string& text) {
    const bool negative = text.front() == '-';
    const std::string digits = negative ? text.substr(1) : text;
    const std::size_t dot = digits.find('.');
    std::string whole = digits.substr(0, dot), part = dot == std::string::npos ? "" : digits.substr(dot + 1);
    part.resize(2, '0');
    const std::int64_t cents = std::stoll(whole.empty() ? "0" : whole) * 100 + std::stoll(part);
    return negative ? -cents : cents;
}

// Half away from zero: |c| (10000 - p) / 10000 to the nearest cent.
std::int64_t bruteDiscounted(std::int64_t cents, std::int64_t hundredths) {
    const std::int64_t scaled = std::llabs(cents) * (10000 - hundredths);
    const std::int64_t rounded = (scaled + 5000) / 10000;
    return cents < 0 ? -rounded : rounded;
}

struct DiscountCase {
    std::string name;
    std::vector<std::string> amounts;
    std::string sum;
    std::string variance;
    std::string percent;
    std::vector<std::string> readings;  // "K=3 D=1": combination, discounted set
};

std::string shown(std::uint64_t k, std::uint64_t d) { return "K=" + std::to_string(k) + " D=" + std::to_string(d); }

// Every combination from the highest number down; of each, the reading
// without discount, then the discounted sets ascending (an amount whose
// discounted value is its own has no discounted reading).
std::vector<std::string> bruteReadings(const DiscountCase& c) {
    std::vector<std::int64_t> full, cut;
    const std::int64_t hundredths = centsOf(c.percent);
    for (const std::string& text : c.amounts) {
        full.push_back(centsOf(text));
        cut.push_back(bruteDiscounted(full.back(), hundredths));
    }
    const std::int64_t target = centsOf(c.sum), variance = centsOf(c.variance);
    const std::uint64_t n = full.size();
    std::vector<std::string> found;
    for (std::uint64_t k = (std::uint64_t{1} << n) - 1; k >= 1; --k) {
        for (std::uint64_t d = 0; d <= k; ++d) {
            if ((d & ~k) != 0) continue;
            std::int64_t total = 0;
            bool redundant = false;
            for (std::uint64_t i = 0; i < n; ++i) {
                if (((k >> i) & 1) == 0) continue;
                const bool discounted = ((d >> i) & 1) != 0;
                if (discounted && cut[i] == full[i]) redundant = true;
                total += discounted ? cut[i] : full[i];
            }
            if (!redundant && std::llabs(total - target) <= variance) found.push_back(shown(k, d));
        }
    }
    return found;
}

ExactDecimal exactOf(const std::string& text) { return *exactDecimalOf(text); }

DiscountTerms termsOf(const DiscountCase& c) {
    std::vector<ExactDecimal> amounts;
    for (const std::string& text : c.amounts) amounts.push_back(exactOf(text));
    return discountTermsOf(amounts, exactOf(c.sum), exactOf(c.variance), *discountPercentOf(c.percent));
}

std::vector<std::string> searched(const DiscountTerms& terms) {
    std::vector<std::string> found;
    walkDiscountReadings(terms, [&](const Reading& reading) {
        std::uint64_t k = 0, d = 0;
        for (int i : reading.entries) k |= std::uint64_t{1} << i;
        for (int i : reading.discounted) d |= std::uint64_t{1} << i;
        found.push_back(shown(k, d));
        return true;
    });
    return found;
}

class Issue33_Discount : public ::testing::TestWithParam<DiscountCase> {};

TEST_P(Issue33_Discount, ListsWhatTheBruteForceListsInItsOrder) {
    const DiscountCase& c = GetParam();
    EXPECT_EQ(bruteReadings(c), c.readings);
    EXPECT_EQ(searched(termsOf(c)), c.readings);
}

TEST_P(Issue33_Discount, CountsTheReadings) {
    const DiscountCase& c = GetParam();
    EXPECT_EQ(countDiscountReadings(termsOf(c)), c.readings.size());
}

const DiscountCase kCases[] = {
    // 1.225 rounds up to 1.23; 1.22 is not a reading of 1.25.
    {"TieAtHalfACentRoundsUp", {"1.25", "3"}, "1.23", "0", "2", {"K=1 D=1"}},
    {"TieMissesTheCentBelow", {"1.25", "3"}, "1.22", "0", "2", {}},
    // 1337.30 less 2% is 1310.554: 1310.55; either amount may be the discounted one.
    {"DiscountMakesAMatch", {"1337.30", "1337.30", "100"}, "2647.85", "0", "2", {"K=3 D=1", "K=3 D=2"}},
    {"DiscountMissesByACent", {"1337.30", "1337.30", "100"}, "2647.84", "0", "2", {}},
    {"FullReadingFirst", {"100", "98"}, "98", "0", "2", {"K=2 D=0", "K=1 D=1"}},
    // A credit note's discount is the invoice's mirror image: -1.25 less 2% is -1.23.
    {"CreditNoteDiscountedToo", {"-1.25", "2.50"}, "1.22", "0", "2", {"K=3 D=3"}},
    {"CreditNoteAlone", {"-1.25", "2.50"}, "1.27", "0", "2", {"K=3 D=1"}},
    // 0.245 rounds to 0.25: no discounted reading, so none is listed twice.
    {"DiscountThatRoundsAway", {"0.25", "0.25"}, "0.25", "0", "2", {"K=2 D=0", "K=1 D=0"}},
    // The combinations in the run's order: 10/5, 20/10, 30/15, 40/20 to 50.
    {"OrderOfCombinations", {"10", "20", "30", "40"}, "50", "0", "50",
     {"K=15 D=15", "K=12 D=8", "K=11 D=8", "K=10 D=2", "K=9 D=0", "K=7 D=2", "K=6 D=0"}},
    // Of one combination: no discount first, then the discounted sets ascending.
    {"OrderOfReadings", {"100", "100"}, "199", "1", "2", {"K=3 D=0", "K=3 D=1", "K=3 D=2"}},
    {"VarianceWidensEveryReading", {"100", "200"}, "295", "2.5", "2.5", {"K=3 D=1", "K=3 D=2", "K=3 D=3"}},
    {"HalfAPercent", {"1000", "10"}, "1004.95", "0", "0.5", {"K=3 D=3"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Issue33_Discount, ::testing::ValuesIn(kCases),
                         testsupport::rowName<DiscountCase>);

// Random small lists of cents, invoices and credit notes, against the brute force.
TEST(Issue33_DiscountSweep, RandomListsMatchTheBruteForce) {
    std::mt19937_64 random(33);
    std::uniform_int_distribution<int> count(1, 9), cents(-2000, 6000), pick(0, 3);
    const char* percents[] = {"2", "3", "2.5", "10"};
    for (int round = 0; round < 300; ++round) {
        DiscountCase c{"", {}, "", std::to_string(pick(random) == 0 ? 1 : 0), percents[pick(random)], {}};
        const int n = count(random);
        std::int64_t planted = 0;
        for (int i = 0; i < n; ++i) {
            const int value = cents(random);
            c.amounts.push_back(std::to_string(value / 100) + "." + std::to_string(std::abs(value % 100) / 10) +
                                std::to_string(std::abs(value % 10)));
            if (value < 0 && value > -100) c.amounts.back().insert(0, "-");
            if (pick(random) != 0) planted += bruteDiscounted(centsOf(c.amounts.back()), centsOf(c.percent));
        }
        const std::int64_t magnitude = std::llabs(planted);
        c.sum = std::string(planted < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." +
                std::to_string(magnitude % 100 / 10) + std::to_string(magnitude % 10);
        const std::vector<std::string> expected = bruteReadings(c);
        ASSERT_EQ(searched(termsOf(c)), expected) << "round " << round << " sum " << c.sum;
        ASSERT_EQ(countDiscountReadings(termsOf(c)), expected.size()) << "round " << round;
    }
}

struct RoundingRow {
    std::string name;
    std::string amount;
    std::string percent;
    std::string discounted;
};

class Issue33_DiscountRounding : public ::testing::TestWithParam<RoundingRow> {};

TEST_P(Issue33_DiscountRounding, RoundsHalfAwayFromZeroInTheAmountsUnit) {
    const RoundingRow& row = GetParam();
    const DiscountTerms terms = discountTermsOf({exactOf(row.amount)}, exactOf("0"), exactOf("0"),
                                                *discountPercentOf(row.percent));
    EXPECT_EQ(formatExactDecimal(decimalOfUnits(BigInt(terms.discounted.front()), terms.unitExponent), "."),
              row.discounted);
}

const RoundingRow kRounding[] = {
    {"Invoice", "1337.30", "2", "1310.55"},
    {"TieUp", "1.25", "2", "1.23"},
    {"CreditNoteTie", "-1.25", "2", "-1.23"},
    {"WholeAmountToTheCent", "7", "3", "6.79"},
    {"FinerAmountsKeepTheirUnit", "0.125", "2", "0.123"},
    {"PercentWithTrailingSign", "200", "2.5%", "195.00"},
    {"ExponentPercent", "200", "1e1", "180.00"},
};

INSTANTIATE_TEST_SUITE_P(Rows, Issue33_DiscountRounding, ::testing::ValuesIn(kRounding),
                         testsupport::rowName<RoundingRow>);

TEST(Issue33_DiscountPercent, TakesAboveZeroAndBelowAHundred) {
    EXPECT_TRUE(discountPercentOf("2"));
    EXPECT_TRUE(discountPercentOf("99.99"));
    EXPECT_TRUE(discountPercentOf("2%"));
    EXPECT_FALSE(discountPercentOf("0"));
    EXPECT_FALSE(discountPercentOf("100"));
    EXPECT_FALSE(discountPercentOf("1e2"));
    EXPECT_FALSE(discountPercentOf("-1"));
    EXPECT_FALSE(discountPercentOf("x"));
    EXPECT_FALSE(discountPercentOf(""));
}

TEST(Issue33_DiscountRefusal, NamesTheSpanAndTheLimit) {
    const DiscountCase c{"", {"1000000", "2000000"}, "1", "0", "2", {}};
    try {
        walkDiscountReadings(termsOf(c), [](const Reading&) { return true; }, 1 << 16);
        FAIL() << "no refusal";
    } catch (const SpanRefusal& refusal) {
        EXPECT_STREQ(refusal.what(),
                     "the totals to be searched with a discount span 3.0E8 units of 0.01; at most 174762 can be searched");
    }
}

TEST(Issue33_DiscountRefusal, CountsUpToFortyAmounts) {
    DiscountCase c{"", std::vector<std::string>(41, "1"), "1", "0", "2", {}};
    EXPECT_THROW(countDiscountReadings(termsOf(c)), SpanRefusal);
    c.amounts.resize(40);
    EXPECT_EQ(countDiscountReadings(termsOf(c)), 40u);  // each "1" alone, in full
}

}  // namespace
}  // namespace quorvane::engine
