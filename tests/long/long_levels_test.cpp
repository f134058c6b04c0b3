// Rows kept in levels (a budget too small even for the checkpoints, passed
// in as the checkpoint test does): the same matches in the same order as
// with every row kept, and the refusal where not one row fits beside the
// working one and 2 log2(n + 2) more.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/long/long_count.h"
#include "engine/long/long_listing.h"
#include "tests/long/long_problem.h"
#include "tests/support/row_name.h"

namespace quorvane::engine {
namespace {

using testing::LongCase;
using testing::problemOf;

struct LevelsCase {
    std::string name;
    LongCase problem;
    std::size_t budget;
};

// n amounts of low..high cents (a negative low gives negative amounts).
LongCase centsList(int n, int low, int high, std::uint64_t seed, std::string target, std::string variance) {
    LongCase c{"list", {}, std::move(target), std::move(variance)};
    std::mt19937_64 random(seed);
    for (int i = 0; i < n; ++i) {
        const long long cents = low + static_cast<long long>(random() % static_cast<std::uint64_t>(high - low + 1));
        const long long magnitude = cents < 0 ? -cents : cents;
        std::string text = std::to_string(magnitude / 100) + "." + std::to_string(magnitude % 100 / 10) +
                           std::to_string(magnitude % 10);
        c.amounts.push_back(cents < 0 ? "-" + text : text);
    }
    return c;
}

LongCase withItems(LongCase c, int least, int most) {
    c.least = least;
    c.most = most;
    return c;
}

class Issue34_LongLevels : public ::testing::TestWithParam<LevelsCase> {};

TEST_P(Issue34_LongLevels, ListTheMatchesEveryRowLists) {
    const Problem problem = problemOf(GetParam().problem);
    LongListing everyRow(problem);
    LongListing levels(problem, GetParam().budget);
    ASSERT_TRUE(everyRow.totals().keepsEveryRow());
    ASSERT_TRUE(levels.totals().keepsLevels());
    int matches = 0;
    for (; matches < 3000; ++matches) {
        const std::optional<Entries> expected = everyRow.next();
        ASSERT_EQ(levels.next(), expected) << "match " << matches;
        if (!expected) break;
    }
    EXPECT_GT(matches, 0);
    EXPECT_GT(levels.totals().rowsRecomputed(), 0u);
}

const LevelsCase kLevels[] = {
    {"ExactCentsFewRowsOfRoom", centsList(120, 100, 2099, 3401, "123.45", "0"), 25 * 1024},
    {"CentsWithVarianceSomeRoom", centsList(120, 100, 2099, 3402, "123.45", "0.02"), 26 * 1024},
    {"LongListDeepLevels", centsList(400, 100, 999, 3403, "150.00", "0.05"), 38 * 1024},
    {"NegativeAmountsTwoWorkingRows", centsList(100, -500, 1500, 3404, "40.00", "0.01"), 23 * 1024},
    {"EntryCountsKept", withItems(centsList(90, 100, 1999, 3405, "60.00", "0.03"), 2, 6), 87 * 1024},
};
INSTANTIATE_TEST_SUITE_P(Cases, Issue34_LongLevels, ::testing::ValuesIn(kLevels),
                         quorvane::testsupport::rowName<LevelsCase>);

TEST(Issue34_LongLevels, RefusedWhereTooFewRowsFitBesideTheWorkingOne) {
    const Problem problem = problemOf(centsList(120, 100, 2099, 3401, "123.45", "0"));
    try {
        LongListing listing(problem, 2 * 1024);
        FAIL() << "no refusal";
    } catch (const SpanRefusal& refusal) {
        EXPECT_EQ(std::string(refusal.what()),
                  "the totals to be searched span 12346 units of 0.01; at most 576 can be searched over 120 amounts");
    }
}

}  // namespace
}  // namespace quorvane::engine

namespace quorvane::engine {
namespace {

struct PruneCase {
    std::string name;
    std::vector<std::int64_t> amounts;
    std::int64_t low;
    std::int64_t high;
    std::vector<std::int64_t> left;
    std::vector<int> kept;
};

class Issue34_WithoutImpossible : public ::testing::TestWithParam<PruneCase> {};

TEST_P(Issue34_WithoutImpossible, TheHeadersExamples) {
    LongTerms terms;
    terms.amounts = GetParam().amounts;
    terms.low = GetParam().low;
    terms.high = GetParam().high;
    terms.most = terms.size();
    std::vector<int> kept;
    const LongTerms left = withoutImpossible(terms, kept);
    EXPECT_EQ(left.amounts, GetParam().left);
    EXPECT_EQ(kept, GetParam().kept);
    EXPECT_EQ(left.most, left.size());
}

const PruneCase kPrunes[] = {
    {"AboveTheSum", {1, 2, 3, 50}, 5, 5, {1, 2, 3}, {0, 1, 2}},
    {"AboveTheWindowFirst", {100, 1, 2, 3}, 4, 5, {1, 2, 3}, {1, 2, 3}},
    {"NegativesKeepEveryEntry", {-10, 4, 7}, 1, 1, {-10, 4, 7}, {0, 1, 2}},
    {"WithTheSmallestOtherStillAbove", {60, 50, 1}, 51, 51, {50, 1}, {1, 2}},
};
INSTANTIATE_TEST_SUITE_P(Cases, Issue34_WithoutImpossible, ::testing::ValuesIn(kPrunes),
                         quorvane::testsupport::rowName<PruneCase>);

// Passing over what no match holds changes nothing the walk lists: an
// amount above the sum among even cents (it also breaks their common
// divisor), against the brute force's matches with their own indices.
TEST(Issue34_WithoutImpossible, TheMatchesKeepTheirIndicesAndOrder) {
    LongCase c{"above", {}, "1.50", "0.10"};
    for (int i = 0; i < 18; ++i) c.amounts.push_back("0." + std::to_string(10 + 4 * i));
    c.amounts.insert(c.amounts.begin() + 5, "2000.01");
    c.amounts.push_back("1.61");
    const Problem problem = problemOf(c);
    LongListing listing(problem);
    std::vector<Entries> listed;
    while (auto match = listing.next()) listed.push_back(*match);
    EXPECT_EQ(listing.terms().size(), 18);  // 2000.01 and 1.61 lie above 1.60 alone
    EXPECT_EQ(listed, testing::bruteMatches(problem));
}

}  // namespace
}  // namespace quorvane::engine

namespace quorvane::engine {
namespace {

// n choose k by the product formula, apart from any programme.
BigInt choose(int n, int k) {
    BigInt value = 1;
    for (int i = 0; i < k; ++i) value = value * (n - i) / (i + 1);
    return value;
}

struct OnesCase {
    std::string name;
    int n;
    int low;   // the matching totals low..high
    int high;
};

class Issue34_CountOnes : public ::testing::TestWithParam<OnesCase> {};

// Counts of n ones in [low, high]: the sum of n choose k over k there, at
// the sizes where one word, two words and the general cells take over.
TEST_P(Issue34_CountOnes, TheBinomialSums) {
    const OnesCase& c = GetParam();
    const int twice = c.low + c.high;  // target (low + high) / 2, variance (high - low) / 2
    const std::string target = std::to_string(twice / 2) + (twice % 2 != 0 ? ".5" : "");
    const int spread = c.high - c.low;
    const std::string variance = std::to_string(spread / 2) + (spread % 2 != 0 ? ".5" : "");
    const Problem problem = problemOf({"ones", std::vector<std::string>(static_cast<std::size_t>(c.n), "1"), target,
                                       variance});
    BigInt expected = 0;
    for (int k = std::max(c.low, 1); k <= c.high; ++k) expected += choose(c.n, k);
    EXPECT_EQ(countLong(problem).str(), expected.str());
}

const OnesCase kOnes[] = {
    {"SixtyThreeAllOfThem", 63, 0, 63},     // 2^63 - 1
    {"SixtyFourAllOfThem", 64, 0, 64},      // 2^64 - 1: past one word
    {"HundredTwentySevenHalf", 127, 63, 64},
    {"HundredTwentySevenAll", 127, 0, 127},  // 2^127 - 1
    {"HundredTwentyEightAll", 128, 0, 128},  // the general cells
    {"ThreeHundredMiddle", 300, 140, 160},
};
INSTANTIATE_TEST_SUITE_P(Cases, Issue34_CountOnes, ::testing::ValuesIn(kOnes),
                         quorvane::testsupport::rowName<OnesCase>);

}  // namespace
}  // namespace quorvane::engine

namespace quorvane::engine {
namespace {

// Refused before counting, from the windows alone, where the counts would
// not fit: 400 amounts of 1.00 to 700.00, a sum of 70,000.00 (about half
// their total: windows of about 7 * 10^6 cents, 7 words a count, two rows).
TEST(Issue34_CountRefusal, NamesTheBytesNeededAndAllowed) {
    LongCase c{"wide", {}, "70000.00"};
    std::mt19937_64 random(3406);
    for (int i = 0; i < 400; ++i) {
        const long long cents = 100 + static_cast<long long>(random() % 69901);
        c.amounts.push_back(std::to_string(cents / 100) + "." + std::to_string(cents % 100 / 10) +
                            std::to_string(cents % 10));
    }
    try {
        countLong(problemOf(c));
        FAIL() << "no refusal";
    } catch (const SpanRefusal& refusal) {
        EXPECT_EQ(std::string(refusal.what()),
                  "counting the matches over 400 amounts by their totals would take 7.8E8 bytes; at most 4.0E8 can be "
                  "used");
    }
}

}  // namespace
}  // namespace quorvane::engine
