// The walk over small combinations against a brute force that tests every
// combination of the range in the run's order, and the choice of method.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "engine/split/count.h"
#include "engine/split/enumerate.h"
#include "engine/common/exact.h"
#include "engine/split/listing.h"
#include "engine/common/problem.h"
#include "tests/engine/problem_of_texts.h"
#include "tests/support/row_name.h"

namespace quorvane::engine {
namespace {

// Every combination from 2^n - 1 down to 1 whose count is in the range,
// tested as the run tests it: the exact total where the exact test is on,
// else the 48-bit sum in list order.
std::vector<std::int64_t> bruteForce(const Problem& problem) {
    std::vector<std::int64_t> matches;
    const Real48 target = Real48::fromWide(problem.target);
    const Real48 variance = Real48::fromWide(problem.variance);
    std::optional<ExactTest> exact;
    if (problem.exact) exact.emplace(*problem.exact);
    for (std::int64_t k = (std::int64_t{1} << problem.size()) - 1; k >= 1; --k) {
        if (!problem.items.holds(std::popcount(static_cast<std::uint64_t>(k)))) continue;
        Real48 sum;
        for (int i = 0; i < problem.size(); ++i) {
            if ((k >> i) & 1) sum = sum + Real48::fromWide(problem.entries[static_cast<std::size_t>(i)]);
        }
        const bool binary = problem.binaryTest && (sum == target || abs(sum - target) <= variance);
        if (exact ? exact->matches(static_cast<std::uint64_t>(k)) : binary) matches.push_back(k);
    }
    return matches;
}

// The walk's matches; with a budget, checked to resume where it stood: every
// checkpoint at or below the one before and above every later match.
std::vector<std::int64_t> walked(const Problem& problem, std::uint64_t budget = UINT64_MAX) {
    SmallCombinations walk(problem);
    std::vector<std::int64_t> matches;
    std::int64_t lastCheckpoint = INT64_MAX;
    for (EnumerationStep step = walk.next(budget); step.kind != EnumerationStep::Kind::End; step = walk.next(budget)) {
        if (step.kind == EnumerationStep::Kind::Match) {
            EXPECT_LT(step.k, lastCheckpoint);
            matches.push_back(step.k);
            lastCheckpoint = step.k;
        } else {
            EXPECT_LE(step.k, lastCheckpoint);
            lastCheckpoint = step.k;
        }
    }
    EXPECT_EQ(walk.next(budget).kind, EnumerationStep::Kind::End);  // and End again
    return matches;
}

struct WalkCase {
    const char* name;
    std::vector<std::string> texts;
    std::string target, variance;
    EntryRange items;
    bool exact;
    std::vector<std::int64_t> matches;
};

class HeaderExamples : public testing::TestWithParam<WalkCase> {};

TEST_P(HeaderExamples, MatchesInTheRunsOrder) {
    const WalkCase& c = GetParam();
    const Problem problem = problemOfTexts(c.texts, c.target, c.variance, c.items, c.exact);
    EXPECT_EQ(walked(problem), c.matches);
    EXPECT_EQ(bruteForce(problem), c.matches);
}

INSTANTIATE_TEST_SUITE_P(
    Walk, HeaderExamples,
    testing::Values(WalkCase{"OneOrTwoEntries", {"10", "20", "30"}, "30", "0", {1, 2}, false, {4, 3}},
                    WalkCase{"TwoEntries", {"10", "20", "30"}, "30", "0", {2, 2}, false, {3}},
                    WalkCase{"CentsExact", {"10.10", "20.20"}, "30.30", "0", {1, 2}, true, {3}},
                    WalkCase{"CentsIn48BitsOnly", {"10.10", "20.20"}, "30.30", "0", {1, 2}, false, {}},
                    WalkCase{"VarianceOnTheEdge", {"10.00", "10.05"}, "20", "0.05", {1, 2}, false, {}},
                    WalkCase{"VarianceOnTheEdgeExact", {"10.00", "10.05"}, "20", "0.05", {1, 2}, true, {3}},
                    WalkCase{"NegativeVarianceOnlyExactTotals", {"10", "20", "30", "29.99"}, "30", "-1", {1, 3}, false,
                             {4, 3}},
                    WalkCase{"NoEntries", {}, "0", "0", {1, 5}, false, {}},
                    WalkCase{"EmptyRange", {"1", "2", "3"}, "3", "0", {3, 2}, false, {}},
                    WalkCase{"TinyAmountsBesideLargeOnes", {"2.95E-39", "1", "1E30", "-1E30"}, "3E-39", "0", {1, 2},
                             false, {1}}),
    quorvane::testsupport::rowName<WalkCase>);

TEST(CountSmallCombinations, HeaderExample) {
    EXPECT_EQ(countSmallCombinations(problemOfTexts({"1", "1", "1", "1", "1", "1"}, "3", "0", {3, 3})), 20);
}

// Random lists of up to 14 entries: cents, whole numbers, signs, repeated
// values, variances (negative too), every range, both tests; each walked
// whole and in small budgets.
TEST(SmallCombinations, AgreesWithTheBruteForceOnRandomLists) {
    std::mt19937 random(25);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int withMatches = 0;
    for (int run = 0; run < 400; ++run) {
        const int n = pick(1, 14);
        std::vector<std::string> texts;
        const int kind = pick(0, 3);
        for (int i = 0; i < n; ++i) {
            const int cents = kind == 0 ? pick(1, 40) * 100 : kind == 1 ? pick(1, 99999) : pick(-5000, 5000);
            const int value = kind == 3 ? (pick(0, 2) == 0 ? 1010 : 2020) : cents;
            texts.push_back(centsText(value));
        }
        // Mostly a total some combination has, so that there are matches to find.
        long target = 0;
        for (int i = 0; i < n; ++i) {
            if (pick(0, 2) == 0) {
                const std::string& t = texts[static_cast<std::size_t>(i)];
                target += std::lround(std::stod(t) * 100);
            }
        }
        if (pick(0, 4) == 0) target += 1;
        const std::string targetText = centsText(target);
        const char* variances[] = {"0", "0", "0.01", "0.5", "-1", "25"};
        const int least = pick(1, 4);
        const EntryRange items{least, least + pick(0, 4)};
        const Problem problem = problemOfTexts(texts, targetText, variances[pick(0, 5)], items, pick(0, 1) == 1);
        const std::vector<std::int64_t> expected = bruteForce(problem);
        withMatches += !expected.empty();
        ASSERT_EQ(walked(problem), expected) << "run " << run;
        ASSERT_EQ(walked(problem, static_cast<std::uint64_t>(pick(1, 7))), expected) << "run " << run << " in steps";
        ASSERT_EQ(countSmallCombinations(problem), static_cast<std::int64_t>(expected.size()));
    }
    EXPECT_GT(withMatches, 100);  // many lists have matches, many have none (163 of 400 with seed 25)
}

TEST(EnumerationCost, HeaderExamples) {
    Problem forty;
    forty.entries.assign(40, 1);
    forty.items = {2, 5};
    EXPECT_NEAR(enumerationCost(forty), 102091 * (std::log2(41.0) + 1), 1e-6);
    EXPECT_EQ(splitCost(forty), 13631488);
    EXPECT_TRUE(enumerationPays(forty));

    Problem twenty;
    twenty.entries.assign(20, 1);
    twenty.items = {2, 5};
    EXPECT_NEAR(enumerationCost(twenty), 6196 * (std::log2(21.0) + 1), 1e-6);
    EXPECT_EQ(splitCost(twenty), 8192);
    EXPECT_FALSE(enumerationPays(twenty));

    forty.items = {1, 40};
    EXPECT_FALSE(enumerationPays(forty));
}

TEST(EnumerationFits, NotWhereAnOverflowIsPossible) {
    Problem problem;
    problem.entries.assign(8, 1e37L);
    EXPECT_TRUE(enumerationFits(problem));  // 8E37 < 2^126 (about 8.5E37)
    problem.entries.push_back(1e37L);
    EXPECT_FALSE(enumerationFits(problem));
    EXPECT_FALSE(enumerationFits(Problem{}));  // no entries
}

// Where the walk pays (40 entries, 2 to 4 of them), the listing and the count
// take it: the matches in the run's order, checkpoints only inside the
// search (at most 2^40 - 1) and never below a match still to come.
TEST(Issue25_SmallRanges, ListingAndCountTakeTheWalk) {
    constexpr int n = 40;
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i) texts.push_back(centsText(1000 + 37 * i % 101 * 10));
    for (const bool exact : {false, true}) {
        const Problem problem = problemOfTexts(texts, "40.40", "0.5", {2, 4}, exact);
        ASSERT_TRUE(enumerationPays(problem));
        // Every combination of 2 to 4 of the 40, descending, tested one by one.
        std::vector<std::int64_t> combinations;
        for (int a = 0; a < n; ++a) {
            for (int b = a + 1; b < n; ++b) {
                const std::int64_t two = (std::int64_t{1} << a) | (std::int64_t{1} << b);
                combinations.push_back(two);
                for (int c = b + 1; c < n; ++c) {
                    combinations.push_back(two | (std::int64_t{1} << c));
                    for (int d = c + 1; d < n; ++d) combinations.push_back(two | (std::int64_t{1} << c) | (std::int64_t{1} << d));
                }
            }
        }
        std::sort(combinations.begin(), combinations.end(), std::greater<>());
        std::vector<std::int64_t> expected;
        for (const std::int64_t k : combinations) {
            if (CombinationMatches(problem, static_cast<std::uint64_t>(k))) expected.push_back(k);
        }
        Listing listing(problem);
        std::vector<std::int64_t> listed;
        for (Listing::Step step = listing.next(); step.kind != Listing::Step::Kind::End; step = listing.next()) {
            ASSERT_NE(step.kind, Listing::Step::Kind::Overflow);
            if (step.kind == Listing::Step::Kind::Match) {
                listed.push_back(step.k);
                continue;
            }
            EXPECT_LE(step.k, (std::int64_t{1} << n) - 1);
            EXPECT_TRUE(listed.empty() || step.k < listed.back());
        }
        EXPECT_EQ(listed, expected);
        EXPECT_GT(expected.size(), 10U);
        EXPECT_EQ(CountMatches(problem), static_cast<std::int64_t>(expected.size()));
    }
}

}  // namespace
}  // namespace quorvane::engine
