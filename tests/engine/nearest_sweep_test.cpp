// The nearest combinations by the exact difference where the sweep over both
// sorted halves bounds the walk (64-bit units, no range of entry counts):
// against every combination sorted by distance, then in the run's order;
// alone and beside the count.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "amount/exact_decimal.h"
#include "amount/real48.h"
#include "amount/text.h"
#include "engine/common/exact.h"
#include "engine/split/listing.h"
#include "engine/split/count.h"
#include "engine/split/nearest.h"
#include "engine/common/problem.h"
#include "tests/engine/problem_of_texts.h"

namespace quorvane::engine {
namespace {

struct Exhaustive {
    BigInt distance;
    std::int64_t k;
    BigInt difference;
};

// Every combination of the problem's entries, nearest first by the exact
// distance, of equally near ones the higher K first (the run's order).
std::vector<Exhaustive> everyCombinationSorted(const Problem& problem) {
    const int n = problem.size();
    std::vector<Exhaustive> all;
    for (std::int64_t k = (std::int64_t{1} << n) - 1; k >= 1; --k) {
        BigInt difference = -problem.exact->target;
        for (int e = 0; e < n; ++e) {
            if ((k >> e) & 1) difference += problem.exact->entries[static_cast<std::size_t>(e)];
        }
        all.push_back({abs(difference), k, difference});
    }
    std::stable_sort(all.begin(), all.end(), [](const Exhaustive& a, const Exhaustive& b) { return a.distance < b.distance; });
    return all;
}

void expectFirstOf(const std::vector<Exhaustive>& all, const Problem& problem, std::size_t count,
                   const std::vector<NearCombination>& nearest, int run) {
    const std::size_t expected = std::min(count, all.size());
    ASSERT_EQ(nearest.size(), expected) << "run " << run;
    for (std::size_t i = 0; i < expected; ++i) {
        ASSERT_EQ(nearest[i].k, all[i].k) << "run " << run << ", place " << i;
        ASSERT_TRUE(nearest[i].exactDifference.has_value());
        EXPECT_EQ(*nearest[i].exactDifference, all[i].difference) << "run " << run;
        if (!problem.binaryTest) {
            EXPECT_EQ(nearest[i].storedDifference, 0) << "run " << run;
            continue;
        }
        Real48 sum;
        for (auto bits = static_cast<std::uint64_t>(all[i].k); bits != 0; bits &= bits - 1) {
            sum = sum + Real48::fromWide(problem.entries[static_cast<std::size_t>(std::countr_zero(bits))]);
        }
        EXPECT_EQ(nearest[i].storedDifference, (sum - Real48::fromWide(problem.target)).toWide()) << "run " << run;
    }
}

// The matches by both tests of every combination (the empty one left out).
std::int64_t everyMatch(const Problem& problem) {
    std::int64_t matches = 0;
    for (std::uint64_t k = (std::uint64_t{1} << problem.size()) - 1; k >= 1; --k) {
        matches += CombinationMatches(problem, k) ? 1 : 0;
    }
    return matches;
}

// Lists of the kinds that tie (a few distinct amounts, whole numbers), that
// do not (cents), and signed ones whose sums cross zero, with targets a
// combination meets and targets none meets; and even cents with an odd
// target, where every nearest combination is one cent away and the walk
// ends as soon as the keeper holds the run's first of them; and amounts of
// billions, whose 48-bit values are off by up to half a cent, so that their
// plain sums no longer round to the exact ones.
// The nearest alone, and beside the count (from the count's own tables
// where they serve).
TEST(Issue25_NearestSweep, SameAsEveryCombinationSorted) {
    setDecimalSeparator(".");
    std::mt19937 random(2525);
    const auto pick = [&](long low, long high) { return std::uniform_int_distribution<long>(low, high)(random); };
    int ties = 0;
    for (int run = 0; run < 300; ++run) {
        const int n = static_cast<int>(pick(1, 13));
        const long kind = pick(0, 5);
        std::vector<std::string> texts;
        for (int i = 0; i < n; ++i) {
            const long cents = kind == 0   ? pick(1, 99999)
                               : kind == 1 ? pick(-5000, 5000)
                               : kind == 2 ? 100 * pick(1, 3)
                               : kind == 3 ? 1000
                               : kind == 4 ? 2 * pick(1, 2000)
                                           : pick(400000000000, 600000000000);
            texts.push_back(centsText(cents));
        }
        const std::string target = centsText(kind == 4 ? 2 * pick(0, 10000) + 1 : pick(-2000, 20000));
        Problem problem = problemOfTexts(texts, target, run % 5 == 0 ? "0.05" : "0", {}, true);
        problem.binaryTest = run % 3 != 0;
        const auto count = static_cast<std::size_t>(pick(0, 12));

        const std::vector<Exhaustive> all = everyCombinationSorted(problem);
        const std::size_t expected = std::min(count, all.size());
        if (expected > 0 && expected < all.size() && all[expected].distance == all[expected - 1].distance) ++ties;

        expectFirstOf(all, problem, count, NearestCombinations(problem, count), run);
        const CountWithNearest both = CountMatchesWithNearest(problem, count);
        EXPECT_EQ(both.matches, everyMatch(problem)) << "run " << run;
        expectFirstOf(all, problem, count, both.nearest, run);
    }
    EXPECT_GT(ties, 30);  // the tie rule is met often
}

}  // namespace
}  // namespace quorvane::engine
