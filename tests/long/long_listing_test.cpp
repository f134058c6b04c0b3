// The walk past 40 amounts against the brute force, on lists small enough to
// try every combination (the walk does not care how long a list is), and
// its refusal of totals it cannot hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "engine/long/long_listing.h"
#include "tests/long/long_problem.h"
#include "tests/support/row_name.h"

namespace quorvane::engine {
namespace {

using testing::LongCase;
using testing::bruteMatches;
using testing::problemOf;
using testing::shown;

std::vector<Entries> everyMatch(const Problem& problem) {
    LongListing listing(problem);
    std::vector<Entries> all;
    while (auto match = listing.next()) all.push_back(*match);
    return all;
}

class Issue19_LongListing : public ::testing::TestWithParam<LongCase> {};

TEST_P(Issue19_LongListing, ListsWhatTheBruteForceListsInItsOrder) {
    const Problem problem = problemOf(GetParam());
    const std::vector<Entries> expected = bruteMatches(problem);
    EXPECT_EQ(shown(everyMatch(problem)), shown(expected));
}

const LongCase kCases[] = {
    {"ThirtyAmongTen_Twenty_Thirty", {"10", "20", "30"}, "30"},
    {"CentsThatMissIn48Bits", {"10.10", "20.20", "30.30", "5.05", "25.25"}, "30.30"},
    {"NegativeAmounts", {"-5", "5", "10", "-10", "15", "-2.50", "2.5"}, "10"},
    {"CreditNotesAgainstZero", {"5", "-5", "3", "-3", "0.01"}, "0"},
    {"Duplicates", {"1", "1", "1", "1", "1", "1", "1", "1"}, "3"},
    {"UnreachableSum", {"2", "4", "6", "8", "10"}, "5"},
    {"SumOfAllAmounts", {"1", "2", "3", "4", "5", "6.75"}, "21.75"},
    {"ZeroWidthVariance", {"10.00", "10.05", "9.95", "0.05"}, "20", "0"},
    {"VarianceOfExactlyTheDifference", {"10.00", "10.05", "9.95", "0.05"}, "20", "0.05"},
    {"NegativeVarianceExactTotalsOnly", {"10.00", "10.05", "9.95", "0.05"}, "20", "-1"},
    {"VarianceWiderThanTheRange", {"1", "-2", "3", "-4", "5"}, "0", "1000"},
    {"TinyAndLargeDecimals", {"0.001", "1000", "999.999", "0.5", "1E3"}, "1000.001"},
    {"ItemsTwoToThree", {"1", "2", "3", "4", "5", "6"}, "7", "1", 2, 3},
    {"ItemsExactlyOne", {"7", "3", "4", "7"}, "7", "0", 1, 1},
    {"ItemsAtLeastFour", {"1", "2", "3", "4", "5", "6"}, "12", "3", 4, 100},
    {"ItemsNegativesMixed", {"-1", "2", "-3", "4", "-5", "6", "1"}, "1", "0", 2, 4},
    {"EvenCentsOddSum", {"0.02", "0.04", "0.06", "1.00", "0.10"}, "1.03"},
    {"CommonDivisorThreeWithVariance", {"0.03", "0.06", "-0.09", "0.3", "0.12"}, "0.27", "0.02"},
    {"CommonDivisorNegativeWindow", {"-0.03", "0.06", "-0.09", "0.3"}, "-0.05", "0.02"},
};
INSTANTIATE_TEST_SUITE_P(Cases, Issue19_LongListing, ::testing::ValuesIn(kCases),
                         quorvane::testsupport::rowName<LongCase>);

// Random lists of 1 to 14 amounts with up to three decimals, both signs,
// targets near a random subset's total.
std::vector<LongCase> randomCases() {
    std::vector<LongCase> cases;
    std::mt19937_64 random(19);
    for (int round = 0; round < 120; ++round) {
        LongCase c;
        c.name = "Random" + std::to_string(round);
        const int n = 1 + static_cast<int>(random() % 14);
        const bool negatives = round % 3 == 0;
        const int scale = round % 4 == 0 ? 1000 : 100;
        std::int64_t subsetTotal = 0;
        for (int i = 0; i < n; ++i) {
            std::int64_t units = 1 + static_cast<std::int64_t>(random() % (round % 5 == 0 ? 20 : 100000));
            if (negatives && random() % 2 == 0) units = -units;
            if (random() % 2 == 0) subsetTotal += units;
            char text[64];
            std::snprintf(text, sizeof text, "%s%lld.%0*lld", units < 0 ? "-" : "",
                          static_cast<long long>(std::abs(units) / scale), scale == 1000 ? 3 : 2,
                          static_cast<long long>(std::abs(units) % scale));
            c.amounts.emplace_back(text);
        }
        const std::int64_t target = subsetTotal + static_cast<std::int64_t>(random() % 3) - 1;
        char text[64];
        std::snprintf(text, sizeof text, "%s%lld.%0*lld", target < 0 ? "-" : "",
                      static_cast<long long>(std::abs(target) / scale), scale == 1000 ? 3 : 2,
                      static_cast<long long>(std::abs(target) % scale));
        c.target = text;
        c.variance = round % 7 == 0 ? "0.02" : round % 11 == 0 ? "-1" : "0";
        if (round % 6 == 5) {
            c.least = 2;
            c.most = 1 + n / 2;
        }
        cases.push_back(c);
    }
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Random, Issue19_LongListing, ::testing::ValuesIn(randomCases()),
                         quorvane::testsupport::rowName<LongCase>);

// Many amounts: the order of the first matches over 200 ones, target 2:
// the combination of the two highest entries first, then 197 and 199, ...
TEST(Issue19_LongListingOrder, TwoHundredOnesTargetTwoBeginWithTheHighestEntries) {
    LongCase c{"ones", std::vector<std::string>(200, "1"), "2"};
    LongListing listing(problemOf(c));
    std::vector<Entries> first;
    for (int i = 0; i < 4; ++i) first.push_back(*listing.next());
    EXPECT_EQ(shown(first), "{198,199} {197,199} {196,199} {195,199} ");
    int rest = 4;
    while (listing.next()) ++rest;
    EXPECT_EQ(rest, 200 * 199 / 2);
}

struct Refusal {
    std::string name;
    LongCase problem;
    std::string message;
};

class Issue19_LongRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(Issue19_LongRefusal, RefusesBeforeSearchingNamingTheSpanAndTheLimit) {
    try {
        LongListing listing(problemOf(GetParam().problem));
        FAIL() << "no refusal";
    } catch (const SpanRefusal& refusal) {
        EXPECT_EQ(std::string(refusal.what()), GetParam().message);
    }
}

LongCase wideCase() {
    // 42 amounts of 10^8 with one of 0.001: the unit is 0.001 and the
    // windows around a target of 2 * 10^9 are 2 * 10^12 units wide.
    LongCase c{"wide", std::vector<std::string>(42, "100000000"), "2000000000"};
    c.amounts.back() = "0.001";
    return c;
}

LongCase hugeCase() {
    LongCase c{"huge", std::vector<std::string>(41, "1.25"), "3"};
    c.amounts[7] = "1E30";
    return c;
}

const Refusal kRefusals[] = {
    {"ManyDecimalsAndLargeAmounts", wideCase(),
     "the totals to be searched span 2.0E12 units of 0.001; at most 2.3E8 can be searched over 42 amounts"},
    {"AValueBeyondTheSixtyFourBitPath", hugeCase(),
     "the amounts span 1.0E32 units of 0.01; at most 4.6E18 can be searched"},
};
INSTANTIATE_TEST_SUITE_P(Cases, Issue19_LongRefusal, ::testing::ValuesIn(kRefusals),
                         quorvane::testsupport::rowName<Refusal>);

TEST(Issue19_LongTerms, TheCommonDivisorExamples) {
    const auto reduced = [](std::vector<std::int64_t> amounts, std::int64_t low, std::int64_t high) {
        LongTerms terms;
        terms.amounts = std::move(amounts);
        terms.low = low;
        terms.high = high;
        const LongTerms r = reducedByCommonDivisor(terms);
        std::string text;
        for (std::int64_t a : r.amounts) text += std::to_string(a) + " ";
        return text + "[" + std::to_string(r.low) + ", " + std::to_string(r.high) + "]";
    };
    EXPECT_EQ(reduced({2, 4, 6}, 6, 6), "1 2 3 [3, 3]");
    EXPECT_EQ(reduced({2, 4, 6}, 5, 5), "1 2 3 [3, 2]");
    EXPECT_EQ(reduced({-3, 9}, -4, 4), "-1 3 [-1, 1]");
    EXPECT_EQ(reduced({5, 7}, -4, 4), "5 7 [-4, 4]");
}

TEST(Issue19_LongTexts, UnitsAndSpansAsTheRefusalShowsThem) {
    EXPECT_EQ(unitText(-2), "0.01");
    EXPECT_EQ(unitText(0), "1");
    EXPECT_EQ(unitText(3), "1000");
    EXPECT_EQ(unitText(-40), "1E-40");
    EXPECT_EQ(spanText(BigInt(999999)), "999999");
    EXPECT_EQ(spanText(BigInt(4249999999999LL)), "4.2E12");
    EXPECT_EQ(spanText(BigInt(4250000000000LL)), "4.3E12");
    EXPECT_EQ(spanText(BigInt(9960000)), "1.0E7");
}

TEST(Issue31_LongTexts, ANeedAndItsLimitNeverReadAlike) {
    using Texts = std::pair<std::string, std::string>;
    EXPECT_EQ(spanTextsApart(BigInt(4200000000000LL), BigInt(2000000000)), (Texts{"4.2E12", "2.0E9"}));
    EXPECT_EQ(spanTextsApart(BigInt(2040000000), BigInt(2000000000)), (Texts{"2040000000", "2000000000"}));
    EXPECT_EQ(spanTextsApart(BigInt(1960000000), BigInt(2000000000)), (Texts{"1960000000", "2000000000"}));
    EXPECT_EQ(spanTextsApart(BigInt(2000000000), BigInt(2000000000)), (Texts{"2.0E9", "2.0E9"}));
    EXPECT_EQ(spanTextsApart(BigInt(5), BigInt(7)), (Texts{"5", "7"}));
}

TEST(Issue19_LongOrder, RunsBeforeComparesTheHighestDifferingEntry) {
    EXPECT_FALSE(runsBefore({0, 2}, {1, 2}));
    EXPECT_TRUE(runsBefore({1, 2}, {0, 2}));
    EXPECT_TRUE(runsBefore({2}, {0, 1}));
    EXPECT_TRUE(runsBefore({0, 2}, {2}));
    EXPECT_FALSE(runsBefore({2}, {2}));
}

}  // namespace
}  // namespace quorvane::engine

namespace quorvane::engine {
namespace {

// With a budget too small for every row, only checkpoints are kept and the
// blocks between them recomputed: the same matches in the same order.
TEST(Issue19_LongCheckpoints, FewRowsKeptListTheSameMatches) {
    LongCase c{"checkpoints", {}, "123.45", "0.02"};
    std::mt19937_64 random(1919);
    for (int i = 0; i < 120; ++i) {
        const auto cents = static_cast<long long>(100 + random() % 2000);
        c.amounts.push_back(std::to_string(cents / 100) + "." + std::to_string(cents % 100 / 10) +
                            std::to_string(cents % 10));
    }
    const Problem problem = problemOf(c);
    LongListing everyRow(problem);
    LongListing fewRows(problem, 48 * 1024);
    ASSERT_TRUE(everyRow.totals().keepsEveryRow());
    for (int i = 0; i < 3000; ++i) {
        const std::optional<Entries> expected = everyRow.next();
        ASSERT_EQ(fewRows.next(), expected) << "match " << i;
        if (!expected) break;
    }
    EXPECT_FALSE(fewRows.totals().keepsEveryRow());
    EXPECT_GT(fewRows.totals().rowsRecomputed(), 0u);
}

}  // namespace
}  // namespace quorvane::engine

namespace quorvane::engine {
namespace {

TEST(Issue19_PackedRow, TheHeadersExample) {
    std::vector<std::uint64_t> words(22, ~std::uint64_t{0});
    words.front() = 0x5;
    words.back() = 0x1;
    const PackedRow row = PackedRow::pack(words);
    EXPECT_EQ(row.lowestIn(1, 63), 2);
    EXPECT_EQ(row.highestIn(0, 1), 0);
    EXPECT_EQ(row.lowestIn(3, 63), std::nullopt);     // word 0 holds bits 0 and 2 only
    EXPECT_EQ(row.lowestIn(3, 127), 64);              // the full run begins at word 1
    EXPECT_EQ(row.highestIn(0, 22 * 64 - 1), 21 * 64);  // word 21 holds bit 0 only
    EXPECT_EQ(row.lowestIn(21 * 64 + 1, 22 * 64 - 1), std::nullopt);
    EXPECT_LT(row.bytes(), words.size() * sizeof(std::uint64_t));
    std::vector<std::uint64_t> back;
    row.unpack(back);
    EXPECT_EQ(back, words);
}

}  // namespace
}  // namespace quorvane::engine
