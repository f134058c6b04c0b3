// The search past 40 amounts against the split search's exact side (the
// 48-bit test off) on lists of 20 to 40 amounts: every match and its order,
// the count, the nearest combinations, with and without an item range.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "engine/split/count.h"
#include "engine/split/listing.h"
#include "engine/long/long_count.h"
#include "engine/long/long_listing.h"
#include "engine/long/long_nearest.h"
#include "engine/split/nearest.h"
#include "tests/long/long_problem.h"
#include "tests/support/row_name.h"

namespace quorvane::engine {
namespace {

using testing::LongCase;
using testing::problemOf;

std::int64_t numberOf(const Entries& entries) {
    std::int64_t k = 0;
    for (int i : entries) k |= std::int64_t{1} << i;
    return k;
}

std::string cents(std::int64_t units) {
    char text[48];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", units < 0 ? "-" : "", static_cast<long long>(std::llabs(units) / 100),
                  static_cast<long long>(std::llabs(units) % 100));
    return text;
}

std::vector<LongCase> splitCases() {
    std::vector<LongCase> cases;
    std::mt19937_64 random(1940);
    for (int round = 0; round < 16; ++round) {
        LongCase c;
        c.name = "Random" + std::to_string(round);
        const int n = 20 + static_cast<int>(random() % 21);
        std::int64_t part = 0;
        for (int i = 0; i < n; ++i) {
            auto units = static_cast<std::int64_t>(100 + random() % (round % 2 == 0 ? 2000 : 500000));
            if (round % 4 == 3 && random() % 3 == 0) units = -units;
            if (random() % 4 == 0) part += units;
            c.amounts.push_back(cents(units));
        }
        c.target = cents(part);
        c.variance = round % 3 == 0 ? "0.05" : "0";
        if (round % 5 == 4) {
            c.least = 3;
            c.most = 6;
        }
        cases.push_back(c);
    }
    return cases;
}

// The split search's next match, past its checkpoints; none at its end.
std::optional<std::int64_t> nextOf(Listing& split) {
    for (;;) {
        const Listing::Step step = split.next();
        if (step.kind == Listing::Step::Kind::Match) return step.k;
        if (step.kind != Listing::Step::Kind::Checkpoint) return std::nullopt;
    }
}

class Issue19_LongAgainstSplit : public ::testing::TestWithParam<LongCase> {};

TEST_P(Issue19_LongAgainstSplit, SameMatchesOrderCountAndNearest) {
    Problem problem = problemOf(GetParam());
    problem.binaryTest = false;
    Listing split(problem);
    LongListing walk(problem);
    for (int listed = 0; listed < 3000; ++listed) {
        const std::optional<std::int64_t> expected = nextOf(split);
        const std::optional<Entries> match = walk.next();
        ASSERT_EQ(match.has_value(), expected.has_value()) << "match " << listed;
        if (!expected) break;
        ASSERT_EQ(numberOf(*match), *expected) << "match " << listed;
    }
    EXPECT_EQ(countLong(problem), CountMatches(problem));
    const std::vector<NearCombination> nearSplit = NearestCombinations(problem, 12);
    const std::vector<LongNear> nearWalk = nearestLong(problem, 12);
    ASSERT_EQ(nearWalk.size(), nearSplit.size());
    for (std::size_t i = 0; i < nearSplit.size(); ++i) {
        EXPECT_EQ(numberOf(nearWalk[i].entries), nearSplit[i].k) << "nearest " << i;
        ASSERT_TRUE(nearSplit[i].exactDifference.has_value());
        EXPECT_EQ(BigInt(nearWalk[i].difference), *nearSplit[i].exactDifference) << "nearest " << i;
    }
}
INSTANTIATE_TEST_SUITE_P(Random, Issue19_LongAgainstSplit, ::testing::ValuesIn(splitCases()),
                         quorvane::testsupport::rowName<LongCase>);

}  // namespace
}  // namespace quorvane::engine
