// Rows kept in levels (a budget too small even for the checkpoints, passed
// in as the checkpoint test does): the same matches in the same order as
// with every row kept, and the refusal where not one row fits beside the
// working one.
#include <gtest/gtest.h>

#include <random>
#include <string>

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
    {"ExactCentsTwoRowsOfRoom", centsList(120, 100, 2099, 3401, "123.45", "0"), 12 * 1024},
    {"CentsWithVarianceSomeRoom", centsList(120, 100, 2099, 3402, "123.45", "0.02"), 12 * 1024},
    {"LongListDeepLevels", centsList(400, 100, 999, 3403, "150.00", "0.05"), 10 * 1024},
    {"NegativeAmountsTwoWorkingRows", centsList(100, -500, 1500, 3404, "40.00", "0.01"), 12 * 1024},
    {"EntryCountsKept", withItems(centsList(90, 100, 1999, 3405, "60.00", "0.03"), 2, 6), 64 * 1024},
};
INSTANTIATE_TEST_SUITE_P(Cases, Issue34_LongLevels, ::testing::ValuesIn(kLevels),
                         quorvane::testsupport::rowName<LevelsCase>);

TEST(Issue34_LongLevels, RefusedOnlyWhereNoRowFitsBesideTheWorkingOne) {
    const Problem problem = problemOf(centsList(120, 100, 2099, 3401, "123.45", "0"));
    try {
        LongListing listing(problem, 2 * 1024);
        FAIL() << "no refusal";
    } catch (const SpanRefusal& refusal) {
        EXPECT_EQ(std::string(refusal.what()),
                  "the totals to be searched span 12346 units of 0.01; at most 7680 can be searched over 120 amounts");
    }
}

}  // namespace
}  // namespace quorvane::engine
